// The drawing surface on real targets: mapping and rounding, the pixel convention of strokes and
// fills, not-XOR drawing, hatches, clipping, paths and their hit shapes, pictures, 1-bit images and
// PDF files.
#include "objects/canvas.h"
#include "objects/processstate.h"

#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace korvo {
namespace {

// Row and Column treat any pixel of this colour as untouched, so drawing with it would hide ink.
constexpr TColor kGround = 0x40C0E0; // a colour that no test draws with
constexpr TColor kInk = 0x202080;

// Filled with kGround so that drawn pixels can be told from untouched ones.
QImage Ground(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(ToQColor(kGround));
    return image;
}

// Reads a pixel back as a TColor, which keeps red in its low byte, so the result compares directly
// with the colours the tests draw with.
TColor At(const QImage& image, int x, int y) {
    return FromQColor(QColor(image.pixel(x, y)));
}

// The set pixels of one row or column as a string of '#' and '.'.
std::string Row(const QImage& image, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        s += At(image, x, y) == kGround ? '.' : '#';
    }
    return s;
}

std::string Column(const QImage& image, int x, int y0, int y1) {
    std::string s;
    for (int y = y0; y < y1; ++y) {
        s += At(image, x, y) == kGround ? '.' : '#';
    }
    return s;
}

// Passes the image to the test support code under the given file name.
void Keep(const QImage& image, const char* name) {
    test::KeepRendering(image, QString::fromLatin1(name));
}

// --- Mapping ---------------------------------------------------------------------------------

TEST(CanvasMapping, LogicalToDeviceRoundsHalfToEven) {
    QImage image = Ground(4, 4);
    Canvas canvas(image);
    // A scale of 0.5 halves each coordinate before rounding: 1 → 0.5 → 0, 3 → 1.5 → 2, 5 → 2.5 →
    // 2, 7 → 3.5 → 4, which is rounding half to even.
    canvas.SetLogicalMapping(0.5, 0.5, TPoint{0, 0});
    struct Case {
        int logical;
        int device;
    };
    // 0.5 → 0, 1.5 → 2, 2.5 → 2, and the same below zero.
    for (const Case c :
         {Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{-1, 0}, Case{-3, -2}, Case{-5, -2}, Case{7, 4}}) {
        EXPECT_EQ(canvas.LogicalToDevice(TPoint{c.logical, c.logical}), (TPoint{c.device, c.device}))
            << c.logical;
    }
    // The offset is added after scaling: logical 0,0 maps to device 10,-10, and the mapping
    // reverses exactly.
    canvas.SetLogicalMapping(1.0, 1.0, TPoint{10, -10});
    EXPECT_EQ(canvas.LogicalToDevice(TRect{0, 0, 5, 5}), (TRect{10, -10, 15, -5}));
    EXPECT_EQ(canvas.DeviceToLogical(TPoint{10, -10}), (TPoint{0, 0}));
    // The device mapping is the identity, negative coordinates included.
    canvas.SetDeviceMapping();
    EXPECT_EQ(canvas.LogicalToDevice(TPoint{7, -7}), (TPoint{7, -7}));
}

TEST(CanvasMapping, HugeAndNonFiniteValuesSaturate) {
    QImage image = Ground(4, 4);
    Canvas canvas(image);
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    // Scaling by 1000 and then adding an offset at the edge of the int32 range would overflow; the
    // result is clamped to the range instead.
    canvas.SetLogicalMapping(1000.0, 1000.0, TPoint{kMax, kMin});
    EXPECT_EQ(canvas.LogicalToDevice(TPoint{kMax, kMin}), (TPoint{kMax, kMin}));
    EXPECT_EQ(canvas.LogicalToDevice(TPoint{kMin, kMax}), (TPoint{kMin, kMax}));
    canvas.SetLogicalMapping(std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), TPoint{0, 0});
    // x times +∞ clamps to the maximum and y times −∞ to the minimum.
    EXPECT_EQ(canvas.LogicalToDevice(TPoint{1, 1}), (TPoint{kMax, kMin}));
    EXPECT_EQ(canvas.LogicalToDevice(TPoint{0, 0}), (TPoint{0, 0})); // 0 × ∞ is NaN: 0
    canvas.SetLogicalMapping(0.0, 0.0, TPoint{0, 0});
    // With a scale of 0, mapping back divides by zero: 5 goes to the maximum and −5 to the
    // minimum.
    EXPECT_EQ(canvas.DeviceToLogical(TPoint{5, -5}), (TPoint{kMax, kMin}));
    // Drawing with such a mapping must not crash or hang.
    canvas.SetLogicalMapping(1e300, 1e300, TPoint{0, 0});
    canvas.SetPen(CanvasPen::Cosmetic(kInk, 3));
    canvas.Line(TPoint{-5, -5}, TPoint{5, 5});
    canvas.Rectangle(TRect{-5, -5, 5, 5});
}

