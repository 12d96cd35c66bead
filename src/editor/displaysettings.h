// How pages show themselves on screen: the grid's look, the guide lines' state and the ground
// colours. The main window owns one instance (it reads and writes them with the settings file);
// every page reads it through a const pointer, and pages without a window read the defaults.
#pragma once

#include "objects/geometry.h"

#include <cstdint>

namespace korvo {

struct DisplaySettings {
    // 0 hides the grid; 1 light, 2 medium, 3 dark choose the grid colours.
    int GridContrast = 2;
    // Emphasised grid lines or points: 0 none, 1 every 4th, 2 every 5th, 3 every 10th grid line.
    int GridMarking = 2;
    // Dots (with crosses at marked points) instead of lines.
    bool DottedGrid = true;
    // Guide lines are not painted and cannot be hit.
    bool GuidesHidden = false;
    // Guide lines are painted grey and can be neither hit nor moved.
    bool GuidesFixed = false;
    TColor PageColor = 0xF2FEFF;
    // Ground in form-sheet mode and while the component editor's anchor marker is shown.
    TColor FormSheetColor = 0xE6E6E6;
    TColor GuideHighlightColor = 0xF028F0;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// The settings every page starts with.
[[nodiscard]] inline const DisplaySettings& DefaultDisplaySettings() {
    static const DisplaySettings defaults;
    return defaults;
}

// The spacing of marked grid lines in grid steps for a marking setting (0: no marking).
[[nodiscard]] constexpr int GridMarkingStep(int marking) {
    switch (marking) {
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 10;
    default:
        return 0;
    }
}

} // namespace korvo
