// The pen-width command: new line widths for the lines and shapes of the selection.
#include "editor/page.h"
#include "editor/pagechange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

void TEditor::AdjustPenWidth(bool fixed, std::int32_t width, std::int32_t percent) {
    TPageChange change(*this);
    if (!change) {
        return;
    }
    for (TElement* e : PrimitivesOf(Objects, true)) {
        switch (e->TypeCode) {
        case tcEllipse:
        case tcRect:
        case tcPolyline:
        case tcPolygon:
        case tcBezier:
            break;
        default:
            continue;
        }
        InvalidateObject(*e);
        if (fixed) {
            e->LineWidth = width;
        } else {
            // A width read from a file may be huge: the scaled width stays a 32-bit number.
            const double scaled = std::nearbyint(double(e->LineWidth) * percent / 100.0);
            e->LineWidth =
                static_cast<std::int32_t>(std::clamp(scaled, double(std::numeric_limits<std::int32_t>::min()),
                                                     double(std::numeric_limits<std::int32_t>::max())));
        }
        InvalidateObject(*e);
    }
}

} // namespace korvo
