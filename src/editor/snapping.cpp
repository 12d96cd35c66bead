/*
 * Gathers the editor's snapping rules: grid and whole-unit rounding of points and offsets, the
 * pull of an offset onto guide lines, angle and rotation steps, and the catching of moved points
 * on other objects' connection points. TConnectionCandidates lays a uniform grid of cells over the
 * bounds of the measured objects, so connection snapping asks only the objects near a point.
 * TRubberBand works in stages: Collect records the points of unselected lines that sit on the
 * selection's connection points, MoveForeignPoints moves them with the selection, and Apply merges
 * the points that then coincide. TConnectionMarks keeps the caught points for painting. The align
 * functions shift the selection or a single object so that its reference point lies on the grid.
 */
#include "editor/snapping.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {

namespace {

// The grid counts only when it is switched on, ctrl is up and the grid is positive. Requiring a
// positive grid also keeps the divisions below from dividing by zero.
bool GridActive(const TEditor& page, bool ctrl) {
    return page.Snap->GridSnap && !ctrl && page.Grid > 0;
}

// origin is the zero point reduced modulo the grid, so the grid lines pass through the zero point.
// Example: zero 13 and grid 10 give origin 3, and p 27.4 becomes nearbyint(2.44)·10 + 3 = 23.
// Under the default rounding mode a point exactly halfway goes to the even step.
float SnapCoordinate(float p, float zero, double grid) {
    const double origin = zero - std::trunc(zero / grid) * grid;
    return float(std::nearbyint((p - origin) / grid) * grid + origin);
}

// Without a grid, a point still rounds to whole units, shifted by the zero point's fractional
// part. Example: zero 0.25 and p 3.9 give nearbyint(3.65) + 0.25 = 4.25.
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
            // h is how far the moved edge lies past the guide in page units, and h·zoom is the
            // same distance in device pixels. Example: edge 100, d 7, guide 110 and zoom 2 give h
            // = −3, which is 6 pixels and within a tolerance of 20, so the result is 10 and the
            // edge lands on the guide.
            const double h = double(d) + edge - guide->Position;
            if (tolerance > std::abs(h * zoom)) {
                out = float(d - h);
            }
        }
    }
    return out;
}

} // namespace

// A point comes back rounded in both modes: to the grid through the zero point, or to whole units
// when the grid is off.
TPointF SnapPoint(const TEditor& page, TPointF p, bool ctrl) {
    if (GridActive(page, ctrl)) {
        const double g = page.Grid;
        return {SnapCoordinate(p.X, page.ZeroPoint.X, g), SnapCoordinate(p.Y, page.ZeroPoint.Y, g)};
    }
    return {SnapToUnit(p.X, page.ZeroPoint.X), SnapToUnit(p.Y, page.ZeroPoint.Y)};
}

// An offset has no origin, so it snaps to whole grid steps without the zero point. Unlike
// SnapPoint, it passes through unrounded when the grid is off. Example: grid 5 and d.X 12.6 give
// nearbyint(2.52)·5 = 15.
TPointF SnapDelta(const TEditor& page, TPointF d, bool ctrl) {
    if (!GridActive(page, ctrl)) {
        return d;
    }
    const double g = page.Grid;
    return {float(std::nearbyint(d.X / g) * g), float(std::nearbyint(d.Y / g) * g)};
}

// The tolerance is in device pixels: 20, or the zoomed grid step when grid snapping is on and that
// step is larger. ctrl plays no part here. Example: grid 10 at zoom 3 gives 30, and at zoom 1 the
// tolerance stays 20.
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

// Left and right edges are tested against the vertical guides, top and bottom edges against the
// horizontal ones. Hidden guides or ctrl return the offset unchanged.
TPointF GuideMagnet(const TEditor& page, TPointF d, const TRectF& frame, bool ctrl) {
    if (page.Display->GuidesHidden || ctrl) {
        return d;
    }
    const double t = GuideTolerance(page);
    return {PullOntoGuides(page.VerticalGuides, d.X, {frame.Left, frame.Right}, page.Zoom, t),
            PullOntoGuides(page.HorizontalGuides, d.Y, {frame.Top, frame.Bottom}, page.Zoom, t)};
}

