#include "dialogs/colorpanel.h"

#include "objects/canvas.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvo {

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(40, 21);
    setCursor(Qt::PointingHandCursor);
}

void TColorPanel::SetColor(TColor color) {
    color_ = color;
    update();
}

void TColorPanel::Choose() {
    std::optional<TColor> chosen;
    if (ChooseColor) {
        chosen = ChooseColor(color_);
    } else {
        const QColor c = QColorDialog::getColor(ToQColor(color_), this);
        if (c.isValid()) {
            chosen = FromQColor(c);
        }
    }
    if (!chosen) {
        return;
    }
    // A colour outside $00BBGGRR (a platform's system colour) becomes black.
    SetColor(*chosen < 0 || *chosen > 0xFFFFFF ? clBlack : *chosen);
    emit ColorChosen(color_);
}

void TColorPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner,
                     isEnabled() ? ToQColor(color_) : palette().color(QPalette::Disabled, QPalette::Window));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

void TColorPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        Choose();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TColorPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        Choose();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace korvo
