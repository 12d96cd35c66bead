// What the picture export and the clipboard copy put out: the format, the part of the page, the
// resolution, and the sizes that follow from them.
#pragma once

#include "objects/geometry.h"

#include <QString>

namespace korvo {

enum class ExportFormat { Gif, Jpeg, Bmp, Emf, Svg };
enum class ExportScope { WholePage, AllElements, SelectedElements };

inline constexpr int kMinExportDpi = 20;
inline constexpr int kMaxExportDpi = 300;
inline constexpr int kDefaultExportDpi = 150;
// The margin round exported elements, in page units (4 mm).
inline constexpr float kExportMargin = 40;

// Whether the format is a raster picture (GIF, JPEG, BMP) whose size depends on the resolution.
[[nodiscard]] constexpr bool IsRaster(ExportFormat format) {
    return format == ExportFormat::Gif || format == ExportFormat::Jpeg || format == ExportFormat::Bmp;
}

struct TExportSizes {
    // The source: the page's size, or the elements' bounds with 4 mm round them, in millimetres.
    double WidthMm = 0;
    double HeightMm = 0;
    // The output: pixels for raster formats, page units for SVG and EMF.
    qint64 PixelsX = 0;
    qint64 PixelsY = 0;
    // The page point that becomes the picture's top-left corner.
    TPointF Origin;
};

// The sizes for the page (width × height in millimetres) or, unless wholePage, the rectangle of the
// elements (page units).
[[nodiscard]] TExportSizes ExportSizes(bool wholePage, int pageWidthMm, int pageHeightMm,
                                       const TRectF& elements, ExportFormat format, int dpi);

// The file dialog's filter and default suffix of a format ("GIF-Files (*.GIF)", "GIF").
[[nodiscard]] QString ExportFilter(ExportFormat format);
[[nodiscard]] QString ExportSuffix(ExportFormat format);

} // namespace korvo