// The same pull, tested with the node's own coordinates only.
TPointF GuideMagnet(const TEditor& page, TPointF d, TPointF node, bool ctrl) {
    if (page.Display->GuidesHidden || ctrl) {
        return d;
    }
    const double t = GuideTolerance(page);
    return {PullOntoGuides(page.VerticalGuides, d.X, {node.X}, page.Zoom, t),
            PullOntoGuides(page.HorizontalGuides, d.Y, {node.Y}, page.Zoom, t)};
}

// The setting is in tenths of a degree, so 150 gives 15° steps. The direction from previous to p
// is rounded to a step, then p is moved along one axis onto that direction. Shift skips the angle
// steps, and the result goes through SnapPoint in every case.
TPointF AngleSnap(const TEditor& page, TPointF p, TPointF previous, bool shift, bool ctrl) {
    const int setting = page.Snap->AngleSnap;
    if (!shift && setting > 0) {
        const double step = setting / 10.0;
        const double theta = Angle(previous, p) * 180.0 / std::numbers::pi;
        const double l = std::nearbyint(theta / step) * step;
        // The tangent has no finite value at 90° and 270°, so X is copied instead.
        if (l == 90 || l == 270) {
            p.X = previous.X;
        } else {
            const double m = l * std::numbers::pi / 180.0;
            // Near-vertical directions keep Y and solve for X, and the others keep X and solve for
            // Y. This way the only division is by a tangent whose size exceeds one.
            if ((l > 45 && l < 135) || (l > 235 && l < 315)) {
                p.X = float(previous.X - (p.Y - previous.Y) / std::tan(m));
            } else {
                p.Y = float(previous.Y - std::tan(m) * (p.X - previous.X));
            }
        }
    }
    return SnapPoint(page, p, ctrl);
}

// Rounds in degrees and converts back to radians. Example: setting 50 and 0.8 rad (45.84°) give
// 9·5 = 45°, or 0.785 rad. A setting below 1, or ctrl, uses 0.1° steps.
double SnapRotationAngle(double radians, int setting, bool ctrl) {
    const double step = (setting < 1 || ctrl) ? 0.1 : setting / 10.0;
    const double degrees = radians * 180.0 / std::numbers::pi;
    return std::nearbyint(degrees / step) * step * std::numbers::pi / 180.0;
}

// --- Connection marks ------------------------------------------------------------------------------

void TConnectionMarks::Add(TPointF p) {
    // Duplicates among the new points are dropped when they are added.
    for (const TPointF& q : new_) {
        if (SamePoint(p, q)) {
            return;
        }
    }
    new_.push_back(p);
}

// The shown set is replaced, not extended, so a mark from an earlier refresh disappears unless it
// was caught again.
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

void PaintConnectionMark(Canvas& canvas, TPointF p) {
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    const PenMode mode = canvas.GetPenMode();
    // NotXor drawn twice over the same pixels restores them. The caller's pen, brush and mode are
    // saved first and put back after the square is drawn.
    canvas.SetPen(CanvasPen::Cosmetic(clRed));
    canvas.SetBrush({clWhite, BrushStyle::Clear});
    canvas.SetPenMode(PenMode::NotXor);
    // The half-width is 5 device pixels expressed in page units, and at least 3.
    const int half = std::max(3, DeviceToPageLength(canvas, 5));
    canvas.Rectangle(SquareAround(RoundPoint(p), half));
    canvas.SetPenMode(mode);
    canvas.SetBrush(brush);
    canvas.SetPen(pen);
}

void TConnectionMarks::Paint(Canvas& canvas) const {
    for (const TPointF& p : shown_) {
        PaintConnectionMark(canvas, p);
    }
}

// --- Connection candidates ---------------------------------------------------------------------------

namespace {

// Cells are at least this many page units wide; an object meeting more cells than kMaxCellsPerObject
// is tested by every query instead.
constexpr float kMinCell = 32;
// The cell size is at least extent / 512, so a wide extent widens the cells instead of multiplying
// them.
constexpr int kMaxCellsPerAxis = 512;
constexpr std::int64_t kMaxCellsPerObject = 64;

// Closed intervals: rectangles that only touch at an edge count as meeting.
bool Meets(const TRectF& a, const TRectF& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Non-finite bounds cannot be mapped to a cell, so such objects go to large_ and are tested by
// every query.
bool IsFiniteRect(const TRectF& r) {
    return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom);
}

} // namespace

void TConnectionCandidates::Clear() {
    entries_.clear();
    cellStart_.clear();
    cellItems_.clear();
    large_.clear();
    seen_.clear();
    // columns_ of zero marks an index without cells, which Query checks before reading cellStart_.
    columns_ = rows_ = 0;
}

