/*
 * A preview is captured once per gesture: the copier records the originals' state, and copies_ is
 * emptied so nothing shows until Update builds fresh copies. Paint inverts the copies over the
 * scene, and Clear forgets everything. SelectedObjects gathers the usual input for Capture.
 */
#include "editor/tools/dragpreview.h"

#include "editor/page.h"
#include "editor/tools/overlayhost.h"
#include "objects/canvas.h"

#include <functional>
#include <utility>

namespace korvo {

void DragPreview::Capture(std::span<TElement* const> originals) {
    copier_ = TObjectCopier(originals);
    originals_.assign(originals.begin(), originals.end());
    copies_.clear();
    captured_ = true;
}

void DragPreview::Clear() {
    copier_ = TObjectCopier();
    originals_.clear();
    copies_.clear();
    captured_ = false;
}

void DragPreview::Paint(TEditor& page, Canvas& canvas) const {
    for (const TElementPtr& copy : copies_) {
        // Where no copy could be made, the slot is null and is skipped.
        if (copy) {
            DrawInOverlay(page, canvas, *copy);
        }
    }
    // The shared canvas is prepared again and set back to Copy once all copies are drawn.
    page.PrepareCanvas(canvas);
    canvas.SetPenMode(PenMode::Copy);
}

std::vector<TElement*> SelectedObjects(TEditor& page) {
    std::vector<TElement*> out;
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            out.push_back(e.get());
        }
    }
    return out;
}

} // namespace korvo
