/*
 * Drags one guide line along its own axis. The constructor deselects everything, highlights the
 * grabbed line and records the press in control pixels. Move turns the pixel offset into snapped
 * page units and keeps it in the line's DragPosition with DrawnXor set, and PaintOverlay draws the
 * line there, inverted. Release writes that position into the line inside one TPageChange, or
 * erases the highlighted lines when the drop lies outside the sheet. Every method first finds the
 * line through Line(), so a line that has left the page turns the gesture into a no-op.
 */
#include "editor/tools/guidegesture.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "objects/canvas.h"

#include <cmath>

namespace korvo {

GuideGesture::GuideGesture(TEditor& page, GuideHit hit, const PointerEvent& press)
    : Gesture(page), vertical_(hit.Vertical),
      line_((hit.Vertical ? page.VerticalGuides : page.HorizontalGuides)[std::size_t(hit.Index)].get()) {
    // Deselecting clears every highlight; then only the grabbed line is highlighted.
    page.DeselectAll();
    line_->Highlighted = true;
    line_->DragPosition = line_->Position;
    line_->DrawnXor = false;
    // Kept relative to ControlPos, as Move computes its point, so that the difference is a pure
    // mouse offset in pixels.
    press_ = {press.Device.X - page.ControlPos.X, press.Device.Y - page.ControlPos.Y};
    page.RepaintView();
}

GuideGesture::~GuideGesture() {
    // Dropped without an end (the page goes): the line forgets its image; the window may be gone
    // already, so nothing is repainted from here.
    if (TGuideLine* line = finished_ ? nullptr : Line()) {
        line->DrawnXor = false;
        line->DragPosition = line->Position;
    }
}

// line_ is a raw pointer into the page's list, so it is returned only while the list still holds
// it; a removed line gives null, not a dangling pointer.
TGuideLine* GuideGesture::Line() const {
    const TEditor& page = Page();
    for (const auto& g : vertical_ ? page.VerticalGuides : page.HorizontalGuides) {
        if (g.get() == line_) {
            return line_;
        }
    }
    return nullptr;
}

void GuideGesture::Move(const PointerEvent& event) {
    TGuideLine* line = Line();
    if (finished_ || line == nullptr) {
        return;
    }
    TEditor& page = Page();
    const bool ctrl = event.Modifiers.testFlag(Qt::ControlModifier);
    const TPoint control{event.Device.X - page.ControlPos.X, event.Device.Y - page.ControlPos.Y};
    const int pixels = vertical_ ? control.X - press_.X : control.Y - press_.Y;
    // Pixels become whole page units, rounded to even on ties: at Zoom 2, 7 pixels give 4 and 5
    // pixels give 2. The step is added to Position, not DragPosition, so it is always measured
    // from the press.
    const auto step = float(std::nearbyint(pixels / double(page.Zoom)));
    const float along = line->Position + step;
    const TPointF snapped = SnapPoint(page, vertical_ ? TPointF{along, 0} : TPointF{0, along}, ctrl);
    const float position = vertical_ ? snapped.X : snapped.Y;
    // Nothing is repainted when the snapped position equals the one already drawn.
    if (line->DrawnXor && position == line->DragPosition) {
        return;
    }
    page.FirstMove = false;
    line->DragPosition = position;
    line->DrawnXor = true;
    page.OverlayChanged();
}

void GuideGesture::EndImage() {
    if (TGuideLine* line = Line()) {
        line->DrawnXor = false;
        line->DragPosition = line->Position;
    }
    Page().OverlayChanged();
}

void GuideGesture::Release(const PointerEvent&) {
    TGuideLine* line = Line();
    if (finished_ || line == nullptr) {
        return;
    }
    finished_ = true;
    TEditor& page = Page();
    const float position = line->DragPosition;
    // A drag that never drew an image, or returned to its start, makes no undo step.
    const bool moved = line->DrawnXor && position != line->Position;
    EndImage();
    if (!moved) {
        return;
    }
    // The sheet spans ten times the page size along the axis, the same length PaintOverlay draws
    // the line.
    const double extent = 10.0 * (vertical_ ? page.PageWidth : page.PageHeight);
    {
        TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
        change.SetMarksOnExit(TMarksOnExit::None);
        line->Position = position;
        line->DragPosition = position;
        // Since the press deselected everything and highlighted only this line, the erase normally
        // removes the grabbed line; finished_ is already set, so later calls do not touch it.
        if (position < 0 || position >= extent) {
            // Dropped off the sheet: the highlighted lines go.
            for (TGuideList* guides : {&page.VerticalGuides, &page.HorizontalGuides}) {
                std::erase_if(*guides, [](const auto& g) { return g->Highlighted; });
            }
        }
    }
    page.Repaint();
    if (page.OnRulersChanged) {
        page.OnRulersChanged(true, true);
    }
}

void GuideGesture::Cancel() {
    // finished_ makes a second Cancel, or a Cancel after Release, do nothing.
    if (!finished_) {
        finished_ = true;
        EndImage();
    }
}

void GuideGesture::PaintOverlay(Canvas& canvas) {
    const TGuideLine* line = Line();
    if (finished_ || line == nullptr || !line->DrawnXor) {
        return;
    }
    // The line at its drag position, inverted, across the whole sheet.
    TEditor& page = Page();
    page.PrepareCanvas(canvas);
    // Rounded as GuideAt rounds it, so the image lies on the pixel where the hit test catches the
    // line.
    const int at = RoundHalfEven(line->DragPosition);
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPen(CanvasPen::Cosmetic(page.Display->GuideHighlightColor, 0, PenStyle::Dash));
    if (vertical_) {
        canvas.Line({at, 0}, {at, 10 * page.PageHeight});
    } else {
        canvas.Line({0, at}, {10 * page.PageWidth, at});
    }
    canvas.SetPenMode(PenMode::Copy);
}

void GuideGesture::StatusTexts(QString& t3, QString& t4) const {
    const TGuideLine* line = Line();
    const float d = line != nullptr && !finished_ ? line->DragPosition - line->Position : 0.0f;
    OffsetStatusTexts(Page(), vertical_ ? TPointF{d, 0} : TPointF{0, d}, t3, t4);
}

std::unique_ptr<Gesture> MakeGuideGesture(TEditor& page, GuideHit guide, const PointerEvent& press) {
    const TGuideList& guides = guide.Vertical ? page.VerticalGuides : page.HorizontalGuides;
    // The constructor indexes the list without checking, so the bounds and the hidden or fixed
    // state are checked here.
    if (guide.Index < 0 || std::size_t(guide.Index) >= guides.size() || page.Display->GuidesHidden ||
        page.Display->GuidesFixed) {
        return nullptr;
    }
    return std::make_unique<GuideGesture>(page, guide, press);
}

} // namespace korvo
