/*
 * Implements PageTool's shared helpers, each a thin step on the page: press and release
 * bookkeeping, handing the page to another mode, and forwarding the page's notifications.
 */
#include "editor/tools/pagetool.h"

#include "editor/page.h"

namespace korvo {

void PageTool::TrackPress(const PointerEvent& event) {
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TEditor& page = Page();
    page.LeftDown = true;
    // Control pixels are device pixels minus where the control lies in the client; for example,
    // device (120, 80) with ControlPos (20, 10) gives PressPoint (100, 70).
    page.PressPoint = {event.Device.X - page.ControlPos.X, event.Device.Y - page.ControlPos.Y};
    page.FirstMove = true;
}

void PageTool::TrackRelease(const PointerEvent& event) {
    if (event.Button == Qt::LeftButton) {
        Page().LeftDown = false;
    }
}

void PageTool::SwitchMode(PageMode mode) {
    page_.InstallTool(mode, false);
}

void PageTool::FinishMode() {
    // When the window set no OnModeFinished, nothing is sent.
    if (page_.OnModeFinished) {
        page_.OnModeFinished();
    }
}

void PageTool::NotifyStateChanged() {
    page_.NotifyStateChanged();
}

void PageTool::NotifySelectionChanged() {
    page_.NotifySelectionChanged();
}

} // namespace korvo