// --- Pixel convention ------------------------------------------------------------------------

TEST(CanvasPixels, StrokesAreCentredOnTheirPixelsAndFillsCoverPixelCentres) {
    QImage image = Ground(40, 40);
    {
        Canvas canvas(image);
        CanvasPen pen;
        pen.Color = kInk;
        // A geometric pen 3 pixels wide with flat caps, so the line covers rows 9 to 11 and does
        // not extend past its end points.
        pen.Geometric = true;
        pen.Width = 3;
        pen.Cap = PenCap::Flat;
        canvas.SetPen(pen);
        canvas.Line(TPoint{20, 10}, TPoint{30, 10});
        // A cosmetic pen of width 0 draws a single-pixel line.
        canvas.SetPen(CanvasPen::Cosmetic(kInk, 0));
        canvas.Line(TPoint{5, 20}, TPoint{15, 20});
        // With no pen the fill covers pixels whose centres lie inside the rectangle: right and
        // bottom edges excluded.
        canvas.SetPen(CanvasPen::Clear());
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::Solid});
        canvas.Rectangle(TRect{20, 20, 25, 24});
        // The outline falls on the outermost pixels inside the rectangle: columns 5 and 9, rows 30
        // and 34.
        canvas.SetPen(CanvasPen::Cosmetic(kInk, 0));
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::Clear});
        canvas.Rectangle(TRect{5, 30, 10, 35});
    }
    EXPECT_EQ(Column(image, 25, 7, 14), "..###..");      // rows 9 to 11 round row 10
    EXPECT_EQ(Row(image, 20, 3, 18), "..##########..."); // first pixel in, last pixel out
    EXPECT_EQ(Row(image, 21, 19, 26), ".#####.");        // pixels 20 to 24
    EXPECT_EQ(Column(image, 22, 19, 25), ".####.");      // pixels 20 to 23
    EXPECT_EQ(Row(image, 30, 4, 11), ".#####.");         // outline along the outermost pixels
    EXPECT_EQ(Row(image, 32, 4, 11), ".#...#.");
    EXPECT_EQ(Row(image, 34, 4, 11), ".#####.");
}

TEST(CanvasPixels, LogicalMappingScalesPointsAndCosmeticWidths) {
    QImage image = Ground(60, 60);
    {
        Canvas canvas(image);
        // Device = logical × 3 + 10, so logical (0, 10) maps to (10, 40) and (10, 10) maps to (40,
        // 40).
        canvas.SetLogicalMapping(3.0, 3.0, TPoint{10, 10});
        canvas.SetPen(CanvasPen::Cosmetic(kInk, 1)); // 3 pixels wide
        EXPECT_EQ(canvas.DevicePenWidth(), 3);
        canvas.Line(TPoint{0, 10}, TPoint{10, 10}); // device (10, 40) to (40, 40)
        // The 60-pixel device area maps back as (0 − 10) / 3 = −3.33 → −3 and (60 − 10) / 3 =
        // 16.67 → 17.
        EXPECT_EQ(canvas.ClipBox(), (TRect{-3, -3, 17, 17}));
    }
    EXPECT_EQ(Column(image, 30, 37, 44), "..###..");
    // Round ends reach half the width beyond the end points.
    EXPECT_EQ(Row(image, 40, 7, 44), ".." + std::string(33, '#') + "..");
}

