// The edit tool's gestures driven the way the window drives them, by pointer events and keys at the
// page (not through the gesture factories): a click selects, a press on a handle, a node mark, a
// segment with Alt or a guide line starts the gesture that the hit chooses, and the release applies
// it as one undo step. Checked by the page's bytes, its undo list, its status texts and its marks:
// handle drags, drags that return or are cancelled in every way, node, midpoint, segment and guide
// drags, the node mark under the mouse, the rubber band and the connection snap of a move.
#include "editor/displaysettings.h"
#include "editor/page.h"
#include "editor/pagehost.h"
#include "editor/snapsettings.h"
#include "editor/tools/edittool.h"
#include "editor/tools/guidegesture.h"
#include "editor/tools/handlegesture.h"
#include "editor/tools/movegesture.h"
#include "editor/tools/nodegesture.h"
#include "editor/tools/pagetool.h"
#include "editor/tools/segmentgesture.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace korvo {
namespace {

using test::PageBytes;

// Whether the edit tool runs a gesture of this class.
template <typename G>
bool Runs(TEditor& page) {
    auto* tool = dynamic_cast<EditTool*>(&page.Tool());
    return tool != nullptr && dynamic_cast<G*>(tool->CurrentGesture()) != nullptr;
}

// A drawing area of a fixed size that keeps the scroll position the page gives it and records the
// pixels the page asks to be painted again.
class RecordingHost : public PageHost {
public:
    QSize ClientSize() const override { return {1024, 768}; }
    QSize FullClientSize() const override { return {1024, 768}; }
    void ControlSizeChanged() override {}
    TPoint ScrollPosition() const override { return scroll_; }
    void SetScrollPosition(TPoint p) override { scroll_ = p; }
    void InvalidateDeviceRect(const TRect& r) override { invalidated.push_back(NormalizeRect(r)); }
    void Repaint() override { ++repaints; }

    [[nodiscard]] bool Invalidated(TPoint p) const {
        for (const TRect& r : invalidated) {
            if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) {
                return true;
            }
        }
        return false;
    }

    std::vector<TRect> invalidated;
    int repaints = 0;

private:
    TPoint scroll_;
};

