/*
 * Implements AskForColor and the clickable colour panel built on it. AskForColor asks the
 * ChooseColor hook, or the platform colour dialog when no hook is set. The panel's Choose passes
 * in its hook and current colour, takes any confirmed colour through SetColor and emits
 * ColorChosen. The mouse and key handlers both call Choose.
 */
#include "dialogs/colorpanel.h"

#include "objects/canvas.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace korvo {

std::optional<TColor> AskForColor(const std::function<std::optional<TColor>(TColor current)>& choose,
                                  TColor current, QWidget* parent) {
    std::optional<TColor> chosen;
    if (choose) {
        chosen = choose(current);
    } else if (const QColor c = QColorDialog::getColor(ToQColor(current), parent); c.isValid()) {
        chosen = FromQColor(c);
    }
    // Any result outside 0 to 0xFFFFFF, whether from the hook or the dialog, becomes black; a
    // cancel stays nullopt.
    if (chosen && (*chosen < 0 || *chosen > 0xFFFFFF)) {
        chosen = clBlack;
    }
    return chosen;
}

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
    if (const std::optional<TColor> chosen = AskForColor(ChooseColor, color_, this)) {
        SetColor(*chosen);
        emit ColorChosen(color_);
    }
}

void TColorPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The fill sits one pixel inside the frame's contents so the sunken border stays visible.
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
