// The page tabs at the bottom of the drawing area (PageTabs): one tab per page in the order of
// the document's pages, owner-drawn in the old style (white unselected tabs, captions in black, or
// in blue when the page holds an object of the highlighted parent/child family), a pop-up request
// on the right button, and the page's extended description as a balloon hint over its tab.
//
// The tab strip knows nothing of pages: captions come from SetPageNames, colour and hint text from
// the callbacks the main window sets.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTabBar>

#include <functional>

namespace korvo {

class TPageTabs : public QTabBar {
    Q_OBJECT

public:
    // Height of every tab in pixels.
    static constexpr int kTabHeight = 16;
    // The hint's tip lies this far left of the tab's top right corner.
    static constexpr int kHintInset = 16;

    explicit TPageTabs(QWidget* parent = nullptr);

    // The caption of page index for menus: its name, after "index + 1: " when withNumber is set.
    [[nodiscard]] static QString PageCaption(const QString& pageName, int index, bool withNumber);
    // The caption of its tab: the menu caption and one blank.
    [[nodiscard]] static QString TabCaption(const QString& pageName, int index, bool withNumber);
    // The caption tab index shows (TabCaption of its page, "&" as typed).
    [[nodiscard]] QString Caption(int index) const;

    // Makes one tab per name (adding or removing tabs at the end, which may change the current
    // tab) and captions them.
    void SetPageNames(const QStringList& names, bool withNumbers);

    // Whether the page of a tab holds an object of the highlighted parent/child family while the
    // family display is on: its caption is drawn in blue. Unset: black.
    std::function<bool(int index)> HighlightsFamily;
    // The extended description of the page of a tab, shown as its hint. Unset: no hints.
    std::function<QString(int index)> PageDescription;

    // The tab whose hint shows, or -1.
    [[nodiscard]] int HintTab() const { return hintTab_; }
    // Where the hint's tip is, in screen coordinates (while a hint shows).
    [[nodiscard]] QPoint HintAnchor() const { return hintAnchor_; }
    [[nodiscard]] QString HintText() const { return hintText_; }
    void HideHint();

    // Whether the whole of a tab can be seen between the scroll buttons.
    [[nodiscard]] bool TabFullyVisible(int index) const;

signals:
    // The right button went down on a tab, which is now the current one: the tab pop-up opens at
    // the point (screen coordinates).
    void PopupRequested(int index, QPoint globalPos);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scrolls so that the neighbours of the current tab can be seen, as far as room allows.
    void KeepNeighboursVisible();
    // The part of the strip where tabs can be seen: the strip without its scroll buttons.
    [[nodiscard]] QRect TabArea() const;

    int lastMoveTab_ = -1; // the tab the mouse was last over; -1 outside
    int hintTab_ = -1;
    QPoint hintAnchor_;
    QString hintText_;
    bool ignoreNextMove_ = false;
    bool keepingNeighbours_ = false;
};

} // namespace korvo
