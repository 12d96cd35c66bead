// The line family on screen: drawing with dash patterns, two colours and arrow heads; hit shapes,
// segments and bounds.
#include "objects/lines.h"

#include "objects/canvas.h"
#include "objects/penbrush.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace korvo {

namespace {

// A curve's hit shape reaches this many device pixels beyond its drawn line on each side (the
// tolerance of two pixels plus one, measured on a device-pixel canvas).
constexpr int kCurveHitPixels = 3;

// The frame of an arrow head: its tip, the direction in which the line leaves through the tip, and
// the perpendicular.
struct ArrowFrame {
    Vec T;
    Vec U;
    Vec N;
};

// Frame for the arrow at one end of a point list. The direction comes from the neighbouring point;
// where that coincides with the tip, from the nearest point that does not, so a doubled end point
// still gets a sensible arrow. None when every point is the same.
std::optional<ArrowFrame> ArrowFrameAt(std::span<const TPointF> points, bool atStart) {
    if (points.size() < 2) {
        return std::nullopt;
    }
    const TPointF tip = atStart ? points.front() : points.back();
    const std::size_t n = points.size();
    for (std::size_t k = 1; k < n; ++k) {
        const TPointF from = atStart ? points[k] : points[n - 1 - k];
        if (from != tip) {
            const double theta = Angle(from, tip);
            return ArrowFrame{
                ToVec(tip), {std::cos(theta), -std::sin(theta)}, {std::sin(theta), std::cos(theta)}};
        }
    }
    return std::nullopt;
}

double ArrowUnit(std::int32_t lineWidth, std::int32_t arrowSize) {
    double s = 2.0 * lineWidth + 2;
    if (arrowSize == 0) {
        s /= 2;
    } else if (arrowSize == 2) {
        s *= 2;
    }
    return s;
}

// The quadrilateral that covers an arrow head of the style, for hit tests and bounds.
std::array<TPointF, 4> ArrowOutline(const ArrowFrame& f, std::uint8_t style, std::int32_t lineWidth,
                                    std::int32_t arrowSize) {
    const double c = style >= 1 && style <= 3 ? 3.4 : 2.0;
    double e = 2.0 * lineWidth + 2;
    if (arrowSize == 0) {
        e /= 2;
    }
    const double v = lineWidth / 2.0 + (arrowSize == 2 ? 2 * e : e);
    const Vec a = f.T + (lineWidth / 2.0 + 1) * f.U;
    const Vec base = a - (c * v) * f.U;
    return {ToPointF(base + v * f.N), ToPointF(a + v * f.N), ToPointF(a - v * f.N), ToPointF(base - v * f.N)};
}

TArrowHead ArrowHeadOf(const ArrowFrame& f, std::uint8_t style, double s) {
    const Vec& T = f.T;
    const Vec& u = f.U;
    const Vec& n = f.N;
    const Vec R = T + u; // one unit beyond the tip
    const Vec B = T - (3.4 * s) * u;
    TArrowHead head;
    head.Hollow = style == 1 || style == 4 || style == 6 || style == 8;
    switch (style) {
    case 1:
    case 2:
    case 3:
        head.Kind = style == 3 ? TArrowHead::Figure::OpenPolyline : TArrowHead::Figure::Polygon;
        head.Points = {ToPointF(B + (0.9 * s) * n), ToPointF(T), ToPointF(B - (0.9 * s) * n)};
        break;
    case 4:
    case 5:
        head.Kind = TArrowHead::Figure::Circle;
        head.Centre = ToPointF(R - s * u);
        head.Radius = s;
        break;
    case 6:
    case 7:
        head.Kind = TArrowHead::Figure::Polygon;
        head.Points = {ToPointF(R - (2 * s) * u), ToPointF(R - s * u + s * n), ToPointF(R),
                       ToPointF(R - s * u - s * n)};
        break;
    case 8:
    case 9: {
        const Vec back = R - (2 * s) * u;
        head.Kind = TArrowHead::Figure::Polygon;
        head.Points = {ToPointF(back + s * n), ToPointF(back - s * n), ToPointF(R - s * n),
                       ToPointF(R + s * n)};
        break;
    }
    case 10:
        head.Kind = TArrowHead::Figure::Bar;
        head.Points = {ToPointF(R + s * n), ToPointF(R - s * n)};
        break;
    default:
        break;
    }
    return head;
}

// Draws an arrow head in device pixels with the current pen, filled with the colour (or white).
void DrawArrowHead(Canvas& canvas, const TArrowHead& head, TColor colour) {
    canvas.SetBrush({head.Hollow ? clWhite : colour, BrushStyle::Solid});
    std::vector<TPoint> device;
    device.reserve(head.Points.size());
    for (const TPointF p : head.Points) {
        device.push_back(RoundPoint(ToDevice(p)));
    }
    switch (head.Kind) {
    case TArrowHead::Figure::Polygon:
        canvas.Polygon(device);
        break;
    case TArrowHead::Figure::OpenPolyline:
        canvas.Polyline(device);
        break;
    case TArrowHead::Figure::Bar:
        canvas.Line(device[0], device[1]);
        break;
    case TArrowHead::Figure::Circle: {
        // The radius converted with the mean zoom.
        const TPoint c = RoundPoint(ToDevice(head.Centre));
        const ViewTransform& view = State().View;
        const std::int64_t r = RoundHalfEven(head.Radius * (view.ZoomX + view.ZoomY) / 2);
        canvas.Ellipse(SquareAround(c, r));
        break;
    }
    case TArrowHead::Figure::None:
        break;
    }
}

// Page units to device pixels through the canvas's logical mapping.
TPoint LogicalDevice(const Canvas& canvas, TPointF p) {
    return canvas.LogicalToDevice(RoundPoint(p));
}

HitRegion OutlineRegion(const Canvas& canvas, const std::array<TPointF, 4>& quad) {
    const std::array<TPoint, 4> d{LogicalDevice(canvas, quad[0]), LogicalDevice(canvas, quad[1]),
                                  LogicalDevice(canvas, quad[2]), LogicalDevice(canvas, quad[3])};
    return HitRegion::FromPolygon(d);
}

} // namespace

