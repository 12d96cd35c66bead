/*
 * Renders a page with its print rendering onto a white RGB32 image, scaled from page units to
 * pixels, and saves it as PNG through WriteOutputFile. While it draws, a ScopedOutputDeselection
 * keeps the selected objects unselected.
 */
#include "output/pageimage.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "output/outputfile.h"
#include "output/pngwriter.h"

#include <QBuffer>

#include <cmath>

namespace korvo {

ScopedOutputDeselection::ScopedOutputDeselection(TEditor& page) {
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            selected_.push_back(e.get());
            // The raw pointers are used again in the destructor, so the page's objects must not be
            // removed while this lives.
            e->SetSelected(false);
        }
    }
}

ScopedOutputDeselection::~ScopedOutputDeselection() {
    for (TElement* e : selected_) {
        e->SetSelected(true);
    }
}

double PageUnitPixels(double dpi) {
    // Example: 150 dpi gives 150 × 100 / 25.4 = 590.55, rounded to 591, so 0.591 pixels per page
    // unit.
    return RoundHalfEven(dpi * 100 / 25.4) / 1000.0;
}

QSize PageImageSize(const TEditor& page, double dpi) {
    // The negated comparison also rejects a NaN resolution.
    if (!(dpi > 0) || !std::isfinite(dpi) || page.PageWidth <= 0 || page.PageHeight <= 0) {
        return {};
    }
    const double w = std::nearbyint(dpi * page.PageWidth / 25.4);
    const double h = std::nearbyint(dpi * page.PageHeight / 25.4);
    // Checked in double, so a huge sheet cannot overflow int before the pixel limit is tested.
    if (!(w >= 1) || !(h >= 1) || w * h > double(kMaxImagePixels)) {
        return {};
    }
    return {int(w), int(h)};
}

QImage RenderPageImage(TEditor& page, double dpi) {
    const QSize size = PageImageSize(page, dpi);
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::white);
    const ScopedOutputDeselection deselected(page);
    const auto scale = float(PageUnitPixels(dpi));
    {
        Canvas canvas(image);
        page.RenderForPrint(canvas, TPoint{0, 0}, 0, 0, scale, scale, false, false);
    }
    return image;
}

bool SavePageImage(TEditor& page, const QString& path, double dpi, QString* error) {
    const QImage image = RenderPageImage(page, dpi);
    if (image.isNull()) {
        SetOutputError(error, QStringLiteral("The page has no size at %1 dpi.").arg(dpi));
        return false;
    }
    return WriteOutputFile(
        path,
        [&image](QIODevice& device, QString* message) {
            // An empty encoding fails with its own message when the device reports no error.
            const QByteArray png = EncodePng(image);
            if (png.isEmpty() || device.write(png) != png.size()) {
                SetOutputError(message, device.errorString().isEmpty() ? QStringLiteral("PNG encoding failed")
                                                                       : device.errorString());
                return false;
            }
            return true;
        },
        error);
}

} // namespace korvo
