/*
 * Handles the zoom mode's gestures. A left press starts a band, Move stretches it and PaintOverlay
 * draws it. The left release zooms in one step at the point when the band is under kClickSize
 * device pixels in width or height, and otherwise zooms to the band. A right release zooms out one
 * step unless the left button is down. StopBand ends the band for Exit, Abort, Cancel and Release
 * alike.
 */
#include "editor/tools/zoomtool.h"

#include "editor/page.h"
#include "objects/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace korvo {

namespace {

constexpr TColor clNavy = 0x800000;

} // namespace

void ZoomTool::Exit() {
    StopBand();
    DrawingTool::Exit();
}

void ZoomTool::Abort() {
    StopBand();
    Page().LeftDown = false;
}

void ZoomTool::StopBand() {
    if (banding_) {
        banding_ = false;
        Page().OverlayChanged();
    }
}

void ZoomTool::Press(const PointerEvent& event) {
    // A right press waits for its release; it neither ends the mode nor zooms yet.
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TrackPress(event);
    start_ = event.Page;
    end_ = event.Page;
    banding_ = true;
    Page().OverlayChanged();
}

void ZoomTool::Move(const PointerEvent& event) {
    // Moves outside a band, repeated points and non-finite points are ignored.
    if (!banding_ || event.Page == end_ || !IsFinitePoint(event.Page)) {
        return;
    }
    end_ = event.Page;
    Page().OverlayChanged();
}

void ZoomTool::Release(const PointerEvent& event) {
    TEditor& page = Page();
    if (event.Button == Qt::RightButton) {
        // Skipped while the left button is held, so a right click during a band leaves the zoom
        // alone. Dividing by kStep gives 1.0 / 1.4 ≈ 0.714, raised to kMinZoom if that is larger.
        if (!page.LeftDown && page.Zoom > kMinZoom) {
            ZoomAt(std::max(double(page.Zoom) / kStep, double(kMinZoom)), event.Page);
        }
        return;
    }
    if (event.Button != Qt::LeftButton || !banding_) {
        return;
    }
    // The release point goes through Move first, so the band ends where the button came up even
    // when no final move event arrived.
    Move(event);
    TrackRelease(event);
    StopBand();
    const TRectF band = NormalizeRectF({start_.X, start_.Y, end_.X, end_.Y});
    const TPoint a = page.PageToDevice({band.Left, band.Top});
    const TPoint b = page.PageToDevice({band.Right, band.Bottom});
    // Measured in device pixels, so the same page-sized band is a click at low zoom and a band at
    // high zoom. One short side is enough: a 100 by 5 pixel band is a click.
    const bool click = std::abs(b.X - a.X) < kClickSize || std::abs(b.Y - a.Y) < kClickSize;
    // At kMaxZoom or above, a click takes the else branch and is passed to ZoomToRect with its
    // small band.
    if (click && page.Zoom < kMaxZoom) {
        ZoomAt(std::min(double(page.Zoom) * kStep, double(kMaxZoom)), event.Page);
    } else {
        page.ZoomToRect(band);
    }
}

void ZoomTool::ZoomAt(double zoom, TPointF centre) {
    Page().ZoomAndCentre(static_cast<float>(zoom), centre);
}

void ZoomTool::PaintOverlay(Canvas& canvas) {
    if (!banding_) {
        return;
    }
    // Rounded and normalised the same way as the band drawn by the special-shape tool.
    const TRect band = NormalizeRect(RoundRect(NormalizeRectF({start_.X, start_.Y, end_.X, end_.Y})));
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPen(CanvasPen::Cosmetic(clNavy, 0, PenStyle::Dot));
    canvas.SetBrush({clWhite, BrushStyle::Clear});
    canvas.Rectangle(band);
    canvas.SetPenMode(PenMode::Copy);
}

} // namespace korvo
