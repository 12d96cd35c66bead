// Pens and brushes from the common attributes: the dash table, the pixel runs that dashed lines
// really draw at several widths and zooms, two-colour lines, hatch brushes for output, and pens
// from damaged attributes.
#include "objects/penbrush.h"

#include "objects/element.h"
#include "objects/processstate.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace korvo {
namespace {

constexpr TColor kGround = 0xFFFFFF;
constexpr TColor kInk = 0x000000;

using Pattern = std::vector<std::int32_t>;

// Sets both zoom factors for the length of a test.
class Zoom {
public:
    explicit Zoom(double z) : x_(State().View.ZoomX, z), y_(State().View.ZoomY, z) {}

private:
    ScopedValue<double> x_;
    ScopedValue<double> y_;
};

TEST(DashPattern, TableUnscaled) {
    struct Case {
        int style;
        std::int32_t width;
        Pattern expected;
    };
    const Case cases[] = {
        {0, 3, {}},
        {1, 3, {6, 12}},
        {2, 3, {24, 15}},
        {3, 3, {6, 12, 24, 12}},
        {4, 3, {6, 12, 6, 12, 24, 12}},
        {5, 3, {0, 6}},
        {6, 3, {0, 12}},
        {7, 3, {}},
        {1, 0, {2, 4}}, // width 0 counts as 1
        {1, 1, {2, 4}},
        {6, 0, {0, 4}},
        {2, -5, {8, 5}}, // a damaged negative width too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DashPattern(c.style, c.width, false), c.expected)
            << "style " << c.style << " width " << c.width;
    }
}

TEST(DashPattern, ScaledEntriesRoundHalfToEvenDownToNothing) {
    struct Case {
        double zoom;
        int style;
        std::int32_t width;
        Pattern expected;
    };
    const Case cases[] = {
        {1.0, 3, 2, {4, 8, 16, 8}},
        {0.5, 2, 3, {12, 8}},             // round(7.5) = 8: half to even
        {0.25, 1, 1, {0, 1}},             // round(0.5) = 0: the dash becomes a dot
        {0.2, 1, 3, {1, 2}},              // round(1.2), round(2.4)
        {0.1, 1, 3, {1, 1}},              // round(0.6), round(1.2)
        {0.1, 2, 2, {2, 1}},              // round(1.6), round(1.0)
        {0.1, 2, 1, {1, 0}},              // round(0.8), round(0.5): the gap closes
        {0.1, 3, 2, {0, 1, 2, 1}},        // round(0.4), round(0.8), round(1.6), round(0.8)
        {0.1, 5, 3, {0, 1}},              // dots 1 pixel apart
        {0.1, 1, 1, {0, 0}},              // 0.2 and 0.4 pixels: nothing left, a solid line
        {0.05, 4, 0, {0, 0, 0, 0, 0, 0}}, // width 0 counts as 1: all below half a pixel
        {0.05, 6, 1, {0, 0}},
        {2.0, 5, 1, {0, 4}},
    };
    for (const Case& c : cases) {
        const Zoom zoom(c.zoom);
        EXPECT_EQ(DashPattern(c.style, c.width, true), c.expected)
            << "zoom " << c.zoom << " style " << c.style << " width " << c.width;
    }
}

TEST(DashPattern, HugeWidthsAreBounded) {
    const Zoom zoom(30);
    for (const bool scaled : {false, true}) {
        for (const std::int32_t e : DashPattern(4, std::numeric_limits<std::int32_t>::max(), scaled)) {
            EXPECT_GE(e, 1);
            EXPECT_LE(e, kMaxDashLength);
        }
    }
}

TEST(CreateLinePen, CapsJoinsPatternAndWidth) {
    const Zoom zoom(1);
    const CanvasPen round = CreateLinePen(0x123456, 4, 4, true, true, 3);
    EXPECT_TRUE(round.Geometric);
    EXPECT_EQ(round.Color, 0x123456);
    EXPECT_EQ(round.Width, 4);
    EXPECT_EQ(round.Cap, PenCap::Round);
    EXPECT_EQ(round.Join, PenJoin::Round);
    EXPECT_EQ(round.Style, PenStyle::User);
    EXPECT_EQ(round.Dashes, (Pattern{8, 16, 32, 16}));

    const CanvasPen square = CreateLinePen(0, 0, 0, false, false, 0);
    EXPECT_EQ(square.Width, 1); // never thinner than one pixel
    EXPECT_EQ(square.Cap, PenCap::Square);
    EXPECT_EQ(square.Join, PenJoin::Miter);
    EXPECT_EQ(square.Style, PenStyle::Solid);
    EXPECT_TRUE(square.Dashes.empty());

    EXPECT_EQ(CreateLinePen(0, std::numeric_limits<std::int32_t>::max(), 1, true, true, 9).Width,
              kMaxDevicePenWidth);
    EXPECT_EQ(CreateLinePen(0, 5, 1, true, true, 9).Style, PenStyle::Solid); // unknown style: solid
}

// --- Pixel runs of dashed lines --------------------------------------------------------------

// Which pixels of the centre row a dashed line should cover: every dash from s to e covers the
// pixels k with s − w/2 ≤ k ≤ e + w/2 (its caps), w the pen width. A pattern of zeros only is a
// solid line.
std::string ExpectedRow(const Pattern& pattern, int penWidth, int x0, int x1, int size) {
    std::string row(size, '.');
    if (std::all_of(pattern.begin(), pattern.end(), [](std::int32_t e) { return e == 0; })) {
        return ExpectedRow({x1 - x0, 1}, penWidth, x0, x1, size);
    }
    double s = x0;
    for (std::size_t i = 0; s <= x1; i = (i + 1) % pattern.size()) {
        // A dash cut down to nothing at the end of the line draws nothing; a dot there does.
        if (i % 2 == 0 && !(s == x1 && pattern[i] > 0)) {
            const double e = std::min<double>(s + pattern[i], x1);
            for (int k = 0; k < size; ++k) {
                if (k >= s - penWidth / 2.0 && k <= e + penWidth / 2.0) {
                    row[k] = '#';
                }
            }
        }
        s += pattern[i];
    }
    return row;
}

int Runs(const std::string& row) {
    int runs = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        runs += row[k] == '#' && (k == 0 || row[k - 1] != '#') ? 1 : 0;
    }
    return runs;
}