TEST(CanvasColours, LowByteIsRed) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    QImage image = Ground(4, 4);
    {
        Canvas canvas(image);
        canvas.SetPixel(TPoint{1, 1}, 0x0000FF);
        EXPECT_EQ(canvas.Pixel(TPoint{1, 1}), 0x0000FF);
        // Pixel returns −1 for a point outside the image.
        EXPECT_EQ(canvas.Pixel(TPoint{9, 9}), -1);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}

// --- Not-XOR and invert ----------------------------------------------------------------------

// Draws a varied scene: thin and wide lines, a dashed polyline, polygons, an ellipse, a Bézier
// curve, a filled path, a hatched rectangle.
void DrawScene(Canvas& canvas) {
    // Covers every kind of drawing call with several pens and brushes, so the not-XOR and PDF
    // tests exercise them all.
    canvas.SetPen(CanvasPen::Cosmetic(0x0000FF, 0));
    canvas.Line(TPoint{3, 3}, TPoint{90, 40});
    canvas.Line(TPoint{3, 60}, TPoint{90, 60});
    CanvasPen wide;
    wide.Color = 0x00FF00;
    wide.Geometric = true;
    wide.Width = 7;
    wide.Join = PenJoin::Miter;
    wide.Cap = PenCap::Square;
    canvas.SetPen(wide);
    const std::array<TPoint, 5> zigzag = {TPoint{10, 80}, TPoint{40, 20}, TPoint{60, 85}, TPoint{70, 10},
                                          TPoint{75, 80}};
    canvas.Polyline(zigzag);
    CanvasPen dashed = wide;
    dashed.Width = 3;
    dashed.Cap = PenCap::Round;
    dashed.Style = PenStyle::User;
    // A user dash pattern whose first entry is 0, drawn with round caps.
    dashed.Dashes = {0, 5, 7, 3};
    canvas.SetPen(dashed);
    const std::array<TPoint, 4> corner = {TPoint{5, 95}, TPoint{95, 95}, TPoint{95, 5}, TPoint{50, 50}};
    canvas.Polyline(corner);
    canvas.SetPen(CanvasPen::Cosmetic(0xFF00FF, 2));
    canvas.SetBrush(CanvasBrush{0x808000, BrushStyle::Solid});
    const std::array<TPoint, 5> star = {TPoint{20, 20}, TPoint{50, 90}, TPoint{80, 20}, TPoint{10, 60},
                                        TPoint{90, 60}};
    canvas.Polygon(star);
    canvas.Ellipse(TRect{30, 30, 71, 62});
    const std::array<TPoint, 4> bezier = {TPoint{0, 0}, TPoint{100, 0}, TPoint{0, 100}, TPoint{100, 100}};
    canvas.PolyBezier(bezier);
    canvas.SetBrush(CanvasBrush{0x0080FF, BrushStyle::DiagCross});
    canvas.Rectangle(TRect{55, 55, 98, 98});
}

TEST(CanvasPenModes, NotXorDrawnTwiceRestoresEveryByte) {
    // RGB888 has 3 bytes per pixel, so XOR drawing is also checked on a format that is not 32-bit.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        QImage image = Ground(100, 100, format);
        // A ground with some structure, so that restoring is more than refilling one colour.
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                image.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 0xFF));
            }
        }
        const QImage before = image;
        {
            Canvas canvas(image);
            // Anti-aliased edges would blend colours, and blended pixels would not cancel on the
            // second pass, so not-XOR drawing must ignore this setting.
            canvas.SetAntialiasing(true); // must not apply to not-XOR drawing
            canvas.SetPenMode(PenMode::NotXor);
            DrawScene(canvas);
            // The first canvas is ended explicitly; the second is ended only by its destructor at
            // the closing brace. The byte check after it shows that both ways finish the drawing.
            canvas.End();
        }
        EXPECT_NE(image, before) << "the scene must change the picture";
        if (format == QImage::Format_RGB32) {
            Keep(image, "notxor_scene.png");
        }
        {
            Canvas canvas(image);
            canvas.SetAntialiasing(true);
            canvas.SetPenMode(PenMode::NotXor);
            DrawScene(canvas);
        }
        ASSERT_EQ(image.sizeInBytes(), before.sizeInBytes());
        // The buffers are compared byte by byte, not pixel by pixel as QImage equality would do.
        EXPECT_EQ(0, std::memcmp(image.constBits(), before.constBits(), size_t(image.sizeInBytes())))
            << "format " << format;
    }
}

