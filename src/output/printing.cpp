/*
 * Works out where and how large each sheet of a print is drawn from a page's print settings and
 * the printer's layout, and drives the print itself. TPrinterMetrics holds the sheet and the
 * printable area in device pixels. PrintGeometry turns them into page units and margin ratios,
 * which PreviewLayout uses to place scaled sheets on screen. PrinterScale and PreviewScale give
 * pixels per page unit, with or without the percentage, and SheetOffset uses both to place the
 * page on a given sheet of a banner. CentreDrawing and FitDrawing rewrite a page's offset from the
 * drawing's bounds, and FitDrawing also rewrites its percentage. Print draws every sheet of every
 * page through one Canvas, and PrintToPdf runs it on a PdfDevice inside WriteOutputFile.
 */
#include "output/printing.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "output/outputfile.h"
#include "output/pageimage.h"
#include "output/pdfdevice.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

constexpr double kUnitsPerInch = 254; // page units (tenths of a millimetre) per inch

// A finite number, or 0.
double Finite(double x) {
    return std::isfinite(x) ? x : 0.0;
}

// The percentage applies only in free-scale mode, and only when the caller does not ask for the
// base scale; for example, free scale at 150 gives 1.5, and any other case gives 1.
double PercentFactor(const TPrintSettings& settings, bool withoutPercent) {
    return settings.FreeScale && !withoutPercent ? settings.ScalePercent / 100.0 : 1.0;
}

// The percentage factor p of "Center" and "Fit to page": 1 for 1:1.
double CentreFactor(const TPrintSettings& settings) {
    return settings.FreeScale ? settings.ScalePercent / 100.0 : 1.0;
}

// Rounds to the nearest integer and clamps the result to ±2e9, inside int's range, so huge values
// cannot overflow the cast; NaN and infinities become 0 through Finite.
int RoundInt(double x) {
    const double r = std::nearbyint(Finite(x));
    return static_cast<int>(std::clamp(r, -2.0e9, 2.0e9));
}

} // namespace

TPrinterMetrics TPrinterMetrics::FromLayout(const QPageLayout& layout, int resolution) {
    TPrinterMetrics metrics;
    metrics.DpiX = resolution;
    metrics.DpiY = resolution;
    // fullRectPixels gives the whole sheet and paintRectPixels the area inside the margins at this
    // resolution; the printable rectangle keeps its offset from the sheet's corner.
    metrics.SheetPixels = QSizeF(layout.fullRectPixels(resolution).size());
    metrics.PrintablePixels = QRectF(layout.paintRectPixels(resolution));
    return metrics;
}

// Every dpi and every size must be positive; PrintGeometry checks this before it divides, and
// Print checks it before drawing.
bool TPrinterMetrics::Valid() const {
    return DpiX > 0 && DpiY > 0 && SheetPixels.width() > 0 && SheetPixels.height() > 0 &&
           PrintablePixels.width() > 0 && PrintablePixels.height() > 0;
}

TPrintGeometry PrintGeometry(const TPrinterMetrics& metrics) {
    TPrintGeometry g;
    if (!metrics.Valid()) {
        return g;
    }
    // Page units per device pixel; for example, at 600 dpi one pixel is 254 / 600, about 0.423
    // units.
    const double ux = kUnitsPerInch / metrics.DpiX;
    const double uy = kUnitsPerInch / metrics.DpiY;
    const QRectF& p = metrics.PrintablePixels;
    g.SheetWidth = metrics.SheetPixels.width() * ux;
    g.SheetHeight = metrics.SheetPixels.height() * uy;
    g.PrintableLeft = p.left() * ux;
    g.PrintableTop = p.top() * uy;
    g.PrintableRight = g.PrintableLeft + p.width() * ux;
    g.PrintableBottom = g.PrintableTop + p.height() * uy;
    const double sw = metrics.SheetPixels.width();
    const double sh = metrics.SheetPixels.height();
    // Each margin is stored as the sheet's size divided by the margin, so the preview can scale it
    // to any sheet size. A margin under one pixel counts as one, which avoids dividing by zero;
    // for example, a 4960-pixel sheet with a 118-pixel left margin gives about 42.
    const auto ratio = [](double sheet, double margin) { return sheet / std::max(margin, 1.0); };
    // The order is left, top, right, bottom; the right and bottom margins are what is left of the
    // sheet beyond the printable area.
    g.MarginRatio = {ratio(sw, p.left()), ratio(sh, p.top()), ratio(sw, sw - p.left() - p.width()),
                     ratio(sh, sh - p.top() - p.height())};
    return g;
}

