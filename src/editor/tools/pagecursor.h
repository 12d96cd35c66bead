// The mouse cursor shapes a page asks its widget for (TEditor::OnCursor). The standard shapes come
// from the platform; the others are the program's own pictures, one per drawing mode and gesture.
#pragma once

#include <cstdint>

namespace korvo {

enum class PageCursor : std::uint8_t {
    // Standard shapes.
    Default,
    Cross,
    SplitHorizontal, // over a vertical guide line
    SplitVertical,   // over a horizontal guide line
    SizeVertical,    // north-south arrows
    SizeRising,      // north-east / south-west arrows
    SizeHorizontal,  // west-east arrows
    SizeFalling,     // north-west / south-east arrows
    PointingHand,
    Hidden,
    // The program's own pictures.
    Zoom,
    Line,
    Rectangle,
    Ellipse,
    Polyline,
    Polygon,
    Text,
    Node,
    SolderPoint,
    Picture,
    TextBlock,
    SpecialShape,
    Rotate,
    ShearHorizontal,
    ShearVertical,
    Link,
};

} // namespace korvo
