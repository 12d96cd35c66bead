// The gestures of the edit tool and the hit tests that choose them. The edit tool tests, in this
// order, the node marks, the selection handles, the guide lines and the objects under a press, and
// makes the gesture that the hit starts.
#pragma once

#include "editor/tools/gesture.h"
#include "objects/geometry.h"

#include <memory>

namespace korvo {

class TElement;
class TEditor;

// --- Hit tests ---------------------------------------------------------------------------------------
// The node mark under a device point while node marks are shown: the node's index, or for a
// midpoint mark of a polyline or polygon segment k the node count + k; −1 for none.
[[nodiscard]] int NodeMarkAt(TEditor& page, TPoint device);
// The selection handle (0..7) under a device point while the frame is shown; −1 for none. When
// several match, the highest number wins.
[[nodiscard]] int HandleAt(TEditor& page, TPoint device);
// The guide line under a device point (neither hidden nor fixed), topmost first, vertical lines
// before horizontal ones.
struct GuideHit {
    bool Vertical = false;
    int Index = -1; // −1: none
};
[[nodiscard]] GuideHit GuideAt(TEditor& page, TPoint device);

// --- Gestures ----------------------------------------------------------------------------------------
// Each starts at the press event; null when nothing can be dragged.
// A selection handle: resize handles in resize mode; edge handles shear and corner handles rotate
// in rotate mode (TEditor::RotateMode).
[[nodiscard]] std::unique_ptr<Gesture> MakeHandleGesture(TEditor& page, int handle,
                                                         const PointerEvent& press);
// A node mark of the single selected object (a midpoint mark inserts a node at the first move).
[[nodiscard]] std::unique_ptr<Gesture> MakeNodeGesture(TEditor& page, int mark, const PointerEvent& press);
// A segment of a selected polyline or polygon grabbed with Alt.
[[nodiscard]] std::unique_ptr<Gesture> MakeSegmentGesture(TEditor& page, TElement& object, int segment,
                                                          const PointerEvent& press);
// A guide line.
[[nodiscard]] std::unique_ptr<Gesture> MakeGuideGesture(TEditor& page, GuideHit guide,
                                                        const PointerEvent& press);

} // namespace korvo