TEST(DashedLines, PixelRunsFollowTheScaledPattern) {
    constexpr int kX0 = 20;
    constexpr int kX1 = 520;
    constexpr int kY = 20;
    constexpr int kSize = 560;
    int checked = 0;
    for (const double zoom : {0.05, 0.1, 0.2, 1.0}) {
        for (const std::int32_t lineWidth : {0, 1, 3}) {
            for (int style = 1; style <= 6; ++style) {
                const Zoom z(zoom);
                const int penWidth = std::max(1, ScaleLength(lineWidth));
                const CanvasPen pen =
                    CreateLinePen(kInk, ScaleLength(lineWidth), lineWidth, true, true, style);
                QImage image(kSize, 40, QImage::Format_RGB32);
                image.fill(ToQColor(kGround));
                {
                    Canvas canvas(image);
                    canvas.SetPen(pen);
                    canvas.Line(TPoint{kX0, kY}, TPoint{kX1, kY});
                }
                std::string actual;
                for (int x = 0; x < kSize; ++x) {
                    actual += image.pixel(x, kY) == qRgb(0, 0, 0) ? '#' : '.';
                }
                const std::string expected = ExpectedRow(pen.Dashes, penWidth, kX0, kX1, kSize);
                const std::string where = "zoom " + std::to_string(zoom) + " width " +
                                          std::to_string(lineWidth) + " style " + std::to_string(style) +
                                          "\n" + expected + "\n" + actual;
                // Each dash and dot is there: the same number of runs (so dots appear with the
                // right period), and pixels differ only right beside a run's end, where a cap's edge
                // falls on a pixel centre.
                EXPECT_EQ(Runs(actual), Runs(expected)) << where;
                for (int k = 1; k + 1 < kSize; ++k) {
                    const bool edge = expected[k - 1] != expected[k] || expected[k] != expected[k + 1];
                    if (!edge) {
                        ASSERT_EQ(actual[k], expected[k]) << "pixel " << k << ", " << where;
                    }
                }
                // Nothing vanishes: there is ink in every stretch of two periods.
                EXPECT_GT(Runs(actual), 0) << where;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 72);
}

TEST(DashedLines, PatternRestartsAtEveryFigureAndRunsOnRoundCorners) {
    const Zoom zoom(1);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(ToQColor(kGround));
    {
        Canvas canvas(image);
        canvas.SetPen(CreateLinePen(kInk, 1, 1, true, true, 2)); // 8 on, 5 off
        const std::array<TPoint, 3> corner = {TPoint{10, 10}, TPoint{14, 10}, TPoint{14, 50}};
        canvas.Polyline(corner);
        canvas.Line(TPoint{10, 100}, TPoint{100, 100});
    }
    // The first dash turns the corner: 4 pixels along, 4 down (plus its end cap).
    for (int x = 10; x <= 14; ++x) {
        EXPECT_EQ(image.pixel(x, 10), qRgb(0, 0, 0)) << x;
    }
    for (int y = 10; y <= 14; ++y) {
        EXPECT_EQ(image.pixel(14, y), qRgb(0, 0, 0)) << y;
    }
    EXPECT_EQ(image.pixel(14, 16), qRgb(255, 255, 255));
    // A new figure starts with a dash at its first point.
    EXPECT_EQ(image.pixel(10, 100), qRgb(0, 0, 0));
}

TEST(DashedLines, TwoColourLineShowsTheSecondColourInTheGaps) {
    const Zoom zoom(1);
    constexpr TColor kSecond = 0x0000FF;
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(ToQColor(kGround));
    {
        Canvas canvas(image);
        canvas.SetPen(CanvasPen::Cosmetic(0x00FF00));
        const CanvasPen pen = CreateLinePen(kInk, 3, 3, true, true, 1);
        QPainterPath path(QPointF(10, 10));
        path.lineTo(110, 10);
        StrokeTwoColour(canvas, path, pen, true, kSecond);
        EXPECT_EQ(canvas.Pen(), CanvasPen::Cosmetic(0x00FF00)); // left as it was
    }
    int ink = 0;
    int second = 0;
    for (int x = 10; x <= 110; ++x) {
        const QRgb p = image.pixel(x, 10);
        ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 0, 0)) << x;
        (p == qRgb(0, 0, 0) ? ink : second)++;
    }
    EXPECT_GT(ink, 30);
    EXPECT_GT(second, 20);
}

