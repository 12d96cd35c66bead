// Dragging one node of the selected object by its mark. A midpoint mark of a polyline or polygon
// segment puts a new node on that segment at the first move and drags it. The node snaps to other
// objects' connection points, else to the grid, and is pulled onto guide lines.
#pragma once

#include "editor/tools/previewgesture.h"
#include "objects/geometry.h"

namespace korvo {

class NodeGesture : public PreviewGesture {
public:
    // mark: the node's index in GetNodes, or node count + k for the midpoint of segment k.
    NodeGesture(TEditor& page, TElement& object, int mark, int nodeCount);

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    // How far the node has moved from where it was at the press.
    void StatusTexts(QString& t3, QString& t4) const override;

private:
    void Apply(TElement& e) const;

    TElement& object_;
    // The node dragged, or −1 while a new node is inserted after node insertAfter_.
    int node_ = -1;
    int insertAfter_ = -1;
    // The node's position at the press, and snapped to the grid at the first move.
    TPointF start_;
    TPointF snapped_;
    TPointF target_;
};

// Puts a point into a polyline's or polygon's list after point k (at the end for k past it); false
// for other kinds.
bool InsertPointAfter(TElement& object, int k, TPointF p);

} // namespace korvo
