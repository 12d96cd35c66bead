#include "output/emfexport.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "output/emfdevice.h"
#include "output/outputfile.h"
#include "output/pageimage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace korvo {

namespace {

// The metafile's application name in its header.
const QString kApplication = QStringLiteral("Korvo");

} // namespace

QByteArray PageEmf(TEditor& page, bool selectedOnly, QString* error) {
    std::unordered_set<const TElement*> chosen;
    for (const TElementPtr& e : page.Objects) {
        if (!selectedOnly || e->Selected) {
            chosen.insert(e.get());
        }
    }
    if (chosen.empty()) {
        SetOutputError(error, selectedOnly ? QStringLiteral("Nothing is selected on the page.")
                                           : QStringLiteral("The page has no objects."));
        return {};
    }
    const auto bounds = [&page, selectedOnly] {
        return selectedOnly ? page.SelectionBounds() : page.DrawingBounds();
    };
    TRectF r = bounds();
    // A straight line alone has no height (or width), and a picture without it shows nothing: such
    // a side gets the extent the lines draw with, at least one page unit.
    const auto widen = [](float& low, float& high, float wideLow, float wideHigh) {
        if (high - low < 1) {
            low = std::min(low, wideLow);
            high = std::max(high, wideHigh);
        }
        if (high - low < 1) {
            const float middle = (low + high) / 2;
            low = middle - 0.5f;
            high = middle + 0.5f;
        }
    };
    if (r.Right - r.Left < 1 || r.Bottom - r.Top < 1) {
        const ScopedValue withLineWidth(State().BoundsWithLineWidth, true);
        const TRectF wide = bounds();
        widen(r.Left, r.Right, wide.Left, wide.Right);
        widen(r.Top, r.Bottom, wide.Top, wide.Bottom);
    }
    const double width = double(r.Right) - r.Left;
    const double height = double(r.Bottom) - r.Top;
    // Device pixels per page unit on the reference device; the page's mapping rounds it as the
    // platform's isotropic mapping does, objects that convert their own points use it as it is.
    const double zoom = kEmfReferenceDpi / 25.4;
    const double pixelsX = std::ceil(width * zoom) + 1;
    const double pixelsY = std::ceil(height * zoom) + 1;
    const double frameX = std::nearbyint(width * 100);
    const double frameY = std::nearbyint(height * 100);
    // No pixels are held, so only the numbers must fit the file's 32-bit fields.
    constexpr double kLargest = 2e9;
    if (!(width >= 0) || !(height >= 0) || !(pixelsX < kLargest) || !(pixelsY < kLargest) ||
        !(frameX < kLargest) || !(frameY < kLargest)) {
        SetOutputError(error, QStringLiteral("The objects are too large for a metafile."));
        return {};
    }
    EmfDevice device(QSize(int(pixelsX), int(pixelsY)), QSize(int(frameX), int(frameY)), kApplication);
    {
        const ScopedOutputDeselection deselected(page);
        const ScopedValue smooth(State().TextAntiAliasing, false);
        Canvas canvas(&device);
        if (!canvas.Painter().isActive()) {
            SetOutputError(error, QStringLiteral("The metafile could not be started."));
            return {};
        }
        // The rectangle's top-left corner at the picture's (0, 0): the objects stay where they are.
        const TPoint origin{-RoundHalfEven(r.Left * zoom), -RoundHalfEven(r.Top * zoom)};
        page.RenderForPrint(canvas, origin, 0, 0, float(zoom), float(zoom), false, false,
                            [&chosen](const TElement& e) { return chosen.contains(&e); });
        canvas.End();
    }
    return device.Bytes();
}

bool SaveEmf(TEditor& page, bool selectedOnly, const QString& path, QString* error) {
    const QByteArray bytes = PageEmf(page, selectedOnly, error);
    if (bytes.isEmpty()) {
        return false;
    }
    return WriteOutputFile(path, bytes, error);
}

} // namespace korvo
