/*
 * Paints the rulers and the corner widget between them. Each time a ruler paints or lists its
 * ticks, it asks its Page callback for the page. It then builds a TRulerGeometry from the page's
 * zoom, scale, zero point and scroll position, plus its own length and origin, and hands that to
 * RulerTicks with the page's length formatting and a measure in the label font. Painting fills the
 * ground and draws each tick growing from the outer edge. It then centres the labels on their
 * ticks, covers the ruler's end with the unit caption and finally lays the cursor mark over
 * everything. The corner draws the zero-point cross and passes its mouse and context-menu events
 * to whichever callbacks are set.
 */
#include "shell/ruler.h"

#include "editor/page.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace korvo {

namespace {

// Tick lengths in pixels, measured inward from the ruler's outer edge (the bottom of the
// horizontal ruler, the right of the vertical one).
constexpr int kShortTick = 3;
constexpr int kLongTick = 7;
// Where labels start from the outer edge: the top of the horizontal ruler's text, the left of the
// vertical ruler's turned text.
constexpr int kHorizontalLabelTop = 2;
constexpr int kVerticalLabelLeft = 3;
// The cursor mark runs across the ruler from here to there.
constexpr int kMarkStart = 2;
// The mark covers pixels 2 to 20 inclusive, so it is kMarkEnd - kMarkStart + 1 = 19 pixels long.
constexpr int kMarkEnd = 20;
constexpr int kHorizontalFontHeight = 14;
constexpr int kVerticalFontHeight = 12;

const QColor kEdgeGrey(128, 128, 128);

// A font whose cell (ascent and descent) is `height` pixels high, as fonts are asked for by height.
QFont CellHeightFont(const QString& family, int height) {
    QFont font(family);
    font.setPixelSize(height);
    const int cell = QFontMetrics(font).height();
    // A size that gives a taller cell is scaled by height/cell. For example, height 14 with a
    // measured cell of 16 gives 14 * 14 / 16 = 12.25, rounded to 12. The result is never below 1,
    // and the new size is not measured again.
    if (cell > height) {
        font.setPixelSize(std::max(1, int(std::nearbyint(double(height) * height / cell))));
    }
    return font;
}

// The top edge is a grey line at row 0 with a white line at row 1. The left edge's white column
// starts at row 1 when a top edge is drawn, so it does not paint over the grey pixel of the top
// line.
void PaintGround(QPainter& p, const QWidget& w, bool white, bool topEdge, bool leftEdge) {
    p.fillRect(w.rect(), white ? QColor(Qt::white) : w.palette().color(QPalette::Button));
    if (topEdge) {
        p.fillRect(0, 0, w.width(), 1, kEdgeGrey);
        p.fillRect(0, 1, w.width(), 1, Qt::white);
    }
    if (leftEdge) {
        p.fillRect(0, 0, 1, w.height(), kEdgeGrey);
        p.fillRect(1, topEdge ? 1 : 0, 1, w.height(), Qt::white);
    }
}

} // namespace

TRuler::TRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    // Only the thickness is fixed; the length along the ruler follows the layout.
    if (orientation_ == Qt::Horizontal) {
        setFixedHeight(kRulerThickness);
    } else {
        setFixedWidth(kRulerThickness);
    }
}

int TRuler::OriginPixel() const {
    // Without an Origin callback, the drawing area's pixel 0 lies at ruler pixel 2, the same as
    // TRulerGeometry's default.
    return Origin ? Origin() : 2;
}

void TRuler::SetCursorMark(std::optional<int> drawingAreaPixel) {
    const std::optional<int> mark =
        drawingAreaPixel ? std::optional<int>(*drawingAreaPixel + OriginPixel()) : std::nullopt;
    // The mark is held in ruler pixels, so drawing pixel 100 with origin 2 is stored as 102. An
    // unchanged mark costs no repaint.
    if (mark == mark_) {
        return;
    }
    // Only the strips of the old and the new mark are painted again.
    const auto strip = [this](int at) {
        return orientation_ == Qt::Horizontal ? QRect(at, 0, 1, height()) : QRect(0, at, width(), 1);
    };
    if (mark_) {
        update(strip(*mark_));
    }
    mark_ = mark;
    if (mark_) {
        update(strip(*mark_));
    }
}

QFont TRuler::LabelFont() const {
    return orientation_ == Qt::Horizontal ? CellHeightFont(QStringLiteral("Arial"), kHorizontalFontHeight)
                                          : CellHeightFont(QStringLiteral("Arial"), kVerticalFontHeight);
}

