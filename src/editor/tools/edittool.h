// Edit mode (0): the mode in which the user selects and changes objects. For now it keeps the state
// of the left button, so that page commands wait for the button to come up, and Escape clears the
// selection; selecting, moving and the handles of the selection arrive as its gestures.
#pragma once

#include "editor/tools/pagetool.h"

namespace korvo {

class EditTool : public PageTool {
public:
    explicit EditTool(TEditor& page) : PageTool(page) {}

    [[nodiscard]] PageMode Mode() const override { return PageMode::Edit; }
    void Exit() override;
    void Press(const PointerEvent& event) override { TrackPress(event); }
    void Release(const PointerEvent& event) override { TrackRelease(event); }
    // Selection frame and node marks are hidden and every object is deselected.
    void Cancel() override;
};

} // namespace korvo