// The page at zoom 1 (device pixels are page units) with its own snap switches (all on, grid 10,
// turns in steps of 15°), the status texts 3 and 4 recorded, English texts.
class EditGestures : public test::PointerPage {
protected:
    void SetUp() override {
        PointerPage::SetUp();
        page.Snap = &snap;
        page.Display = &display;
        page.OnStatus = [this](const QString&, const QString&, const QString& t3, const QString& t4, TPoint,
                               float) { status = (t3 + u'|' + t4).toStdString(); };
    }
    // Empties the page and its history between the cases of a table.
    void Clear() {
        page.EndOrCancel();
        page.RotateMode = false;
        page.Objects.clear();
        page.VerticalGuides.clear();
        page.HorizontalGuides.clear();
        page.UndoList.clear();
        page.RedoList.clear();
    }
    // The centre of a selection handle where the page draws it.
    TPointF HandleCentre(int handle) {
        const TRect r = page.SelectionHandleRects()[static_cast<std::size_t>(handle)];
        return page.DeviceToPage({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // Nothing of a gesture is left over.
    void ExpectIdle() {
        EXPECT_FALSE(page.LeftDown);
        EXPECT_FALSE(page.Moving);
        EXPECT_FALSE(page.LabelDrag);
        EXPECT_FALSE(page.HasOverlay());
        EXPECT_EQ(page.Mode(), PageMode::Edit);
        for (const TGuideList* guides : {&page.VerticalGuides, &page.HorizontalGuides}) {
            for (const auto& g : *guides) {
                EXPECT_FALSE(g->DrawnXor);
                EXPECT_EQ(g->DragPosition, g->Position);
            }
        }
    }

    SnapSettings snap;
    DisplaySettings display;
    ScopedValue<int> english{State().LanguageIndex, 1};
    std::string status;
};

TEST_F(EditGestures, AClickSelectsAndAHandleDragResizesTurnsOrShears) {
    struct Case {
        const char* name;
        TRectF rect;
        int clicks; // a second click shows the rotate and shear handles
        int handle;
        std::vector<TPointF> path; // relative to the handle's centre
        const char* status;
        std::array<TPointF, 4> corners;
    };
    // A turn about the snapped centre (150, 130): the first move gives the press angle (straight
    // right), the last lies 36.87° clockwise from it, which snaps to 30°.
    const TPointF centre{150, 130};
    const auto turned = [&](TPointF p) { return RotatePoint(p, centre, 30); };
    const std::vector<Case> cases = {
        {"top handle up by 80",
         {100, 100, 200, 150},
         1,
         1,
         {{0, -40}, {0, -80}},
         "100%|260%",
         {TPointF{100, 20}, {200, 20}, {200, 150}, {100, 150}}},
        {"turn by a corner",
         {100, 100, 200, 160},
         2,
         2,
         {{44, 36}, {24, 96}},
         "Rotate:|30.00°",
         {turned({100, 100}), turned({200, 100}), turned({200, 160}), turned({100, 160})}},
        {"shear by the right edge",
         {100, 100, 200, 150},
         2,
         3,
         {{0, 12}, {0, 30}},
         "0%|30%",
         {TPointF{100, 100}, {200, 130}, {200, 180}, {100, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        auto& rect =
            static_cast<TElemRect&>(Add(test::Rect(c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom)));
        const QByteArray before = PageBytes(page);
        const TPointF inside{c.rect.Left + 1, c.rect.Top + 20}; // on the outline
        for (int i = 0; i < c.clicks; ++i) {
            Click(inside);
        }
        ASSERT_TRUE(page.FrameShown);
        ASSERT_EQ(page.RotateMode, c.clicks == 2);
        const TPointF from = HandleCentre(c.handle);
        Press(from);
        for (const TPointF by : c.path) {
            Drag({from.X + by.X, from.Y + by.Y});
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(PageBytes(page), before) << "nothing changes before the release";
        Release({from.X + c.path.back().X, from.Y + c.path.back().Y});
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(rect.Corners[k].X, c.corners[k].X, 0.01) << k;
            EXPECT_NEAR(rect.Corners[k].Y, c.corners[k].Y, 0.01) << k;
        }
        EXPECT_TRUE(rect.Selected);
        EXPECT_TRUE(page.FrameShown);
        ExpectIdle();
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), before);
    }
}

// Every kind of drag, 50 moves long, ends where it began or is cancelled (Escape, a right click's
// EndOrCancel, a lost release, another mode): the page keeps its bytes and gets no undo step, and
// the gesture leaves nothing behind.
TEST_F(EditGestures, DragsThatReturnOrAreCancelledLeaveThePageAsItWas) {
    struct Start {
        TPointF at;
        Qt::KeyboardModifiers mods;
    };
    struct Kind {
        const char* name;
        // Selects what the gesture needs and says where it is pressed.
        std::function<Start()> prepare;
        // Whether the press started this kind of gesture.
        bool (*started)(TEditor&);
    };
    // A contact text of a component, pulled away from it.
    TElemText* label = nullptr;
    const std::vector<Kind> kinds = {
        {"move",
         [] {
             return Start{{150, 125}, {}};
         },
         Runs<MoveGesture>},
        {"resize",
         [this] {
             Click({150, 125});
             return Start{HandleCentre(4), {}};
         },
         Runs<HandleGesture>},
        {"rotate",
         [this] {
             Click({150, 125});
             Click({150, 125});
             return Start{HandleCentre(0), {}};
         },
         Runs<HandleGesture>},
        {"shear",
         [this] {
             Click({150, 125});
             Click({150, 125});
             return Start{HandleCentre(3), {}};
         },
         Runs<HandleGesture>},
        {"node",
         [this] {
             Click({350, 300});
             return Start{{500, 300}, {}};
         },
         Runs<NodeGesture>},
        {"segment",
         [this] {
             Click({350, 300});
             return Start{{350, 300}, Qt::AltModifier};
         },
         Runs<SegmentGesture>},
        {"guide",
         [] {
             return Start{{800, 600}, {}};
         },
         Runs<GuideGesture>},
        {"label",
         [&label, this] {
             const TRectF b = label->GetBounds(&page.SharedCanvas());
             return Start{{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2}, {}};
         },
         [](TEditor& p) { return Runs<MoveGesture>(p) && p.LabelDrag; }},
    };
    struct Ending {
        const char* name;
        std::function<void(TPointF start)> end;
    };
    const std::vector<Ending> endings = {
        {"back to the start", [this](TPointF start) { Drag(start); }},
        {"Escape",
         [this](TPointF) {
             EXPECT_TRUE(page.KeyPress({Qt::Key_Escape, {}}));
         }},
        {"EndOrCancel", [this](TPointF) { page.EndOrCancel(); }},
        {"lost release", [this](TPointF) { page.Tool().Abort(); }},
        {"another mode",
         [this](TPointF) {
             page.SetMode(PageMode::Lines);
             page.SetMode(PageMode::Edit);
         }},
    };
    for (const Kind& g : kinds) {
        for (const Ending& e : endings) {
            SCOPED_TRACE(testing::Message() << g.name << ", " << e.name);
            Clear();
            auto rect = test::Rect(100, 100, 200, 150);
            rect->NoFill = false;
            Add(std::move(rect));
            Add(test::Line({200, 125}, {260, 125})); // dragged along by a move
            Add(test::Polyline({{300, 300}, {500, 300}, {500, 450}}));
            auto part = test::Part({600, 100}, {{580, 110}});
            part->Symbol->Children.push_back(test::Contact({660, 100}, QStringLiteral("1")));
            label = static_cast<TElemText*>(part->Symbol->Children.back().get());
            Add(std::move(part));
            page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{800, 800}));
            const Start start = g.prepare();
            const QByteArray before = PageBytes(page);

            Press(start.at, start.mods);
            ASSERT_TRUE(g.started(page));
            // What the press selected stays selected (a guide line's press deselects).
            const int selected = page.SelectedCount();
            // The first move one pixel off, as a real mouse gives it, then a loop round.
            Drag({start.at.X + 1, start.at.Y}, start.mods);
            for (int i = 1; i <= 50; ++i) {
                const double t = i * 0.3;
                Drag({float(start.at.X + 60 * std::sin(t)), float(start.at.Y + 45 * std::cos(t) - 45)},
                     start.mods);
            }
            EXPECT_TRUE(page.HasOverlay());
            e.end(start.at);
            Release(start.at, start.mods);

            EXPECT_EQ(PageBytes(page), before);
            EXPECT_TRUE(page.UndoList.empty());
            ExpectIdle();
            EXPECT_EQ(page.SelectedCount(), e.name == std::string("another mode") ? 0 : selected);
            EXPECT_EQ(page.FrameShown, page.SelectedCount() > 0);
        }
    }
}

// Node marks show on the one selected polyline: a press on a node drags it, a press on a round
// midpoint mark puts a new node there and drags it; with Alt a segment is dragged as a whole; a
// guide line is dragged across. Each moves by the snapped offset, which the status shows.
TEST_F(EditGestures, NodeMidpointSegmentAndGuideDragsMoveByTheSnappedOffsetShownInTheStatus) {
    struct Case {
        const char* name;
        TPointF press;
        Qt::KeyboardModifiers mods;
        TPointF to;
        const char* status;
        std::vector<TPointF> points; // of the polyline afterwards
        float guide;                 // the horizontal guide line afterwards
    };
    const Case cases[] = {
        {"node", {500, 300}, {}, {562, 238}, "dX: 6|dY: -6", {{300, 300}, {560, 240}, {500, 450}}, 700},
        {"midpoint",
         {400, 300},
         {},
         {437, 352},
         "dX: 4|dY: 5",
         {{300, 300}, {440, 350}, {500, 300}, {500, 450}},
         700},
        {"segment",
         {350, 300},
         Qt::AltModifier,
         {372, 333},
         "dX: 2|dY: 3",
         {{320, 330}, {520, 330}, {500, 450}},
         700},
        {"guide", {900, 700}, {}, {950, 641}, "dX: 0|dY: -6", {{300, 300}, {500, 300}, {500, 450}}, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        auto& line = static_cast<TElemPolyline&>(Add(test::Polyline({{300, 300}, {500, 300}, {500, 450}})));
        page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{700, 700}));
        const QByteArray before = PageBytes(page);
        Click({300, 350}); // nothing there
        Click({500, 400});
        ASSERT_TRUE(page.NodeMarksShown);
        Press(c.press, c.mods);
        Drag({c.press.X + 3, c.press.Y + 2}, c.mods);
        Drag(c.to, c.mods);
        EXPECT_EQ(status, c.status);
        Release(c.to, c.mods);
        EXPECT_EQ(line.PointValues(), c.points);
        ASSERT_EQ(page.HorizontalGuides.size(), 1u);
        EXPECT_EQ(page.HorizontalGuides[0]->Position, c.guide);
        ExpectIdle();
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), before);
    }
}

