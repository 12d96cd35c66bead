// Pictures of the style dialogs: line samples, dash-pattern and fill-pattern entries, the pen and
// brush preview. Each is drawn by a real object (or the object's own pens and brushes) on an image
// at zoom 1 with the device origin at the image's top-left corner, so what the dialog shows is
// what the page draws.
#pragma once

#include "objects/geometry.h"

#include <QImage>
#include <QProxyStyle>
#include <QSize>

#include <cstdint>

namespace korvo {

class TElement;
class TElemPolyline;

// The width fields of the style dialogs take 0 to 1000 tenths of a millimetre (10 cm).
inline constexpr int kMaxStyleLineWidth = 1000;

// Navy: the frame of a highlighted menu entry.
inline constexpr TColor kEntryHighlightColor = 0x800000;

// Draws the object on the image with the view transform at zoom 1 and device origin (0, 0); the
// process-wide transform is restored afterwards.
void DrawAtZoomOne(QImage& image, TElement& object);

// A picture of the size filled with the background, with the line laid from x = x0 to x = x1 along
// its vertical middle and drawn as it is set up (width, style, colours, arrows).
[[nodiscard]] QImage LineSample(QSize size, TColor background, TElemPolyline& line, int x0, int x1);

// An entry of the outline style list: on the background, from 4 pixels inside the left edge to 4
// inside the right edge, a line 3 pixels wide in the line colour with the dash pattern of the style
// for base width 3, not scaled; in two colours first solid in the second colour.
[[nodiscard]] QImage OutlineStyleSample(QSize size, TColor background, int style, TColor lineColor,
                                        bool twoColour, TColor secondColor);

// An entry of the fill style list: a rectangle inset by 4 pixels, pen and hatch in `ink`, on white.
[[nodiscard]] QImage FillStyleSample(QSize size, std::uint8_t fillStyle, TColor ink);

// A style for the menus of the sample buttons: every entry is exactly `entrySize`, and is drawn as
// its icon's picture with a frame that is navy while the entry is highlighted, white otherwise.
class TSampleMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit TSampleMenuStyle(QSize entrySize);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    QSize entrySize_;
};

} // namespace korvo
