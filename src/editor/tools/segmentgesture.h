// Dragging one segment of a selected polyline or polygon (grabbed with Alt): both of its end points
// move by the same offset, so the segment keeps its direction and length. The selected objects show
// in the drag image, the dragged one changed. The first end point
// snaps to the grid at the first move; the ends snap to other objects' connection points, else the
// offset to the grid and the guide lines.
#pragma once

#include "editor/tools/previewgesture.h"
#include "objects/geometry.h"

#include <cstddef>

namespace korvo {

class SegmentGesture : public PreviewGesture {
public:
    // Segment k runs from point k to point k + 1 (a polygon's last one back to point 0).
    SegmentGesture(TEditor& page, TElement& object, std::size_t first, std::size_t second,
                   const PointerEvent& press);

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    // How far the segment has moved from where it was at the press.
    void StatusTexts(QString& t3, QString& t4) const override;

private:
    // Moves the segment of the target when it is (a copy of) the dragged object.
    void Apply(TElement& target, const TElement& original) const;

    TElement& object_;
    std::size_t first_;
    std::size_t second_;
    // The end points at the press, and moved by the grid snap of the first one.
    TPointF p1_;
    TPointF p2_;
    TPointF s1_;
    TPointF s2_;
    // The press in page units, shifted with the snap of the first point.
    TPointF press_;
    TPointF offset_;
};

} // namespace korvo
