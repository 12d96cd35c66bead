// The transform commands of the selection (rotate, scale, mirror, align, recolour), the grid
// spacing, and the node commands of the node pop-up for polylines and polygons.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "objects/clone.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {

namespace {

// Limits of ScaleSelection: a request of 1000 percent scales by 5, and one of 10 percent by 0.2.
constexpr double kMinScalePercent = 20;
constexpr double kMaxScalePercent = 500;

TPointF Midpoint(TPointF a, TPointF b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

TPointF RoundedPoint(TPointF p) {
    // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5
    // becomes 2.
    return {float(std::nearbyint(p.X)), float(std::nearbyint(p.Y))};
}

// The point list of a polyline (not a Bézier curve) or a polygon; null for other kinds.
TPointList* EditablePoints(TElement& object) {
    switch (object.TypeCode) {
    case tcPolyline:
        return &static_cast<TElemPolyline&>(object).Points;
    case tcPolygon:
        return &static_cast<TElemPolygon&>(object).Points;
    default:
        return nullptr;
    }
}

// Brings point i onto the horizontal or vertical line through `to`, along the axis in which it lies
// farther from it.
void AlignAxis(TPointF& p, TPointF to) {
    // The coordinate with the larger difference is kept and the other is copied from `to`: p
    // (10,2) with to (0,0) becomes (10,0). A tie keeps X.
    if (std::abs(p.X - to.X) >= std::abs(p.Y - to.Y)) {
        p.Y = to.Y;
    } else {
        p.X = to.X;
    }
}

} // namespace

// --- Transforms of the selection --------------------------------------------------------------------

TPointF TEditor::CommandCentre() {
    // The centre is the frame's midpoint passed through SnapPoint, computed once and reused while
    // RotationCentreValid holds.
    if (!RotationCentreValid) {
        UpdateSelectionFrame();
        const TRectF& r = FrameRect();
        RotationCentre = SnapPoint(*this, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, false);
        RotationCentreValid = true;
    }
    return RotationCentre;
}

// All selected objects are transformed within a single TPageChange; when the change converts to
// false, nothing moves.
void TEditor::TransformAboutCentre(const std::function<void(TElement&, TPointF)>& transform) {
    if (SelectedCount() == 0) {
        return;
    }
    {
        // The inner scope ends the change before RotationCentreValid is set below.
        TPageChange change(*this);
        if (!change) {
            return;
        }
        const TPointF centre = CommandCentre();
        for (const TElementPtr& e : Objects) {
            if (e->Selected) {
                InvalidateObject(*e);
                transform(*e, centre);
                InvalidateObject(*e);
            }
        }
    }
    // Showing the frame at the end of the change made the centre invalid: repeated commands keep
    // turning about the same point.
    RotationCentreValid = true;
}

void TEditor::RotateSelection(double degrees) {
    // 90 degrees becomes pi/2 radians.
    const double radians = degrees * std::numbers::pi / 180.0;
    TransformAboutCentre([radians](TElement& e, TPointF centre) { e.RotateAt(centre, radians); });
}

void TEditor::MirrorSelectionHorizontal() {
    TransformAboutCentre([](TElement& e, TPointF centre) { e.MirrorHorizontal(centre); });
}

void TEditor::MirrorSelectionVertical() {
    TransformAboutCentre([](TElement& e, TPointF centre) { e.MirrorVertical(centre); });
}

// A non-finite percent is refused; finite values are clamped to 20..500, so 150 gives factor 1.5.
// Scaling is about the frame's top-left corner, which stays in place.
void TEditor::ScaleSelection(double percent) {
    if (SelectedCount() == 0 || !std::isfinite(percent)) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    const double factor = std::clamp(percent, kMinScalePercent, kMaxScalePercent) / 100.0;
    UpdateSelectionFrame();
    const TPointF anchor{FrameRect().Left, FrameRect().Top};
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            InvalidateObject(*e);
            e->ScaleAt(anchor, factor, factor);
            InvalidateObject(*e);
        }
    }
}

