// Dragging the anchor marker of the component editor's page: a press on the shown marker hides the
// handles and node marks; the marker's drag image follows the mouse, snapped to the grid, and the
// release puts the marker there. The marker is not part of the page's snapshots, so no undo step.
#pragma once

#include "editor/tools/gesture.h"
#include "objects/geometry.h"

namespace korvo {

// Radius of the anchor marker's circle in device pixels.
inline constexpr int kAnchorMarkerRadius = 5;

// True when the anchor marker is shown and the device point lies within its circle.
[[nodiscard]] bool AnchorMarkerAt(const TEditor& page, TPoint device);
// Draws the marker, a red filled circle with a black outline, at a page point.
void DrawAnchorMarker(const TEditor& page, Canvas& canvas, TPointF at);

class AnchorGesture : public Gesture {
public:
    AnchorGesture(TEditor& page, const PointerEvent& press);
    ~AnchorGesture() override;

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Cancel() override;
    void PaintOverlay(Canvas& canvas) override;
    void StatusTexts(QString& t3, QString& t4) const override;

private:
    void End();

    TPointF start_;
    TPointF position_;
    // Device pixels of the press.
    TPoint press_;
    bool finished_ = false;
};

} // namespace korvo
