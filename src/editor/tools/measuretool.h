// The measuring mode: a drag from a grid point shows the distance to the mouse without creating
// anything: the spanned rectangle, a red line with the angle it makes with the horizontal, and a box
// beside the mouse with dX, dY, the distance and the angle. The release takes it all away.
#pragma once

#include "editor/tools/drawingtool.h"
#include "objects/geometry.h"

#include <QString>

#include <array>

namespace korvo {

// The values a measurement shows: the offsets and the distance in whole page units, and the angle
// of the line with the horizontal in degrees (0..90; 0 for a distance below 0.001).
struct TMeasurement {
    double DX = 0;
    double DY = 0;
    double Distance = 0;
    double Angle = 0;
};
[[nodiscard]] TMeasurement Measure(TPointF start, TPointF end);

// The four rows of the measurement box: label and value of dX, dY, the distance and the angle, the
// lengths in the page's display unit.
struct TMeasureRow {
    QString Label;
    QString Value;
};
[[nodiscard]] std::array<TMeasureRow, 4> MeasureRows(const TEditor& page, const TMeasurement& m);

class MeasureTool : public DrawingTool {
public:
    static constexpr int kBoxWidth = 100;
    static constexpr int kBoxHeight = 62;
    // Pixels between the mouse and the box's nearest corner, along each axis.
    static constexpr int kBoxGap = 20;

    explicit MeasureTool(TEditor& page) : DrawingTool(page, PageMode::Measure) {}

    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Abort() override;

    [[nodiscard]] bool HasOverlay() const override;
    void PaintOverlay(Canvas& canvas) override;

    // Where the measurement starts: the grid-snapped press point in whole units.
    [[nodiscard]] TPointF MeasureStart() const { return start_; }
    // Where it ends now, and whether it is shown.
    [[nodiscard]] TPointF MeasureEnd() const { return end_; }
    [[nodiscard]] bool Shown() const { return shown_; }
    // The box in device pixels of the drawing area.
    [[nodiscard]] TRect BoxRect() const { return box_; }

private:
    void Stop();
    // Places the box beside the mouse in the quadrant used last, turned to the other side where it
    // would leave the visible part of the page.
    void PlaceBox(TPoint mouse);
    void PaintImage(Canvas& canvas) const;
    void PaintBox(Canvas& canvas) const;

    bool measuring_ = false;
    bool shown_ = false;
    TPointF start_;
    TPointF end_;
    TRect box_;
    // The quadrant of the box relative to the mouse: −1 left or up, +1 right or down.
    int sideX_ = -1;
    int sideY_ = -1;
};

} // namespace korvo
