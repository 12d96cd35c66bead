/*
 * Scrolls the view for panning and for edge drags. Both work out a wanted scroll position, let the
 * page set it within its range, and repaint and tell the rulers only when the position really
 * changed. PanGesture keeps the scroll position and the screen point of the press, so each move is
 * measured from the press and not from the previous move.
 */
#include "editor/tools/pangesture.h"

#include "editor/page.h"

namespace korvo {

namespace {

void NotifyRulers(TEditor& page) {
    if (page.OnRulersChanged) {
        page.OnRulersChanged(true, true);
    }
}

} // namespace

PanGesture::PanGesture(TEditor& page, const PointerEvent& press)
    : Gesture(page), startScroll_(page.ScrollPosition()), pressGlobal_(press.Global) {}

void PanGesture::Move(const PointerEvent& event) {
    TEditor& page = Page();
    // Example: a press at global (500, 300) with scroll (40, 0), then the mouse at (480, 310),
    // gives target (60, -10), which the page may then limit to its range.
    const TPoint target{startScroll_.X + (pressGlobal_.X - event.Global.X),
                        startScroll_.Y + (pressGlobal_.Y - event.Global.Y)};
    const TPoint before = page.ScrollPosition();
    page.SetScrollPosition(target);
    // At the end of the scroll range the position stays, and nothing is repainted.
    if (page.ScrollPosition() != before) {
        page.RepaintView();
        NotifyRulers(page);
    }
}

bool AutoScroll(TEditor& page, TPoint device) {
    const QSize client = page.ClientSize();
    const TPoint before = page.ScrollPosition();
    TPoint scroll = before;
    if (device.X > client.width() - kAutoScrollMargin) {
        scroll.X += kAutoScrollStep;
    } else if (device.X < kAutoScrollMargin) {
        scroll.X -= kAutoScrollStep;
    }
    if (device.Y > client.height() - kAutoScrollMargin) {
        scroll.Y += kAutoScrollStep;
    } else if (device.Y < kAutoScrollMargin) {
        scroll.Y -= kAutoScrollStep;
    }
    // Neither axis is within the margin of an edge.
    if (scroll == before) {
        return false;
    }
    page.SetScrollPosition(scroll);
    // The page limits the wanted position; if it stayed, the view could not scroll further that
    // way.
    if (page.ScrollPosition() == before) {
        return false; // at the end of the scroll range
    }
    page.RepaintView();
    NotifyRulers(page);
    if (page.OnAutoScrolled) {
        page.OnAutoScrolled();
    }
    return true;
}

} // namespace korvo
