// Raster export of a page: the page's objects drawn onto a bitmap at a resolution, from an origin,
// and the bitmap saved as a BMP, JPEG or GIF file. Every saver writes the file whole or not at
// all and answers false with the reason in *error.
//
// The export of the whole page: origin (0, 0) and the page's size in pixels (PageImageSize). Of
// all or the selected objects: origin (x1 − 40, y1 − 40) of their rectangle in page units and the
// size RasterExportSize((x2 − x1) / 10 + 8, (y2 − y1) / 10 + 8, dpi), a margin of 4 mm each way.
#pragma once

#include "objects/geometry.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace korvo {

class TEditor;

// Quality of the JPEG files written (the encoder's other settings are its defaults).
inline constexpr int kJpegQuality = 90;
// Largest width or height of a JPEG picture.
inline constexpr int kMaxJpegSide = 65500;

// round(dpi × mm / 25.4) pixels each way; empty for a size or resolution that is not positive or a
// picture beyond kMaxImagePixels.
[[nodiscard]] QSize RasterExportSize(double widthMm, double heightMm, double dpi);

// A px × py bitmap of the page's objects (only the selected ones when selectedOnly) in drawing
// order on white, at PageUnitPixels(dpi) pixels per page unit, page point origin at pixel (0, 0).
// Selected objects are drawn without selection marks, in their own colours; neither the objects
// nor the selection change. In black and white the bitmap is QImage::Format_Mono with the colour
// table black, white, and every pixel not white is black; otherwise it is QImage::Format_RGB32 (24
// bits of colour). A null image, with the reason in *error, for a size outside 1 to
// kMaxImagePixels pixels or a resolution that is not positive.
[[nodiscard]] QImage RenderExportBitmap(TEditor& page, TPoint origin, int px, int py, double dpi,
                                        bool selectedOnly, bool blackAndWhite, QString* error = nullptr);

// A Windows BMP file: 1 bit per pixel for a Format_Mono bitmap, otherwise 24 bits.
bool SaveBmp(const QImage& bitmap, const QString& path, QString* error = nullptr);

// A JPEG file of quality kJpegQuality. False for a picture wider or higher than kMaxJpegSide.
bool SaveJpeg(const QImage& bitmap, const QString& path, QString* error = nullptr);

// A GIF87a file of one image: the colour table and indexes of IndexPicture (gif.h).
bool SaveGif(const QImage& bitmap, const QString& path, QString* error = nullptr);

} // namespace korvo