// The band round one segment: a quadrilateral along it joined with squares round both ends, all in
// page units through the canvas's logical mapping.
HitRegion LineSegmentRegion(const Canvas& canvas, TPointF from, TPointF to, int a) {
    const TPoint p1 = RoundPoint(from);
    const TPoint p2 = RoundPoint(to);
    const int d = ((p2.X < p1.X) != (p2.Y < p1.Y)) ? a : -a;
    auto dev = [&canvas](std::int64_t x, std::int64_t y) {
        return canvas.LogicalToDevice(TPoint{RoundHalfEven(double(x)), RoundHalfEven(double(y))});
    };
    const std::array<TPoint, 4> band{dev(std::int64_t{p1.X} - a, std::int64_t{p1.Y} - d),
                                     dev(std::int64_t{p1.X} + a, std::int64_t{p1.Y} + d),
                                     dev(std::int64_t{p2.X} + a, std::int64_t{p2.Y} + d),
                                     dev(std::int64_t{p2.X} - a, std::int64_t{p2.Y} - d)};
    HitRegion region = HitRegion::FromPolygon(band);
    for (const TPoint p : {p1, p2}) {
        const TPoint lt = dev(std::int64_t{p.X} - a, std::int64_t{p.Y} - a);
        const TPoint rb = dev(std::int64_t{p.X} + a, std::int64_t{p.Y} + a);
        region.Unite(HitRegion::FromRect({lt.X, lt.Y, rb.X, rb.Y}));
    }
    return region;
}

TArrowHead ArrowHeadAt(TPointF tip, TPointF from, std::uint8_t style, std::int32_t lineWidth,
                       std::int32_t arrowSize) {
    const std::array<TPointF, 2> points{from, tip};
    const auto frame = ArrowFrameAt(points, false);
    return frame ? ArrowHeadOf(*frame, style, ArrowUnit(lineWidth, arrowSize)) : TArrowHead{};
}

// --- Polyline ------------------------------------------------------------------------------------

TColor TElemPolyline::PrepareStrokes(Canvas& canvas) {
    ApplyPenAndBrush(*this, canvas);
    if (LineStyle > kLastLineStyle) {
        LineStyle = 0;
    }
    return DrawnColor(LineColor);
}

