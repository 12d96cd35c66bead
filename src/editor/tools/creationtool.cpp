/*
 * Each creation goes through three steps. BeginCreation adds the object inside a Pending change
 * and sets CreationInProgress. Then either FinishCreation records the Snapshot step and selects
 * the object, or DiscardCreation removes it and drops the pending snapshot. Both of the last two
 * go through EndCreation, which clears created_ and the flag. While created_ is set, the overlay
 * paints the object before the inherited cross-hair.
 */
#include "editor/tools/creationtool.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/tools/overlayhost.h"
#include "objects/canvas.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace korvo {

TElement& CreationTool::BeginCreation(TElementPtr element, bool busy) {
    TEditor& page = Page();
    page.DeselectAll();
    {
        // Records nothing: the page without the object waits as the pending snapshot.
        TPageChange change(page, TUndoStep::Pending, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        if (page.FormSheetMode) {
            element->SetBackground(true);
        }
        // Set first, so that a repaint the new object causes leaves it to the drag image.
        page.CreationInProgress = true;
        // created_ does not own the object; it points at the object held by page.Objects until
        // DiscardCreation erases it.
        created_ = &page.AddObject(std::move(element));
    }
    // busy_ is remembered so that EndCreation calls OnDrawingBusy a second time only for a
    // creation that called it at the start.
    busy_ = busy;
    if (busy_ && page.OnDrawingBusy) {
        page.OnDrawingBusy();
    }
    ImageChanged();
    return *created_;
}

void CreationTool::ImageChanged() {
    Page().OverlayChanged();
}

void CreationTool::EndCreation() {
    TEditor& page = Page();
    created_ = nullptr;
    page.CreationInProgress = false;
    if (busy_) {
        busy_ = false;
        if (page.OnDrawingBusy) {
            page.OnDrawingBusy();
        }
    }
}

void CreationTool::FinishCreation() {
    TEditor& page = Page();
    // Outside a creation this returns at once, so finishing or discarding twice does no harm.
    if (created_ == nullptr) {
        return;
    }
    {
        // The snapshot recorded is the pending one: the page as it was before the creation.
        TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
        // The reference is taken before EndCreation nulls created_. Clearing CreationInProgress
        // before the selection lets the scene include the object again.
        TElement& element = *created_;
        EndCreation();
        page.SelectObject(element, true);
    }
    page.Repaint();
}

void CreationTool::DiscardCreation() {
    TEditor& page = Page();
    if (created_ == nullptr) {
        return;
    }
    {
        TPageChange change(page, TUndoStep::Discard, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        const TElement* element = created_;
        EndCreation();
        // The object is found by its address, because created_ holds no index.
        const auto it = std::find_if(page.Objects.begin(), page.Objects.end(),
                                     [element](const TElementPtr& e) { return e.get() == element; });
        if (it != page.Objects.end()) {
            page.Objects.erase(it);
        }
        page.DiscardPending();
    }
    page.OverlayChanged();
}

void CreationTool::Exit() {
    // The object is discarded before the base Exit turns the cross-hair off.
    DiscardCreation();
    DrawingTool::Exit();
}

bool CreationTool::HasOverlay() const {
    return created_ != nullptr || DrawingTool::HasOverlay();
}

void CreationTool::PaintOverlay(Canvas& canvas) {
    if (created_ != nullptr) {
        TEditor& page = Page();
        TElement& element = *created_;
        DrawInOverlay(page, canvas, element);
        // The canvas is prepared again and the pen mode reset, so the cross-hair that follows is
        // drawn from the page's mapping in Copy mode.
        page.PrepareCanvas(canvas);
        canvas.SetPenMode(PenMode::Copy);
    }
    DrawingTool::PaintOverlay(canvas);
}

} // namespace korvo
