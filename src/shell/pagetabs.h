// The page tabs at the bottom of the drawing area (PageTabs): one tab per page in the order of
// the document's pages, owner-drawn in the old style (white unselected tabs, captions in black, or
// in blue when the page holds an object of the highlighted parent/child family), two scroll
// buttons when the tabs do not fit, a pop-up request on the right button, and the page's extended
// description as a balloon hint over its tab.
//
// The strip keeps its tabs in a plain list with their widths measured once and their positions
// summed once after a change, so that adding, captioning and finding tabs costs the same however
// many pages the document has. It knows nothing of pages: captions come from SetPageNames, colour
// and hint text from the callbacks the main window sets.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;

namespace korvo {

class TPageTabs : public QWidget {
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

    // --- The tabs -----------------------------------------------------------------------------
    // Tab texts hold every "&" doubled (MenuCaptionFromUserText), as menu captions do.
    [[nodiscard]] int count() const { return static_cast<int>(tabs_.size()); }
    [[nodiscard]] QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // Appends a tab; the first tab of an empty strip becomes the current one. Answers its index.
    int addTab(const QString& text);
    // Removes a tab; when it was the current one, the tab that takes its place (or the new last
    // one) becomes current.
    void removeTab(int index);
    // Moves a tab; the current tab stays current.
    void moveTab(int from, int to);
    // The current tab; -1 while there is none.
    [[nodiscard]] int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // Where a tab is drawn (it may lie outside the visible part); an empty rectangle for none.
    [[nodiscard]] QRect tabRect(int index) const;
    // The tab at a point of the strip, or -1.
    [[nodiscard]] int tabAt(QPoint point) const;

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

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // The current tab changed (-1: no tab is left).
    void currentChanged(int index);
    // The right button went down on a tab, which is now the current one: the tab pop-up opens at
    // the point (screen coordinates).
    void PopupRequested(int index, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TTab {
        QString Text;
        mutable int Width = -1; // measured when first needed
    };

    // Measures the tabs that are not measured yet and sums the positions from the first changed
    // tab on.
    void EnsureLayout() const;
    // The tabs from index on moved: their positions are summed again when next needed.
    void Invalidate(int index);
    [[nodiscard]] int TotalWidth() const;
    // Whether the tabs are wider than the strip.
    [[nodiscard]] bool NeedsScrolling() const;
    // The part of the strip where tabs can be seen: the strip without its scroll buttons.
    [[nodiscard]] QRect TabArea() const;
    // The scroll buttons show when the tabs do not fit, and are enabled while there is more to see.
    void UpdateScrollButtons();
    void ScrollTo(int offset);
    // One tab further to the left or right.
    void ScrollStep(bool right);
    // Scrolls so that the current tab and, as far as room allows, its neighbours can be seen.
    void KeepNeighboursVisible();

    std::vector<TTab> tabs_;
    // Left edge of each tab on the unscrolled strip; valid below layoutFrom_.
    mutable std::vector<int> left_;
    mutable int layoutFrom_ = 0;
    int current_ = -1;
    int scroll_ = 0; // pixels of the strip scrolled off to the left
    // The scroll buttons are brought up to date before the strip is next drawn or scrolled.
    bool buttonsDirty_ = true;
    QToolButton* scrollLeft_ = nullptr;
    QToolButton* scrollRight_ = nullptr;

    int lastMoveTab_ = -1; // the tab the mouse was last over; -1 outside
    int hintTab_ = -1;
    QPoint hintAnchor_;
    QString hintText_;
    bool ignoreNextMove_ = false;
};

} // namespace korvo
