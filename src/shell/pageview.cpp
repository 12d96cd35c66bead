/*
 * Shows one TEditor page inside a scroll area and connects it to the widget. The view is the
 * page's host: the page's scroll position is the scroll bars' values, its size sets their ranges,
 * and Qt mouse, key and wheel events become page calls. Painting goes into a buffer image; while
 * the page has an overlay, a cached scene image is rendered again only where sceneDirty_ marks it,
 * and the overlay is drawn over a copy. SetPage gives the page its host and callbacks before
 * restoring its scroll position, the mouse is grabbed only during floating placement, and drops
 * are decided by callbacks the owner sets.
 */
#include "shell/pageview.h"

#include "editor/page.h"
#include "editor/tools/pagetool.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Each wheel notch multiplies or divides the zoom by this: 1.0 goes to 1.2, then 1.44.
constexpr double kWheelStep = 1.2;
// Angle delta of one wheel notch.
constexpr int kNotch = 120;

// Floor rather than a cast: a pointer at -0.5, outside the viewport, maps to pixel -1, not 0.
PointerEvent ToPointerEvent(const TEditor& page, const QMouseEvent& e) {
    const QPointF p = e.position();
    // Whole device pixels: the pixel the pointer is in.
    PointerEvent event = page.PointerAt({int(std::floor(p.x())), int(std::floor(p.y()))}, e.button(),
                                        e.buttons(), e.modifiers());
    const QPointF global = e.globalPosition();
    event.Global = {int(std::floor(global.x())), int(std::floor(global.y()))};
    return event;
}

} // namespace

// The paint event covers its area from the buffer, so no background is filled first. Mouse
// tracking lets the page see moves with no button down.
TPageView::TPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    UpdateScrollRanges();
    // The program left the foreground: a gesture loses its mouse, and floating objects let it go.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // inactive_ is one of the conditions SyncMouseGrab checks, so the grab is released while
        // the program is in the background.
        inactive_ = state != Qt::ApplicationActive;
        if (inactive_) {
            AbortGesture();
        }
        SyncMouseGrab();
    });
}

// The page's callbacks capture this view, so they and the host pointer are cleared before the view
// goes.
TPageView::~TPageView() {
    if (page_ != nullptr) {
        DetachNotifications();
        page_->SetHost(nullptr);
    }
}

// Both callbacks capture this; DetachNotifications clears them whenever the view lets go of the
// page.
void TPageView::AttachNotifications() {
    page_->OnCursor = [this](PageCursor cursor) { ShowCursor(cursor); };
    // After the page scrolls on its own, a move is sent again so the page sees the pointer at its
    // new page position.
    page_->OnAutoScrolled = [this] { ResendMouseMoveLater(); };
}

void TPageView::DetachNotifications() {
    page_->OnCursor = nullptr;
    page_->OnAutoScrolled = nullptr;
}

// The old page loses its host and callbacks before the new one gets them. The new page's scroll
// position is read first, the ranges are then fitted to its sheet, and the position is restored
// last.
void TPageView::SetPage(TEditor* page) {
    if (page == page_) {
        return;
    }
    if (page_ != nullptr) {
        DetachNotifications();
        page_->SetHost(nullptr);
    }
    page_ = page;
    InvalidateScene();
    if (page_ != nullptr) {
        // Taken before the scroll bars follow the new sheet, which may move them.
        const TPoint remembered{page_->ScrollX, page_->ScrollY};
        page_->SetHost(this);
        AttachNotifications();
        // The page's single zoom is copied into both axes of the view state.
        State().View.ZoomX = page_->Zoom;
        State().View.ZoomY = page_->Zoom;
        UpdateScrollRanges();
        page_->SetScrollPosition(remembered);
    } else {
        UpdateScrollRanges();
    }
    SyncMouseGrab();
    viewport()->update();
}

// Reads everything from the page again: the whole scene is dirty, the ranges are refitted and the
// page takes its scroll position from the bars.
void TPageView::SyncToPage() {
    InvalidateScene();
    UpdateScrollRanges();
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
    }
    viewport()->update();
}

