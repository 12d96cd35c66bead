// The special-shape mode: a press builds the shape the window's special-shape parameters choose
// (regular polygon, star, table, sine curve), the drag spans a band that the shape is fitted into
// (square for the polygon and the star, for the others while Shift is held), and the release keeps
// the shape selected as one undo step, or drops it when the band is under 5 units in either
// direction.
#pragma once

#include "editor/specialshape.h"
#include "editor/tools/drawingtool.h"
#include "objects/element.h"
#include "objects/geometry.h"

namespace korvo {

// The second corner of a band made square: when the band is at least as wide as high the height
// follows the width, else the width follows the height (each with the width's or height's sign).
[[nodiscard]] TPointF SquareBandEnd(TPointF start, TPointF end);

class SpecialShapeTool : public DrawingTool {
public:
    explicit SpecialShapeTool(TEditor& page) : DrawingTool(page, PageMode::SpecialShape) {}

    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Abort() override;

    [[nodiscard]] bool HasOverlay() const override;
    void PaintOverlay(Canvas& canvas) override;

private:
    // Drops the shape being drawn; the pending snapshot goes with it.
    void Drop();

    TSpecialShapeParams params_;
    TElementPtr shape_;
    TPointF start_;
    TPointF end_;
};

} // namespace korvo
