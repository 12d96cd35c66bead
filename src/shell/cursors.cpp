/*
 * Turns each page cursor shape into a QCursor. Shapes with a platform equivalent map to a
 * Qt::CursorShape. The drawing tools and gestures are drawn in code from a table of pictures: a
 * picture's routine paints black strokes onto a transparent 32-pixel image, the opaque pixels
 * become a one-bit ink bitmap, and a mask grown one pixel around the ink supplies the white rim.
 * MakePageCursor tries the platform mapping first, then the table, then falls back to the arrow.
 * TPageCursors builds every cursor once in its constructor and stores each in the slot of the
 * shape's numeric value.
 */
#include "shell/cursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <cstddef>

namespace korvo {

namespace {

// One picture of the program's own: where it points and how its black ink is drawn. The white rim
// round the ink is added when the cursor is made.
struct TOwnPicture {
    // OwnPicture returns the first entry whose shape matches, so a shape listed twice would only
    // ever use its first picture.
    PageCursor Cursor;
    // This pixel of the 32 by 32 picture is where the platform places the pointer; CursorHotSpot
    // reports it as well.
    QPoint HotSpot;
    // Paints with the pen MakeOwnCursor sets, black and one pixel wide; every pixel it leaves at
    // least half opaque becomes ink.
    void (*Draw)(QPainter&);
};

// The cross the drawing tools share: its centre (7, 7) is the hot spot; the tool's sign sits below
// and right of it.
void CrossMark(QPainter& p) {
    // Each arm stops short of the centre, so pixels 6 and 8 stay empty around the lone centre
    // pixel at 7 and the exact point stays visible.
    p.drawLine(0, 7, 5, 7);
    p.drawLine(9, 7, 14, 7);
    p.drawLine(7, 0, 7, 5);
    p.drawLine(7, 9, 7, 14);
    p.drawPoint(7, 7);
}

// An arrow pointing up-left with its tip at (1, 1).
void ArrowMark(QPainter& p) {
    // The corners run from the tip down the left edge, out along the tail to (8, 19) and (10, 18),
    // and back up to the right shoulder at (12, 11); drawPolygon closes the outline back to the
    // tip.
    const QPolygon arrow({{1, 1}, {1, 16}, {5, 12}, {8, 19}, {10, 18}, {7, 11}, {12, 11}});
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    // The empty brush is restored so later strokes of the same picture stay outlines.
    p.setBrush(Qt::NoBrush);
}

// An arrow head at the end of a line from `from` to `to`.
void ArrowHead(QPainter& p, QPoint from, QPoint to) {
    // d is the unit direction of the line, for example (1, 0) from (6, 10) to (28, 10); the two
    // points must differ, or the length is zero.
    const QPointF d = QPointF(to - from) / std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    // n is d turned a quarter turn, so the back corners sit 4 pixels behind the tip and 3 to
    // either side: with d = (1, 0) and the tip at (28, 10), they are (24, 13) and (24, 7).
    const QPointF n(-d.y(), d.x());
    const QPointF tip(to);
    const QPolygonF head({tip, tip - 4 * d + 3 * n, tip - 4 * d - 3 * n});
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// Pictures built on CrossMark point at (7, 7), those built on ArrowMark point at its tip (1, 1),
// and the gesture pictures point at their centre (15, 15).
constexpr TOwnPicture kOwnPictures[] = {
    {PageCursor::Zoom,
     {11, 11},
     [](QPainter& p) {
         p.drawEllipse(QPoint(11, 11), 8, 8);
         p.drawLine(9, 11, 13, 11);
         p.drawLine(11, 9, 11, 13);
         // The pen is widened only after the lens and the plus are drawn, so they stay one pixel
         // thin.
         QPen handle = p.pen();
         handle.setWidth(3);
         p.setPen(handle);
         p.drawLine(18, 18, 27, 27);
     }},
    {PageCursor::Line,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         // The tool signs lie roughly between 15 and 30 on both axes, clear of the cross, whose
         // arms end at 14.
         p.drawLine(16, 28, 28, 16);
     }},
    {PageCursor::Rectangle,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawRect(16, 18, 13, 10);
     }},
    {PageCursor::Ellipse,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawEllipse(16, 17, 14, 11);
     }},
    {PageCursor::Polyline,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawPolyline(QPolygon({{16, 28}, {19, 18}, {24, 26}, {29, 16}}));
     }},
    {PageCursor::Polygon,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         // With no brush set, drawPolygon gives only the closed outline, unlike the filled arrow
         // marks.
         p.drawPolygon(QPolygon({{16, 28}, {18, 19}, {26, 16}, {29, 27}}));
     }},
    {PageCursor::Text,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawPolyline(QPolygon({{16, 29}, {22, 15}, {28, 29}}));
         p.drawLine(19, 24, 25, 24);
     }},
    {PageCursor::Node,
     {1, 1},
     [](QPainter& p) {
         // This picture points with the arrow tip, not a cross centre, so its hot spot is (1, 1).
         ArrowMark(p);
         p.drawRect(17, 17, 8, 8);
         p.drawPoint(21, 21);
     }},
    {PageCursor::SolderPoint,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         // The brush is left set because nothing is drawn after the filled dot.
         p.setBrush(Qt::black);
         p.drawEllipse(QPoint(23, 23), 4, 4);
     }},
    {PageCursor::Picture,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawRect(16, 17, 13, 11);
         p.drawPolyline(QPolygon({{17, 27}, {21, 22}, {24, 25}, {26, 23}, {28, 27}}));
         p.drawPoint(25, 20);
     }},
    {PageCursor::TextBlock,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawRect(16, 16, 13, 13);
         // The three lines are three pixels apart and inset two pixels from each side of the
         // frame, which runs from 16 to 29.
         for (const int y : {19, 22, 25}) {
             p.drawLine(18, y, 27, y);
         }
     }},
    {PageCursor::SpecialShape,
     {7, 7},
     [](QPainter& p) {
         CrossMark(p);
         p.drawPolygon(QPolygon({{22, 15}, {29, 19}, {29, 26}, {22, 30}, {15, 26}, {15, 19}}));
     }},
    {PageCursor::Rotate,
     {15, 15},
     [](QPainter& p) {
         // Three quarters of a circle round the hot spot with an arrow head at its end.
         p.drawArc(QRect(6, 6, 19, 19), 90 * 16, 270 * 16);
         // ArrowHead uses only the direction from (20, 7) to (24, 10), and the tip lands at (24,
         // 10).
         ArrowHead(p, {20, 7}, {24, 10});
         p.drawPoint(15, 15);
     }},
    {PageCursor::ShearHorizontal,
     {15, 15},
     [](QPainter& p) {
         // Upper edge pushed right, lower edge pushed left.
         p.drawLine(6, 10, 25, 10);
         // The tip at x 28 lies three pixels past the stroke's end at 25; the head, reaching back
         // to x 24, bridges the gap.
         ArrowHead(p, {6, 10}, {28, 10});
         p.drawLine(6, 20, 25, 20);
         ArrowHead(p, {25, 20}, {3, 20});
         p.drawPoint(15, 15);
     }},
    {PageCursor::ShearVertical,
     {15, 15},
     [](QPainter& p) {
         // Left edge pushed up, right edge pushed down.
         p.drawLine(10, 6, 10, 25);
         // As in the horizontal picture, each tip lies three pixels beyond its stroke, at y 3 and
         // y 28.
         ArrowHead(p, {10, 25}, {10, 3});
         p.drawLine(20, 6, 20, 25);
         ArrowHead(p, {20, 6}, {20, 28});
         p.drawPoint(15, 15);
     }},
    {PageCursor::Link,
     {1, 1},
     [](QPainter& p) {
         ArrowMark(p);
         // Two links of a chain.
         p.drawRoundedRect(13, 19, 10, 6, 3, 3);
         p.drawRoundedRect(19, 23, 10, 6, 3, 3);
     }},
};

