// The tools that draw a shape by pressing and dragging: the rectangle (mode 1), the circle or ellipse
// (mode 2) and the text block (mode 9). The press puts the shape at the snapped press point, the drag
// moves its second corner to the snapped mouse point (Shift makes a rectangle or ellipse square), and
// the release keeps it unless it came out too small: less than 5 units wide or high for the
// rectangle and the ellipse, 10 for the text block. A kept text block takes the text-block font and
// the window opens its dialog.
#pragma once

#include "editor/tools/creationtool.h"
#include "objects/geometry.h"

namespace korvo {

class ShapeTool : public CreationTool {
public:
    // mode: Rectangle, Ellipse or TextBlock.
    ShapeTool(TEditor& page, PageMode mode) : CreationTool(page, mode) {}

    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    // Escape while dragging drops the shape; otherwise the mode ends.
    void Cancel() override;

    // The second corner while Shift is held: the shape made square along the longer side.
    [[nodiscard]] static TPointF SquareCorner(TPointF start, TPointF end);

private:
    // Gives the shape the rectangle from the start to the corner.
    void Shape(TPointF corner);
    [[nodiscard]] bool TooSmall();

    TPointF start_;
    // The second corner as last set (CreationEnd).
    TPointF end_;
};

} // namespace korvo