std::vector<TRulerTick> TRuler::Ticks() const {
    // Without a page the list is empty, which is why paintEvent draws only the ground and the mark
    // then.
    const TEditor* page = Page ? Page() : nullptr;
    if (page == nullptr) {
        return {};
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    TRulerGeometry ruler;
    ruler.Zoom = page->Zoom;
    ruler.Scale = page->Scale;
    ruler.ZeroPoint = horizontal ? page->ZeroPoint.X : page->ZeroPoint.Y;
    const TPoint scroll = page->ScrollPosition();
    ruler.Scroll = horizontal ? scroll.X : scroll.Y;
    ruler.Length = horizontal ? width() : height();
    ruler.Origin = OriginPixel();
    // The labels are measured in the same font that paintEvent draws them with, so RulerTicks'
    // check for labels reaching over the ruler's start matches what is painted.
    const QFontMetrics metrics(LabelFont());
    return RulerTicks(
        ruler, [page](double v) { return page->FormatLength(v, false); },
        [&metrics](const QString& label) { return metrics.horizontalAdvance(label); });
}

QString TRuler::UnitCaption() const {
    const TEditor* page = Page ? Page() : nullptr;
    // The unit name is padded with one space on each side, which widens the box that paintEvent
    // clears behind it.
    return page == nullptr ? QString() : u' ' + page->UnitName() + u' ';
}

void TRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool horizontal = orientation_ == Qt::Horizontal;
    // An unset WhiteGround counts as false, giving the button face.
    const bool white = WhiteGround && WhiteGround();
    // The horizontal ruler gets only the top edge and the vertical ruler only the left edge, so no
    // edge line is drawn where the ruler meets the drawing area.
    PaintGround(p, *this, white, horizontal, !horizontal);
    const TEditor* page = Page ? Page() : nullptr;
    if (page != nullptr) {
        const QFont font = LabelFont();
        const QFontMetrics metrics(font);
        p.setFont(font);
        p.setPen(Qt::black);
        // Edge is the ruler's thickness, so ticks run from the far side toward the labels near the
        // outer edge.
        const int edge = horizontal ? height() : width();
        for (const TRulerTick& tick : Ticks()) {
            const int length = tick.Long ? kLongTick : kShortTick;
            if (horizontal) {
                p.fillRect(tick.Pixel, edge - length, 1, length, Qt::black);
            } else {
                p.fillRect(edge - length, tick.Pixel, length, 1, Qt::black);
            }
            if (tick.Label.isEmpty()) {
                continue;
            }
            const int half = metrics.horizontalAdvance(tick.Label) / 2;
            if (horizontal) {
                // The label is centred on its tick and shifted one pixel right. Its baseline lies
                // ascent pixels below kHorizontalLabelTop.
                p.drawText(tick.Pixel - half + 1, kHorizontalLabelTop + metrics.ascent(), tick.Label);
            } else {
                // Turned text reads upwards; it starts below the tick and ends above it.
                p.save();
                p.translate(kVerticalLabelLeft, tick.Pixel + half);
                p.rotate(-90);
                // After the -90 degree turn, the painter's x axis points up the screen and its y
                // axis to the right, so y = ascent puts the text's top at kVerticalLabelLeft.
                p.drawText(0, metrics.ascent(), tick.Label);
                p.restore();
            }
        }
        // The unit name closes the ruler.
        const QString unit = UnitCaption();
        const int unitWidth = metrics.horizontalAdvance(unit);
        const QColor ground = white ? QColor(Qt::white) : palette().color(QPalette::Button);
        if (horizontal) {
            // The box is cleared to the ground first, so ticks and labels already drawn at the
            // ruler's end do not show through the unit caption.
            const QRect box(width() - unitWidth, kHorizontalLabelTop, unitWidth, metrics.height());
            p.fillRect(box, ground);
            p.drawText(box.left(), kHorizontalLabelTop + metrics.ascent(), unit);
        } else {
            // Along the vertical ruler the box sits at the bottom end, one text line wide and as
            // tall as the caption is long.
            p.fillRect(QRect(kVerticalLabelLeft, height() - unitWidth, metrics.height(), unitWidth), ground);
            p.save();
            p.translate(kVerticalLabelLeft, height());
            p.rotate(-90);
            p.drawText(0, metrics.ascent(), unit);
            p.restore();
        }
    }
    // The cursor mark is drawn over whatever the ruler shows.
    if (mark_) {
        // The mark is painted last, so it stays visible over the ticks and the unit caption.
        const QColor blue(0, 0, 255);
        if (horizontal) {
            p.fillRect(*mark_, kMarkStart, 1, kMarkEnd - kMarkStart + 1, blue);
        } else {
            p.fillRect(kMarkStart, *mark_, kMarkEnd - kMarkStart + 1, 1, blue);
        }
    }
}

// --- Corner --------------------------------------------------------------------------------------

TRulerCorner::TRulerCorner(QWidget* parent) : QWidget(parent) {
    // A square as thick as the rulers, so it fills the gap where the two rulers meet.
    setFixedSize(kRulerThickness, kRulerThickness);
}

void TRulerCorner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintGround(p, *this, WhiteGround && WhiteGround(), true, true);
    // The zero-point button: a small cross in a circle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // The centre is moved one pixel right and down, past the grey and white edge lines. The
    // 7-pixel cross arms reach beyond the 4.5-pixel circle.
    const QPointF centre(width() / 2.0 + 1, height() / 2.0 + 1);
    p.drawEllipse(centre, 4.5, 4.5);
    p.drawLine(QPointF(centre.x() - 7, centre.y()), QPointF(centre.x() + 7, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - 7), QPointF(centre.x(), centre.y() + 7));
}

void TRulerCorner::mousePressEvent(QMouseEvent* event) {
    // Each event is only forwarded; with no callback set, nothing happens.
    if (Pressed) {
        Pressed(event);
    }
}

void TRulerCorner::mouseMoveEvent(QMouseEvent* event) {
    if (Moved) {
        Moved(event);
    }
}

void TRulerCorner::mouseReleaseEvent(QMouseEvent* event) {
    if (Released) {
        Released(event);
    }
}

void TRulerCorner::contextMenuEvent(QContextMenuEvent* event) {
    if (MenuRequested) {
        // The global position is passed so the menu can open where the click was.
        MenuRequested(event->globalPos());
    }
}

} // namespace korvo