TPrintScale PrinterScale(const TPrinterMetrics& metrics, const TPrintSettings& settings,
                         bool withoutPercent) {
    const double f = PercentFactor(settings, withoutPercent);
    // Device pixels per page unit, times the percentage; for example, 600 dpi at 100 % gives 600 /
    // 254, about 2.36.
    return {Finite(metrics.DpiX / kUnitsPerInch * f), Finite(metrics.DpiY / kUnitsPerInch * f)};
}

TPrintScale PreviewScale(QSize previewSheet, const TPrintGeometry& geometry, const TPrintSettings& settings,
                         bool withoutPercent) {
    // Written as !(x > 0) so that NaN also gives a zero scale.
    if (!(geometry.SheetWidth > 0) || !(geometry.SheetHeight > 0)) {
        return {};
    }
    const double f = PercentFactor(settings, withoutPercent);
    // Preview pixels per page unit on each axis, from the preview sheet's size in pixels and the
    // sheet's size in units.
    return {Finite(previewSheet.width() / geometry.SheetWidth * f),
            Finite(previewSheet.height() / geometry.SheetHeight * f)};
}

TPoint SheetOffset(int column, int row, const TPrintGeometry& geometry, const TPrintSettings& settings,
                   TPrintScale scale, TPrintScale baseScale) {
    const double overlap = 10.0 * settings.Overlap;
    // Steps between sheets use the base scale, without the percentage, while the page's own offset
    // is scaled with it. Each step is one printable size less the overlap strip that neighbouring
    // sheets share; for example, column 2 with a printable width of 1900 and an overlap of 50
    // gives 2 * 1850 = 3700 units times the base scale.
    const double x =
        (geometry.PrintableWidth() - overlap) * column * baseScale.X + settings.OffsetX * scale.X;
    const double y = (geometry.PrintableHeight() - overlap) * row * baseScale.Y + settings.OffsetY * scale.Y;
    return {RoundInt(x), RoundInt(y)};
}

void CentreDrawing(TPrintSettings& settings, const TPrintGeometry& geometry, const TRectF& bounds,
                   TPrintScale previewScale) {
    // A zero, negative or NaN preview scale leaves the settings unchanged.
    if (!(previewScale.X > 0) || !(previewScale.Y > 0)) {
        return;
    }
    const double p = CentreFactor(settings);
    const double overlap = 10.0 * settings.Overlap;
    const int across = settings.SheetsAcross;
    const int down = settings.SheetsDown;
    // w and h are the whole banner in page units: the left or top margin, the printable areas of
    // all sheets, and the right or bottom margin. lx and ly are the drawing's extent at percentage
    // p plus the overlaps.
    const double w = geometry.PrintableLeft + across * geometry.PrintableWidth() + geometry.RightMargin();
    const double lx = overlap * (across - 1) + (bounds.Right - bounds.Left) * p;
    const double h = geometry.PrintableTop + down * geometry.PrintableHeight() + geometry.BottomMargin();
    const double ly = overlap * (down - 1) + (bounds.Bottom - bounds.Top) * p;
    // This puts the drawing's centre on the banner's centre, dividing by p to turn sheet distances
    // back into page units. For example, one sheet with w 2100 and PrintableLeft 50, and a drawing
    // 1000 wide at p 1, gives Left + (50 - 550) = Left - 500.
    settings.OffsetX = float(bounds.Left + (geometry.PrintableLeft - (w - lx) / 2) / p);
    settings.OffsetY = float(bounds.Top + (geometry.PrintableTop - (h - ly) / 2) / p);
}

bool FitDrawing(TPrintSettings& settings, const TPrintGeometry& geometry, const TRectF& bounds) {
    const double bw = bounds.Right - bounds.Left;
    const double bh = bounds.Bottom - bounds.Top;
    // Empty, inverted or NaN bounds cannot be fitted, and the settings stay as they were.
    if (!(bw > 0) || !(bh > 0)) {
        return false;
    }
    const double overlap = 10.0 * settings.Overlap;
    const int across = settings.SheetsAcross;
    const int down = settings.SheetsDown;
    // fx and fy say how many times the drawing fits into the banner's printable area on each axis,
    // after the overlaps are taken off.
    const double fx = (geometry.PrintableWidth() * across - overlap * (across - 1)) / bw;
    const double fy = (geometry.PrintableHeight() * down - overlap * (down - 1)) / bh;
    // The smaller factor becomes a percentage using 98 instead of 100, which leaves about 2 %
    // free, and is then clamped to the allowed range; for example, fx 1.3 and fy 0.9 give 88 %.
    const double fit = std::nearbyint(Finite(std::min(fx, fy) * 98));
    settings.ScalePercent =
        static_cast<std::int32_t>(std::clamp(fit, double(kMinPrintPercent), double(kMaxPrintPercent)));
    // Fitting switches to free scale, so PrinterScale and PreviewScale use the percentage just
    // set.
    settings.FreeScale = true;
    const double p = settings.ScalePercent / 100.0;
    const double lx = overlap * (across - 1) + bw * p;
    const double ly = overlap * (down - 1) + bh * p;
    // Unlike CentreDrawing, this centres within the printable areas alone, so the margins do not
    // enter; the division uses the clamped p, not the raw fit.
    settings.OffsetX = float(bounds.Left - (across * geometry.PrintableWidth() - lx) / 2 / p);
    settings.OffsetY = float(bounds.Top - (down * geometry.PrintableHeight() - ly) / 2 / p);
    return true;
}

