// The ellipse: an outline of points round a centre, drawn as a smooth curve, and the arc between two
// points of it; its construction from a rectangle, arc geometry, transforms and file record.
#include "objects/shapes.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvo {

namespace {

using std::numbers::pi;
// An arc whose span is below this many radians is a full ellipse.
constexpr double kFullEllipseSpan = 0.05;
// Arc points are found on coordinates scaled by this factor, along a ray this long (scaled units).
constexpr double kArcScale = 10;
constexpr double kRayLength = 100000;

// An angle as stored: a float in [0, 2π).
float StoredAngle(double radians) {
    constexpr auto fullTurn = static_cast<float>(2 * pi);
    auto a = static_cast<float>(radians);
    if (a >= fullTurn) {
        a -= fullTurn;
    }
    return a < 0 ? 0.0f : a;
}

// How far `angle` lies beyond `from`, counter-clockwise, in [0, 2π).
double AngleFrom(double from, double angle) {
    const double d = angle - from;
    return d < 0 ? d + 2 * pi : d;
}

TPointF Scaled(TPointF p) {
    return {static_cast<float>(p.X * kArcScale), static_cast<float>(p.Y * kArcScale)};
}

} // namespace

TElemEllipse::TElemEllipse() {
    TypeCode = tcEllipse;
}

void TElemEllipse::AddPoint(TPointF p) {
    AppendPoint(Points, p);
}

std::vector<TPointF> TElemEllipse::PointValues() const {
    return ValuesOf(Points);
}

void TElemEllipse::InitFromRect(const TRectF& rect) {
    const double w = double(rect.Right) - rect.Left;
    const double h = double(rect.Bottom) - rect.Top;
    if (w == 0 || h == 0) {
        return;
    }
    // A circle in the top-left square of the rectangle, counter-clockwise from the right...
    const double r = std::min(w, h) / 2;
    const double cx = rect.Left + r;
    const double cy = rect.Top + r;
    TPointList points;
    points.reserve(32);
    for (int i = 0; i < 32; ++i) {
        const double a = i * pi / 16;
        const TPointF p{static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy - r * std::sin(a))};
        if (!IsFinitePoint(p)) {
            return;
        }
        points.push_back(NewPoint(p));
    }
    Points = std::move(points);
    Center = {static_cast<float>(cx), static_cast<float>(cy)};
    ArcStart = ArcEnd = {static_cast<float>(cx + r), static_cast<float>(cy)};
    // ...stretched into the rectangle; like every transform, this sets both angles (to 0).
    ScaleAt({rect.Left, rect.Top}, w / (2 * r), h / (2 * r));
}

// --- Arc geometry --------------------------------------------------------------------------------

TPointF TElemEllipse::OutlinePointAt(double radians, int* segment) const {
    if (segment != nullptr) {
        *segment = -1;
    }
    const std::size_t n = Points.size();
    const TPointF centre = Scaled(Center);
    const TPointF rayEnd = RotatePoint({static_cast<float>(centre.X + kRayLength), centre.Y}, centre,
                                       -radians * kDegreesPerRadian);
    for (std::size_t i = 0; i < n; ++i) {
        TPointF crossing;
        if (SegmentIntersection(centre, rayEnd, Scaled(*Points[i]), Scaled(*Points[(i + 1) % n]), crossing)) {
            if (segment != nullptr) {
                *segment = static_cast<int>(i);
            }
            return {static_cast<float>(crossing.X / kArcScale), static_cast<float>(crossing.Y / kArcScale)};
        }
    }
    return Center;
}

bool TElemEllipse::IsFullEllipse() const {
    return AngleFrom(Angle(Center, ArcStart), Angle(Center, ArcEnd)) < kFullEllipseSpan;
}

bool TElemEllipse::IsCircle() const {
    if (!IsFullEllipse() || Points.empty()) {
        return false;
    }
    const TRectF box = NormalizeRectF(BoundsOf(PointValues()));
    const double w = double(box.Right) - box.Left;
    const double h = double(box.Bottom) - box.Top;
    return std::abs(w - h) < 0.01;
}

