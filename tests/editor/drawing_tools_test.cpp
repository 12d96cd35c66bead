// The drawing tools that create an object by dragging or by clicks: rectangles, ellipses, text
// blocks, lines, polygons, Bézier curves and dimensions, driven by synthetic pointer events and
// checked by the page's bytes against pages built directly, by the undo history and by what the
// window is told.
#include "editor/page.h"
#include "editor/snapsettings.h"
#include "editor/tools/linetool.h"
#include "editor/tools/shapetool.h"
#include "objects/canvas.h"
#include "objects/dimension.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvo {
namespace {

using test::PageBytes;

// One step of a script: what the mouse does at a page point.
struct Step {
    // Each kind maps to one pointer action in Run; at defaults to (0, 0), which is where a
    // RightClick or Escape written without a point happens.
    enum Kind { Press, Drag, Release, Hover, Click, DoubleClick, RightClick, Escape } kind;
    TPointF at{};
    Qt::KeyboardModifiers mods{};
};

// A click where the cross-hair is: the mouse comes there first.
std::vector<Step> ClicksAt(std::initializer_list<TPointF> points) {
    std::vector<Step> steps;
    for (const TPointF p : points) {
        // Each point gives a Hover and then a Click, so three points give six steps.
        steps.push_back({Step::Hover, p});
        steps.push_back({Step::Click, p});
    }
    return steps;
}

// Takes the steps by value and appends the rest, so a ClicksAt list can end with a right click, a
// double click or Escape.
std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
    steps.insert(steps.end(), more);
    return steps;
}

// A press, a single drag and the release all carry the same modifiers, so in a Shift drag the tool
// sees Shift on every event.
std::vector<Step> DragFromTo(TPointF from, TPointF to, Qt::KeyboardModifiers mods = {}) {
    return {{Step::Press, from, mods}, {Step::Drag, to, mods}, {Step::Release, to, mods}};
}

class DrawingToolsTest : public test::PointerPage {
protected:
    void SetUp() override {
        PointerPage::SetUp();
        // The callbacks write into log and hints, and each test clears these before the part it
        // checks.
        page.OnModeFinished = [this] { log.push_back("ModeFinished"); };
        page.OnModified = [this] { log.push_back("Modified"); };
        // Records the creation flag at the moment the page calls, so the log shows Busy when a
        // creation starts and Idle when it ends.
        page.OnDrawingBusy = [this] { log.push_back(page.CreationInProgress ? "Busy" : "Idle"); };
        page.OnHintText = [this](const QString& t1, TColor colour, const QString& t2) {
            hints.push_back({t1, colour, t2});
        };
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Press:
                Press(s.at, s.mods);
                break;
            case Step::Drag:
                Drag(s.at, s.mods);
                break;
            case Step::Release:
                Release(s.at, s.mods);
                break;
            case Step::Hover:
                Hover(s.at, s.mods);
                break;
            case Step::Click:
                Click(s.at, s.mods);
                break;
            case Step::DoubleClick:
                // The Click step before this one gave the first press and release; the
                // double-click event is followed by its own release.
                page.PointerDoubleClick(Event(s.at, Qt::LeftButton, Qt::LeftButton, s.mods));
                Release(s.at, s.mods);
                break;
            case Step::RightClick:
                Press(s.at, s.mods, Qt::RightButton);
                Release(s.at, s.mods, Qt::RightButton);
                break;
            case Step::Escape:
                // Escape goes through EndOrCancel: the first call ends or drops a running
                // creation, and a second call ends the mode.
                page.EndOrCancel();
                break;
            }
        }
    }

    // The bytes of a page holding the object, selected as a finished creation is.
    static QByteArray ExpectedBytes(TElementPtr e) {
        // A separate page gets the object directly, and its bytes are compared with those the tool
        // produced.
        TEditor expected;
        TElement& added = expected.AddObject(std::move(e));
        // A dimension's value text and layout are worked out here, as a finished creation has
        // them; other objects are used as built.
        if (added.TypeCode == tcDimension) {
            static_cast<TElemDimension&>(added).UpdateValueText();
            static_cast<TElemDimension&>(added).Layout();
        }
        // A finished creation is left selected, and the compared bytes include that state.
        added.SetSelected(true);
        return PageBytes(expected);
    }

    // The page is as it was, and nothing is left of the creation.
    void ExpectNothingLeft(const QByteArray& before, std::size_t undoCount) {
        // undoCount is the history size before the attempt, because a cancelled or discarded
        // creation adds no undo step and sends no Modified.
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_EQ(page.UndoList.size(), undoCount);
        // No undo snapshot is left waiting for a creation that will not come.
        EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        EXPECT_FALSE(page.CreationInProgress);
        EXPECT_FALSE(page.GestureInProgress());
        EXPECT_EQ(std::ranges::count(log, "Modified"), 0);
    }

    struct Hint {
        QString text1;
        TColor colour;
        QString text2;
    };
    std::vector<std::string> log;
    std::vector<Hint> hints;
};

