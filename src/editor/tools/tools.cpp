/*
 * Maps each page mode to the tool object that handles its pointer gestures. The editor asks
 * MakeTool for a new tool when a mode is chosen and gets sole ownership of it. A mode without a
 * case of its own falls to a plain DrawingTool built with that mode, so every PageMode value
 * yields some tool.
 */
#include "editor/tools/tools.h"

#include "editor/tools/clicktools.h"
#include "editor/tools/dimensiontool.h"
#include "editor/tools/drawingtool.h"
#include "editor/tools/edittool.h"
#include "editor/tools/linetool.h"
#include "editor/tools/measuretool.h"
#include "editor/tools/placementtool.h"
#include "editor/tools/shapetool.h"
#include "editor/tools/specialshapetool.h"
#include "editor/tools/zoomtool.h"

namespace korvo {

std::unique_ptr<PageTool> MakeTool(PageMode mode, TEditor& page) {
    switch (mode) {
    case PageMode::Edit:
        return std::make_unique<EditTool>(page);
    case PageMode::FloatingPlacement:
        return std::make_unique<FloatingPlacementTool>(page);
    // Shapes drawn by dragging, lines and curves by clicking point after point, dimensions.
    case PageMode::Rectangle:
    case PageMode::Ellipse:
    case PageMode::TextBlock:
        // One class serves all three drag shapes; the mode passed in tells it which one to draw.
        return std::make_unique<ShapeTool>(page, mode);
    case PageMode::Lines:
    case PageMode::Polygon:
    case PageMode::Bezier:
        // The same holds for lines, polygon and Bézier: LineTool keeps the mode and tells them
        // apart by it.
        return std::make_unique<LineTool>(page, mode);
    case PageMode::Dimension:
        return std::make_unique<DimensionTool>(page);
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
    // Any PageMode value not listed above, including one newly added to the enum, lands here.
    default:
        return std::make_unique<DrawingTool>(page, mode);
    }
}

} // namespace korvo
