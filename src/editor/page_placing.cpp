// Floating placement: pasted or duplicated objects follow the mouse until a left click puts them
// down; Escape takes them away again. The pending snapshot prepared by the paste holds the state
// before it, so the placing click records exactly one undo step and a cancel records none.
#include "editor/page.h"

namespace korvo {

void TEditor::PlacingMoveTo(TPoint device) {
    if (Mode != pmFloatingPlacement) {
        return;
    }
    const TPointF to = DeviceToPage(device);
    const TPointF delta{to.X - PlacementReference.X, to.Y - PlacementReference.Y};
    if (!IsFinitePoint(delta) || (delta.X == 0 && delta.Y == 0)) {
        return;
    }
    for (const TElementPtr& e : Objects) {
        if (e->Selected) {
            InvalidateObject(*e);
            e->MoveBy(delta);
            InvalidateObject(*e);
        }
    }
    PlacementReference = to;
    DropScreenRects();
    UpdateSelectionFrame();
    Repaint();
}

void TEditor::PlacingClick(TPoint device) {
    if (Mode != pmFloatingPlacement) {
        return;
    }
    PlacingMoveTo(device);
    // The snapshot recorded here is the pending one: the page as it was before the paste.
    PushUndo();
    if (DuplicatePlacement) {
        // The next copy floats at once, from where this one was put down.
        CopySelection();
        PasteClipboard();
        return;
    }
    Mode = pmEdit;
    ShowSelectionFrame();
    NotifyStateChanged();
    if (OnModeFinished) {
        OnModeFinished();
    }
}

void TEditor::EndOrCancel() {
    if (Mode != pmFloatingPlacement) {
        HideSelectionFrame();
        HideNodeMarks();
        DeselectAll();
        Repaint();
        NotifyStateChanged();
        return;
    }
    // The floating objects go without an undo step, and nothing of the paste stays in the history.
    ShowSelectionFrame();
    DeleteSelection();
    DiscardPending();
    DuplicatePlacement = false;
    Mode = pmEdit;
    HideSelectionFrame();
    Repaint();
    NotifyStateChanged();
    if (OnModeFinished) {
        OnModeFinished();
    }
}

} // namespace korvo
