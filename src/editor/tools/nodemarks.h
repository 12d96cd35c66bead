// Where the node marks of the selected object lie on the screen: a square on every node and, for a
// polyline or polygon, a round mark on the midpoint of every segment (a polygon's closing segment
// included). The page paints them and the edit tool hits them from the same layout.
#pragma once

#include "objects/element.h"
#include "objects/geometry.h"

#include <vector>

namespace korvo {

class TEditor;

// Half the size of a node's square mark, in device pixels.
inline constexpr int kNodeMarkHalf = 4;
// Half the size of the mark of the node under the mouse (TEditor::HoverNodeMark).
inline constexpr int kHoverNodeMarkHalf = 8;

struct NodeMarkLayout {
    // Device pixels of the nodes, in GetNodes order.
    std::vector<TPoint> Nodes;
    // Device pixels of the segment midpoints: segment k runs from node k to node k + 1.
    std::vector<TPoint> Midpoints;
    // Radius of the round marks: half the line width at the zoom, 3 to 8 pixels.
    int MidpointRadius = 3;
};

// Whether the object's segments carry midpoint marks (polylines and polygons).
[[nodiscard]] bool HasMidpointMarks(const TElement& object);
// The marks of the object through the process-wide view transform (the page's canvas prepared).
[[nodiscard]] NodeMarkLayout LayOutNodeMarks(TElement& object);
// The node mark under the mouse (TEditor::HoverNodeMark, −1 for none) becomes `mark`; where the
// old and the new mark are drawn is painted again. The objects are not touched.
void SetHoverNodeMark(TEditor& page, int mark);

} // namespace korvo
