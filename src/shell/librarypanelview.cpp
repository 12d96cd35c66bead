/*
 * Shows the cells of a library page, laid out by TLibraryPanel, as a widget inside a QScrollArea
 * whose viewport resizes drive Relayout through an event filter. The panel model answers hit
 * tests, cell geometry and the highlight, and this view turns mouse input into highlight changes,
 * hints and drags. A left press arms a drag and a move past the threshold starts a QDrag carrying
 * the highlighted component's bytes. Drags that come back over this widget show a red marker,
 * auto-scroll and end in Reorder. Hovering shows the description in a tool-tip label and, in a
 * cell's bottom-right corner, a separate window previewing the parent's children; a timer hides
 * both once the cursor leaves the scroll box.
 */
#include "shell/librarypanelview.h"

#include "library/librarydrop.h"
#include "library/librarypanel.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/processstate.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Manhattan distance in pixels the pointer must move with the left button held before a drag
// starts; 2 right and 1 down already gives 3.
constexpr int kDragDistance = 3;
// Height in pixels of the bands at the top and bottom of the visible part in which a drag scrolls
// the box.
constexpr int kAutoScrollZone = 20;
constexpr int kAutoScrollStep = 16;
// Side of the square in a cell's bottom-right corner that opens the child preview.
constexpr int kCornerSize = 16;

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// --- Child preview ----------------------------------------------------------------------------------

TLibraryChildPreview::TLibraryChildPreview(TLibraryPanel& panel, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), panel_(panel) {
    // The preview is a tool-tip window, so showing it never takes keyboard focus away from the
    // main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

// Draws every child of the highlighted parent, scaled to this widget's height, then resizes itself
// to the last child's right edge; the paint that follows the resize computes the same width and
// stops.
void TLibraryChildPreview::paintEvent(QPaintEvent* /*event*/) {
    TElemComponent* parent = panel_.Highlighted();
    Canvas canvas(this);
    QPainter& painter = canvas.Painter();
    painter.fillRect(rect(), ToQColor(kLibraryChildMarker));
    if (parent == nullptr) {
        return;
    }
    const int h = height();
    const double s = panel_.ChildPreviewScale(h);
    double right = 0;
    bool first = true;
    // The family list holds the parent as well, which is skipped.
    for (TElemComponent* child : panel_.HighlightedFamily()) {
        if (child == parent) {
            continue;
        }
        const bool designator = child->ShowDesignator;
        const bool value = child->ShowValue;
        // The labels are switched off so the bounds and the drawing cover the shape alone; both
        // flags are restored after drawing.
        child->ShowDesignator = false;
        child->ShowValue = false;
        const TRectF b = child->GetBounds(&panel_.Page.SharedCanvas());
        // Centres the child vertically in model units: with h 60 and s 2 the height is 30 units,
        // so a child from Top 4 to Bottom 14 gets (30 - 10) / 2 - 4 = 6 and spans 10 to 20.
        const double shiftY = (h / s - (double(b.Bottom) - b.Top)) / 2 - b.Top;
        const TPointF shift{static_cast<float>(6 / s), static_cast<float>(shiftY)};
        if (!first) {
            // The dotted separator sits 10 model units past the previous child's right edge,
            // already in pixels.
            const int x = Round(right + 10 * s);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawLine(x, 2, x, h - 3);
        }
        // The move is temporary; the opposite move after drawing leaves the model as it was.
        child->MoveBy(shift);
        panel_.DrawAtScale(*child, canvas, s);
        right = (double(b.Right) + shift.X) * s;
        child->MoveBy({-shift.X, -shift.Y});
        child->ShowDesignator = designator;
        child->ShowValue = value;
        first = false;
    }
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(width() - 1, 0, width() - 1, h - 1);
    painter.drawLine(0, h - 1, width() - 1, h - 1);
    // The left side is dotted, the side that faces the cell.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(0, 0, 0, h - 1);
    // Example: a last right edge of 87.6 pixels gives 88 + 12 = 100.
    const int wanted = Round(right) + 12;
    if (wanted != width()) {
        resize(wanted, height());
    }
}

// --- Panel --------------------------------------------------------------------------------------------

TLibraryPanelView::TLibraryPanelView(TLibraryPanel& panel, QScrollArea& scroll)
    : QWidget(nullptr), panel_(panel), scroll_(scroll) {
    setObjectName(QStringLiteral("LibraryCells"));
    // Tracking delivers moves without a button held, which hovering needs.
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hint_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    hint_->setObjectName(QStringLiteral("LibraryHint"));
    hint_->setAttribute(Qt::WA_ShowWithoutActivating);
    hint_->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; border: 1px solid black; padding: 1px; }"));
    hint_->hide();
    // While running, the timer checks the global cursor every kHintCheckMs and hides the hint and
    // preview once it is outside the scroll box.
    hintCheck_ = new QTimer(this);
    hintCheck_->setInterval(kHintCheckMs);
    connect(hintCheck_, &QTimer::timeout, this, [this] { HideHintsIfAway(QCursor::pos()); });
    preview_ = new TLibraryChildPreview(panel_, this);
    preview_->setObjectName(QStringLiteral("LibraryChildPreview"));
    preview_->hide();
    scroll_.viewport()->installEventFilter(this);
}

