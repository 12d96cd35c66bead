#include "editor/specialshape.h"

#include <algorithm>

namespace korvo {

TSpecialShapeParams ClampSpecialShapeParams(TSpecialShapeParams p) {
    if (p.Page < 0 || p.Page >= kSpecialShapePageCount) {
        p.Page = sspStar;
    }
    p.PolygonEdges = std::clamp(p.PolygonEdges, kMinShapeEdges, kMaxShapeEdges);
    p.PolygonAngle = std::clamp(p.PolygonAngle, 0, kMaxShapeAngle);
    p.StarEdges = std::clamp(p.StarEdges, kMinShapeEdges, kMaxShapeEdges);
    p.StarDepth = std::clamp(p.StarDepth, kMinStarDepth, kMaxStarDepth);
    p.StarAngle = std::clamp(p.StarAngle, 0, kMaxShapeAngle);
    p.TableColumns = std::clamp(p.TableColumns, 1, kMaxTableCells);
    p.TableRows = std::clamp(p.TableRows, 1, kMaxTableCells);
    p.TableTextHeight = std::clamp(p.TableTextHeight, kMinTableTextHeight, kMaxTableTextHeight);
    p.SineWaves = std::clamp(p.SineWaves, 1, kMaxSineWaves);
    return p;
}

} // namespace korvo
