/*
 * Manages a guide line dragged from a ruler onto the page. The constructor decides once whether
 * the drag is refused. The first DragOver opens a pending page change and appends a new line to
 * the horizontal or vertical guide list, and later drag-overs move that line to the snapped
 * pointer coordinate. Drop or Abandon ends the drag. The object keeps only a raw pointer to the
 * line, which the page's list owns, so each use first checks with IndexOfLine that the line is
 * still listed. ended_ lets only the first Drop or Abandon act, and the destructor's Abandon
 * removes a line that was never dropped. AddGuideLine adds a line outside any drag.
 */
#include "editor/rulerguide.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/snapping.h"
#include "objects/processstate.h"

#include <algorithm>
#include <array>
#include <memory>

namespace korvo {

namespace {

// Where a new line starts: this far inside the visible area's left (top) edge, in page units.
constexpr float kNewLineInset = 50;

} // namespace

// The refusal is fixed here for the whole drag. A refused drag makes DragOver return at once, and
// Drop then passes through Abandon, which finds no line to remove.
TRulerGuideDrag::TRulerGuideDrag(TEditor& page, bool horizontal) : page_(page), horizontal_(horizontal) {
    if (page.Display->GuidesHidden || page.Display->GuidesFixed) {
        refusal_ = TRulerGuideRefusal::GuidesLocked;
    } else if (page.GestureInProgress()) {
        refusal_ = TRulerGuideRefusal::Busy;
    }
}

// After a Drop or an earlier Abandon this call returns at once, so it only undoes a drag that
// ended elsewhere. Exceptions are swallowed because a destructor that throws would terminate the
// program.
TRulerGuideDrag::~TRulerGuideDrag() {
    try {
        Abandon();
    } catch (...) {
        // The page rolled itself back; a destructor passes nothing on.
    }
}

TGuideList& TRulerGuideDrag::Guides() const {
    return horizontal_ ? page_.HorizontalGuides : page_.VerticalGuides;
}

// Searches by pointer identity rather than trusting line_, because the line can leave the list
// while the drag runs. A result of −1 means line_ must not be dereferenced.
int TRulerGuideDrag::IndexOfLine() const {
    const TGuideList& guides = Guides();
    for (std::size_t i = 0; i < guides.size(); ++i) {
        if (guides[i].get() == line_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Also null when the line has left its list, so callers get no pointer to a removed line.
const TGuideLine* TRulerGuideDrag::Line() const {
    return line_ != nullptr && IndexOfLine() >= 0 ? line_ : nullptr;
}

void TRulerGuideDrag::InvalidateLine(float position) const {
    // The line is one pixel wide; two pixels to each side cover the rounding of the mapping.
    const TRect control = page_.ControlRect();
    // Example: a horizontal line mapped to device row 100 invalidates the strip from row 98 to 103
    // across the control's full width.
    if (horizontal_) {
        const int y = page_.PageToDevice({0, position}).Y;
        page_.InvalidateDeviceRect({control.Left, y - 2, control.Right, y + 3});
    } else {
        const int x = page_.PageToDevice({position, 0}).X;
        page_.InvalidateDeviceRect({x - 2, control.Top, x + 3, control.Bottom});
    }
}

void TRulerGuideDrag::DragOver(TPoint device, bool ctrl) {
    if (refusal_ != TRulerGuideRefusal::None || ended_) {
        return;
    }
    if (line_ == nullptr) {
        // The state before the line is kept for the undo step that the drop records.
        TPageChange change(page_, TUndoStep::Pending);
        // If the page refuses to start the change, the drag becomes Busy before any line has been
        // added, so there is nothing to clean up.
        if (!change) {
            refusal_ = TRulerGuideRefusal::Busy;
            return;
        }
        // The top-left of the visible area is converted to page units. Example: a visible left
        // edge at page X 200 puts a new vertical line at 250 until the pointer moves it.
        const TPointF visible = page_.ScreenToPage(page_.ScrollPosition());
        auto line = std::make_unique<TGuideLine>();
        line->Position = (horizontal_ ? visible.Y : visible.X) + kNewLineInset;
        line->DragPosition = line->Position;
        line_ = line.get();
        Guides().push_back(std::move(line));
        InvalidateLine(line_->Position);
    }
    // Checked on every call, not only after creation, because the line can be removed between
    // drag-overs.
    if (IndexOfLine() < 0) {
        return; // the line went meanwhile
    }
    // Both axes are snapped, but only the coordinate across the line is used. ctrl reaches
    // SnapPoint, where it turns the grid off and leaves rounding to whole units.
    const TPointF snapped = SnapPoint(page_, page_.DeviceToPage(device), ctrl);
    const float position = horizontal_ ? snapped.Y : snapped.X;
    // Repaints only when the position changes, old strip first and then the new one. A pointer
    // that moves along the line therefore causes no invalidation.
    if (position != line_->Position) {
        InvalidateLine(line_->Position);
        line_->Position = position;
        line_->DragPosition = position;
        InvalidateLine(position);
    }
}

TRulerGuideRefusal TRulerGuideDrag::Drop() {
    if (ended_) {
        return refusal_;
    }
    // A refused drag, or one that never got a drag-over, has nothing to record, so it ends the way
    // an abandoned drag does.
    if (refusal_ != TRulerGuideRefusal::None || line_ == nullptr) {
        Abandon();
        return refusal_;
    }
    // Set before the checks, so the destructor's later Abandon does nothing and the line stays on
    // the page.
    ended_ = true;
    // The line was removed meanwhile, so the pending state is dropped instead of being recorded as
    // an undo step.
    if (IndexOfLine() < 0) {
        page_.DiscardPending();
        return refusal_;
    }
    // Records the state kept at the first drag-over: one undo step takes the line back.
    const TPageChange change(page_, TUndoStep::Snapshot, TChangeSource::Gesture);
    return refusal_;
}

void TRulerGuideDrag::Abandon() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (line_ == nullptr) {
        return;
    }
    // The removal happens inside a Discard change. The line is erased only if it is still listed,
    // and its strip is invalidated first, while its position can still be read.
    TPageChange change(page_, TUndoStep::Discard, TChangeSource::Gesture);
    if (const int index = IndexOfLine(); index >= 0) {
        InvalidateLine(line_->Position);
        TGuideList& guides = Guides();
        guides.erase(guides.begin() + index);
    }
    line_ = nullptr;
    page_.DiscardPending();
}

// Unlike a drag, this snaps both coordinates with ctrl treated as up before choosing the axis. It
// then repaints the whole control rather than one strip.
bool AddGuideLine(TEditor& page, bool horizontal) {
    if (page.Display->GuidesHidden || page.Display->GuidesFixed) {
        return false;
    }
    // A page that refuses the change gets no line.
    TPageChange change(page);
    if (!change) {
        return false;
    }
    const TPointF visible = page.ScreenToPage(page.ScrollPosition());
    const TPointF at = SnapPoint(page, {visible.X + kNewLineInset, visible.Y + kNewLineInset}, false);
    auto line = std::make_unique<TGuideLine>();
    line->Position = horizontal ? at.Y : at.X;
    line->DragPosition = line->Position;
    (horizontal ? page.HorizontalGuides : page.VerticalGuides).push_back(std::move(line));
    page.InvalidateDeviceRect(page.ControlRect());
    return true;
}

QString GuidesLockedMessage() {
    static constexpr std::array<const char*, kLanguageCount> kTexts{
        "Sie können im Moment keine Magnetlinien hinzufügen.\r"
        "Die Magnetlinien sind entweder fixiert oder ausgeblendet.",
        "You cannot add magnetic lines at the moment.\r"
        "The magnetic lines are either fixed or hidden.",
        "Vous ne pouvez pas ajouter de lignes magnétiques pour le moment.\r"
        "Les lignes magnétiques sont soit fixées, soit masquées.",
    };
    // The array holds one text per interface language, indexed by LanguageIndex(). The strings are
    // UTF-8.
    return QString::fromUtf8(kTexts[static_cast<std::size_t>(LanguageIndex())]);
}

} // namespace korvo
