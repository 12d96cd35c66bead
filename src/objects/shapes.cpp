// What the closed shapes share: defaults, the drawing steps, the outline hit shape, bounds, the
// screen rectangle, the tail of the file records and the smooth outline of the ellipse.
#include "objects/shapes.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/penbrush.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

namespace {

// Half-size of the centre mark drawn while dragging, in pixels.
int CrossHalfSize() {
    return std::clamp(RoundHalfEven(4 * State().View.ZoomX), 3, 1 << 16);
}

} // namespace

TElemClosedShape::TElemClosedShape() {
    TElemClosedShape::ApplyDefaults();
}

void TElemClosedShape::ApplyDefaults() {
    TElement::ApplyDefaults();
    const TShapeDefaults& d = State().ShapeDefaults;
    ShapeLineStyle = d.ShapeLineStyle;
    TwoColour = d.TwoColour;
    SecondColor = d.SecondColor;
}

HitRegion TElemClosedShape::AnchorSquare(const Canvas& canvas, TPointF p, int half) {
    const TPoint d = canvas.LogicalToDevice(RoundPoint(p));
    return HitRegion::FromRect(
        {SaturateInt32(std::int64_t{d.X} - half), SaturateInt32(std::int64_t{d.Y} - half),
         SaturateInt32(std::int64_t{d.X} + half), SaturateInt32(std::int64_t{d.Y} + half)});
}

HitRegion TElemClosedShape::GetAnchorRegion(Canvas& canvas) {
    return AnchorSquare(canvas, GetReferencePoint(), 2);
}

// --- Drawing -------------------------------------------------------------------------------------

void TElemClosedShape::DrawShape(Canvas& canvas, const std::optional<TPointF>& centre) {
    if (!Visible) {
        return;
    }
    const ProcessState& state = State();
    // The page drags outlines with a not-xor pen; the shape then marks its centre.
    const bool dragging = canvas.GetPenMode() == PenMode::NotXor;
    if (dragging && centre) {
        canvas.SetDeviceMapping();
        const TPoint c = RoundPoint(ToDevice(*centre));
        const int h = CrossHalfSize();
        canvas.SetPen(CanvasPen::Cosmetic(clBlack));
        canvas.Line({SaturateInt32(std::int64_t{c.X} - h), c.Y},
                    {SaturateInt32(std::int64_t{c.X} + h + 1), c.Y});
        canvas.Line({c.X, SaturateInt32(std::int64_t{c.Y} - h)},
                    {c.X, SaturateInt32(std::int64_t{c.Y} + h + 1)});
    }

    ApplyPenAndBrush(*this, canvas);
    const TColor penColour = DrawnColor(LineColor);
    CanvasBrush brush = canvas.Brush();
    const CanvasBrush savedBrush = brush;
    if (Selected && !NoFill) {
        // A selected fill keeps black and white apart from the other colours.
        brush.Color = FillColor == clBlack   ? state.SelectionColor
                      : FillColor == clWhite ? clWhite
                                             : state.SelectionFillColor;
    }
    if (std::optional<CanvasBrush> hatch = MakeHatchBrush(*this)) {
        hatch->Color = brush.Color;
        brush = *hatch;
    }
    canvas.SetBrush(brush);

    canvas.SetDeviceMapping();
    Outline outline = DeviceOutline();
    if (!outline.closed && !NoFill) {
        // An open arc that is filled is closed by its chord.
        outline.path.closeSubpath();
    }
    // Styles the outline does not know draw solid.
    const int style = ShapeLineStyle >= 0 && ShapeLineStyle <= kLastLineStyle ? ShapeLineStyle : 0;
    const std::int32_t deviceWidth = ScaleLength(LineWidth);

    bool filled = false;
    if (TwoColour && !NoLine && style > 0) {
        // The solid ground in the second colour, which the gaps of the dashed outline show.
        canvas.SetPen(CreateLinePen(SecondColor, deviceWidth, LineWidth, outline.roundPen, true, 0));
        if (NoFill) {
            canvas.StrokePath(outline.path);
        } else {
            canvas.StrokeAndFillPath(outline.path);
            filled = true;
        }
    }
    if (!NoLine) {
        canvas.SetPen(CreateLinePen(penColour, deviceWidth, LineWidth, outline.roundPen, true, style));
        // A fill the two-colour pass has not made is made here, so that a two-colour shape with a
        // solid outline keeps its fill.
        if (!NoFill && !filled) {
            canvas.StrokeAndFillPath(outline.path);
        } else {
            canvas.StrokePath(outline.path);
        }
    } else if (dragging) {
        // A shape without outline still shows where it goes.
        canvas.SetPen(CanvasPen::Cosmetic(state.SelectionColor, 0));
        if (NoFill) {
            canvas.StrokePath(outline.path);
        } else {
            canvas.StrokeAndFillPath(outline.path);
        }
    } else if (!NoFill) {
        canvas.FillPath(outline.path);
    }

    canvas.SetBrush(savedBrush);
    PrepareHostCanvas(nullptr);
}

