// Glyph outlines and widths: the cell-height rule that sizes fonts, widths without kerning, font
// substitution that leaves stored names alone, the outline cache, and drawing text outlines.
#include "objects/glyphs.h"

#include "objects/canvas.h"

#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QDir>

namespace korvo {
namespace {

// The metrics of Liberation Sans (fonts-liberation2), Arial's stand-in: units per em, the Windows
// ascent and descent, cap height, and the advances of A, V and H.
constexpr double kUnitsPerEm = 2048;
constexpr double kWinAscent = 1854;
constexpr double kWinDescent = 434;
constexpr double kCapHeight = 1409;
constexpr double kAdvanceA = 1366;
constexpr double kAdvanceH = 1479;

class GlyphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (GlyphFont(FontSpec{QStringLiteral("Arial"), 100}).RenderFamily() !=
            QLatin1String("Liberation Sans")) {
            GTEST_SKIP() << "Liberation Sans is not installed";
        }
    }
};

TEST_F(GlyphsTest, CellHeightSizesTheEmSquare) {
    const GlyphFont font(FontSpec{QStringLiteral("Arial"), 100});
    const double em = 100 * kUnitsPerEm / (kWinAscent + kWinDescent);
    const FontMetrics& m = font.Metrics();
    EXPECT_NEAR(m.EmSize, em, 1e-9);
    EXPECT_NEAR(m.Ascent + m.Descent, 100, 1e-9);
    EXPECT_NEAR(m.Height, 100, 1e-9);
    EXPECT_NEAR(m.Ascent, 100 * kWinAscent / (kWinAscent + kWinDescent), 1e-9);
    EXPECT_NEAR(m.InternalLeading, 100 - em, 1e-9);
    // The outline of H stands on the baseline and is cap height tall, unhinted.
    const QRectF h = font.CharOutline(U'H').boundingRect();
    EXPECT_NEAR(h.bottom(), 0, 1e-6);
    EXPECT_NEAR(-h.top(), kCapHeight * em / kUnitsPerEm, 1e-3);

    // A negative height is the em height itself.
    const GlyphFont character(FontSpec{QStringLiteral("Arial"), -100});
    EXPECT_NEAR(character.Metrics().EmSize, 100, 1e-9);
    EXPECT_NEAR(-character.CharOutline(U'H').boundingRect().top(), kCapHeight * 100 / kUnitsPerEm, 1e-3);
    EXPECT_GT(character.Metrics().Height, 100);
}

TEST_F(GlyphsTest, WidthsWithoutKerning) {
    const GlyphFont font(FontSpec{QStringLiteral("Arial"), -2048}); // one pixel per font unit
    EXPECT_NEAR(font.Advance(U'A'), kAdvanceA, 1e-6);
    EXPECT_NEAR(font.Advance(U'H'), kAdvanceH, 1e-6);
    // Liberation Sans kerns A and V; the sum of the advances ignores that.
    EXPECT_NEAR(font.TextWidth(QStringLiteral("AVAV")), 2 * (font.Advance(U'A') + font.Advance(U'V')), 1e-6);
    const CharWidths w = font.Widths(U'H');
    EXPECT_NEAR(w.Advance(), kAdvanceH, 1e-6);
    EXPECT_NEAR(w.B, font.CharOutline(U'H').boundingRect().width(), 1e-6);
    EXPECT_GT(w.A, 0);
    EXPECT_GT(w.C, 0);
    const CharWidths space = font.Widths(U' ');
    EXPECT_EQ(space.B, 0);
    EXPECT_GT(space.Advance(), 0);
    // The italic f hangs over its advance.
    const GlyphFont italic(FontSpec{QStringLiteral("Times New Roman"), 100, 400, true});
    EXPECT_EQ(italic.RenderFamily(), QStringLiteral("Liberation Serif"));
    EXPECT_LT(italic.Widths(U'f').C, 0);
}