std::vector<TPreviewSheet> PreviewLayout(QSize area, int across, int down, const TPrintGeometry& geometry) {
    std::vector<TPreviewSheet> sheets;
    if (across < 1 || down < 1 || !(geometry.SheetWidth > 0) || !(geometry.SheetHeight > 0)) {
        return sheets;
    }
    // Sheets are first sized to fill the height, allowing 8 pixels of gap per sheet and 22 pixels
    // for the area's border, and the width follows from the sheet's aspect ratio. If the row of
    // sheets is then too wide, the width decides instead and the height follows.
    int h = (area.height() - 8 * down - 22) / down;
    int w = RoundInt(h * geometry.SheetWidth / geometry.SheetHeight);
    if (across * (w + 8) + 22 > area.width()) {
        w = (area.width() - 8 * across - 22) / across;
        h = RoundInt(w * geometry.SheetHeight / geometry.SheetWidth);
    }
    // An area too small for a sheet of at least one pixel gives no sheets.
    if (w < 1 || h < 1) {
        return sheets;
    }
    // dx and dy centre the block of sheets in the area; each sheet then sits 15 pixels in from
    // that, plus its column or row times its size and gap.
    const int dx = (area.width() - across * (w + 8) - 22) / 2;
    const int dy = (area.height() - down * (h + 8) - 22) / 2;
    // The margin ratios from PrintGeometry are turned back into preview pixels for this sheet
    // size, and a zero ratio gives no margin.
    const auto margin = [](int size, double ratio) { return ratio > 0 ? RoundInt(size / ratio) : 0; };
    const int left = margin(w, geometry.MarginRatio[0]);
    const int top = margin(h, geometry.MarginRatio[1]);
    const int right = margin(w, geometry.MarginRatio[2]);
    const int bottom = margin(h, geometry.MarginRatio[3]);
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            TPreviewSheet sheet;
            sheet.Column = column;
            sheet.Row = row;
            sheet.Sheet = QRect(column * (w + 8) + 15 + dx, row * (h + 8) + 15 + dy, w, h);
            sheet.Printable = sheet.Sheet.adjusted(left, top, -right, -bottom);
            sheets.push_back(sheet);
        }
    }
    return sheets;
}

bool PageChosen(const QString& field, int pageNumber) {
    // Both the number and the field get commas round them so only whole entries match; for
    // example, 1 is not found in "10,12" but is found in "3,1".
    const QString key = u',' + QString::number(pageNumber) + u',';
    return (u',' + field + u',').contains(key);
}

// Sorts the indexes and drops duplicates, then writes them as one-based numbers joined by commas;
// for example, {2, 0, 2} gives "1,3".
QString SelectionField(std::vector<int> pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    QStringList numbers;
    for (const int page : pages) {
        numbers << QString::number(page + 1);
    }
    return numbers.join(u',');
}

QString PrintJobTitle(const QString& documentFileName) {
    return QStringLiteral("Korvo - [") + documentFileName + u']';
}

