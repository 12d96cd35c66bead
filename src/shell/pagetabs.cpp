#include "shell/pagetabs.h"

#include "shell/texts.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace korvo {

namespace {

// The caption as it is drawn: the tab text holds every "&" doubled, so that the tab strip makes
// no keyboard shortcut of it.
QString ShownCaption(const QString& tabText) {
    QString caption = tabText;
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

constexpr int kTextPadding = 8;

} // namespace

TPageTabs::TPageTabs(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("PageTabs"));
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setMouseTracking(true);
    connect(this, &QTabBar::currentChanged, this, [this] { KeepNeighboursVisible(); });
}

QString TPageTabs::PageCaption(const QString& pageName, int index, bool withNumber) {
    return withNumber ? QString::number(index + 1) + QStringLiteral(": ") + pageName : pageName;
}

QString TPageTabs::TabCaption(const QString& pageName, int index, bool withNumber) {
    return PageCaption(pageName, index, withNumber) + u' ';
}

QString TPageTabs::Caption(int index) const {
    return ShownCaption(tabText(index));
}

void TPageTabs::SetPageNames(const QStringList& names, bool withNumbers) {
    while (count() > names.size()) {
        removeTab(count() - 1);
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString text = MenuCaptionFromUserText(TabCaption(names[i], i, withNumbers));
        if (i < count()) {
            setTabText(i, text);
        } else {
            addTab(text);
        }
    }
}

QSize TPageTabs::tabSizeHint(int index) const {
    return {fontMetrics().horizontalAdvance(Caption(index)) + kTextPadding, kTabHeight};
}

QSize TPageTabs::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

void TPageTabs::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setClipRect(TabArea());
    const QColor frame = palette().color(QPalette::Dark);
    const QColor selectedFace = palette().color(QPalette::Button);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (!r.intersects(rect())) {
            continue;
        }
        const bool selected = i == currentIndex();
        painter.fillRect(r, selected ? selectedFace : QColor(Qt::white));
        painter.setPen(frame);
        // The tabs hang from the drawing area: open at the top for the selected one.
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        if (!selected) {
            painter.drawLine(r.topLeft(), r.topRight());
        }
        const bool family = HighlightsFamily && HighlightsFamily(i);
        painter.setPen(family ? QColor(Qt::blue) : QColor(Qt::black));
        const QRect textRect(r.left() + 1, r.top() + 1, r.width() - 1, r.height() - 1);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption(i));
    }
}

void TPageTabs::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const int tab = tabAt(event->position().toPoint());
        if (tab >= 0) {
            HideHint();
            setCurrentIndex(tab);
            emit PopupRequested(tab, event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        HideHint();
    }
    QTabBar::mousePressEvent(event);
}

void TPageTabs::mouseMoveEvent(QMouseEvent* event) {
    QTabBar::mouseMoveEvent(event);
    if (ignoreNextMove_) {
        ignoreNextMove_ = false;
        return;
    }
    const int tab = tabAt(event->position().toPoint());
    if (tab < 0) {
        lastMoveTab_ = -1;
        HideHint();
        return;
    }
    if (tab == lastMoveTab_) {
        return;
    }
    lastMoveTab_ = tab;
    const QString description = PageDescription ? PageDescription(tab) : QString();
    if (description.isEmpty()) {
        HideHint();
        return;
    }
    hintTab_ = tab;
    hintText_ = description;
    hintAnchor_ = mapToGlobal(tabRect(tab).topRight() - QPoint(kHintInset, 0));
    QToolTip::showText(hintAnchor_, description, this);
    ignoreNextMove_ = true;
}

void TPageTabs::leaveEvent(QEvent* event) {
    lastMoveTab_ = -1;
    HideHint();
    QTabBar::leaveEvent(event);
}

void TPageTabs::resizeEvent(QResizeEvent* event) {
    QTabBar::resizeEvent(event);
    KeepNeighboursVisible();
}

void TPageTabs::HideHint() {
    if (hintTab_ >= 0) {
        QToolTip::hideText();
    }
    hintTab_ = -1;
    hintText_.clear();
    ignoreNextMove_ = false;
}

QRect TPageTabs::TabArea() const {
    QRect area = rect();
    for (const QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isVisible()) {
            const QRect b = button->geometry();
            if (b.center().x() < area.center().x()) {
                area.setLeft(std::max(area.left(), b.right() + 1));
            } else {
                area.setRight(std::min(area.right(), b.left() - 1));
            }
        }
    }
    return area;
}

bool TPageTabs::TabFullyVisible(int index) const {
    if (index < 0 || index >= count()) {
        return false;
    }
    const QRect r = tabRect(index);
    const QRect area = TabArea();
    return r.left() >= area.left() && r.right() <= area.right();
}

void TPageTabs::KeepNeighboursVisible() {
    const int current = currentIndex();
    if (current < 0 || keepingNeighbours_) {
        return;
    }
    keepingNeighbours_ = true;
    // QTabBar offers no scroll position: its own scroll buttons (named so by Qt) scroll one tab a
    // step.
    auto* left = findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"), Qt::FindDirectChildrenOnly);
    auto* right = findChild<QToolButton*>(QStringLiteral("ScrollRightButton"), Qt::FindDirectChildrenOnly);
    auto stepUntilVisible = [this, current, left, right](QToolButton* button, int neighbour) {
        for (int step = 0; step < count() && button != nullptr && !TabFullyVisible(neighbour); ++step) {
            if (!button->isVisible() || !button->isEnabled()) {
                return;
            }
            button->click();
            if (!TabFullyVisible(current)) {
                // No room for both: the current tab wins.
                if (QToolButton* back = button == right ? left : right) {
                    back->click();
                }
                return;
            }
        }
    };
    if (current + 1 < count()) {
        stepUntilVisible(right, current + 1);
    }
    if (current > 0) {
        stepUntilVisible(left, current - 1);
    }
    keepingNeighbours_ = false;
}

} // namespace korvo
