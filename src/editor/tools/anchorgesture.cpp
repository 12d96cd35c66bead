/*
 * Drags the page's anchor marker. The constructor sets the page's dragging flag and repaints; Move
 * recomputes the grid-snapped target from the total mouse travel since the press and asks for an
 * overlay repaint; Release stores the position, ends the drag, and notifies the page only if the
 * marker moved. Cancel ends the drag without storing anything, and the destructor clears the flag
 * if neither ran.
 */
#include "editor/tools/anchorgesture.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/canvas.h"

#include <cstdint>

namespace korvo {

bool AnchorMarkerAt(const TEditor& page, TPoint device) {
    if (!page.AnchorMarkerShown) {
        return false;
    }
    const TPoint centre = page.PageToDevice(page.AnchorMarkerPosition);
    const std::int64_t dx = device.X - centre.X;
    const std::int64_t dy = device.Y - centre.Y;
    // 64-bit squares avoid overflow for far-off points, and the edge counts as a hit: with radius
    // 5, dx = 3 and dy = 4 give 25, inside.
    return dx * dx + dy * dy <= std::int64_t(kAnchorMarkerRadius) * kAnchorMarkerRadius;
}

void DrawAnchorMarker(const TEditor& page, Canvas& canvas, TPointF at) {
    const TPoint c = page.PageToDevice(at);
    canvas.SetDeviceMapping();
    canvas.SetPenMode(PenMode::Copy);
    canvas.SetPen(CanvasPen::Cosmetic(clBlack));
    canvas.SetBrush(CanvasBrush{clRed, BrushStyle::Solid});
    const int r = kAnchorMarkerRadius;
    // The extra pixel on the right and bottom makes the circle 2r + 1 pixels wide, centred on the
    // marker's device point.
    canvas.Ellipse(TRect{c.X - r, c.Y - r, c.X + r + 1, c.Y + r + 1});
}

AnchorGesture::AnchorGesture(TEditor& page, const PointerEvent& press)
    : Gesture(page), start_(page.AnchorMarkerPosition), position_(start_), press_(press.Device) {
    page.AnchorMarkerDragging = true;
    page.RepaintView();
}

AnchorGesture::~AnchorGesture() {
    // Dropped without an end (the page goes): the marker shows again where it was.
    if (!finished_) {
        Page().AnchorMarkerDragging = false;
    }
}

void AnchorGesture::Move(const PointerEvent& event) {
    if (finished_) {
        return;
    }
    TEditor& page = Page();
    // Offset from the start by the whole travel since the press, divided by the zoom, so rounding
    // does not build up across moves.
    const TPointF moved{start_.X + float((event.Device.X - press_.X) / double(page.Zoom)),
                        start_.Y + float((event.Device.Y - press_.Y) / double(page.Zoom))};
    const TPointF snapped = SnapPoint(page, moved, event.Modifiers.testFlag(Qt::ControlModifier));
    // An unchanged snapped position skips the overlay repaint.
    if (snapped.X == position_.X && snapped.Y == position_.Y) {
        return;
    }
    page.FirstMove = false;
    position_ = snapped;
    page.OverlayChanged();
}

void AnchorGesture::End() {
    finished_ = true;
    TEditor& page = Page();
    page.AnchorMarkerDragging = false;
    page.RepaintView();
}

void AnchorGesture::Release(const PointerEvent&) {
    if (finished_) {
        return;
    }
    TEditor& page = Page();
    const bool moved = position_.X != start_.X || position_.Y != start_.Y;
    page.AnchorMarkerPosition = position_;
    End();
    // The callback runs after End, so it sees the marker stored and the dragging flag cleared.
    if (moved && page.OnAnchorMarkerMoved) {
        page.OnAnchorMarkerMoved();
    }
}

void AnchorGesture::Cancel() {
    if (!finished_) {
        End();
    }
}

void AnchorGesture::PaintOverlay(Canvas& canvas) {
    if (!finished_) {
        DrawAnchorMarker(Page(), canvas, position_);
    }
}

void AnchorGesture::StatusTexts(QString& t3, QString& t4) const {
    OffsetStatusTexts(Page(), finished_ ? TPointF{} : TPointF{position_.X - start_.X, position_.Y - start_.Y},
                      t3, t4);
}

} // namespace korvo
