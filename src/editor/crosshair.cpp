/*
 * Tracks and draws the editor's crosshair. Update moves it to a connection point when
 * ConnectionSnap finds one, and otherwise to the snapped mouse point. It reports whether the
 * position or the connected state changed so the caller knows when to repaint. Paint draws two
 * lines across the clip box and marks a connection.
 */
#include "editor/crosshair.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/canvas.h"

namespace korvo {

namespace {

constexpr TColor kCrossHairColour = 0xFF0000; // blue

} // namespace

bool TCrossHair::Update(TEditor& page, TPointF mouse, bool ctrl) {
    TPointF p = mouse;
    // ConnectionSnap never offers the object being created (the last one while a creation runs),
    // and answers false with connection snap off.
    const bool connected = ConnectionSnap(page, p, {});
    if (!connected) {
        p = SnapPoint(page, mouse, ctrl);
    }
    // Returns false when neither the point nor Connected changed, so the caller can skip a
    // repaint.
    const bool changed = !(p == Position) || connected != Connected;
    Position = p;
    Connected = connected;
    return changed;
}

void TCrossHair::Paint(Canvas& canvas) const {
    const CanvasPen pen = canvas.Pen();
    const PenMode mode = canvas.GetPenMode();
    // The canvas state is saved because the lines are drawn in device coordinates and the canvas
    // must be left as it was found.
    const bool deviceMapping = canvas.IsDeviceMapping();
    const double scaleX = canvas.ScaleX();
    const double scaleY = canvas.ScaleY();
    const TPoint origin = canvas.ViewportOrigin();

    const TPoint centre = canvas.LogicalToDevice(RoundPoint(Position));
    canvas.SetDeviceMapping();
    const TRect clip = canvas.ClipBox();
    canvas.SetPen(CanvasPen::Cosmetic(kCrossHairColour));
    // NotXor drawing is its own inverse, so painting the same crosshair again erases it.
    canvas.SetPenMode(PenMode::NotXor);
    canvas.Line({clip.Left, centre.Y}, {clip.Right, centre.Y});
    canvas.Line({centre.X, clip.Top}, {centre.X, clip.Bottom});
    // The logical mapping is restored only when it was in use before.
    if (!deviceMapping) {
        canvas.SetLogicalMapping(scaleX, scaleY, origin);
    }
    canvas.SetPenMode(mode);
    canvas.SetPen(pen);
    if (Connected) {
        PaintConnectionMark(canvas, Position);
    }
}

} // namespace korvo
