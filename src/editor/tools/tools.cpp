#include "editor/tools/tools.h"

#include "editor/tools/drawingtool.h"
#include "editor/tools/edittool.h"
#include "editor/tools/placementtool.h"

namespace korvo {

std::unique_ptr<PageTool> MakeTool(PageMode mode, TEditor& page) {
    switch (mode) {
    case PageMode::Edit:
        return std::make_unique<EditTool>(page);
    case PageMode::FloatingPlacement:
        return std::make_unique<FloatingPlacementTool>(page);
    default:
        return std::make_unique<DrawingTool>(page, mode);
    }
}

} // namespace korvo
