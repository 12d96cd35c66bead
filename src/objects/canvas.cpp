#include "objects/canvas.h"

#include <QPaintDevice>

namespace korvo {

Canvas::Canvas(QImage& image) : Canvas(static_cast<QPaintDevice*>(&image)) {}

Canvas::Canvas(QPaintDevice* device) : painter_(std::make_unique<QPainter>(device)) {}

Canvas::~Canvas() = default;

void Canvas::SetLogicalMapping(double scaleX, double scaleY, TPoint viewportOrigin) {
    deviceMapping_ = false;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    origin_ = viewportOrigin;
}

void Canvas::SetDeviceMapping() {
    deviceMapping_ = true;
    scaleX_ = 1.0;
    scaleY_ = 1.0;
    origin_ = {};
}

TPoint Canvas::LogicalToDevice(TPoint p) const {
    return {RoundHalfEven(p.X * scaleX_ + origin_.X), RoundHalfEven(p.Y * scaleY_ + origin_.Y)};
}

TPoint Canvas::DeviceToLogical(TPoint p) const {
    return {RoundHalfEven((double(p.X) - origin_.X) / scaleX_), RoundHalfEven((double(p.Y) - origin_.Y) / scaleY_)};
}

TRect Canvas::LogicalToDevice(const TRect& r) const {
    const TPoint a = LogicalToDevice(TPoint{r.Left, r.Top});
    const TPoint b = LogicalToDevice(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

TRect Canvas::DeviceToLogical(const TRect& r) const {
    const TPoint a = DeviceToLogical(TPoint{r.Left, r.Top});
    const TPoint b = DeviceToLogical(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
}

} // namespace korvo
