#include "editor/tools/nodemarks.h"

#include "editor/page.h"
#include "objects/processstate.h"

#include <algorithm>

namespace korvo {

TElement* NodeMarkObject(TEditor& page) {
    TElement* single = nullptr;
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            if (single != nullptr) {
                return nullptr;
            }
            single = e.get();
        }
    }
    return single;
}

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
    layout.MidpointRadius = std::clamp(RoundHalfEven(object.LineWidth * State().View.ZoomX / 2), 3, 8);
    return layout;
}

} // namespace korvo