bool Print(QPagedPaintDevice& device, const TPrintJob& job, QString* error) {
    if (job.Pages.empty()) {
        SetOutputError(error, QStringLiteral("There are no pages to print."));
        return false;
    }
    if (job.Resolution <= 0) {
        SetOutputError(error, QStringLiteral("The printer reports no resolution."));
        return false;
    }
    // The title and creator are set only when the device is a QPdfWriter, which PdfDevice is.
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) {
        pdf->setTitle(job.Title);
        pdf->setCreator(QStringLiteral("Korvo"));
    }
    // Each page's orientation is written into the device's current layout, while the paper size
    // and margins stay as the device has them.
    const auto orient = [&device](const TEditor& page) {
        QPageLayout layout = device.pageLayout();
        layout.setOrientation(page.Print.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        device.setPageLayout(layout);
    };
    // The first page is oriented before the Canvas starts painting, because its first sheet is
    // never begun by newPage.
    orient(*job.Pages.front());
    Canvas canvas(&device);
    if (!canvas.Painter().isActive()) {
        SetOutputError(error, QStringLiteral("The printer could not start the job."));
        return false;
    }
    // firstSheet stays true until the first sheet is drawn; that sheet is the one the device
    // opened, and every later sheet needs newPage.
    bool firstSheet = true;
    for (std::size_t index = 0; index < job.Pages.size(); ++index) {
        TEditor& page = *job.Pages[index];
        const TPrintSettings& settings = page.Print;
        // The sheet counts are clamped to 1..kMaxBannerSheets for printing, so a setting of 0
        // still prints one sheet.
        const int across = std::clamp(settings.SheetsAcross, 1, kMaxBannerSheets);
        const int down = std::clamp(settings.SheetsDown, 1, kMaxBannerSheets);
        // Later pages change orientation before their first newPage, so that sheet starts with the
        // new layout.
        if (!firstSheet) {
            orient(page);
        }
        // The metrics are read again for each page, because the sheet size and printable area turn
        // with the orientation.
        const TPrinterMetrics metrics = TPrinterMetrics::FromLayout(device.pageLayout(), job.Resolution);
        if (!metrics.Valid()) {
            SetOutputError(error, QStringLiteral("The printer reports no printable area."));
            return false;
        }
        const TPrintGeometry geometry = PrintGeometry(metrics);
        const TPrintScale scale = PrinterScale(metrics, settings);
        // base leaves the percentage out, and SheetOffset uses it to step from sheet to sheet.
        const TPrintScale base = PrinterScale(metrics, settings, true);
        // The clip rectangle starts at 0,0 and has the printable area's size in device pixels.
        const TRect printable{0, 0, RoundInt(metrics.PrintablePixels.width()),
                              RoundInt(metrics.PrintablePixels.height())};
        const ScopedOutputDeselection deselected(page);
        for (int row = 0; row < down; ++row) {
            for (int column = 0; column < across; ++column) {
                // The message numbers sheets row by row from 1, and pages from 1; for example, row
                // 1, column 0 with 3 across is sheet 4.
                if (!firstSheet && !device.newPage()) {
                    SetOutputError(error, QStringLiteral("The printer could not start sheet %1 of page %2.")
                                              .arg(row * across + column + 1)
                                              .arg(index + 1));
                    return false;
                }
                firstSheet = false;
                const TPoint offset = SheetOffset(column, row, geometry, settings, scale, base);
                // The mapping and clip are set again for each sheet and cleared afterwards, so no
                // sheet inherits the previous sheet's clip.
                canvas.SetDeviceMapping();
                canvas.SetClipRect(printable);
                page.RenderForPrint(canvas, TPoint{0, 0}, offset.X, offset.Y, float(scale.X), float(scale.Y),
                                    true, false);
                canvas.ClearClip();
            }
        }
        // Called once per page after all its sheets, with the page's zero-based index.
        if (job.OnPagePrinted) {
            job.OnPagePrinted(int(index));
        }
    }
    // The job counts as printed only if End succeeds.
    if (!canvas.End()) {
        SetOutputError(error, QStringLiteral("The printer could not finish the job."));
        return false;
    }
    return true;
}

bool PrintToPdf(const QString& path, const QPageLayout& layout, const TPrintJob& job, QString* error) {
    // Checked here as well as in Print, so WriteOutputFile is not even called for a job that
    // cannot print.
    if (job.Pages.empty() || job.Resolution <= 0) {
        SetOutputError(error, job.Pages.empty() ? QStringLiteral("There are no pages to print.")
                                                : QStringLiteral("The printer reports no resolution."));
        return false;
    }
    return WriteOutputFile(
        path,
        [&layout, &job](QIODevice& out, QString* message) {
            // The device lives only inside the writer callback and writes to the stream
            // WriteOutputFile supplies; the layout is set before Print starts painting, so the
            // first page gets it.
            PdfDevice device(&out, job.Title, job.Resolution);
            device.setPageLayout(layout);
            if (!Print(device, job, message)) {
                return false;
            }
            // Print can succeed while writing to the stream failed, so ok() is checked after
            // painting ends.
            if (!device.ok()) {
                SetOutputError(message, QStringLiteral("The PDF could not be written."));
                return false;
            }
            return true;
        },
        error);
}

} // namespace korvo
