// A guide line of a page: a horizontal or vertical magnet line at a position in page units.
#pragma once

#include <memory>
#include <vector>

namespace korvo {

struct TGuideLine {
    float Position = 0;     // x of a vertical line, y of a horizontal one
    float DragPosition = 0; // the position while it is dragged
    bool Highlighted = false;
    bool DrawnXor = false; // its drag image is on the screen
};

using TGuideList = std::vector<std::unique_ptr<TGuideLine>>;

} // namespace korvo
