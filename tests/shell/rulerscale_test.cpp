// The ruler scale: tick steps for zoom and scale, tick pixels, long ticks and their labels (left
// out at the ruler's start), and the texts of the grid and scale labels.
#include "shell/rulerscale.h"
#include "shell/texts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <vector>

namespace korvo::test {
namespace {

// Labels as plain numbers, six pixels per character.
QString Plain(double v) {
    return QString::number(v);
}
int SixPerChar(const QString& s) {
    return 6 * int(s.size());
}

struct TickRow {
    int pixel;
    bool isLong;
    const char* label;
};

void ExpectTicks(const std::vector<TRulerTick>& ticks, const std::vector<TickRow>& expected) {
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].Pixel, expected[i].pixel);
        EXPECT_EQ(ticks[i].Long, expected[i].isLong);
        EXPECT_EQ(ticks[i].Label, QString::fromLatin1(expected[i].label));
    }
}

TEST(RulerScale, StepPixelsAndFineDivisionFollowZoomAndScale) {
    struct Row {
        double zoom, scale;
        std::int64_t step, pixels;
        int fine;
    };
    const Row rows[] = {
        {0.2, 1, 10, 20, 1},          // 1 mm = 2 pixels: every 10 mm
        {30, 0.5, 1, 600, 10},        // tenths
        {30, 1, 1, 300, 1},           // a scale of 1 never shows tenths
        {2, 0.5, 1, 40, 1},           // 40 pixels per unit are not enough for tenths
        {5, 0.5, 1, 100, 10},         //
        {1, 1, 1, 10, 1},             // 12 / 10 rounds to 1
        {0.05, 1, 100, 50, 1},        // 12 / 0.5 = 24
        {0.05, 999, 100000, 50, 1},   // the smallest zoom at the largest scale
        {0.0001, 999, 2000000, 2, 1}, // beyond the table: its last step
        {0.2, 3, 20, 13, 1},          // c = 18
        {0.2, 100, 1000, 20, 1},      // c = 600
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.zoom << " " << r.scale);
        const TRulerStep s = RulerStep(r.zoom, r.scale);
        EXPECT_EQ(s.Step, r.step);
        EXPECT_EQ(s.PixelsPerStep, r.pixels);
        EXPECT_EQ(s.Fine, r.fine);
    }
}

TEST(RulerScale, EveryFifthTickIsLabelledWhenTicksAreClose) {
    // Scale 1, zoom 0.2: a tick every 10 mm (20 pixels), labels every 50 mm; the value 0 is
    // not drawn (the first value 0 counts as 1).
    TRulerGeometry ruler{.Zoom = 0.2, .Scale = 1, .ZeroPoint = 0, .Scroll = 0, .Length = 240, .Origin = 2};
    ExpectTicks(RulerTicks(ruler, Plain, SixPerChar), {{22, false, ""},
                                                       {42, false, ""},
                                                       {62, false, ""},
                                                       {82, false, ""},
                                                       {102, true, "50"},
                                                       {122, false, ""},
                                                       {142, false, ""},
                                                       {162, false, ""},
                                                       {182, false, ""},
                                                       {202, true, "100"},
                                                       {222, false, ""}});
}

TEST(RulerScale, TenthsAreShownWhenAUnitIsWide) {
    // Scale 0.5, zoom 30: one displayed unit is 600 pixels, a tick every tenth, all labelled.
    TRulerGeometry ruler{.Zoom = 30, .Scale = 0.5, .ZeroPoint = 0, .Scroll = 0, .Length = 300, .Origin = 2};
    ExpectTicks(RulerTicks(ruler, Plain, SixPerChar),
                {{62, true, "0.1"}, {122, true, "0.2"}, {182, true, "0.3"}, {242, true, "0.4"}});
}

TEST(RulerScale, ValuesCountFromTheZeroPointAndLabelsAtTheStartAreLeftOut) {
    // The zero point 100 mm into the sheet: the values left of it are negative and labelled by
    // their size; the label at pixel 2 would reach over the ruler's start.
    TRulerGeometry ruler{.Zoom = 0.2, .Scale = 1, .ZeroPoint = 1000, .Scroll = 0, .Length = 240, .Origin = 2};
    const std::vector<TRulerTick> ticks = RulerTicks(ruler, Plain, SixPerChar);
    ASSERT_EQ(ticks.size(), 12u);
    EXPECT_EQ(ticks[0].Pixel, 2);
    EXPECT_TRUE(ticks[0].Long);
    EXPECT_EQ(ticks[0].Label, QString()); // "100" is 18 pixels wide
    EXPECT_EQ(ticks[5].Pixel, 102);
    EXPECT_EQ(ticks[5].Label, QStringLiteral("50"));
    EXPECT_EQ(ticks[10].Pixel, 202);
    EXPECT_EQ(ticks[10].Label, QStringLiteral("0"));

    // Scrolled by 1000 pixels at zoom 1: the ticks start again at the ruler's start, and the
    // origin of the drawing area moves them all.
    ruler = {.Zoom = 1, .Scale = 1, .ZeroPoint = 0, .Scroll = 1000, .Length = 50, .Origin = 5};
    ExpectTicks(RulerTicks(ruler, Plain, SixPerChar),
                {{5, true, ""}, {15, false, ""}, {25, false, ""}, {35, false, ""}, {45, false, ""}});
}

TEST(RulerScale, LabelsAreCutToTenCharacters) {
    TRulerGeometry ruler{.Zoom = 0.2, .Scale = 1, .ZeroPoint = 0, .Scroll = 0, .Length = 120, .Origin = 2};
    const auto longText = [](double) { return QStringLiteral("123456789012"); };
    const std::vector<TRulerTick> ticks = RulerTicks(ruler, longText, [](const QString&) { return 0; });
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ticks[4].Label, QStringLiteral("1234567890"));
}

TEST(RulerScale, GridAndScaleLabelTexts) {
    struct Row {
        std::int32_t grid;
        double scale;
        const char* value;
    };
    const Row rows[] = {
        {25, 1, "2.5"},   {25, 100, "250"},  {10, 1, "1"},       {1, 1, "0.1"},
        {1, 0.5, "0.05"}, {25, 0.1, "0.25"}, {100, 999, "9990"}, {5, 0.3, "0.15"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.grid << " " << r.scale);
        EXPECT_EQ(GridValueText(r.grid, r.scale), QString::fromLatin1(r.value));
    }
    EXPECT_EQ(GridLabelText(25, 1, QStringLiteral("mm"), lgEnglish), QStringLiteral("Grid:     2.5 mm"));
    EXPECT_EQ(GridLabelText(25, 1, QStringLiteral("cm"), lgFrench), QStringLiteral("Grille:    2.5 cm"));
    EXPECT_EQ(GridMenuCaption(50, 1, QStringLiteral("mm")), QStringLiteral("5 mm"));
    EXPECT_EQ(ScaleLabelText(1), QStringLiteral("1:1"));
    EXPECT_EQ(ScaleLabelText(2.5), QStringLiteral("1:2.5"));
    EXPECT_EQ(ScaleLabelText(1000 / 3.0).left(8), QStringLiteral("1:333.33"));

    // The locale's decimal separator.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GridValueText(25, 1), QStringLiteral("2,5"));
    EXPECT_EQ(GridValueText(10000, 1), QStringLiteral("1000"));
    EXPECT_EQ(ScaleLabelText(2.5), QStringLiteral("1:2,5"));
    QLocale::setDefault(saved);
}

} // namespace
} // namespace korvo::test
