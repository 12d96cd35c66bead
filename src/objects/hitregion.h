// The shape an object answers hit tests with: an area in device pixels and its integer bounding box.
// Point, rectangle and containment tests look at pixels the way the screen does: pixel (x, y) is
// inside when its centre (x + 0.5, y + 0.5) is.
//
// A region is the union of parts, each a path with its own fill rule (winding unless made from an
// alternate-rule path) and its own box. Uniting only appends parts, so a union is exact whatever
// the orientation of the figures, costs nothing to build, and every test skips the parts whose box
// is elsewhere.
#pragma once

#include "objects/geometry.h"

#include <QPainterPath>

#include <optional>
#include <span>
#include <vector>

namespace korvo {

class HitRegion {
public:
    HitRegion() = default;

    // The pixels Left ≤ x < Right, Top ≤ y < Bottom.
    [[nodiscard]] static HitRegion FromRect(const TRect& r);
    [[nodiscard]] static HitRegion FromPolygon(std::span<const TPoint> points);
    // The ellipse inscribed in the rectangle.
    [[nodiscard]] static HitRegion FromEllipse(const TRect& r);
    // Any device-pixel path, filled with the winding rule; a stroke should be widened first
    // (Canvas::WidenPath).
    [[nodiscard]] static HitRegion FromPath(const QPainterPath& path);
    // A device-pixel path filled with the given rule.
    [[nodiscard]] static HitRegion FromPath(const QPainterPath& path, Qt::FillRule rule);

    void Unite(const HitRegion& other);
    // The region moved by whole pixels.
    [[nodiscard]] HitRegion Translated(int dx, int dy) const;

    [[nodiscard]] bool IsEmpty() const { return parts_.empty(); }
    [[nodiscard]] bool Contains(TPoint p) const;
    // True when any pixel of the rectangle lies in the region.
    [[nodiscard]] bool Intersects(const TRect& r) const;
    // True when every pixel of the rectangle lies in the region.
    [[nodiscard]] bool ContainsRect(const TRect& r) const;
    // Smallest integer rectangle holding every pixel of the region (empty for an empty region).
    [[nodiscard]] TRect Bounds() const { return box_; }
    // The whole region as one path (for clipping). Made on first request for a union of several
    // parts, with the alternate fill rule.
    [[nodiscard]] const QPainterPath& Path() const;

private:
    struct Part {
        QPainterPath path;
        TRect box;
    };

    explicit HitRegion(QPainterPath path, Qt::FillRule rule = Qt::WindingFill);
    // The test for a rectangle one pixel high or wide: its pixel centres lie on a segment.
    [[nodiscard]] bool SegmentTest(const TRect& r, bool all) const;
    // The test for a larger rectangle: segment tests line by line.
    [[nodiscard]] bool ScanTest(const TRect& r, bool all) const;

    std::vector<Part> parts_;
    TRect box_;
    mutable std::optional<QPainterPath> merged_;
};

} // namespace korvo
