// The screen rectangle of an object holds its hit region: the page finds the object under the mouse
// and the objects a band touches only among those whose screen rectangle meets the point or band,
// so a hit pixel outside it would never be found.
#include "editor/page.h"
#include "objects/group.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QStringList>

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

} // namespace
} // namespace korvo
