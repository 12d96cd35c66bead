// Floating placement (mode 10): the objects a paste or a duplicate put on the page are selected and
// follow the mouse with their reference (the centre of their bounds) until a left click puts them
// down, which records the paste's undo step: the pending snapshot the paste prepared, the page as it
// was before the paste. They move by the rules of moving the selection: at the first move their
// grid reference is aligned to the grid, then they move in whole page units, stay on the sheet and
// snap to the grid, the guide lines and the connection points of the other objects. With DuplicatePlacement
// the click pastes the next copy at once. A right click or Escape takes the floating objects away again and
// leaves neither an undo step nor a pending snapshot. Only Escape of the keys acts meanwhile.
#pragma once

#include "editor/snapping.h"
#include "editor/tools/pagetool.h"
#include "objects/element.h"
#include "objects/geometry.h"

namespace korvo {

class FloatingPlacementTool : public PageTool {
public:
    explicit FloatingPlacementTool(TEditor& page) : PageTool(page) {}

    [[nodiscard]] PageMode Mode() const override { return PageMode::FloatingPlacement; }
    // Another mode was chosen while objects float: they are taken away as by a cancel, but the
    // window is not asked for a mode.
    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    bool Key(const KeyEvent& event) override;
    void Cancel() override;

private:
    // The floating objects move towards the mouse: their reference to the pointer's page point,
    // snapped and limited to the sheet.
    void MoveTo(const PointerEvent& event);
    // The first move: the grid reference of the objects goes onto the grid and their connection
    // points are collected.
    void Start(bool ctrl);
    void Place(const PointerEvent& event);
    // Removes the floating objects and the paste's pending snapshot.
    void Discard();

    // Objects float; false once they were placed or taken away.
    bool floating_ = true;
    bool started_ = false;
    TPointRefs connectionPoints_;
    TConnectionMarks marks_;
};

} // namespace korvo
