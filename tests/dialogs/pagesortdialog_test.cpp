/*
 * Drives the page sort dialog with mouse presses, moves and releases on its list viewport, then
 * checks the shown names, the selected rows and Order(). In Order(), entry i is the original index
 * of the page now at row i. The fixture shows five names, two of them equal, so the checks prove
 * that pages are tracked by index and not by name. A drag moves every selected row by the same
 * distance, clamped at either end. One test passes Order() to ApplyPermutation to reorder real
 * pages.
 */
#include "dialogs/pagesortdialog.h"

#include "dialog_events.h"
#include "document/pageorder.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <vector>

namespace korvo {
namespace {

class PageSortDialogTest : public testing::Test {
protected:
    // The dialog is shown and laid out first, so visualItemRect returns the row positions that
    // every press and move aims at.
    void SetUp() override {
        dialog_.SetPageNames(names_);
        test::ShowLaidOut(&dialog_);
        list_ = dialog_.List();
        ASSERT_EQ(list_->count(), 5);
    }
    // Centre of a row in viewport coordinates, since the events are sent to the viewport and not
    // to the list.
    QPoint RowCentre(int row) const { return list_->visualItemRect(list_->item(row)).center(); }
    // A press and release at one point with no move between: a plain click selects that row alone,
    // and with Control it adds the row to the selection.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::Press(list_->viewport(), RowCentre(row), modifiers);
        test::Release(list_->viewport(), RowCentre(row), modifiers);
    }
    // Presses on one row, drags over the rows given and lets go on the last.
    void Drag(int from, std::initializer_list<int> over) {
        QWidget* viewport = list_->viewport();
        test::Press(viewport, RowCentre(from));
        // With an empty list of rows to drag over, the release lands on the pressed row itself.
        int last = from;
        for (const int row : over) {
            test::MoveHeld(viewport, RowCentre(row));
            last = row;
        }
        test::Release(viewport, RowCentre(last));
    }
    QStringList Shown() const {
        QStringList shown;
        for (int r = 0; r < list_->count(); ++r) {
            shown << list_->item(r)->text();
        }
        return shown;
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int r = 0; r < list_->count(); ++r) {
            if (list_->item(r)->isSelected()) {
                rows.push_back(r);
            }
        }
        return rows;
    }

    // "Power" sits at indices 1 and 3, so only an index-based order can tell the two pages apart.
    const QStringList names_{QStringLiteral("Main"), QStringLiteral("Power"), QStringLiteral("Relay"),
                             QStringLiteral("Power"), QStringLiteral("IO")};
    PageSortDialog dialog_;
    QListWidget* list_ = nullptr;
};

TEST_F(PageSortDialogTest, EnglishTexts) {
    // ScopedValue holds State().LanguageIndex at 1 for this test, and the texts below are the ones
    // expected under that index.
    const ScopedValue english(State().LanguageIndex, 1);
    // A fresh dialog, built after the language is set, is used instead of the fixture's dialog_,
    // which was built before.
    PageSortDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sort pages"));
    // The label's buddy makes "&&" show as a single "&".
    EXPECT_EQ(dialog.HintLabel()->text(), QStringLiteral("Use drag && drop to sort list:"));
    EXPECT_EQ(dialog.HintLabel()->buddy(), dialog.List());
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("&Cancel"));
    // Extended selection is what lets ClickRow with Control add a second row in the other tests.
    EXPECT_EQ(dialog.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(PageSortDialogTest, DragMovesEverySelectedRowAndKeepsPagesOfEqualNames) {
    ClickRow(1);
    ClickRow(3, Qt::ControlModifier);
    ASSERT_EQ(SelectedRows(), (std::vector<int>{1, 3}));

    // Rows 1 and 3 each move one down, to 2 and 4, so Relay moves up to row 1 and IO moves up to
    // row 3.
    Drag(1, {2}); // both selected rows one down
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Main"), QStringLiteral("Relay"), QStringLiteral("Power"),
                                    QStringLiteral("IO"), QStringLiteral("Power")}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 4}));
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{0, 2, 1, 4, 3}));

    // Rows 2 and 4 move two up, to 0 and 2: Order becomes {1, 0, 3, 2, 4}.
    Drag(2, {1, 0}); // two up: each selected row moves by the same distance
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{1, 0, 3, 2, 4}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    // Row 0 cannot go higher and stays, while row 2 moves to 1: Order becomes {1, 3, 0, 2, 4}.
    Drag(2, {1}); // one more up: the first row stays at the start, the other moves
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{1, 3, 0, 2, 4}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1}));

    // The pages follow the permutation: both pages named "Power" are there, each once.
    std::vector<std::unique_ptr<int>> pages;
    for (int i = 0; i < 5; ++i) {
        pages.push_back(std::make_unique<int>(i));
    }
    // Page i takes the old page at Order()[i], so the ids read back must equal Order() itself.
    ASSERT_TRUE(ApplyPermutation(pages, dialog_.Order()));
    std::vector<int> pageIds;
    for (const auto& page : pages) {
        pageIds.push_back(*page);
    }
    EXPECT_EQ(pageIds, (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST_F(PageSortDialogTest, PressOnAnUnselectedRowDragsThatRowAlone) {
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    // Row 4 moves two up to row 2, and Relay and the second Power shift down to rows 3 and 4.
    Drag(4, {3, 2}); // row 4 was not selected: the press selects it alone
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Main"), QStringLiteral("Power"), QStringLiteral("IO"),
                                    QStringLiteral("Relay"), QStringLiteral("Power")}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{0, 1, 4, 2, 3}));
}

