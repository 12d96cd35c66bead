// The cross-hair of the drawing modes: two lines across the page through the point a press would
// use, caught by connection points of other objects (then marked by a red square) or else snapped
// to the grid. The page owns one (TEditor::CrossHair); the drawing tools move, show and hide it.
#pragma once

#include "objects/geometry.h"

namespace korvo {

class Canvas;
class TEditor;

class TCrossHair {
public:
    // The point the cross-hair marks, in page units.
    TPointF Position;
    // The current drawing mode uses the cross-hair.
    bool Enabled = false;
    // Its image is on the screen.
    bool Drawn = false;
    // The position was found by connection snap.
    bool Connected = false;

    // Moves the cross-hair to a mouse position: a connection point of another object when
    // connection snap finds one (the object being created is never one), else the grid-snapped
    // point. True when the position or the connected state changed, so that the image is redrawn.
    bool Update(TEditor& page, TPointF mouse, bool ctrl);

    // Draws the image at Position on a canvas prepared with the page's mapping: blue lines across
    // the whole clip area in device pixels and, when connected, the red connection square. Both are
    // inverting, so drawing the image again erases it; the canvas's mapping, pen and mode are left
    // as they were.
    void Paint(Canvas& canvas) const;
};

} // namespace korvo
