// The dimension tool (mode 13): a dimension set by clicks at the cross-hair point, of the kind the
// window chooses (OnGetDimensionKind: 0 normal, 1 radial, 2 diameter, 3 angle). The first click sets
// all three points at once (C stays there: the vertex of an angle); until the second click B follows
// the cross-hair, and the second click fixes it, which finishes a radial or diameter dimension. Then
// the dimension line of a normal dimension, or the first leg's point A of an angle, follows until the
// third click finishes it. A right click or Escape in between removes the dimension without an undo
// step.
#pragma once

#include "editor/tools/creationtool.h"
#include "objects/geometry.h"

namespace korvo {

class TElemDimension;

class DimensionTool : public CreationTool {
public:
    explicit DimensionTool(TEditor& page) : CreationTool(page, PageMode::Dimension) {}

    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Cancel() override;
    void Exit() override;
    // A lost release leaves the dimension being set as it is.
    void Abort() override {}

    // How many points are set (ClickCount): 0 outside a creation.
    [[nodiscard]] int ClickCount() const { return clicks_; }

    // Puts a normal dimension's line through p: the offset handle at p and the offset from it.
    static void PlaceDimensionLine(TElemDimension& dimension, TPointF p);

private:
    [[nodiscard]] TElemDimension& Dimension() const;
    // The point the current click count moves follows p.
    void Follow(TPointF p);
    void Finish();

    int clicks_ = 0;
};

} // namespace korvo
