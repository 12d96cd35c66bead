// The special shapes built without a window: column names of tables, the text height rule, the
// points of the regular polygon, the star and the sine curve, and what each page of the parameters
// builds and how it is fitted into a band.
#include "editor/specialshape.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvo {
namespace {

void ExpectNear(TPointF actual, TPointF expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3) << "x";
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3) << "y";
}

TEST(SpecialShapeTest, TableColumnNames) {
    const struct {
        int column;
        const char* name;
    } cases[] = {{0, ""},    {1, "A"},   {26, "Z"},  {27, "AA"}, {51, "AY"},
                 {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {79, "CA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TableColumnName(c.column), QString::fromLatin1(c.name)) << c.column;
    }
}

TEST(SpecialShapeTest, TableTextHeightRoundsHalfToEvenAndKeepsFiveUnits) {
    EXPECT_EQ(TableTextHeight(100, 50, 80), 40);
    EXPECT_EQ(TableTextHeight(90, 90, 25), 22); // 22.5
    EXPECT_EQ(TableTextHeight(70, 70, 50), 35);
    EXPECT_EQ(TableTextHeight(10, 10, 20), 5);
}

TEST(SpecialShapeTest, RegularPolygonStartsAtTheTopAndTheLineCloses) {
    const TRectF band{0, 0, 100, 100};
    const std::vector<TPointF> square = RegularPolygonPoints(4, 0, false, band);
    ASSERT_EQ(square.size(), 4u);
    ExpectNear(square[0], {50, 0});
    ExpectNear(square[1], {100, 50});
    ExpectNear(square[2], {50, 100});
    ExpectNear(square[3], {0, 50});
    const std::vector<TPointF> line = RegularPolygonPoints(4, 90, true, band);
    ASSERT_EQ(line.size(), 5u);
    ExpectNear(line[0], {100, 50});
    ExpectNear(line[4], line[0]);
}

TEST(SpecialShapeTest, StarAlternatesOuterAndInnerRadius) {
    const TRectF band{0, 0, 200, 200};
    const std::vector<TPointF> star = StarPoints(5, 40, 0, false, band);
    ASSERT_EQ(star.size(), 10u);
    for (std::size_t i = 0; i < star.size(); ++i) {
        const double r = std::hypot(star[i].X - 100.0, star[i].Y - 100.0);
        EXPECT_NEAR(r, i % 2 == 1 ? 100 : 60, 1e-3) << i;
    }
    // Point 0 lies at 90°: straight below the centre, on the inner circle.
    ExpectNear(star[0], {100, 160});
    EXPECT_EQ(StarPoints(5, 40, 0, true, band).size(), 11u);
}

TEST(SpecialShapeTest, SineHasSixPointsPerWavePlusOne) {
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(SinePoints(m, {0, 0, 80, 20}).size(), std::size_t(6 * m + 1)) << m;
    }
    // Two waves over 80 units: a quarter wave is 10 units.
    const std::vector<TPointF> sine = SinePoints(2, {0, 0, 80, 20});
    const std::vector<TPointF> expected = {{0, 10},    {7.5, 0},   {12.5, 0}, {20, 10},  {27.5, 20},
                                           {32.5, 20}, {40, 10},   {47.5, 0}, {52.5, 0}, {60, 10},
                                           {67.5, 20}, {72.5, 20}, {80, 10}};
    ASSERT_EQ(sine.size(), expected.size());
    for (std::size_t i = 0; i < sine.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(sine[i], expected[i]);
    }
}

TEST(SpecialShapeTest, EachPageBuildsItsKindWithItsPointCount) {
    TSpecialShapeParams p;
    const struct {
        int page;
        bool asLine;
        std::uint8_t code;
        std::size_t points;
    } cases[] = {
        {sspPolygon, false, tcPolygon, 6}, {sspPolygon, true, tcPolyline, 7}, {sspStar, false, tcPolygon, 10},
        {sspStar, true, tcPolyline, 11},   {sspSine, false, tcBezier, 13},
    };
    p.PolygonEdges = 6;
    p.StarEdges = 5;
    p.SineWaves = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page * 10 + int(c.asLine));
        p.Page = c.page;
        p.PolygonAsLine = c.asLine;
        p.StarAsLine = c.asLine;
        const TElementPtr shape = BuildSpecialShape(p);
        ASSERT_EQ(shape->TypeCode, c.code);
        if (auto* line = dynamic_cast<TElemPolyline*>(shape.get())) {
            EXPECT_EQ(line->Points.size(), c.points);
        } else {
            EXPECT_EQ(dynamic_cast<TElemPolygon&>(*shape).Points.size(), c.points);
        }
    }
    // Values out of range are brought into it: a page beyond the four builds the star.
    p.Page = 9;
    p.StarEdges = 1;
    EXPECT_EQ(dynamic_cast<TElemPolygon&>(*BuildSpecialShape(p)).Points.size(), 2u * kMinShapeEdges);
}

TEST(SpecialShapeTest, TableHasFrameGridAndCellTextsFitted) {
    TSpecialShapeParams p;
    p.Page = sspTable;
    p.TableColumns = 3;
    p.TableRows = 2;
    p.TableFrame = true;
    p.TableText = true;
    p.TableTextHeight = 80;
    const TElementPtr shape = BuildSpecialShape(p);
    auto& table = dynamic_cast<TElemGroup&>(*shape);
    // Frame, 2 vertical and 1 horizontal line, 6 texts column by column.
    ASSERT_EQ(table.Children.size(), 1u + 2 + 1 + 6);
    // Spanned from the bottom right to the top left: the texts still run from the top-left cell.
    FitSpecialShape(table, p, {300, 100, 0, 0});
    auto points = [&](std::size_t i) {
        return dynamic_cast<TElemPolyline&>(*table.Children[i]).PointValues();
    };
    EXPECT_EQ(points(0), (std::vector<TPointF>{{300, 100}, {0, 100}, {0, 0}, {300, 0}, {300, 100}}));
    EXPECT_EQ(points(1), (std::vector<TPointF>{{200, 100}, {200, 0}}));
    EXPECT_EQ(points(2), (std::vector<TPointF>{{100, 100}, {100, 0}}));
    EXPECT_EQ(points(3), (std::vector<TPointF>{{300, 50}, {0, 50}}));
    const char* names[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto& text = dynamic_cast<TElemText&>(*table.Children[std::size_t(4 + i)]);
        EXPECT_EQ(text.Text, QString::fromLatin1(names[i]));
        // Cells of 100 × 50: height round(50 × 0.8) = 40, 10 % in from the left, centred in height.
        EXPECT_EQ(text.Font.Height, 40);
        ExpectNear(text.GetReferencePoint(), {float(i / 2 * 100 + 10), float(i % 2 * 50 + 5)});
    }
    // Without frame and texts only the grid lines remain.
    p.TableFrame = false;
    p.TableText = false;
    EXPECT_EQ(dynamic_cast<TElemGroup&>(*BuildSpecialShape(p)).Children.size(), 3u);
}

} // namespace
} // namespace korvo
