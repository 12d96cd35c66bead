/*
 * Paints toolbar images in code instead of loading them: each image name maps to a function that
 * draws on a 24-by-24 unit square, and ToolPixmap scales that square to the requested pixel size.
 * The table entries share small helpers for pens, paper sheets, arrowheads, magnifiers, grids,
 * alignment bars and text. Many helpers leave the painter's pen or brush changed, so each entry
 * sets what it needs before it draws. FindGlyph resolves a name to a table entry, and
 * HasToolImage, ToolPixmap and ToolIcon all go through it. The two name lists are written out
 * apart from the table and fix the order toolbar buttons index the images by.
 */
#include "shell/toolicons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <string_view>

namespace korvo {

namespace {

// Colours of the glyphs.
const QColor kInk(48, 48, 56);
const QColor kBlue(36, 96, 192);
const QColor kLightBlue(150, 190, 240);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 150, 60);
const QColor kYellow(240, 196, 64);
const QColor kPaper(255, 255, 255);
const QColor kGrey(150, 150, 150);

// Every glyph draws on a 24 x 24 unit square.
using Glyph = std::function<void(QPainter&)>;

// Round caps and joins keep short strokes and corners soft at small sizes. The width is in 24-unit
// glyph space, so under ToolPixmap's scaling a width of 1.5 becomes 1 pixel at size 16 and 3
// pixels at size 48.
void Pen(QPainter& p, const QColor& c, double width = 1.5) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Draws a page with its top-right corner cut off by the fold. For r = {5, 2, 14, 20} the right
// edge is 19, so the cut runs from (14, 2) to (19, 7) and the fold lines meet at (14, 7). It
// leaves the pen as ink 1.2 and the brush empty.
void Sheet(QPainter& p, QRectF r, const QColor& fill = kPaper) {
    const double fold = 5;
    QPolygonF outline{{r.left(), r.top()},
                      {r.right() - fold, r.top()},
                      {r.right(), r.top() + fold},
                      {r.right(), r.bottom()},
                      {r.left(), r.bottom()}};
    Pen(p, kInk, 1.2);
    p.setBrush(fill);
    p.drawPolygon(outline);
    // The fold marks are an open polyline, and clearing the brush keeps whatever is drawn after
    // this call from being filled.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{
        {r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

// Draws a filled triangle with its point at tip, pointing along angleDeg in screen coordinates
// with y down, so 0 points right and 90 points down. back steps size units behind the tip, and
// side spreads 0.6 of size each way. At angle 0 and size 5 the corners are tip, tip + (-5, 3) and
// tip + (-5, -3). It leaves the pen off, so a caller that draws lines afterwards must set a pen
// again.
void Arrowhead(QPainter& p, QPointF tip, double angleDeg, const QColor& c, double size = 5) {
    const double a = angleDeg * M_PI / 180.0;
    const QPointF back(-std::cos(a) * size, -std::sin(a) * size);
    const QPointF side(-std::sin(a) * size * 0.6, std::cos(a) * size * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF{tip, tip + back + side, tip + back - side});
    p.setBrush(Qt::NoBrush);
}

// The handle is drawn first so the lens, painted after it, covers its inner end. The handle starts
// 0.7 radius along each axis, about 0.99 radius from the centre, just inside the rim. With the
// defaults it runs from (14.2, 14.2) to (20.5, 20.5). The lens fill has alpha 200, so what lies
// behind it shows faintly.
void Magnifier(QPainter& p, QPointF centre = {10, 10}, double radius = 6) {
    Pen(p, kInk, 2.6);
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.75, radius * 1.75));
    Pen(p, kInk, 1.6);
    p.setBrush(QColor(220, 236, 255, 200));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
}

// The anticlockwise curve is the clockwise one mirrored about x = 12, with every x becoming 24 -
// x. Its arrowhead angle of 105 is 180 - 75, so in both cases the head sits at the curve's end
// near y = 14 and points downward.
void CurvedArrow(QPainter& p, bool clockwise) {
    QPainterPath path;
    if (clockwise) {
        path.moveTo(5, 17);
        path.cubicTo(3, 8, 15, 4, 19, 11);
    } else {
        path.moveTo(19, 17);
        path.cubicTo(21, 8, 9, 4, 5, 11);
    }
    Pen(p, kBlue, 2.2);
    p.drawPath(path);
    Arrowhead(p, clockwise ? QPointF(20, 14) : QPointF(4, 14), clockwise ? 75 : 105, kBlue, 6);
}

// Draws four lines each way at 4, 9.3, 14.6 and 19.9, spanning 3 to 21. SNAP_GRID puts its red
// circle on the (9.3, 9.3) crossing.
void SmallGrid(QPainter& p, const QColor& c) {
    Pen(p, c, 1);
    for (int i = 0; i < 4; ++i) {
        const double v = 4 + i * 5.3;
        p.drawLine(QPointF(v, 3), QPointF(v, 21));
        p.drawLine(QPointF(3, v), QPointF(21, v));
    }
}

// Called after the glyph it crosses out, so the red stroke stays on top.
void OffSlash(QPainter& p) {
    Pen(p, kRed, 2.4);
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

// For the vertical alignments (0, 1, 5) the bars stand upright side by side and move along y; for
// the rest they lie as rows and move along x. The red guide sits one unit outside the aligned
// edges. For side 0 both tops go to 5 and the line runs at y = 4; for side 3 both right edges go
// to 19 and the line runs at x = 20. Side 4 centres the rows on x = 12 and draws a vertical line
// there, while side 5 centres the columns on y = 12 and takes the default case's horizontal line.
void AlignGlyph(QPainter& p, int side) {
    // side: 0 top, 1 bottom, 2 left, 3 right, 4 horizontal centre, 5 vertical centre
    p.setPen(Qt::NoPen);
    const bool vertical = side == 0 || side == 1 || side == 5;
    QRectF a, b;
    if (vertical) {
        a = {4, 0, 6, 9};
        b = {13, 0, 6, 14};
        if (side == 0) {
            // QRectF::moveTop and its siblings shift a rectangle without resizing it, so the two
            // bars keep their different lengths while sharing the aligned edge.
            a.moveTop(5), b.moveTop(5);
        } else if (side == 1) {
            a.moveBottom(19), b.moveBottom(19);
        } else {
            a.moveCenter({7, 12}), b.moveCenter({16, 12});
        }
    } else {
        a = {0, 4, 9, 6};
        b = {0, 13, 14, 6};
        if (side == 2) {
            a.moveLeft(5), b.moveLeft(5);
        } else if (side == 3) {
            a.moveRight(19), b.moveRight(19);
        } else {
            a.moveCenter({12, 7}), b.moveCenter({12, 16});
        }
    }
    p.setBrush(kLightBlue);
    Pen(p, kBlue, 1);
    p.drawRect(a);
    p.drawRect(b);
    Pen(p, kRed, 1.6);
    switch (side) {
    case 0:
        p.drawLine(QPointF(2, 4), QPointF(22, 4));
        break;
    case 1:
        p.drawLine(QPointF(2, 20), QPointF(22, 20));
        break;
    case 2:
        p.drawLine(QPointF(4, 2), QPointF(4, 22));
        break;
    case 3:
        p.drawLine(QPointF(20, 2), QPointF(20, 22));
        break;
    case 4:
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    default:
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        break;
    }
}

// The pixel size is truncated to an int and, like every coordinate here, is in glyph units, so it
// grows with the painter's scale. Qt substitutes a close font when the named family is missing.
// The text is centred in r and drawn with a plain pen of colour c.
void Letters(QPainter& p, const QString& text, QRectF r, double pixelSize, const QColor& c,
             bool bold = true) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

void DimensionArrows(QPainter& p, QPointF a, QPointF b) {
    Pen(p, kInk, 1.2);
    p.drawLine(a, b);
    // Computes the angle of the line from a to b in degrees; the head at b points along it and the
    // head at a points back (+180). For DIMENSION, (3, 15) to (21, 15) gives 0, so the heads point
    // right and left; for DIMENSION_DIAMETER the diagonal gives -45.
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI;
    Arrowhead(p, b, angle, kInk, 4.5);
    Arrowhead(p, a, angle + 180, kInk, 4.5);
}

// name views a string literal and paint is a plain function pointer. The entries use capture-free
// lambdas, which convert to function pointers, and that lets the table be constexpr.
struct NamedGlyph {
    std::string_view name;
    void (*paint)(QPainter&);
};

// Looked up by exact name, and the first match wins. Table order does not set button order, which
// comes from ToolImageNames and ModeImageNames.
constexpr NamedGlyph kGlyphs[] = {
    // Command images
    {"NEW",
     [](QPainter& p) {
         Sheet(p, {5, 2, 14, 20});
     }},
    {"OPEN",
     [](QPainter& p) {
         Pen(p, QColor(150, 110, 20), 1.2);
         p.setBrush(QColor(220, 170, 50));
         p.drawPolygon(QPolygonF{{2, 6}, {8, 6}, {10, 8}, {19, 8}, {19, 20}, {2, 20}});
         p.setBrush(kYellow);
         p.drawPolygon(QPolygonF{{5, 11}, {22, 11}, {19, 20}, {2, 20}});
     }},
    {"SAVE",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF{{3, 3}, {19, 3}, {21, 5}, {21, 21}, {3, 21}});
         p.setBrush(kPaper);
         p.drawRect(QRectF(6, 3, 12, 7));
         p.setBrush(QColor(200, 200, 210));
         p.drawRect(QRectF(7, 14, 10, 7));
         // fillRect ignores the current pen and brush, so the shutter is solid ink without an
         // outline.
         p.fillRect(QRectF(13, 4, 3, 5), kInk);
     }},
    {"PRINT",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(7, 2, 10, 8));
         p.setBrush(QColor(190, 190, 200));
         p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(6, 15, 12, 7));
         // Draws the green status light on the printer body.
         p.fillRect(QRectF(17, 11, 2, 2), kGreen);
     }},
    {"CUT",
     [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(8, 15), QPointF(17, 2));
         p.drawLine(QPointF(16, 15), QPointF(7, 2));
         Pen(p, kRed, 1.8);
         p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
         p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
     }},
    {"COPY",
     [](QPainter& p) {
         // The second sheet is drawn last, and its white fill hides the part of the first that it
         // overlaps.
         Sheet(p, {3, 2, 12, 15});
         Sheet(p, {9, 7, 12, 15});
     }},
    {"PASTE",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(QColor(180, 130, 70));
         p.drawRoundedRect(QRectF(3, 4, 14, 18), 2, 2);
         p.setBrush(QColor(200, 200, 210));
         p.drawRect(QRectF(7, 2, 6, 4));
         Sheet(p, {10, 9, 11, 13});
     }},
    {"DELETE",
     [](QPainter& p) {
         Pen(p, kRed, 3.2);
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
     }},
    {"ROTATE90",
     [](QPainter& p) {
         CurvedArrow(p, true);
         Letters(p, QStringLiteral("90"), {5, 12, 14, 11}, 8, kInk);
     }},
    {"MIRROR_H",
     [](QPainter& p) {
         // Draws two triangles mirrored about x = 12, with the dashed red axis drawn last so it
         // crosses both.
         Pen(p, kInk, 1.2);
         p.setBrush(kLightBlue);
         p.drawPolygon(QPolygonF{{10, 5}, {10, 19}, {2, 19}});
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF{{14, 5}, {14, 19}, {22, 19}});
         p.setPen(QPen(kRed, 1.2, Qt::DashLine));
         p.drawLine(QPointF(12, 2), QPointF(12, 22));
     }},
    {"MIRROR_V",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kLightBlue);
         p.drawPolygon(QPolygonF{{5, 10}, {19, 10}, {19, 2}});
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF{{5, 14}, {19, 14}, {19, 22}});
         p.setPen(QPen(kRed, 1.2, Qt::DashLine));
         p.drawLine(QPointF(2, 12), QPointF(22, 12));
     }},
    {"GROUP",
     [](QPainter& p) {
         Pen(p, kBlue, 1.4);
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(5, 5, 8, 7));
         p.drawEllipse(QRectF(10, 10, 9, 9));
         p.setBrush(Qt::NoBrush);
         p.setPen(QPen(kInk, 1, Qt::DashLine));
         p.drawRect(QRectF(2.5, 2.5, 19, 19));
         // Places a solid 3-unit square centred on each of the four corners of the dashed frame.
         for (const QPointF c :
              {QPointF(2.5, 2.5), QPointF(21.5, 2.5), QPointF(2.5, 21.5), QPointF(21.5, 21.5)}) {
             p.fillRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3), kInk);
         }
     }},
    {"UNGROUP",
     [](QPainter& p) {
         Pen(p, kBlue, 1.4);
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(2, 3, 8, 7));
         p.drawEllipse(QRectF(13, 13, 9, 9));
         p.setBrush(Qt::NoBrush);
         p.setPen(QPen(kInk, 1, Qt::DashLine));
         p.drawRect(QRectF(0.5, 1.5, 11, 10));
         p.drawRect(QRectF(11.5, 11.5, 12, 12));
     }},
    {"RENUMBER",
     [](QPainter& p) {
         Letters(p, QStringLiteral("R1"), {0, 1, 24, 11}, 10, kInk);
         Letters(p, QStringLiteral("R2"), {0, 12, 24, 11}, 10, kBlue);
     }},
    {"PARTS_LIST",
     [](QPainter& p) {
         Sheet(p, {4, 2, 16, 20});
         Pen(p, kBlue, 1.4);
         for (int i = 0; i < 4; ++i) {
             const double y = 8 + i * 3.5;
             p.drawPoint(QPointF(8, y));
             p.drawLine(QPointF(10, y), QPointF(17, y));
         }
     }},
    {"GRID",
     [](QPainter& p) {
         // Round caps turn each point into a dot of width 2. The 5 by 5 dots fall at 3, 7.5, 12,
         // 16.5 and 21 on each axis.
         p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
         for (int i = 0; i < 5; ++i) {
             for (int j = 0; j < 5; ++j) {
                 p.drawPoint(QPointF(3 + i * 4.5, 3 + j * 4.5));
             }
         }
     }},
    {"TO_FRONT",
     [](QPainter& p) {
         // TO_FRONT and TO_BACK use the same two squares, and painting order decides which is on
         // top. The blue one is drawn last here and first in TO_BACK.
         Pen(p, kInk, 1.2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(3, 3, 12, 12));
         p.setBrush(kBlue);
         p.drawRect(QRectF(9, 9, 12, 12));
     }},
    {"TO_BACK",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kBlue);
         p.drawRect(QRectF(3, 3, 12, 12));
         p.setBrush(kPaper);
         p.drawRect(QRectF(9, 9, 12, 12));
     }},
    {"UNDO", [](QPainter& p) { CurvedArrow(p, false); }},
    {"REDO", [](QPainter& p) { CurvedArrow(p, true); }},
    {"DUPLICATE",
     [](QPainter& p) {
         Pen(p, kBlue, 1.4);
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(3, 3, 11, 9));
         p.drawRect(QRectF(9, 11, 11, 9));
         Pen(p, kGreen, 2.2);
         p.drawLine(QPointF(19, 2), QPointF(19, 8));
         p.drawLine(QPointF(16, 5), QPointF(22, 5));
     }},
    {"CANCEL",
     [](QPainter& p) {
         Pen(p, kRed, 1.8);
         p.drawEllipse(QPointF(12, 12), 9, 9);
         Pen(p, kRed, 2.4);
         p.drawLine(QPointF(8, 8), QPointF(16, 16));
         p.drawLine(QPointF(16, 8), QPointF(8, 16));
     }},
    {"OK",
     [](QPainter& p) {
         Pen(p, kGreen, 3.2);
         p.drawPolyline(QPolygonF{{4, 13}, {10, 19}, {20, 5}});
     }},
    {"ZOOM_PAGE",
     [](QPainter& p) {
         Sheet(p, {2, 2, 14, 17});
         Magnifier(p, {14, 13}, 5);
     }},
    {"ZOOM_ELEMENTS",
     [](QPainter& p) {
         Pen(p, kBlue, 1.3);
         p.drawRect(QRectF(2, 3, 8, 6));
         p.drawEllipse(QRectF(3, 11, 7, 7));
         Magnifier(p, {14, 12}, 5);
     }},
    {"ZOOM_SELECTION",
     [](QPainter& p) {
         p.setPen(QPen(kRed, 1, Qt::DashLine));
         p.drawRect(QRectF(1.5, 1.5, 11, 11));
         Pen(p, kBlue, 1.3);
         p.drawRect(QRectF(4, 4, 6, 6));
         Magnifier(p, {14, 13}, 5);
     }},
    {"SEARCH",
     [](QPainter& p) {
         Magnifier(p, {10, 10}, 6.5);
     }},
    {"SNAP_GRID",
     [](QPainter& p) {
         SmallGrid(p, kGrey);
         Pen(p, kRed, 2);
         // Centres the circle on the second crossing of SmallGrid's lines.
         p.drawEllipse(QPointF(9.3, 9.3), 3, 3);
     }},
    {"SNAP_GRID_OFF",
     [](QPainter& p) {
         SmallGrid(p, kGrey);
         OffSlash(p);
     }},
    {"ALIGN_TOP", [](QPainter& p) { AlignGlyph(p, 0); }},
    {"ALIGN_BOTTOM", [](QPainter& p) { AlignGlyph(p, 1); }},
    {"ALIGN_LEFT", [](QPainter& p) { AlignGlyph(p, 2); }},
    {"ALIGN_RIGHT", [](QPainter& p) { AlignGlyph(p, 3); }},
    {"ALIGN_HCENTRE", [](QPainter& p) { AlignGlyph(p, 4); }},
    {"ALIGN_VCENTRE", [](QPainter& p) { AlignGlyph(p, 5); }},
    {"ALIGN",
     [](QPainter& p) {
         Pen(p, kBlue, 1);
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(5, 3, 14, 4));
         p.drawRect(QRectF(5, 10, 8, 4));
         p.drawRect(QRectF(5, 17, 11, 4));
         Pen(p, kRed, 1.6);
         p.drawLine(QPointF(3, 1), QPointF(3, 23));
     }},
    {"RUBBER_BAND_ON",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(2, 3, 7, 7));
         p.drawRect(QRectF(15, 14, 7, 7));
         Pen(p, kRed, 1.6);
         // Draws the dragged-band line linking the two boxes.
         p.drawPolyline(QPolygonF{{9, 6.5}, {12, 6.5}, {12, 17.5}, {15, 17.5}});
     }},
    {"RUBBER_BAND_OFF",
     [](QPainter& p) {
         Pen(p, kGrey, 1.2);
         p.setBrush(QColor(225, 225, 225));
         p.drawRect(QRectF(2, 3, 7, 7));
         p.drawRect(QRectF(15, 14, 7, 7));
         OffSlash(p);
     }},
    {"SNAP_CONNECTIONS_ON",
     [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(2, 12), QPointF(22, 12));
         p.drawLine(QPointF(12, 12), QPointF(12, 22));
         p.setPen(Qt::NoPen);
         p.setBrush(kRed);
         // The pen is switched off before the dot so only the filled red junction shows, without
         // an ink outline.
         p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
     }},
    {"SNAP_CONNECTIONS_OFF",
     [](QPainter& p) {
         Pen(p, kGrey, 1.6);
         p.drawLine(QPointF(2, 12), QPointF(22, 12));
         p.drawLine(QPointF(12, 12), QPointF(12, 22));
         OffSlash(p);
     }},
    {"CONTACT_LIST",
     [](QPainter& p) {
         Sheet(p, {3, 2, 16, 20});
         Pen(p, kInk, 1.3);
         p.drawLine(QPointF(6, 15), QPointF(9, 15));
         p.drawLine(QPointF(9, 15), QPointF(14, 11));
         p.drawLine(QPointF(14, 15), QPointF(17, 15));
     }},
    {"PARENT_CHILD",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.drawLine(QPointF(8, 8), QPointF(16, 16));
         p.setBrush(kBlue);
         p.drawRect(QRectF(2, 2, 9, 8));
         p.setBrush(kRed);
         p.drawRect(QRectF(13, 14, 9, 8));
     }},
    {"HINT_ON",
     [](QPainter& p) {
         Pen(p, kBlue, 1.4);
         p.setBrush(QColor(255, 255, 210));
         p.drawRoundedRect(QRectF(2, 3, 20, 14), 3, 3);
         // The i shares the bubble's rectangle, so Letters centres it inside the bubble.
         Letters(p, QStringLiteral("i"), {2, 3, 20, 14}, 11, kBlue);
     }},
    {"HINT_OFF",
     [](QPainter& p) {
         Pen(p, kGrey, 1.4);
         p.drawRoundedRect(QRectF(2, 3, 20, 14), 3, 3);
         Letters(p, QStringLiteral("i"), {2, 3, 20, 14}, 11, kGrey);
         OffSlash(p);
     }},
    // Drawing-mode images
    {"ARROW",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(kPaper);
         p.drawPolygon(QPolygonF{{6, 2}, {6, 19}, {10, 15}, {13, 22}, {16, 21}, {13, 14}, {18, 14}});
     }},
    {"LINE",
     [](QPainter& p) {
         Pen(p, kInk, 2);
         p.drawLine(QPointF(4, 20), QPointF(20, 4));
     }},
    {"RECT",
     [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawRect(QRectF(3, 6, 18, 12));
     }},
    {"CIRCLE",
     [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawEllipse(QPointF(12, 12), 9, 7.5);
     }},
    {"POLYGON",
     [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.setBrush(kLightBlue);
         p.drawPolygon(QPolygonF{{3, 18}, {8, 4}, {15, 9}, {21, 5}, {19, 20}});
     }},
    {"POLYLINE",
     [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawPolyline(QPolygonF{{3, 19}, {8, 6}, {14, 16}, {21, 4}});
     }},
    {"TEXT",
     [](QPainter& p) {
         // Not bold, unlike the other lettered glyphs, and 18 units high across the full square.
         Letters(p, QStringLiteral("A"), {0, 0, 24, 24}, 18, kInk, false);
     }},
    {"ZOOM",
     [](QPainter& p) {
         Magnifier(p, {10, 10}, 6.5);
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(7, 10), QPointF(13, 10));
         p.drawLine(QPointF(10, 7), QPointF(10, 13));
     }},
    {"SOLDER_POINT",
     [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(2, 12), QPointF(22, 12));
         p.drawLine(QPointF(12, 12), QPointF(12, 22));
         p.setPen(Qt::NoPen);
         p.setBrush(kInk);
         p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
     }},
    {"PICTURE",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.setBrush(QColor(200, 228, 255));
         p.drawRect(QRectF(2, 4, 20, 16));
         p.setPen(Qt::NoPen);
         p.setBrush(kGreen);
         p.drawPolygon(QPolygonF{{3, 19}, {9, 10}, {13, 15}, {16, 12}, {21, 19}});
         p.setBrush(kYellow);
         p.drawEllipse(QPointF(17, 8), 2.2, 2.2);
     }},
    {"TEXT_BLOCK",
     [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.drawRect(QRectF(2, 3, 20, 18));
         Pen(p, kBlue, 1.4);
         for (int i = 0; i < 4; ++i) {
             // The last of the four lines stops at x = 13 so it reads as the end of a paragraph.
             p.drawLine(QPointF(5, 7 + i * 3.5), QPointF(i == 3 ? 13 : 19, 7 + i * 3.5));
         }
     }},
    {"SPECIAL_SHAPE",
     [](QPainter& p) {
         // Builds ten vertices that alternate between radius 10 and 4.5, starting straight up at
         // -90 degrees and stepping 36 degrees. i = 0 gives the top point (12, 2.5), and i = 1
         // gives about (14.6, 8.9).
         QPolygonF star;
         for (int i = 0; i < 10; ++i) {
             const double r = i % 2 == 0 ? 10 : 4.5;
             const double a = -M_PI / 2 + i * M_PI / 5;
             star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
         }
         Pen(p, kInk, 1.2);
         p.setBrush(kYellow);
         p.drawPolygon(star);
     }},
    {"CONTACT",
     [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawLine(QPointF(2, 16), QPointF(8, 16));
         p.drawLine(QPointF(8, 16), QPointF(17, 8));
         p.drawLine(QPointF(16, 16), QPointF(22, 16));
         p.drawLine(QPointF(16, 13), QPointF(16, 16));
     }},
    {"BEZIER",
     [](QPainter& p) {
         QPainterPath path;
         path.moveTo(3, 19);
         path.cubicTo(6, 2, 18, 22, 21, 5);
         // Dotted handles join each end point to its control point. The blue squares below are 3
         // units wide and centred on the control points (6, 2) and (18, 22).
         p.setPen(QPen(kGrey, 1, Qt::DotLine));
         p.drawLine(QPointF(3, 19), QPointF(6, 2));
         p.drawLine(QPointF(21, 5), QPointF(18, 22));
         Pen(p, kInk, 1.8);
         p.drawPath(path);
         p.fillRect(QRectF(4.5, 0.5, 3, 3), kBlue);
         p.fillRect(QRectF(16.5, 20.5, 3, 3), kBlue);
     }},
    {"DIMENSION",
     [](QPainter& p) {
         Pen(p, kInk, 1);
         p.drawLine(QPointF(3, 6), QPointF(3, 20));
         p.drawLine(QPointF(21, 6), QPointF(21, 20));
         DimensionArrows(p, {3, 15}, {21, 15});
         Letters(p, QStringLiteral("25"), {4, 3, 16, 10}, 8, kBlue);
     }},
    {"DIMENSION_RADIAL",
     [](QPainter& p) {
         Pen(p, kInk, 1.4);
         p.drawEllipse(QPointF(12, 12), 9, 9);
         Pen(p, kInk, 1.2);
         p.drawLine(QPointF(12, 12), QPointF(18.4, 5.6));
         // (18.4, 5.6) is the centre moved 6.4 each way, about 9 units along the 45 degree
         // diagonal. The arrow therefore ends on the circle and points outward at -45.
         Arrowhead(p, {18.4, 5.6}, -45, kInk, 4.5);
         p.fillRect(QRectF(11, 11, 2, 2), kInk);
     }},
    {"DIMENSION_DIAMETER",
     [](QPainter& p) {
         Pen(p, kInk, 1.4);
         p.drawEllipse(QPointF(12, 12), 9, 9);
         DimensionArrows(p, {5.6, 18.4}, {18.4, 5.6});
     }},
    {"DIMENSION_ANGLE",
     [](QPainter& p) {
         Pen(p, kInk, 1.4);
         p.drawLine(QPointF(3, 20), QPointF(21, 20));
         p.drawLine(QPointF(3, 20), QPointF(16, 4));
         Pen(p, kBlue, 1.3);
         // The arc's rectangle is centred on the angle's vertex (3, 20) with radius 12. Qt
         // measures the angles in sixteenths of a degree, anticlockwise from 3 o'clock. 51 degrees
         // matches the slanted leg, whose slope of 16/13 is about 50.9 degrees. The arc starts at
         // (15, 20), where the arrowhead points down onto the base line.
         p.drawArc(QRectF(-9, 8, 24, 24), 0, 51 * 16);
         Arrowhead(p, {15, 20}, 90, kBlue, 4);
     }},
    {"MEASURE",
     [](QPainter& p) {
         // save and restore keep the ruler's translation and rotation from leaking out of this
         // entry while ToolPixmap's scale stays in place. A rotation of -35 tilts the ruler up to
         // the right in screen coordinates.
         p.save();
         p.translate(12, 12);
         p.rotate(-35);
         Pen(p, kInk, 1.2);
         p.setBrush(kYellow);
         p.drawRect(QRectF(-11, -4, 22, 8));
         // Draws nine ticks 2.25 apart from x = -9 to 9; the even ones reach to -0.5 and the odd
         // ones to -2.2.
         for (int i = 0; i < 9; ++i) {
             const double x = -9 + i * 2.25;
             p.drawLine(QPointF(x, -4), QPointF(x, i % 2 == 0 ? -0.5 : -2.2));
         }
         p.restore();
     }},
};

