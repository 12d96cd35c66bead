// Floating placement (mode 10): the objects a paste or a duplicate put on the page are selected and
// follow the mouse with their reference (the centre of their bounds) until a left click puts them
// down, which records the paste's undo step: the pending snapshot the paste prepared, the page as it
// was before the paste. With DuplicatePlacement the click pastes the next copy at once. A right
// click or Escape takes the floating objects away again and leaves neither an undo step nor a
// pending snapshot. Only Escape of the keys acts meanwhile.
#pragma once

#include "editor/tools/pagetool.h"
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
    void Move(const PointerEvent& event) override { MoveTo(event.Page); }
    bool Key(const KeyEvent& event) override;
    void Cancel() override;

private:
    // The floating objects move so that their reference lies at the page point.
    void MoveTo(TPointF to);
    void Place(const PointerEvent& event);
    // Removes the floating objects and the paste's pending snapshot.
    void Discard();

    // Objects float; false once they were placed or taken away.
    bool floating_ = true;
};

} // namespace korvo
