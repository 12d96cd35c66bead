/*
 * Draws and runs a strip of owner-drawn page tabs. Each tab's text lives in tabs_ with its width
 * measured once and cached, and left_ holds the running sum of the widths. Invalidate marks left_
 * stale from the first changed tab, and EnsureLayout sums it again when next needed, so edits call
 * Invalidate and readers call EnsureLayout before using left_. A tab is drawn at its unscrolled
 * position minus scroll_; UpdateScrollButtons and KeepNeighboursVisible keep the scroll buttons,
 * the offset and the current tab in step. Mouse presses pick the current tab, and moves show a
 * page description as a tooltip.
 */
#include "shell/pagetabs.h"

#include "shell/texts.h"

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
    // Each "&&" pair becomes one "&": the text "R&&D " is drawn as "R&D ".
    QString caption = tabText;
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

// Pixels added to each caption's measured text width, so a tab is as wide as its text plus 8 px.
constexpr int kTextPadding = 8;
// Width of each scroll button; the two sit side by side at the strip's right end and take 32 px
// from the tab area while scrolling is needed.
constexpr int kScrollButtonWidth = 16;

} // namespace

// Mouse tracking lets mouseMoveEvent see moves with no button down, which the hints need. Both
// scroll buttons start hidden until UpdateScrollButtons shows them, and auto-repeat makes a held
// button step tab after tab.
TPageTabs::TPageTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageTabs"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto makeButton = [this](Qt::ArrowType arrow, const QString& name, bool right) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, right] { ScrollStep(right); });
        return button;
    };
    scrollLeft_ = makeButton(Qt::LeftArrow, QStringLiteral("ScrollLeftButton"), false);
    scrollRight_ = makeButton(Qt::RightArrow, QStringLiteral("ScrollRightButton"), true);
}

// Example: name "Plan", index 0 and withNumber set give "1: Plan"; the shown number is one-based.
QString TPageTabs::PageCaption(const QString& pageName, int index, bool withNumber) {
    return withNumber ? QString::number(index + 1) + QStringLiteral(": ") + pageName : pageName;
}

// The trailing blank is measured with the text, so it widens each tab by one space.
QString TPageTabs::TabCaption(const QString& pageName, int index, bool withNumber) {
    return PageCaption(pageName, index, withNumber) + u' ';
}

QString TPageTabs::Caption(int index) const {
    return ShownCaption(tabText(index));
}

// Surplus tabs go from the end first, so the loop below only rewrites or appends; removing the
// current tab moves the current index through removeTab. Tabs whose text is unchanged are left
// alone by setTabText and cause no relayout.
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

// --- The tabs -------------------------------------------------------------------------------------

QString TPageTabs::tabText(int index) const {
    // Out-of-range indexes answer an empty string instead of reading past tabs_.
    return index >= 0 && index < count() ? tabs_[static_cast<std::size_t>(index)].Text : QString();
}

void TPageTabs::setTabText(int index, const QString& text) {
    // An unchanged text returns early, so captioning all tabs again costs no measuring or layout.
    if (index < 0 || index >= count() || tabs_[static_cast<std::size_t>(index)].Text == text) {
        return;
    }
    TTab& tab = tabs_[static_cast<std::size_t>(index)];
    tab.Text = text;
    // -1 marks the width as unmeasured, so EnsureLayout measures it again; Invalidate(index) sums
    // the positions again from this tab on.
    tab.Width = -1;
    Invalidate(index);
}

int TPageTabs::addTab(const QString& text) {
    // The new tab's position is summed from the tab before it; earlier tabs keep theirs.
    tabs_.push_back(TTab{text, -1});
    const int index = count() - 1;
    Invalidate(index);
    // Only when no tab is current: setCurrentIndex then emits currentChanged, so the first tab
    // added to an empty strip announces itself.
    if (current_ < 0) {
        setCurrentIndex(index);
    }
    return index;
}

void TPageTabs::removeTab(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    // Every tab from index on moves left by the removed width, hence Invalidate(index).
    tabs_.erase(tabs_.begin() + index);
    Invalidate(index);
    if (index == current_) {
        // Clearing current_ keeps setCurrentIndex from returning early when the clamped index
        // equals the old one. Example: four tabs with current 2, remove 2: the former tab 3 is now
        // index 2 and becomes current with currentChanged(2); removing the current last tab 3
        // clamps to the new last tab 2.
        current_ = -1;
        if (tabs_.empty()) {
            emit currentChanged(-1);
        } else {
            setCurrentIndex(std::clamp(index, 0, count() - 1));
        }
    } else if (index < current_) {
        // A tab before the current one went: the same tab now has an index one lower, and
        // currentChanged reports that index.
        setCurrentIndex(current_ - 1);
    }
}

