// The order of the pages of a document: where a new page goes, how the pages are reordered after
// the sort dialog, and how the sort dialog's list moves its selected rows while the user drags.
// Pure functions over indexes; the main window applies them to its page list and tab strip alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvo {

// The choices of the insert-position dialog.
enum class TInsertPosition {
    First,
    Last,
    Before,
    After,
};

// The index a new page takes among pageCount pages: 0 for First, pageCount for Last, the page
// before page number pageNumber (one-based) for Before, the one after it for After. The page
// number is brought into 1..pageCount first; the result lies in 0..pageCount.
[[nodiscard]] int InsertTargetIndex(TInsertPosition position, int pageNumber, int pageCount);

// Moves items[from] to position to, the items between shifting by one. Indexes outside the
// vector leave it unchanged.
template <typename T>
void MoveItem(std::vector<T>& items, int from, int to) {
    const int count = static_cast<int>(items.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    const auto first = items.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

// Whether order holds every index 0..count-1 exactly once.
[[nodiscard]] bool IsPermutation(const std::vector<int>& order, std::size_t count);

// Reorders the items so that the new items[i] is the old items[order[i]]. An order that is not a
// permutation of the items' indexes leaves them unchanged and answers false.
template <typename T>
bool ApplyPermutation(std::vector<T>& items, const std::vector<int>& order) {
    if (!IsPermutation(order, items.size())) {
        return false;
    }
    std::vector<T> reordered;
    reordered.reserve(items.size());
    for (const int from : order) {
        reordered.push_back(std::move(items[static_cast<std::size_t>(from)]));
    }
    items = std::move(reordered);
    return true;
}

// Where the item that stood at oldIndex stands after ApplyPermutation with order; -1 when the
// order does not hold it.
[[nodiscard]] int IndexAfterPermutation(const std::vector<int>& order, int oldIndex);

// The drag of the sort list: every selected row moves by delta rows (down for positive delta).
// Rows are processed from the end of the list when moving down and from the start when moving
// up; a row stops at the end of the list or at the selected row that went before it, so the
// selected rows keep their order and stay selected. rows and selected are parallel (one flag per
// row); a size mismatch leaves both unchanged.
void MoveSelectedRows(std::vector<int>& rows, std::vector<bool>& selected, int delta);

} // namespace korvo
