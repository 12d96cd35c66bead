/*
 * Index arithmetic for the page list: clamped insert positions, permutation checks and lookups,
 * and the sort list's row moves. Out-of-range input is clamped, answered with false or -1, or
 * ignored.
 */
#include "document/pageorder.h"

#include <algorithm>

namespace korvo {

int InsertTargetIndex(TInsertPosition position, int pageNumber, int pageCount) {
    const int count = std::max(pageCount, 0);
    // Example: Before with pageNumber 5 and pageCount 3 clamps the number to 3 and gives index 2.
    // With no pages at all, every choice gives 0.
    const int number = std::clamp(pageNumber, 1, std::max(count, 1));
    switch (position) {
    case TInsertPosition::First:
        return 0;
    case TInsertPosition::Last:
        return count;
    case TInsertPosition::Before:
        return std::min(number - 1, count);
    case TInsertPosition::After:
        return std::min(number, count);
    }
    return count;
}

bool IsPermutation(const std::vector<int>& order, std::size_t count) {
    if (order.size() != count) {
        return false;
    }
    // One flag per index catches duplicates; together with the size check, no duplicates means
    // every index appears.
    std::vector<bool> seen(count, false);
    for (const int index : order) {
        if (index < 0 || static_cast<std::size_t>(index) >= count || seen[static_cast<std::size_t>(index)]) {
            return false;
        }
        seen[static_cast<std::size_t>(index)] = true;
    }
    return true;
}

int IndexAfterPermutation(const std::vector<int>& order, int oldIndex) {
    const auto found = std::find(order.begin(), order.end(), oldIndex);
    // order[i] is the old index that now sits at i, so with order {2,0,1} old index 0 ends at 1.
    return found != order.end() ? static_cast<int>(found - order.begin()) : -1;
}

void MoveSelectedRows(std::vector<int>& rows, std::vector<bool>& selected, int delta) {
    const int count = static_cast<int>(rows.size());
    if (delta == 0 || selected.size() != rows.size()) {
        return;
    }
    if (delta > 0) {
        int limit = count - 1; // the lowest place still free at the end
        for (int i = count - 1; i >= 0; --i) {
            if (!selected[static_cast<std::size_t>(i)]) {
                continue;
            }
            // The target never falls below i, so no row moves up. Example: four rows with rows 1
            // and 2 selected and delta 5. Row 2 goes to 3 and the limit becomes 2, then row 1 goes
            // to 2, giving the order 0,3,1,2.
            const int target = std::max(i, std::min(i + delta, limit));
            MoveItem(rows, i, target);
            MoveItem(selected, i, target);
            limit = target - 1;
        }
    } else {
        int limit = 0; // the highest place still free at the start
        for (int i = 0; i < count; ++i) {
            if (!selected[static_cast<std::size_t>(i)]) {
                continue;
            }
            const int target = std::min(i, std::max(i + delta, limit));
            MoveItem(rows, i, target);
            MoveItem(selected, i, target);
            limit = target + 1;
        }
    }
}

} // namespace korvo
