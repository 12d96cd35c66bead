// The dimension on screen: extension lines, the dimension line or arc, arrow heads and texts; its
// hit shape, bounds and screen rectangle. Nothing of it exists while dimensions are hidden.
#include "objects/dimension.h"

#include "objects/canvas.h"
#include "objects/lines.h"
#include "objects/penbrush.h"
#include "objects/processstate.h"
#include "objects/svg.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvo {

namespace {

using std::numbers::pi;
// Number of chords that approximate the angle arc for hit testing and bounds; ArcPoints returns
// kArcSegments + 1 points, so the ends LineEnd1 and LineEnd2 are both included.
constexpr int kArcSegments = 48;
// Largest radius in device pixels the arc is drawn with; no page at any zoom comes near it.
constexpr double kMaxDeviceArcRadius = 1e8;

// Maps a page point to device pixels and rounds it to the integer point the canvas line and
// polygon calls take.
TPoint DeviceOf(TPointF p) {
    return RoundPoint(ToDevice(p));
}

// The end of a ray of `length` from p in direction `radians`, with length·cos added to X and
// length·sin added to Y, saturated to the float range so that a huge offset stays finite.
TPointF Offset(TPointF p, double length, double radians) {
    return SaturatedPoint(p.X + length * std::cos(radians), p.Y + length * std::sin(radians));
}

// The filled head at tip p pointing along x (radians, Y downwards on screen).
std::array<TPointF, 3> ArrowHead(TPointF p, double x, double length, double alpha) {
    // Tip first, then the two base corners, each `length` from the tip and turned by ±alpha/2 from
    // x. For example, alpha 30° gives corners 15° either side of the direction.
    return {p, Offset(p, length, x + alpha / 2), Offset(p, length, x - alpha / 2)};
}

// Start direction (radians) and counter-clockwise sweep (radians, 0 .. 2π) of the arc from e1 to e2
// round c.
void ArcSpan(TPointF c, TPointF e1, TPointF e2, double& start, double& sweep) {
    // Worked case: start 5.5 rad and end 0.5 rad give 0.5 − 5.5 = −5, plus 2π ≈ 1.28 rad, so the
    // arc always runs counter-clockwise from e1 to e2.
    start = Angle(c, e1);
    sweep = Angle(c, e2) - start;
    if (sweep < 0) {
        sweep += 2 * pi;
    }
}

} // namespace

QPainterPath TElemDimension::DeviceArc() const {
    QPainterPath path;
    // The arc is drawn 20 page units inside the legs' length |CA|. For example, |CA| 120 at zoom 2
    // gives a 200-pixel radius.
    const double radius = std::nearbyint((Distance(C, A) - 20) * State().View.ZoomX);
    // The negated comparisons also reject NaN. Below one pixel or above the limit, an empty path
    // is returned and Draw strokes nothing.
    if (!(radius >= 1) || !(radius <= kMaxDeviceArcRadius)) {
        return path;
    }
    double start = 0;
    double sweep = 0;
    ArcSpan(C, LineEnd1, LineEnd2, start, sweep);
    const TPoint c = DeviceOf(C);
    const QRectF square(c.X - radius, c.Y - radius, 2 * radius, 2 * radius);
    // arcMoveTo puts the pen on the arc's start point so that arcTo adds no line from the path
    // origin. Both take degrees, converted from ArcSpan's radians.
    path.arcMoveTo(square, start * kDegreesPerRadian);
    path.arcTo(square, start * kDegreesPerRadian, sweep * kDegreesPerRadian);
    return path;
}

std::vector<std::array<TPointF, 3>> TElemDimension::ArrowHeadTriangles() const {
    std::vector<std::array<TPointF, 3>> heads;
    // The style's arrow angle is in degrees and ArrowHead works in radians.
    const double alpha = Style.ArrowAngle / kDegreesPerRadian;
    const double length = Style.ArrowLength;
    auto head = [&](TPointF tip, double x) {
        const std::array<TPointF, 3> h = ArrowHead(tip, x, length, alpha);
        // A head with any non-finite corner is dropped rather than drawn, so far-out layouts give
        // fewer heads instead of bad polygons.
        if (std::all_of(h.begin(), h.end(), IsFinitePoint)) {
            heads.push_back(h);
        }
    };
    if (DimType == dtAngle) {
        const double ca = Distance(C, A);
        // Guards the atan below against legs too short to carry heads; no heads are drawn then.
        if (ca > 1) {
            // Half the angle an arrow of the style's length subtends from C at distance |CA|. Each
            // head is tilted by it toward the arc. For example, length 10 and |CA| 100 give
            // atan(0.1)/2 ≈ 0.05 rad ≈ 2.9°.
            const double c = std::atan(length / ca) / 2;
            const double a = Angle(C, A);
            const double b = Angle(C, B);
            if (ArrowsOutside) {
                head(ArrowTip1, -a + pi / 2 + c);
                head(ArrowTip2, -pi / 2 - b - c);
            } else {
                head(ArrowTip1, -a - pi / 2 - c);
                head(ArrowTip2, pi / 2 - b + c);
            }
        }
    } else {
        // Angle results are negated before they reach ArrowHead. With ArrowsOutside the two
        // directions are exchanged, so each head points away from the measured span instead of
        // into it.
        double x1 = -Angle(A, B);
        double x2 = -Angle(B, A);
        if (ArrowsOutside) {
            std::swap(x1, x2);
        }
        head(ArrowTip2, x2);
        // A radius dimension has a single head, at ArrowTip2.
        if (DimType != dtRadius) {
            head(ArrowTip1, x1);
        }
    }
    return heads;
}

