// The handle, node, segment and guide gestures of the edit tool, driven through their factories with
// synthetic pointer events and checked by the page's bytes, its undo history and the status texts:
// resizing by the factor rules, rotation steps, drags that return or are cancelled leaving nothing,
// node insertion, segment drags, guide lines moved and dropped off the sheet, the hit tests and the
// painted marks and handles.
#include "editor/displaysettings.h"
#include "editor/page.h"
#include "editor/snapsettings.h"
#include "editor/tools/gestures.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace korvo {
namespace {

using test::PageBytes;
using test::Polyline;
using test::Rect;

void ExpectBounds(TElement& e, const TRectF& expected) {
    const TRectF b = e.GetBounds(nullptr);
    EXPECT_NEAR(b.Left, expected.Left, 1e-3);
    EXPECT_NEAR(b.Top, expected.Top, 1e-3);
    EXPECT_NEAR(b.Right, expected.Right, 1e-3);
    EXPECT_NEAR(b.Bottom, expected.Bottom, 1e-3);
}

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.SetZoom(1); // one device pixel per page unit
        snap.ConnectionSnap = false;
        page.Snap = &snap;
    }

    // A left-button event at a page point.
    PointerEvent At(TPointF p, Qt::KeyboardModifiers modifiers = {}) {
        return page.PointerAt(page.PageToDevice(p), Qt::LeftButton, Qt::LeftButton, modifiers);
    }

    TElement& AddSelected(TElementPtr e) {
        TElement& added = page.AddObject(std::move(e));
        page.SelectObject(added, true);
        page.ShowSelectionFrame();
        page.ShowNodeMarks();
        return added;
    }

    // Presses handle i at its frame point, drags by `by` page units and releases, with the button
    // state the edit tool keeps.
    void DragHandle(int handle, TPointF from, TPointF by, Qt::KeyboardModifiers modifiers = {}) {
        page.LeftDown = true;
        const std::unique_ptr<Gesture> g = MakeHandleGesture(page, handle, At(from, modifiers));
        ASSERT_NE(g, nullptr);
        g->Move(At({from.X + by.X / 2, from.Y + by.Y / 2}, modifiers));
        g->Move(At({from.X + by.X, from.Y + by.Y}, modifiers));
        g->StatusTexts(t3, t4);
        g->Release(At({from.X + by.X, from.Y + by.Y}, modifiers));
        page.LeftDown = false;
    }

    TEditor page;
    SnapSettings snap;
    QString t3;
    QString t4;
};

TEST_F(GestureTest, ResizeHandlesFollowTheFactorRules) {
    // A 100 × 50 frame; each drag starts at the handle's point of the frame.
    struct Case {
        int handle;
        TPointF from;
        TPointF by;
        TRectF bounds;
        const char* factors;
    };
    const Case cases[] = {
        {1, {150, 100}, {0, -80}, {100, 20, 200, 150}, "100% 260%"},  // top up: only the height
        {1, {150, 100}, {0, 60}, {100, 145, 200, 150}, "100% 10%"},   // top down: stops at 5
        {4, {200, 150}, {30, 20}, {100, 100, 240, 170}, "140% 140%"}, // corner: by the vertical factor
        {0, {100, 100}, {20, 10}, {120, 110, 200, 150}, "80% 80%"},   // about the opposite corner
        {7, {100, 125}, {-50, 10}, {50, 100, 200, 150}, "150% 100%"}, // left edge: only the width
        {3, {200, 125}, {-200, 0}, {100, 100, 105, 150}, "5% 100%"},  // right edge: stops at 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        page.Objects.clear();
        page.UndoList.clear();
        TElement& rect = AddSelected(Rect(100, 100, 200, 150));
        const QByteArray before = PageBytes(page);
        DragHandle(c.handle, c.from, c.by);
        ExpectBounds(rect, c.bounds);
        EXPECT_EQ(t3 + u' ' + t4, QString::fromUtf8(c.factors));
        ASSERT_EQ(page.UndoList.size(), 1u);
        EXPECT_TRUE(page.FrameShown);
        page.Undo();
        EXPECT_EQ(PageBytes(page), before);
    }
}

