// The snap switches of the editor: grid snap, rubber band, connection snap and the two angle steps.
// The main window owns one instance (its snap buttons and menus toggle it, the settings file keeps
// it); every page reads it through a const pointer, and pages without a window read the defaults.
#pragma once

#include <cstdint>

namespace korvo {

struct SnapSettings {
    // Points and offsets snap to the page's Grid (Ctrl held: to whole units).
    bool GridSnap = true;
    // Moving objects drag the ends of touching lines along.
    bool RubberBand = true;
    // Points snap to connection points of other objects.
    bool ConnectionSnap = true;
    // Preferred angles of line and polygon segments, tenths of a degree; 0 = off.
    std::int32_t AngleSnap = 450;
    // Steps of the rotate handles, tenths of a degree; below 1 = steps of 0.1°.
    std::int32_t RotationAngleSnap = 150;

    friend bool operator==(const SnapSettings&, const SnapSettings&) = default;
};

[[nodiscard]] inline const SnapSettings& DefaultSnapSettings() {
    static const SnapSettings defaults;
    return defaults;
}

} // namespace korvo