std::unique_ptr<TElemEllipse> Ellipse(float left, float top, float right, float bottom) {
    auto e = std::make_unique<TElemEllipse>();
    e->InitFromRect({left, top, right, bottom});
    return e;
}

std::unique_ptr<TElemPolygon> Polygon(std::initializer_list<TPointF> points) {
    auto p = std::make_unique<TElemPolygon>();
    for (const TPointF q : points) {
        p->AddPoint(q);
    }
    return p;
}

std::unique_ptr<TElemBezier> Bezier(const std::vector<TPointF>& points) {
    auto b = std::make_unique<TElemBezier>();
    for (const TPointF q : points) {
        b->AddPoint(q);
    }
    return b;
}

// Sets only the fields the tests compare; the value text and layout come later, from
// ExpectedBytes.
std::unique_ptr<TElemDimension> Dimension(std::uint8_t kind, TPointF a, TPointF b, TPointF c) {
    auto d = std::make_unique<TElemDimension>();
    d->DimType = kind;
    // Diameter is set only for the diameter kind, and only the angle kind gets the degree sign as
    // its suffix.
    d->Diameter = kind == dtDiameter;
    if (kind == dtAngle) {
        d->ValueSuffix = QStringLiteral("\u00B0");
    }
    // A, B and C are not always in click order: for the angle kind the third click is A, the
    // second is B and the vertex is C; for the other kinds C equals A.
    d->A = a;
    d->B = b;
    d->C = c;
    return d;
}

// Eight points of a Bézier curve, the first one where it starts.
const std::vector<TPointF> kCurvePoints = {{100, 100}, {150, 50},  {200, 50},  {250, 100},
                                           {300, 150}, {350, 150}, {400, 100}, {450, 50}};