TEST(CanvasPenModes, InvertIgnoresColourAndUndoesItself) {
    QImage image = Ground(40, 40);
    const QImage before = image;
    for (int pass = 0; pass < 2; ++pass) {
        Canvas canvas(image);
        // Invert ignores the pen and brush colours and replaces each pixel with its complement.
        canvas.SetPenMode(PenMode::Invert);
        canvas.SetPen(CanvasPen::Cosmetic(kInk, 0));
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::Solid});
        canvas.Rectangle(TRect{5, 5, 30, 30});
        if (pass == 0) {
            // The complement of the ground is 0xFFFFFF − kGround. A second pass inverts it back,
            // so the image ends up equal to before.
            EXPECT_EQ(canvas.Pixel(TPoint{10, 10}), 0xFFFFFF - kGround);
        }
    }
    EXPECT_EQ(image, before);
}

TEST(CanvasPenModes, FillRectAndSetPixelAlwaysCopy) {
    QImage image = Ground(10, 10);
    {
        Canvas canvas(image);
        // FillRect and SetPixel write their colour directly even in not-XOR mode.
        canvas.SetPenMode(PenMode::NotXor);
        canvas.FillRect(TRect{0, 0, 5, 5}, CanvasBrush{kInk, BrushStyle::Solid});
        canvas.SetPixel(TPoint{8, 8}, kInk);
    }
    EXPECT_EQ(At(image, 2, 2), kInk);
    EXPECT_EQ(At(image, 8, 8), kInk);
}

// --- Brushes ---------------------------------------------------------------------------------

TEST(CanvasBrushes, HatchesDrawOnlyTheirLinesOverTheGround) {
    struct Case {
        BrushStyle style;
        bool fullRow;    // some row is entirely hatch
        bool fullColumn; // some column is entirely hatch
    };
    // Horizontal and vertical hatches fill whole rows or columns of the rectangle, a cross does
    // both, and the diagonal hatches do neither.
    const Case cases[] = {
        {BrushStyle::Horizontal, true, false}, {BrushStyle::Vertical, false, true},
        {BrushStyle::FDiagonal, false, false}, {BrushStyle::BDiagonal, false, false},
        {BrushStyle::Cross, true, true},       {BrushStyle::DiagCross, false, false},
    };
    for (const Case& c : cases) {
        QImage image = Ground(48, 48);
        {
            Canvas canvas(image);
            canvas.SetPen(CanvasPen::Clear());
            canvas.SetBrush(CanvasBrush{kInk, c.style});
            canvas.Rectangle(TRect{8, 8, 40, 40});
        }
        int ink = 0;
        int ground = 0;
        bool fullRow = false;
        bool fullColumn = false;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                const TColor p = At(image, x, y);
                // Only ink or ground may appear anywhere, so the hatch has no anti-aliased or
                // blended pixels, and nothing outside the rectangle is touched.
                ASSERT_TRUE(p == kInk || p == kGround) << int(c.style) << " at " << x << "," << y;
                const bool inside = x >= 8 && x < 40 && y >= 8 && y < 40;
                if (!inside) {
                    ASSERT_EQ(p, kGround);
                }
                (p == kInk ? ink : ground) += inside ? 1 : 0;
            }
            fullRow = fullRow || (y >= 8 && y < 40 && Row(image, y, 8, 40) == std::string(32, '#'));
        }
        for (int x = 8; x < 40; ++x) {
            fullColumn = fullColumn || Column(image, x, 8, 40) == std::string(32, '#');
        }
        EXPECT_GT(ink, 0) << int(c.style);
        EXPECT_GT(ground, 0) << int(c.style);
        // Under half of the 1024 pixels, so the hatch draws lines and not a solid fill.
        EXPECT_LT(ink, 32 * 32 / 2) << int(c.style); // lines, not a fill
        EXPECT_EQ(fullRow, c.fullRow) << int(c.style);
        EXPECT_EQ(fullColumn, c.fullColumn) << int(c.style);
    }
}

