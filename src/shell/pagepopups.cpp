/*
 * Works out which node pop-up items are enabled or shown from the object's type code, its point
 * count and the node that was clicked.
 */
#include "shell/pagepopups.h"

#include "objects/element.h"

namespace korvo {

TNodePopupState NodePopupState(std::uint8_t typeCode, int pointCount, int node) {
    TNodePopupState state;
    if (typeCode == tcPolyline) {
        state.DeleteNodeEnabled = pointCount > 2;
        state.SplitLineVisible = true;
        // Only an inner node splits a polyline: with 4 points, nodes 1 and 2 qualify, while the
        // end nodes 0 and 3 never do.
        state.SplitLineEnabled = pointCount > 2 && node > 0 && node < pointCount - 1;
    } else if (typeCode == tcPolygon) {
        state.DeleteNodeEnabled = pointCount > 3;
    }
    return state;
}

} // namespace korvo
