// The rectangle: four corners and a handle that sets the rounding of the corners; its outline,
// transforms, hit shape and file record.
#include "objects/shapes.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// The point at `distance` from `from` towards `to`; `to` itself when the edge is not longer.
TPointF TowardsOrAt(TPointF from, TPointF to, double distance) {
    const double length = Distance(from, to);
    if (length <= distance) {
        return to;
    }
    const double k = distance / length;
    return {static_cast<float>(from.X + (double(to.X) - from.X) * k),
            static_cast<float>(from.Y + (double(to.Y) - from.Y) * k)};
}

QPointF DeviceOf(TPointF p) {
    const TPoint d = RoundPoint(ToDevice(p));
    return QPointF(d.X, d.Y);
}

} // namespace

TElemRect::TElemRect() {
    TypeCode = tcRect;
}

void TElemRect::SetRect(const TRectF& r) {
    Corners = {TPointF{r.Left, r.Top}, TPointF{r.Right, r.Top}, TPointF{r.Right, r.Bottom},
               TPointF{r.Left, r.Bottom}};
    PlaceHandle();
}

// --- Corner rounding -----------------------------------------------------------------------------

float TElemRect::CornerSizeFromHandle() const {
    const TPointF p1 = Corners[0];
    const TPointF h = RadiusHandle;
    if (h.X == p1.X && h.Y == p1.Y) {
        return 0; // a square corner (most rectangles): no angle to measure
    }
    const double a = Angle(Corners[3], p1);
    const int degrees = RoundHalfEven(a * kDegreesPerRadian);
    // Measure along the coordinate in which the edge P1–P4 runs more steeply.
    double s = 0;
    if ((degrees > 44 && degrees < 136) || (degrees > 224 && degrees <= 315)) {
        s = -(double(p1.Y) - h.Y) / std::sin(a) * 2;
    } else {
        s = (double(p1.X) - h.X) / std::cos(a) * 2;
    }
    const double limit = std::min(Distance(p1, Corners[3]), Distance(p1, Corners[1]));
    if (!(s > 0)) {
        s = 0;
    }
    if (s > limit) {
        s = limit;
    }
    return static_cast<float>(s);
}

void TElemRect::PlaceHandle() {
    const TPointF p1 = Corners[0];
    const double a = Angle(Corners[3], p1);
    const double half = CornerSize / 2.0;
    const TPointF h{static_cast<float>(p1.X - std::cos(a) * half),
                    static_cast<float>(p1.Y + std::sin(a) * half)};
    if (IsFinitePoint(h)) {
        RadiusHandle = h;
    }
}

void TElemRect::NodesChanged() {
    CornerSize = CornerSizeFromHandle();
    PlaceHandle();
}

void TElemRect::GetNodes(TPointRefs& nodes) {
    PlaceHandle();
    nodes.push_back(&RadiusHandle);
}

std::array<TPointF, 8> TElemRect::CornerCuts() const {
    const double c = CornerSize / 2.0;
    std::array<TPointF, 8> cuts;
    for (std::size_t i = 0; i < 4; ++i) {
        const TPointF p = Corners[i];
        cuts[2 * i] = TowardsOrAt(p, Corners[(i + 3) % 4], c);
        cuts[2 * i + 1] = TowardsOrAt(p, Corners[(i + 1) % 4], c);
    }
    return cuts;
}

template <typename Map>
QPainterPath TElemRect::OutlinePath(Map&& map) const {
    QPainterPath path;
    if (CornerSize < 3) {
        path.moveTo(map(Corners[0]));
        for (std::size_t i = 1; i < 4; ++i) {
            path.lineTo(map(Corners[i]));
        }
        path.closeSubpath();
        return path;
    }
    // From A_1: round each corner with a Bézier piece over the corner to B_i, then straight on to
    // the next corner's A.
    const std::array<TPointF, 8> cuts = CornerCuts();
    path.moveTo(map(cuts[0]));
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF b = map(cuts[2 * i + 1]);
        path.cubicTo(map(Corners[i]), b, b);
        path.lineTo(map(cuts[(2 * i + 2) % 8]));
    }
    path.closeSubpath();
    return path;
}

// --- Drawing and hit shape -----------------------------------------------------------------------

TElemClosedShape::Outline TElemRect::DeviceOutline() {
    Outline outline;
    outline.path = OutlinePath(DeviceOf);
    outline.closed = true;
    // Round line ends and joins only for rounded corners.
    outline.roundPen = CornerSize > 3;
    return outline;
}

