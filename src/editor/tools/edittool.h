// Edit mode (0): the mode in which the user selects and changes objects. The tool is a state
// machine: Idle until a press, then one gesture until the release.
//
// A left press tests, in this order, the node marks, the selection handles (a node wins over a
// handle), the guide lines and the objects. On a selected object Shift deselects it and moves the
// rest, Alt on a segment of a polyline or polygon drags the segment, otherwise the press switches
// between resize and rotate handles and moves the selection. On an unselected object everything
// else is deselected (unless Shift is held) and the object moves; a component's designator, value or
// contact text under the press is pulled away from it instead. On empty space a band selects. The
// middle button pans the view. Without a button held the tool follows the mouse with cursor shapes,
// hint texts and link boxes. A double click follows a link or asks for the properties of the object
// under the mouse; the right button asks for the page's pop-up or the node pop-up. The arrow keys
// nudge the selection (or highlighted guide lines, or the view).
//
// Every gesture changes the page once, at its release, as one undo step; Escape, a right click,
// another mode or a lost release (Abort) cancel it and leave the page as it was.
#pragma once

#include "editor/tools/gesture.h"
#include "editor/tools/hover.h"
#include "editor/tools/pagetool.h"

#include <memory>

namespace korvo {

class EditTool : public PageTool {
public:
    explicit EditTool(TEditor& page);
    ~EditTool() override;

    [[nodiscard]] PageMode Mode() const override { return PageMode::Edit; }
    // Another mode: a gesture under way is cancelled as by Abort.
    void Exit() override;
    void Press(const PointerEvent& event) override;
    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override;
    void DoubleClick(const PointerEvent& event) override;
    bool Key(const KeyEvent& event) override;
    // A gesture under way is cancelled; otherwise the selection frame and node marks are hidden
    // and every object is deselected.
    void Cancel() override;
    // The gesture is cancelled and the button counts as released.
    void Abort() override;

    [[nodiscard]] bool HasOverlay() const override;
    void PaintOverlay(Canvas& canvas) override;

    // The gesture under way; null while idle.
    [[nodiscard]] Gesture* CurrentGesture() const { return gesture_.get(); }

    // Moves the selection one step (grid or unit) in a direction: 1 right, 2 left, 3 down, 4 up;
    // with no frame shown the highlighted guide lines, else the view. Refused while the left button
    // is held.
    void Nudge(int direction, bool ctrl);

private:
    void PressLeft(const PointerEvent& event);
    // The gesture a left press on an object starts.
    [[nodiscard]] std::unique_ptr<Gesture> PressObject(TElement& object, const PointerEvent& event);
    void PressRight(const PointerEvent& event);
    // The gesture ended (released or cancelled): the page shows its marks and the window the state.
    void EndGesture(bool cancelled);
    // Cancels the gesture under way (of any kind): the page stays as it was at the press. False
    // when there was none.
    bool CancelGesture();
    void UpdateStatus(const PointerEvent& event);

    std::unique_ptr<Gesture> gesture_;
    // The button that started the gesture.
    Qt::MouseButton gestureButton_ = Qt::NoButton;
    EditHover hover_;
    // Swallows the press that belongs to a double click which opened a dialog or followed a link.
    bool ignoreNextDown_ = false;
};

} // namespace korvo