// Clamped, so coordinates before the origin or beyond the last column fall into a border cell.
// Both Build and Query rely on this for far-away objects.
int TConnectionCandidates::Column(float x) const {
    const double c = std::floor((double(x) - origin_.X) / cell_);
    return int(std::clamp(c, 0.0, double(columns_ - 1)));
}

int TConnectionCandidates::Row(float y) const {
    const double r = std::floor((double(y) - origin_.Y) / cell_);
    return int(std::clamp(r, 0.0, double(rows_ - 1)));
}

// Describes applies the same rule, so an index built with one skipSelected value does not answer
// for the other.
bool TConnectionCandidates::Measures(const TEditor& page, const TElement& e) const {
    return page.InCurrentLayer(e) && !(skipSelected_ && e.Selected);
}

void TConnectionCandidates::Build(TEditor& page, bool skipSelected) {
    Clear();
    skipSelected_ = skipSelected;
    Canvas& canvas = page.SharedCanvas();
    page.PrepareCanvas(canvas);
    // entries_ runs parallel to page.Objects. Slot i holds object i and its normalized bounds, or
    // a null element when that object is not measured, so query results are indices into
    // page.Objects.
    entries_.resize(page.Objects.size());
    // The cells cover the measured objects, but not much beyond the sheet: an object far away
    // (from a damaged file, say) falls into a border cell and does not stretch every cell.
    const double sheetW = 10.0 * page.PageWidth;
    const double sheetH = 10.0 * page.PageHeight;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        TElement& e = *page.Objects[i];
        if (!Measures(page, e)) {
            continue;
        }
        const TRectF b = NormalizeRectF(e.GetBounds(&canvas));
        entries_[i] = {&e, b};
        if (!IsFiniteRect(b)) {
            continue;
        }
        left = any ? std::min(left, double(b.Left)) : double(b.Left);
        top = any ? std::min(top, double(b.Top)) : double(b.Top);
        right = any ? std::max(right, double(b.Right)) : double(b.Right);
        bottom = any ? std::max(bottom, double(b.Bottom)) : double(b.Bottom);
        any = true;
    }
    // Example: page width 297 gives sheetW 2970, so the X range is clamped to −2970 … 5940. right
    // and bottom are kept at or beyond left and top, so the extent is never negative. With no
    // measured objects, everything stays 0 and one cell results.
    left = std::max(left, -sheetW);
    top = std::max(top, -sheetH);
    right = std::max(left, std::min(right, 2 * sheetW));
    bottom = std::max(top, std::min(bottom, 2 * sheetH));
    const double extent = std::max(right - left, bottom - top);
    // Example: an extent of 32768 gives cells of 64 units, while a small extent keeps the 32-unit
    // minimum. The +1 in the counts leaves a column for a right edge that lies exactly on the last
    // boundary.
    cell_ = float(std::max<double>(kMinCell, extent / kMaxCellsPerAxis));
    origin_ = {float(left), float(top)};
    columns_ = std::max(1, int(std::ceil((right - left) / cell_)) + 1);
    rows_ = std::max(1, int(std::ceil((bottom - top) / cell_)) + 1);

    // Two passes: count the objects of each cell, then place them.
    const auto cellsOf = [this](const TRectF& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = Column(b.Left);
        c1 = Column(b.Right);
        r0 = Row(b.Top);
        r1 = Row(b.Bottom);
        // The cell count is computed in 64 bits so that a huge span cannot overflow.
        return std::int64_t(c1 - c0 + 1) * (r1 - r0 + 1) <= kMaxCellsPerObject;
    };
    const std::size_t cellCount = std::size_t(columns_) * std::size_t(rows_);
    // cellStart_ is a prefix-sum table: cell k's items end up in cellItems_[cellStart_[k] ..
    // cellStart_[k+1]). Counts are stored at k+1, so the running sum turns them into start
    // offsets. Example: counts [0,2,0,1] become [0,2,2,3].
    cellStart_.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        int c0, c1, r0, r1;
        if (entry.Element == nullptr) {
            continue;
        }
        if (!IsFiniteRect(entry.Bounds) || !cellsOf(entry.Bounds, c0, c1, r0, r1)) {
            large_.push_back(std::uint32_t(i));
            continue;
        }
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                ++cellStart_[std::size_t(r) * columns_ + c + 1];
            }
        }
    }
    for (std::size_t k = 0; k < cellCount; ++k) {
        cellStart_[k + 1] += cellStart_[k];
    }
    cellItems_.resize(cellStart_[cellCount]);
    // fill holds each cell's next free slot, starting at its start offset. The second pass must
    // make the same cellsOf decisions as the first, so that the slots fill cellItems_ exactly.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        int c0, c1, r0, r1;
        if (entry.Element == nullptr || !IsFiniteRect(entry.Bounds) ||
            !cellsOf(entry.Bounds, c0, c1, r0, r1)) {
            continue;
        }
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                cellItems_[fill[std::size_t(r) * columns_ + c]++] = std::uint32_t(i);
            }
        }
    }
    // One stamp per entry lets Query test an object only once, even when it sits in several cells.
    seen_.assign(entries_.size(), 0);
    query_ = 0;
}

