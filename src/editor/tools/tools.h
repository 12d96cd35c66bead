// The tool of every drawing mode. A mode whose gestures are not built yet gets a DrawingTool that
// only keeps the button state and ends the mode on a right click or Escape; a new tool class takes
// its mode's row in MakeTool.
#pragma once

#include "editor/tools/pagemode.h"
#include "editor/tools/pagetool.h"

#include <memory>

namespace korvo {

[[nodiscard]] std::unique_ptr<PageTool> MakeTool(PageMode mode, TEditor& page);

} // namespace korvo
