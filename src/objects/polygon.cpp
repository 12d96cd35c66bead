// The polygon: a closed figure through its points; its segments (the last one closing it), hit
// shape, transforms and file record.
#include "objects/shapes.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <algorithm>

namespace korvo {

namespace {} // namespace

TElemPolygon::TElemPolygon() {
    TypeCode = tcPolygon;
}

void TElemPolygon::AddPoint(TPointF p) {
    AppendPoint(Points, p);
}

std::vector<TPointF> TElemPolygon::PointValues() const {
    return ValuesOf(Points);
}

TPointF TElemPolygon::GetReferencePoint() {
    // The first point anchors the polygon: GetAnchorRegion draws its small square here; with no
    // points a default point is returned.
    return Points.empty() ? TPointF{} : *Points.front();
}

void TElemPolygon::GetNodes(TPointRefs& nodes) {
    AppendPointRefs(Points, nodes);
}

// --- Drawing and hit shape -----------------------------------------------------------------------

TElemClosedShape::Outline TElemPolygon::DeviceOutline() {
    // Each point is mapped with ToDevice and rounded, and the path is closed so that the last
    // point joins the first.
    std::vector<TPoint> device;
    device.reserve(Points.size());
    for (const auto& p : Points) {
        device.push_back(RoundPoint(ToDevice(*p)));
    }
    Outline outline;
    outline.path = PolylinePath(device, true);
    return outline;
}

void TElemPolygon::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    // No centre is passed, so a polygon being dragged draws no centre cross.
    DrawShape(canvas, std::nullopt);
}

HitRegion TElemPolygon::GetSegmentRegion(Canvas& canvas, bool wide, int index) {
    const std::size_t n = Points.size();
    // An index outside the points gives an empty region.
    if (index < 0 || static_cast<std::size_t>(index) >= n) {
        return {};
    }
    // The band is the hit tolerance plus half the line width, rounded half to even: a width of 5
    // adds 2, a width of 7 adds 4.
    const int a = HitTolerance(canvas, wide) + RoundHalfEven(LineWidth / 2.0);
    // The modulo wraps the last index to the first point: with 4 points, segment 3 runs from point
    // 3 to point 0 and closes the figure.
    return LineSegmentRegion(canvas, *Points[index], *Points[(index + 1) % n], a);
}

int TElemPolygon::SegmentAt(Canvas& canvas, TPoint devicePoint) {
    // A polygon with fewer than three points reports no segment.
    if (Points.size() < 3) {
        return -1;
    }
    // Segments are tried in order with the narrow tolerance, and the lowest index that contains
    // the point wins.
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (GetSegmentRegion(canvas, false, static_cast<int>(i)).Contains(devicePoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

HitRegion TElemPolygon::GetHitRegion(Canvas& canvas, bool wide) {
    if (Points.empty()) {
        return {};
    }
    HitRegion region = GetAnchorRegion(canvas);
    for (std::size_t i = 0; i < Points.size(); ++i) {
        region.Unite(GetSegmentRegion(canvas, wide, static_cast<int>(i)));
    }
    // A filled polygon is also hit inside; winding fill counts every area the outline encloses,
    // including the overlaps of a crossing outline.
    if (!NoFill) {
        std::vector<TPoint> device;
        device.reserve(Points.size());
        for (const auto& p : Points) {
            device.push_back(canvas.LogicalToDevice(RoundPoint(*p)));
        }
        region.Unite(HitRegion::FromPath(PolylinePath(device, true), Qt::WindingFill));
    }
    return region;
}

TRectF TElemPolygon::GetBounds(Canvas*) {
    return BoundsOf(PointValues());
}

// --- Transforms ----------------------------------------------------------------------------------

void TElemPolygon::GetStoredPoints(TPointRefs& points) {
    AppendPointRefs(Points, points);
}

// --- File record ---------------------------------------------------------------------------------

void TElemPolygon::SaveToStream(StreamWriter& out) const {
    // LoadFromStream reads these three parts in this same order.
    SaveCommonRecord(out);
    WritePointList(out, Points);
    SaveShapeTail(out);
}

void TElemPolygon::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    // Older files hold whole units.
    TPointList points = ReadPointList(in, State().FileVersion < 60);
    // Both parts are read before either is assigned to the object.
    const ShapeTail tail = ReadShapeTail(in);
    Points = std::move(points);
    // Files before version 70 carry no tail, so ReadShapeTail's unread defaults are applied.
    ApplyShapeTail(tail);
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemPolygon::WriteSvg(TSVG& svg) {
    if (!Visible || Points.empty()) {
        return;
    }
    const std::vector<TPointF> points = PointValues();
    // NumberScale is 1 only while the polygon is written and is restored afterwards.
    const ScopedValue scale(svg.NumberScale, 1);
    WriteShapeSvg([&](std::optional<TColor> fill, std::optional<TColor> stroke, int style) {
        svg.AddPolygon(points, fill, stroke, LineWidth, style);
    });
}

} // namespace korvo