void TElemRect::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    CornerSize = CornerSizeFromHandle();
    // The centre mark goes where the diagonals cross.
    TPointF crossing = MidPoint(Corners[0], Corners[2]);
    (void)SegmentIntersection(Corners[0], Corners[2], Corners[1], Corners[3], crossing);
    DrawShape(canvas, crossing);
}

HitRegion TElemRect::GetHitRegion(Canvas& canvas, bool wide) {
    auto logical = [&canvas](TPointF p) {
        const TPoint d = canvas.LogicalToDevice(RoundPoint(p));
        return QPointF(d.X, d.Y);
    };
    QPainterPath interior;
    if (CornerSize < 3) {
        interior.moveTo(logical(Corners[0]));
        for (std::size_t i = 1; i < 4; ++i) {
            interior.lineTo(logical(Corners[i]));
        }
    } else {
        const std::array<TPointF, 8> cuts = CornerCuts();
        interior.moveTo(logical(cuts[0]));
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            interior.lineTo(logical(cuts[i]));
        }
    }
    interior.closeSubpath();
    return OutlineHitRegion(canvas, wide, OutlinePath(logical), interior);
}

TRectF TElemRect::GetBounds(Canvas*) {
    return BoundsOf(Corners);
}

// --- Transforms ----------------------------------------------------------------------------------

void TElemRect::GetStoredPoints(TPointRefs& points) {
    for (TPointF& p : Corners) {
        points.push_back(&p);
    }
    points.push_back(&RadiusHandle);
}

void TElemRect::Transform(const PointMap& map) {
    if (MapStoredPoints(map)) {
        // The handle moved with the corners: the rounding follows it.
        CornerSize = CornerSizeFromHandle();
    }
}

// --- File record ---------------------------------------------------------------------------------

void TElemRect::SaveToStream(StreamWriter& out) const {
    SaveCommonRecord(out);
    for (const TPointF p : Corners) {
        out.WritePoint(p);
    }
    out.WritePoint(RadiusHandle);
    SaveShapeTail(out);
}

void TElemRect::LoadFromStream(StreamReader& in) {
    LoadCommonRecord(in);
    const bool older = State().FileVersion < 60;
    std::array<TPointF, 4> corners{};
    TPointF handle;
    TRectF rect;
    float size = 0;
    if (older) {
        // Older files keep a rectangle and the rounding size.
        rect = in.ReadRectF();
        size = in.ReadFloat();
    } else {
        for (TPointF& p : corners) {
            p = in.ReadPoint();
        }
        handle = in.ReadPoint();
    }
    const ShapeTail tail = ReadShapeTail(in);

    if (older) {
        const TRect r = RoundRect(NormalizeRectF(rect));
        // The handle is placed from the stored rounding as it is; the rounding recomputed from it
        // below is then limited to the shorter edge, while the handle stays where it was placed.
        CornerSize = size;
        SetRect({float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
    } else {
        Corners = corners;
        RadiusHandle = handle;
    }
    CornerSize = CornerSizeFromHandle();
    ApplyShapeTail(tail);
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemRect::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    // The rounding as drawing takes it: from the handle.
    const double size = CornerSizeFromHandle();
    const ScopedValue scale(svg.NumberScale, 1);
    if (size < 3) {
        WriteShapeSvg([&](std::optional<TColor> fill, std::optional<TColor> stroke, int style) {
            svg.BeginPath(fill, stroke, LineWidth, style,
                          QStringLiteral("style=\"stroke-linecap:square; stroke-linejoin:miter\""));
            svg.PathMoveTo(Corners[0]);
            const std::array<TPointF, 4> rest{Corners[1], Corners[2], Corners[3], Corners[0]};
            svg.PathLineTo(rest);
            svg.EndPath();
        });
        return;
    }
    // A_i and B_i: where the rounding of corner i starts and ends.
    std::array<TPointF, 8> cuts;
    for (std::size_t i = 0; i < 4; ++i) {
        cuts[2 * i] = TowardsOrAt(Corners[i], Corners[(i + 3) % 4], size / 2);
        cuts[2 * i + 1] = TowardsOrAt(Corners[i], Corners[(i + 1) % 4], size / 2);
    }
    WriteShapeSvg([&](std::optional<TColor> fill, std::optional<TColor> stroke, int style) {
        svg.BeginPath(fill, stroke, LineWidth, style);
        svg.PathMoveTo(cuts[0]);
        for (std::size_t i = 0; i < 4; ++i) {
            const TPointF b = cuts[2 * i + 1];
            svg.PathCubicTo(Corners[i], b, b);
            svg.PathLineTo(std::span(&cuts[(2 * i + 2) % 8], 1));
        }
        svg.PathClose();
        svg.EndPath();
    });
}

} // namespace korvo