void TElemDimension::Draw(Canvas& canvas) {
    if (!Visible || !State().DimensionsShown) {
        return;
    }
    ApplyPenAndBrush(*this, canvas);
    // The value text must be current before Layout, which measures the texts to place tips, line
    // ends and text positions.
    UpdateValueText();
    Layout();
    const TColor extColour = DrawnColor(Style.ExtLineColor);
    const TColor dimColour = DrawnColor(Style.DimLineColor);
    const int penWidth = ScaleLength(1);

    // The lines, arc and heads are drawn in device pixels with cosmetic pens, so their width does
    // not follow the zoom.
    canvas.SetDeviceMapping();
    canvas.SetPen(CanvasPen::Cosmetic(extColour, penWidth));
    if (DimType == dtLinear) {
        canvas.Line(DeviceOf(ExtEnd1), DeviceOf(A));
        canvas.Line(DeviceOf(ExtEnd2), DeviceOf(B));
    } else if (DimType == dtAngle) {
        const std::array<TPoint, 3> legs{DeviceOf(A), DeviceOf(C), DeviceOf(B)};
        canvas.Polyline(legs);
    }

    canvas.SetPen(CanvasPen::Cosmetic(dimColour, penWidth));
    if (DimType == dtAngle) {
        const QPainterPath arc = DeviceArc();
        if (!arc.isEmpty()) {
            canvas.StrokePath(arc);
        }
    } else {
        canvas.Line(DeviceOf(LineEnd1), DeviceOf(LineEnd2));
    }
    canvas.SetBrush(CanvasBrush{dimColour, BrushStyle::Solid});
    for (const std::array<TPointF, 3>& h : ArrowHeadTriangles()) {
        const std::array<TPoint, 3> d{DeviceOf(h[0]), DeviceOf(h[1]), DeviceOf(h[2])};
        canvas.Polygon(d);
    }
    // Restores the host's page mapping after device-pixel drawing, before the texts, which draw in
    // page units.
    PrepareHostCanvas(nullptr);
    ValueText->Draw(canvas);
    // Tolerance texts are drawn only when they have text; the value text is always drawn.
    for (TElemText* t : {UpperTolText.get(), LowerTolText.get()}) {
        if (!t->Text.isEmpty()) {
            t->Draw(canvas);
        }
    }
}

// --- Hit shape and bounds ------------------------------------------------------------------------

namespace {

// Points along the angle arc in page units.
std::vector<TPointF> ArcPoints(TPointF c, double radius, TPointF e1, TPointF e2) {
    std::vector<TPointF> points;
    // A radius of zero or less, or NaN, gives no points, and so no arc segments in the hit region
    // and no arc in the bounds.
    if (!(radius > 0)) {
        return points;
    }
    double start = 0;
    double sweep = 0;
    ArcSpan(c, e1, e2, start, sweep);
    points.reserve(kArcSegments + 1);
    for (int i = 0; i <= kArcSegments; ++i) {
        const double t = start + sweep * i / kArcSegments;
        // Y is subtracted here, unlike in Offset, so these page points trace the same
        // counter-clockwise-on-screen arc that DeviceArc strokes.
        points.push_back(SaturatedPoint(c.X + radius * std::cos(t), c.Y - radius * std::sin(t)));
    }
    return points;
}

} // namespace

bool TElemDimension::HitTest(Canvas& canvas, int x, int y) {
    // While dimensions are hidden nothing can be hit, so a hidden dimension cannot be picked.
    if (!State().DimensionsShown) {
        return false;
    }
    return TElement::HitTest(canvas, x, y);
}