TEST_F(GestureTest, RotationSnapsToTheSettingOrToTenthsWithCtrl) {
    ScopedValue english(State().LanguageIndex, 1);
    snap.RotationAngleSnap = 150;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        const char* angle;
        double degrees;
    };
    // From the centre (150, 130) the mouse goes from straight right to 36.87° clockwise.
    const Case cases[] = {{{}, "30.00°", 30}, {Qt::ControlModifier, "36.90°", 36.9}};
    for (const Case& c : cases) {
        page.Objects.clear();
        TElement& rect = AddSelected(Rect(100, 100, 200, 160));
        page.RotateMode = true;
        const std::unique_ptr<Gesture> g = MakeHandleGesture(page, 2, At({200, 100}, c.modifiers));
        ASSERT_NE(g, nullptr);
        g->Move(At({250, 130}, c.modifiers)); // the press angle
        g->Move(At({230, 190}, c.modifiers));
        g->StatusTexts(t3, t4);
        EXPECT_EQ(t3, QStringLiteral("Rotate:"));
        EXPECT_EQ(t4, QString::fromUtf8(c.angle));
        g->Release(At({230, 190}, c.modifiers));
        const auto& corners = static_cast<TElemRect&>(rect).Corners;
        const TPointF expected = RotatePoint({100, 100}, {150, 130}, c.degrees);
        EXPECT_NEAR(corners[0].X, expected.X, 0.01);
        EXPECT_NEAR(corners[0].Y, expected.Y, 0.01);
    }
}

TEST_F(GestureTest, DragsThatReturnOrAreCancelledLeaveThePageAsItWas) {
    struct Case {
        bool rotateMode;
        int handle;
        bool cancel;
    };
    const Case cases[] = {{false, 4, false}, {false, 4, true}, {true, 0, false},
                          {true, 0, true},   {true, 3, false}, {true, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotateMode << c.handle << c.cancel);
        page.Objects.clear();
        page.UndoList.clear();
        AddSelected(Rect(100, 100, 200, 150));
        page.AddObject(Polyline({{0, 0}, {40, 30}}));
        page.RotateMode = c.rotateMode;
        const QByteArray before = PageBytes(page);
        const TPointF start{200, 150};
        const std::unique_ptr<Gesture> g = MakeHandleGesture(page, c.handle, At(start));
        ASSERT_NE(g, nullptr);
        g->Move(At(start));
        for (int i = 1; i <= 50; ++i) {
            const double t = i * 0.3;
            g->Move(At({float(start.X + 60 * std::sin(t)), float(start.Y + 45 * std::cos(t) - 45)}));
        }
        // Nothing changes while the gesture runs; the selected rectangle is out of the scene.
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_TRUE(page.Moving);
        if (c.cancel) {
            g->Cancel();
        } else {
            g->Move(At(start));
            g->Release(At(start));
        }
        EXPECT_FALSE(page.Moving);
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_TRUE(page.UndoList.empty());
        EXPECT_TRUE(page.FrameShown);
    }
}

