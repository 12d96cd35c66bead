// The rulers round the drawing area, the corner that sets the zero point, the status bar's grid,
// scale and zoom labels, and the grid and zoom menus.
#include "shell/mainwindow.h"

namespace korvo {} // namespace korvo