void TPageTabs::moveTab(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) {
        return;
    }
    const auto first = tabs_.begin();
    // Rotating the range puts the moved tab at to and shifts the tabs between by one. Example:
    // [A,B,C,D] from 1 to 3 rotates B,C,D into C,D,B, giving [A,C,D,B]; from 3 to 1 rotates B,C,D
    // into D,B,C.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    // current_ follows its tab: the moved tab itself takes to, and a tab between from and to
    // shifts one place toward from. In the first example a current C at 2 becomes 1.
    if (current_ == from) {
        current_ = to;
    } else if (from < current_ && current_ <= to) {
        --current_;
    } else if (to <= current_ && current_ < from) {
        ++current_;
    }
    // Tabs before the lower of the two indexes keep their positions.
    Invalidate(std::min(from, to));
    KeepNeighboursVisible();
}

void TPageTabs::setCurrentIndex(int index) {
    // Out-of-range or unchanged indexes emit nothing.
    if (index < 0 || index >= count() || index == current_) {
        return;
    }
    current_ = index;
    KeepNeighboursVisible();
    update();
    emit currentChanged(index);
}

void TPageTabs::Invalidate(int index) {
    // Nothing is measured or summed here: a change of many tabs costs one layout, when the strip
    // next needs it.
    layoutFrom_ = std::min(layoutFrom_, std::max(index, 0));
    // The scroll buttons are deferred too: paintEvent and KeepNeighboursVisible bring them up to
    // date.
    buttonsDirty_ = true;
    updateGeometry();
    update();
}

