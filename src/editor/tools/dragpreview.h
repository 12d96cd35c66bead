// The drag image of objects that a gesture transforms: copies of the objects, made anew from their
// records for every step of the drag and edited as the gesture will edit the originals at its end,
// drawn with the not-XOR pen over the cached scene. The originals are not touched.
#pragma once

#include "objects/clone.h"
#include "objects/element.h"

#include <span>

namespace korvo {

class Canvas;
class TEditor;

class DragPreview {
public:
    // Keeps the records of the objects (once per gesture); no copy is shown yet.
    void Capture(std::span<TElement* const> originals);
    [[nodiscard]] bool Captured() const { return captured_; }
    // Makes fresh copies, selected like the originals, and hands each to edit(TElement&).
    template <typename F>
    void Update(F&& edit) {
        copies_ = copier_.Make();
        for (const TElementPtr& copy : copies_) {
            copy->SetSelected(true);
            edit(*copy);
        }
    }
    [[nodiscard]] const TElementList& Copies() const { return copies_; }
    // Draws the copies inverted on a canvas prepared with the page's mapping.
    void Paint(TEditor& page, Canvas& canvas) const;
    void Clear();

private:
    TObjectCopier copier_;
    TElementList copies_;
    bool captured_ = false;
};

// The selected objects of the page's list, in list order.
[[nodiscard]] std::vector<TElement*> SelectedObjects(TEditor& page);

} // namespace korvo
