// The shape an object answers hit tests with: a path in device pixels (filled with the winding
// rule) and its integer bounding box. Point, rectangle and containment tests look at pixels the
// way the screen does: pixel (x, y) is inside when its centre (x + 0.5, y + 0.5) is.
#pragma once

#include "objects/geometry.h"

#include <QPainterPath>

#include <span>

namespace korvo {

class HitRegion {
public:
    HitRegion() = default;

    // The pixels Left ≤ x < Right, Top ≤ y < Bottom.
    [[nodiscard]] static HitRegion FromRect(const TRect& r);
    [[nodiscard]] static HitRegion FromPolygon(std::span<const TPoint> points);
    // The ellipse inscribed in the rectangle.
    [[nodiscard]] static HitRegion FromEllipse(const TRect& r);
    // Any device-pixel path; a stroke should be widened first (Canvas::WidenPath).
    [[nodiscard]] static HitRegion FromPath(const QPainterPath& path);

    void Unite(const HitRegion& other);

    [[nodiscard]] bool IsEmpty() const { return path_.isEmpty(); }
    [[nodiscard]] bool Contains(TPoint p) const;
    // True when any pixel of the rectangle lies in the region.
    [[nodiscard]] bool Intersects(const TRect& r) const;
    // True when every pixel of the rectangle lies in the region.
    [[nodiscard]] bool ContainsRect(const TRect& r) const;
    // Smallest integer rectangle holding every pixel of the region (empty for an empty region).
    [[nodiscard]] TRect Bounds() const { return box_; }
    [[nodiscard]] const QPainterPath& Path() const { return path_; }

private:
    explicit HitRegion(QPainterPath path);

    QPainterPath path_;
    TRect box_;
};

} // namespace korvo
