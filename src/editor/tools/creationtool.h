// CreationTool: what the drawing tools that build a new object share. The object is appended to the
// page when the creation starts (everything deselected first, the page without it kept as the
// pending snapshot) and counts as being created (CreationInProgress) until it is finished or
// discarded; meanwhile the scene leaves it out and the tool shows it as a drag image drawn with the
// not-XOR pen over the cached scene. A finished object is selected and recorded as one undo step (the
// pending snapshot: the page without it); a discarded one is removed and leaves neither an undo step
// nor a pending snapshot, and the document does not count as changed.
#pragma once

#include "editor/tools/drawingtool.h"
#include "objects/element.h"

namespace korvo {

class CreationTool : public DrawingTool {
public:
    using DrawingTool::DrawingTool;

    // Another mode was chosen in the middle of a creation: the object goes.
    void Exit() override;
    // The second press of a double click arrives as a double click: it is a press like any other.
    void DoubleClick(const PointerEvent& event) override { Press(event); }

    [[nodiscard]] bool HasOverlay() const override;
    void PaintOverlay(Canvas& canvas) override;

protected:
    // Starts the creation of the object: everything deselected, the pending snapshot prepared, the
    // object appended (to the form-sheet layer while that is edited). With busy the window is told
    // that a multi-click creation runs (OnDrawingBusy).
    TElement& BeginCreation(TElementPtr element, bool busy);
    // The object being created; null outside a creation.
    [[nodiscard]] TElement* Created() const { return created_; }
    // The object stays: selected, one undo step, frame and node marks shown, page repainted.
    void FinishCreation();
    // The object goes: no undo step, no pending snapshot.
    void DiscardCreation();
    // The object being created changed shape: its image is drawn anew.
    void ImageChanged();
    // Moves the cross-hair to the pointer as a move there would (a press may come without a move).
    void TrackCrossHair(const PointerEvent& event) { DrawingTool::Move(event); }

private:
    void EndCreation();

    TElement* created_ = nullptr;
    bool busy_ = false;
};

} // namespace korvo
