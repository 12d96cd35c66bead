// The zoom mode: a click zooms in by 1.4 centred on the point, a band zooms to the rectangle it
// spans, a right click zooms out by 1.4 centred on the point. A right click does not end the mode.
#pragma once

#include "editor/tools/drawingtool.h"
#include "objects/geometry.h"

namespace korvo {

class ZoomTool : public DrawingTool {
public:
    // The zoom factor of a click, and the band size (device pixels) below which a band is a click.
    static constexpr double kStep = 1.4;
    static constexpr int kClickSize = 9;

    explicit ZoomTool(TEditor& page) : DrawingTool(page, PageMode::Zoom) {}

    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Abort() override;
    // Escape drops a band being spanned; the mode stays.
    void Cancel() override { StopBand(); }

    [[nodiscard]] bool HasOverlay() const override { return banding_; }
    void PaintOverlay(Canvas& canvas) override;

private:
    void StopBand();
    // Sets the zoom and centres the view on a page point.
    void ZoomAt(double zoom, TPointF centre);

    bool banding_ = false;
    TPointF start_;
    TPointF end_;
};

} // namespace korvo