// Linear search over the table; it returns nullptr for the platform shapes and for any shape not
// listed.
const TOwnPicture* OwnPicture(PageCursor cursor) {
    for (const TOwnPicture& picture : kOwnPictures) {
        if (picture.Cursor == cursor) {
            return &picture;
        }
    }
    return nullptr;
}

// The mask of a picture: its ink grown by one pixel in every direction, so that a white rim
// surrounds the black.
QImage RimmedMask(const QImage& ink) {
    // In the cursor, a set mask bit with clear ink shows white, and a clear mask bit is
    // transparent, so the grown border becomes the rim.
    QImage mask(ink.size(), QImage::Format_Mono);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    const int w = ink.width();
    const int h = ink.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool covered = false;
            // Examines the 3 by 3 block around the pixel, itself included, and stops at the first
            // ink; neighbours outside the image count as empty. A single ink pixel at (5, 5) sets
            // the mask from (4, 4) to (6, 6).
            for (int dy = -1; dy <= 1 && !covered; ++dy) {
                for (int dx = -1; dx <= 1 && !covered; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    covered = nx >= 0 && ny >= 0 && nx < w && ny < h && ink.pixelIndex(nx, ny) == 1;
                }
            }
            if (covered) {
                mask.setPixel(x, y, 1);
            }
        }
    }
    return mask;
}

