// Placing components dragged from the library panel on a drawing page: the objects are read into
// the page selected, linked to their families, numbered with the next free numbers of their
// prefixes, a dropped parent's children are arranged beside it, and everything is aligned to the
// grid. One undo step.
#pragma once

#include "objects/geometry.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace korvo {

class TEditor;
class TElemComponent;

// The private drag format of the library panel: the dragged component and its children in the
// object-list stream form.
[[nodiscard]] QString LibraryMimeType();

// The gap between a dropped parent and its arranged children for the page grid g:
// g × (20 div g) + g.
[[nodiscard]] double ChildGap(int grid);

// Arranges the parent's selected children in a row to the right of its bounding box, each one's
// bounding box top-left at the parent's top edge, and lets their labels show the parent anew.
void ArrangeDroppedChildren(TEditor& page, TElemComponent& parent);

struct TLibraryDrop {
    // Index of the first object read into the page.
    std::size_t First = 0;
    // The component whose value the drop asks for when it wants to be asked: the last inserted
    // object, or the last inserted component that has children; null when that is no component.
    TElemComponent* Main = nullptr;
};

// Reads the objects into the page (one undo step) with their reference point's box at `at` (page
// units): the first inserted object's reference point goes to `at`, the others keep their
// distance. Nothing happens (and nullopt is answered) when the bytes do not read whole or hold
// nothing, or the page refuses the change.
std::optional<TLibraryDrop> DropLibraryObjects(const std::vector<std::unique_ptr<TEditor>>& pages,
                                               TEditor& page, QByteArrayView bytes, TPointF at);

} // namespace korvo