// Scans the table in order, comparing each Latin-1 name with the requested text. The match is
// exact and case-sensitive, and nullptr means no glyph has that name.
const NamedGlyph* FindGlyph(QStringView name) {
    for (const NamedGlyph& g : kGlyphs) {
        // The string_view is wrapped with its explicit length, so the comparison does not depend
        // on a terminating null.
        if (QLatin1StringView(g.name.data(), static_cast<qsizetype>(g.name.size())) == name) {
            return &g;
        }
    }
    return nullptr;
}

// Fallback for names without a glyph: a grey frame around a question mark.
void UnknownGlyph(QPainter& p) {
    Pen(p, kGrey, 1.2);
    p.drawRect(QRectF(3, 3, 18, 18));
    Letters(p, QStringLiteral("?"), {3, 3, 18, 18}, 14, kGrey);
}

} // namespace

// This order is the image-list index order that tool buttons use, and it differs from kGlyphs:
// here REDO follows SEARCH. HINT_ON and HINT_OFF have glyphs but are not listed, so they can only
// be reached by name.
QStringList ToolImageNames() {
    return {"NEW",
            "OPEN",
            "SAVE",
            "PRINT",
            "CUT",
            "COPY",
            "PASTE",
            "DELETE",
            "ROTATE90",
            "MIRROR_H",
            "MIRROR_V",
            "GROUP",
            "UNGROUP",
            "RENUMBER",
            "PARTS_LIST",
            "GRID",
            "TO_FRONT",
            "TO_BACK",
            "UNDO",
            "DUPLICATE",
            "CANCEL",
            "OK",
            "ZOOM_PAGE",
            "ZOOM_ELEMENTS",
            "ZOOM_SELECTION",
            "SEARCH",
            "REDO",
            "SNAP_GRID",
            "SNAP_GRID_OFF",
            "ALIGN_TOP",
            "ALIGN_BOTTOM",
            "ALIGN_LEFT",
            "ALIGN_RIGHT",
            "ALIGN_HCENTRE",
            "ALIGN_VCENTRE",
            "ALIGN",
            "RUBBER_BAND_ON",
            "RUBBER_BAND_OFF",
            "SNAP_CONNECTIONS_ON",
            "SNAP_CONNECTIONS_OFF",
            "CONTACT_LIST",
            "PARENT_CHILD"};
}

