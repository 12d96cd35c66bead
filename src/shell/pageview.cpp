#include "shell/pageview.h"

#include "editor/page.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

constexpr double kWheelStep = 1.2;
// Angle delta of one wheel notch.
constexpr int kNotch = 120;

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

TPageView::TPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    UpdateScrollRanges();
}

TPageView::~TPageView() {
    if (page_ != nullptr) {
        page_->SetHost(nullptr);
    }
}

void TPageView::SetPage(TEditor* page) {
    if (page == page_) {
        return;
    }
    if (page_ != nullptr) {
        page_->SetHost(nullptr);
    }
    page_ = page;
    if (page_ != nullptr) {
        // Taken before the scroll bars follow the new sheet, which may move them.
        const TPoint remembered{page_->ScrollX, page_->ScrollY};
        page_->SetHost(this);
        State().View.ZoomX = page_->Zoom;
        State().View.ZoomY = page_->Zoom;
        UpdateScrollRanges();
        page_->SetScrollPosition(remembered);
    } else {
        UpdateScrollRanges();
    }
    viewport()->update();
}

void TPageView::SyncToPage() {
    UpdateScrollRanges();
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
    }
    viewport()->update();
}

void TPageView::UpdateScrollRanges() {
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
    bool needH = control.width() > full.width();
    bool needV = control.height() > full.height();
    if (needH && !needV) {
        needV = control.height() > full.height() - h->sizeHint().height();
    }
    if (needV && !needH) {
        needH = control.width() > full.width() - v->sizeHint().width();
    }
    const Qt::ScrollBarPolicy hPolicy = needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy vPolicy = needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != hPolicy) {
        setHorizontalScrollBarPolicy(hPolicy);
    }
    if (verticalScrollBarPolicy() != vPolicy) {
        setVerticalScrollBarPolicy(vPolicy);
    }
    const QSize client = viewport()->size();
    h->setPageStep(std::max(1, client.width()));
    v->setPageStep(std::max(1, client.height()));
    h->setRange(0, std::max(0, control.width() - client.width()));
    v->setRange(0, std::max(0, control.height() - client.height()));
    updatingRanges_ = false;
}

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
    return viewport()->size();
}

QSize TPageView::FullClientSize() const {
    return maximumViewportSize();
}

void TPageView::ControlSizeChanged() {
    UpdateScrollRanges();
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
    }
}

TPoint TPageView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TPageView::SetScrollPosition(TPoint position) {
    UpdateScrollRanges();
    horizontalScrollBar()->setValue(position.X);
    verticalScrollBar()->setValue(position.Y);
}

void TPageView::InvalidateDeviceRect(const TRect& r) {
    const TRect n = NormalizeRect(r);
    viewport()->update(QRect(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top));
}

void TPageView::Repaint() {
    UpdateScrollRanges();
    viewport()->update();
}

// --- Events -------------------------------------------------------------------------------------

void TPageView::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect() & viewport()->rect();
    if (area.isEmpty()) {
        return;
    }
    if (buffer_.size() != viewport()->size()) {
        buffer_ = QImage(viewport()->size(), QImage::Format_RGB32);
    }
    {
        Canvas canvas(buffer_);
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
            canvas.FillRect({clip.Left, top, std::clamp(control.Left, clip.Left, clip.Right), bottom},
                            ground);
            canvas.FillRect({std::clamp(control.Right, clip.Left, clip.Right), top, clip.Right, bottom},
                            ground);
        }
        if (page_ != nullptr) {
            page_->Paint(canvas, clip);
        }
    }
    QPainter painter(viewport());
    painter.drawImage(area.topLeft(), buffer_, area);
}

void TPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ControlSizeChanged();
}

void TPageView::scrollContentsBy(int dx, int dy) {
    if (page_ != nullptr) {
        page_->SyncScrollFromHost();
        if (page_->OnRulersChanged) {
            page_->OnRulersChanged(dx != 0, dy != 0);
        }
    }
    viewport()->update();
}

void TPageView::mousePressEvent(QMouseEvent* event) {
    if (page_ != nullptr) {
        page_->PointerPress(ToPointerEvent(*page_, *event));
    }
}

void TPageView::mouseMoveEvent(QMouseEvent* event) {
    if (page_ != nullptr) {
        page_->PointerMove(ToPointerEvent(*page_, *event));
    }
}

void TPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (page_ != nullptr) {
        page_->PointerRelease(ToPointerEvent(*page_, *event));
    }
}

void TPageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (page_ != nullptr) {
        page_->PointerDoubleClick(ToPointerEvent(*page_, *event));
    }
}

void TPageView::keyPressEvent(QKeyEvent* event) {
    if (page_ != nullptr && page_->KeyPress({event->key(), event->modifiers()})) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TPageView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (event->buttons() & Qt::LeftButton) {
        wheelRemainder_ = 0;
        return;
    }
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
                const TPoint moved = page_->PageToDevice(point);
                device = QPoint(moved.X, moved.Y);
            }
        }
    }
}

} // namespace korvo
