// Screen rectangles: an object's holds its hit region, for the page finds the object under the mouse
// and the objects a band touches only among those whose screen rectangle meets the point or band,
// so a hit pixel outside it would never be found. The page measures them once and keeps them while
// only the selection, its marks or the view change, and measures again when objects change.
#include "editor/page.h"
#include "objects/group.h"
#include "support/page_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace korvo {
namespace {

// Every kind the builders make, and the shapes that reach furthest beyond their points: a curve
// with arrow heads and a wide line, a text block whose lines are longer than its frame and run
// below it, a component, a group.
void AddEveryKind(TEditor& page) {
    test::AddEveryDrawnKind(page);
    page.AddObject(test::Dot({50, 700}));
    page.AddObject(test::Contact({300, 700}, QStringLiteral("12")));
    page.AddObject(test::Part({500, 700}, {{480, 710}, {560, 710}}));
    auto curve = test::Curve(800);
    curve->LineWidth = 12;
    curve->StartArrow = 3;
    curve->EndArrow = 5;
    page.AddObject(std::move(curve));
    auto block = std::make_unique<TElemTextBlock>();
    block->SetLines({QStringLiteral("a line much longer than its frame"), QStringLiteral("second"),
                     QStringLiteral("third")});
    block->SetFrameRect({1000, 500, 1040, 520});
    page.AddObject(std::move(block));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(test::Curve(1200));
    group->Children.push_back(test::Rect(1200, 100, 1260, 130));
    page.AddObject(std::move(group));
}

TEST(ScreenRects, HoldTheHitRegionOfEveryKindAtEveryZoom) {
    TEditor page;
    AddEveryKind(page);
    Canvas& canvas = page.SharedCanvas();
    for (const float zoom : {0.05f, 0.0686f, 0.2f, 1.0f, 3.7f}) {
        page.SetZoom(zoom);
        // Fractions of a unit and of a pixel put the rounding on both sides of every edge.
        for (const float shift : {0.0f, 0.3f, 0.5f, 0.77f, 7.5f}) {
            page.SetScrollPosition({int(shift * 9), int(shift * 5)});
            for (const TElementPtr& e : page.Objects) {
                e->MoveBy({shift, shift / 2});
                page.PrepareCanvas(canvas);
                const TRect screen = NormalizeRect(e->GetScreenRect(canvas));
                page.PrepareCanvas(canvas);
                const TRect hit = e->GetHitRegion(canvas, false).Bounds();
                SCOPED_TRACE(testing::Message()
                             << "kind " << int(e->TypeCode) << " zoom " << zoom << " shift " << shift);
                ASSERT_FALSE(hit.IsEmpty());
                EXPECT_LE(screen.Left, hit.Left);
                EXPECT_LE(screen.Top, hit.Top);
                EXPECT_GE(screen.Right, hit.Right);
                EXPECT_GE(screen.Bottom, hit.Bottom);
            }
        }
    }
}

// A rectangle that counts how often its screen rectangle is measured.
class CountedRect : public TElemRect {
public:
    explicit CountedRect(int& count) : count_(count) { NoFill = false; }
    TRect GetScreenRect(Canvas& canvas) override {
        ++count_;
        return TElemRect::GetScreenRect(canvas);
    }

private:
    int& count_;
};

using ScreenRectCache = test::PointerPage;

TEST_F(ScreenRectCache, SelectingSwitchingHandlesAndHoveringMeasureNoObjectAgain) {
    int measured = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            auto rect = std::make_unique<CountedRect>(measured);
            const auto x = float(100 + 40 * column);
            const auto y = float(100 + 40 * row);
            rect->SetRect({x, y, x + 20, y + 20});
            Add(std::move(rect));
        }
    }
    const int objects = int(page.Objects.size());
    Hover({5, 5});
    ASSERT_GE(measured, objects);
    measured = 0;
    Click({110, 110});                    // select
    Click({110, 110});                    // rotate handles
    Click({150, 110}, Qt::ShiftModifier); // one more
    Hover({300, 300});
    DragAlong({50, 50}, {{200, 200}, {230, 170}}); // a band
    page.KeyPress({Qt::Key_Escape, {}});
    Click({110, 110});
    Click({1500, 1500}); // nothing there
    EXPECT_LT(measured, objects) << "no full measurement";
    ASSERT_EQ(page.ObjectAt(page.PageToDevice({110, 110})), page.Objects[0].get());
}

// Whatever changes an object makes the page measure again: it is found where it went and no
// longer where it was.
TEST_F(ScreenRectCache, ObjectsAreFoundWhereTheyAreAfterEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(TElement&)> change;
        TPointF now; // a point of the object afterwards
        bool left;   // the device point where it was is empty afterwards
    };
    const std::vector<Case> cases = {
        {"a move",
         [this](TElement&) {
             DragAlong({110, 110}, {{150, 130}, {310, 310}});
         },
         {310, 310},
         true},
        {"the arrow keys",
         [this](TElement&) {
             Click({110, 110});
             page.KeyPress({Qt::Key_Right, {}});
             page.KeyPress({Qt::Key_Right, {}});
         },
         {126, 110},
         true},
        {"a resize",
         [this](TElement&) {
             Click({110, 110});
             const TRect h = page.SelectionHandleRects()[4];
             const TPointF from = page.DeviceToPage({(h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2});
             DragAlong(from, {{from.X + 50, from.Y + 50}});
         },
         {160, 160},
         false},
        {"undo of a move",
         [this](TElement&) {
             DragAlong({110, 110}, {{310, 310}});
             page.Undo();
         },
         {110, 110},
         false},
        {"a dialog", // changes the object and asks it to be painted again
         [](TElement& e) {
             e.MoveBy({400, 0});
             e.Invalidate();
         },
         {510, 110},
         true},
        {"the zoom",
         [this](TElement&) {
             page.SetZoom(2);
             page.Repaint();
         },
         {110, 110},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.Objects.clear();
        page.UndoList.clear();
        page.SetZoom(1);
        auto rect = test::Rect(100, 100, 120, 120);
        rect->NoFill = false;
        Add(std::move(rect));
        Add(test::Rect(600, 600, 620, 620));
        const TPoint before = page.PageToDevice({110, 110});
        ASSERT_EQ(page.ObjectAt(before), page.Objects[0].get()); // measured
        c.change(*page.Objects[0]);
        EXPECT_EQ(page.ObjectAt(page.PageToDevice(c.now)), page.Objects[0].get());
        if (c.left) {
            EXPECT_EQ(page.ObjectAt(before), nullptr);
        }
    }
}

} // namespace
} // namespace korvo
