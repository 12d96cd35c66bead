// Stand-ins for the node, segment and guide gestures until they arrive: nothing can be
// dragged.
#include "editor/tools/gestures.h"

namespace korvo {

std::unique_ptr<Gesture> MakeNodeGesture(TEditor&, int, const PointerEvent&) {
    return nullptr;
}

std::unique_ptr<Gesture> MakeSegmentGesture(TEditor&, TElement&, int, const PointerEvent&) {
    return nullptr;
}

std::unique_ptr<Gesture> MakeGuideGesture(TEditor&, GuideHit, const PointerEvent&) {
    return nullptr;
}

} // namespace korvo
