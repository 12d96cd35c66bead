// What the page's tools are fed: pointer and key events of the drawing area, already translated
// from the window system's events by the page widget (or made by a test).
#pragma once

#include "objects/geometry.h"

#include <Qt>

namespace korvo {

struct PointerEvent {
    // Device pixels of the drawing area's client (the page's control lies at ControlPos in it).
    TPoint Device;
    // The same point in page units, not rounded and not snapped.
    TPointF Page;
    // The same point on the screen (global pixels); a pan scrolls by it, since the client moves
    // under the mouse while it scrolls.
    TPoint Global;
    // The button that went down or up (a double click: the button clicked); none for a move.
    Qt::MouseButton Button = Qt::NoButton;
    // The buttons held after the event.
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
};

struct KeyEvent {
    // A Qt::Key value.
    int Key = 0;
    Qt::KeyboardModifiers Modifiers;
};

} // namespace korvo
