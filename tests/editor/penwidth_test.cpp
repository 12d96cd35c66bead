#include "editor/page.h"
#include "objects/group.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvo::test {
namespace {

TEST(AdjustPenWidth, FixedOrScaledForTheLinesAndShapesOfTheSelectionOnly) {
    struct Case {
        bool fixed;
        std::int32_t width;
        std::int32_t percent;
        std::int32_t line;  // a selected polyline of width 5
        std::int32_t rect;  // a rectangle of width 3 inside a selected group
        std::int32_t dot;   // a selected solder point keeps its width
        std::int32_t unsel; // an unselected polyline of width 5
    };
    for (const Case c :
         {Case{true, 9, 100, 9, 9, 2, 5}, Case{false, 2, 150, 8, 4, 2, 5}, Case{false, 2, 5, 0, 0, 2, 5}}) {
        TEditor page;
        TElement& line = page.AddObject(MakePolyline({{0, 0}, {10, 0}}, 5, clBlack));
        TElement& other = page.AddObject(MakePolyline({{0, 50}, {10, 50}}, 5, clBlack));
        auto rect = Rect(0, 0, 10, 10);
        rect->LineWidth = 3;
        TElement& rectRef = *rect;
        page.AddObject(std::move(rect));
        TElement& dot = page.AddObject(Dot({20, 20}));
        dot.LineWidth = 2;
        page.SelectObject(line, true);
        page.SelectObject(rectRef, true);
        page.SelectObject(dot, true);
        page.GroupSelection(); // the rectangle, line and dot go into one selected group
        page.AdjustPenWidth(c.fixed, c.width, c.percent);
        EXPECT_EQ(line.LineWidth, c.line);
        EXPECT_EQ(rectRef.LineWidth, c.rect);
        EXPECT_EQ(dot.LineWidth, c.dot);
        EXPECT_EQ(other.LineWidth, c.unsel);
        EXPECT_EQ(page.UndoList.size(), 2u); // the group and the widths
    }
}

TEST(AdjustPenWidth, AHugeWidthFromAFileStaysInRange) {
    TEditor page;
    TElement& line =
        page.AddObject(MakePolyline({{0, 0}, {10, 0}}, std::numeric_limits<std::int32_t>::max(), clBlack));
    page.SelectObject(line, true);
    page.AdjustPenWidth(false, 2, 1000);
    EXPECT_EQ(line.LineWidth, std::numeric_limits<std::int32_t>::max());
}

} // namespace
} // namespace korvo::test
