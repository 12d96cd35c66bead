/*
 * Moves the selected objects of a paste with the mouse until they are put down. The first move
 * (Start) aligns their grid reference and collects their connection points. Every move (MoveTo)
 * takes a whole-unit offset from PlacementReference to the pointer, limits it to the sheet, snaps
 * it, moves the selected objects and advances PlacementReference by the same offset. Place closes
 * the paste's page change, or with DuplicatePlacement pastes the next copy. Discard, reached from
 * Cancel or Exit, deletes the floating objects and the pending snapshot.
 */
#include "editor/tools/placementtool.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/tools/movegesture.h"
#include "editor/tools/pangesture.h"

#include <cmath>
#include <optional>

namespace korvo {

void FloatingPlacementTool::Start(bool ctrl) {
    TEditor& page = Page();
    started_ = true;
    // Only the selected, floating objects give connection points; the list is emptied first so
    // that a later start does not keep another copy's points.
    connectionPoints_.clear();
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            e->GetConnectionPoints(connectionPoints_);
        }
    }
    const std::optional<TGridReference> reference = SelectionGridReference(page, ctrl);
    // Without a grid reference, or with a zero or non-finite offset, the objects stay where the
    // paste put them.
    if (!reference) {
        return;
    }
    const TPointF align = reference->Offset();
    if (!IsFinitePoint(align) || (align.X == 0 && align.Y == 0)) {
        return;
    }
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            e->MoveBy(align);
        }
    }
    // PlacementReference moves with the objects, so the next MoveTo measures from where they now
    // are.
    page.PlacementReference = {page.PlacementReference.X + align.X, page.PlacementReference.Y + align.Y};
}

void FloatingPlacementTool::MoveTo(const PointerEvent& event) {
    TEditor& page = Page();
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    if (!started_) {
        Start(ctrl);
    }
    const TPointF to = event.Page;
    // Offsets are whole page units: a reference at 10.0 and a pointer at 13.6 give 4.
    TPointF d{float(std::nearbyint(double(to.X) - page.PlacementReference.X)),
              float(std::nearbyint(double(to.Y) - page.PlacementReference.Y))};
    // The frame is measured anew before it is read, so limiting and snapping see the objects'
    // current bounds.
    page.UpdateSelectionFrame();
    const TRectF frame = page.FrameRect();
    d = LimitToSheet(page, d, frame);
    MoveSnapInput snap;
    snap.Frame = frame;
    snap.ConnectionPoints = &connectionPoints_;
    snap.Exclude.Selected = true;
    snap.Marks = &marks_;
    snap.Ctrl = ctrl;
    d = SnapMoveOffset(page, d, snap);
    // No movement: no repaint, and the marks are not refreshed.
    if (!IsFinitePoint(d) || (d.X == 0 && d.Y == 0)) {
        return;
    }
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            e->MoveBy(d);
        }
    }
    marks_.Refresh();
    page.PlacementReference = {page.PlacementReference.X + d.X, page.PlacementReference.Y + d.Y};
    page.UpdateSelectionFrame();
    page.Repaint();
}

void FloatingPlacementTool::Move(const PointerEvent& event) {
    MoveTo(event);
    // The scroll comes after the move; OnAutoScrolled lets the window send another move while the
    // mouse rests at the edge.
    AutoScroll(Page(), event.Device);
}

void FloatingPlacementTool::Press(const PointerEvent& event) {
    if (event.Button == Qt::LeftButton) {
        Place(event);
    } else if (event.Button == Qt::RightButton) {
        // A right click goes through the page's EndOrCancel, not straight to Cancel.
        Page().EndOrCancel();
    }
}

void FloatingPlacementTool::Place(const PointerEvent& event) {
    TEditor& page = Page();
    MoveTo(event);
    marks_.Clear();
    {
        // The snapshot recorded here is the pending one: the page as it was before the paste.
        TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::Frame);
        // In duplicate mode the tool stays in this mode and keeps floating; the change's scope
        // still closes at the return, but FinishMode is not reached.
        if (page.DuplicatePlacement) {
            // The next copy floats at once, from where this one was put down.
            page.CopySelection();
            page.PasteClipboard();
            // The new copy starts its own moves.
            started_ = false;
            connectionPoints_.clear();
            return;
        }
        // Cleared before the mode switch, so that Exit, should it run, does not discard the placed
        // objects.
        floating_ = false;
        SwitchMode(PageMode::Edit);
    }
    // Sent only after the page change's scope has ended.
    FinishMode();
}

void FloatingPlacementTool::Discard() {
    TEditor& page = Page();
    // From Cancel this change lies inside Cancel's own one.
    TPageChange change(page, TUndoStep::Discard, TChangeSource::Gesture);
    change.SetMarksOnExit(TMarksOnExit::None);
    page.ShowSelectionFrame();
    page.DeleteSelection();
    page.DiscardPending();
    // Ends a chain of duplicates, so the next paste does not go on duplicating.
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
    // Modifier keys are passed on (false), so they still reach others; Escape ends the placement;
    // every other key is swallowed while objects float.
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