// Returns the base result, so the resize still reaches the viewport.
bool TLibraryPanelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_.viewport() && event->type() == QEvent::Resize) {
        Relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void TLibraryPanelView::Relayout() {
    // The width is at least 1 so the panel never lays out for zero, as with a hidden viewport.
    const int width = std::max(1, scroll_.viewport()->width());
    panel_.SetWidth(width);
    const int grid = panel_.Layout();
    // The height is never below the viewport's, so the background fills the visible part even with
    // few cells.
    setFixedSize(width, std::max(grid, scroll_.viewport()->height()));
    update();
}

void TLibraryPanelView::ScrollToEnd() {
    scroll_.verticalScrollBar()->setValue(scroll_.verticalScrollBar()->maximum());
}

void TLibraryPanelView::HideHints() {
    hint_->hide();
    // Forgetting the cell lets the next hover over that same cell show its hint again.
    hintCell_ = -1;
    preview_->hide();
    hintCheck_->stop();
}

void TLibraryPanelView::HideHintsIfAway(QPoint globalCursor) {
    const QRect box(scroll_.mapToGlobal(QPoint(0, 0)), scroll_.size());
    if (!box.contains(globalCursor)) {
        HideHints();
    }
}

void TLibraryPanelView::paintEvent(QPaintEvent* event) {
    // Each repaint hides the hint; HoverAt shows it again only after the pointer moves into
    // another cell.
    hint_->hide();
    const QRect clip = event->rect();
    {
        const ScopedValue zoomX(State().View.ZoomX, State().View.ZoomX);
        const ScopedValue zoomY(State().View.ZoomY, State().View.ZoomY);
        Canvas canvas(this);
        canvas.Painter().setClipRect(clip);
        canvas.Painter().fillRect(rect(), ToQColor(kLibraryBackground));
        panel_.Paint(canvas, clip.top(), clip.bottom(), height());
    }
    // Drawn after the canvas block ends, on top of the cells; MarkDropTarget invalidates exactly
    // this 10x10 square.
    if (markerShown_) {
        QPainter painter(this);
        painter.fillRect(QRect(marker_, QSize(10, 10)), Qt::red);
    }
}

// Any button changes the highlight, with -1 for a press between cells; the repaint happens only
// when Highlight reports a change.
void TLibraryPanelView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int cell = panel_.CellAt(p.x(), p.y());
    if (panel_.Highlight(cell)) {
        update();
    }
    if (event->button() == Qt::LeftButton && cell >= 0) {
        pressPos_ = p;
        dragArmed_ = true;
        dragSource_ = cell;
    } else if (event->button() == Qt::RightButton && OnPopup) {
        OnPopup(event->globalPosition().toPoint());
    }
}

void TLibraryPanelView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (panel_.CellAt(p.x(), p.y()) != hintCell_) {
        hint_->hide();
    }
    if (event->buttons() & Qt::LeftButton) {
        // Clearing the armed flag first means one press starts at most one drag.
        if (dragArmed_ && (p - pressPos_).manhattanLength() >= kDragDistance) {
            dragArmed_ = false;
            StartDrag();
        }
        return;
    }
    HoverAt(p);
}

void TLibraryPanelView::HoverAt(QPoint p) {
    const int cell = panel_.CellAt(p.x(), p.y());
    if (panel_.Highlight(cell)) {
        update();
        preview_->update();
    }
    if (cell < 0) {
        preview_->hide();
        return;
    }
    const TLibraryCell& layout = panel_.Layouts()[std::size_t(cell)];
    const int columns = panel_.Columns();
    // A cell's top is the bottom of the cell one row up in its column, or 0 in the first row; with
    // 3 columns cell 4 starts at cell 1's bottom.
    const int top = cell >= columns ? panel_.Layouts()[std::size_t(cell - columns)].Bottom : 0;
    // Example: width 190 and 2 columns put column 0's right edge at 95.
    const int right = Round(double(width()) * (layout.Column + 1) / columns);
    // With right 95 and bottom 120 the corner is x at least 79 and y at least 104, and it counts
    // only for a component with children.
    if (p.x() >= right - kCornerSize && p.y() >= layout.Bottom - kCornerSize &&
        !layout.Component->Children().empty()) {
        preview_->resize(std::max(preview_->width(), 12), layout.Bottom - top + 1);
        // The preview opens just right of the cell, level with its top; paintEvent then sets its
        // final width.
        preview_->move(mapToGlobal(QPoint(right, top)));
        preview_->show();
        preview_->update();
    } else {
        preview_->hide();
    }
    if (cell != hintCell_) {
        hintCell_ = cell;
        const QString description = layout.Component->Description;
        if (!description.isEmpty()) {
            const int left = layout.Column * panel_.CellWidth() - 4;
            const int visibleBottom = scroll_.verticalScrollBar()->value() + scroll_.viewport()->height();
            // The hint goes under the cell, or under the visible part when the cell ends below it:
            // scroll value 200 and viewport height 300 cap the y at 501.
            const int y = std::min(layout.Bottom, visibleBottom) + 1;
            hint_->setText(description);
            hint_->adjustSize();
            hint_->move(mapToGlobal(QPoint(left, y)));
            hint_->show();
            hintCheck_->start();
        }
    }
}