std::vector<TPointF> TElemEllipse::DrawnPoints() const {
    if (IsFullEllipse()) {
        return PointValues();
    }
    const double start = Angle(Center, ArcStart);
    const double span = AngleFrom(start, Angle(Center, ArcEnd));
    const std::size_t n = Points.size();
    std::vector<TPointF> out;
    out.reserve(n + 2);
    int segment = -1;
    out.push_back(OutlinePointAt(start, &segment));
    // The outline points within the span, in outline order from the one after the start's segment.
    // A point exactly in the start's direction is the start point itself and is not repeated (when
    // the start lies on the first point, that point comes round last).
    const std::size_t first = segment >= 0 ? static_cast<std::size_t>(segment) + 1 : 0;
    for (std::size_t k = 0; k < n; ++k) {
        const TPointF p = *Points[(first + k) % n];
        const double beyond = AngleFrom(start, Angle(Center, p));
        if (beyond > 0 && beyond <= span) {
            out.push_back(p);
        }
    }
    out.push_back(OutlinePointAt(Angle(Center, ArcEnd)));
    return out;
}

void TElemEllipse::PlaceArcPoints() {
    ArcStart = OutlinePointAt(StartAngle);
    ArcEnd = OutlinePointAt(EndAngle);
}

void TElemEllipse::NodesChanged() {
    StartAngle = StoredAngle(Angle(Center, ArcStart));
    EndAngle = StoredAngle(Angle(Center, ArcEnd));
}

void TElemEllipse::GetNodes(TPointRefs& nodes) {
    PlaceArcPoints();
    nodes.push_back(&ArcStart);
    nodes.push_back(&ArcEnd);
}

TPointF TElemEllipse::GetReferencePoint() {
    // The top-left of the outline: the X of its leftmost point, the Y of its topmost.
    return {OutlinePointAt(pi).X, OutlinePointAt(pi / 2).Y};
}

HitRegion TElemEllipse::GetAnchorRegion(Canvas& canvas) {
    return AnchorSquare(canvas, ArcStart, 1);
}

bool TElemEllipse::SnapToConnection(TPointF& point) {
    for (const TPointF* candidate : {&ArcStart, &ArcEnd, &Center}) {
        if (IsNear(*candidate, point)) {
            point = *candidate;
            return true;
        }
    }
    return false;
}

void TElemEllipse::GetConnectionPoints(TPointRefs& points) {
    points.push_back(&ArcStart);
    points.push_back(&ArcEnd);
    points.push_back(&Center);
}

// --- Drawing and hit shape -----------------------------------------------------------------------

TElemClosedShape::Outline TElemEllipse::DeviceOutline() {
    Outline outline;
    if (Points.empty()) {
        return outline;
    }
    outline.closed = IsFullEllipse();
    const std::vector<TPointF> points = DrawnPoints();
    std::vector<TPoint> control;
    control.reserve(points.size());
    for (const TPointF p : points) {
        control.push_back(RoundPoint(ToDevice(p)));
    }
    outline.path = PolylinePath(SmoothOutline(control, outline.closed), outline.closed);
    return outline;
}

void TElemEllipse::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    DrawShape(canvas, Center);
}

HitRegion TElemEllipse::GetHitRegion(Canvas& canvas, bool wide) {
    if (Points.empty()) {
        return GetAnchorRegion(canvas);
    }
    const bool full = IsFullEllipse();
    const std::vector<TPointF> points = DrawnPoints();
    std::vector<TPoint> control;
    control.reserve(points.size());
    for (const TPointF p : points) {
        control.push_back(RoundPoint(p));
    }
    std::vector<TPoint> smooth = SmoothOutline(control, full);
    for (TPoint& p : smooth) {
        p = canvas.LogicalToDevice(p);
    }
    return OutlineHitRegion(canvas, wide, PolylinePath(smooth, full), PolylinePath(smooth, true));
}

TRectF TElemEllipse::GetBounds(Canvas*) {
    if (Points.empty()) {
        return BoundsOf(std::span<const TPointF>(&Center, 1));
    }
    return BoundsOf(DrawnPoints());
}

// --- Transforms ----------------------------------------------------------------------------------

void TElemEllipse::GetStoredPoints(TPointRefs& points) {
    AppendPointRefs(Points, points);
    points.push_back(&Center);
    points.push_back(&ArcStart);
    points.push_back(&ArcEnd);
}