TEST_F(GestureTest, TheImageIsDrawnInvertedFromCopies) {
    AddSelected(Rect(100, 100, 200, 150));
    const std::unique_ptr<Gesture> g = MakeHandleGesture(page, 4, At({200, 150}));
    g->Move(At({300, 250}));
    QImage image(page.ClientSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    {
        Canvas canvas(image);
        page.PrepareCanvas(canvas);
        g->PaintOverlay(canvas);
    }
    // The rectangle doubled in size about its top-left corner: its new bottom edge is drawn.
    const TPoint edge = page.PageToDevice({250, 250});
    EXPECT_NE(image.pixelColor(edge.X, edge.Y), QColor(Qt::white));
    {
        Canvas canvas(image);
        page.PrepareCanvas(canvas);
        g->PaintOverlay(canvas);
    }
    EXPECT_EQ(image, blank);
    g->Cancel();
}

TEST_F(GestureTest, AMidpointMarkInsertsANodeThatIsDragged) {
    TElement& line = AddSelected(Polyline({{0, 0}, {100, 0}, {100, 100}}));
    ASSERT_TRUE(page.NodeMarksShown);
    EXPECT_EQ(NodeMarkAt(page, page.PageToDevice({100, 100})), 2);
    const int mark = NodeMarkAt(page, page.PageToDevice({50, 0}));
    ASSERT_EQ(mark, 3); // node count + segment 0
    const std::unique_ptr<Gesture> g = MakeNodeGesture(page, mark, At({50, 0}));
    ASSERT_NE(g, nullptr);
    g->Move(At({52, 38}));
    EXPECT_EQ(static_cast<TElemPolyline&>(line).Points.size(), 3u);
    g->Release(At({52, 38}));
    EXPECT_EQ(static_cast<TElemPolyline&>(line).PointValues(),
              (std::vector<TPointF>{{0, 0}, {50, 40}, {100, 0}, {100, 100}}));
    EXPECT_EQ(page.UndoList.size(), 1u);
}

TEST_F(GestureTest, ASegmentDragMovesBothEndsAndKeepsTheVector) {
    auto polygon = std::make_unique<TElemPolygon>();
    for (const TPointF p : {TPointF{0, 0}, TPointF{100, 0}, TPointF{100, 100}, TPointF{3, 97}}) {
        polygon->AddPoint(p);
    }
    TElement& object = AddSelected(std::move(polygon));
    TElement& other = AddSelected(Rect(300, 300, 350, 320));
    const QByteArray before = PageBytes(page);
    const QByteArray otherBefore = test::RecordOf(other);
    // The closing segment, from (3, 97) back to (0, 0).
    const std::unique_ptr<Gesture> g = MakeSegmentGesture(page, object, 3, At({1, 48}, Qt::AltModifier));
    ASSERT_NE(g, nullptr);
    g->Move(At({41, 68}));
    EXPECT_EQ(PageBytes(page), before);
    g->Release(At({41, 68}));
    EXPECT_EQ(test::RecordOf(other), otherBefore);
    EXPECT_EQ(page.UndoList.size(), 1u);
    const std::vector<TPointF> points = static_cast<TElemPolygon&>(object).PointValues();
    // The first end snapped to the grid at the first move; the offset then went by the grid.
    EXPECT_EQ(points[3], (TPointF{40, 120}));
    EXPECT_EQ(points[0], (TPointF{37, 23}));
    EXPECT_EQ(points[1], (TPointF{100, 0}));
}

TEST_F(GestureTest, AGuideLineMovesAndIsDeletedOffTheSheetWithUndo) {
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{100}));
    const QByteArray before = PageBytes(page);
    const GuideHit hit = GuideAt(page, page.PageToDevice({103, 500}));
    ASSERT_TRUE(hit.Vertical);
    ASSERT_EQ(hit.Index, 0);

    std::unique_ptr<Gesture> g = MakeGuideGesture(page, hit, At({103, 500}));
    ASSERT_NE(g, nullptr);
    g->Move(At({237, 400}));
    g->Release(At({237, 400}));
    ASSERT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 230); // snapped to the grid
    ASSERT_EQ(page.UndoList.size(), 1u);

    g = MakeGuideGesture(page, GuideAt(page, page.PageToDevice({230, 500})), At({230, 500}));
    g->Move(At({-60, 500}));
    g->Release(At({-60, 500}));
    EXPECT_TRUE(page.VerticalGuides.empty());
    page.Undo();
    ASSERT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 230);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(GestureTest, GuideLinesAreCaughtAlongTheWholeSheetOnlyNearTheLine) {
    TSheetSettings sheet = page.SheetSettings();
    sheet.PaperFormat = 0;
    sheet.Width = 2000; // 20,000 units
    ASSERT_TRUE(page.ApplySheetSettings(sheet));
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{500}));
    const GuideHit far = GuideAt(page, page.PageToDevice({15000, 504}));
    EXPECT_FALSE(far.Vertical);
    EXPECT_EQ(far.Index, 0);
    EXPECT_EQ(GuideAt(page, page.PageToDevice({15000, 507})).Index, -1);
}

TEST_F(GestureTest, HandlesAreHitInTheirModesRectangles) {
    AddSelected(Rect(100, 100, 200, 150));
    const auto at = [this](int x, int y) { return HandleAt(page, page.PageToDevice({float(x), float(y)})); };
    EXPECT_EQ(at(150, 92), 1); // resize: 8 × 8 outside the frame
    EXPECT_EQ(at(90, 90), 0);
    EXPECT_EQ(at(150, 99), -1);
    page.RotateMode = true;
    EXPECT_EQ(at(150, 86), 1);  // rotate: 16 × 16, farther out
    EXPECT_EQ(at(100, 100), 0); // a corner picture reaches over the frame's corner
    EXPECT_EQ(at(205, 125), -1);
    page.HideSelectionFrame();
    EXPECT_EQ(at(150, 86), -1);
}

TEST_F(GestureTest, MarksAndRotateHandlesArePainted) {
    DisplaySettings display;
    display.GridContrast = 0;
    page.Display = &display;
    AddSelected(Polyline({{100, 100}, {300, 100}, {300, 200}}));
    page.RotateMode = true;
    page.HoverNodeMark = 1;
    QImage image(page.ControlSize(), QImage::Format_RGB32);
    {
        Canvas canvas(image);
        page.Paint(canvas, {0, 0, image.width(), image.height()});
    }
    const auto at = [&image, this](int x, int y) {
        const TPoint d = page.PageToDevice({float(x), float(y)});
        return FromQColor(QColor(image.pixel(d.X, d.Y)));
    };
    EXPECT_EQ(at(100, 100), clWhite); // a node
    EXPECT_EQ(at(96, 96), clBlack);
    EXPECT_EQ(at(292, 92), clRed); // the node under the mouse
    EXPECT_EQ(at(294, 94), clWhite);
    EXPECT_EQ(at(300, 100), clRed);
    EXPECT_EQ(at(200, 100), 0xFF0000); // a blue midpoint mark
    // The top shear handle (16 × 16 from (192, 77)) inverts the pixels of its arrows only.
    EXPECT_EQ(at(194, 81), ~display.PageColor & 0xFFFFFF);
    EXPECT_EQ(at(192, 77), display.PageColor);
}

} // namespace
} // namespace korvo
