// A paint device that writes PDF: paths, images and hatches as compact content streams in device
// pixels, texts as text in embedded TrueType subsets (searchable and selectable).
#pragma once

#include "objects/canvas.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPaintDevice>
#include <QString>

#include <memory>

namespace korvo {

class PdfEngine;

class PdfDevice : public QPaintDevice, public CanvasTextTarget {
public:
    // Writes to `out` (open for writing) at `resolution` device pixels per inch; the title goes
    // into the document information.
    PdfDevice(QIODevice* out, QString title, int resolution);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // The layout of the current page (before painting starts) or of the pages started after.
    bool setPageLayout(const QPageLayout& layout);
    [[nodiscard]] QPageLayout pageLayout() const { return layout_; }
    // Ends the current page and starts the next one with the current layout.
    bool newPage();
    [[nodiscard]] int resolution() const { return resolution_; }
    // Flate level of the content streams (zlib's 0 to 9).
    void setCompressionLevel(int level);
    // Whether everything written so far reached the output.
    [[nodiscard]] bool ok() const;

    QPaintEngine* paintEngine() const override;
    bool DrawCanvasText(const CanvasText& text, const QPainterPath* clip) override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPageLayout layout_;
    int resolution_;
    std::unique_ptr<PdfEngine> engine_;
};

} // namespace korvo