// Summing resumes from the right edge of the tab before layoutFrom_, which is still valid; tabs
// with width -1 are measured with the current font. Example: widths 60, 80 and 70 give left_ 0,
// 60, 140. Afterwards layoutFrom_ equals the count, so the next call returns at once.
void TPageTabs::EnsureLayout() const {
    const int n = count();
    // Resized before any return, so left_ has one entry per tab whenever a caller indexes it by
    // tab number.
    left_.resize(tabs_.size());
    if (layoutFrom_ >= n) {
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    int x = 0;
    if (layoutFrom_ > 0) {
        const auto before = static_cast<std::size_t>(layoutFrom_ - 1);
        x = left_[before] + tabs_[before].Width;
    }
    for (auto i = static_cast<std::size_t>(layoutFrom_); i < tabs_.size(); ++i) {
        const TTab& tab = tabs_[i];
        if (tab.Width < 0) {
            tab.Width = metrics.horizontalAdvance(ShownCaption(tab.Text)) + kTextPadding;
        }
        left_[i] = x;
        x += tab.Width;
    }
    layoutFrom_ = n;
}

int TPageTabs::TotalWidth() const {
    EnsureLayout();
    // The strip's full unscrolled width: the last tab's left edge plus its width, or 0 with no
    // tabs.
    return tabs_.empty() ? 0 : left_.back() + tabs_.back().Width;
}

QRect TPageTabs::tabRect(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    EnsureLayout();
    const auto i = static_cast<std::size_t>(index);
    // Shifted left by scroll_, so a tab scrolled off has a negative left edge or one beyond the
    // area.
    return {TabArea().left() + left_[i] - scroll_, 0, tabs_[i].Width, kTabHeight};
}

int TPageTabs::tabAt(QPoint point) const {
    const QRect area = TabArea();
    if (tabs_.empty() || point.x() < area.left() || point.x() > area.right() || point.y() < 0 ||
        point.y() >= kTabHeight) {
        return -1;
    }
    EnsureLayout();
    // The point becomes a position on the unscrolled strip; upper_bound finds the first tab
    // starting right of it, so only the tab before can hold it. Example: left_ 0, 60, 140 with
    // widths 60, 80, 70 and x 100: the first left edge above 100 is 140, so tab 1 is checked, and
    // 100 < 140 answers 1.
    const int x = point.x() - area.left() + scroll_;
    const auto after = std::upper_bound(left_.begin(), left_.end(), x);
    if (after == left_.begin()) {
        return -1;
    }
    const auto index = static_cast<std::size_t>(after - left_.begin() - 1);
    // A position past the last tab's right edge answers -1.
    return x < left_[index] + tabs_[index].Width ? static_cast<int>(index) : -1;
}

// --- Scrolling ------------------------------------------------------------------------------------

bool TPageTabs::NeedsScrolling() const {
    // Compared with the whole width, buttons included: the buttons appear only when the tabs
    // overflow the full strip.
    return TotalWidth() > width();
}

QRect TPageTabs::TabArea() const {
    QRect area = rect();
    if (NeedsScrolling()) {
        // Example: a 300 px strip keeps 0..267 for tabs, and the buttons take 268..299.
        area.setRight(width() - 2 * kScrollButtonWidth - 1);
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

// The offset is clamped to 0 up to the total minus the tab area's width. Example: 500 px of tabs
// in a 268 px area allow 0..232; the left button is enabled above 0 and the right one below 232.
// Without scrolling the offset goes back to 0.
void TPageTabs::UpdateScrollButtons() {
    buttonsDirty_ = false;
    const int total = TotalWidth();
    const bool needed = NeedsScrolling();
    scrollLeft_->setVisible(needed);
    scrollRight_->setVisible(needed);
    if (!needed) {
        scroll_ = 0;
        return;
    }
    scrollLeft_->setGeometry(width() - 2 * kScrollButtonWidth, 0, kScrollButtonWidth, kTabHeight);
    scrollRight_->setGeometry(width() - kScrollButtonWidth, 0, kScrollButtonWidth, kTabHeight);
    scroll_ = std::clamp(scroll_, 0, std::max(0, total - TabArea().width()));
    scrollLeft_->setEnabled(scroll_ > 0);
    scrollRight_->setEnabled(scroll_ < total - TabArea().width());
}

void TPageTabs::ScrollTo(int offset) {
    // The same clamp as in UpdateScrollButtons; the buttons are refreshed even when the offset is
    // unchanged, since their enabled state follows it.
    const int limit = std::max(0, TotalWidth() - TabArea().width());
    const int clamped = std::clamp(offset, 0, limit);
    if (clamped != scroll_) {
        scroll_ = clamped;
        update();
    }
    UpdateScrollButtons();
}

void TPageTabs::ScrollStep(bool right) {
    EnsureLayout();
    if (tabs_.empty()) {
        return;
    }
    const int visible = TabArea().width();
    const auto rightOf = [this](std::size_t i) { return left_[i] + tabs_[i].Width; };
    if (right) {
        // The tab that reaches beyond the right edge comes in whole.
        const auto after = std::upper_bound(left_.begin(), left_.end(), scroll_ + visible);
        // index is the tab under the right edge. Example: widths 100, left_ 0, 100, 200, 300, an
        // area of 250 and scroll 0: the edge 250 lies in tab 2, so the offset becomes 300 - 250 =
        // 50; from there the edge 300 lies in tab 3, giving 150.
        auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - left_.begin() - 1, 0));
        // A tab ending exactly at the edge is already whole, so the next one is brought in, unless
        // it is the last.
        if (rightOf(index) <= scroll_ + visible && index + 1 < tabs_.size()) {
            ++index;
        }
        ScrollTo(rightOf(index) - visible);
    } else {
        // The tab that starts left of the left edge comes in whole.
        const auto from = std::lower_bound(left_.begin(), left_.end(), scroll_);
        if (from != left_.begin()) {
            ScrollTo(*(from - 1));
        }
    }
}

// Example: widths 100, area 250, scroll 0 and current 3: tab 3 ends at 400, so the offset becomes
// 150; tab 4 ends at 500, giving min(250, 300) = 250; tab 2 starts at 200 < 250, giving max(200,
// 150) = 200. The view 200..450 shows tabs 2 and 3 whole. The min and the max keep the current tab
// itself in sight.
void TPageTabs::KeepNeighboursVisible() {
    if (current_ < 0 || current_ >= count()) {
        return;
    }
    // The tab area's width depends on whether the buttons show, so they are settled first.
    if (buttonsDirty_) {
        UpdateScrollButtons();
    }
    EnsureLayout();
    const int visible = TabArea().width();
    const auto leftOf = [this](int i) { return left_[static_cast<std::size_t>(i)]; };
    const auto rightOf = [this](int i) {
        return left_[static_cast<std::size_t>(i)] + tabs_[static_cast<std::size_t>(i)].Width;
    };
    const int c = current_;
    int offset = scroll_;
    // The current tab first; then its neighbours, as far as the current one stays in sight.
    if (leftOf(c) < offset) {
        offset = leftOf(c);
    }
    if (rightOf(c) > offset + visible) {
        offset = rightOf(c) - visible;
    }
    if (c + 1 < count() && rightOf(c + 1) > offset + visible) {
        offset = std::min(rightOf(c + 1) - visible, leftOf(c));
    }
    if (c > 0 && leftOf(c - 1) < offset) {
        offset = std::max(leftOf(c - 1), rightOf(c) - visible);
    }
    ScrollTo(offset);
}

QSize TPageTabs::sizeHint() const {
    // Asks for the full width of the tabs but at most 400 px; the minimum only fits the two scroll
    // buttons.
    return {std::min(TotalWidth(), 400), kTabHeight};
}

QSize TPageTabs::minimumSizeHint() const {
    return {2 * kScrollButtonWidth, kTabHeight};
}

// --- Painting and the mouse -------------------------------------------------------------------------

void TPageTabs::paintEvent(QPaintEvent* /*event*/) {
    // Buttons first, since TabArea and scroll_ depend on them.
    if (buttonsDirty_) {
        UpdateScrollButtons();
    }
    if (tabs_.empty()) {
        return;
    }
    EnsureLayout();
    QPainter painter(this);
    const QRect area = TabArea();
    painter.setClipRect(area);
    const QColor frame = palette().color(QPalette::Dark);
    const QColor selectedFace = palette().color(QPalette::Button);
    // Only the tabs in sight are drawn.
    const auto first = std::upper_bound(left_.begin(), left_.end(), scroll_);
    // The last tab whose left edge is at or before scroll_ is the first one partly in sight; the
    // loop stops at the first tab that starts past the area's right edge.
    for (auto i = static_cast<int>(std::max<std::ptrdiff_t>(first - left_.begin() - 1, 0)); i < count();
         ++i) {
        const QRect r = tabRect(i);
        if (r.left() > area.right()) {
            break;
        }
        const bool selected = i == current_;
        painter.fillRect(r, selected ? selectedFace : QColor(Qt::white));
        painter.setPen(frame);
        // The tabs hang from the drawing area: open at the top for the selected one.
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        if (!selected) {
            painter.drawLine(r.topLeft(), r.topRight());
        }
        // HighlightsFamily is optional; while unset it counts as false.
        const bool family = HighlightsFamily && HighlightsFamily(i);
        painter.setPen(family ? QColor(Qt::blue) : QColor(Qt::black));
        // The text sits one pixel inside the frame.
        const QRect textRect(r.left() + 1, r.top() + 1, r.width() - 1, r.height() - 1);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption(i));
    }
}

