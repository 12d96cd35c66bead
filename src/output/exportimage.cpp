/*
 * Draws a page's objects onto a white 32-bit bitmap and writes bitmaps as BMP, JPEG or GIF files.
 * RenderExportBitmap checks the size and resolution first. It notes which objects are selected,
 * takes the selection off while drawing, and draws through the page's print rendering, shifted so
 * that the requested page point lands on pixel (0, 0). It can then reduce the result to one bit
 * per pixel with BlackAndWhite. SaveJpeg encodes through libjpeg inside a JpegWriteJob, whose
 * destructor frees the encoder and its output buffer even after an error jump; every saver ends in
 * WriteOutputFile.
 */
#include "output/exportimage.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/jpegerrors.h"
#include "output/gif.h"
#include "output/outputfile.h"
#include "output/pageimage.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace korvo {

namespace {

// Every pixel that is not white black.
QImage BlackAndWhite(const QImage& colour) {
    QImage mono(colour.size(), QImage::Format_Mono);
    if (mono.isNull()) {
        return {};
    }
    // Index 0 is black and index 1 is white, so a set bit marks a white pixel; Format_Mono packs
    // the leftmost pixel into the highest bit of each byte.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int w = colour.width();
    for (int y = 0; y < colour.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < w; x += 8) {
            uchar byte = 0;
            const int end = std::min(w, x + 8);
            for (int i = x; i < end; ++i) {
                // Only the colour bits are compared and the unused top byte is ignored; a pixel
                // such as 0xFFFEFFFF counts as not white and turns black.
                if ((in[i] & 0xFFFFFFu) == 0xFFFFFFu) {
                    // The pixel's place in its group of eight picks the bit: pixel x + 2 sets
                    // 0x20.
                    byte |= uchar(0x80u >> (i - x));
                }
            }
            // In a row whose width is not a multiple of 8, the last byte's unused low bits stay 0.
            out[x / 8] = byte;
        }
    }
    return mono;
}

// --- JPEG ------------------------------------------------------------------------------------------

struct JpegWriteJob {
    jpeg_compress_struct info{};
    JpegError error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    // This runs after either return of RunJpegWrite; created keeps jpeg_destroy_compress from
    // running on a struct that was never set up.
    ~JpegWriteJob() {
        if (created) {
            jpeg_destroy_compress(&info);
        }
        std::free(buffer); // NOLINT(cppcoreguidelines-no-malloc): libjpeg allocates it with malloc
    }
};

// The encoding itself, in a function of plain locals only: libjpeg leaves it by long jump on an
// error. The rows are 32-bit pixels of Format_RGB32.
bool RunJpegWrite(JpegWriteJob& job, const QImage& image, QString& why) {
    job.info.err = InstallJpegErrors(job.error);
    // A nonzero return means the error handler jumped back here. The job lives on the heap, so the
    // buffer and the created flag it holds stay valid after the jump.
    if (setjmp(job.error.jump) != 0) {
        why = QString::fromLatin1(job.error.message);
        return false;
    }
    jpeg_create_compress(&job.info);
    job.created = true;
    // libjpeg allocates and grows buffer itself and sets size when compression finishes.
    jpeg_mem_dest(&job.info, &job.buffer, &job.size);
    job.info.image_width = JDIMENSION(image.width());
    job.info.image_height = JDIMENSION(image.height());
    // The rows are read as 32-bit pixels in memory order (blue, green, red, unused).
    job.info.input_components = 4;
    job.info.in_color_space = JCS_EXT_BGRX;
    // The colour space must be set before jpeg_set_defaults, which reads it, and the quality only
    // after it, or the defaults would overwrite it.
    jpeg_set_defaults(&job.info);
    jpeg_set_quality(&job.info, kJpegQuality, TRUE);
    jpeg_start_compress(&job.info, TRUE);
    while (job.info.next_scanline < job.info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; compression reads the row and does
        // not write it.
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(job.info.next_scanline)));
        jpeg_write_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_compress(&job.info);
    return true;
}

} // namespace

QSize RasterExportSize(double widthMm, double heightMm, double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi) || !std::isfinite(widthMm) || !std::isfinite(heightMm)) {
        return {};
    }
    // For example, 210 mm at 300 dpi is 300 × 210 / 25.4 = 2480.3, rounded to 2480 pixels.
    const double w = std::nearbyint(dpi * widthMm / 25.4);
    const double h = std::nearbyint(dpi * heightMm / 25.4);
    // The negated tests also reject NaN. The pixel count is taken in double, so a huge product
    // cannot overflow.
    if (!(w >= 1) || !(h >= 1) || w * h > double(kMaxImagePixels)) {
        return {};
    }
    return {int(w), int(h)};
}

