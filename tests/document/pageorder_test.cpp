/*
 * Checks the page-order helpers on plain vectors: where a new page lands for each insert position,
 * moving one item, applying and inverting a permutation, and dragging a set of selected rows by a
 * distance. Each helper gets hand-built vectors and the results are compared whole, so both the
 * order and the identity of the elements are checked. Invalid input must leave the vector
 * untouched rather than partly changed.
 */
#include "document/pageorder.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace korvo {
namespace {

// Page numbers are 1-based and the result is a 0-based index in 0..pageCount: Before page 3 of 5
// gives 2 and After page 3 gives 3.
TEST(PageOrderTest, InsertTargetIndex) {
    struct Case {
        TInsertPosition position;
        int pageNumber;
        int pageCount;
        int expected;
    };
    using P = TInsertPosition;
    const Case cases[] = {
        {P::First, 3, 5, 0},  {P::Last, 3, 5, 5},
        {P::Before, 1, 5, 0}, // before page 1: the new page comes first
        {P::Before, 3, 5, 2}, {P::After, 3, 5, 3},
        {P::After, 5, 5, 5},  // after the last page is the same as last
        {P::Before, 0, 5, 0}, // numbers outside 1..count are brought into it
        {P::After, 9, 5, 5},  {P::Last, 1, 0, 0},
        {P::After, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The trace prints position, page number and count, so a failing row can be told from the
        // others.
        SCOPED_TRACE(testing::Message() << int(c.position) << " " << c.pageNumber << "/" << c.pageCount);
        EXPECT_EQ(InsertTargetIndex(c.position, c.pageNumber, c.pageCount), c.expected);
    }
    // The two calls are compared with each other rather than with a fixed number.
    EXPECT_EQ(InsertTargetIndex(P::After, 5, 5), InsertTargetIndex(P::Last, 1, 5));
}

TEST(PageOrderTest, MoveItemBothWaysAndOutOfRange) {
    std::vector<int> items{0, 1, 2, 3, 4};
    MoveItem(items, 4, 1); // a new page appended last, moved to its target
    EXPECT_EQ(items, (std::vector<int>{0, 4, 1, 2, 3}));
    // Moving the first item to the last index shifts the items between down by one: {0,4,1,2,3}
    // becomes {4,1,2,3,0}.
    MoveItem(items, 0, 4);
    EXPECT_EQ(items, (std::vector<int>{4, 1, 2, 3, 0}));
    // Indices outside 0..4 in either argument, including -1 and the size 5, are ignored, so the
    // check below finds the vector as it was.
    MoveItem(items, 5, 0);
    MoveItem(items, -1, 0);
    MoveItem(items, 0, 5);
    EXPECT_EQ(items, (std::vector<int>{4, 1, 2, 3, 0}));
}

TEST(PageOrderTest, PermutationKeepsPagesOfEqualNames) {
    // Two pages named alike: the order of the pages themselves decides, so both survive.
    std::vector<QString> pages{QStringLiteral("Power"), QStringLiteral("Main"), QStringLiteral("Power")};
    const std::vector<int> order{2, 0, 1};
    // ApplyPermutation puts old element order[i] at new index i: {Power, Main, Power} with {2,0,1}
    // takes old 2, old 0 and old 1 in that order.
    ASSERT_TRUE(ApplyPermutation(pages, order));
    EXPECT_EQ(pages, (std::vector<QString>{QStringLiteral("Power"), QStringLiteral("Power"),
                                           QStringLiteral("Main")}));
    // IndexAfterPermutation tells where an old index went: old 1 is now at 2 because order[2] is
    // 1; an index that is not in the order gives -1.
    EXPECT_EQ(IndexAfterPermutation(order, 1), 2);
    EXPECT_EQ(IndexAfterPermutation(order, 2), 0);
    EXPECT_EQ(IndexAfterPermutation(order, 7), -1);
}

TEST(PageOrderTest, PermutationSwappingTwoPagesExchangesExactlyThose) {
    // unique_ptr elements cannot be copied, so the pointers at 1 and 3 trading places shows the
    // elements themselves were moved.
    std::vector<std::unique_ptr<int>> pages;
    for (int i = 0; i < 4; ++i) {
        pages.push_back(std::make_unique<int>(i));
    }
    int* const second = pages[1].get();
    int* const fourth = pages[3].get();
    ASSERT_TRUE(ApplyPermutation(pages, {0, 3, 2, 1}));
    EXPECT_EQ(pages[1].get(), fourth);
    EXPECT_EQ(pages[3].get(), second);
    EXPECT_EQ(*pages[0], 0);
    EXPECT_EQ(*pages[2], 2);
}

TEST(PageOrderTest, InvalidPermutationsChangeNothing) {
    const std::vector<int> before{10, 11, 12};
    // Orders of the wrong length, with a repeat, with 3 or -1 out of range, or one too long are
    // each refused with false.
    for (const std::vector<int>& order :
         {std::vector<int>{0, 1}, std::vector<int>{0, 1, 1}, std::vector<int>{0, 1, 3},
          std::vector<int>{-1, 0, 1}, std::vector<int>{0, 1, 2, 3}}) {
        std::vector<int> items = before;
        EXPECT_FALSE(ApplyPermutation(items, order));
        EXPECT_EQ(items, before);
    }
}

// One drag of the selected rows over six rows numbered 0..5.
struct DragCase {
    const char* name;
    std::vector<int> selectedRows; // rows selected before the drag
    // Signed distance in rows; a positive value moves towards the end.
    int delta;
    std::vector<int> rows;          // the order afterwards
    std::vector<int> selectedAfter; // rows selected afterwards
};

TEST(PageOrderTest, MoveSelectedRows) {
    // A distance that would carry a row past either end stops the block there and the rows close
    // up in their order, so {2,4} moved down by 5 ends at {4,5}.
    const DragCase cases[] = {
        {"one row down", {1}, 2, {0, 2, 3, 1, 4, 5}, {3}},
        {"one row up", {4}, -3, {0, 4, 1, 2, 3, 5}, {1}},
        {"two rows down keep their gap", {0, 2}, 1, {1, 0, 3, 2, 4, 5}, {1, 3}},
        {"two rows up keep their gap", {2, 4}, -2, {2, 0, 4, 1, 3, 5}, {0, 2}},
        {"down stops at the end in order", {2, 4}, 5, {0, 1, 3, 5, 2, 4}, {4, 5}},
        {"up stops at the start in order", {1, 3}, -5, {1, 3, 0, 2, 4, 5}, {0, 1}},
        {"a row at the end stays", {5}, 1, {0, 1, 2, 3, 4, 5}, {5}},
        {"rows side by side move together", {2, 3}, 1, {0, 1, 4, 2, 3, 5}, {3, 4}},
        {"no selection", {}, 2, {0, 1, 2, 3, 4, 5}, {}},
        {"no distance", {1, 2}, 0, {0, 1, 2, 3, 4, 5}, {1, 2}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> rows{0, 1, 2, 3, 4, 5};
        // The flags run parallel to the rows and are moved along with them, which is how the
        // selection afterwards is read back below.
        std::vector<bool> selected(rows.size(), false);
        for (const int r : c.selectedRows) {
            selected[static_cast<std::size_t>(r)] = true;
        }
        MoveSelectedRows(rows, selected, c.delta);
        EXPECT_EQ(rows, c.rows);
        std::vector<int> selectedAfter;
        for (std::size_t r = 0; r < selected.size(); ++r) {
            if (selected[r]) {
                selectedAfter.push_back(static_cast<int>(r));
            }
        }
        EXPECT_EQ(selectedAfter, c.selectedAfter);
    }
}

// A selection whose length differs from the rows is refused and the rows stay as they were.
TEST(PageOrderTest, MoveSelectedRowsRefusesMismatchedSelection) {
    std::vector<int> rows{0, 1, 2};
    std::vector<bool> selected{true, false};
    MoveSelectedRows(rows, selected, 1);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace korvo
