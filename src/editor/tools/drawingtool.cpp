/*
 * All drawing modes share this behaviour. Two static tables give each mode's cursor and whether it
 * shows the cross-hair. Enter and Exit switch the cross-hair on and off, Press turns a right click
 * with the left button up into EndOrCancel, and Move places the cross-hair over the page area. The
 * cross-hair is painted in the overlay only while it is both enabled and drawn.
 */
#include "editor/tools/drawingtool.h"

#include "editor/page.h"

namespace korvo {

bool DrawingTool::UsesCrossHair(PageMode mode) {
    switch (mode) {
    case PageMode::Rectangle:
    case PageMode::Ellipse:
    case PageMode::Lines:
    case PageMode::Polygon:
    case PageMode::Text:
    case PageMode::Connection:
    case PageMode::TextBlock:
    case PageMode::SpecialShape:
    case PageMode::Bezier:
    case PageMode::Dimension:
    case PageMode::Measure:
        return true;
    case PageMode::Edit:
    case PageMode::Zoom:
    case PageMode::Picture:
    case PageMode::FloatingPlacement:
        return false;
    }
    // This covers a mode value outside the listed cases.
    return false;
}

PageCursor DrawingTool::CursorOf(PageMode mode) {
    switch (mode) {
    case PageMode::Rectangle:
        return PageCursor::Rectangle;
    case PageMode::Ellipse:
        return PageCursor::Ellipse;
    case PageMode::Polygon:
        return PageCursor::Polygon;
    case PageMode::Text:
        return PageCursor::Text;
    case PageMode::Zoom:
        return PageCursor::Zoom;
    case PageMode::Picture:
        return PageCursor::Picture;
    case PageMode::TextBlock:
        return PageCursor::TextBlock;
    case PageMode::SpecialShape:
        return PageCursor::SpecialShape;
    // The cross-hair alone shows the position.
    case PageMode::Lines:
    case PageMode::Connection:
    case PageMode::Bezier:
    case PageMode::Dimension:
    case PageMode::Measure:
        return PageCursor::Hidden;
    case PageMode::Edit:
    case PageMode::FloatingPlacement:
        break;
    }
    // Edit, floating placement and any unlisted value get the default cursor.
    return PageCursor::Default;
}

void DrawingTool::Enter() {
    TEditor& page = Page();
    page.DeselectAll();
    if (page.OnCursor) {
        page.OnCursor(CursorOf(mode_));
    }
    // The old image is taken off before Enabled changes, so no stale cross-hair stays on screen.
    HideCrossHair();
    page.CrossHair.Enabled = UsesCrossHair(mode_);
}

void DrawingTool::Exit() {
    // A release lost to the mode change must not leave the button counted as down.
    Page().LeftDown = false;
    HideCrossHair();
    Page().CrossHair.Enabled = false;
}

void DrawingTool::Press(const PointerEvent& event) {
    // A right press while the left button is down is not a cancel; like any other press, it is
    // tracked.
    if (event.Button == Qt::RightButton && !Page().LeftDown) {
        Page().EndOrCancel();
        return;
    }
    TrackPress(event);
}

void DrawingTool::Move(const PointerEvent& event) {
    TEditor& page = Page();
    TCrossHair& crossHair = page.CrossHair;
    if (!crossHair.Enabled) {
        return;
    }
    const TRect control = page.ControlRect();
    // The test is half-open: a pixel at control.Right or control.Bottom lies outside, and there
    // the cross-hair is hidden.
    const bool overPage = event.Device.X >= control.Left && event.Device.X < control.Right &&
                          event.Device.Y >= control.Top && event.Device.Y < control.Bottom;
    if (!overPage) {
        HideCrossHair();
        return;
    }
    const bool changed = crossHair.Update(page, event.Page, event.Modifiers.testFlag(Qt::ControlModifier));
    // The overlay is redrawn only when the position changed or the image was off, for example when
    // the pointer comes back over the page at the same snapped point.
    if (changed || !crossHair.Drawn) {
        crossHair.Drawn = true;
        page.OverlayChanged();
    }
}

void DrawingTool::Cancel() {
    // During a creation, or in zoom mode, Cancel here leaves the mode running.
    if (!Page().CreationInProgress && mode_ != PageMode::Zoom) {
        FinishMode();
    }
}

bool DrawingTool::HasOverlay() const {
    const TCrossHair& crossHair = Page().CrossHair;
    return crossHair.Enabled && crossHair.Drawn;
}

void DrawingTool::PaintOverlay(Canvas& canvas) {
    if (HasOverlay()) {
        Page().CrossHair.Paint(canvas);
    }
}

void DrawingTool::HideCrossHair() {
    TCrossHair& crossHair = Page().CrossHair;
    // The overlay is repainted only if an image was actually on screen.
    if (crossHair.Drawn) {
        crossHair.Drawn = false;
        Page().OverlayChanged();
    }
}

} // namespace korvo
