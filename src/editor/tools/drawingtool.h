// DrawingTool: the rules every drawing mode (1 to 14 except floating placement) shares, and the
// tool of a drawing mode whose gestures are not built yet. Entering the mode deselects everything,
// sets the mode's cursor and enables the page's cross-hair for the modes that use it; a left press
// sets LeftDown, PressPoint and FirstMove and the release clears LeftDown; a right click with the
// left button up ends or cancels the mode (EndOrCancel), which outside a creation asks the window
// to return to edit mode (OnModeFinished; not in the zoom mode). Each move over the page moves the
// cross-hair, which is drawn as a drag image. A drawing tool derives from this class and adds its
// creation.
#pragma once

#include "editor/tools/pagecursor.h"
#include "editor/tools/pagetool.h"

namespace korvo {

class DrawingTool : public PageTool {
public:
    DrawingTool(TEditor& page, PageMode mode) : PageTool(page), mode_(mode) {}

    [[nodiscard]] PageMode Mode() const override { return mode_; }
    void Enter() override;
    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override { TrackRelease(event); }
    void Cancel() override;

    [[nodiscard]] bool HasOverlay() const override;
    void PaintOverlay(Canvas& canvas) override;

    // Whether a drawing mode shows the cross-hair, and the cursor it shows.
    [[nodiscard]] static bool UsesCrossHair(PageMode mode);
    [[nodiscard]] static PageCursor CursorOf(PageMode mode);

protected:
    // Takes the cross-hair's image off the screen (it comes back with the next move).
    void HideCrossHair();

private:
    PageMode mode_;
};

} // namespace korvo