void TPageView::UpdateScrollRanges() {
    // Calls that arrive while the bars are being changed return at once.
    if (updatingRanges_) {
        return;
    }
    updatingRanges_ = true;
    const QSize control = page_ != nullptr ? page_->ControlSize() : QSize();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The bars are shown or hidden here and now (a visible area lays its viewport out at once), so
    // that the client size is right before the page scrolls.
    const QSize full = maximumViewportSize();
    // Showing one bar takes room from the other direction. Example: a full area of 800 by 600, a
    // sheet of 790 by 700 and a 17 px vertical bar: the height needs a vertical bar, which leaves
    // 783 px of width, so a horizontal bar is needed too.
    bool needH = control.width() > full.width();
    bool needV = control.height() > full.height();
    if (needH && !needV) {
        needV = control.height() > full.height() - h->sizeHint().height();
    }
    if (needV && !needH) {
        needH = control.width() > full.width() - v->sizeHint().width();
    }
    // Policies are set only when they change.
    const Qt::ScrollBarPolicy hPolicy = needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy vPolicy = needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != hPolicy) {
        setHorizontalScrollBarPolicy(hPolicy);
    }
    if (verticalScrollBarPolicy() != vPolicy) {
        setVerticalScrollBarPolicy(vPolicy);
    }
    // Read after the policies are set, so the client size reflects the bars now shown.
    const QSize client = viewport()->size();
    h->setPageStep(std::max(1, client.width()));
    v->setPageStep(std::max(1, client.height()));
    // Example: 1000 px of sheet in a 600 px client scroll over 0..400; a sheet smaller than the
    // client gives 0..0.
    h->setRange(0, std::max(0, control.width() - client.width()));
    v->setRange(0, std::max(0, control.height() - client.height()));
    updatingRanges_ = false;
}

// No zoom while the left button is held or at a limit, and a step past a limit stops at it. The
// page point under the cursor is taken before zooming, the page is centred on it, and the system
// cursor moves to where that point now lies when that is inside the visible viewport. Answers
// whether the zoom changed.
bool TPageView::WheelZoom(bool in, QPoint cursorDevice) {
    if (page_ == nullptr || page_->LeftDown) {
        return false;
    }
    const float zoom = page_->Zoom;
    float next;
    if (in) {
        if (zoom >= kMaxZoom) {
            return false;
        }
        next = float(std::min(double(zoom) * kWheelStep, double(kMaxZoom)));
    } else {
        if (zoom <= kMinZoom) {
            return false;
        }
        next = std::max(float(double(zoom) / kWheelStep), kMinZoom);
    }
    const TPointF point = page_->DeviceToPage({cursorDevice.x(), cursorDevice.y()});
    page_->SetZoom(next);
    // The new zoom changes the sheet size, so the ranges are refitted before centring.
    ControlSizeChanged();
    page_->CentreOn(point);
    // The cursor stays on the page point it was over.
    const TPoint device = page_->PageToDevice(point);
    const QPoint target(device.X, device.Y);
    if (viewport()->rect().contains(target) && viewport()->isVisible()) {
        QCursor::setPos(viewport()->mapToGlobal(target));
    }
    viewport()->update();
    return true;
}

// --- PageHost -----------------------------------------------------------------------------------

QSize TPageView::ClientSize() const {
    // The viewport without the visible bars; FullClientSize is the area as if no bars showed.
    return viewport()->size();
}

QSize TPageView::FullClientSize() const {
    return maximumViewportSize();
}

void TPageView::ControlSizeChanged() {
    // The zoom or the sheet changed: the scene is another one.
    InvalidateScene();
    UpdateScrollRanges();
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
    }
}

