// The library panel's widget: the cells of the library page shown, painted from the panel model,
// inside a vertically scrolling box. The pointer highlights the cell under it, shows the
// component's description as a hint and the children of a parent in a preview beside the cell; a
// left drag carries the component and its children to a drawing page or to another cell of the
// panel (which reorders), a right click asks for the pop-up menu.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QTimer;

namespace korvo {

class TLibraryPanel;

// The children of the highlighted parent side by side.
class TLibraryChildPreview : public QWidget {
public:
    TLibraryChildPreview(TLibraryPanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLibraryPanel& panel_;
};

class TLibraryPanelView : public QWidget {
    Q_OBJECT

public:
    TLibraryPanelView(TLibraryPanel& panel, QScrollArea& scroll);

    // The content changed (reordered by a drag): the library page is to be saved.
    std::function<void()> OnChanged;
    // The right button asks for the pop-up menu at a global point.
    std::function<void(QPoint global)> OnPopup;
    // A double click on a cell: the highlighted component's properties.
    std::function<void()> OnEdit;
    // Ctrl with the wheel: -1 the previous, +1 the next library page.
    std::function<void(int step)> OnTurnPage;

    // Lays the cells out for the scroll box's width and sets the panel's height; repaints.
    void Relayout();
    // Scrolls to the end (after a component was added).
    void ScrollToEnd();
    // Hides the hint and the child preview (the pointer left the panel's box).
    void HideHints();
    // While the hint shows, the application looks every kHintCheckMs when it is idle: a pointer
    // outside the panel's scroll box (at a global point) hides the hint and forgets its cell.
    void HideHintsIfAway(QPoint globalCursor);
    static constexpr int kHintCheckMs = 250;

    // A drag from this panel dropped on the cell `target`: the highlighted cell moves there.
    bool DropOnCell(int target);
    [[nodiscard]] int DragSource() const { return dragSource_; }
    [[nodiscard]] bool DropMarkerShown() const { return markerShown_; }
    [[nodiscard]] QLabel* HintLabel() const { return hint_; }

protected:
    // The scroll box's viewport changed its size: the cells follow its width.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartDrag();
    void HoverAt(QPoint p);
    // Shows the drop marker on the target cell, or removes it for -1.
    void MarkDropTarget(int target);
    [[nodiscard]] bool OwnDrag(const QDropEvent& event) const;

    TLibraryPanel& panel_;
    QScrollArea& scroll_;
    QLabel* hint_ = nullptr;
    QTimer* hintCheck_ = nullptr;
    TLibraryChildPreview* preview_ = nullptr;
    int hintCell_ = -1;
    QPoint pressPos_;
    bool dragArmed_ = false;
    bool dragging_ = false;
    int dragSource_ = -1;
    int dropTarget_ = -1;
    QPoint marker_;
    bool markerShown_ = false;
};

} // namespace korvo