void TElemEllipse::Transform(const PointMap& map) {
    MapStoredPoints(map);
    if (map.Mirrors()) {
        // A mirror turns the outline round; reversing it and swapping the arc's ends keeps the arc
        // running counter-clockwise over the mirrored span.
        std::reverse(Points.begin(), Points.end());
        std::swap(ArcStart, ArcEnd);
    }
    if (map.GetKind() != PointMap::Kind::Move) {
        NodesChanged();
    }
}

// --- File record ---------------------------------------------------------------------------------

void TElemEllipse::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    WritePointList(out, Points);
    out.WritePoint(Center);
    out.WriteFloat(StartAngle);
    out.WriteFloat(EndAngle);
    SaveShapeTail(out);
}

void TElemEllipse::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    const bool older = State().FileVersion < 60;
    TRectF rect;
    TPointList points;
    TPointF centre;
    if (older) {
        // Older files keep the rectangle the ellipse was drawn in.
        rect = in.ReadRectF();
    } else {
        points = ReadPointList(in, false);
        centre = in.ReadPoint();
    }
    const float startAngle = in.ReadFloat();
    const float endAngle = in.ReadFloat();
    const ShapeTail tail = ReadShapeTail(in);

    if (older) {
        Points.clear();
        Center = ArcStart = ArcEnd = {};
        const TRect r = RoundRect(rect);
        // A rectangle without width or height gives no outline; the page reader drops such ellipses.
        InitFromRect({float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
    } else {
        Points = std::move(points);
        Center = centre;
    }
    StartAngle = startAngle;
    EndAngle = endAngle;
    PlaceArcPoints();
    ApplyShapeTail(tail);
}

// --- SVG -------------------------------------------------------------------------------------------

bool TElemEllipse::IsRoundCircle() const {
    if (!IsCircle()) {
        return false;
    }
    const std::vector<TPointF> points = PointValues();
    const TRectF box = NormalizeRectF(BoundsOf(points));
    const double cx = (double(box.Left) + box.Right) / 2;
    const double cy = (double(box.Top) + box.Bottom) / 2;
    double nearest = std::numeric_limits<double>::infinity();
    double farthest = 0;
    for (const TPointF p : points) {
        const double d = std::hypot(p.X - cx, p.Y - cy);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    // Float coordinates and the sines that placed them leave a little noise.
    return farthest - nearest <= 0.01 + 1e-4 * farthest;
}

void TElemEllipse::WriteSvg(TSVG& svg) {
    if (!Visible || Points.empty()) {
        return;
    }
    const ScopedValue scale(svg.NumberScale, 100);
    if (IsRoundCircle()) {
        const TRectF box = NormalizeRectF(BoundsOf(PointValues()));
        const TPointF centre{float((double(box.Left) + box.Right) / 2),
                             float((double(box.Top) + box.Bottom) / 2)};
        const double radius = (double(box.Right) - box.Left) / 2;
        WriteShapeSvg([&](std::optional<TColor> fill, std::optional<TColor> stroke, int style) {
            svg.AddCircle(centre, radius, fill, stroke, LineWidth, style);
        });
        return;
    }
    // The smooth outline: quadratic pieces over the points from midpoint to midpoint.
    const bool full = IsFullEllipse();
    const std::vector<TPointF> p = DrawnPoints();
    const std::size_t n = p.size();
    WriteShapeSvg([&](std::optional<TColor> fill, std::optional<TColor> stroke, int style) {
        svg.BeginPath(fill, stroke, LineWidth, style);
        if (full) {
            svg.PathMoveTo(MidPoint(p[n - 1], p[0]));
            for (std::size_t i = 0; i < n; ++i) {
                svg.PathQuadTo(p[i], MidPoint(p[i], p[(i + 1) % n]));
            }
            svg.PathClose();
        } else {
            svg.PathMoveTo(p[0]);
            for (std::size_t i = 1; i + 1 < n; ++i) {
                svg.PathQuadTo(p[i], MidPoint(p[i], p[i + 1]));
            }
            svg.PathLineTo(std::span(&p[n - 1], 1));
            // A filled arc is closed by its chord.
            if (fill) {
                svg.PathClose();
            }
        }
        svg.EndPath();
    });
}

} // namespace korvo
