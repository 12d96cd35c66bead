/*
 * Band selection runs from a press to a release. The press puts both corners at the press's page
 * point, and each move replaces the end corner and asks for the overlay to be redrawn. The release
 * turns both corners into device points and passes the normalised rectangle to SelectInDeviceRect.
 * After a release or Cancel sets finished_, moves, another release and painting do nothing.
 */
#include "editor/tools/bandgesture.h"

#include "editor/page.h"
#include "editor/snapping.h"
#include "objects/canvas.h"

#include <algorithm>
#include <vector>

namespace korvo {

namespace {

constexpr TColor clNavy = 0x800000;

// A strict overlap test on normalised rectangles: two that only share an edge, such as a.Right ==
// b.Left, do not meet.
bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Containment counts the edges, so an edge of inner may lie on the edge of outer.
bool Within(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

} // namespace

// An empty band selects nothing and answers 0. Objects are collected first and selected only after
// the loop; the count also includes objects that were already selected.
int SelectInDeviceRect(TEditor& page, const TRect& band, bool inside) {
    if (band.IsEmpty()) {
        return 0;
    }
    Canvas& canvas = page.SharedCanvas();
    std::vector<TElement*> taken;
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        TElement& e = *page.Objects[i];
        if (!page.InCurrentLayer(e)) {
            continue;
        }
        // The screen rectangle holds the hit region: what lies outside the band is not hit, and an
        // object whose rectangle lies inside the band touches it without further test.
        const TRect r = page.CachedScreenRect(i);
        if (r.IsEmpty() || !Meets(r, band)) {
            continue;
        }
        // Without inside, a screen rectangle wholly in the band is taken at once. With inside,
        // every candidate is tested through its hit region, and an empty region is never taken.
        bool take = !inside && Within(r, band);
        if (!take) {
            page.PrepareCanvas(canvas);
            const HitRegion region = e.GetHitRegion(canvas, false);
            take = inside ? !region.IsEmpty() && Within(region.Bounds(), band) : region.Intersects(band);
        }
        if (take) {
            taken.push_back(&e);
        }
    }
    // Selecting invalidates; the screen rectangles above were measured once for all.
    for (TElement* e : taken) {
        page.SelectObject(*e, true);
    }
    return static_cast<int>(taken.size());
}

BandGesture::BandGesture(TEditor& page, const PointerEvent& press)
    : Gesture(page), start_(press.Page), end_(press.Page) {}

void BandGesture::Move(const PointerEvent& event) {
    // A move after the end, a move to the same point or a move to a non-finite point changes
    // nothing and redraws nothing.
    if (finished_ || event.Page == end_ || !IsFinitePoint(event.Page)) {
        return;
    }
    end_ = event.Page;
    Page().OverlayChanged();
}

void BandGesture::Release(const PointerEvent& event) {
    if (finished_) {
        return;
    }
    // The release point becomes the end corner before the band is measured.
    Move(event);
    finished_ = true;
    TEditor& page = Page();
    const TPoint a = page.PageToDevice(start_);
    const TPoint b = page.PageToDevice(end_);
    // The corners may come in any order: device start (50,40) and end (10,20) give the band
    // {10,20,50,40}.
    const TRect band = NormalizeRect({a.X, a.Y, b.X, b.Y});
    SelectInDeviceRect(page, band, event.Modifiers.testFlag(Qt::ControlModifier));
    page.ShowSelectionFrame();
    page.ShowNodeMarks();
    page.RepaintView();
}

void BandGesture::Cancel() {
    if (!finished_) {
        finished_ = true;
        Page().OverlayChanged();
    }
}

void BandGesture::PaintOverlay(Canvas& canvas) {
    if (finished_) {
        return;
    }
    const TRect band = NormalizeRect(RoundRect(NormalizeRectF(Band())));
    // NotXor draws the dotted frame inverted over the scene. The mode is set back to Copy
    // afterwards.
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPen(CanvasPen::Cosmetic(clNavy, 0, PenStyle::Dot));
    canvas.SetBrush({clWhite, BrushStyle::Clear});
    canvas.Rectangle(band);
    canvas.SetPenMode(PenMode::Copy);
}

void BandGesture::StatusTexts(QString& t3, QString& t4) const {
    const TEditor& page = Page();
    // The status shows the extent of the band from start to end, with both corners snapped without
    // the Ctrl flag.
    const TPointF a = SnapPoint(page, start_, false);
    const TPointF b = SnapPoint(page, end_, false);
    OffsetStatusTexts(page, {b.X - a.X, b.Y - a.Y}, t3, t4);
}

} // namespace korvo
