#include "editor/snapping.h"

#include "editor/page.h"

#include <cmath>
#include <numbers>

namespace korvo {

namespace {

bool GridActive(const TEditor& page, bool ctrl) {
    return page.Snap->GridSnap && !ctrl && page.Grid > 0;
}

float SnapCoordinate(float p, float zero, double grid) {
    const double origin = zero - std::trunc(zero / grid) * grid;
    return float(std::nearbyint((p - origin) / grid) * grid + origin);
}

float SnapToUnit(float p, float zero) {
    const double fraction = zero - std::trunc(zero);
    return float(std::nearbyint(p - fraction) + fraction);
}

// The incoming offset pulled onto the guide lines of one axis: each edge is tested against every
// line with the incoming offset; the last match wins.
float PullOntoGuides(const TGuideList& guides, float d, std::initializer_list<float> edges, double zoom,
                     double tolerance) {
    float out = d;
    for (const auto& guide : guides) {
        for (const float edge : edges) {
            const double h = double(d) + edge - guide->Position;
            if (tolerance > std::abs(h * zoom)) {
                out = float(d - h);
            }
        }
    }
    return out;
}

} // namespace

TPointF SnapPoint(const TEditor& page, TPointF p, bool ctrl) {
    if (GridActive(page, ctrl)) {
        const double g = page.Grid;
        return {SnapCoordinate(p.X, page.ZeroPoint.X, g), SnapCoordinate(p.Y, page.ZeroPoint.Y, g)};
    }
    return {SnapToUnit(p.X, page.ZeroPoint.X), SnapToUnit(p.Y, page.ZeroPoint.Y)};
}

TPointF SnapDelta(const TEditor& page, TPointF d, bool ctrl) {
    if (!GridActive(page, ctrl)) {
        return d;
    }
    const double g = page.Grid;
    return {float(std::nearbyint(d.X / g) * g), float(std::nearbyint(d.Y / g) * g)};
}

double GuideTolerance(const TEditor& page) {
    double tolerance = 20;
    if (page.Snap->GridSnap) {
        const double grid = std::nearbyint(double(page.Grid) * page.Zoom);
        if (grid > 20) {
            tolerance = grid;
        }
    }
    return tolerance;
}

TPointF GuideMagnet(const TEditor& page, TPointF d, const TRectF& frame, bool ctrl) {
    if (page.Display->GuidesHidden || ctrl) {
        return d;
    }
    const double t = GuideTolerance(page);
    return {PullOntoGuides(page.VerticalGuides, d.X, {frame.Left, frame.Right}, page.Zoom, t),
            PullOntoGuides(page.HorizontalGuides, d.Y, {frame.Top, frame.Bottom}, page.Zoom, t)};
}

TPointF GuideMagnet(const TEditor& page, TPointF d, TPointF node, bool ctrl) {
    if (page.Display->GuidesHidden || ctrl) {
        return d;
    }
    const double t = GuideTolerance(page);
    return {PullOntoGuides(page.VerticalGuides, d.X, {node.X}, page.Zoom, t),
            PullOntoGuides(page.HorizontalGuides, d.Y, {node.Y}, page.Zoom, t)};
}

TPointF AngleSnap(const TEditor& page, TPointF p, TPointF previous, bool shift, bool ctrl) {
    const int setting = page.Snap->AngleSnap;
    if (!shift && setting > 0) {
        const double step = setting / 10.0;
        const double theta = Angle(previous, p) * 180.0 / std::numbers::pi;
        const double l = std::nearbyint(theta / step) * step;
        if (l == 90 || l == 270) {
            p.X = previous.X;
        } else {
            const double m = l * std::numbers::pi / 180.0;
            if ((l > 45 && l < 135) || (l > 235 && l < 315)) {
                p.X = float(previous.X - (p.Y - previous.Y) / std::tan(m));
            } else {
                p.Y = float(previous.Y - std::tan(m) * (p.X - previous.X));
            }
        }
    }
    return SnapPoint(page, p, ctrl);
}

double SnapRotationAngle(double radians, int setting, bool ctrl) {
    const double step = (setting < 1 || ctrl) ? 0.1 : setting / 10.0;
    const double degrees = radians * 180.0 / std::numbers::pi;
    return std::nearbyint(degrees / step) * step * std::numbers::pi / 180.0;
}

// --- Connection marks ------------------------------------------------------------------------------

void TConnectionMarks::Add(TPointF p) {
    for (const TPointF& q : new_) {
        if (SamePoint(p, q)) {
            return;
        }
    }
    new_.push_back(p);
}

void TConnectionMarks::Refresh() {
    shown_.clear();
    for (const TPointF& p : new_) {
        bool known = false;
        for (const TPointF& q : shown_) {
            known = known || SamePoint(p, q);
        }
        if (!known) {
            shown_.push_back(p);
        }
    }
    new_.clear();
}

void TConnectionMarks::Clear() {
    new_.clear();
    shown_.clear();
}

void TConnectionMarks::Paint(Canvas&) const {
    // Drawn with the drag images (to do).
}

// --- Rubber band (to do: collecting and applying) ----------------------------------------------------

void TRubberBand::Collect(TEditor&) {
    Clear();
}

void TRubberBand::Clear() {
    connectionPoints_.clear();
    foreignPoints_.clear();
    owners_.clear();
}

bool TRubberBand::IsForeignPoint(TPointF p) const {
    for (const TPointF* q : foreignPoints_) {
        if (SamePoint(*q, p)) {
            return true;
        }
    }
    return false;
}

void TRubberBand::Apply(TEditor&, TPointF) {}

// --- Connection snap (to do) -------------------------------------------------------------------------

bool ConnectionSnap(TEditor&, TPointF&, const ConnectionSnapExclusions&) {
    return false;
}

bool ConnectionSnapMove(TEditor&, TPointF&, const TPointRefs&, const ConnectionSnapExclusions&,
                        TConnectionMarks*) {
    return false;
}

// --- Aligning (to do) ----------------------------------------------------------------------------------

TPointF AlignSelectionToGrid(TEditor&, bool, TRubberBand*) {
    return {};
}

TPointF AlignObjectToGrid(TEditor&, TElement&, bool) {
    return {};
}

} // namespace korvo
