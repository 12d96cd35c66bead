// TPageChange: one change of a page, from the command that makes it to the notification that ends
// it. Every command that changes what a page holds (its objects, guide lines or sheet) opens one
// before it touches anything:
//
//     TPageChange change(*this);
//     if (!change) {
//         return; // a gesture owns the page
//     }
//     … change the page …
//
// On entry the change is refused while a gesture owns the page (TEditor::GestureInProgress); else
// it records the undo step its kind asks for and hides the selection frame and node marks. When
// the scope ends normally the marks are shown again for the selection, the document is told that
// the page changed (OnModified) and OnStateChanged is sent. When an exception leaves the scope
// the page is rolled back to the state it had on entry (objects, guide lines, sheet, mode,
// selection, undo and redo history, pending snapshot) and the exception goes on.
//
// Changes nest: a command that runs another command inside its change (cut deletes, the placing
// click pastes the next copy) shares the outer change. A nested change is never refused, records
// no undo step of its own (a nested paste still captures its pending snapshot) and leaves the marks,
// notifications and rollback to the outermost change.
#pragma once

#include "editor/sheetsettings.h"
#include "editor/tools/pagemode.h"
#include "objects/geometry.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvo {

class TEditor;

// The undo step a change records.
enum class TUndoStep : std::uint8_t {
    // An undo snapshot of the state before the change (PushUndo; a pending snapshot is recorded
    // instead when there is one).
    Snapshot,
    // The state before is kept as the pending snapshot; the gesture that follows records it when
    // it ends (a paste, recorded by the placing click).
    Pending,
    // A change that undo snapshots do not hold (the sheet, the edited layer): no undo step, the
    // document counts as changed.
    Untracked,
    // A gesture takes back what it added before it recorded anything (a floating paste cancelled):
    // no undo step, and the document does not count as changed for it.
    Discard,
};

// Who asks for the change: a command is refused while a gesture owns the page; the gesture's own
// steps (placing the floating objects, cancelling them) are not.
enum class TChangeSource : std::uint8_t { Command, Gesture };

// What the selection shows when the change ends.
enum class TMarksOnExit : std::uint8_t { FrameAndNodes, Frame, None };

class TPageChange {
public:
    explicit TPageChange(TEditor& page, TUndoStep undo = TUndoStep::Snapshot,
                         TChangeSource source = TChangeSource::Command);
    // Ends the change: commits it, or rolls it back while an exception passes. A failure while
    // committing (a notification that throws) rolls back too and is passed on.
    ~TPageChange() noexcept(false);
    TPageChange(const TPageChange&) = delete;
    TPageChange& operator=(const TPageChange&) = delete;

    // False when the page refused the change; the command then changes nothing.
    [[nodiscard]] bool Accepted() const { return accepted_; }
    explicit operator bool() const { return accepted_; }

    // The marks shown at the end (default: frame and node marks of the selection). A nested change
    // sets them for the outermost one.
    void SetMarksOnExit(TMarksOnExit marks);

private:
    void Begin(TUndoStep undo);
    void Commit();
    void RollBack() noexcept;

    TEditor& page_;
    TPageChange* outer_ = nullptr;
    bool accepted_ = false;
    bool nested_ = false;
    TUndoStep undo_ = TUndoStep::Snapshot;
    TMarksOnExit marks_ = TMarksOnExit::FrameAndNodes;
    int exceptionsOnEntry_ = 0;

    // The page on entry, for a rollback; saved_ once everything but the content is kept.
    bool saved_ = false;
    QByteArray before_;
    std::vector<QByteArray> undoList_;
    std::vector<QByteArray> redoList_;
    QByteArray pending_;
    TSheetSettings sheet_;
    PageMode mode_ = PageMode::Edit;
    bool formSheetMode_ = false;
    bool duplicatePlacement_ = false;
    TPointF placementReference_;
    std::vector<std::size_t> selected_;
    bool frameShown_ = false;
    bool nodeMarksShown_ = false;
};

} // namespace korvo