// Codes 1 to 6 line up top, bottom, left, right, X centre or Y centre with the first selected
// object in list order, which does not move. Fewer than two selected objects do nothing.
void TEditor::AlignSelection(int code) {
    if (code < 1 || code > 6 || SelectedCount() < 2) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    Canvas& canvas = SharedCanvas();
    PrepareCanvas(canvas);
    TElement* reference = nullptr;
    TRectF r;
    for (const TElementPtr& e : Objects) {
        if (!e->Selected) {
            continue;
        }
        if (reference == nullptr) {
            reference = e.get();
            r = e->GetBounds(&canvas);
            continue;
        }
        const TRectF b = e->GetBounds(&canvas);
        TPointF offset;
        switch (code) {
        case 1:
            offset.Y = r.Top - b.Top;
            break;
        case 2:
            offset.Y = r.Bottom - b.Bottom;
            break;
        case 3:
            offset.X = r.Left - b.Left;
            break;
        case 4:
            offset.X = r.Right - b.Right;
            break;
        case 5:
            // With the reference spanning X 0..100 and an object spanning 10..30, the centres are
            // 50 and 20, so the object moves 30 to the right.
            offset.X = (r.Left + r.Right) / 2 - (b.Left + b.Right) / 2;
            break;
        default:
            offset.Y = (r.Top + r.Bottom) / 2 - (b.Top + b.Bottom) / 2;
            break;
        }
        InvalidateObject(*e);
        e->MoveBy(offset);
        InvalidateObject(*e);
        // The canvas is prepared again after each move, before the next object's bounds are read.
        PrepareCanvas(canvas);
    }
}

void TEditor::RecolourSelection(TColor colour) {
    if (SelectedCount() == 0) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    // A negative colour is replaced by black.
    const TColor applied = colour < 0 ? clBlack : colour;
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            e->SetColor(applied);
            InvalidateObject(*e);
        }
    }
}

void TEditor::SetGrid(std::int32_t spacing) {
    if (spacing <= 0) {
        return;
    }
    // The grid change goes through TPageChange with TUndoStep::Untracked. Zero or negative spacing
    // is ignored.
    TPageChange change(*this, TUndoStep::Untracked);
    if (!change) {
        return;
    }
    Grid = spacing;
    Repaint();
}

// --- Node commands ----------------------------------------------------------------------------------

void TEditor::SetNodeCommandTarget(TElement* object, int node) {
    nodeTarget_ = object;
    // Without an object the index is forced to -1, which LiveNodeTarget treats as no target.
    nodeTargetIndex_ = object != nullptr ? node : -1;
}

TElement* TEditor::LiveNodeTarget() const {
    TElement* object = SingleSelected();
    // The target counts only while it is still the single selected object and its stored index
    // lies within its current node count.
    if (object == nullptr || object != nodeTarget_ || nodeTargetIndex_ < 0) {
        return nullptr;
    }
    TPointRefs nodes;
    object->GetNodes(nodes);
    return static_cast<std::size_t>(nodeTargetIndex_) < nodes.size() ? object : nullptr;
}

