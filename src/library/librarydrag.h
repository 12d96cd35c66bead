// A drag from the library panel over a drawing page: at the first drag-over the dragged components
// are read into the page (one undo step, numbered, children arranged, aligned to the grid) and from
// then on they follow the pointer: the centre of their bounds goes to the pointer, kept one grid
// spacing inside the sheet, snapped to the grid and, with connection snap on, to the connection
// points of the other objects. A drop keeps them; a drag that leaves the page or is cancelled takes
// them out again together with their undo step.
#pragma once

#include "editor/snapping.h"
#include "objects/geometry.h"

#include <QByteArrayView>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace korvo {

class TEditor;
class TElemComponent;

class TLibraryDrag {
public:
    TLibraryDrag(const std::vector<std::unique_ptr<TEditor>>& pages, TEditor& page);

    // The first drag-over at a page point: reads the objects in. False (nothing changed) while a
    // gesture owns the page or when the bytes do not read whole or hold nothing.
    bool Enter(QByteArrayView bytes, TPointF at, bool ctrl);
    // A drag-over at a page point: the objects follow it. True when they moved.
    bool MoveTo(TPointF at, bool ctrl);
    // The drop: the objects stay where they are; answers the component whose value the drop may
    // ask for (see TLibraryDrop::Main), null when none.
    TElemComponent* Drop();
    // The drag went elsewhere or was cancelled: the objects read in (those still selected and not
    // placeholders) are removed and their undo step is taken back.
    void Leave();

    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] TEditor& Page() const { return page_; }
    // The centre of the dragged objects' bounds, where the pointer holds them.
    [[nodiscard]] TPointF Reference() const { return reference_; }
    // The connection points met by the last move.
    [[nodiscard]] const TConnectionMarks& Marks() const { return marks_; }

private:
    [[nodiscard]] TRectF DraggedBounds() const;

    const std::vector<std::unique_ptr<TEditor>>& pages_;
    TEditor& page_;
    bool active_ = false;
    std::size_t first_ = 0;
    std::size_t undoSize_ = 0;
    TElemComponent* main_ = nullptr;
    TPointF reference_;
    TRectF bounds_;
    TConnectionMarks marks_;
};

} // namespace korvo
