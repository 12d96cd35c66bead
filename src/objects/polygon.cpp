// The polygon: a closed figure through its points; its segments (the last one closing it), hit
// shape, transforms and file record.
#include "objects/shapes.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <algorithm>
#include <numbers>

namespace korvo {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

TPointF RoundedPoint(TPointF p) {
    const TPoint r = RoundPoint(p);
    return {static_cast<float>(r.X), static_cast<float>(r.Y)};
}

} // namespace

TElemPolygon::TElemPolygon() {
    TypeCode = tcPolygon;
}

void TElemPolygon::AddPoint(TPointF p) {
    Points.push_back(std::make_unique<TPointF>(p));
}

std::vector<TPointF> TElemPolygon::PointValues() const {
    std::vector<TPointF> out;
    out.reserve(Points.size());
    for (const auto& p : Points) {
        out.push_back(*p);
    }
    return out;
}

TPointF TElemPolygon::GetReferencePoint() {
    return Points.empty() ? TPointF{} : *Points.front();
}

void TElemPolygon::GetNodes(TPointRefs& nodes) {
    for (auto& p : Points) {
        nodes.push_back(p.get());
    }
}

// --- Drawing and hit shape -----------------------------------------------------------------------

TElemClosedShape::Outline TElemPolygon::DeviceOutline() {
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
    DrawShape(canvas, std::nullopt);
}

HitRegion TElemPolygon::GetSegmentRegion(Canvas& canvas, bool wide, int index) {
    const std::size_t n = Points.size();
    if (index < 0 || static_cast<std::size_t>(index) >= n) {
        return {};
    }
    const int a = HitTolerance(canvas, wide) + RoundHalfEven(LineWidth / 2.0);
    return LineSegmentRegion(canvas, *Points[index], *Points[(index + 1) % n], a);
}

int TElemPolygon::SegmentAt(Canvas& canvas, TPoint devicePoint) {
    if (Points.size() < 3) {
        return -1;
    }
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

template <typename F>
void TElemPolygon::TransformPoints(F&& f) {
    std::vector<TPointF> moved;
    moved.reserve(Points.size());
    for (const auto& p : Points) {
        moved.push_back(f(*p));
    }
    if (!std::all_of(moved.begin(), moved.end(), IsFinite)) {
        return;
    }
    for (std::size_t i = 0; i < Points.size(); ++i) {
        *Points[i] = moved[i];
    }
}

void TElemPolygon::MoveBy(TPointF d) {
    TransformPoints([d](TPointF p) { return TPointF{p.X + d.X, p.Y + d.Y}; });
}

void TElemPolygon::ScaleAt(TPointF o, double fx, double fy) {
    TransformPoints([&](TPointF p) { return ScalePoint(p, o, fx, fy); });
}

void TElemPolygon::ShearAt(TPointF o, double sx, double sy) {
    TransformPoints([&](TPointF p) { return ShearPoint(p, o, sx, sy); });
}

void TElemPolygon::RotateAt(TPointF c, double radians) {
    const double degrees = radians * kDegreesPerRadian;
    TransformPoints([&](TPointF p) { return RotatePoint(p, c, degrees); });
}

void TElemPolygon::MirrorHorizontal(TPointF o) {
    TransformPoints([&](TPointF p) { return MirrorPointX(p, o); });
}

void TElemPolygon::MirrorVertical(TPointF o) {
    TransformPoints([&](TPointF p) { return MirrorPointY(p, o); });
}

// --- File record ---------------------------------------------------------------------------------

void TElemPolygon::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    out.WriteInt32(static_cast<std::int32_t>(Points.size()) - 1);
    for (const auto& p : Points) {
        out.WritePoint(*p);
    }
    SaveShapeTail(out);
}

void TElemPolygon::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    const bool older = State().FileVersion < 60;
    // The stored value is the count minus one; anything below zero is an empty list.
    const std::size_t count = in.CheckCount(std::int64_t{in.ReadInt32()} + 1, sizeof(float) * 2);
    TPointList points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TPointF p = in.ReadPoint();
        // Older files hold whole units.
        points.push_back(std::make_unique<TPointF>(older ? RoundedPoint(p) : p));
    }
    const ShapeTail tail = ReadShapeTail(in);
    Points = std::move(points);
    ApplyShapeTail(tail);
}

} // namespace korvo