void TElemPolyline::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    const TColor colour = PrepareStrokes(canvas);
    canvas.SetDeviceMapping();
    // The line draws whatever NoLine says: only the Bézier curve leaves its strokes out.
    if (Points.size() >= 2) {
        std::vector<TPoint> device;
        device.reserve(Points.size());
        for (const auto& p : Points) {
            device.push_back(RoundPoint(ToDevice(*p)));
        }
        const QPainterPath path = PolylinePath(device, false);
        const CanvasPen pen = CreateLinePen(colour, ScaleLength(LineWidth), LineWidth, true, true, LineStyle);
        StrokeTwoColour(canvas, path, pen, TwoColour && LineStyle != 0, SecondColor);
        DrawArrows(canvas, colour);
    }
    PrepareHostCanvas(nullptr);
}

template <typename F>
void TElemPolyline::ForEachArrow(F&& f) const {
    if (StartArrow == 0 && EndArrow == 0) {
        return;
    }
    // The heads sit at the first and the last stored point, for a Bézier curve too, whose surplus
    // control points are kept though not drawn.
    const std::vector<TPointF> points = PointValues();
    for (const auto& [style, atStart] : {std::pair{StartArrow, true}, std::pair{EndArrow, false}}) {
        if (style == 0 || style > kLastArrowStyle) {
            continue;
        }
        if (const auto frame = ArrowFrameAt(points, atStart)) {
            f(*frame, style);
        }
    }
}

void TElemPolyline::DrawArrows(Canvas& canvas, TColor colour) {
    canvas.SetPen(CreateLinePen(colour, ScaleLength(LineWidth), LineWidth, true, true, 0));
    const double s = ArrowUnit(LineWidth, ArrowSize);
    ForEachArrow([&](const ArrowFrame& frame, std::uint8_t style) {
        DrawArrowHead(canvas, ArrowHeadOf(frame, style, s), colour);
    });
}

void TElemPolyline::AppendArrowOutlines(std::vector<std::array<TPointF, 4>>& out) const {
    ForEachArrow([&](const ArrowFrame& frame, std::uint8_t style) {
        out.push_back(ArrowOutline(frame, style, LineWidth, ArrowSize));
    });
}

HitRegion TElemPolyline::GetSegmentRegion(Canvas& canvas, bool wide, int index) {
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= Points.size()) {
        return {};
    }
    const int a = HitTolerance(canvas, wide) + RoundHalfEven(LineWidth / 2.0);
    return LineSegmentRegion(canvas, *Points[index], *Points[index + 1], a);
}

HitRegion TElemPolyline::GetHitRegion(Canvas& canvas, bool wide) {
    HitRegion region = Points.empty() ? HitRegion{} : GetAnchorRegion(canvas);
    for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
        region.Unite(GetSegmentRegion(canvas, wide, static_cast<int>(i)));
    }
    std::vector<std::array<TPointF, 4>> outlines;
    AppendArrowOutlines(outlines);
    for (const auto& quad : outlines) {
        region.Unite(OutlineRegion(canvas, quad));
    }
    return region;
}