TEST(CanvasBrushes, HatchIsAnchoredAtTheDeviceOrigin) {
    // Two rectangles side by side give one seamless pattern, wherever each starts.
    QImage a = Ground(40, 40);
    QImage b = Ground(40, 40);
    {
        Canvas canvas(a);
        canvas.SetPen(CanvasPen::Clear());
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::FDiagonal});
        canvas.Rectangle(TRect{0, 0, 40, 40});
    }
    {
        Canvas canvas(b);
        canvas.SetPen(CanvasPen::Clear());
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::FDiagonal});
        canvas.Rectangle(TRect{0, 0, 13, 40});
        canvas.Rectangle(TRect{13, 0, 40, 17});
        canvas.Rectangle(TRect{13, 17, 40, 40});
    }
    EXPECT_EQ(a, b);
}

// --- Paths -----------------------------------------------------------------------------------

TEST(CanvasPaths, FillRuleDecidesAboutOverlaps) {
    // Two squares of the same orientation overlap in the middle.
    const auto draw = [](FillRule rule) {
        QImage image = Ground(40, 20);
        Canvas canvas(image);
        canvas.SetPen(CanvasPen::Clear());
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::Solid});
        canvas.SetFillRule(rule);
        canvas.BeginPath();
        const std::array<TPoint, 4> a = {TPoint{0, 0}, TPoint{20, 0}, TPoint{20, 20}, TPoint{0, 20}};
        const std::array<TPoint, 4> b = {TPoint{10, 0}, TPoint{30, 0}, TPoint{30, 20}, TPoint{10, 20}};
        canvas.MoveTo(a[0]);
        canvas.PolylineTo(std::span(a).subspan(1));
        canvas.CloseFigure();
        canvas.MoveTo(b[0]);
        canvas.PolylineTo(std::span(b).subspan(1));
        canvas.CloseFigure();
        canvas.EndPath();
        canvas.FillPath();
        // FillPath uses up the path, so a second fill would find it empty.
        EXPECT_TRUE(canvas.CurrentPath().isEmpty()); // used up
        canvas.End();
        return image;
    };
    const QImage alternate = draw(FillRule::Alternate);
    const QImage winding = draw(FillRule::Winding);
    // Alternate leaves pixels 10 to 19 of the overlap unfilled; winding fills 0 to 29. Both leave
    // 30 and 31 as ground.
    EXPECT_EQ(Row(alternate, 10, 0, 32), "##########..........##########..");
    EXPECT_EQ(Row(winding, 10, 0, 32), "##############################..");
}

