// The rules by which the page's pop-up menus adapt to what the right click hit.
#pragma once

#include <cstdint>

namespace korvo {

// What the node pop-up offers over a node of the selected polyline or polygon: removing the node
// needs more than 2 points on a polyline and more than 3 on a polygon; splitting is offered on
// polylines only and needs more than 2 points and a node that is neither the first nor the last.
struct TNodePopupState {
    bool DeleteNodeEnabled = false;
    bool SplitLineVisible = false;
    bool SplitLineEnabled = false;
};
// node: the index of the node under the mouse, −1 when none is known.
[[nodiscard]] TNodePopupState NodePopupState(std::uint8_t typeCode, int pointCount, int node);

// Whether the page pop-up's first item (properties) may act: an object was under the mouse, or
// exactly one object is selected.
[[nodiscard]] constexpr bool PopupPropertiesAllowed(bool objectUnderMouse, int selectedCount) {
    return objectUnderMouse || selectedCount == 1;
}

} // namespace korvo