HitRegion TElemDimension::GetHitRegion(Canvas& canvas, bool wide) {
    if (!State().DimensionsShown) {
        return {};
    }
    UpdateValueText();
    Layout();
    HitRegion region = GetAnchorRegion(canvas);
    // One unit wider than the element's hit tolerance. The region also includes the anchor square
    // round A.
    const int tolerance = HitTolerance(canvas, wide) + 1;
    auto segment = [&](TPointF p, TPointF q) { region.Unite(LineSegmentRegion(canvas, p, q, tolerance)); };
    if (DimType == dtAngle) {
        // Same radius as the drawn arc (|CA| − 20), sampled into 48 chords.
        const std::vector<TPointF> arc = ArcPoints(C, Distance(C, A) - 20, LineEnd1, LineEnd2);
        for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
            segment(arc[i], arc[i + 1]);
        }
        segment(A, C);
        segment(B, C);
    } else {
        segment(LineEnd1, LineEnd2);
        if (DimType == dtLinear) {
            segment(ExtEnd1, A);
            segment(ExtEnd2, B);
        }
    }
    region.Unite(ValueText->GetHitRegion(canvas, wide));
    for (TElemText* t : {UpperTolText.get(), LowerTolText.get()}) {
        if (!t->Text.isEmpty()) {
            region.Unite(t->GetHitRegion(canvas, wide));
        }
    }
    return region;
}

TRectF TElemDimension::GetBounds(Canvas* canvas) {
    UpdateValueText();
    Layout();
    // Bounds are the box of every layout point, plus for the angle type C and the arc samples,
    // plus the corners of the text rectangles that are shown.
    std::vector<TPointF> points{A, B, LineEnd1, LineEnd2, ArrowTip1, ArrowTip2};
    if (DimType == dtLinear) {
        points.push_back(ExtEnd1);
        points.push_back(ExtEnd2);
    } else if (DimType == dtAngle) {
        points.push_back(C);
        const std::vector<TPointF> arc = ArcPoints(C, Distance(C, A) - 20, LineEnd1, LineEnd2);
        points.insert(points.end(), arc.begin(), arc.end());
    }
    auto addBox = [&points](const TRectF& r) {
        points.push_back({r.Left, r.Top});
        points.push_back({r.Right, r.Bottom});
    };
    addBox(ValueText->GetBounds(canvas));
    for (TElemText* t : {UpperTolText.get(), LowerTolText.get()}) {
        if (!t->Text.isEmpty()) {
            addBox(t->GetBounds(canvas));
        }
    }
    return BoxOfPoints(points);
}

TRect TElemDimension::GetScreenRect(Canvas& canvas) {
    // An empty rectangle while dimensions are hidden, so a hidden dimension invalidates nothing
    // and takes no part in culling or band selection.
    if (!State().DimensionsShown) {
        return {};
    }
    return TElement::GetScreenRect(canvas);
}

// --- SVG -------------------------------------------------------------------------------------------

void TElemDimension::WriteSvg(TSVG& svg) {
    if (!Visible || !State().DimensionsShown) {
        return;
    }
    // The layout is derived from the stored points, as for drawing.
    UpdateValueText();
    Layout();
    const ScopedValue scale(svg.NumberScale, 100);
    if (DimType == dtLinear) {
        svg.AddLine(ExtEnd1, A, Style.ExtLineColor, 1);
        svg.AddLine(ExtEnd2, B, Style.ExtLineColor, 1);
    } else if (DimType == dtAngle) {
        svg.AddLine(A, C, Style.ExtLineColor, 1);
        svg.AddLine(C, B, Style.ExtLineColor, 1);
    }
    if (DimType == dtAngle) {
        const double radius = Distance(C, A) - 20;
        if (radius > 0 && std::isfinite(radius)) {
            double start = 0;
            double sweep = 0;
            ArcSpan(C, LineEnd1, LineEnd2, start, sweep);
            svg.BeginPath(std::nullopt, Style.DimLineColor, 1, 0);
            svg.PathMoveTo(LineEnd1);
            // The large-arc flag is set when the counter-clockwise sweep exceeds half a turn, so
            // the SVG arc takes the same way round as on screen.
            svg.PathArcTo(radius, radius, sweep > pi, LineEnd2);
            svg.EndPath();
        }
    } else {
        svg.AddLine(LineEnd1, LineEnd2, Style.DimLineColor, 1);
    }
    for (const std::array<TPointF, 3>& h : ArrowHeadTriangles()) {
        svg.AddPolygon(h, Style.DimLineColor, Style.DimLineColor, 1, 0);
    }
    // The tolerance texts stay out of the picture file.
    ValueText->WriteSvg(svg);
}

} // namespace korvo
