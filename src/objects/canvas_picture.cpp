// Pictures on the canvas: stretched into a rectangle, mapped onto a parallelogram, or handed over as
// device-independent pixels for printers. The painter's transform is set only for the one image
// call and is the identity again afterwards.
#include "objects/canvas.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Draws the image so that its corners (0, 0), (w, 0) and (0, h) land on the three device points.
bool DrawMapped(QPainter& painter, const QImage& image, QPointF topLeft, QPointF topRight, QPointF bottomLeft,
                const QRectF& visible) {
    if (image.isNull() || !painter.isActive()) {
        return false;
    }
    const double w = image.width();
    const double h = image.height();
    const QTransform t((topRight.x() - topLeft.x()) / w, (topRight.y() - topLeft.y()) / w,
                       (bottomLeft.x() - topLeft.x()) / h, (bottomLeft.y() - topLeft.y()) / h, topLeft.x(),
                       topLeft.y());
    const double det = t.determinant();
    if (!std::isfinite(det) || det == 0 || !t.isInvertible()) {
        return false;
    }
    const QPointF bottomRight = topRight + bottomLeft - topLeft;
    const double left = std::min({topLeft.x(), topRight.x(), bottomLeft.x(), bottomRight.x()});
    const double right = std::max({topLeft.x(), topRight.x(), bottomLeft.x(), bottomRight.x()});
    const double top = std::min({topLeft.y(), topRight.y(), bottomLeft.y(), bottomRight.y()});
    const double bottom = std::max({topLeft.y(), topRight.y(), bottomLeft.y(), bottomRight.y()});
    if (right < visible.left() || left > visible.right() || bottom < visible.top() ||
        top > visible.bottom()) {
        return true; // nothing of it can show
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        // Upright and not mirrored: a plain stretch.
        painter.drawImage(QRectF(topLeft, bottomRight), image);
    } else {
        painter.setTransform(t);
        painter.drawImage(QPointF(0, 0), image);
        painter.resetTransform();
    }
    painter.restore();
    return true;
}

} // namespace

void Canvas::StretchDraw(const TRect& r, const QImage& image) {
    const TRect d = deviceMapping_ ? r : LogicalToDevice(r);
    DrawMapped(*painter_, image, QPointF(d.Left, d.Top), QPointF(d.Right, d.Top), QPointF(d.Left, d.Bottom),
               VisibleArea(1));
}

void Canvas::StretchDIBits(const TRect& r, const QImage& image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        StretchDraw(r, image);
        return;
    }
    StretchDraw(r, image.convertToFormat(QImage::Format_RGB32));
}

bool Canvas::DrawParallelogram(const QImage& image, TPoint topLeft, TPoint topRight, TPoint bottomLeft) {
    return DrawMapped(*painter_, image, QPointF(topLeft.X, topLeft.Y), QPointF(topRight.X, topRight.Y),
                      QPointF(bottomLeft.X, bottomLeft.Y), VisibleArea(1));
}

} // namespace korvo