// Compares only the object count, the skip flag and which object each slot holds, not the bounds.
bool TConnectionCandidates::Describes(const TEditor& page, bool skipSelected) const {
    if (entries_.size() != page.Objects.size() || skipSelected != skipSelected_) {
        return false;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TElement* e = page.Objects[i].get();
        if (entries_[i].Element != (Measures(page, *e) ? e : nullptr)) {
            return false;
        }
    }
    return true;
}

// The sort returns the indices in ascending order, so callers visit candidates in page list order,
// just as a full scan would.
void TConnectionCandidates::Query(const TRectF& r, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (entries_.empty() || !IsFiniteRect(r)) {
        return;
    }
    if (++query_ == 0) { // the stamps went round: forget them all
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const auto consider = [&](std::uint32_t i) {
        if (seen_[i] != query_) {
            seen_[i] = query_;
            if (Meets(entries_[i].Bounds, r)) {
                out.push_back(i);
            }
        }
    };
    if (columns_ > 0) {
        const int c0 = Column(r.Left), c1 = Column(r.Right), r0 = Row(r.Top), r1 = Row(r.Bottom);
        for (int row = r0; row <= r1; ++row) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t k = std::size_t(row) * columns_ + c;
                for (std::uint32_t j = cellStart_[k]; j < cellStart_[k + 1]; ++j) {
                    consider(cellItems_[j]);
                }
            }
        }
    }
    for (const std::uint32_t i : large_) {
        consider(i);
    }
    std::sort(out.begin(), out.end());
}

// --- Rubber band -------------------------------------------------------------------------------------

namespace {

// The points of an unselected object that a rubber band may drag along: every point of a polyline,
// both ends of a legacy line, the ends of a Bézier curve, the centre of a solder point.
void AppendBandPoints(TElement& e, TPointRefs& out) {
    switch (e.TypeCode) {
    case tcPolyline:
        if (auto* line = dynamic_cast<TElemPolyline*>(&e)) {
            AppendPointRefs(line->Points, out);
        }
        break;
    case tcBezier:
        // A curve's inner points stay put, and a curve with a single point adds it only once.
        if (auto* curve = dynamic_cast<TElemBezier*>(&e); curve != nullptr && !curve->Points.empty()) {
            out.push_back(curve->Points.front().get());
            if (curve->Points.size() > 1) {
                out.push_back(curve->Points.back().get());
            }
        }
        break;
    case tcLine:
        if (auto* line = dynamic_cast<TElemLine*>(&e)) {
            out.push_back(&line->P1);
            out.push_back(&line->P2);
        }
        break;
    case tcSolderPoint:
        if (auto* dot = dynamic_cast<TElemSolderPoint*>(&e)) {
            out.push_back(&dot->Center);
        }
        break;
    default:
        break;
    }
}

// The catch test of connection points uses the page's own zoom, whichever page set the view last.
class PageZoom {
public:
    // Both view zoom axes take this page's zoom for the object's lifetime.
    explicit PageZoom(const TEditor& page)
        : x_(State().View.ZoomX, double(page.Zoom)), y_(State().View.ZoomY, double(page.Zoom)) {}

private:
    ScopedValue<double> x_;
    ScopedValue<double> y_;
};

} // namespace

