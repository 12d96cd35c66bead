/*
 * Drags one node of the single selected object, or inserts a node at a segment midpoint and drags
 * that node, showing the result as a preview. MakeNodeGesture checks the mark, and the constructor
 * picks the node or the midpoint. The first Move starts the preview and snaps the start to the
 * grid. Each Move then snaps the mouse to a connection point, or else to the grid and the guides
 * relative to that snapped start, and redraws the preview through Apply. Release commits through
 * Apply, or finishes with nothing applied.
 */
#include "editor/tools/nodegesture.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "editor/tools/gestures.h"
#include "editor/tools/nodemarks.h"
#include "objects/lines.h"
#include "objects/shapes.h"

#include <algorithm>

namespace korvo {

namespace {

TPointList* PointListOf(TElement& object) {
    // The type code is checked before the cast, and a failed cast also gives nullptr, so other
    // kinds of object are never changed.
    if (object.TypeCode == tcPolyline) {
        if (auto* line = dynamic_cast<TElemPolyline*>(&object)) {
            return &line->Points;
        }
    } else if (object.TypeCode == tcPolygon) {
        if (auto* polygon = dynamic_cast<TElemPolygon*>(&object)) {
            return &polygon->Points;
        }
    }
    return nullptr;
}

} // namespace

bool InsertPointAfter(TElement& object, int k, TPointF p) {
    TPointList* points = PointListOf(object);
    if (points == nullptr || k < 0) {
        return false;
    }
    // Example: with 3 points, k = 0 inserts at index 1, and k = 5 clamps to 3 and appends.
    const auto at = std::min(points->size(), std::size_t(k) + 1);
    points->insert(points->begin() + std::ptrdiff_t(at), NewPoint(p));
    return true;
}

NodeGesture::NodeGesture(TEditor& page, TElement& object, int mark, int nodeCount)
    : PreviewGesture(page, true), object_(object) {
    TPointRefs nodes;
    object.GetNodes(nodes);
    if (mark < nodeCount) {
        node_ = mark;
        start_ = *nodes[std::size_t(mark)];
    } else {
        insertAfter_ = mark - nodeCount;
        const std::size_t k = std::size_t(insertAfter_);
        // The modulo closes the ring: for a polygon, segment n − 1 runs from the last node back to
        // the first.
        start_ = MidPoint(*nodes[k], *nodes[(k + 1) % nodes.size()]);
    }
    snapped_ = start_;
    target_ = start_;
}

void NodeGesture::Move(const PointerEvent& event) {
    TEditor& page = Page();
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const bool first = !Started();
    if (first) {
        TElement* const objects[] = {&object_};
        Start(objects);
        // The grid-snapped start is computed once, at the first move; every later offset is
        // measured from it.
        snapped_ = SnapPoint(page, start_, ctrl);
    }
    TPointF target = page.DeviceToPage(event.Device);
    bool connected = false;
    // The raw mouse position is tried first, then its grid-snapped position. Without connection
    // snap, connected stays false.
    if (page.Snap->ConnectionSnap) {
        ConnectionSnapExclusions exclude;
        exclude.Selected = true;
        connected = ConnectionSnap(page, target, exclude);
        if (!connected) {
            target = SnapPoint(page, target, ctrl);
            connected = ConnectionSnap(page, target, exclude);
        }
    }
    TPointF offset{target.X - snapped_.X, target.Y - snapped_.Y};
    if (!connected) {
        // Without a connection, the offset from the snapped start is snapped as a delta and then
        // pulled onto the guides as tested at snapped_.
        offset = GuideMagnet(page, SnapDelta(page, offset, ctrl), snapped_, ctrl);
    }
    const TPointF moved{snapped_.X + offset.X, snapped_.Y + offset.Y};
    // The preview is redrawn only when the target changes, or on the first move.
    if (first || moved != target_) {
        target_ = moved;
        ShowImage([this](TElement& e, const TElement&) { Apply(e); });
    }
}

void NodeGesture::Apply(TElement& e) const {
    // The inserted point is placed at target_ directly. A node index beyond the element's nodes
    // leaves the element unchanged, but NodesChanged is still called.
    if (insertAfter_ >= 0) {
        InsertPointAfter(e, insertAfter_, target_);
    } else {
        TPointRefs nodes;
        e.GetNodes(nodes);
        if (std::size_t(node_) < nodes.size()) {
            *nodes[std::size_t(node_)] = target_;
        }
    }
    e.NodesChanged();
}

void NodeGesture::Release(const PointerEvent&) {
    // An insertion is committed even when it did not move, since adding the node is itself a
    // change; a node drag is committed only if the node moved.
    if (Started() && (insertAfter_ >= 0 || target_ != start_)) {
        Finish([this](TElement& e, const TElement&) { Apply(e); });
    } else {
        Finish(nullptr);
    }
}

void NodeGesture::StatusTexts(QString& t3, QString& t4) const {
    OffsetStatusTexts(Page(), {target_.X - start_.X, target_.Y - start_.Y}, t3, t4);
}

std::unique_ptr<Gesture> MakeNodeGesture(TEditor& page, int mark, const PointerEvent&) {
    TElement* object = page.SingleSelected();
    if (object == nullptr || mark < 0) {
        return nullptr;
    }
    TPointRefs nodes;
    object->GetNodes(nodes);
    const int count = static_cast<int>(nodes.size());
    if (mark >= count) {
        // A polygon has as many segments as nodes; a polyline has one fewer. Example: a polyline
        // with 4 nodes accepts marks 0..3 for nodes and 4..6 for midpoints, and rejects 7.
        const int segments = object->TypeCode == tcPolygon ? count : count - 1;
        if (!HasMidpointMarks(*object) || count < 2 || mark - count >= segments) {
            return nullptr;
        }
    }
    return std::make_unique<NodeGesture>(page, *object, mark, count);
}

} // namespace korvo
