// Moving objects with the mouse: the selection (a press on an object), or one text of a component
// pulled away from it (its designator, its value or a contact text). The offset follows the mouse in
// whole page units, stays on the sheet and snaps to the grid, the guide lines and the connection
// points of other objects. While the drag runs the objects do not change: their inverted image is
// drawn once into a layer around the visible part and put down shifted by the offset in every frame
// (inverting twice restores a pixel, so this is the same as drawing each object moved), and the ends
// of touching lines (the rubber band) are drawn from copies. The release moves them once, as one undo step; a
// drag that ends where it began, or is cancelled, leaves the page as it was and no undo step.
//
// The offset rules are shared with floating placement (MoveRules).
#pragma once

#include "editor/snapping.h"
#include "editor/tools/gesture.h"
#include "objects/element.h"
#include "objects/geometry.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace korvo {

class TElemComponent;
class TElemText;

// --- Offset rules ------------------------------------------------------------------------------------
// The offset d limited so that the frame stays on the sheet: left + dx ≥ 0, top + dy ≥ 0, right +
// dx ≤ 10 × PageWidth, bottom + dy ≤ 10 × PageHeight. A frame larger than the sheet in one
// direction cannot meet both limits there; it may then move only as far as it still covers the
// sheet from edge to edge in that direction, so it never jumps and never leaves a part of the sheet
// uncovered that it covered.
[[nodiscard]] TPointF LimitToSheet(const TEditor& page, TPointF d, const TRectF& frame);

// The snapping of a move offset. `applied` is an offset the moving objects carry already but their
// points do not show yet (the alignment to the grid); d is the offset on top of it, and the answer
// too. With connection snap on a connection point meeting another object's wins; otherwise, and
// when none is met, the offset snaps to the grid, is pulled onto the guide lines (tested with the
// frame, which includes `applied`) and the connection snap is tried once more.
struct MoveSnapInput {
    TPointF Applied;
    TRectF Frame;
    const TPointRefs* ConnectionPoints = nullptr;
    ConnectionSnapExclusions Exclude;
    TConnectionMarks* Marks = nullptr;
    bool Ctrl = false;
};
[[nodiscard]] TPointF SnapMoveOffset(TEditor& page, TPointF d, const MoveSnapInput& in);

// The offset in page units from a press to a point, both in control pixels (rounded half to even
// per axis); with Shift only along the axis of the larger movement.
[[nodiscard]] TPointF DragOffset(const TEditor& page, TPoint press, TPoint at, bool shift);

// The blue diagonal cross of a move image at a device point (inverting pen).
void PaintReferenceCross(Canvas& canvas, TPoint device, float zoom);

// --- The gesture -------------------------------------------------------------------------------------
class MoveGesture : public Gesture {
public:
    // The selected objects follow the mouse.
    [[nodiscard]] static std::unique_ptr<MoveGesture> ForSelection(TEditor& page, const PointerEvent& press);
    // A designator, value or contact text of a component follows the mouse; the component keeps
    // owning it, and the page's LabelDrag is set while it runs.
    [[nodiscard]] static std::unique_ptr<MoveGesture>
    ForLabel(TEditor& page, TElemText& label, TElemComponent& owner, const PointerEvent& press);
    ~MoveGesture() override;

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void Cancel() override;
    void PaintOverlay(Canvas& canvas) override;
    void StatusTexts(QString& t3, QString& t4) const override;

    // The offset the objects would move by now (alignment and drag); (0, 0) before the first move.
    [[nodiscard]] TPointF Offset() const;
    [[nodiscard]] bool Started() const { return started_; }

private:
    MoveGesture(TEditor& page, const PointerEvent& press, TElemText* label, TElemComponent* owner);
    void Start(const PointerEvent& event);
    // The dragged offset changed (or the drag began): the image follows.
    void SetDelta(TPointF d, bool first);
    // Ends the drag image and puts the page's marks back; the objects are untouched.
    void Finish();
    void PrepareBandCopies();
    void AddShown(TElement& object, const TRect& controlRect);
    // Draws the image of the shown objects for an area of the page control (unshifted) around the
    // part that must be shown now.
    void RenderLayer(const TRect& need);

    TElemText* label_;
    TElemComponent* owner_;
    TPoint pressed_; // control pixels of the press
    TPoint press_;   // the same, shifted by the alignment once it is known
    bool started_ = false;
    bool finished_ = false;
    TPointF align_; // offset that puts the reference on the grid
    TPointF delta_; // offset dragged on top of the alignment
    std::optional<TPointF> reference_;
    TRectF frame_; // frame of the moving objects with the alignment applied
    // The objects that move.
    std::vector<TElement*> moving_;
    // The objects whose image moves as a whole: the moving ones and the solder points the band
    // takes along, with their screen rectangles at the start relative to the page control, and the
    // union of those.
    struct Shown {
        TElement* object;
        TRect rect;
    };
    std::vector<Shown> shown_;
    TRect shownBox_;
    // The inverted image of the shown objects where they are, over an area of the page control
    // around the visible part; drawn once and put down shifted by the offset in every frame.
    QImage layer_;
    TRect layerArea_;
    TRubberBand band_;
    TConnectionMarks marks_;
    // Copies of the lines that the band drags along, drawn with their dragged nodes moved.
    struct BandCopy {
        TElementPtr copy;
        // The copy's nodes that follow the move, and where they are on the line itself.
        TPointRefs dragged;
        std::vector<TPointF> origins;
    };
    std::vector<BandCopy> bandCopies_;
};

} // namespace korvo