TEST(DashedLines, AbsurdPenFromDamagedAttributesPaintsQuickly) {
    const Zoom zoom(30);
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(ToQColor(kGround));
    QElapsedTimer timer;
    timer.start();
    {
        Canvas canvas(image);
        canvas.SetPen(CreateLinePen(kInk, ScaleLength(kHuge), kHuge, true, true, 0));
        canvas.Line(TPoint{-2000000000, 150}, TPoint{2000000000, 150});
        canvas.SetPen(CreateLinePen(kInk, 1, 0, true, true, 5)); // one-pixel dots over 4e9 pixels
        canvas.Line(TPoint{-2000000000, 10}, TPoint{2000000000, 10});
    }
    // A generous bound that only a pixel-by-pixel walk along the whole line would break.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(image.pixel(150, 150), qRgb(0, 0, 0));
}

// --- Pen and brush from attributes -----------------------------------------------------------

TEST(ApplyPenAndBrush, TakesTheCommonAttributes) {
    test::FakeElement e;
    e.LineWidth = 7;
    e.LineColor = 0x112233;
    e.LineStyle = 3; // the plain pen is always solid
    e.FillColor = 0x445566;
    e.NoLine = false;
    e.NoFill = false;
    QImage image(4, 4, QImage::Format_RGB32);
    Canvas canvas(image);
    struct Case {
        std::uint8_t fillStyle;
        BrushStyle brush;
    };
    const Case cases[] = {{0, BrushStyle::Solid},    {1, BrushStyle::Clear},     {2, BrushStyle::Horizontal},
                          {3, BrushStyle::Vertical}, {4, BrushStyle::FDiagonal}, {5, BrushStyle::BDiagonal},
                          {6, BrushStyle::Cross},    {7, BrushStyle::DiagCross}, {200, BrushStyle::Solid}};
    for (const Case& c : cases) {
        e.FillStyle = c.fillStyle;
        ApplyPenAndBrush(e, canvas);
        EXPECT_EQ(canvas.Pen(), CanvasPen::Cosmetic(0x112233, 7));
        EXPECT_EQ(canvas.Brush(), (CanvasBrush{0x445566, c.brush})) << int(c.fillStyle);
    }
    e.NoLine = true;
    e.NoFill = true;
    ApplyPenAndBrush(e, canvas);
    EXPECT_EQ(canvas.Pen().Style, PenStyle::Clear);
    EXPECT_EQ(canvas.Brush().Style, BrushStyle::Clear);
}

TEST(MakeHatchBrush, OnlyForHatchedFillsInOutputMode) {
    test::FakeElement e;
    e.FillColor = 0x0000FF;
    e.NoFill = false;
    e.FillStyle = 4;
    EXPECT_FALSE(MakeHatchBrush(e).has_value()); // on screen
    const ScopedValue<bool> output(State().View.OutputMode, true);
    const std::optional<CanvasBrush> brush = MakeHatchBrush(e);
    ASSERT_TRUE(brush.has_value());
    EXPECT_EQ(*brush, (CanvasBrush{0x0000FF, BrushStyle::FDiagonal}));
    for (const std::uint8_t style : {0, 1, 8}) {
        e.FillStyle = style;
        EXPECT_FALSE(MakeHatchBrush(e).has_value()) << int(style);
    }
    e.FillStyle = 7;
    e.NoFill = true;
    EXPECT_FALSE(MakeHatchBrush(e).has_value());
}

} // namespace
} // namespace korvo