TEST_F(GlyphsTest, StoredNameStaysWhileRenderingSubstitutes) {
    const GlyphFont arial(FontSpec{QStringLiteral("Arial"), 40, 700});
    EXPECT_EQ(arial.Request().Name, QStringLiteral("Arial"));
    EXPECT_EQ(arial.RenderFamily(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(arial.IsInstalled());
    EXPECT_EQ(GlyphFont(FontSpec{QStringLiteral("Courier New"), 40}).RenderFamily(),
              QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(GlyphFont(FontSpec{QStringLiteral("Liberation Sans"), 40}).IsInstalled());
    // Bold strokes are heavier than regular ones.
    EXPECT_GT(arial.Widths(U'l').B, GlyphFont(FontSpec{QStringLiteral("Arial"), 40}).Widths(U'l').B + 0.5);
    // A name nobody has still gives outlines.
    const GlyphFont unknown(FontSpec{QStringLiteral("No Such Font 4711"), 40});
    EXPECT_TRUE(unknown.IsValid());
    EXPECT_FALSE(unknown.TextOutline(QStringLiteral("Korvo")).isEmpty());
}

TEST_F(GlyphsTest, OutlinesAreFetchedOncePerCharacter) {
    const GlyphFont font(FontSpec{QStringLiteral("Arial"), 100});
    EXPECT_EQ(font.OutlineFetches(), 0);
    const QPainterPath first = font.TextOutline(QStringLiteral("HELLO"));
    EXPECT_EQ(font.OutlineFetches(), 4); // H, E, L, O
    const GlyphFont copy = font;         // copies share the cache
    const QPainterPath second = copy.TextOutline(QStringLiteral("HELLO"));
    (void)copy.TextWidth(QStringLiteral("HOLE"));
    EXPECT_EQ(font.OutlineFetches(), 4);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.fillRule(), Qt::WindingFill);
    // Characters missing from the font come from the fallback font.
    EXPECT_FALSE(font.CharOutline(U'\u2603').isEmpty());
}

TEST_F(GlyphsTest, EscapementTurnsTheBaselineCounterClockwise) {
    const GlyphFont flat(FontSpec{QStringLiteral("Arial"), 50});
    FontSpec turned{QStringLiteral("Arial"), 50};
    turned.Escapement = 900;
    const GlyphFont up(turned);
    const QRectF a = flat.TextOutline(QStringLiteral("HHHH")).boundingRect();
    const QRectF b = up.TextOutline(QStringLiteral("HHHH")).boundingRect();
    EXPECT_NEAR(b.height(), a.width(), 1e-3);
    EXPECT_NEAR(b.width(), a.height(), 1e-3);
    EXPECT_LT(b.top(), -a.width() + 1); // the text runs upwards on screen
    EXPECT_NEAR(b.right(), 0, 1e-3);    // and its letters stand to the left of the baseline
    EXPECT_NEAR(b.left(), a.top(), 1e-3);
}

TEST_F(GlyphsTest, UnderlineAddsABarBelowTheBaseline) {
    FontSpec request{QStringLiteral("Arial"), 50};
    const QRectF plain = GlyphFont(request).TextOutline(QStringLiteral("ace")).boundingRect();
    request.Underline = true;
    const QRectF underlined = GlyphFont(request).TextOutline(QStringLiteral("ace")).boundingRect();
    EXPECT_GT(underlined.bottom(), plain.bottom() + 1);
    EXPECT_LT(underlined.bottom(), GlyphFont(request).Metrics().Descent);
}

TEST_F(GlyphsTest, PolygonsSampleEachCurveAtEqualSteps) {
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(QPointF(10, 0), QPointF(20, 0), QPointF(30, 0));
    path.lineTo(30, 30);
    path.closeSubpath();
    const std::vector<QPolygonF> polygons = OutlinePolygons(path, 5);
    ASSERT_EQ(polygons.size(), 1u);
    // Start, five curve samples, the line end and the closing point.
    ASSERT_EQ(polygons[0].size(), 8);
    EXPECT_NEAR(polygons[0][1].x(), 6, 1e-9);
    EXPECT_NEAR(polygons[0][5].x(), 30, 1e-9);
    const GlyphFont font(FontSpec{QStringLiteral("Arial"), 100});
    EXPECT_EQ(OutlinePolygons(font.CharOutline(U'O')).size(), 2u); // outer and inner contour
}

TEST_F(GlyphsTest, DrawTextFillsTheOutlinesInTheCell) {
    QImage image(220, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const GlyphFont font(FontSpec{QStringLiteral("Arial"), 40});
    {
        Canvas canvas(image);
        canvas.SetBrush(CanvasBrush{0x00FF00, BrushStyle::Cross});
        DrawText(canvas, font, TPoint{10, 10}, QStringLiteral("Korvo Hg"), 0x000080);
        EXPECT_EQ(canvas.Brush(), (CanvasBrush{0x00FF00, BrushStyle::Cross}));
    }
    test::KeepRendering(image, QStringLiteral("text.png"));
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ASSERT_EQ(image.pixel(x, y), qRgb(0x80, 0, 0));
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    const FontMetrics& m = font.Metrics();
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 10 + m.Height);
    EXPECT_NEAR(ink.top(), 10 + m.Ascent - kCapHeight * m.EmSize / kUnitsPerEm, 1.5); // the top of K
    EXPECT_NEAR(ink.right(), 10 + font.TextWidth(QStringLiteral("Korvo Hg")) - font.Widths(U'g').C, 1.5);
}

TEST(TextMeasureMemoTest, RemembersTheLastEightMeasurementsByTextAndFace) {
    TextMeasureMemo memo;
    const auto key = [](int i) {
        return TextMeasureKey{QString::number(i), QStringLiteral("Arial"), false, false};
    };
    for (int i = 0; i < 9; ++i) {
        memo.Remember(key(i), {double(i), 100, 80, 20});
    }
    EXPECT_FALSE(memo.Find(key(0))) << "the oldest gave way to the ninth";
    for (int i = 1; i < 9; ++i) {
        ASSERT_TRUE(memo.Find(key(i))) << i;
        EXPECT_EQ(memo.Find(key(i))->Width, i);
    }
    TextMeasureKey bold = key(5);
    bold.Bold = true;
    EXPECT_FALSE(memo.Find(bold));
    TextMeasureKey otherFont = key(5);
    otherFont.FontName = QStringLiteral("Courier New");
    EXPECT_FALSE(memo.Find(otherFont));
}

} // namespace
} // namespace korvo
