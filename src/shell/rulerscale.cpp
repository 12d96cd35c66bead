/*
 * Turns a ruler's zoom, scale, zero point and scroll position into ticks, and formats the status
 * bar's grid and scale texts. RulerStep picks the tick spacing from a fixed table. RulerTicks
 * walks the visible value range in that step, makes every fifth step long and labels long ticks
 * through the caller's formatter and width measure. The number texts use the default locale with
 * group separators turned off.
 */
#include "shell/rulerscale.h"

#include "shell/texts.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <cstdlib>

namespace korvo {

namespace {

// The tick steps in displayed units, from fine to coarse.
constexpr std::array<std::int64_t, 14> kSteps = {1,    2,     10,    20,     100,    200,     1000,
                                                 2000, 10000, 20000, 100000, 200000, 1000000, 2000000};

// The ruler pixels whose displayed length decides the tick step.
constexpr double kPixelsPerStep = 12;
// Above these pixels per step every tick is long (× the fine division), and tenths are shown.
constexpr double kAllLongPixels = 40;
constexpr double kFinePixels = 80;
// A ruler draws at most this many ticks, whatever the numbers say.
constexpr int kMaxTicks = 100000;
constexpr int kMaxLabelLength = 10;

std::int64_t RoundToInt(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// The first multiple of q at or above v.
std::int64_t MultipleAtOrAbove(std::int64_t v, std::int64_t q) {
    // Integer division truncates toward zero, so a negative v already rounds up. For example, v =
    // -15 with q = 10 gives -10, while v = 15 gives 10, which is raised to 20.
    std::int64_t m = v / q * q;
    if (m < v) {
        m += q;
    }
    return m;
}

QLocale DisplayLocale() {
    QLocale locale;
    // Without the group separator, a value of 1000 shows as "1000".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Captions per language, picked with In(language); the trailing spaces are part of the text shown.
constexpr TText kGridCaption{"Raster:    ", "Grid:     ", "Grille:    "};

} // namespace

TRulerStep RulerStep(double zoom, double scale) {
    TRulerStep step;
    // A zoom or scale that is zero, negative or NaN gives the default step: 1, 0 pixels per step,
    // no fine division.
    if (!(zoom > 0) || !(scale > 0)) {
        return step;
    }
    // For example, zoom 0.2 and scale 1 give 2 pixels per unit, so 12 pixels cover round(6) = 6
    // units. The first step not below 6 is 10, and PixelsPerStep = round(10 * 0.2 / 1 * 10) = 20.
    const double pixelsPerUnit = zoom / scale * 10;
    const std::int64_t covered = RoundToInt(kPixelsPerStep / pixelsPerUnit);
    // When even the coarsest step is too small, that coarsest step is used.
    step.Step = kSteps.back();
    for (const std::int64_t q : kSteps) {
        if (q >= covered) {
            step.Step = q;
            break;
        }
    }
    step.PixelsPerStep = RoundToInt(double(step.Step) * zoom / scale * 10);
    // For example, zoom 5 and scale 0.5 give 100 pixels per unit, so covered rounds to 0 and the
    // step is 1. Its 100 pixels exceed 80, so tenths are shown.
    if (step.Step == 1 && scale < 1 && double(step.PixelsPerStep) > kFinePixels) {
        step.Fine = 10;
    }
    return step;
}

std::vector<TRulerTick> RulerTicks(const TRulerGeometry& ruler, const std::function<QString(double)>& format,
                                   const std::function<int(const QString&)>& width) {
    std::vector<TRulerTick> ticks;
    const double z = ruler.Zoom;
    const double s = ruler.Scale;
    if (!(z > 0) || !(s > 0)) {
        return ticks;
    }
    const TRulerStep step = RulerStep(z, s);
    const std::int64_t q = step.Step;
    const double g = step.Fine;
    // The first and last value in millimetres on paper, then in displayed units × g.
    const std::int64_t firstMm = RoundToInt(double(ruler.Scroll) / (z * 10) - ruler.ZeroPoint / 10);
    const std::int64_t lastMm = RoundToInt(double(ruler.Length) / (z * 10)) + firstMm;
    std::int64_t first = RoundToInt(double(firstMm) * s * g);
    const std::int64_t last = RoundToInt(double(lastMm) * s * g);
    // A range that starts at exactly 0 is moved to 1, so no tick is made at value 0.
    // MultipleAtOrAbove(1, q) returns q.
    if (first == 0) {
        first = 1;
    }
    const bool allLong = double(step.PixelsPerStep) > kAllLongPixels * g;
    int count = 0;
    // The last value itself is excluded. Continuing the example, step 10 gives ticks 10 to 190 at
    // pixel 2v + 2, so value 10 lands at pixel 22.
    for (std::int64_t v = MultipleAtOrAbove(first, q); v < last && count < kMaxTicks; v += q, ++count) {
        TRulerTick tick;
        tick.Pixel = static_cast<int>(RoundToInt((double(v) / s / g + ruler.ZeroPoint / 10) * z * 10) -
                                      ruler.Scroll + ruler.Origin);
        // Every fifth step is long, for example 50, 100 and 150 for step 10. With PixelsPerStep
        // above 40 × Fine, all ticks are long.
        tick.Long = allLong || v % (5 * q) == 0;
        if (tick.Long && format) {
            // Values left of the zero point are shown without a sign. Dividing by g turns tenths
            // back into units, and labels are cut to 10 characters.
            const QString label = format(std::abs(double(v) / g)).left(kMaxLabelLength);
            const int half = width ? width(label) / 2 : 0;
            // A label whose left half would begin before pixel 0 is dropped, but the tick stays.
            if (tick.Pixel - half >= 0) {
                tick.Label = label;
            }
        }
        ticks.push_back(tick);
    }
    return ticks;
}

QString GridValueText(std::int32_t grid, double scale) {
    // For example, grid 25 at scale 1 gives x = 2.5. Since 250 equals 250, two decimals are not
    // needed, but 2 * 10 differs from 25, so one decimal is shown. Grid 20 gives x = 2 and no
    // decimals.
    const double x = double(grid) / 10 * scale;
    int decimals = 0;
    if (std::nearbyint(x * 10) * 10 != std::nearbyint(x * 100)) {
        decimals = 2;
    } else if (std::nearbyint(x) * 10 != std::nearbyint(x * 10)) {
        decimals = 1;
    }
    return DisplayLocale().toString(x, 'f', decimals);
}

QString GridMenuCaption(std::int32_t grid, double scale, const QString& unit) {
    return GridValueText(grid, scale) + u' ' + unit;
}

QString GridLabelText(std::int32_t grid, double scale, const QString& unit, int language) {
    return kGridCaption.In(language) + GridMenuCaption(grid, scale, unit);
}

QString ScaleLabelText(double scale) {
    // The shortest form drops trailing zeros, so scale 2.5 shows as "1:2.5", with the locale's
    // decimal separator.
    return QStringLiteral("1:") + DisplayLocale().toString(scale, 'f', QLocale::FloatingPointShortest);
}

} // namespace korvo