TEST_F(DrawingToolsTest, ScriptedCreationsGiveTheExpectedPageAndOneUndoStep) {
    struct Case {
        const char* name;
        PageMode mode;
        int dimensionKind;
        std::vector<Step> script;
        std::function<TElementPtr()> expected;
    };
    // Dragged from (200, 200) to (150, 120), the rectangle is still stored as (150, 120, 200,
    // 200); with Shift, a drag from (100, 100) to (130, 180) takes the longer side, 80, and gives
    // the circle to (180, 180).
    const std::vector<Case> cases = {
        {"rectangle", PageMode::Rectangle, -1, DragFromTo({100, 100}, {160, 130}),
         [] { return test::Rect(100, 100, 160, 130); }},
        {"rectangle dragged up and left", PageMode::Rectangle, -1, DragFromTo({200, 200}, {150, 120}),
         [] { return test::Rect(150, 120, 200, 200); }},
        // The second corner goes along the longer side: from (0, 0) towards (40, -10) to (40, 40).
        {"square rectangle", PageMode::Rectangle, -1, DragFromTo({0, 0}, {40, -10}, Qt::ShiftModifier),
         [] { return test::Rect(0, 0, 40, 40); }},
        {"ellipse", PageMode::Ellipse, -1, DragFromTo({100, 100}, {200, 150}),
         [] { return Ellipse(100, 100, 200, 150); }},
        {"circle", PageMode::Ellipse, -1, DragFromTo({100, 100}, {130, 180}, Qt::ShiftModifier),
         [] { return Ellipse(100, 100, 180, 180); }},
        {"lines", PageMode::Lines, -1,
         Then(ClicksAt({{100, 100}, {200, 100}, {200, 180}}), {{Step::RightClick, {200, 180}}}),
         [] {
             return test::Polyline({{100, 100}, {200, 100}, {200, 180}});
         }},
        // At 31° below the horizontal the end goes onto the 45° ray, keeping its X.
        {"line on the preferred angle", PageMode::Lines, -1,
         Then(ClicksAt({{100, 100}, {200, 160}}), {{Step::Escape}}),
         [] {
             // The click at (200, 160) lies 100 to the right and 60 down from the first point, so
             // the slope is 60 / 100 = 0.6.
             return test::Polyline({{100, 100}, {200, 200}});
         }},
        {"line double clicked at its end", PageMode::Lines, -1,
         Then(ClicksAt({{100, 100}, {200, 100}}),
              {{Step::DoubleClick, {200, 100}}, {Step::RightClick, {200, 100}}}),
         [] {
             // The double click at the last point adds no second copy of it, so the line keeps two
             // points.
             return test::Polyline({{100, 100}, {200, 100}});
         }},
        {"polygon", PageMode::Polygon, -1,
         Then(ClicksAt({{100, 100}, {200, 100}, {200, 200}}), {{Step::RightClick, {200, 200}}}),
         [] {
             return Polygon({{100, 100}, {200, 100}, {200, 200}});
         }},
        {"Bézier curve of 4 clicks", PageMode::Bezier, -1,
         Then(ClicksAt({{100, 100}, {150, 50}, {200, 50}, {250, 100}}), {{Step::RightClick, {250, 100}}}),
         [] {
             return Bezier({{100, 100}, {150, 50}, {200, 50}, {250, 100}});
         }},
        // 8 clicks: 9 points with the moving end, which goes, then one more for 3k + 1.
        {"Bézier curve of 8 clicks", PageMode::Bezier, -1,
         Then(ClicksAt({kCurvePoints[0], kCurvePoints[1], kCurvePoints[2], kCurvePoints[3], kCurvePoints[4],
                        kCurvePoints[5], kCurvePoints[6], kCurvePoints[7]}),
              {{Step::RightClick, {450, 50}}}),
         [] {
             // begin() + 7 keeps points 0 to 6, since 7 = 3 × 2 + 1 gives two curve segments; the
             // eighth click at (450, 50) is left out.
             return Bezier({kCurvePoints.begin(), kCurvePoints.begin() + 7});
         }},
        {"normal dimension", PageMode::Dimension, -1, ClicksAt({{100, 100}, {200, 100}, {150, 60}}),
         [] {
             // With no kind callback, the tool makes a linear dimension; the third click (150, 60)
             // becomes the offset handle, and it is 40 units above the measured line y = 100,
             // which gives Offset.
             auto d = Dimension(dtLinear, {100, 100}, {200, 100}, {100, 100});
             d->OffsetHandle = {150, 60};
             d->Offset = 40;
             return d;
         }},
        {"radial dimension", PageMode::Dimension, dtRadius, ClicksAt({{100, 100}, {150, 100}}),
         [] {
             // A radial dimension ends after two clicks: the centre is A and the point on the
             // circle is B.
             return Dimension(dtRadius, {100, 100}, {150, 100}, {100, 100});
         }},
        {"diameter dimension", PageMode::Dimension, dtDiameter, ClicksAt({{100, 100}, {200, 100}}),
         [] {
             return Dimension(dtDiameter, {100, 100}, {200, 100}, {100, 100});
         }},
        // Vertex, then a point on each leg.
        {"angle dimension", PageMode::Dimension, dtAngle, ClicksAt({{100, 100}, {200, 100}, {100, 0}}),
         [] {
             return Dimension(dtAngle, {100, 0}, {200, 100}, {100, 100});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty page and history; leaving the mode and entering it again
        // gives the tool a fresh start, even when the mode repeats.
        page.Objects.clear();
        page.UndoList.clear();
        page.SetMode(PageMode::Edit);
        page.SetMode(c.mode);
        // Cases marked -1 run without the kind callback.
        page.OnGetDimensionKind = nullptr;
        if (c.dimensionKind >= 0) {
            page.OnGetDimensionKind = [k = c.dimensionKind] { return k; };
        }
        // These are the bytes of the empty page, which the single undo step must restore.
        const QByteArray empty = PageBytes(page);
        log.clear();
        Run(c.script);
        EXPECT_EQ(PageBytes(page), ExpectedBytes(c.expected()));
        ASSERT_EQ(page.Objects.size(), 1u);
        EXPECT_TRUE(page.Objects[0]->Selected);
        EXPECT_TRUE(page.FrameShown);
        EXPECT_FALSE(page.CreationInProgress);
        EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        // Exactly one Modified arrives, and it is the last thing the page reports.
        EXPECT_EQ(std::ranges::count(log, "Modified"), 1);
        EXPECT_EQ(log.back(), "Modified");
        // The mode stays for the next object.
        EXPECT_EQ(page.Mode(), c.mode);
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), 0);
        // One undo step, holding the page without the object.
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), empty);
    }
}

