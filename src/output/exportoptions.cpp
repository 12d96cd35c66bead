/*
 * Works out the size of a picture export and the file-dialog strings for each format. ExportSizes
 * takes either the page in millimetres or an element rectangle in page units and converts it to
 * millimetres. It then gives pixels at the resolution for raster formats, or tenths of a
 * millimetre for SVG and EMF.
 */
#include "output/exportoptions.h"

#include <algorithm>
#include <cmath>

namespace korvo {

TExportSizes ExportSizes(bool wholePage, int pageWidthMm, int pageHeightMm, const TRectF& elements,
                         ExportFormat format, int dpi) {
    TExportSizes s;
    if (wholePage) {
        s.WidthMm = pageWidthMm;
        s.HeightMm = pageHeightMm;
    } else {
        // Page units are tenths of a millimetre, and the extra 8 mm is kExportMargin on each side.
        // Example: a rectangle 1000 units wide gives 108 mm.
        s.WidthMm = double(elements.Right - elements.Left) / 10 + 8;
        s.HeightMm = double(elements.Bottom - elements.Top) / 10 + 8;
        s.Origin = TPointF{elements.Left - kExportMargin, elements.Top - kExportMargin};
    }
    // Rounds to the nearest whole number and maps NaN or infinity to 0. It clamps to ±1e15 so that
    // the conversion to qint64 is defined.
    const auto whole = [](double x) {
        const double r = std::nearbyint(x);
        return std::isfinite(r) ? qint64(std::clamp(r, -1e15, 1e15)) : qint64{0};
    };
    if (IsRaster(format)) {
        // Example: 210 mm at 150 dpi gives 1240.2, so 1240 pixels.
        s.PixelsX = whole(dpi * s.WidthMm / 25.4);
        s.PixelsY = whole(dpi * s.HeightMm / 25.4);
    } else {
        s.PixelsX = whole(10 * s.WidthMm);
        s.PixelsY = whole(10 * s.HeightMm);
    }
    return s;
}

QString ExportFilter(ExportFormat format) {
    switch (format) {
    case ExportFormat::Gif:
        return QStringLiteral("GIF-Files (*.GIF *.gif)");
    case ExportFormat::Jpeg:
        return QStringLiteral("JPG-Files (*.JPG *.jpg)");
    case ExportFormat::Bmp:
        return QStringLiteral("Bitmaps (*.BMP *.bmp)");
    case ExportFormat::Emf:
        return QStringLiteral("Enhanced Metafiles (*.EMF *.emf)");
    case ExportFormat::Svg:
        return QStringLiteral("Scalable Vector Graphics (*.SVG *.svg)");
    }
    return {};
}

QString ExportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Gif:
        return QStringLiteral("GIF");
    case ExportFormat::Jpeg:
        return QStringLiteral("JPG");
    case ExportFormat::Bmp:
        return QStringLiteral("BMP");
    case ExportFormat::Emf:
        return QStringLiteral("EMF");
    case ExportFormat::Svg:
        return QStringLiteral("SVG");
    }
    return {};
}

} // namespace korvo