void TLibraryPanelView::mouseReleaseEvent(QMouseEvent* /*event*/) {
    dragArmed_ = false;
    dragging_ = false;
}

// Disarms the drag armed by the press that preceded the double click.
void TLibraryPanelView::mouseDoubleClickEvent(QMouseEvent* event) {
    dragArmed_ = false;
    dragging_ = false;
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && panel_.CellAt(p.x(), p.y()) >= 0 && OnEdit) {
        OnEdit();
    }
}

void TLibraryPanelView::leaveEvent(QEvent* /*event*/) {
    dragArmed_ = false;
    HideHints();
}

void TLibraryPanelView::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) && OnTurnPage) {
        // Wheel up, a positive delta, turns to the previous page.
        OnTurnPage(event->angleDelta().y() > 0 ? -1 : 1);
        event->accept();
        return;
    }
    event->ignore(); // the scroll box scrolls
}

void TLibraryPanelView::StartDrag() {
    const QByteArray bytes = panel_.HighlightedBytes();
    if (bytes.isEmpty()) {
        return;
    }
    // A successful drop inside exec moves dragSource_ to the target; exec returns only when the
    // drag ends, and then the marker is removed.
    dragSource_ = panel_.HighlightedIndex();
    dragging_ = true;
    HideHints();
    auto* data = new QMimeData;
    data->setData(LibraryMimeType(), bytes);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    dragging_ = false;
    MarkDropTarget(-1);
}

// Only drags this widget started with the library format are taken, so drops here always reorder.
bool TLibraryPanelView::OwnDrag(const QDropEvent& event) const {
    return event.source() == this && event.mimeData()->hasFormat(LibraryMimeType());
}

void TLibraryPanelView::MarkDropTarget(int target) {
    dropTarget_ = target;
    // No marker appears on the source cell itself.
    const bool shown = target >= 0 && target != dragSource_;
    QPoint at;
    if (shown) {
        const int columns = panel_.Columns();
        const int k = target % columns;
        // With 2 columns, target 3 gives k 1, x = CellWidth + 1 and y just below cell 1; the first
        // row uses the visible top instead.
        const int x = k * panel_.CellWidth() + (k > 0 ? 1 : 0);
        const int y = target >= columns ? panel_.Layouts()[std::size_t(target - columns)].Bottom + 1
                                        : scroll_.verticalScrollBar()->value();
        at = QPoint(x, y);
    }
    // Only the old and new 10x10 squares are repainted, and only when something changed.
    if (shown != markerShown_ || at != marker_) {
        if (markerShown_) {
            update(QRect(marker_, QSize(10, 10)));
        }
        markerShown_ = shown;
        marker_ = at;
        if (shown) {
            update(QRect(marker_, QSize(10, 10)));
        }
    }
}

void TLibraryPanelView::dragEnterEvent(QDragEnterEvent* event) {
    if (OwnDrag(*event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TLibraryPanelView::dragMoveEvent(QDragMoveEvent* event) {
    if (!OwnDrag(*event)) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    // Auto-scrolling near the edges of the visible part.
    QScrollBar* bar = scroll_.verticalScrollBar();
    const int visibleTop = bar->value();
    const int visibleBottom = visibleTop + scroll_.viewport()->height();
    // The marker is cleared before scrolling and set again below for the cell now under the
    // pointer.
    if (p.y() < visibleTop + kAutoScrollZone) {
        MarkDropTarget(-1);
        bar->setValue(bar->value() - kAutoScrollStep);
    } else if (p.y() > visibleBottom - kAutoScrollZone) {
        MarkDropTarget(-1);
        bar->setValue(bar->value() + kAutoScrollStep);
    }
    const int target = panel_.CellAt(p.x(), p.y());
    MarkDropTarget(target);
    // A drop on the source cell or between cells is refused.
    if (target >= 0 && target != dragSource_) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TLibraryPanelView::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    MarkDropTarget(-1);
}

void TLibraryPanelView::dropEvent(QDropEvent* event) {
    if (!OwnDrag(*event)) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    const int target = panel_.CellAt(p.x(), p.y());
    // The marker goes before the reorder, whose Relayout changes the cell geometry.
    MarkDropTarget(-1);
    if (DropOnCell(target)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool TLibraryPanelView::DropOnCell(int target) {
    // The source is the highlighted cell: the drag started from it, and the highlight does not
    // follow the pointer while dragging.
    if (!panel_.Reorder(panel_.HighlightedIndex(), target)) {
        // The highlight and drag source then follow the moved component to its new cell.
        return false;
    }
    panel_.Highlight(target);
    dragSource_ = target;
    Relayout();
    if (OnChanged) {
        OnChanged();
    }
    return true;
}

} // namespace korvo