TEST_F(EditGestures, TheNodeMarkUnderTheMouseIsRememberedAndPaintedAgainWhenItChanges) {
    RecordingHost host;
    page.SetHost(&host);
    page.SetScrollPosition({0, 0});
    Add(test::Polyline({{300, 300}, {500, 300}, {500, 450}}));
    Hover({500, 302});
    EXPECT_EQ(page.HoverNodeMark, -1) << "no marks shown";
    Click({500, 400});
    ASSERT_TRUE(page.NodeMarksShown);

    struct Step {
        TPointF at;
        int mark;
    };
    // Node 1, the midpoint of segment 0 (marks count + 0), nothing.
    const Step steps[] = {{{502, 298}, 1}, {{400, 301}, 3}, {{700, 700}, -1}, {{297, 303}, 0}};
    TPointF last{};
    for (const Step& s : steps) {
        host.invalidated.clear();
        Hover(s.at);
        EXPECT_EQ(page.HoverNodeMark, s.mark);
        // The old and the new mark are painted again, the rest of the page is not.
        if (s.mark >= 0) {
            EXPECT_TRUE(host.Invalidated(page.PageToDevice(s.at)));
        }
        if (last.X != 0) {
            EXPECT_TRUE(host.Invalidated(page.PageToDevice(last)));
        }
        last = s.mark >= 0 ? s.at : TPointF{};
        host.invalidated.clear();
        Hover({s.at.X + 1, s.at.Y});
        EXPECT_TRUE(host.invalidated.empty()) << "the same mark";
    }
    // The marks hide (a press elsewhere deselects): no mark is under the mouse any more.
    ASSERT_EQ(page.HoverNodeMark, 0);
    page.EndOrCancel();
    EXPECT_FALSE(page.NodeMarksShown);
    EXPECT_EQ(page.HoverNodeMark, -1);
    page.SetHost(nullptr);
}

