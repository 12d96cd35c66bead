// The sort dialog (PageSortDialog): the page names in the current order in a multi-select list
// that the user reorders by dragging. The list tracks which page each row stands for, so pages of
// the same name stay apart; after OK, Order() tells the window the new order of its pages.
#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvo {

class PageSortDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageSortDialog(QWidget* parent = nullptr);

    // Fills the list with the page names, row i standing for page i; nothing selected.
    void SetPageNames(const QStringList& names);
    // For each row from the top, the index of the page it stands for: a permutation of the page
    // indexes that ApplyPermutation (document/pageorder.h) applies to the pages and their tabs.
    [[nodiscard]] const std::vector<int>& Order() const { return rows_; }
    // Moves every selected row by delta rows, as a drag over the list does.
    void MoveSelection(int delta);

    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] QLabel* HintLabel() const { return hint_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the rows' names and selection after a move.
    void ShowRows(const std::vector<bool>& selected);
    [[nodiscard]] std::vector<bool> SelectedRows() const;
    // The row a drag at the point (viewport coordinates) is over: above or below the list the row
    // beyond the visible ones, below the rows of a short list the last row; -1 for an empty list.
    [[nodiscard]] int DragRowAt(QPoint at) const;

    QLabel* hint_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QStringList names_;     // by page index
    std::vector<int> rows_; // page index of each row
    // The row the drag is over now; -1 while no drag runs.
    int dragRow_ = -1;
    // The press that started the drag was kept from the list (it fell on a selected row), so its
    // release is too.
    bool pressTaken_ = false;
};

} // namespace korvo
