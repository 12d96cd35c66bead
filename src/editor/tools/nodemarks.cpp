/*
 * Computes where the node and midpoint marks of an object lie in device pixels, and repaints the
 * marks whose hover state changes. Only polylines and polygons get midpoint marks, one per
 * segment. SetHoverNodeMark uses this layout to invalidate the squares around the previous and the
 * new hover mark.
 */
#include "editor/tools/nodemarks.h"

#include "editor/page.h"
#include "editor/pagehost.h"
#include "objects/processstate.h"

#include <algorithm>

namespace korvo {

bool HasMidpointMarks(const TElement& object) {
    return object.TypeCode == tcPolyline || object.TypeCode == tcPolygon;
}

NodeMarkLayout LayOutNodeMarks(TElement& object) {
    NodeMarkLayout layout;
    TPointRefs nodes;
    object.GetNodes(nodes);
    layout.Nodes.reserve(nodes.size());
    for (const TPointF* node : nodes) {
        layout.Nodes.push_back(RoundPoint(ToDevice(*node)));
    }
    if (!HasMidpointMarks(object) || nodes.size() < 2) {
        return layout;
    }
    const std::size_t segments = object.TypeCode == tcPolygon ? nodes.size() : nodes.size() - 1;
    for (std::size_t k = 0; k < segments; ++k) {
        const TPointF mid = MidPoint(*nodes[k], *nodes[(k + 1) % nodes.size()]);
        layout.Midpoints.push_back(RoundPoint(ToDevice(mid)));
    }
    // Example: line width 4 at zoom 2 gives a radius of 4; the result is kept within 3..8.
    layout.MidpointRadius = std::clamp(RoundHalfEven(object.LineWidth * State().View.ZoomX / 2), 3, 8);
    return layout;
}

void SetHoverNodeMark(TEditor& page, int mark) {
    if (mark == page.HoverNodeMark) {
        return;
    }
    const int old = page.HoverNodeMark;
    // The hover index is stored even when nothing is repainted below.
    page.HoverNodeMark = mark;
    PageHost* host = page.Host();
    TElement* object = host != nullptr && page.NodeMarksShown ? page.SingleSelected() : nullptr;
    if (object == nullptr) {
        return;
    }
    // The shared canvas is prepared before the layout turns nodes into device points.
    page.PrepareCanvas(page.SharedCanvas());
    const NodeMarkLayout marks = LayOutNodeMarks(*object);
    // Both the previous and the new mark are invalidated; −1 means no mark and is skipped.
    for (const int m : {old, mark}) {
        if (m < 0) {
            continue;
        }
        const auto i = static_cast<std::size_t>(m);
        if (i < marks.Nodes.size()) {
            host->InvalidateDeviceRect(SquareAround(marks.Nodes[i], kHoverNodeMarkHalf + 1));
        } else if (i - marks.Nodes.size() < marks.Midpoints.size()) {
            host->InvalidateDeviceRect(
                SquareAround(marks.Midpoints[i - marks.Nodes.size()], marks.MidpointRadius + 1));
        }
    }
}

} // namespace korvo