// Left presses and right presses on a tab close the hint. A right press on a tab makes it current
// before PopupRequested, so the pop-up acts on the current tab; presses off the tabs are accepted
// as well.
void TPageTabs::mousePressEvent(QMouseEvent* event) {
    const int tab = tabAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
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
        if (tab >= 0) {
            setCurrentIndex(tab);
        }
    }
    event->accept();
}

void TPageTabs::mouseMoveEvent(QMouseEvent* event) {
    // The one move event right after a hint is shown is skipped.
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
    // Nothing happens while the mouse stays over the same tab, so the hint is not shown again on
    // every move.
    if (tab == lastMoveTab_) {
        return;
    }
    lastMoveTab_ = tab;
    // Without PageDescription, or with an empty description, no hint shows.
    const QString description = PageDescription ? PageDescription(tab) : QString();
    if (description.isEmpty()) {
        HideHint();
        return;
    }
    hintTab_ = tab;
    hintText_ = description;
    // The anchor lies kHintInset pixels left of the tab's top right corner, in screen coordinates.
    hintAnchor_ = mapToGlobal(tabRect(tab).topRight() - QPoint(kHintInset, 0));
    QToolTip::showText(hintAnchor_, description, this);
    ignoreNextMove_ = true;
}

// Leaving forgets the last tab, so coming back over the same tab shows its hint again.
void TPageTabs::leaveEvent(QEvent* event) {
    lastMoveTab_ = -1;
    HideHint();
    QWidget::leaveEvent(event);
}

// A new width changes whether the buttons are needed and how much can be seen, so the current tab
// is brought back into view.
void TPageTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollButtons();
    KeepNeighboursVisible();
}

// A new font changes every text width: all are measured again and summed from the first tab.
void TPageTabs::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        for (TTab& tab : tabs_) {
            tab.Width = -1;
        }
        Invalidate(0);
    }
}

void TPageTabs::HideHint() {
    // The tooltip is hidden only when this strip showed one.
    if (hintTab_ >= 0) {
        QToolTip::hideText();
    }
    hintTab_ = -1;
    hintText_.clear();
    ignoreNextMove_ = false;
}

} // namespace korvo
