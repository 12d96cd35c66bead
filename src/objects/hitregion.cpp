#include "objects/hitregion.h"

#include <QPolygonF>

#include <cmath>

namespace korvo {

namespace {

TRect PixelBox(const QRectF& r) {
    if (r.isEmpty()) {
        return {};
    }
    // The pixels whose centres can lie inside the shape.
    return {RoundHalfEven(std::floor(r.left())), RoundHalfEven(std::floor(r.top())),
            RoundHalfEven(std::ceil(r.right())), RoundHalfEven(std::ceil(r.bottom()))};
}

QPointF Centre(TPoint p) { return {p.X + 0.5, p.Y + 0.5}; }

QRectF ToQRectF(const TRect& r) { return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)); }

} // namespace

HitRegion::HitRegion(QPainterPath path) : path_(std::move(path)) {
    path_.setFillRule(Qt::WindingFill);
    box_ = PixelBox(path_.boundingRect());
}

HitRegion HitRegion::FromRect(const TRect& r) {
    const TRect n = NormalizeRect(r);
    QPainterPath path;
    if (!n.IsEmpty()) {
        path.addRect(ToQRectF(n));
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromPolygon(std::span<const TPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint p : points) {
        polygon.append(QPointF(p.X, p.Y));
    }
    QPainterPath path;
    if (polygon.size() >= 3) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromEllipse(const TRect& r) {
    const TRect n = NormalizeRect(r);
    QPainterPath path;
    if (!n.IsEmpty()) {
        path.addEllipse(ToQRectF(n));
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromPath(const QPainterPath& path) { return HitRegion(path); }

void HitRegion::Unite(const HitRegion& other) {
    if (other.IsEmpty()) {
        return;
    }
    if (IsEmpty()) {
        *this = other;
        return;
    }
    // Sub-paths under the winding rule cover their union without an expensive boolean operation.
    path_.addPath(other.path_);
    path_.setFillRule(Qt::WindingFill);
    box_ = {std::min(box_.Left, other.box_.Left), std::min(box_.Top, other.box_.Top),
            std::max(box_.Right, other.box_.Right), std::max(box_.Bottom, other.box_.Bottom)};
}

bool HitRegion::Contains(TPoint p) const {
    if (p.X < box_.Left || p.X >= box_.Right || p.Y < box_.Top || p.Y >= box_.Bottom) {
        return false;
    }
    return path_.contains(Centre(p));
}

bool HitRegion::Intersects(const TRect& r) const {
    const TRect n = NormalizeRect(r);
    if (n.IsEmpty() || n.Right <= box_.Left || n.Left >= box_.Right || n.Bottom <= box_.Top ||
        n.Top >= box_.Bottom) {
        return false;
    }
    // Shrink to the pixel centres of the rectangle.
    const QRectF centres(QPointF(n.Left + 0.5, n.Top + 0.5), QPointF(n.Right - 0.5, n.Bottom - 0.5));
    if (centres.width() <= 0 || centres.height() <= 0) {
        for (int y = n.Top; y < n.Bottom; ++y) {
            for (int x = n.Left; x < n.Right; ++x) {
                if (path_.contains(QPointF(x + 0.5, y + 0.5))) {
                    return true;
                }
            }
        }
        return false;
    }
    return path_.intersects(centres);
}

bool HitRegion::ContainsRect(const TRect& r) const {
    const TRect n = NormalizeRect(r);
    if (n.IsEmpty()) {
        return false;
    }
    if (n.Left < box_.Left || n.Right > box_.Right || n.Top < box_.Top || n.Bottom > box_.Bottom) {
        return false;
    }
    const QRectF centres(QPointF(n.Left + 0.5, n.Top + 0.5), QPointF(n.Right - 0.5, n.Bottom - 0.5));
    if (centres.width() <= 0 || centres.height() <= 0) {
        for (int y = n.Top; y < n.Bottom; ++y) {
            for (int x = n.Left; x < n.Right; ++x) {
                if (!path_.contains(QPointF(x + 0.5, y + 0.5))) {
                    return false;
                }
            }
        }
        return true;
    }
    return path_.contains(centres);
}

} // namespace korvo
