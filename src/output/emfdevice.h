// An enhanced metafile as a paint device: whatever a QPainter draws on it (the drawing surface's
// paths, fills and pictures, and plain QPainter calls such as drawText) is written as metafile
// records, and Bytes() answers the finished file once the painter has ended.
//
// Coordinates: one device pixel is one logical unit of the metafile (text mapping mode, origin 0, 0),
// and the file declares a reference device of kEmfReferenceDpi pixels per inch. What is written:
// - pens as extended pens (width, colour, end caps, joins, dash patterns; one pixel wide: cosmetic),
//   brushes solid or hatched (hatches on a transparent ground), fonts with their height, weight,
//   style and direction;
// - open polylines as polylines, closed ones and filled figures as polygons, ellipses as ellipses,
//   figures with curves as paths (move to, line to, Bézier to, close figure) that are stroked or
//   filled; 16-bit points where every point fits, 32-bit ones otherwise;
// - text items as real text (a font and an output of the string with its character advances);
// - pictures as device-independent bitmaps of 24 bits, stretched into their rectangle; a picture
//   under a turning or shearing transform is drawn through the metafile's world transform;
// - clips as an intersecting rectangle or a clip path inside a saved device state.
// Each pen, brush and font is created once and kept (up to a few dozen at a time), selected only
// when it is not selected already, and deleted when it is dropped or the file ends. Pen modes other
// than copy, opacity and gradients are not written (gradients and patterns fill in their colour).
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace korvo {

class EmfPaintEngine;

// Pixels per inch of the reference device the metafiles declare (a screen on Linux: no real
// device is asked).
inline constexpr int kEmfReferenceDpi = 96;

class EmfDevice : public QPaintDevice {
public:
    // A picture of `pixels` device pixels declared as `frame` hundredths of a millimetre, with the
    // description (application name, then picture name) stored in the header.
    EmfDevice(QSize pixels, QSize frame, const QString& application, const QString& title = {});
    ~EmfDevice() override;
    EmfDevice(const EmfDevice&) = delete;
    EmfDevice& operator=(const EmfDevice&) = delete;

    [[nodiscard]] QPaintEngine* paintEngine() const override;
    // The complete file after the painter on this device has ended; empty before that.
    [[nodiscard]] QByteArray Bytes() const;

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override;

private:
    QSize pixels_;
    std::unique_ptr<EmfPaintEngine> engine_;
};

} // namespace korvo
