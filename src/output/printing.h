// Printing pages: the printer's sheet and printable area in page units, the scales, the banner
// tiling, "Center" and "Fit to page", the layout of the print preview's sheets, the page
// selection field, and the print job itself on any paged device (a printer or a PDF writer).
#pragma once

#include "editor/printsettings.h"
#include "objects/geometry.h"

#include <QPageLayout>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace korvo {

class TEditor;

// What the printer reports: its resolution, the whole sheet and the printable area on it, in
// device pixels.
struct TPrinterMetrics {
    double DpiX = 0;
    double DpiY = 0;
    QSizeF SheetPixels;
    // The printable area; its top-left corner is the physical offset on the sheet.
    QRectF PrintablePixels;

    // The metrics of a page layout at a resolution (what a printer or PDF writer reports).
    [[nodiscard]] static TPrinterMetrics FromLayout(const QPageLayout& layout, int resolution);
    [[nodiscard]] bool Valid() const;
};

// The sheet and its printable area in page units (device pixels / dpi × 254).
struct TPrintGeometry {
    double SheetWidth = 0;
    double SheetHeight = 0;
    double PrintableLeft = 0;
    double PrintableTop = 0;
    double PrintableRight = 0;
    double PrintableBottom = 0;
    // Sheet size divided by each margin (left, top, right, bottom), for drawing the printable area
    // in the preview: a margin of 0 counts as one pixel on the left and top and gives the sheet
    // size itself on the right and bottom.
    std::array<double, 4> MarginRatio{1, 1, 1, 1};

    [[nodiscard]] double PrintableWidth() const { return PrintableRight - PrintableLeft; }
    [[nodiscard]] double PrintableHeight() const { return PrintableBottom - PrintableTop; }
    [[nodiscard]] double RightMargin() const { return SheetWidth - PrintableRight; }
    [[nodiscard]] double BottomMargin() const { return SheetHeight - PrintableBottom; }
};

[[nodiscard]] TPrintGeometry PrintGeometry(const TPrinterMetrics& metrics);

// Device pixels per page unit.
struct TPrintScale {
    double X = 0;
    double Y = 0;
};

// The printer's scale: dpi / 254, times the percentage with "User" unless withoutPercent.
[[nodiscard]] TPrintScale PrinterScale(const TPrinterMetrics& metrics, const TPrintSettings& settings,
                                       bool withoutPercent = false);
// The preview's scale: preview sheet pixels / sheet page units, times the percentage likewise. A
// scale that cannot be computed is 0.
[[nodiscard]] TPrintScale PreviewScale(QSize previewSheet, const TPrintGeometry& geometry,
                                       const TPrintSettings& settings, bool withoutPercent = false);

// The device offset of banner sheet (column, row): each further sheet continues where the printable
// area of the one before ended, less the overlap, whatever the percentage.
[[nodiscard]] TPoint SheetOffset(int column, int row, const TPrintGeometry& geometry,
                                 const TPrintSettings& settings, TPrintScale scale, TPrintScale baseScale);

// "Center": the drawing (its bounds) centred on the whole block of sheets. Nothing happens when a
// scale is not positive.
void CentreDrawing(TPrintSettings& settings, const TPrintGeometry& geometry, const TRectF& bounds,
                   TPrintScale previewScale);
// "Fit to page": the percentage that fits the drawing into the block of printable areas (98 % of a
// full fit, 10 to 400 %), "User" chosen, the drawing centred in the block. False, with nothing
// changed, for a drawing without width or height.
bool FitDrawing(TPrintSettings& settings, const TPrintGeometry& geometry, const TRectF& bounds);

// The preview's sheets in an area of the given size: each sheet's rectangle and its printable area.
struct TPreviewSheet {
    int Column = 0;
    int Row = 0;
    QRect Sheet;
    QRect Printable;
};
[[nodiscard]] std::vector<TPreviewSheet> PreviewLayout(QSize area, int across, int down,
                                                       const TPrintGeometry& geometry);

// The page selection field: page numbers separated by commas. Page n (from 1) is chosen when
// "," + n + "," occurs in "," + field + ",".
[[nodiscard]] bool PageChosen(const QString& field, int pageNumber);
// The field for chosen pages (indexes from 0): their numbers ascending, joined by ",".
[[nodiscard]] QString SelectionField(std::vector<int> pages);

// One print job: the pages in order, each with its own print settings, on as many sheets as its
// banner asks. The device's page layout is switched to each page's orientation; objects outside a
// sheet's printable area are skipped. The title names the job (and a PDF's title). False, with the
// reason in *error, when the device cannot start, a sheet cannot be added or the job cannot be
// finished.
struct TPrintJob {
    std::vector<TEditor*> Pages;
    QString Title;
    // The device's resolution (QPagedPaintDevice has none of its own to ask).
    int Resolution = 600;
    // Called after each page was printed (its index in Pages): progress, cancel checks.
    std::function<void(int)> OnPagePrinted;
};
bool Print(QPagedPaintDevice& device, const TPrintJob& job, QString* error = nullptr);
// The print job into a PDF file of our own writer (texts stay text), on sheets of the layout (its
// orientation follows each page), written through a temporary file so that a failed job leaves an
// old file as it was.
bool PrintToPdf(const QString& path, const QPageLayout& layout, const TPrintJob& job,
                QString* error = nullptr);

// The print job's title: "Korvo - [" + document file name + "]".
[[nodiscard]] QString PrintJobTitle(const QString& documentFileName);

} // namespace korvo