TPoint TPageView::ScrollPosition() const {
    // The scroll position is the two scroll bars' values.
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TPageView::SetScrollPosition(TPoint position) {
    // Ranges first, so setValue is not clamped to a range left over from an earlier sheet.
    UpdateScrollRanges();
    horizontalScrollBar()->setValue(position.X);
    verticalScrollBar()->setValue(position.Y);
}

void TPageView::InvalidateDeviceRect(const TRect& r) {
    // Normalized so reversed corners still give a positive size; Right and Bottom are exclusive,
    // so the width is Right - Left. The area joins sceneDirty_ for the next scene render.
    const TRect n = NormalizeRect(r);
    const QRect rect(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top);
    sceneDirty_ += rect;
    viewport()->update(rect);
}

void TPageView::Repaint() {
    // Everything is brought up to date: the ranges, the whole scene and the grab state.
    UpdateScrollRanges();
    InvalidateScene();
    SyncMouseGrab();
    viewport()->update();
}

// The scene is not marked dirty: paintEvent copies it and draws the overlay over the copy.
void TPageView::OverlayChanged() {
    // The images may have moved anywhere: the whole client is painted from the scene.
    SyncMouseGrab();
    viewport()->update();
}

void TPageView::InvalidateScene() {
    // The whole viewport and at least 1 by 1, so the region is never empty even before the
    // viewport has a size.
    sceneDirty_ = QRegion(0, 0, std::max(1, viewport()->width()), std::max(1, viewport()->height()));
}

// --- Cursor, moves sent again, lost gestures, mouse grab ------------------------------------------

void TPageView::ShowCursor(PageCursor cursor) {
    if (!cursors_) {
        // The cursor set is made on first use.
        cursors_ = std::make_unique<TPageCursors>();
    }
    cursorShown_ = cursor;
    viewport()->setCursor(cursors_->Cursor(cursor));
}

void TPageView::ResendMouseMoveLater() {
    // The move is built when the timer fires, from the cursor position then and the last buttons
    // and modifiers Deliver saw; a page cleared meanwhile gets nothing.
    QTimer::singleShot(kResendDelayMs, this, [this] {
        if (page_ == nullptr) {
            return;
        }
        const QPoint global = QCursor::pos();
        const QPointF local = viewport()->mapFromGlobal(QPointF(global));
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, lastButtons_,
                         lastModifiers_);
        Deliver(move, &TEditor::PointerMove);
    });
}

void TPageView::AbortGesture() {
    // Only a gesture in progress (LeftDown) is aborted. The tool is told first; then the page and
    // lastButtons_ forget the left button, so a move sent again does not carry it.
    if (page_ == nullptr || !page_->LeftDown) {
        return;
    }
    page_->Tool().Abort();
    // The release will not come: as far as the page knows the button is up.
    page_->LeftDown = false;
    lastButtons_ &= ~Qt::MouseButtons(Qt::LeftButton);
}

void TPageView::SyncMouseGrab() {
    // Grabbed only during floating placement while no modal window blocks, the program is active
    // and the viewport is visible. Comparing with grabbing_ makes grabMouse and releaseMouse run
    // once per change.
    const bool wanted = page_ != nullptr && page_->Mode() == PageMode::FloatingPlacement && !blocked_ &&
                        !inactive_ && viewport()->isVisible();
    if (wanted == grabbing_) {
        return;
    }
    grabbing_ = wanted;
    if (wanted) {
        viewport()->grabMouse();
    } else {
        viewport()->releaseMouse();
    }
}

// --- Events -------------------------------------------------------------------------------------