void TRubberBand::Collect(TEditor& page) {
    Clear();
    const PageZoom zoom(page);
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            // connectionPoints_ is gathered even when rubber banding is off.
            e->GetConnectionPoints(connectionPoints_);
        }
    }
    if (!page.Snap->RubberBand || connectionPoints_.empty()) {
        return;
    }
    // The connection points by X, so that each candidate point finds its partners by a search.
    std::vector<TPointF> sorted;
    sorted.reserve(connectionPoints_.size());
    for (const TPointF* p : connectionPoints_) {
        // Non-finite points are left out because they would break the ordering the search depends
        // on.
        if (IsFinitePoint(*p)) {
            sorted.push_back(*p);
        }
    }
    std::sort(sorted.begin(), sorted.end(), [](TPointF a, TPointF b) { return a.X < b.X; });
    // The comparator yields the first point with X > q.X − 1, and the scan stops at q.X + 1. Only
    // that strip is compared with SamePoint.
    const auto coincides = [&sorted](TPointF q) {
        auto it = std::lower_bound(sorted.begin(), sorted.end(), q.X - 1,
                                   [](TPointF a, float x) { return a.X <= x; });
        for (; it != sorted.end() && it->X < q.X + 1; ++it) {
            if (SamePoint(*it, q)) {
                return true;
            }
        }
        return false;
    };
    TPointRefs points;
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected || !page.InCurrentLayer(*e)) {
            continue;
        }
        points.clear();
        AppendBandPoints(*e, points);
        bool owner = false;
        // Each band point that coincides is recorded, so one object can contribute several points,
        // and it is listed once as an owner.
        for (TPointF* p : points) {
            if (coincides(*p)) {
                foreignPoints_.push_back(p);
                owner = true;
            }
        }
        if (owner && e->TypeCode != tcComponent) {
            owners_.push_back(e.get());
        }
    }
}

void TRubberBand::Clear() {
    connectionPoints_.clear();
    foreignPoints_.clear();
    owners_.clear();
    // Also drops the candidate index, so the next Candidates call rebuilds it.
    candidates_.Clear();
}

// Compares positions rather than pointers, so a catch that lands on a point the band is dragging
// along is recognised.
bool TRubberBand::IsForeignPoint(TPointF p) const {
    for (const TPointF* q : foreignPoints_) {
        if (SamePoint(*q, p)) {
            return true;
        }
    }
    return false;
}

const TConnectionCandidates& TRubberBand::Candidates(TEditor& page, bool skipSelected) const {
    // Rebuilt lazily, only when the index is empty or no longer matches the page's objects and
    // skip flag.
    if (candidates_.Empty() || !candidates_.Describes(page, skipSelected)) {
        candidates_.Build(page, skipSelected);
    }
    return candidates_;
}

void TRubberBand::MoveForeignPoints(TEditor& page, TPointF d) {
    if (foreignPoints_.empty() || (d.X == 0 && d.Y == 0)) {
        return;
    }
    // Each owner is invalidated both before and after the move, so its old area and its new area
    // are repainted. NodesChanged is called because the points were written directly through the
    // stored pointers.
    for (TElement* owner : owners_) {
        page.InvalidateObject(*owner);
    }
    for (TPointF* p : foreignPoints_) {
        p->X += d.X;
        p->Y += d.Y;
    }
    for (TElement* owner : owners_) {
        owner->NodesChanged();
        page.InvalidateObject(*owner);
    }
    // The owners' bounds have changed, so the index is cleared.
    candidates_.Clear();
}

namespace {

// Merges consecutive SamePoint points of a polyline; of each run the first point stays, and takes
// the position of a point of the run that followed the move, so that the end stays on its pin.
void MergeEqualNeighbours(TElemPolyline& line, const TPointRefs& moved) {
    const auto wasMoved = [&moved](const TPointF* p) {
        return std::find(moved.begin(), moved.end(), p) != moved.end();
    };
    TPointList& points = line.Points;
    std::size_t kept = 0;
    // kept is the last retained point. Each later point either merges into it or is swapped to
    // kept+1. Example: A, B, B′, C, where B′ moved onto B, gives B the position of B′, and the
    // list becomes A, B, C.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (SamePoint(*points[kept], *points[i])) {
            if (wasMoved(points[i].get()) && !wasMoved(points[kept].get())) {
                *points[kept] = *points[i];
            }
            continue;
        }
        ++kept;
        if (kept != i) {
            std::swap(points[kept], points[i]);
        }
    }
    // resize destroys the points that were swapped past kept, which is why the stored point
    // pointers go stale.
    if (!points.empty()) {
        points.resize(kept + 1);
    }
}

} // namespace

