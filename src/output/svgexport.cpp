/*
 * Builds the SVG of a page from its objects and writes it to a file. The three-argument PageSvg
 * works out the drawn area: either the whole sheet from the origin, or the united bounds of the
 * selected objects widened by kSelectionExportMargin on every side. It then hands that area to the
 * second PageSvg, which sets the writer's offset and lets each object write itself. ExportSvg
 * refuses an empty selection before building anything.
 */
#include "output/svgexport.h"

#include "editor/page.h"
#include "output/outputfile.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace korvo {

namespace {

// No value when no object is selected, which is how ExportSvg tells an empty selection apart from
// a real one.
std::optional<TRectF> SelectedBounds(const TEditor& page) {
    std::optional<TRectF> box;
    for (const TElementPtr& e : page.Objects) {
        if (!e->Selected) {
            continue;
        }
        // Measured without a canvas: a curve gives the box of its points, which the margin covers.
        const TRectF r = NormalizeRectF(e->GetBounds(nullptr));
        box = box ? UniteRects(*box, r) : r;
    }
    return box;
}

} // namespace

TSVG PageSvg(const TEditor& page, const QString& title, bool selectionOnly) {
    TPointF origin;
    // The product is formed in 64 bits, so a huge page size saturates instead of overflowing.
    std::int32_t width = SaturateInt32(std::int64_t{10} * page.PageWidth);
    std::int32_t height = SaturateInt32(std::int64_t{10} * page.PageHeight);
    if (selectionOnly) {
        // Without a selection the box is empty: origin (-40, -40) and a size of 80 × 80, just the
        // margins.
        const TRectF box = SelectedBounds(page).value_or(TRectF{});
        origin = {box.Left - kSelectionExportMargin, box.Top - kSelectionExportMargin};
        width = RoundHalfEven(double(box.Right) - box.Left + 2 * kSelectionExportMargin);
        height = RoundHalfEven(double(box.Bottom) - box.Top + 2 * kSelectionExportMargin);
    }
    return PageSvg(page, title, origin, width, height, selectionOnly);
}

TSVG PageSvg(const TEditor& page, const QString& title, TPointF origin, std::int32_t width,
             std::int32_t height, bool selectionOnly) {
    TSVG svg(width, height, title);
    svg.Offset = origin;
    for (const TElementPtr& e : page.Objects) {
        if (!selectionOnly || e->Selected) {
            e->WriteSvg(svg);
        }
    }
    return svg;
}

bool ExportSvg(const TEditor& page, const QString& path, bool selectionOnly, QString* error) {
    if (selectionOnly && !SelectedBounds(page)) {
        SetOutputError(error, QStringLiteral("Nothing is selected on the page."));
        return false;
    }
    // completeBaseName drops only the last suffix, so "plan.v2.svg" gives the title "plan.v2".
    const TSVG svg = PageSvg(page, QFileInfo(path).completeBaseName(), selectionOnly);
    return WriteOutputFile(path, svg.FileBytes(), error);
}

} // namespace korvo