// Same order as the drawing-mode block of kGlyphs.
QStringList ModeImageNames() {
    return {"ARROW",
            "LINE",
            "RECT",
            "CIRCLE",
            "POLYGON",
            "POLYLINE",
            "TEXT",
            "ZOOM",
            "SOLDER_POINT",
            "PICTURE",
            "TEXT_BLOCK",
            "SPECIAL_SHAPE",
            "CONTACT",
            "BEZIER",
            "DIMENSION",
            "DIMENSION_RADIAL",
            "DIMENSION_DIAMETER",
            "DIMENSION_ANGLE",
            "MEASURE"};
}

// A false result means ToolPixmap would paint the question-mark fallback.
bool HasToolImage(QStringView name) {
    return FindGlyph(name) != nullptr;
}

// The pixmap starts transparent so only the glyph covers toolbar backgrounds, and antialiasing is
// needed for the fractional coordinates the glyphs use. The scale maps the 24-unit square onto
// size pixels; 16 gives 2/3 and 32 gives 4/3.
QPixmap ToolPixmap(QStringView name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 24.0, size / 24.0);
    if (const NamedGlyph* glyph = FindGlyph(name)) {
        glyph->paint(p);
    } else {
        UnknownGlyph(p);
    }
    return pixmap;
}

// Paints the same name at 16, 24 and 32 pixels so QIcon can pick the closest size for each
// request, and QIcon derives other modes such as disabled from these pixmaps. Nothing is cached,
// so each call repaints all three.
QIcon ToolIcon(QStringView name) {
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        icon.addPixmap(ToolPixmap(name, size));
    }
    return icon;
}

} // namespace korvo
