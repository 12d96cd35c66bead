// The handles of the selection frame. In resize mode each of the eight handles scales the selection
// about the opposite handle's point of the frame: the edge handles in one direction, the corners in
// both by the vertical factor. In rotate mode the edge handles shear the selection and the corners
// turn it about the frame's centre. The status shows the factors or the angle.
#pragma once

#include "editor/tools/previewgesture.h"
#include "objects/geometry.h"

namespace korvo {

// The scale factors of a resize by handle i (0..7) dragged by the offset d over a frame of W × H:
// the frame keeps at least 5 units in each direction; an edge handle leaves the other factor 1; a
// corner scales both by the vertical factor (by nothing when W = 0).
[[nodiscard]] Vec ResizeFactors(int handle, TPointF d, double width, double height);
// The shear factors of edge handle i dragged by d over a frame of W × H (0 for the corners).
[[nodiscard]] Vec ShearFactors(int handle, TPointF d, double width, double height);
// The point of the frame that handle i sits at.
[[nodiscard]] TPointF HandlePoint(const TRectF& frame, int handle);

class HandleGesture : public PreviewGesture {
public:
    enum class Kind : std::uint8_t { Resize, Shear, Rotate };

    HandleGesture(TEditor& page, int handle, const PointerEvent& press);

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void StatusTexts(QString& t3, QString& t4) const override;

    [[nodiscard]] Kind GetKind() const { return kind_; }

protected:
    void PaintExtras(Canvas& canvas) override;

private:
    // The transform the drag makes now; false while it would change nothing.
    [[nodiscard]] bool Changes() const;
    void Apply(TElement& e) const;

    int handle_;
    Kind kind_;
    TRectF frame_;
    // The fixed point of a resize or shear, the centre of a turn.
    TPointF anchor_;
    TPointF centre_;
    // Control pixels of the press.
    TPoint press_;
    TPointF delta_;
    Vec factors_{1, 1};
    double pressAngle_ = 0;
    double angle_ = 0;
    // The mouse's page position, for the rotation indicator.
    TPointF mouse_;
};

} // namespace korvo
