// The drag image of objects that a gesture transforms: copies of the objects, made anew from their
// records for every step of the drag and edited as the gesture will edit the originals at its end,
// drawn with the not-XOR pen over the cached scene. The originals are not touched.
#pragma once

#include "objects/clone.h"
#include "objects/element.h"

#include <cstddef>
#include <span>
#include <vector>

namespace korvo {

class Canvas;
class TEditor;

class DragPreview {
public:
    // Keeps the records of the objects (once per gesture); no copy is shown yet.
    void Capture(std::span<TElement* const> originals);
    [[nodiscard]] bool Captured() const { return captured_; }
    // Makes fresh copies, selected like the originals, and hands each to
    // edit(TElement& copy, const TElement& original).
    template <typename F>
    void Update(F&& edit) {
        copies_ = copier_.Make();
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            if (copies_[i]) {
                copies_[i]->SetSelected(true);
                edit(*copies_[i], *originals_[i]);
            }
        }
    }
    [[nodiscard]] const TElementList& Copies() const { return copies_; }
    // Draws the copies inverted on a canvas prepared with the page's mapping.
    void Paint(TEditor& page, Canvas& canvas) const;
    void Clear();

private:
    TObjectCopier copier_;
    std::vector<const TElement*> originals_;
    // One per original; null where no copy could be made.
    TElementList copies_;
    bool captured_ = false;
};

// The selected objects of the page's list, in list order.
[[nodiscard]] std::vector<TElement*> SelectedObjects(TEditor& page);

} // namespace korvo
