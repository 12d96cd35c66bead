// Scrolling the view with the mouse: panning while the middle button is held, and the automatic
// scrolling when a drag comes close to an edge of the drawing area.
#pragma once

#include "editor/tools/gesture.h"
#include "objects/geometry.h"

namespace korvo {

// The middle button drags the view: the scroll position is the one at the press plus how far the
// mouse went on the screen the other way. Screen coordinates do not move while the view scrolls,
// so the scrolling never feeds back into the next move.
class PanGesture : public Gesture {
public:
    PanGesture(TEditor& page, const PointerEvent& press);

    void Move(const PointerEvent& event) override;
    void Release(const PointerEvent& event) override { Move(event); }
    // The view stays where it is: panning changes nothing of the page.
    void Cancel() override {}

private:
    TPoint startScroll_;
    TPoint pressGlobal_;
};

// Distance from an edge of the drawing area within which a drag scrolls, and the step it scrolls.
inline constexpr int kAutoScrollMargin = 10;
inline constexpr int kAutoScrollStep = 8;

// A drag at a device point near an edge of the visible area scrolls the view by one step towards
// that edge (right, left, bottom, top in that order, within the scroll range). When it scrolled,
// the page repaints, the rulers are told and the window is asked for another move
// (OnAutoScrolled); the answer is whether it scrolled.
bool AutoScroll(TEditor& page, TPoint device);

} // namespace korvo
