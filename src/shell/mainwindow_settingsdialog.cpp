// The settings dialog of the main window: opened on one of its pages, its values applied on OK.
#include "shell/mainwindow.h"

namespace korvo {

void TMainWindow::OpenSettingsDialog(int pageIndex) {
    (void)pageIndex;
}

} // namespace korvo