void TPageView::RenderScene(QImage& target, const QRect& area) {
    Canvas canvas(target);
    // clip's right and bottom are exclusive. Example: area 0..799 by 0..599 and a control from
    // (100,50) to (700,500): rows 0 to 50 and 500 to 600 are filled full width, then columns 0 to
    // 100 and 700 to 800 between rows 50 and 500; the page paints the rest. Clamping keeps each
    // band inside the clip when the control lies partly or wholly outside it.
    const TRect clip{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // Grey where the sheet does not reach: above, below, left and right of the control.
    const TRect control = page_ != nullptr ? page_->ControlRect() : TRect{};
    const CanvasBrush ground{kGroundColour};
    if (control.IsEmpty()) {
        canvas.FillRect(clip, ground);
    } else {
        const int top = std::clamp(control.Top, clip.Top, clip.Bottom);
        const int bottom = std::clamp(control.Bottom, clip.Top, clip.Bottom);
        canvas.FillRect({clip.Left, clip.Top, clip.Right, top}, ground);
        canvas.FillRect({clip.Left, bottom, clip.Right, clip.Bottom}, ground);
        canvas.FillRect({clip.Left, top, std::clamp(control.Left, clip.Left, clip.Right), bottom}, ground);
        canvas.FillRect({std::clamp(control.Right, clip.Left, clip.Right), top, clip.Right, bottom}, ground);
    }
    if (page_ != nullptr) {
        page_->Paint(canvas, clip);
    }
}

void TPageView::paintEvent(QPaintEvent* event) {
    const QRect client = viewport()->rect();
    const QRect area = event->rect() & client;
    if (area.isEmpty()) {
        return;
    }
    // The buffer is allocated again only when the viewport size changes.
    if (buffer_.size() != client.size()) {
        buffer_ = QImage(client.size(), QImage::Format_RGB32);
    }
    if (page_ != nullptr && page_->HasOverlay()) {
        // The scene is rendered where it changed; the images are drawn over a copy of it.
        if (scene_.size() != client.size()) {
            // A new scene image has undefined pixels, so the whole scene is marked dirty.
            scene_ = QImage(client.size(), QImage::Format_RGB32);
            InvalidateScene();
        }
        // The dirty region is reduced to its bounding rectangle, cleared and rendered in one pass.
        const QRect dirty = sceneDirty_.boundingRect() & client;
        sceneDirty_ = QRegion();
        if (!dirty.isEmpty()) {
            RenderScene(scene_, dirty);
        }
        {
            QPainter copy(&buffer_);
            // Source mode copies the scene pixels exactly, replacing the overlay drawn into the
            // buffer before.
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(area.topLeft(), scene_, area);
        }
        Canvas canvas(buffer_);
        page_->PaintOverlay(canvas);
    } else {
        // Nothing is dragged: the page paints straight into the buffer, and the scene picture is
        // rendered anew when drag images begin.
        RenderScene(buffer_, area);
        // The scene image was not updated here, so it is marked stale in full.
        InvalidateScene();
    }
    QPainter painter(viewport());
    painter.drawImage(area.topLeft(), buffer_, area);
    // OnPainted is called only when a page is set and its NoPaint is off.
    if (page_ != nullptr && !page_->NoPaint && OnPainted) {
        OnPainted();
    }
}

void TPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport size changed: the ranges, the page's scroll and the whole scene follow.
    ControlSizeChanged();
    InvalidateScene();
}

void TPageView::scrollContentsBy(int dx, int dy) {
    // Viewport pixels are not shifted: the whole scene is marked dirty and painted from the page's
    // new position, and the rulers learn which axes moved.
    InvalidateScene();
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
        if (page_->OnRulersChanged) {
            page_->OnRulersChanged(dx != 0, dy != 0);
        }
    }
    viewport()->update();
}

void TPageView::Deliver(QMouseEvent& event, void (TEditor::*handler)(const PointerEvent&)) {
    // Each event's buttons and modifiers are kept for ResendMouseMoveLater. While grabbing, a
    // pointer outside the viewport is clamped to the nearest client pixel and the system cursor
    // moves there: x -5 in an 800 px client becomes 0, x 900 becomes 799.
    lastButtons_ = event.buttons();
    lastModifiers_ = event.modifiers();
    if (page_ != nullptr) {
        const QRect client = viewport()->rect();
        const QPoint pixel(int(std::floor(event.position().x())), int(std::floor(event.position().y())));
        if (grabbing_ && !client.isEmpty() && !client.contains(pixel)) {
            // Floating objects keep the mouse in the drawing area: the cursor goes back to the
            // nearest pixel of the client, and the page sees the event there.
            const QPoint inside(std::clamp(pixel.x(), client.left(), client.right()),
                                std::clamp(pixel.y(), client.top(), client.bottom()));
            const QPoint global = viewport()->mapToGlobal(inside);
            QCursor::setPos(global);
            const QMouseEvent kept(event.type(), QPointF(inside), QPointF(global), event.button(),
                                   event.buttons(), event.modifiers());
            (page_->*handler)(ToPointerEvent(*page_, kept));
        } else {
            (page_->*handler)(ToPointerEvent(*page_, event));
        }
    }
    // The grab is checked again after each event, since the page may have changed mode.
    SyncMouseGrab();
}

