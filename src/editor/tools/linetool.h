// The tools that draw by clicking point after point: lines (mode 3, a polyline), the polygon (mode 4)
// and the Bézier curve (mode 12). The first press creates the object; every press fixes the moving
// end and appends a new one, which follows the mouse: the cross-hair point when it caught a connection
// point, else for lines and polygons the point on the nearest preferred angle from the previous point,
// on the grid. Lines and polygons show the folded angle and the length of the last segment in the
// hint line. A right click or Escape ends the object: the moving end goes, and lines keep at least two
// points, polygons three, a Bézier curve 3k + 1 (surplus points at the end go); fewer discard it.
#pragma once

#include "editor/tools/creationtool.h"
#include "objects/geometry.h"
#include "objects/pointlist.h"

#include <QString>

namespace korvo {

class LineTool : public CreationTool {
public:
    // mode: Lines, Polygon or Bezier.
    LineTool(TEditor& page, PageMode mode) : CreationTool(page, mode) {}

    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    // Ends the object being drawn (kept or discarded); outside a creation the mode ends.
    void Cancel() override;
    // A lost release leaves the object being drawn as it is: the next click goes on with it.
    void Abort() override {}

    // The direction of a segment folded to 0..90 degrees, rounded to a tenth: "45.0°" for 225°.
    [[nodiscard]] static QString FoldedAngleText(TPointF from, TPointF to);

private:
    [[nodiscard]] TPointList& Points() const;
    void SendHint(const QString& angle, const QString& length);
};

} // namespace korvo
