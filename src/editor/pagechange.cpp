/*
 * Brackets one change of a page in a scope guard. The constructor does one of three things: it
 * joins the change already open on the editor, it refuses a command while a gesture runs, or it
 * registers itself as the editor's open change and records the state before. Begin fills the saved
 * fields that RollBack later writes back, and saved_ marks them complete. Only the outermost
 * accepted change acts in the destructor. It commits, or it rolls back when more exceptions are in
 * flight than at entry.
 */
#include "editor/pagechange.h"

#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"

#include <exception>

namespace korvo {

TPageChange::TPageChange(TEditor& page, TUndoStep undo, TChangeSource source)
    : page_(page), outer_(page.openChange_), exceptionsOnEntry_(std::uncaught_exceptions()) {
    // outer_ was read from openChange_ before this change registers itself, so a nested change
    // points at the change that was already open.
    if (outer_ != nullptr) {
        // Part of the outer change: only a paste's state before is captured for the placing click.
        nested_ = true;
        accepted_ = true;
        if (undo == TUndoStep::Pending) {
            page_.PreparePending();
        }
        return;
    }
    // A refused change keeps accepted_ false and never registers, so its destructor returns at
    // once.
    if (source == TChangeSource::Command && page_.GestureInProgress()) {
        return;
    }
    accepted_ = true;
    undo_ = undo;
    page_.openChange_ = this;
    try {
        Begin(undo);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the registration is undone
        // here. RollBack returns at once if Begin failed before saved_ was set.
        page_.openChange_ = nullptr;
        RollBack();
        throw;
    }
}

void TPageChange::Begin(TUndoStep undo) {
    TEditor& page = page_;
    sheet_ = page.SheetSettings();
    mode_ = page.Mode();
    formSheetMode_ = page.FormSheetMode;
    duplicatePlacement_ = page.DuplicatePlacement;
    placementReference_ = page.PlacementReference;
    undoList_ = page.UndoList;
    redoList_ = page.RedoList;
    pending_ = page.PendingSnapshot;
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        if (page.Objects[i]->Selected) {
            selected_.push_back(i);
        }
    }
    frameShown_ = page.FrameShown;
    nodeMarksShown_ = page.NodeMarksShown;
    saved_ = true;

    // The state before the change, for a rollback: the snapshot just recorded when it holds the
    // state at hand, else a snapshot of its own.
    switch (undo) {
    case TUndoStep::Snapshot: {
        const std::uint64_t recorded = page.presentRecords_;
        page.PushUndo();
        // The last undo entry counts as the state before only when the record counter rose by
        // exactly one. Otherwise before_ stays empty and a snapshot of its own is taken below.
        if (page.presentRecords_ == recorded + 1 && !page.UndoList.empty()) {
            before_ = page.UndoList.back();
        }
        break;
    }
    case TUndoStep::Pending: {
        page.PreparePending();
        // The pending before-state is the DesignatorPageNumbers flag followed by the pending
        // snapshot bytes.
        StreamWriter out;
        out.WriteBool(State().DesignatorPageNumbers);
        out.WriteBytes(page.PendingSnapshot);
        before_ = out.TakeData();
        break;
    }
    case TUndoStep::Untracked:
    case TUndoStep::Discard:
        break;
    }
    if (before_.isEmpty()) {
        before_ = page.CurrentSnapshot();
        page.UpdateBitmapCache();
    }
    page.HideNodeMarks();
    page.HideSelectionFrame();
}

TPageChange::~TPageChange() noexcept(false) {
    if (!accepted_ || nested_) {
        return;
    }
    page_.openChange_ = nullptr;
    // A count above the one at construction means this scope is being left by a throw.
    if (std::uncaught_exceptions() > exceptionsOnEntry_) {
        RollBack();
        return;
    }
    try {
        Commit();
    } catch (...) {
        // The destructor is noexcept(false), so the commit's exception propagates after the page
        // is restored.
        RollBack();
        throw;
    }
}

void TPageChange::SetMarksOnExit(TMarksOnExit marks) {
    // Walks the outer_ chain, because only the outermost change shows marks when it commits.
    TPageChange* outermost = this;
    while (outermost->outer_ != nullptr) {
        outermost = outermost->outer_;
    }
    outermost->marks_ = marks;
}

void TPageChange::Commit() {
    switch (marks_) {
    case TMarksOnExit::FrameAndNodes:
        page_.ShowSelectionFrame();
        page_.ShowNodeMarks();
        break;
    case TMarksOnExit::Frame:
        page_.ShowSelectionFrame();
        break;
    case TMarksOnExit::None:
        break;
    }
    // Pending and Discard steps never call OnModified.
    if ((undo_ == TUndoStep::Snapshot || undo_ == TUndoStep::Untracked) && page_.OnModified) {
        page_.OnModified();
    }
    page_.NotifyStateChanged();
}

void TPageChange::RollBack() noexcept {
    TEditor& page = page_;
    if (!saved_) {
        return; // nothing changed yet
    }
    try {
        if (page.Mode() != mode_) {
            page.InstallTool(mode_, false);
        }
        if (!before_.isEmpty()) {
            page.RestoreSnapshot(before_);
        }
        // The saved lists are moved out, so their contents are used by this one rollback only.
        page.UndoList = std::move(undoList_);
        page.RedoList = std::move(redoList_);
        page.PendingSnapshot = pending_;
        if (page.SheetSettings() != sheet_) {
            page.SetSheet(sheet_);
        }
        page.FormSheetMode = formSheetMode_;
        page.DuplicatePlacement = duplicatePlacement_;
        page.PlacementReference = placementReference_;
        for (const std::size_t i : selected_) {
            // Indices past the restored object list are skipped rather than selected.
            if (i < page.Objects.size()) {
                page.Objects[i]->SetSelected(true);
            }
        }
        if (frameShown_) {
            page.ShowSelectionFrame();
        }
        if (nodeMarksShown_) {
            page.ShowNodeMarks();
        }
        page.Repaint();
        page.NotifyStateChanged();
    } catch (...) {
        // The exception that caused the rollback goes on; nothing more can be restored.
    }
}

} // namespace korvo
