// The drawing modes of a page: the page's Mode, which selects the tool the mouse drives. The numbers
// are the ones the main window's drawing-mode tool bar and the settings use.
#pragma once

#include <cstdint>

namespace korvo {

enum class PageMode : std::uint8_t {
    Edit = 0,
    Rectangle = 1,
    Ellipse = 2,
    Lines = 3,
    Polygon = 4,
    Text = 5,
    Zoom = 6,
    Connection = 7,
    Picture = 8,
    TextBlock = 9,
    // Pasted or duplicated objects follow the mouse until a click puts them down. Only a paste
    // enters this mode; no tool bar chooses it.
    FloatingPlacement = 10,
    SpecialShape = 11,
    Bezier = 12,
    Dimension = 13,
    Measure = 14,
};

inline constexpr int kPageModeCount = 15;

} // namespace korvo