// Moves the band points, then merges coincident neighbours in polyline owners. Polylines left with
// fewer than two points are deselected, repainted and cleared as the hover link before they are
// erased from page.Objects.
void TRubberBand::Apply(TEditor& page, TPointF d) {
    MoveForeignPoints(page, d);
    std::vector<const TElement*> emptied;
    for (TElement* owner : owners_) {
        if (owner->TypeCode != tcPolyline) {
            continue;
        }
        auto* line = dynamic_cast<TElemPolyline*>(owner);
        if (line == nullptr) {
            continue;
        }
        MergeEqualNeighbours(*line, foreignPoints_);
        if (line->Points.size() < 2) {
            emptied.push_back(owner);
        }
    }
    // The points handed out are gone with the merged ones.
    Clear();
    if (emptied.empty()) {
        return;
    }
    for (const TElement* e : emptied) {
        for (const TElementPtr& object : page.Objects) {
            if (object.get() == e) {
                page.SelectObject(*object, false);
                page.InvalidateObject(*object);
                if (page.HoverLink == e) {
                    page.HoverLink = nullptr;
                    page.HoverLinkKind = 0;
                }
            }
        }
    }
    std::erase_if(page.Objects, [&emptied](const TElementPtr& object) {
        return std::find(emptied.begin(), emptied.end(), object.get()) != emptied.end();
    });
    page.Repaint();
}

// --- Connection snap -----------------------------------------------------------------------------------

namespace {

// From cuts the list: only objects before that index can catch a point.
bool Excluded(const TEditor& page, std::size_t index, const TElement& e,
              const ConnectionSnapExclusions& exclude) {
    if (!page.InCurrentLayer(e) || (exclude.Selected && e.Selected) || &e == exclude.Object ||
        index >= exclude.From) {
        return true;
    }
    // The object being created is the last one.
    return page.CreationInProgress && index + 1 == page.Objects.size();
}

// Asks one candidate; a point caught on a foreign point of the band does not count.
bool SnapToCandidate(TElement& e, TPointF& p, const ConnectionSnapExclusions& exclude) {
    // Works on a copy, so a rejected catch leaves p untouched.
    TPointF probe = p;
    if (!e.SnapToConnection(probe)) {
        return false;
    }
    if (exclude.Band != nullptr && exclude.Band->IsForeignPoint(probe)) {
        return false;
    }
    p = probe;
    return true;
}

} // namespace

// The first object in list order that catches p wins, and only then is p changed.
bool ConnectionSnap(TEditor& page, TPointF& p, const ConnectionSnapExclusions& exclude) {
    if (!page.Snap->ConnectionSnap) {
        return false;
    }
    const PageZoom zoom(page);
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        TElement& e = *page.Objects[i];
        if (!Excluded(page, i, e, exclude) && SnapToCandidate(e, p, exclude)) {
            return true;
        }
    }
    return false;
}

// Only the first moved point that is caught sets d, to the offset that puts that point on the
// caught position. The other points are not tested further. Example: a point at (10,10) with d
// (3,0) caught at (14,10) gives d (4,0).
bool ConnectionSnapMove(TEditor& page, TPointF& d, const TPointRefs& points,
                        const ConnectionSnapExclusions& exclude, TConnectionMarks* marks) {
    if (marks != nullptr) {
        marks->ClearNew();
    }
    if (!page.Snap->ConnectionSnap || points.empty()) {
        return false;
    }
    const PageZoom zoom(page);
    // The other objects' bounds: the gesture's measurement when it has one, else measured now.
    TConnectionCandidates measuredNow;
    const TConnectionCandidates* candidates = exclude.Candidates;
    if (candidates == nullptr || !candidates->Describes(page, exclude.Selected)) {
        if (exclude.Band != nullptr) {
            candidates = &exclude.Band->Candidates(page, exclude.Selected);
        } else {
            measuredNow.Build(page, exclude.Selected);
            candidates = &measuredNow;
        }
    }
    // A connection point can only be caught by an object whose bounds come within the catch
    // distance (at most 50 units) of it: each moved point asks the objects near it, in list order.
    constexpr float kReach = 50;
    std::vector<std::uint32_t> near;
    for (const TPointF* p : points) {
        TPointF q{p->X + d.X, p->Y + d.Y};
        candidates->Query({q.X - kReach, q.Y - kReach, q.X + kReach, q.Y + kReach}, near);
        for (const std::uint32_t i : near) {
            TElement& e = *page.Objects[i];
            if (Excluded(page, i, e, exclude) || !SnapToCandidate(e, q, exclude)) {
                continue;
            }
            // The caught position q is also what goes into the marks.
            d = {q.X - p->X, q.Y - p->Y};
            if (marks != nullptr) {
                marks->Add(q);
            }
            return true;
        }
    }
    return false;
}