QCursor MakeOwnCursor(const TOwnPicture& picture) {
    // The transparent fill means every pixel the routine does not touch ends up neither ink nor
    // mask, unless it borders ink.
    QImage art(kCursorPictureSize, kCursorPictureSize, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        // The painter is scoped to this block so it has finished with art before the pixels are
        // read below.
        QPainter p(&art);
        p.setPen(QPen(Qt::black, 1));
        picture.Draw(p);
    }
    // Index 1 is ink: black in the picture, opaque in the mask.
    QImage ink(art.size(), QImage::Format_Mono);
    ink.setColor(0, qRgb(255, 255, 255));
    ink.setColor(1, qRgb(0, 0, 0));
    ink.fill(0);
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            if (qAlpha(art.pixel(x, y)) > 127) {
                ink.setPixel(x, y, 1);
            }
        }
    }
    // Ink as the bitmap over the grown mask gives black strokes on a white rim, transparent
    // elsewhere.
    return QCursor(QBitmap::fromImage(ink), QBitmap::fromImage(RimmedMask(ink)), picture.HotSpot.x(),
                   picture.HotSpot.y());
}

} // namespace

// Only these ten shapes have a platform cursor; every shape in kOwnPictures reaches the default
// case and gets nullopt.
std::optional<Qt::CursorShape> StandardCursorShape(PageCursor cursor) {
    switch (cursor) {
    case PageCursor::Default:
        return Qt::ArrowCursor;
    case PageCursor::Cross:
        return Qt::CrossCursor;
    case PageCursor::SplitHorizontal:
        return Qt::SplitHCursor;
    case PageCursor::SplitVertical:
        return Qt::SplitVCursor;
    case PageCursor::SizeVertical:
        return Qt::SizeVerCursor;
    case PageCursor::SizeRising:
        return Qt::SizeBDiagCursor;
    case PageCursor::SizeHorizontal:
        return Qt::SizeHorCursor;
    case PageCursor::SizeFalling:
        return Qt::SizeFDiagCursor;
    case PageCursor::PointingHand:
        return Qt::PointingHandCursor;
    case PageCursor::Hidden:
        return Qt::BlankCursor;
    default:
        return std::nullopt;
    }
}

std::optional<QPoint> CursorHotSpot(PageCursor cursor) {
    const TOwnPicture* picture = OwnPicture(cursor);
    return picture != nullptr ? std::optional<QPoint>(picture->HotSpot) : std::nullopt;
}

QCursor MakePageCursor(PageCursor cursor) {
    // The platform mapping is tried first, and the final arrow covers a shape found in neither
    // list.
    if (const std::optional<Qt::CursorShape> shape = StandardCursorShape(cursor)) {
        return QCursor(*shape);
    }
    if (const TOwnPicture* picture = OwnPicture(cursor)) {
        return MakeOwnCursor(*picture);
    }
    return QCursor(Qt::ArrowCursor);
}

TPageCursors::TPageCursors() {
    for (const PageCursor cursor : kPageCursors) {
        cursors_[static_cast<std::size_t>(cursor)] = MakePageCursor(cursor);
    }
}

const QCursor& TPageCursors::Cursor(PageCursor cursor) const {
    const auto index = static_cast<std::size_t>(cursor);
    // An index past the array falls back to slot 0 rather than reading beyond its end.
    return cursors_[index < cursors_.size() ? index : 0];
}

} // namespace korvo
