#include "editor/tools/drawingtool.h"

#include "editor/page.h"

namespace korvo {

void DrawingTool::Enter() {
    Page().DeselectAll();
}

void DrawingTool::Exit() {
    Page().LeftDown = false;
}

void DrawingTool::Press(const PointerEvent& event) {
    if (event.Button == Qt::RightButton && !Page().LeftDown) {
        Page().EndOrCancel();
        return;
    }
    TrackPress(event);
}

void DrawingTool::Cancel() {
    if (!Page().CreationInProgress && mode_ != PageMode::Zoom) {
        FinishMode();
    }
}

} // namespace korvo