TEST_F(EditGestures, AGuideLineDraggedOffTheSheetIsDeletedAndUndoBringsItBack) {
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{100, 100}));
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{400, 400}));
    const QByteArray before = PageBytes(page);
    DragAlong({102, 900}, {{60, 900}, {-40, 900}});
    EXPECT_TRUE(page.VerticalGuides.empty());
    EXPECT_EQ(page.HorizontalGuides.size(), 1u);
    ExpectIdle();
    ASSERT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

// The rubber band: a moved object drags the ends of the wires touching its connection points
// along, and a wire whose ends meet is removed.
TEST_F(EditGestures, AMovedObjectDragsTouchingWireEndsAlongAndRemovesAWireLeftWithoutLength) {
    struct Case {
        const char* name;
        std::function<void()> add;
        TPointF press;
    };
    const Case cases[] = {
        // Pins at (80, 100) and (160, 100).
        {"component",
         [this] {
             Add(test::Part({100, 90}, {{80, 100}, {160, 100}}));
         },
         {120, 90}},
        // A solder point's connection point is its centre; both dots move, as the pins do.
        {"solder points",
         [this] {
             page.SelectObject(Add(test::Dot({80, 100})), true);
             page.SelectObject(Add(test::Dot({160, 100})), true);
             page.ShowSelectionFrame();
         },
         {80, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        c.add();
        auto& down = static_cast<TElemPolyline&>(Add(test::Polyline({{80, 100}, {80, 300}, {200, 300}})));
        Add(test::Line({220, 100}, {160, 100}));
        const QByteArray before = PageBytes(page);
        const std::size_t count = page.Objects.size();
        DragAlong(c.press, {{c.press.X + 30, c.press.Y + 1}, {c.press.X + 60, c.press.Y}});
        EXPECT_EQ(down.PointValues(), (std::vector<TPointF>{{140, 100}, {80, 300}, {200, 300}}));
        EXPECT_EQ(page.Objects.size(), count - 1) << "the short wire went";
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), before);
    }
}

// A moved wire end snaps onto a pin; the selected dot next to the end moves along and is no target,
// although it comes first in the list and lies nearer.
TEST_F(EditGestures, AMovedSelectionSnapsToConnectionsOfOtherObjectsOnly) {
    auto& dot = static_cast<TElemSolderPoint&>(Add(test::Dot({496, 500})));
    auto& wire = static_cast<TElemPolyline&>(Add(test::Line({300, 500}, {470, 500})));
    Add(test::Part({510, 490}, {{500, 500}}));
    Click({350, 500});
    Click({496, 500}, Qt::ShiftModifier);
    ASSERT_EQ(page.SelectedCount(), 2);
    DragAlong({350, 500}, {{360, 500}, {377, 500}});
    EXPECT_EQ(wire.PointValues(), (std::vector<TPointF>{{330, 500}, {500, 500}}));
    EXPECT_EQ(dot.Center, (TPointF{526, 500}));
    EXPECT_EQ(page.UndoList.size(), 1u);
}

} // namespace
} // namespace korvo
