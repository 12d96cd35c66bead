/*
 * Sets up the sort dialog, where rows are reordered by a filter on the list's viewport instead of
 * the list's own drag and drop. The list items never move: rows_ maps each row to a page index and
 * names_ holds names by page index. A move hands rows_ and the per-row selection flags to
 * MoveSelectedRows, then ShowRows rewrites every item's text and selection from them. SetPageNames
 * must fill the dialog before use. It resets rows_ to the identity and clears any drag state that
 * the press, move and release handling keeps in dragRow_ and pressTaken_.
 */
#include "dialogs/pagesortdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"
#include "document/pageorder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Blätter sortieren", "Sort pages", "Trier les pages"};
// The label shows one "&" of the two.
constexpr TDialogText kHint{"Liste mit Drag && Drop sortieren:", "Use drag && drop to sort list:",
                            "Triez la liste par glisser && déposer:"};

} // namespace

PageSortDialog::PageSortDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageSortDialog"));
    setWindowTitle(DialogText(kTitle));

    hint_ = new QLabel(DialogText(kHint), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PageList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list's own drag stays off because the event filter does the reordering by rewriting item
    // texts in place.
    list_->setDragEnabled(false);
    // The buddy makes the label read "&&" as one "&".
    hint_->setBuddy(list_);
    // Mouse events on a list arrive at its viewport, not at the list widget, so the filter is
    // installed there.
    list_->viewport()->installEventFilter(this);

    const TDialogButtons dialogButtons = AddOkCancelButtons(*this);
    QDialogButtonBox* buttons = dialogButtons.Box;
    ok_ = dialogButtons.Ok;
    cancel_ = dialogButtons.Cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

void PageSortDialog::SetPageNames(const QStringList& names) {
    names_ = names;
    rows_.resize(static_cast<std::size_t>(names.size()));
    // Rows start as the identity permutation: names {A, B, C} give rows_ {0, 1, 2}, so Order() is
    // unchanged if the user only presses OK.
    std::iota(rows_.begin(), rows_.end(), 0);
    // Clears any drag left over from a previous filling so that a later mouse move does not move
    // rows of the new list.
    dragRow_ = -1;
    pressTaken_ = false;
    list_->clear();
    list_->addItems(names);
}

void PageSortDialog::MoveSelection(int delta) {
    // The selection is read per row before the move and handed to ShowRows after it.
    std::vector<bool> selected = SelectedRows();
    MoveSelectedRows(rows_, selected, delta);
    ShowRows(selected);
}

std::vector<bool> PageSortDialog::SelectedRows() const {
    std::vector<bool> selected(rows_.size(), false);
    // Bounded by both the item count and rows_ so that a mismatch between them cannot index past
    // either.
    for (int r = 0; r < list_->count() && r < static_cast<int>(rows_.size()); ++r) {
        selected[static_cast<std::size_t>(r)] = list_->item(r)->isSelected();
    }
    return selected;
}

void PageSortDialog::ShowRows(const std::vector<bool>& selected) {
    // Blocks the list's signals while every item's text and selection are rewritten, so no
    // selection-change signal fires for each item.
    const QSignalBlocker block(list_);
    for (int r = 0; r < list_->count() && r < static_cast<int>(rows_.size()); ++r) {
        QListWidgetItem* item = list_->item(r);
        // QStringList::value gives an empty string for an index outside names_ instead of failing.
        item->setText(names_.value(rows_[static_cast<std::size_t>(r)]));
        item->setSelected(selected[static_cast<std::size_t>(r)]);
    }
    list_->viewport()->update();
}

int PageSortDialog::DragRowAt(QPoint at) const {
    if (list_->count() == 0) {
        return -1;
    }
    const QWidget* viewport = list_->viewport();
    // Probes at the middle of the viewport so a row is found whatever the pointer's horizontal
    // position.
    const int x = viewport->width() / 2;
    if (at.y() < 0) {
        // Above the list: the row before the first visible one, so that the list scrolls.
        const QModelIndex top = list_->indexAt(QPoint(x, 0));
        // Example: if the first visible row is 5, the answer is 4, and scrolling to it brings the
        // list up one row; at row 0 the answer stays 0.
        return top.isValid() ? std::max(top.row() - 1, 0) : -1;
    }
    // The y is clamped into the viewport so that a pointer below it still finds the last visible
    // row.
    const QModelIndex under = list_->indexAt(QPoint(x, std::min(at.y(), viewport->height() - 1)));
    if (!under.isValid()) {
        return list_->count() - 1; // below the last row of a short list
    }
    // Below the list: the row after the last visible one.
    return at.y() >= viewport->height() ? std::min(under.row() + 1, list_->count() - 1) : under.row();
}

bool PageSortDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        // Presses outside every row are left to the list and start no drag.
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        if (!index.isValid()) {
            return false;
        }
        dragRow_ = index.row();
        // A press on a selected row without modifiers starts dragging the whole selection; any
        // other press selects as the list does and drags what it selected.
        pressTaken_ = mouse->modifiers() == Qt::NoModifier && list_->item(index.row())->isSelected();
        if (pressTaken_) {
            // NoUpdate makes the pressed row current without touching the selection, so every
            // selected row stays selected for the drag.
            list_->setCurrentRow(index.row(), QItemSelectionModel::NoUpdate);
        }
        // Returning true hides the press from the list. A false return lets the list select as
        // usual, while dragRow_ is still recorded, so the drag moves the new selection.
        return pressTaken_;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only moves with the left button held after a press on a row take part in a drag.
        if (dragRow_ < 0 || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        const int row = DragRowAt(mouse->position().toPoint());
        if (row >= 0 && row != dragRow_) {
            // Example: dragRow_ 2 and the pointer over row 5 move the selection by 3, and row 5
            // becomes the drag row.
            MoveSelection(row - dragRow_);
            dragRow_ = row;
            // Scrolling to the row, together with DragRowAt answering one row beyond the visible
            // ones, keeps the list scrolling while the pointer stays outside it.
            list_->scrollToItem(list_->item(row));
        }
        return true; // no band selection while dragging
    }
    case QEvent::MouseButtonRelease: {
        // The release is hidden from the list only when its press was, so the list always sees
        // presses and releases in pairs.
        const bool taken = pressTaken_;
        dragRow_ = -1;
        pressTaken_ = false;
        return taken;
    }
    default:
        return false;
    }
}

} // namespace korvo