// --- Hit shape, bounds, screen rectangle ---------------------------------------------------------

HitRegion TElemClosedShape::OutlineHitRegion(Canvas& canvas, bool wide, const QPainterPath& outline,
                                             const QPainterPath& interior) {
    HitRegion region = GetAnchorRegion(canvas);
    // The pen is 2 × tolerance + line width logical units wide, in pixels of the canvas's mapping.
    const std::int64_t logicalWidth = 2 * std::int64_t{HitTolerance(canvas, wide)} + LineWidth;
    const double scale = (std::abs(canvas.ScaleX()) + std::abs(canvas.ScaleY())) / 2;
    CanvasPen pen;
    pen.Geometric = true;
    pen.Width = std::clamp(RoundHalfEven(double(logicalWidth) * scale), 1, kMaxDevicePenWidth);
    pen.Cap = PenCap::Round;
    pen.Join = PenJoin::Round;
    const CanvasPen saved = canvas.Pen();
    canvas.SetPen(pen);
    region.Unite(canvas.WidenPathToRegion(outline));
    canvas.SetPen(saved);
    if (!NoFill && !interior.isEmpty()) {
        region.Unite(HitRegion::FromPath(interior, Qt::WindingFill));
    }
    return region;
}

TRectF TElemClosedShape::BoundsOf(std::span<const TPointF> points) const {
    if (points.empty()) {
        return {};
    }
    const TRectF r = BoxOfPoints(points);
    return State().BoundsWithLineWidth
               ? GrowRectF(r, static_cast<float>(std::max(1, RoundHalfEven(LineWidth / 2.0))))
               : r;
}

TRect TElemClosedShape::GetScreenRect(Canvas& canvas) {
    return ScreenRectOf(canvas, GetBounds(&canvas), std::int64_t{HitTolerance(canvas, true)} + LineWidth);
}

// --- Record tail ---------------------------------------------------------------------------------

void TElemClosedShape::SaveShapeTail(StreamWriter& out) const {
    out.WriteBool(TwoColour);
    out.WriteInt32(SecondColor);
    out.WriteInt32(ShapeLineStyle);
}

TElemClosedShape::ShapeTail TElemClosedShape::ReadShapeTail(StreamReader& in) {
    ShapeTail tail;
    if (State().FileVersion < 70) {
        return tail;
    }
    tail.twoColour = in.ReadBool();
    // A system colour of the platform that wrote the file becomes black.
    tail.secondColor = std::max<TColor>(0, in.ReadInt32());
    tail.lineStyle = in.ReadInt32();
    return tail;
}

void TElemClosedShape::ApplyShapeTail(const ShapeTail& tail) {
    TwoColour = tail.twoColour;
    SecondColor = tail.secondColor;
    ShapeLineStyle = tail.lineStyle;
}

// --- Smooth outline ------------------------------------------------------------------------------

std::vector<TPoint> SmoothOutline(std::span<const TPoint> control, bool closed) {
    std::vector<TPoint> out;
    const std::size_t n = control.size();
    if (n == 0) {
        return out;
    }
    auto add = [&out](TPoint p) {
        if (out.empty() || out.back() != p) {
            out.push_back(p);
        }
    };
    // The piece from the midpoint of a and b over b to the midpoint of b and c.
    auto piece = [&add](TPoint a, TPoint b, TPoint c) {
        const double m0x = (double(a.X) + b.X) / 2, m0y = (double(a.Y) + b.Y) / 2;
        const double m1x = (double(b.X) + c.X) / 2, m1y = (double(b.Y) + c.Y) / 2;
        for (int k = 0; k <= 5; ++k) {
            const double t = k / 5.0;
            const double u = 1 - t;
            add({RoundHalfEven(u * u * m0x + 2 * t * u * b.X + t * t * m1x),
                 RoundHalfEven(u * u * m0y + 2 * t * u * b.Y + t * t * m1y)});
        }
    };
    out.reserve(6 * n + 2);
    if (closed) {
        for (std::size_t i = 0; i < n; ++i) {
            piece(control[i], control[(i + 1) % n], control[(i + 2) % n]);
        }
        return out;
    }
    add(control[0]);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        piece(control[i], control[i + 1], control[i + 2]);
    }
    add(control[n - 1]);
    return out;
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemClosedShape::WriteShapeSvg(const SvgShapeWriter& write) const {
    // Styles the outline does not know draw solid; fill style 1 is the clear brush.
    const int style = ShapeLineStyle >= 0 && ShapeLineStyle <= kLastLineStyle ? ShapeLineStyle : 0;
    const std::optional<TColor> fill = NoFill || FillStyle == 1 ? std::nullopt : std::optional(FillColor);
    if (TwoColour && !NoLine && style > 0) {
        write(fill, SecondColor, 0);
    }
    write(fill, NoLine ? std::nullopt : std::optional(LineColor), style);
}

} // namespace korvo