int TElemPolyline::SegmentAt(Canvas& canvas, TPoint devicePoint) {
    if (Points.size() < 3) {
        return -1;
    }
    for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
        if (GetSegmentRegion(canvas, false, static_cast<int>(i)).Contains(devicePoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TRectF TElemPolyline::GetBounds(Canvas*) {
    TRectF r = PointBox();
    if (State().BoundsWithLineWidth) {
        r = GrowRectF(r, static_cast<float>(std::max(1, RoundHalfEven(LineWidth / 2.0))));
    }
    std::vector<std::array<TPointF, 4>> outlines;
    AppendArrowOutlines(outlines);
    for (const auto& quad : outlines) {
        for (const TPointF p : quad) {
            IncludePoint(r, p);
        }
    }
    return r;
}

TRect TElemPolyline::GetScreenRect(Canvas& canvas) {
    return ScreenRectOf(canvas, GetBounds(&canvas), std::int64_t{HitTolerance(canvas, true)} + LineWidth);
}

// --- Bézier curve ----------------------------------------------------------------------------------

QPainterPath TElemBezier::DevicePath() const {
    const std::size_t drawn = DrawnPointCount(Points.size());
    QPainterPath path;
    if (drawn == 0) {
        return path;
    }
    auto dev = [this](std::size_t i) {
        const TPoint p = RoundPoint(ToDevice(*Points[i]));
        return QPointF(p.X, p.Y);
    };
    path.moveTo(dev(0));
    for (std::size_t i = 1; i + 2 < drawn; i += 3) {
        path.cubicTo(dev(i), dev(i + 1), dev(i + 2));
    }
    return path;
}

void TElemBezier::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    const TColor colour = PrepareStrokes(canvas);
    if ((Selected || canvas.GetPenMode() == PenMode::NotXor) && Points.size() >= 2) {
        // The control polygon, in logical units.
        std::vector<TPoint> logical;
        logical.reserve(Points.size());
        for (const auto& p : Points) {
            logical.push_back(RoundPoint(*p));
        }
        canvas.SetPen(CanvasPen::Cosmetic(0x808080, 0, PenStyle::Dot));
        canvas.SetBrush({clWhite, BrushStyle::Clear});
        canvas.Polyline(logical);
    }
    canvas.SetDeviceMapping();
    // NoLine leaves out both strokes of the curve, not its arrow heads.
    if (!NoLine && DrawnPointCount(Points.size()) > 0) {
        const CanvasPen pen = CreateLinePen(colour, ScaleLength(LineWidth), LineWidth, true, true, LineStyle);
        StrokeTwoColour(canvas, DevicePath(), pen, TwoColour && LineStyle != 0, SecondColor);
    }
    DrawArrows(canvas, colour);
    PrepareHostCanvas(nullptr);
}

HitRegion TElemBezier::GetHitRegion(Canvas& canvas, bool wide) {
    HitRegion region = Points.empty() ? HitRegion{} : GetAnchorRegion(canvas);
    const QPainterPath path = DevicePath();
    if (!path.isEmpty()) {
        // The tolerance as measured on a device-pixel canvas: two pixels plus one, 18 more when wide.
        const int t = kCurveHitPixels + (wide ? 18 : 0);
        const CanvasPen saved = canvas.Pen();
        CanvasPen pen = CreateLinePen(clBlack, SaturateInt32(std::int64_t{2} * t + ScaleLength(LineWidth)),
                                      LineWidth, true, false, 0);
        canvas.SetPen(pen);
        region.Unite(canvas.WidenPathToRegion(path));
        canvas.SetPen(saved);
    }
    std::vector<std::array<TPointF, 4>> outlines;
    AppendArrowOutlines(outlines);
    for (const auto& quad : outlines) {
        region.Unite(OutlineRegion(canvas, quad));
    }
    return region;
}

TRectF TElemBezier::GetBounds(Canvas* canvas) {
    if (State().BoundsByPoints || canvas == nullptr || DrawnPointCount(Points.size()) == 0) {
        return PointBox();
    }
    const TRect box = GetHitRegion(*canvas, false).Bounds();
    const TRect logical = NormalizeRect(canvas->DeviceToLogical(box));
    return {static_cast<float>(logical.Left), static_cast<float>(logical.Top),
            static_cast<float>(logical.Right), static_cast<float>(logical.Bottom)};
}

TRect TElemBezier::GetScreenRect(Canvas& canvas) {
    TRectF box = GrowRectF(PointBox(), LineWidth / 2.0f);
    std::vector<std::array<TPointF, 4>> outlines;
    AppendArrowOutlines(outlines);
    for (const auto& quad : outlines) {
        for (const TPointF p : quad) {
            IncludePoint(box, p);
        }
    }
    TRect rect = ScreenRectOf(canvas, box, std::int64_t{HitTolerance(canvas, true)} + LineWidth);
    if (Points.empty()) {
        return rect;
    }
    // The hit shape is the curve widened in device pixels (GetHitRegion): half the widening pen
    // beyond the control points as the curve's path places them, and one pixel more where the
    // pixel box rounds outwards. At small zooms that reaches past the tolerance in page units.
    TRect points;
    for (const auto& p : Points) {
        const TPoint d = RoundPoint(ToDevice(*p));
        points = UniteScreenRects(
            points, {d.X, d.Y, SaturateInt32(std::int64_t{d.X} + 1), SaturateInt32(std::int64_t{d.Y} + 1)});
    }
    const int pen = std::clamp(SaturateInt32(std::int64_t{2} * kCurveHitPixels + ScaleLength(LineWidth)), 1,
                               kMaxDevicePenWidth);
    rect = UniteScreenRects(rect, InflateRect(points, pen / 2 + 1));
    return UniteScreenRects(rect, GetAnchorRegion(canvas).Bounds());
}

// --- Legacy line -----------------------------------------------------------------------------------

void TElemLine::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    ApplyPenAndBrush(*this, canvas);
    ApplySelectionColour(*this, canvas, false);
    canvas.Line(RoundPoint(P1), RoundPoint(P2));
    PrepareHostCanvas(nullptr);
}

HitRegion TElemLine::GetHitRegion(Canvas& canvas, bool wide) {
    HitRegion region = GetAnchorRegion(canvas);
    region.Unite(
        LineSegmentRegion(canvas, P1, P2, HitTolerance(canvas, wide) + RoundHalfEven(LineWidth / 2.0)));
    return region;
}

TRectF TElemLine::GetBounds(Canvas*) {
    return NormalizeRectF({P1.X, P1.Y, P2.X, P2.Y});
}

TRect TElemLine::GetScreenRect(Canvas& canvas) {
    return ScreenRectOf(canvas, GetBounds(&canvas), std::int64_t{HitTolerance(canvas, true)} + LineWidth + 1);
}

// --- SVG -------------------------------------------------------------------------------------------

namespace {

// The drawn style of a line: patterns 1 to 6, every other value solid as on screen.
int DrawnLineStyle(std::uint8_t style) {
    return style <= kLastLineStyle ? style : 0;
}

} // namespace

void TElemPolyline::WriteSvgArrows(TSVG& svg) const {
    const double s = ArrowUnit(LineWidth, ArrowSize);
    ForEachArrow([&](const ArrowFrame& frame, std::uint8_t style) {
        const TArrowHead head = ArrowHeadOf(frame, style, s);
        const TColor fill = head.Hollow ? clWhite : LineColor;
        switch (head.Kind) {
        case TArrowHead::Figure::Polygon:
            svg.AddPolygon(head.Points, fill, LineColor, LineWidth, 0);
            break;
        case TArrowHead::Figure::OpenPolyline:
        case TArrowHead::Figure::Bar:
            svg.AddPolyline(head.Points, LineColor, LineWidth, 0);
            break;
        case TArrowHead::Figure::Circle:
            svg.AddCircle(head.Centre, head.Radius, fill, LineColor, LineWidth, 0);
            break;
        case TArrowHead::Figure::None:
            break;
        }
    });
}

void TElemPolyline::WriteSvg(TSVG& svg) {
    // As drawn: NoLine takes nothing away from a polyline.
    if (!Visible || Points.size() < 2) {
        return;
    }
    const std::vector<TPointF> points = PointValues();
    const int style = DrawnLineStyle(LineStyle);
    const ScopedValue scale(svg.NumberScale, 100);
    if (TwoColour && style > 0) {
        svg.AddPolyline(points, SecondColor, LineWidth, 0);
    }
    svg.AddPolyline(points, LineColor, LineWidth, style);
    WriteSvgArrows(svg);
}

void TElemBezier::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    const std::size_t drawn = DrawnPointCount(Points.size());
    const std::vector<TPointF> points = PointValues();
    const int style = DrawnLineStyle(LineStyle);
    auto curve = [&](TColor colour, int dashes) {
        svg.BeginPath(std::nullopt, colour, LineWidth, dashes);
        svg.PathMoveTo(points[0]);
        for (std::size_t i = 1; i + 2 < drawn; i += 3) {
            svg.PathCubicTo(points[i], points[i + 1], points[i + 2]);
        }
        svg.EndPath();
    };
    // As drawn: NoLine leaves out the curve, not its arrow heads.
    if (!NoLine && drawn > 0) {
        const ScopedValue scale(svg.NumberScale, 1);
        if (TwoColour && style > 0) {
            curve(SecondColor, 0);
        }
        curve(LineColor, style);
    }
    const ScopedValue scale(svg.NumberScale, 100);
    WriteSvgArrows(svg);
}

} // namespace korvo
