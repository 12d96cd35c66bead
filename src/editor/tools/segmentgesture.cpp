/*
 * Drags the segment between nodes first_ and second_ of one polyline or polygon, shown through
 * PreviewGesture's drag image. The constructor reads both end points and the press in page units.
 * The first move starts the preview and snaps the first end to the grid, shifting the second end
 * and the press by the same amount. Every move then derives one offset from the press, snaps it to
 * a connection point or else to the grid and the guides, and rebuilds the image only when it
 * changed. Release applies the offset in one page change when an end moved; MakeSegmentGesture
 * checks the object and the segment before building the gesture.
 */
#include "editor/tools/segmentgesture.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "editor/tools/gestures.h"

#include <algorithm>

namespace korvo {

namespace {

TPointF Plus(TPointF p, TPointF d) {
    return {p.X + d.X, p.Y + d.Y};
}

TPointF Minus(TPointF p, TPointF q) {
    return {p.X - q.X, p.Y - q.Y};
}

} // namespace

SegmentGesture::SegmentGesture(TEditor& page, TElement& object, std::size_t first, std::size_t second,
                               const PointerEvent& press)
    : PreviewGesture(page, true), object_(object), first_(first), second_(second) {
    TPointRefs nodes;
    object.GetNodes(nodes);
    p1_ = *nodes[first];
    p2_ = *nodes[second];
    s1_ = p1_;
    s2_ = p2_;
    press_ = page.DeviceToPage(press.Device);
}

void SegmentGesture::Move(const PointerEvent& event) {
    TEditor& page = Page();
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const bool first = !Started();
    if (first) {
        Start(SelectedObjects(page));
        // Example: p1 (10.3, 5.0) snapping to (10, 5) gives shift (-0.3, 0); p2 and the press move
        // by the same amount, so the length stays and a drag of zero leaves s1 on the grid.
        s1_ = SnapPoint(page, p1_, ctrl);
        const TPointF shift = Minus(s1_, p1_);
        s2_ = Plus(p2_, shift);
        press_ = Plus(press_, shift);
    }
    TPointF d = Minus(page.DeviceToPage(event.Device), press_);
    bool connected = false;
    if (page.Snap->ConnectionSnap) {
        ConnectionSnapExclusions exclude;
        // The dragged object itself is excluded from the connection snap.
        exclude.Object = &object_;
        // The first end, s1 before s2, that lands on a connection point wins, and d is then set so
        // that this end lies exactly on it.
        for (const TPointF end : {s1_, s2_}) {
            TPointF q = Plus(end, d);
            if (ConnectionSnap(page, q, exclude)) {
                d = Minus(q, end);
                connected = true;
                break;
            }
        }
    }
    if (!connected) {
        // The box spanned by the two ends, in the order left, top, right, bottom, is what the
        // guide magnet lines up.
        const TRectF ends{std::min(s1_.X, s2_.X), std::min(s1_.Y, s2_.Y), std::max(s1_.X, s2_.X),
                          std::max(s1_.Y, s2_.Y)};
        d = GuideMagnet(page, SnapDelta(page, d, ctrl), ends, ctrl);
    }
    // The image is made at the first move even with a zero offset, and after that only when the
    // offset changes.
    if (first || d != offset_) {
        offset_ = d;
        ShowImage([this](TElement& e, const TElement& original) { Apply(e, original); });
    }
}

void SegmentGesture::Apply(TElement& target, const TElement& original) const {
    // Only the dragged object changes; copies of the other selected objects show unchanged.
    if (&original != &object_) {
        return;
    }
    TPointRefs nodes;
    target.GetNodes(nodes);
    // Guards a target with fewer nodes than the indexes need.
    if (first_ < nodes.size() && second_ < nodes.size()) {
        *nodes[first_] = Plus(s1_, offset_);
        *nodes[second_] = Plus(s2_, offset_);
    }
}

void SegmentGesture::Release(const PointerEvent&) {
    // Measured against the points at the press, so the grid snap of the first move alone counts as
    // a change and is applied.
    if (Started() && (Plus(s1_, offset_) != p1_ || Plus(s2_, offset_) != p2_)) {
        Finish([this](TElement& e, const TElement& original) { Apply(e, original); });
    } else {
        Finish(nullptr);
    }
}

void SegmentGesture::StatusTexts(QString& t3, QString& t4) const {
    // Shows the first end's whole movement since the press, the first grid snap included.
    OffsetStatusTexts(Page(), Minus(Plus(s1_, offset_), p1_), t3, t4);
}

std::unique_ptr<Gesture> MakeSegmentGesture(TEditor& page, TElement& object, int segment,
                                            const PointerEvent& press) {
    if (!object.Selected || (object.TypeCode != tcPolyline && object.TypeCode != tcPolygon) || segment < 0) {
        return nullptr;
    }
    TPointRefs nodes;
    object.GetNodes(nodes);
    const std::size_t count = nodes.size();
    const std::size_t k = std::size_t(segment);
    // A polygon has as many segments as nodes, its closing one included, and a polyline one fewer;
    // with four nodes a polygon takes 0 to 3, and segment 3 runs from node 3 to node (3 + 1) % 4 =
    // 0, while a polyline takes 0 to 2.
    const std::size_t segments = object.TypeCode == tcPolygon ? count : count - 1;
    // Fewer than two nodes give no segment; this also rejects the polyline case where count - 1
    // would wrap around.
    if (count < 2 || k >= segments) {
        return nullptr;
    }
    return std::make_unique<SegmentGesture>(page, object, k, (k + 1) % count, press);
}

} // namespace korvo