// --- Aligning ------------------------------------------------------------------------------------------

namespace {

// Allows 0.001 units of float error after snapping.
bool OnGrid(TPointF p, TPointF snapped) {
    constexpr float kEpsilon = 1e-3f;
    return std::abs(p.X - snapped.X) < kEpsilon && std::abs(p.Y - snapped.Y) < kEpsilon;
}

// For components the anchor offset is added to the reference point; every other kind adds nothing.
TPointF InsertionOffset(TElement& e) {
    if (e.TypeCode == tcComponent) {
        if (const auto* component = dynamic_cast<const TElemComponent*>(&e)) {
            return component->AnchorOffset;
        }
    }
    return {};
}

// v brought into −grid .. grid by whole grid steps, as subtracting the grid while v > grid and
// adding it while v < −grid would (without a loop, so a huge offset costs nothing).
float WithinOneStep(double v, double grid) {
    // Example: v 23 with grid 10 gives 23 − ceil(1.3)·10 = 3. A non-finite v gives 0, and a grid
    // of zero or less leaves v unchanged.
    if (!std::isfinite(v)) {
        return 0;
    }
    if (grid > 0) {
        if (v > grid) {
            v -= std::ceil((v - grid) / grid) * grid;
        } else if (v < -grid) {
            v += std::ceil((-grid - v) / grid) * grid;
        }
    }
    return float(v);
}

} // namespace

// Tries components first and then every other kind below 16 except groups. Within a pass it takes
// the first object whose reference is already on the grid, or the last one seen. A pass that finds
// any object ends the search.
std::optional<TGridReference> SelectionGridReference(TEditor& page, bool ctrl) {
    constexpr std::uint32_t kComponents = 1u << tcComponent;
    constexpr std::uint32_t kOthers = 0xFFFFu & ~(1u << tcGroup) & ~kComponents;
    for (const std::uint32_t kinds : {kComponents, kOthers}) {
        std::optional<TGridReference> found;
        for (TElement* e : TEditor::ObjectsOfKinds(page.Objects, kinds, true)) {
            const TPointF r = e->GetReferencePoint();
            const TPointF i = InsertionOffset(*e);
            const TPointF reference{r.X + i.X, r.Y + i.Y};
            found = TGridReference{reference, SnapPoint(page, reference, ctrl)};
            if (OnGrid(found->Reference, found->Snapped)) {
                break;
            }
        }
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

TPointF AlignSelectionToGrid(TEditor& page, bool ctrl, TRubberBand* band) {
    const std::optional<TGridReference> reference = SelectionGridReference(page, ctrl);
    if (!reference) {
        return {};
    }
    // Every selected object, and the band's foreign points, move by this offset. The selection
    // frame is updated even when the offset is zero.
    const TPointF d = reference->Offset();
    if (d.X != 0 || d.Y != 0) {
        for (const TElementPtr& e : page.Objects) {
            if (e->Selected) {
                page.InvalidateObject(*e);
                e->MoveBy(d);
                page.InvalidateObject(*e);
            }
        }
        if (band != nullptr) {
            band->MoveForeignPoints(page, d);
        }
    }
    page.UpdateSelectionFrame();
    return d;
}

// The offset from reference plus anchor to the snapped reference is computed in double and folded
// into one grid step. Example: r.X 41, s.X 40, anchor 12 and grid 10 give −13, which folds to −3.
TPointF AlignObjectToGrid(TEditor& page, TElement& element, bool ctrl) {
    const TPointF r = element.GetReferencePoint();
    const TPointF s = SnapPoint(page, r, ctrl);
    const TPointF i = InsertionOffset(element);
    const double grid = page.Grid;
    const TPointF v{WithinOneStep(double(s.X) - r.X - i.X, grid),
                    WithinOneStep(double(s.Y) - r.Y - i.Y, grid)};
    if (v.X != 0 || v.Y != 0) {
        page.InvalidateObject(element);
        element.MoveBy(v);
        page.InvalidateObject(element);
    }
    page.UpdateSelectionFrame();
    return v;
}

} // namespace korvo
