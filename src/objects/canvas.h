// The drawing surface every object, page, print and export draws through: a QPainter on any target
// with one exact page-to-device mapping. Device coordinates are always whole pixels, rounded half to
// even; the painter itself runs with an identity transform.
#pragma once

#include "objects/geometry.h"

#include <QImage>
#include <QPainter>

#include <memory>

class QPaintDevice;

namespace korvo {

class Canvas {
public:
    // Paints on an image of 24 or 32 bits per pixel.
    explicit Canvas(QImage& image);
    // Paints on any paint device: a widget's back buffer, a QPrinter, a QPdfWriter.
    explicit Canvas(QPaintDevice* device);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] QPainter& Painter() { return *painter_; }

    // --- Mapping ---------------------------------------------------------------------------
    // Logical mode: device = round(logical × scale + origin). A page sets the scale to its zoom
    // as the platform's isotropic mapping would: round(zoom × 1000) / 1000.
    void SetLogicalMapping(double scaleX, double scaleY, TPoint viewportOrigin);
    // Plain device pixels with origin (0, 0): objects convert their points themselves.
    void SetDeviceMapping();
    [[nodiscard]] bool IsDeviceMapping() const { return deviceMapping_; }
    [[nodiscard]] double ScaleX() const { return scaleX_; }
    [[nodiscard]] double ScaleY() const { return scaleY_; }
    [[nodiscard]] TPoint ViewportOrigin() const { return origin_; }
    [[nodiscard]] TPoint LogicalToDevice(TPoint p) const;
    [[nodiscard]] TPoint DeviceToLogical(TPoint p) const;
    [[nodiscard]] TRect LogicalToDevice(const TRect& r) const;
    [[nodiscard]] TRect DeviceToLogical(const TRect& r) const;

private:
    std::unique_ptr<QPainter> painter_;
    bool deviceMapping_ = true;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    TPoint origin_;
};

} // namespace korvo
