// The scale of a ruler, worked out without widgets: which ticks a ruler draws for the page's zoom,
// scale, zero point and scroll position, and which of them carry a label; and the texts of the
// status bar's grid and scale labels and of the grid menu.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvo {

// What one ruler shows, along its own direction.
struct TRulerGeometry {
    double Zoom = 0.2;       // device pixels per page unit
    double Scale = 1.0;      // displayed length per millimetre on paper
    double ZeroPoint = 0;    // page units
    std::int32_t Scroll = 0; // scroll position of the drawing area, pixels
    int Length = 0;          // the ruler's length, pixels
    // The ruler pixel at which the drawing area's pixel 0 lies.
    int Origin = 2;
};

// The step between ticks in displayed units × Fine, the pixels per step and the fine division (10
// when tenths are shown, else 1).
struct TRulerStep {
    std::int64_t Step = 1;
    std::int64_t PixelsPerStep = 0;
    int Fine = 1;
};

struct TRulerTick {
    int Pixel = 0; // along the ruler
    bool Long = false;
    // The label of a long tick; empty when the tick has none or it was left out.
    QString Label;
};

// The tick step for a zoom and scale: the first of 1, 2, 10, 20, 100 … 2000000 that is not less
// than the displayed units 12 pixels cover.
[[nodiscard]] TRulerStep RulerStep(double zoom, double scale);

// The ticks of a ruler in order. `format` turns a displayed length into text (the page's length
// formatting); `width` measures a label in pixels, so that a label that would reach over the
// ruler's start is left out.
[[nodiscard]] std::vector<TRulerTick> RulerTicks(const TRulerGeometry& ruler,
                                                 const std::function<QString(double)>& format,
                                                 const std::function<int(const QString&)>& width);

// A grid spacing (page units) as displayed at a scale: two, one or no decimals, as many as the
// value needs up to two, with the locale's decimal separator.
[[nodiscard]] QString GridValueText(std::int32_t grid, double scale);
// A caption of the grid menu: the value and the unit name.
[[nodiscard]] QString GridMenuCaption(std::int32_t grid, double scale, const QString& unit);
// The status bar's grid label: a caption in the language, the value and the unit name.
[[nodiscard]] QString GridLabelText(std::int32_t grid, double scale, const QString& unit, int language);
// The status bar's scale label: "1:" and the scale in its shortest form.
[[nodiscard]] QString ScaleLabelText(double scale);

} // namespace korvo