void TPageView::mousePressEvent(QMouseEvent* event) {
    // A left press while the page still counts the left button as held: the release of the gesture
    // before never came.
    if (event->button() == Qt::LeftButton) {
        AbortGesture();
    }
    Deliver(*event, &TEditor::PointerPress);
}

void TPageView::mouseMoveEvent(QMouseEvent* event) {
    Deliver(*event, &TEditor::PointerMove);
}

void TPageView::mouseReleaseEvent(QMouseEvent* event) {
    Deliver(*event, &TEditor::PointerRelease);
}

void TPageView::mouseDoubleClickEvent(QMouseEvent* event) {
    Deliver(*event, &TEditor::PointerDoubleClick);
}

void TPageView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Losing focus ends a gesture in progress, as its release may never arrive here.
    AbortGesture();
}

bool TPageView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowBlocked:
        // A modal box opened over the window.
        blocked_ = true;
        // A gesture in progress is aborted and the grab released while the modal box blocks;
        // WindowUnblocked lifts only the block.
        AbortGesture();
        SyncMouseGrab();
        break;
    case QEvent::WindowUnblocked:
        blocked_ = false;
        SyncMouseGrab();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

void TPageView::keyPressEvent(QKeyEvent* event) {
    // Keys the page handles may change its mode, so the grab is checked again; other keys go to
    // the scroll area.
    if (page_ != nullptr && page_->KeyPress({event->key(), event->modifiers()})) {
        event->accept();
        SyncMouseGrab();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TPageView::wheelEvent(QWheelEvent* event) {
    event->accept();
    // With the left button held the wheel does nothing, and partial notches are dropped.
    if (event->buttons() & Qt::LeftButton) {
        wheelRemainder_ = 0;
        return;
    }
    // Deltas are summed until a whole notch is reached: a wheel sending 40 per event gives one
    // step on every third event. Each notch emits PageWheel, then zooms when wheel zoom is on.
    wheelRemainder_ += event->angleDelta().y();
    const QPointF p = event->position();
    QPoint device(int(std::floor(p.x())), int(std::floor(p.y())));
    while (std::abs(wheelRemainder_) >= kNotch) {
        const bool up = wheelRemainder_ > 0;
        wheelRemainder_ -= up ? kNotch : -kNotch;
        emit PageWheel(up, device, event->modifiers());
        if (wheelZooms_ && page_ != nullptr) {
            const TPointF point = page_->DeviceToPage({device.x(), device.y()});
            if (WheelZoom(up, device)) {
                // After a zoom the page point under the cursor has moved, so later notches of the
                // same event use its new device position.
                const TPoint moved = page_->PageToDevice(point);
                device = QPoint(moved.X, moved.Y);
            }
        }
    }
}

// --- Drops from the library panel -----------------------------------------------------------------------

void TPageView::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is judged like a move, so the same callbacks decide.
    dragMoveEvent(event);
}

void TPageView::dragMoveEvent(QDragMoveEvent* event) {
    const QPointF p = event->position();
    // Accepted when AcceptsDrop approves the data and OnDragOver, if set, approves the position;
    // without AcceptsDrop every drag is ignored.
    if (AcceptsDrop && AcceptsDrop(*event->mimeData(), event->source()) &&
        (!OnDragOver || OnDragOver(*event->mimeData(), QPoint(int(std::floor(p.x())), int(std::floor(p.y()))),
                                   event->modifiers()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TPageView::dragLeaveEvent(QDragLeaveEvent* event) {
    // OnDragLeave is optional.
    if (OnDragLeave) {
        OnDragLeave();
    }
    event->accept();
}

void TPageView::dropEvent(QDropEvent* event) {
    const QPointF p = event->position();
    // A drop needs AcceptsDrop and OnDrop both set and approving; otherwise it is ignored.
    if (AcceptsDrop && AcceptsDrop(*event->mimeData(), event->source()) && OnDrop &&
        OnDrop(*event->mimeData(), QPoint(int(std::floor(p.x())), int(std::floor(p.y()))))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace korvo