TEST(CanvasPaths, WidenedPathHitsWhatTheStrokeDraws) {
    struct Case {
        int width;
        PenCap cap;
        PenJoin join;
        std::vector<std::int32_t> dashes;
    };
    // Round, square and flat caps, round, miter and bevel joins, and two dash patterns, at widths
    // from 1 to 9.
    const Case cases[] = {
        {1, PenCap::Round, PenJoin::Round, {}},     {3, PenCap::Round, PenJoin::Round, {}},
        {6, PenCap::Square, PenJoin::Miter, {}},    {9, PenCap::Flat, PenJoin::Bevel, {}},
        {5, PenCap::Round, PenJoin::Round, {0, 9}}, {4, PenCap::Square, PenJoin::Miter, {12, 6}},
    };
    for (const Case& c : cases) {
        QImage image = Ground(120, 100);
        Canvas canvas(image);
        CanvasPen pen;
        pen.Color = kInk;
        pen.Geometric = true;
        pen.Width = c.width;
        pen.Cap = c.cap;
        pen.Join = c.join;
        pen.Dashes = c.dashes;
        pen.Style = c.dashes.empty() ? PenStyle::Solid : PenStyle::User;
        canvas.SetPen(pen);
        canvas.BeginPath();
        canvas.MoveTo(TPoint{10, 80});
        const std::array<TPoint, 3> corners = {TPoint{40, 15}, TPoint{70, 80}, TPoint{110, 30}};
        canvas.PolylineTo(corners);
        const std::array<TPoint, 3> curve = {TPoint{90, 95}, TPoint{30, 95}, TPoint{20, 60}};
        canvas.PolyBezierTo(curve);
        canvas.EndPath();
        // The path is taken out of the canvas so that it can be stroked and widened separately.
        const QPainterPath path = canvas.TakePath();
        canvas.StrokePath(path);
        const HitRegion region = canvas.WidenPathToRegion(path);
        canvas.End();
        // image.valid makes pixels outside the image count as not drawn, so neighbour checks at
        // the border stay in bounds.
        const auto drawnAt = [&](int x, int y) { return image.valid(x, y) && At(image, x, y) == kInk; };
        const auto agreeAt = [&](int x, int y) { return drawnAt(x, y) && region.Contains(TPoint{x, y}); };
        int drawn = 0;
        int agreed = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 120; ++x) {
                drawn += drawnAt(x, y) ? 1 : 0;
                agreed += agreeAt(x, y) ? 1 : 0;
                if (drawnAt(x, y) == region.Contains(TPoint{x, y})) {
                    continue;
                }
                // Drawing and hit shape may differ only along the edge: a pixel that one of them
                // has and the other lacks lies next to a pixel of the other.
                const bool ink = drawnAt(x, y);
                bool nearOther = false;
                for (int dy = -1; dy <= 1 && !nearOther; ++dy) {
                    for (int dx = -1; dx <= 1 && !nearOther; ++dx) {
                        nearOther = ink ? region.Contains(TPoint{x + dx, y + dy}) : drawnAt(x + dx, y + dy);
                    }
                }
                ASSERT_TRUE(nearOther) << "width " << c.width << " at " << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 100) << c.width;
        // A stroke one pixel wide consists almost entirely of edge pixels, so only half of them
        // must agree; wider strokes need 95 percent.
        EXPECT_GT(agreed, drawn * (c.width <= 1 ? 0.5 : 0.95)) << c.width;
    }
}

TEST(CanvasPaths, PathToRegionFollowsTheFillRule) {
    // The image is 4 × 4, but the region is built in logical units and reaches 20 × 20, beyond the
    // image.
    QImage image = Ground(4, 4);
    Canvas canvas(image);
    for (const FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
        canvas.SetFillRule(rule);
        canvas.BeginPath();
        canvas.Rectangle(TRect{0, 0, 20, 20});
        // With the same orientation, alternate leaves the inner square out of the region and
        // winding keeps it in.
        canvas.Rectangle(TRect{5, 5, 15, 15}); // same orientation, inside
        canvas.EndPath();
        const HitRegion region = canvas.PathToRegion();
        EXPECT_TRUE(region.Contains(TPoint{2, 2}));
        EXPECT_EQ(region.Contains(TPoint{10, 10}), rule == FillRule::Winding);
        EXPECT_EQ(region.Bounds(), (TRect{0, 0, 20, 20}));
    }
}

// --- Clipping --------------------------------------------------------------------------------

TEST(CanvasClip, DrawingStaysInsideTheClip) {
    QImage image = Ground(40, 40);
    {
        Canvas canvas(image);
        EXPECT_FALSE(canvas.ClipRegion().has_value());
        EXPECT_EQ(canvas.ClipBox(), (TRect{0, 0, 40, 40}));
        canvas.SetClipRect(TRect{10, 10, 30, 30});
        // The ellipse is intersected with the clip rectangle. The box stays 10 to 30 because the
        // ellipse reaches from 0 to 30.
        canvas.IntersectClipRegion(HitRegion::FromEllipse(TRect{0, 0, 30, 30}));
        EXPECT_EQ(canvas.ClipBox(), (TRect{10, 10, 30, 30}));
        // The clip is saved, cleared and set again, which shows that ClipRegion holds the whole
        // clip and SetClipRegion restores it.
        const std::optional<HitRegion> saved = canvas.ClipRegion();
        canvas.ClearClip();
        canvas.SetClipRegion(saved);
        canvas.SetBrush(CanvasBrush{kInk, BrushStyle::Solid});
        canvas.SetPen(CanvasPen::Clear());
        canvas.Rectangle(TRect{0, 0, 40, 40});
    }
    EXPECT_EQ(At(image, 9, 15), kGround);
    EXPECT_EQ(At(image, 12, 15), kInk);
    // (28, 28) lies inside the clip rectangle but outside the ellipse.
    EXPECT_EQ(At(image, 28, 28), kGround); // outside the ellipse
    EXPECT_EQ(At(image, 30, 15), kGround);

    QImage plain = Ground(40, 40);
    {
        Canvas canvas(plain);
        canvas.SetLogicalMapping(2.0, 2.0, TPoint{0, 0});
        // With a scale of 2, the logical clip 5 to 10 covers device pixels 10 to 19, and ClipBox
        // reports it in logical units again.
        canvas.SetClipRect(TRect{5, 5, 10, 10}); // device pixels 10 to 19
        EXPECT_EQ(canvas.ClipBox(), (TRect{5, 5, 10, 10}));
        canvas.FillRect(TRect{0, 0, 20, 20}, CanvasBrush{kInk, BrushStyle::Solid});
    }
    EXPECT_EQ(Row(plain, 15, 8, 22), ".." + std::string(10, '#') + "..");
    EXPECT_EQ(Column(plain, 15, 8, 22), ".." + std::string(10, '#') + "..");
}

