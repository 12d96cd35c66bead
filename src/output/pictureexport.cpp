/*
 * Turns an export request into a file or a clipboard picture. CheckScope first rejects an empty
 * page or an empty selection. ScopeRect and ExportSizes then turn the scope, the format and the
 * resolution into an origin and a pixel size, and the format picks the writer. The bitmap formats
 * go through Render, which checks that both sizes fit an int before drawing, and SVG makes the
 * same check itself; EMF uses neither the sizes nor the check. ClipboardPicture follows the bitmap
 * path for all objects or for the selected ones, and it adds the SVG only when the SVG's own sizes
 * fit.
 */
#include "output/pictureexport.h"

#include "editor/page.h"
#include "output/emfexport.h"
#include "output/exportimage.h"
#include "output/outputfile.h"
#include "output/svgexport.h"

#include <QFileInfo>

#include <limits>

namespace korvo {

namespace {

// True as soon as one object is selected; a page with no objects gives false.
bool HasSelection(const TEditor& page) {
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            return true;
        }
    }
    return false;
}

// Checks that the scope has something to show.
bool CheckScope(const TEditor& page, ExportScope scope, QString* error) {
    // This is checked first, so a selection export of an empty page reports the empty page rather
    // than the missing selection.
    if (page.Objects.empty()) {
        SetOutputError(error, QStringLiteral("The page holds no objects."));
        return false;
    }
    if (scope == ExportScope::SelectedElements && !HasSelection(page)) {
        SetOutputError(error, QStringLiteral("Nothing is selected on the page."));
        return false;
    }
    return true;
}

// Both bounds matter: sizes of zero or less are refused as well as those beyond int, so the int
// casts that follow cannot truncate; for example 0 and 3000000000 give false, while 1 and
// 2147483647 give true.
bool FitsInt(qint64 x) {
    return x >= 1 && x <= std::numeric_limits<int>::max();
}

QImage Render(TEditor& page, const TExportSizes& sizes, int dpi, bool selectedOnly, bool blackAndWhite,
              QString* error) {
    if (!FitsInt(sizes.PixelsX) || !FitsInt(sizes.PixelsY)) {
        SetOutputError(error, QStringLiteral("A picture of %1 x %2 pixels cannot be made.")
                                  .arg(sizes.PixelsX)
                                  .arg(sizes.PixelsY));
        return {};
    }
    // RenderExportBitmap takes a TPoint built from whole values, so the fractional origin from
    // ExportSizes is rounded with RoundHalfEven first.
    const TPoint origin{RoundHalfEven(sizes.Origin.X), RoundHalfEven(sizes.Origin.Y)};
    return RenderExportBitmap(page, origin, int(sizes.PixelsX), int(sizes.PixelsY), dpi, selectedOnly,
                              blackAndWhite, error);
}

} // namespace

TRectF ScopeRect(TEditor& page, ExportScope scope) {
    switch (scope) {
    case ExportScope::WholePage:
        // The factor 10 turns PageWidth and PageHeight into the rectangle's units, and the
        // rectangle starts at the page's top-left corner; for example, a width of 210 gives a
        // rectangle 2100 wide.
        return TRectF{0, 0, 10.0f * page.PageWidth, 10.0f * page.PageHeight};
    case ExportScope::AllElements:
        return page.DrawingBounds();
    case ExportScope::SelectedElements:
        return page.SelectionBounds();
    }
    // Reached only for a scope value outside the three cases, and it gives a default rectangle.
    return {};
}

TExportSizes PictureSizes(TEditor& page, const TPictureRequest& request) {
    // The first argument tells ExportSizes whether the whole page is exported; the page size and
    // the scope rectangle go in alongside it.
    return ExportSizes(request.Scope == ExportScope::WholePage, page.PageWidth, page.PageHeight,
                       ScopeRect(page, request.Scope), request.Format, request.Dpi);
}

bool ExportPicture(TEditor& page, const TPictureRequest& request, const QString& path, QString* error) {
    if (!CheckScope(page, request.Scope, error)) {
        return false;
    }
    // Only the selected-elements scope limits drawing to the selection; the whole page and all
    // elements both draw every object.
    const bool selectedOnly = request.Scope == ExportScope::SelectedElements;
    const TExportSizes sizes = PictureSizes(page, request);
    switch (request.Format) {
    case ExportFormat::Emf:
        // SaveEmf gets only the page and the selection flag, so the sizes computed above and their
        // range check play no part for EMF.
        return SaveEmf(page, selectedOnly, path, error);
    case ExportFormat::Svg: {
        // Checked here because PageSvg takes int sizes and this path does not go through Render.
        if (!FitsInt(sizes.PixelsX) || !FitsInt(sizes.PixelsY)) {
            SetOutputError(error, QStringLiteral("The picture is too large."));
            return false;
        }
        // The file's complete base name becomes the SVG's name argument; for example, plan.v2.svg
        // gives plan.v2.
        const TSVG svg = PageSvg(page, QFileInfo(path).completeBaseName(), sizes.Origin, int(sizes.PixelsX),
                                 int(sizes.PixelsY), selectedOnly);
        return WriteOutputFile(path, svg.FileBytes(), error);
    }
    case ExportFormat::Gif:
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp: {
        // The black-and-white flag counts only for BMP, so a GIF or JPEG request with it set is
        // still drawn in colour.
        const bool blackAndWhite = request.Format == ExportFormat::Bmp && request.BlackAndWhite;
        const QImage bitmap = Render(page, sizes, request.Dpi, selectedOnly, blackAndWhite, error);
        // A null image means the rendering failed, and *error is left as Render set it, so nothing
        // more is written.
        if (bitmap.isNull()) {
            return false;
        }
        if (request.Format == ExportFormat::Gif) {
            return SaveGif(bitmap, path, error);
        }
        return request.Format == ExportFormat::Jpeg ? SaveJpeg(bitmap, path, error)
                                                    : SaveBmp(bitmap, path, error);
    }
    }
    // Reached only for a format value outside the handled cases.
    return false;
}

std::optional<TClipboardPicture> ClipboardPicture(TEditor& page, bool selectionOnly, int dpi,
                                                  QString* error) {
    // The clipboard never uses the whole-page scope; it takes either all objects or the selected
    // ones.
    const ExportScope scope = selectionOnly ? ExportScope::SelectedElements : ExportScope::AllElements;
    if (!CheckScope(page, scope, error)) {
        return std::nullopt;
    }
    // The whole-page flag is false and the format is BMP, so the bitmap gets the sizes a BMP
    // export of the same scope would get.
    const TExportSizes sizes =
        ExportSizes(false, page.PageWidth, page.PageHeight, ScopeRect(page, scope), ExportFormat::Bmp, dpi);
    TClipboardPicture picture;
    picture.Image = Render(page, sizes, dpi, selectionOnly, false, error);
    if (picture.Image.isNull()) {
        return std::nullopt;
    }
    // The SVG is sized again with the SVG format, because ExportSizes takes the format into
    // account and may size it differently from the bitmap.
    const TExportSizes units =
        ExportSizes(false, page.PageWidth, page.PageHeight, ScopeRect(page, scope), ExportFormat::Svg, dpi);
    // An SVG that does not fit is simply left out; the clipboard still gets the image, and Svg
    // stays empty.
    if (FitsInt(units.PixelsX) && FitsInt(units.PixelsY)) {
        picture.Svg = PageSvg(page, QStringLiteral("Korvo"), units.Origin, int(units.PixelsX),
                              int(units.PixelsY), selectionOnly)
                          .FileBytes();
    }
    return picture;
}

} // namespace korvo