QImage RenderExportBitmap(TEditor& page, TPoint origin, int px, int py, double dpi, bool selectedOnly,
                          bool blackAndWhite, QString* error) {
    // Both sides are widened to 64 bits so that px × py cannot overflow int before it is compared.
    if (px < 1 || py < 1 || qint64{px} * qint64{py} > kMaxImagePixels) {
        SetOutputError(error,
                       QStringLiteral("A picture of %1 x %2 pixels cannot be made (at most %3 pixels).")
                           .arg(px)
                           .arg(py)
                           .arg(kMaxImagePixels));
        return {};
    }
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        SetOutputError(error, QStringLiteral("The resolution must be positive."));
        return {};
    }
    QImage image(px, py, QImage::Format_RGB32);
    if (image.isNull()) {
        SetOutputError(error,
                       QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.").arg(px).arg(py));
        return {};
    }
    // Objects are drawn onto a white ground, and BlackAndWhite later treats that white as the
    // background.
    image.fill(Qt::white);
    {
        // Only the selected objects, when asked, chosen before the selection is taken off for
        // drawing.
        std::unordered_set<const TElement*> chosen;
        for (const TElementPtr& e : page.Objects) {
            if (e->Selected) {
                chosen.insert(e.get());
            }
        }
        const ScopedOutputDeselection deselected(page);
        // The same scale serves both axes, so the picture is never stretched.
        const auto scale = float(PageUnitPixels(dpi));
        // The page point origin lands on pixel (0, 0): the page's own point (0, 0) lies that far
        // up and left of it.
        const TPoint offset{-RoundHalfEven(double(origin.X) * scale),
                            -RoundHalfEven(double(origin.Y) * scale)};
        Canvas canvas(image);
        // An empty std::function imposes no filter, so every object is drawn.
        page.RenderForPrint(canvas, offset, 0, 0, scale, scale, false, false,
                            selectedOnly ? std::function<bool(const TElement&)>(
                                               [&chosen](const TElement& e) { return chosen.contains(&e); })
                                         : std::function<bool(const TElement&)>());
    }
    if (!blackAndWhite) {
        return image;
    }
    // BlackAndWhite returns a null image only when the 1-bit image cannot be allocated.
    QImage mono = BlackAndWhite(image);
    if (mono.isNull()) {
        SetOutputError(error,
                       QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.").arg(px).arg(py));
    }
    return mono;
}

bool SaveBmp(const QImage& bitmap, const QString& path, QString* error) {
    if (bitmap.isNull()) {
        SetOutputError(error, QStringLiteral("There is no picture to write."));
        return false;
    }
    // The BMP writer stores a 1-bit picture in 1 bit per pixel and a 32-bit one in 24 bits.
    const QImage image = bitmap.format() == QImage::Format_Mono || bitmap.format() == QImage::Format_RGB32
                             ? bitmap
                             : bitmap.convertToFormat(QImage::Format_RGB32);
    return WriteOutputFile(
        path,
        [&image](QIODevice& device, QString* message) {
            // When the device gives no reason, a fixed message is used instead of an empty one.
            if (image.isNull() || !image.save(&device, "BMP")) {
                SetOutputError(message, device.errorString().isEmpty() ? QStringLiteral("BMP encoding failed")
                                                                       : device.errorString());
                return false;
            }
            return true;
        },
        error);
}

bool SaveJpeg(const QImage& bitmap, const QString& path, QString* error) {
    if (bitmap.isNull()) {
        SetOutputError(error, QStringLiteral("There is no picture to write."));
        return false;
    }
    if (bitmap.width() > kMaxJpegSide || bitmap.height() > kMaxJpegSide) {
        SetOutputError(
            error, QStringLiteral("A JPEG picture is at most %1 pixels wide and high; this one is %2 x %3.")
                       .arg(kMaxJpegSide)
                       .arg(bitmap.width())
                       .arg(bitmap.height()));
        return false;
    }
    const QImage image =
        bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        SetOutputError(error, QStringLiteral("Not enough memory for the picture."));
        return false;
    }
    auto job = std::make_unique<JpegWriteJob>();
    QString why;
    if (!RunJpegWrite(*job, image, why)) {
        SetOutputError(error, QStringLiteral("JPEG encoding failed: %1").arg(why));
        return false;
    }
    // The size is checked before it is narrowed to qsizetype for QByteArray.
    if (job->size > std::size_t(std::numeric_limits<qsizetype>::max())) {
        SetOutputError(error, QStringLiteral("JPEG encoding failed: the file is too large"));
        return false;
    }
    return WriteOutputFile(path, QByteArray(reinterpret_cast<const char*>(job->buffer), qsizetype(job->size)),
                           error);
}

bool SaveGif(const QImage& bitmap, const QString& path, QString* error) {
    IndexedPicture picture;
    // IndexPicture sets *error itself when it fails.
    if (!IndexPicture(bitmap, picture, error)) {
        return false;
    }
    GifFile file;
    // The file is saved only if the image was added; the pixels are moved, not copied.
    return file.AddImage(picture.Colors, std::move(picture.Pixels), error) && file.Save(path, error);
}

} // namespace korvo