// --- Pictures --------------------------------------------------------------------------------

// A 4 × 2 picture with a different colour in each pixel.
QImage Picture() {
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red rises by 50 per column and green by 100 per row, so every pixel of the 4 × 2
            // picture differs.
            picture.setPixel(x, y, qRgb(40 + 50 * x, 100 * y, 200));
        }
    }
    return picture;
}

TEST(CanvasPictures, StretchMirrorsWhenTheRectangleRunsBackwards) {
    const QImage picture = Picture();
    QImage image = Ground(40, 20);
    {
        Canvas canvas(image);
        // 8 × 4 pixels for a 4 × 2 picture: device pixel (7, 3) shows picture pixel (3, 1), and
        // (2, 0) shows (1, 0).
        canvas.StretchDraw(TRect{0, 0, 8, 4}, picture);     // 2 × 2 pixels per picture pixel
        // A rectangle running from 28,14 back to 20,10 mirrors the picture on both axes. It covers
        // pixels 20 to 27 and 10 to 13, so (28, 14) stays ground.
        canvas.StretchDraw(TRect{28, 14, 20, 10}, picture); // right to left, bottom to top
        // The painter's transform is restored after each picture.
        EXPECT_TRUE(canvas.Painter().transform().isIdentity());
    }
    EXPECT_EQ(image.pixel(0, 0), picture.pixel(0, 0));
    EXPECT_EQ(image.pixel(7, 3), picture.pixel(3, 1));
    EXPECT_EQ(image.pixel(2, 0), picture.pixel(1, 0));
    // Half a turn: the picture's top-left pixel is at the bottom right.
    EXPECT_EQ(image.pixel(27, 13), picture.pixel(0, 0));
    EXPECT_EQ(image.pixel(20, 10), picture.pixel(3, 1));
    EXPECT_EQ(At(image, 28, 14), kGround);
}

TEST(CanvasPictures, ParallelogramTurnsAQuarter) {
    const QImage picture = Picture();
    QImage image = Ground(30, 30);
    {
        Canvas canvas(image);
        // Top edge downwards along x = 20, left edge leftwards: a quarter turn clockwise.
        EXPECT_TRUE(canvas.DrawParallelogram(picture, TPoint{20, 5}, TPoint{20, 13}, TPoint{16, 5}));
        EXPECT_TRUE(canvas.Painter().transform().isIdentity());
        // Three points on one line, and an empty picture, both make DrawParallelogram return
        // false.
        EXPECT_FALSE(canvas.DrawParallelogram(picture, TPoint{1, 1}, TPoint{5, 5}, TPoint{9, 9}));
        EXPECT_FALSE(canvas.DrawParallelogram(QImage(), TPoint{1, 1}, TPoint{5, 1}, TPoint{1, 5}));
    }
    EXPECT_EQ(image.pixel(19, 5), picture.pixel(0, 0));
    EXPECT_EQ(image.pixel(19, 12), picture.pixel(3, 0));
    EXPECT_EQ(image.pixel(16, 12), picture.pixel(3, 1));
    EXPECT_EQ(At(image, 20, 6), kGround);
    EXPECT_EQ(At(image, 15, 6), kGround);
}

// --- Targets ---------------------------------------------------------------------------------