TEST_F(DrawingToolsTest, MultiClickCreationsTellTheWindowWhileTheyRun) {
    for (const PageMode mode : {PageMode::Lines, PageMode::Polygon, PageMode::Bezier, PageMode::Dimension}) {
        SCOPED_TRACE(static_cast<int>(mode));
        page.SetMode(mode);
        log.clear();
        // One click starts each of these multi-click tools; the hover before it logs nothing, so
        // the log holds only Busy.
        Run(ClicksAt({{100, 100}}));
        EXPECT_TRUE(page.CreationInProgress);
        EXPECT_TRUE(page.GestureInProgress());
        EXPECT_EQ(log, std::vector<std::string>{"Busy"});
        // Leaving the mode drops the half-made object and reports Idle.
        page.SetMode(PageMode::Edit);
        EXPECT_EQ(log.back(), "Idle");
        EXPECT_TRUE(page.Objects.empty());
    }
}

TEST_F(DrawingToolsTest, WhileTheFormSheetIsEditedNewObjectsJoinIt) {
    // In form sheet mode, both the dragged rectangle and the clicked line come out as background
    // objects.
    page.FormSheetMode = true;
    page.SetMode(PageMode::Rectangle);
    Run(DragFromTo({100, 100}, {200, 200}));
    page.SetMode(PageMode::Lines);
    // The right click is written without a point, so it happens at (0, 0), and it ends the line.
    Run(Then(ClicksAt({{100, 100}, {200, 100}}), {{Step::RightClick}}));
    ASSERT_EQ(page.Objects.size(), 2u);
    EXPECT_TRUE(page.Objects[0]->Background);
    EXPECT_TRUE(page.Objects[1]->Background);
}

