#include "editor/tools/edittool.h"

#include "editor/page.h"

namespace korvo {

void EditTool::Exit() {
    Page().LeftDown = false;
}

void EditTool::Cancel() {
    TEditor& page = Page();
    page.HideSelectionFrame();
    page.HideNodeMarks();
    page.DeselectAll();
    page.Repaint();
    NotifyStateChanged();
}

} // namespace korvo
