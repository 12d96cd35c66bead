// Hit regions: pixel-centre semantics of points, rectangles and containment on every kind of shape,
// unions, and the one-pixel-thin rectangles that band selection and segment tests pass in.
#include "objects/hitregion.h"

#include "objects/canvas.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <array>
#include <limits>
#include <random>

namespace korvo {
namespace {

TEST(HitRegion, RectanglePixelsAndEdges) {
    const HitRegion r = HitRegion::FromRect(TRect{10, 20, 30, 40});
    EXPECT_EQ(r.Bounds(), (TRect{10, 20, 30, 40}));
    EXPECT_TRUE(r.Contains(TPoint{10, 20}));
    EXPECT_TRUE(r.Contains(TPoint{29, 39}));
    EXPECT_FALSE(r.Contains(TPoint{30, 39}));
    EXPECT_FALSE(r.Contains(TPoint{29, 40}));
    EXPECT_FALSE(r.Contains(TPoint{9, 25}));
    EXPECT_TRUE(r.Intersects(TRect{0, 0, 11, 21}));
    EXPECT_FALSE(r.Intersects(TRect{0, 0, 10, 100}));
    EXPECT_TRUE(r.ContainsRect(TRect{10, 20, 30, 40}));
    EXPECT_FALSE(r.ContainsRect(TRect{10, 20, 31, 40}));
    EXPECT_FALSE(r.Intersects(TRect{15, 25, 15, 30})); // an empty rectangle holds no pixel
    EXPECT_FALSE(r.ContainsRect(TRect{15, 25, 15, 30}));
    // Corners given the other way round mean the same pixels.
    EXPECT_EQ(HitRegion::FromRect(TRect{30, 40, 10, 20}).Bounds(), r.Bounds());
    EXPECT_TRUE(HitRegion::FromRect(TRect{5, 5, 5, 9}).IsEmpty());
}

TEST(HitRegion, PolygonEllipseAndUnion) {
    const std::array<TPoint, 3> triangle = {TPoint{0, 0}, TPoint{40, 0}, TPoint{0, 40}};
    const HitRegion t = HitRegion::FromPolygon(triangle);
    EXPECT_TRUE(t.Contains(TPoint{5, 5}));
    EXPECT_FALSE(t.Contains(TPoint{30, 30}));
    EXPECT_TRUE(t.Intersects(TRect{15, 15, 30, 30}));
    EXPECT_FALSE(t.ContainsRect(TRect{15, 15, 30, 30}));
    EXPECT_TRUE(t.ContainsRect(TRect{2, 2, 12, 12}));
    EXPECT_TRUE(HitRegion::FromPolygon(std::span(triangle).first(2)).IsEmpty());

    const HitRegion e = HitRegion::FromEllipse(TRect{100, 0, 140, 20});
    EXPECT_TRUE(e.Contains(TPoint{120, 10}));
    EXPECT_TRUE(e.Contains(TPoint{100, 10}));
    EXPECT_FALSE(e.Contains(TPoint{101, 1})); // the corner of the box is outside
    EXPECT_EQ(e.Bounds(), (TRect{100, 0, 140, 20}));

    HitRegion u = t;
    u.Unite(e);
    u.Unite(HitRegion());
    EXPECT_TRUE(u.Contains(TPoint{5, 5}));
    EXPECT_TRUE(u.Contains(TPoint{120, 10}));
    EXPECT_FALSE(u.Contains(TPoint{70, 5}));
    EXPECT_EQ(u.Bounds(), (TRect{0, 0, 140, 40}));
    EXPECT_FALSE(u.ContainsRect(TRect{30, 2, 110, 8})); // spans the gap between the parts
    // Overlapping parts of a union are inside, not holes.
    HitRegion overlap = HitRegion::FromRect(TRect{0, 0, 20, 20});
    overlap.Unite(HitRegion::FromRect(TRect{10, 10, 30, 30}));
    EXPECT_TRUE(overlap.Contains(TPoint{15, 15}));
    EXPECT_TRUE(overlap.ContainsRect(TRect{10, 10, 20, 20}));

    const HitRegion moved = t.Translated(100, 50);
    EXPECT_TRUE(moved.Contains(TPoint{105, 55}));
    EXPECT_EQ(moved.Bounds(), (TRect{100, 50, 140, 90}));
}

TEST(HitRegion, WidenedPathOfALine) {
    QImage image(4, 4, QImage::Format_RGB32);
    Canvas canvas(image);
    CanvasPen pen;
    pen.Geometric = true;
    pen.Width = 5;
    pen.Cap = PenCap::Flat;
    canvas.SetPen(pen);
    const std::array<TPoint, 2> line = {TPoint{10, 50}, TPoint{90, 50}};
    const HitRegion r = canvas.WidenPathToRegion(PolylinePath(line, false));
    EXPECT_TRUE(r.Contains(TPoint{50, 48}));
    EXPECT_TRUE(r.Contains(TPoint{50, 52}));
    EXPECT_FALSE(r.Contains(TPoint{50, 53}));
    EXPECT_FALSE(r.Contains(TPoint{50, 47}));
    EXPECT_FALSE(r.Contains(TPoint{5, 50}));
    EXPECT_TRUE(r.Intersects(TRect{40, 0, 41, 100})); // a vertical band one pixel wide
    EXPECT_FALSE(r.ContainsRect(TRect{40, 0, 41, 100}));
    EXPECT_TRUE(r.ContainsRect(TRect{40, 48, 41, 53}));
    EXPECT_FALSE(r.ContainsRect(TRect{40, 47, 41, 53}));
}

// The thin-rectangle tests answer what a walk over every pixel would.
TEST(HitRegion, ThinRectanglesAgreeWithPixelByPixelTests) {
    const std::array<TPoint, 8> outline = {TPoint{0, 0},  TPoint{60, 10}, TPoint{30, 30}, TPoint{60, 55},
                                           TPoint{5, 60}, TPoint{45, 30}, TPoint{20, 25}, TPoint{10, 45}};
    HitRegion region = HitRegion::FromPolygon(outline);
    region.Unite(HitRegion::FromEllipse(TRect{40, 20, 70, 40}));
    region.Unite(HitRegion::FromRect(TRect{0, 70, 10, 71}));
    // A ring under the alternate rule and a widened curve. (Shapes whose outline only touches a
    // pixel centre at a tangent are left out: whether such a centre is inside is a matter of
    // rounding.)
    QPainterPath ring;
    ring.addEllipse(QRectF(-4, 48, 30, 26));
    ring.addRect(QRectF(4, 55, 12, 9));
    region.Unite(HitRegion::FromPath(ring, Qt::OddEvenFill));
    QImage image(4, 4, QImage::Format_RGB32);
    Canvas canvas(image);
    CanvasPen pen;
    pen.Geometric = true;
    pen.Width = 5;
    canvas.SetPen(pen);
    QPainterPath curve(QPointF(50, 75));
    curve.cubicTo(QPointF(80, 40), QPointF(20, 40), QPointF(70, 5));
    region.Unite(canvas.WidenPathToRegion(curve));

    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-5, 75);
    std::uniform_int_distribution<int> length(1, 40);
    int hits = 0;
    int contained = 0;
    for (int i = 0; i < 20000; ++i) {
        const int x = coordinate(random);
        const int y = coordinate(random);
        const bool horizontal = i % 2 == 0;
        const TRect r =
            horizontal ? TRect{x, y, x + length(random), y + 1} : TRect{x, y, x + 1, y + length(random)};
        bool any = false;
        bool all = true;
        for (int py = r.Top; py < r.Bottom; ++py) {
            for (int px = r.Left; px < r.Right; ++px) {
                const bool in = region.Contains(TPoint{px, py});
                any = any || in;
                all = all && in;
            }
        }
        ASSERT_EQ(region.Intersects(r), any) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
        ASSERT_EQ(region.ContainsRect(r), all) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
        hits += any ? 1 : 0;
        contained += all ? 1 : 0;
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(contained, 100);
}

TEST(HitRegion, HugeThinRectanglesAreTestedAsSegments) {
    const HitRegion r = HitRegion::FromEllipse(TRect{0, 0, 100, 100});
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(r.Intersects(TRect{kMin, 50, kMax, 51}));
    EXPECT_FALSE(r.ContainsRect(TRect{kMin, 50, kMax, 51}));
    EXPECT_TRUE(r.Intersects(TRect{50, kMin, 51, kMax}));
    EXPECT_FALSE(r.Intersects(TRect{kMin, 200, kMax, 201}));
    EXPECT_TRUE(r.ContainsRect(TRect{1, 50, 99, 51}));
    // Walking 2^32 pixels would take minutes.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
} // namespace korvo
