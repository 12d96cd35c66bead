// A paint device that writes PDF: paths, images and hatches as compact content streams in device
// pixels, texts as text in embedded TrueType subsets (searchable and selectable).
#pragma once

#include "objects/canvas.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>

#include <memory>

namespace korvo {

class PdfEngine;

// A paged paint device: setPageLayout (of QPagedPaintDevice) sets the sheet of the current page
// before painting starts and of the pages begun by newPage after, so printing code written for
// QPagedPaintDevice can draw into it. It builds on QPdfWriter only for the page layout that
// QPagedPaintDevice keeps; QPdfWriter's own engine is never started and writes nothing.
class PdfDevice : public QPdfWriter, public CanvasTextTarget {
public:
    // Writes to `out` (open for writing) at `resolution` device pixels per inch; the title goes
    // into the document information. The first page is A4 until setPageLayout says otherwise.
    PdfDevice(QIODevice* out, const QString& title, int resolution);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // Ends the current page and starts the next one with the current layout.
    bool newPage() override;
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
    int resolution_;
    std::unique_ptr<PdfEngine> engine_;
};

} // namespace korvo
