#include "editor/tools/tools.h"

#include "editor/tools/drawingtool.h"
#include "editor/tools/edittool.h"
#include "editor/tools/placementtool.h"
// Text, solder point, picture, special shape, zoom and measure.
#include "editor/tools/clicktools.h"
#include "editor/tools/measuretool.h"
#include "editor/tools/specialshapetool.h"
#include "editor/tools/zoomtool.h"

namespace korvo {

std::unique_ptr<PageTool> MakeTool(PageMode mode, TEditor& page) {
    switch (mode) {
    case PageMode::Edit:
        return std::make_unique<EditTool>(page);
    case PageMode::FloatingPlacement:
        return std::make_unique<FloatingPlacementTool>(page);
    // Text, solder point, picture, special shape, zoom and measure.
    case PageMode::Text:
        return std::make_unique<TextTool>(page);
    case PageMode::Connection:
        return std::make_unique<SolderPointTool>(page);
    case PageMode::Picture:
        return std::make_unique<PictureTool>(page);
    case PageMode::SpecialShape:
        return std::make_unique<SpecialShapeTool>(page);
    case PageMode::Zoom:
        return std::make_unique<ZoomTool>(page);
    case PageMode::Measure:
        return std::make_unique<MeasureTool>(page);
    default:
        return std::make_unique<DrawingTool>(page, mode);
    }
}

} // namespace korvo
