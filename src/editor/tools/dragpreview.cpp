#include "editor/tools/dragpreview.h"

#include "editor/page.h"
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
    // Objects restore the page's mapping through their link when they have drawn in device pixels;
    // while the image is drawn that must be this canvas, whoever paints.
    const std::function<void(TElement*)> prepare = [&page, &canvas](TElement*) {
        page.PrepareCanvas(canvas);
    };
    for (const TElementPtr& copy : copies_) {
        if (!copy) {
            continue;
        }
        std::function<void(TElement*)> own = std::exchange(copy->OnPrepareCanvas, prepare);
        copy->AssignLinksFrom(*copy);
        page.PrepareCanvas(canvas);
        canvas.SetPenMode(PenMode::NotXor);
        copy->Draw(canvas);
        copy->OnPrepareCanvas = std::move(own);
        copy->AssignLinksFrom(*copy);
    }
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
