/*
 * Renders small preview images for the style dialogs and supplies a proxy style for their sample
 * menus. LineSample draws a real polyline through DrawAtZoomOne, which temporarily puts the
 * process-wide view at zoom 1 with a zero origin. The outline and fill samples paint straight onto
 * the image with device mapping. TSampleMenuStyle gives each menu entry a fixed size with no menu
 * margins and paints it as its icon picture inside a one-pixel frame.
 */
#include "dialogs/stylepreview.h"

#include "objects/canvas.h"
#include "objects/element.h"
#include "objects/lines.h"
#include "objects/penbrush.h"
#include "objects/processstate.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include <array>

namespace korvo {

void DrawAtZoomOne(QImage& image, TElement& object) {
    // The four view values are overridden only for the lifetime of these ScopedValue objects and
    // go back when the function returns.
    const ScopedValue zoomX(State().View.ZoomX, 1.0);
    const ScopedValue zoomY(State().View.ZoomY, 1.0);
    const ScopedValue origin(State().View.DeviceOrigin, TPoint{});
    const ScopedValue output(State().View.OutputMode, false);
    Canvas canvas(image);
    canvas.SetLogicalMapping(1, 1, {0, 0});
    object.Draw(canvas);
}

QImage LineSample(QSize size, TColor background, TElemPolyline& line, int x0, int x1) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    // The height is halved in integers before the conversion. For a height of 25 the middle is
    // 12.0, so the line sits on a whole pixel row.
    const float middle = static_cast<float>(size.height() / 2);
    // The caller's polyline is modified: whatever points it held are replaced, and it ends with
    // exactly these two.
    line.Points.clear();
    line.AddPoint({static_cast<float>(x0), middle});
    line.AddPoint({static_cast<float>(x1), middle});
    DrawAtZoomOne(image, line);
    return image;
}

QImage OutlineStyleSample(QSize size, TColor background, int style, TColor lineColor, bool twoColour,
                          TColor secondColor) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    Canvas canvas(image);
    canvas.SetDeviceMapping();
    const int middle = size.height() / 2;
    // For a 100 × 20 image the line runs from (4, 10) to (96, 10).
    const std::array<TPoint, 2> ends{TPoint{4, middle}, TPoint{size.width() - 4, middle}};
    const QPainterPath path = PolylinePath(ends, false);
    const CanvasPen pen = CreateLinePen(lineColor, 3, 3, true, false, style);
    StrokeTwoColour(canvas, path, pen, twoColour, secondColor);
    return image;
}

QImage FillStyleSample(QSize size, std::uint8_t fillStyle, TColor ink) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);
    canvas.SetDeviceMapping();
    canvas.SetPen(CanvasPen::Cosmetic(ink));
    canvas.SetBrush({ink, BrushStyleOf(fillStyle)});
    // For a 40 × 20 image the rectangle runs from (4, 4) to (36, 16).
    canvas.Rectangle({4, 4, size.width() - 4, size.height() - 4});
    return image;
}

TSampleMenuStyle::TSampleMenuStyle(QSize entrySize) : entrySize_(entrySize) {}

QSize TSampleMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const {
    // Only menu items get the fixed size; every other content keeps the size of the base style.
    if (type == CT_MenuItem) {
        return entrySize_;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int TSampleMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
    switch (metric) {
    // Zero menu margins make each item rect start at the menu's edge, so the menu is exactly the
    // stacked entries.
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void TSampleMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Other elements, or an option that is not a menu item option, are drawn by the base style.
    if (element != CE_MenuItem || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = item->rect;
    painter->fillRect(r, Qt::white);
    painter->drawPixmap(r.topLeft(), item->icon.pixmap(entrySize_));
    // An entry is framed as highlighted only when it is both selected and enabled, so a disabled
    // entry never shows the highlight colour.
    const bool highlighted = (item->state & State_Selected) != 0 && (item->state & State_Enabled) != 0;
    painter->setPen(QPen(highlighted ? ToQColor(kEntryHighlightColor) : QColor(Qt::white), 1));
    painter->setBrush(Qt::NoBrush);
    // A rectangle outlined with a one-pixel pen covers one pixel beyond its width and height.
    // Shrinking it by one keeps the frame inside the item rect.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace korvo