// Each node command reads the index before clearing the target, so a target serves one command
// only. At least two points are required.
bool TEditor::InsertNode() {
    TElement* object = LiveNodeTarget();
    const auto node = static_cast<std::size_t>(nodeTargetIndex_);
    SetNodeCommandTarget(nullptr, -1);
    TPointList* points = object != nullptr ? EditablePoints(*object) : nullptr;
    if (points == nullptr || points->size() < 2) {
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    const TPointList& p = *points;
    TPointF at;
    std::size_t index = node;
    // With nodes A, B, C, node 2 inserts the midpoint of B and C at index 2, before C. For a
    // polygon, node 0 inserts the midpoint of the last and first nodes at the front.
    if (node > 0) {
        at = Midpoint(*p[node - 1], *p[node]);
    } else if (object->TypeCode == tcPolygon) {
        at = Midpoint(*p.back(), *p[0]);
    } else {
        // Before the first node of a line the path would run back: the new node goes into the
        // first segment.
        at = Midpoint(*p[0], *p[1]);
        index = 1;
    }
    InvalidateObject(*object);
    points->insert(points->begin() + static_cast<std::ptrdiff_t>(index), NewPoint(at));
    object->NodesChanged();
    InvalidateObject(*object);
    return true;
}

bool TEditor::RemoveNode() {
    TElement* object = LiveNodeTarget();
    const auto node = static_cast<std::size_t>(nodeTargetIndex_);
    SetNodeCommandTarget(nullptr, -1);
    TPointList* points = object != nullptr ? EditablePoints(*object) : nullptr;
    // Polygons keep at least three points and polylines at least two; a list already at that
    // minimum is left unchanged.
    const std::size_t minimum = object != nullptr && object->TypeCode == tcPolygon ? 3 : 2;
    if (points == nullptr || points->size() <= minimum) {
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    InvalidateObject(*object);
    points->erase(points->begin() + static_cast<std::ptrdiff_t>(node));
    object->NodesChanged();
    InvalidateObject(*object);
    return true;
}

// Splits a polyline at an inner node. The original keeps nodes 0..node and loses its end arrow;
// the copy keeps node..end and loses its start arrow, so the split node lies on both. With 5
// points and node 2: 0..2 and 2..4.
bool TEditor::DivideCurve() {
    TElement* object = LiveNodeTarget();
    const auto node = static_cast<std::size_t>(nodeTargetIndex_);
    SetNodeCommandTarget(nullptr, -1);
    if (object == nullptr || object->TypeCode != tcPolyline) {
        return false;
    }
    auto& line = static_cast<TElemPolyline&>(*object);
    if (line.Points.size() <= 2 || node == 0 || node + 1 >= line.Points.size()) {
        return false;
    }
    // The clone is made before the change opens, so a failed clone leaves no change behind.
    TElementPtr copy = CloneElement(line);
    if (copy == nullptr || copy->TypeCode != tcPolyline) {
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    auto& tail = static_cast<TElemPolyline&>(*copy);
    tail.Points.erase(tail.Points.begin(), tail.Points.begin() + static_cast<std::ptrdiff_t>(node));
    tail.StartArrow = 0;
    // The copy is added unselected, so the selection stays on the original alone.
    tail.SetSelected(false);
    InvalidateObject(line);
    line.Points.erase(line.Points.begin() + static_cast<std::ptrdiff_t>(node) + 1, line.Points.end());
    line.EndArrow = 0;
    line.NodesChanged();
    InvalidateObject(line);
    InvalidateObject(AddObject(std::move(copy)));
    return true;
}

bool TEditor::AllNodesToGrid() {
    TElement* object = LiveNodeTarget();
    SetNodeCommandTarget(nullptr, -1);
    if (object == nullptr) {
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    InvalidateObject(*object);
    TPointRefs nodes;
    object->GetNodes(nodes);
    // Each node from GetNodes is replaced in place by its SnapPoint result; this applies to any
    // object kind.
    for (TPointF* p : nodes) {
        *p = SnapPoint(*this, *p, false);
    }
    object->NodesChanged();
    InvalidateObject(*object);
    return true;
}

// Requires at least three points. Each inner point takes one coordinate from the point before it
// and is then rounded to whole units: after (0,0), (10,3) becomes (10,0).
bool TEditor::MakeStraight() {
    TElement* object = LiveNodeTarget();
    SetNodeCommandTarget(nullptr, -1);
    if (object == nullptr || object->TypeCode != tcPolyline) {
        return false;
    }
    TPointList& points = static_cast<TElemPolyline&>(*object).Points;
    const std::size_t n = points.size();
    if (n <= 2) {
        return false;
    }
    TPageChange change(*this);
    if (!change) {
        return false;
    }
    InvalidateObject(*object);
    // The points are handled in order, so each one aligns to a predecessor that is already
    // straightened.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        AlignAxis(*points[i], *points[i - 1]);
        *points[i] = RoundedPoint(*points[i]);
    }
    // The second-to-last point meets the last one on one axis and the point before it on the other,
    // so that both of its segments are straight.
    TPointF& corner = *points[n - 2];
    const TPointF last = *points[n - 1];
    const TPointF before = *points[n - 3];
    // With last (20,10), before (10,0) and corner (18,1), AlignAxis gives (20,1), then Y from
    // before gives (20,0): a horizontal segment followed by a vertical one.
    AlignAxis(corner, last);
    if (std::abs(corner.X - last.X) > std::abs(corner.Y - last.Y)) {
        corner.X = before.X;
    } else {
        corner.Y = before.Y;
    }
    object->NodesChanged();
    InvalidateObject(*object);
    return true;
}

} // namespace korvo
