// TPageView: the scrolling drawing area that shows the current page. Its viewport is the client in
// which the page's virtual control lies at minus the scroll position; outside the sheet it shows
// grey. It paints through a back buffer of the viewport's size, and translates the mouse events
// and keys of its viewport into the page's pointer and key events (viewport pixels are the page's
// device pixels), which the page hands to the tool of its drawing mode.
#pragma once

#include "editor/pagehost.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

namespace korvo {

class TEditor;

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
    // page is destroyed. The page's remembered scroll position is restored.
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

    // --- PageHost --------------------------------------------------------------------------------
    [[nodiscard]] QSize ClientSize() const override;
    [[nodiscard]] QSize FullClientSize() const override;
    void ControlSizeChanged() override;
    [[nodiscard]] TPoint ScrollPosition() const override;
    void SetScrollPosition(TPoint position) override;
    void InvalidateDeviceRect(const TRect& deviceRect) override;
    void Repaint() override;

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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollRanges();

    TEditor* page_ = nullptr;
    QImage buffer_;
    bool wheelZooms_ = true;
    bool updatingRanges_ = false;
    int wheelRemainder_ = 0;
};

} // namespace korvo
