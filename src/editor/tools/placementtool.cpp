#include "editor/tools/placementtool.h"

#include "editor/page.h"
#include "editor/pagechange.h"

namespace korvo {

void FloatingPlacementTool::MoveTo(TPointF to) {
    TEditor& page = Page();
    const TPointF delta{to.X - page.PlacementReference.X, to.Y - page.PlacementReference.Y};
    if (!IsFinitePoint(delta) || (delta.X == 0 && delta.Y == 0)) {
        return;
    }
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            page.InvalidateObject(*e);
            e->MoveBy(delta);
            page.InvalidateObject(*e);
        }
    }
    page.PlacementReference = to;
    page.UpdateSelectionFrame();
    page.Repaint();
}

void FloatingPlacementTool::Press(const PointerEvent& event) {
    if (event.Button == Qt::LeftButton) {
        Place(event);
    } else if (event.Button == Qt::RightButton) {
        Page().EndOrCancel();
    }
}

void FloatingPlacementTool::Place(const PointerEvent& event) {
    TEditor& page = Page();
    MoveTo(event.Page);
    {
        // The snapshot recorded here is the pending one: the page as it was before the paste.
        TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::Frame);
        if (page.DuplicatePlacement) {
            // The next copy floats at once, from where this one was put down.
            page.CopySelection();
            page.PasteClipboard();
            return;
        }
        floating_ = false;
        SwitchMode(PageMode::Edit);
    }
    FinishMode();
}

void FloatingPlacementTool::Discard() {
    TEditor& page = Page();
    TPageChange change(page, TUndoStep::Discard, TChangeSource::Gesture);
    change.SetMarksOnExit(TMarksOnExit::None);
    page.ShowSelectionFrame();
    page.DeleteSelection();
    page.DiscardPending();
    page.DuplicatePlacement = false;
    floating_ = false;
}

void FloatingPlacementTool::Exit() {
    if (floating_) {
        Discard();
    }
}

void FloatingPlacementTool::Cancel() {
    {
        TPageChange change(Page(), TUndoStep::Discard, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        Discard();
        SwitchMode(PageMode::Edit);
        Page().Repaint();
    }
    FinishMode();
}

bool FloatingPlacementTool::Key(const KeyEvent& event) {
    switch (event.Key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    case Qt::Key_Escape:
        Page().EndOrCancel();
        return true;
    default:
        return true;
    }
}

} // namespace korvo
