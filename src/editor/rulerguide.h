// A guide line dragged from a ruler onto a page: the horizontal ruler gives a horizontal line, the
// vertical ruler a vertical one. The window makes one TRulerGuideDrag when the drag leaves the
// ruler, hands it every drag-over of the page and ends it with the drop; the page stays without a
// trace when the drag ends anywhere else.
#pragma once

#include "editor/guideline.h"
#include "objects/geometry.h"

#include <QString>

#include <cstdint>

namespace korvo {

class TEditor;

// Why no guide line can be dragged onto the page now.
enum class TRulerGuideRefusal : std::uint8_t {
    None,
    // Guide lines are hidden or fixed: the window tells the user (GuidesLockedMessage) at the drop.
    GuidesLocked,
    // A gesture owns the page (a button held, a creation, floating objects): refused silently.
    Busy,
};

class TRulerGuideDrag {
public:
    // A drag leaves a ruler towards the page.
    TRulerGuideDrag(TEditor& page, bool horizontal);
    // A drag that was not dropped on the page ends elsewhere.
    ~TRulerGuideDrag();
    TRulerGuideDrag(const TRulerGuideDrag&) = delete;
    TRulerGuideDrag& operator=(const TRulerGuideDrag&) = delete;

    [[nodiscard]] TRulerGuideRefusal Refusal() const { return refusal_; }
    [[nodiscard]] bool Horizontal() const { return horizontal_; }
    // The line being dragged; null before the first drag-over, when refused and after the end.
    [[nodiscard]] const TGuideLine* Line() const;

    // The drag is over the page at a device point of the drawing area. The first one keeps the
    // page's state for undo and adds the line at the left (top) edge of the visible area plus 50
    // units; every one puts the line at the grid-snapped page coordinate of the point across it.
    void DragOver(TPoint device, bool ctrl);
    // The drag ends on the page: the line stays, one undo step takes it back, and the document
    // counts as changed. Answers the refusal, so that the window can show its message.
    TRulerGuideRefusal Drop();
    // The drag ends anywhere else (or is cancelled): the line goes, and neither an undo step nor a
    // change of the document remains.
    void Abandon();

private:
    [[nodiscard]] TGuideList& Guides() const;
    // The line's index in its list, or −1 when it is no longer there.
    [[nodiscard]] int IndexOfLine() const;
    void InvalidateLine(float position) const;

    TEditor& page_;
    bool horizontal_ = false;
    TRulerGuideRefusal refusal_ = TRulerGuideRefusal::None;
    bool ended_ = false;
    // The line added by the first drag-over; owned by the page's guide list.
    TGuideLine* line_ = nullptr;
};

// The guide-line commands of the menu: a new line at the left (top) edge of the visible area plus
// 50 units, on the grid, as one undo step. Nothing while guide lines are hidden or fixed or a
// gesture owns the page; answers whether a line was added.
bool AddGuideLine(TEditor& page, bool horizontal);

// The message shown when a guide line is dropped while guide lines are hidden or fixed, in the
// user-interface language; its two lines are separated by a carriage return.
[[nodiscard]] QString GuidesLockedMessage();

} // namespace korvo
