/*
 * Drives the special-shape gesture. Press builds a shape from the clamped parameters under a
 * pending snapshot and attaches it to the page as an overlay. Move refits it into the band from
 * the press point to the snapped mouse point. Release either drops it or hands it to
 * PlaceNewObject inside one page change. Drop undoes a press, and Exit, Abort and a too-small
 * release all go through it.
 */
#include "editor/tools/specialshapetool.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "editor/tools/clicktools.h"
#include "editor/tools/overlayhost.h"
#include "objects/canvas.h"

#include <cmath>
#include <functional>
#include <utility>

namespace korvo {

namespace {

constexpr TColor clNavy = 0x800000;
// Shapes spanning less than this in either direction are dropped.
constexpr float kMinShapeSize = 5;

} // namespace

// The width wins a tie. Example: start (0,0), end (30,-10): |30| >= |-10|, so Y becomes 0 + 30 and
// the end is (30,30); the height takes the width's sign, not its own.
TPointF SquareBandEnd(TPointF start, TPointF end) {
    if (std::abs(end.X - start.X) >= std::abs(end.Y - start.Y)) {
        end.Y = start.Y + (end.X - start.X);
    } else {
        end.X = start.X + (end.Y - start.Y);
    }
    return end;
}

void SpecialShapeTool::Exit() {
    Drop();
    DrawingTool::Exit();
}

void SpecialShapeTool::Abort() {
    Drop();
    Page().LeftDown = false;
}

// Does nothing without a shape, so a second call does not discard the pending snapshot again.
void SpecialShapeTool::Drop() {
    if (shape_) {
        shape_.reset();
        Page().DiscardPending();
        Page().OverlayChanged();
    }
}

void SpecialShapeTool::Press(const PointerEvent& event) {
    DrawingTool::Press(event);
    if (event.Button != Qt::LeftButton) {
        return;
    }
    TEditor& page = Page();
    // A shape left over from an earlier press goes before PreparePending below takes a new
    // snapshot.
    Drop();
    page.DeselectAll();
    params_ =
        ClampSpecialShapeParams(page.OnGetSpecialShape ? page.OnGetSpecialShape() : TSpecialShapeParams{});
    // Taken before the shape is attached, so the snapshot holds the page without it; Release turns
    // it into the undo step and Drop discards it.
    page.PreparePending();
    shape_ = BuildSpecialShape(params_);
    page.AttachObject(*shape_);
    start_ = SnappedPressPoint(page, event);
    end_ = start_;
    // Start and end still coincide, so the shape is first fitted into an empty band.
    FitSpecialShape(*shape_, params_, {start_.X, start_.Y, end_.X, end_.Y});
    HideCrossHair();
    page.OverlayChanged();
}

void SpecialShapeTool::Move(const PointerEvent& event) {
    TEditor& page = Page();
    // With no shape, or with the left button up, the base tool's move runs instead.
    if (!shape_ || !page.LeftDown) {
        DrawingTool::Move(event);
        return;
    }
    TPointF end = SnapPoint(page, event.Page, event.Modifiers.testFlag(Qt::ControlModifier));
    // Polygons and stars always get a square band; the other shapes only while Shift is held.
    if (params_.Page == sspPolygon || params_.Page == sspStar ||
        event.Modifiers.testFlag(Qt::ShiftModifier)) {
        end = SquareBandEnd(start_, end);
    }
    // A repeated or non-finite point causes no refit and no repaint.
    if (end == end_ || !IsFinitePoint(end)) {
        return;
    }
    end_ = end;
    FitSpecialShape(*shape_, params_, {start_.X, start_.Y, end_.X, end_.Y});
    page.OverlayChanged();
}

void SpecialShapeTool::Release(const PointerEvent& event) {
    DrawingTool::Release(event);
    if (event.Button != Qt::LeftButton || !shape_) {
        return;
    }
    TEditor& page = Page();
    // Width and height are tested apart, so a band 100 wide and 3 high is dropped.
    if (std::abs(end_.X - start_.X) < kMinShapeSize || std::abs(end_.Y - start_.Y) < kMinShapeSize) {
        Drop();
        return;
    }
    // Taken out of shape_ before OverlayChanged and handed to PlaceNewObject while the page change
    // is open.
    TElementPtr shape = std::move(shape_);
    page.OverlayChanged();
    // One step: the undo snapshot is the pending one taken at the press.
    const TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
    PlaceNewObject(page, std::move(shape), true);
}

bool SpecialShapeTool::HasOverlay() const {
    return shape_ != nullptr || DrawingTool::HasOverlay();
}

void SpecialShapeTool::PaintOverlay(Canvas& canvas) {
    if (!shape_) {
        DrawingTool::PaintOverlay(canvas);
        return;
    }
    TEditor& page = Page();
    DrawInOverlay(page, canvas, *shape_);

    // The band, with the circle the polygon is inscribed in.
    page.PrepareCanvas(canvas);
    // Rounded to whole units and normalised, so dragging up or left still gives a positive
    // rectangle.
    const TRect band = NormalizeRect(RoundRect(NormalizeRectF({start_.X, start_.Y, end_.X, end_.Y})));
    // A dotted NotXor outline with a clear brush; the pen mode is set back to Copy afterwards so
    // later painting is unaffected.
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPen(CanvasPen::Cosmetic(clNavy, 0, PenStyle::Dot));
    canvas.SetBrush({clWhite, BrushStyle::Clear});
    canvas.Rectangle(band);
    if (params_.Page == sspPolygon) {
        canvas.Ellipse(band);
    }
    canvas.SetPenMode(PenMode::Copy);
    page.PrepareCanvas(canvas);
}

} // namespace korvo
