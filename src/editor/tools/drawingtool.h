// DrawingTool: the rules every drawing mode (1 to 14 except floating placement) shares, and the
// tool of a drawing mode whose gestures are not built yet. Entering the mode deselects everything;
// a left press sets LeftDown, PressPoint and FirstMove and the release clears LeftDown; a right
// click with the left button up ends or cancels the mode (EndOrCancel), which outside a creation
// asks the window to return to edit mode (OnModeFinished; not in the zoom mode). A drawing tool
// derives from this class and adds its creation.
#pragma once

#include "editor/tools/pagetool.h"

namespace korvo {

class DrawingTool : public PageTool {
public:
    DrawingTool(TEditor& page, PageMode mode) : PageTool(page), mode_(mode) {}

    [[nodiscard]] PageMode Mode() const override { return mode_; }
    void Enter() override;
    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override { TrackRelease(event); }
    void Cancel() override;

private:
    PageMode mode_;
};

} // namespace korvo
