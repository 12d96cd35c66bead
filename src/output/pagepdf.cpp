/*
 * Writes pages as one PDF, each on a sheet of its own size, through WriteOutputFile, which
 * replaces the file only on a full write. The pages are checked before the file is opened. A
 * PdfDevice at kPdfResolution is then drawn on by one Canvas, with a layout set before each new
 * page. The selection is hidden while each page renders.
 */
#include "output/pagepdf.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "output/outputfile.h"
#include "output/pageimage.h"
#include "output/pdfdevice.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

namespace korvo {

namespace {

QPageLayout SheetLayout(const TEditor& page) {
    // The sheet exactly as it is, landscape sheets wider than high: no matching to a named size.
    const QPageSize size(QSizeF(page.PageWidth, page.PageHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // Portrait with exact width and height keeps a landscape sheet wider than high instead of
    // rotating a named size.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool WritePdf(const std::vector<TEditor*>& pages, const QString& path, QString* error) {
    // The title is the file name without its last suffix, e.g. "plan.v2" for plan.v2.pdf.
    return WritePdf(pages, path, QFileInfo(path).completeBaseName(), error);
}

bool WritePdf(const std::vector<TEditor*>& pages, const QString& path, const QString& title, QString* error) {
    if (pages.empty()) {
        SetOutputError(error, QStringLiteral("There are no pages to write."));
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Page numbers in messages count from 1.
        if (pages[i] == nullptr || pages[i]->PageWidth <= 0 || pages[i]->PageHeight <= 0) {
            SetOutputError(error, QStringLiteral("Page %1 has no size.").arg(i + 1));
            return false;
        }
    }
    return WriteOutputFile(
        path,
        [&pages, &title](QIODevice& device, QString* message) {
            PdfDevice writer(&device, title, kPdfResolution);
            // The first page's layout is set before the Canvas starts painting on the writer;
            // later pages set theirs before newPage.
            writer.setPageLayout(SheetLayout(*pages.front()));
            const auto scale = float(PageUnitPixels(kPdfResolution));
            Canvas canvas(&writer);
            if (!canvas.Painter().isActive()) {
                SetOutputError(message, QStringLiteral("The PDF could not be started"));
                return false;
            }
            for (std::size_t i = 0; i < pages.size(); ++i) {
                TEditor& page = *pages[i];
                if (i > 0) {
                    writer.setPageLayout(SheetLayout(page));
                    if (!writer.newPage()) {
                        SetOutputError(message, QStringLiteral("Page %1 could not be started").arg(i + 1));
                        return false;
                    }
                }
                // Scoped to one page, so each page's selection comes back before the next is
                // drawn.
                const ScopedOutputDeselection deselected(page);
                page.RenderForPrint(canvas, TPoint{0, 0}, 0, 0, scale, scale, false, false);
            }
            // Both the end of painting and the writer's own state must succeed.
            if (!canvas.End() || !writer.ok()) {
                SetOutputError(message, QStringLiteral("The PDF could not be written"));
                return false;
            }
            return true;
        },
        error);
}

} // namespace korvo