TEST(CanvasTargets, OneBitImageGetsTheNearestOfItsTwoColours) {
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
        QImage mono(64, 32, format);
        // Index 0 is white, so fill(0) starts from a white image.
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // index 0 white
        mono.fill(0);
        {
            Canvas canvas(mono);
            canvas.SetPen(CanvasPen::Clear());
            canvas.SetBrush(CanvasBrush{0x202020, BrushStyle::Solid}); // dark: black
            canvas.Rectangle(TRect{4, 4, 20, 20});
            canvas.SetBrush(CanvasBrush{0xD0D0D0, BrushStyle::Solid}); // light: white
            canvas.Rectangle(TRect{8, 8, 12, 12});
            canvas.SetBrush(CanvasBrush{0x000000, BrushStyle::Horizontal});
            // A horizontal hatch over all 32 rows, which the count below checks at column 40.
            canvas.Rectangle(TRect{30, 0, 64, 32});
        }
        EXPECT_EQ(mono.format(), format);
        EXPECT_EQ(mono.pixelIndex(5, 5), 1);
        EXPECT_EQ(mono.pixelIndex(19, 19), 1);
        EXPECT_EQ(mono.pixelIndex(9, 9), 0);
        EXPECT_EQ(mono.pixelIndex(2, 2), 0);
        // Pixel 20 is just past the rectangle's right edge.
        EXPECT_EQ(mono.pixelIndex(20, 5), 0);
        int hatchRows = 0;
        for (int y = 0; y < 32; ++y) {
            hatchRows += mono.pixelIndex(40, y);
        }
        EXPECT_EQ(hatchRows, 4) << "a line every 8 pixels, no dithering in between";
    }
}

TEST(CanvasTargets, PaletteImageGetsTheNearestTableColour) {
    QImage indexed(8, 8, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(0);
    {
        Canvas canvas(indexed);
        // TColor keeps red in its low byte, so 0x0000E0 is (224, 0, 0), nearest to red at index 1;
        // 0xF00010 is (16, 0, 240), nearest to blue at index 2. Columns 6 and 7 keep index 0.
        canvas.FillRect(TRect{0, 0, 4, 8}, CanvasBrush{0x0000E0, BrushStyle::Solid}); // reddish
        canvas.FillRect(TRect{4, 0, 6, 8}, CanvasBrush{0xF00010, BrushStyle::Solid}); // bluish
    }
    EXPECT_EQ(indexed.pixelIndex(1, 1), 1);
    EXPECT_EQ(indexed.pixelIndex(5, 1), 2);
    EXPECT_EQ(indexed.pixelIndex(7, 1), 0);
}

TEST(CanvasTargets, PdfWriterProducesAReadableFile) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("canvas.pdf"));
    {
        QPdfWriter writer(file);
        // At 300 dpi, with no margins and rendered at the same resolution, one device unit is one
        // pixel of the rendered page.
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        Canvas canvas(&writer);
        EXPECT_FALSE(canvas.IsRaster());
        // A PDF has no pixels to combine, so not-XOR mode has no effect there and the scene is
        // simply drawn.
        canvas.SetPenMode(PenMode::NotXor); // ignored by vector targets
        DrawScene(canvas);
        // A 400-unit-wide rectangle for 4 picture pixels makes each picture pixel 100 units, so
        // page pixel (210, 210) lies inside picture pixel (0, 0).
        canvas.StretchDraw(TRect{200, 200, 600, 400}, Picture());
        canvas.End();
    }
    QProcess info;
    info.start(pdfinfo, {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1")))) << out.toStdString();

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        // Without pdftoppm the test ends after the pdfinfo check and does not fail.
        return;
    }
    QProcess render;
    // -singlefile writes page.png with no page number in the name, which is the path read below.
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                            QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // The picture's first pixel shows where it was put (within a pixel of the raster).
    const QColor p = page.pixelColor(210, 210);
    // The tolerance of 40 allows for colour conversion when the page is written and rendered.
    EXPECT_NEAR(p.red(), qRed(Picture().pixel(0, 0)), 40);
    EXPECT_NEAR(p.blue(), 200, 40);
}

} // namespace
} // namespace korvo
