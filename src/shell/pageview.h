// TPageView: the scrolling drawing area that shows the current page. Its viewport is the client in
// which the page's virtual control lies at minus the scroll position; outside the sheet it shows
// grey. It paints through a back buffer of the viewport's size, and translates the mouse events
// and keys of its viewport into the page's pointer and key events (viewport pixels are the page's
// device pixels), which the page hands to the tool of its drawing mode.
//
// While the page's tool draws drag images (TEditor::HasOverlay), the view keeps the scene (ground
// and page) in a picture of its own, rendered once and again only where the page invalidates it,
// and every paint draws the images over a copy of it: a drag frame draws no object.
//
// The view also serves the page's pointer notifications: the cursor shape (OnCursor) and the
// move sent again after an auto-scroll step (OnAutoScrolled); and it ends a gesture whose mouse
// the window lost (focus gone, a modal box opened, the program left the foreground, or a press
// while the page still counts the left button as held), and keeps the mouse while pasted objects
// float.
#pragma once

#include "editor/pagehost.h"
#include "editor/tools/pagecursor.h"
#include "shell/cursors.h"

#include <QAbstractScrollArea>

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <functional>

#include <memory>

class QMimeData;

namespace korvo {

class TEditor;
struct PointerEvent;

class TPageView : public QAbstractScrollArea, public PageHost {
    Q_OBJECT

public:
    // Pixels scrolled by one line step of either scroll bar.
    static constexpr int kScrollStep = 40;
    // Ground of the drawing area outside the sheet.
    static constexpr TColor kGroundColour = 0x808080;

    explicit TPageView(QWidget* parent = nullptr);
    ~TPageView() override;

    // Shows a page (null: none). The view does not own it; show another page or null before the
    // page is destroyed. The page's remembered scroll position is restored. While the view shows
    // the page it serves the page's OnCursor and OnAutoScrolled.
    void SetPage(TEditor* page);
    [[nodiscard]] TEditor* Page() const { return page_; }

    // Zooms by 1.2 in or out around a device point: the page point there ends at the centre of
    // the client and the mouse cursor follows it. Nothing happens while the left button is held
    // or at the limit (30 in, 0.05 out). True when the zoom changed.
    bool WheelZoom(bool in, QPoint cursorDevice);
    // The wheel over the page zooms through WheelZoom unless switched off (the main window may
    // handle PageWheel itself).
    void SetWheelZooms(bool on) { wheelZooms_ = on; }

    // Scroll ranges and position follow the page after its sheet size or zoom changed elsewhere.
    void SyncToPage();

    // The cursor over the drawing area takes the shape (the page's OnCursor).
    void ShowCursor(PageCursor cursor);
    [[nodiscard]] PageCursor CursorShown() const { return cursorShown_; }
    // A mouse move at the cursor's present position is sent to the page after a pause of
    // kResendDelayMs (the page's OnAutoScrolled), so that the drag images follow the scrolled view.
    static constexpr int kResendDelayMs = 5;
    void ResendMouseMoveLater();
    // The page's gesture lost its mouse: the tool aborts it, and the page no longer counts the left
    // button as held. Nothing happens while the left button is not held.
    void AbortGesture();
    // While pasted or duplicated objects float the viewport keeps the mouse (every mouse event
    // comes to it, wherever the cursor is); the mouse is let go when the placement ends.
    void SyncMouseGrab();

    // --- PageHost --------------------------------------------------------------------------------
    [[nodiscard]] QSize ClientSize() const override;
    [[nodiscard]] QSize FullClientSize() const override;
    void ControlSizeChanged() override;
    [[nodiscard]] TPoint ScrollPosition() const override;
    void SetScrollPosition(TPoint position) override;
    void InvalidateDeviceRect(const TRect& deviceRect) override;
    void Repaint() override;
    void OverlayChanged() override;

    // Drags from the library panel: whether the page takes a drag (its data and source); every
    // drag-over at a device point of the drawing area (the first reads the objects in, the others
    // move them; false: the drag is refused here); the drag leaving the page or cancelled; the drop
    // (true when something was placed).
    std::function<bool(const QMimeData& data, const QObject* source)> AcceptsDrop;
    std::function<bool(const QMimeData& data, QPoint device, Qt::KeyboardModifiers modifiers)> OnDragOver;
    std::function<void()> OnDragLeave;
    std::function<bool(const QMimeData& data, QPoint device)> OnDrop;
    // After each paint of a page.
    std::function<void()> OnPainted;

signals:
    // One notch of the wheel over the page (up: away from the user).
    void PageWheel(bool up, QPoint device, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateScrollRanges();
    // Paints the ground and the page into the image within the rectangle (viewport pixels).
    void RenderScene(QImage& target, const QRect& area);
    // The whole scene must be rendered again before drag images are drawn over it.
    void InvalidateScene();
    // Hands a mouse event to the page; the mouse grab follows the page's mode afterwards.
    void Deliver(QMouseEvent& event, void (TEditor::*handler)(const PointerEvent&));
    // Installs and removes the page notifications the view serves.
    void AttachNotifications();
    void DetachNotifications();

    TEditor* page_ = nullptr;
    QImage buffer_;
    // The scene under the drag images, and what of it must be rendered again.
    QImage scene_;
    QRegion sceneDirty_;
    std::unique_ptr<TPageCursors> cursors_;
    PageCursor cursorShown_ = PageCursor::Default;
    // Buttons and keys of the last mouse event, for the moves sent again after an auto-scroll.
    Qt::MouseButtons lastButtons_;
    Qt::KeyboardModifiers lastModifiers_;
    bool grabbing_ = false;
    // A modal box blocks the window; the program is not in the foreground.
    bool blocked_ = false;
    bool inactive_ = false;
    bool wheelZooms_ = true;
    bool updatingRanges_ = false;
    int wheelRemainder_ = 0;
};

} // namespace korvo