TEST_F(PageSortDialogTest, DragBeyondTheEndStopsThere) {
    ClickRow(3);
    ClickRow(4, Qt::ControlModifier);
    // Rows 3 and 4 move two up to rows 1 and 2: Order becomes {0, 3, 4, 1, 2}.
    Drag(3, {1});
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{0, 3, 4, 1, 2}));
    // Row 1 would reach 4 and row 2 would reach 5, past the last index 4, so the pair stops at
    // rows 3 and 4 and the identity order comes back.
    Drag(1, {4}); // three down: both stop at the end in their order
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
}

TEST_F(PageSortDialogTest, DragBelowTheRowsGoesToTheEnd) {
    ClickRow(0);
    QWidget* viewport = list_->viewport();
    test::Press(viewport, RowCentre(0));
    // A point 40 pixels below the viewport is under no row, and the selected first page goes to
    // the last row.
    test::MoveHeld(viewport, QPoint(RowCentre(0).x(), viewport->height() + 40));
    test::Release(viewport, QPoint(RowCentre(0).x(), viewport->height() + 40));
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(PageSortDialogLongListTest, DragPastTheVisibleRowsScrollsOnByOne) {
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        names << QStringLiteral("Page %1").arg(i + 1);
    }
    PageSortDialog dialog;
    dialog.SetPageNames(names);
    // At 200 by 200 most of the 60 rows are hidden, as the asserts below confirm.
    dialog.resize(200, 200);
    test::ShowLaidOut(&dialog);
    QListWidget* list = dialog.List();
    QWidget* viewport = list->viewport();
    const QModelIndex lastVisible = list->indexAt(QPoint(5, viewport->height() - 1));
    ASSERT_TRUE(lastVisible.isValid());
    ASSERT_LT(lastVisible.row(), 59);

    const QPoint first = list->visualItemRect(list->item(0)).center();
    // The click selects row 0, and the second press starts a drag on that selected row.
    test::Press(viewport, first);
    test::Release(viewport, first);
    test::Press(viewport, first);
    // Each move below the list takes the first page one row past the bottom row and scrolls on.
    int row = 0;
    for (int step = 0; step < 3; ++step) {
        // The bottom row is read again before each move, because each move scrolls the list.
        const int bottomRow = list->indexAt(QPoint(5, viewport->height() - 1)).row();
        test::MoveHeld(viewport, QPoint(first.x(), viewport->height() + 5 + step));
        // IndexAfterPermutation gives the row that original page 0 now holds.
        row = IndexAfterPermutation(dialog.Order(), 0);
        EXPECT_EQ(row, bottomRow + 1);
        EXPECT_TRUE(viewport->rect().intersects(list->visualItemRect(list->item(row))));
    }
    test::Release(viewport, QPoint(first.x(), viewport->height() + 7));
    // After three steps the page is past the first bottom row by more than two rows, so the list
    // scrolled on each step.
    EXPECT_GT(row, lastVisible.row() + 2);
    EXPECT_TRUE(list->item(row)->isSelected());
}

TEST_F(PageSortDialogTest, NewNamesStartFromThePagesOrder) {
    ClickRow(0);
    Drag(0, {2});
    // New names discard the earlier drag: the order returns to identity and no row stays selected.
    dialog_.SetPageNames({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(dialog_.Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(SelectedRows().empty());
}

} // namespace
} // namespace korvo