TEST_F(DrawingToolsTest, ShapesBelowTheMinimumSizeAreDiscardedWithoutATrace) {
    SnapSettings noGrid;
    // Grid snap is off so the small sizes below reach the tool without rounding.
    noGrid.GridSnap = false;
    page.Snap = &noGrid;
    Add(test::Rect(500, 500, 600, 600));
    // The existing rectangle and its one undo step are what every discarded case must find again.
    page.PushUndo();
    const QByteArray before = PageBytes(page);
    struct Case {
        PageMode mode;
        TPointF from, to;
    };
    // 3 wide, 4 high, a text block 9 high and one 10 by 10 that is kept; a click without a drag.
    for (const Case& c :
         {Case{PageMode::Rectangle, {100, 100}, {103, 200}}, Case{PageMode::Ellipse, {100, 100}, {200, 104}},
          Case{PageMode::TextBlock, {100, 100}, {300, 109}},
          Case{PageMode::Rectangle, {100, 100}, {100, 100}},
          Case{PageMode::TextBlock, {100, 100}, {100, 100}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        page.SetMode(c.mode);
        log.clear();
        int dialogs = 0;
        // Counts the text block dialogs, since a discarded text block must open none.
        page.OnEditTextBlock = [&dialogs](TElemTextBlock&) { ++dialogs; };
        Run(DragFromTo(c.from, c.to));
        ExpectNothingLeft(before, 1);
        EXPECT_EQ(dialogs, 0);
    }
    // Just large enough: kept.
    page.SetMode(PageMode::Rectangle);
    // This drag is kept, which gives a second object and a second undo step.
    Run(DragFromTo({100, 100}, {105, 105}));
    EXPECT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(page.UndoList.size(), 2u);
}

TEST_F(DrawingToolsTest, ATextBlockTakesTheTextBlockFontAndOpensItsDialog) {
    // The text block defaults are replaced for this test and put back when defaults goes out of
    // scope.
    const ScopedValue defaults(State().TextBlockDefaults,
                               TFontDefault{QStringLiteral("Courier New"), 60, true, false, 0x0000FF});
    page.SetMode(PageMode::TextBlock);
    std::vector<TElemTextBlock*> edited;
    // The dialog callback runs inside the release and checks the state of the page at that moment.
    page.OnEditTextBlock = [&](TElemTextBlock& block) {
        // The block is on the page, selected and recorded when the dialog opens.
        EXPECT_EQ(page.UndoList.size(), 1u);
        EXPECT_TRUE(block.Selected);
        edited.push_back(&block);
    };
    // The drag is made with Shift, yet the block stays 200 by 100.
    Run(DragFromTo({100, 100}, {300, 200}, Qt::ShiftModifier));
    ASSERT_EQ(page.Objects.size(), 1u);
    ASSERT_EQ(edited, std::vector<TElemTextBlock*>{static_cast<TElemTextBlock*>(page.Objects[0].get())});

    // No Shift rule for the text block.
    auto expected = std::make_unique<TElemTextBlock>();
    // A new block takes its font from the defaults set above, so the expected page uses them as
    // well.
    expected->SetFrameRect({100, 100, 300, 200});
    EXPECT_EQ(expected->Font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(PageBytes(page), ExpectedBytes(std::move(expected)));
}

TEST_F(DrawingToolsTest, CancelledCreationsLeaveNoUndoStepAndNoPendingSnapshot) {
    // The existing rectangle and its undo step make up the state every cancelled creation must
    // leave untouched.
    Add(test::Rect(500, 500, 600, 600));
    page.PushUndo();
    const QByteArray before = PageBytes(page);
    struct Case {
        const char* name;
        PageMode mode;
        int dimensionKind;
        std::vector<Step> script;
    };
    // A line with one placed point, a polygon with two, a Bézier curve with three, a normal or
    // angle dimension after two clicks and a radial one after one click are each cancelled before
    // they are complete.
    const std::vector<Case> cases = {
        {"line of one point", PageMode::Lines, 0, Then(ClicksAt({{100, 100}}), {{Step::RightClick}})},
        {"line without its last click", PageMode::Lines, 0,
         Then(ClicksAt({{100, 100}}), {{Step::Hover, {200, 100}}, {Step::RightClick, {200, 100}}})},
        {"polygon of two points", PageMode::Polygon, 0,
         Then(ClicksAt({{100, 100}, {200, 100}}), {{Step::Escape}})},
        {"Bézier curve of three points", PageMode::Bezier, 0,
         Then(ClicksAt({{100, 100}, {150, 50}, {200, 50}}), {{Step::RightClick}})},
        {"normal dimension after two clicks", PageMode::Dimension, dtLinear,
         Then(ClicksAt({{100, 100}, {200, 100}}), {{Step::Hover, {150, 50}}, {Step::RightClick, {150, 50}}})},
        {"angle dimension after two clicks", PageMode::Dimension, dtAngle,
         Then(ClicksAt({{100, 100}, {200, 100}}), {{Step::Escape}})},
        {"radial dimension after one click", PageMode::Dimension, dtRadius,
         Then(ClicksAt({{100, 100}}), {{Step::RightClick}})},
        {"rectangle, Escape while dragging",
         PageMode::Rectangle,
         0,
         {{Step::Press, {100, 100}}, {Step::Drag, {200, 200}}, {Step::Escape}, {Step::Release, {200, 200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.SetMode(PageMode::Edit);
        page.SetMode(c.mode);
        page.OnGetDimensionKind = [k = c.dimensionKind] { return k; };
        log.clear();
        Run(c.script);
        // The single undo step is still the one pushed before the loop.
        ExpectNothingLeft(before, 1);
        // Ending the creation does not end the mode; the next right click does.
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), 0);
        EXPECT_EQ(page.Mode(), c.mode);
        // A second EndOrCancel, with no creation left, ends the mode.
        page.EndOrCancel();
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), 1);
    }
}

TEST_F(DrawingToolsTest, ADimensionNeedsThreeClicksARadialOneTwo) {
    page.SetMode(PageMode::Dimension);
    for (const int kind : {dtLinear, dtRadius, dtDiameter, dtAngle}) {
        SCOPED_TRACE(kind);
        page.OnGetDimensionKind = [kind] { return kind; };
        page.Objects.clear();
        // After two clicks, a radius or diameter dimension is done, while a linear or angle one
        // still waits for its third click.
        Run(ClicksAt({{100, 100}, {200, 100}}));
        const bool twoClicks = kind == dtRadius || kind == dtDiameter;
        EXPECT_EQ(page.CreationInProgress, !twoClicks);
        // A third click finishes a three-click dimension, or starts a new two-click one.
        Run(ClicksAt({{150, 50}}));
        // A third click after a two-click kind starts the next dimension.
        EXPECT_EQ(page.CreationInProgress, twoClicks);
        EXPECT_EQ(page.Objects.size(), twoClicks ? 2u : 1u);
        // Cancels whatever is still running, which leaves one dimension of the asked kind.
        page.EndOrCancel();
        ASSERT_EQ(page.Objects.size(), 1u);
        EXPECT_EQ(static_cast<TElemDimension&>(*page.Objects[0]).DimType, kind);
    }
}

TEST_F(DrawingToolsTest, LinesShowTheFoldedAngleAndTheLengthOfTheLastSegment) {
    page.SetMode(PageMode::Lines);
    // One point is placed, so the hints checked next come from the hover alone.
    Run(ClicksAt({{100, 100}}));
    hints.clear();
    // Down and to the left: 225°.
    Run({{Step::Hover, {0, 200}}});
    // Each hover gives one hint, and 225° folds to 45.0.
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].text1, QStringLiteral("45.0\u00B0"));
    EXPECT_EQ(hints[0].colour, TColor(0x800000));
    // The 100 by 100 diagonal is about 141.42 units long; the expected text is built with the
    // page's own FormatLength and UnitName.
    const double length = Distance({100, 100}, {0, 200});
    EXPECT_EQ(hints[0].text2,
              page.FormatLength(length / 10.0, false) + QStringLiteral(" ") + page.UnitName());
    // The right click ends the line and clears both hint texts.
    Run({{Step::RightClick}});
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_TRUE(hints[1].text1.isEmpty());
    EXPECT_TRUE(hints[1].text2.isEmpty());

    struct Case {
        TPointF to;
        const char* text;
    };
    // The angle is folded into 0 to 90 whatever the direction: (-100, -58) gives atan(0.58) ≈
    // 30.1°, (58, 100) gives atan(100 / 58) ≈ 59.9°, and the axes give 0.0 or 90.0.
    for (const Case& c :
         {Case{{100, 0}, "0.0"}, Case{{0, -100}, "90.0"}, Case{{-100, -58}, "30.1"}, Case{{-100, 0}, "0.0"},
          Case{{-100, 100}, "45.0"}, Case{{0, 100}, "90.0"}, Case{{58, 100}, "59.9"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LineTool::FoldedAngleText({0, 0}, c.to), QString::fromUtf8(c.text) + QChar(0x00B0));
    }
}

TEST_F(DrawingToolsTest, LinePointsCatchConnectionPointsOfOtherObjects) {
    // A wire end off the grid.
    Add(test::Line({153, 147}, {153, 400}));
    page.SetMode(PageMode::Lines);
    // The clicks at (150, 150) and (152, 149) are caught by the wire end at (153, 147), while
    // (300, 150) has no point near it and stays on the grid.
    Run(Then(ClicksAt({{150, 150}, {300, 150}, {152, 149}}), {{Step::RightClick}}));
    ASSERT_EQ(page.Objects.size(), 2u);
    const auto& line = static_cast<const TElemPolyline&>(*page.Objects[1]);
    // The new line is the second object, and both its first and last points sit on the wire end.
    EXPECT_EQ(line.PointValues(), (std::vector<TPointF>{{153, 147}, {300, 150}, {153, 147}}));
}

TEST_F(DrawingToolsTest, TheObjectBeingDrawnIsAnInvertedDragImageNotPartOfTheScene) {
    page.SetMode(PageMode::Rectangle);
    // The rectangle is pressed and dragged but not released, so it is still being created.
    Run({{Step::Press, {100, 100}}, {Step::Drag, {200, 150}}});
    ASSERT_TRUE(page.CreationInProgress);
    ASSERT_TRUE(page.HasOverlay());
    // The scene and the overlay are painted into a white image of the client size.
    QImage image(page.ClientSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // On the left edge, away from the cross-hair's lines through (200, 150).
    const TPoint edge = page.PageToDevice({100, 125});
    {
        // Each canvas lives in its own block, so it is gone before the image is copied or read.
        Canvas canvas(image);
        page.Paint(canvas, {0, 0, image.width(), image.height()});
    }
    const QImage scene = image;
    const TPoint inside = page.PageToDevice({120, 125});
    // The scene has no outline at the rectangle's left edge, since that pixel matches one inside
    // the rectangle.
    EXPECT_EQ(scene.pixelColor(edge.X, edge.Y), scene.pixelColor(inside.X, inside.Y));
    {
        Canvas canvas(image);
        page.PaintOverlay(canvas);
    }
    // The overlay draws the rectangle being created over the scene, which changes the edge pixel.
    EXPECT_NE(image.pixelColor(edge.X, edge.Y), scene.pixelColor(edge.X, edge.Y));
    {
        Canvas canvas(image);
        page.PaintOverlay(canvas);
    }
    // Drawn twice, the image is gone again.
    EXPECT_EQ(image, scene);
    // The release finishes the creation.
    Release({200, 150});
    EXPECT_FALSE(page.CreationInProgress);
}

} // namespace
} // namespace korvo
