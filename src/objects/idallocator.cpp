/*
 * Picture keys count up from the last one handed out, wrap from kMaxImageId to 1 and skip any key
 * in the used set. Unique ids count on from a random start, and Ids() holds the one shared pair of
 * counters.
 */
#include "objects/idallocator.h"

#include <QRandomGenerator>

namespace korvo {

std::uint32_t ImageIdCounter::New() {
    do {
        last_ = last_ >= kMaxImageId ? 1 : last_ + 1;
    } while (used_.contains(last_));
    used_.insert(last_);
    return last_;
}

std::uint32_t ImageIdCounter::Claim(std::uint32_t stored) {
    if (stored == 0 || stored > kMaxImageId || !used_.insert(stored).second) {
        return New();
    }
    return stored;
}

std::int32_t UniqueIdCounter::New() {
    if (last_ <= 0) {
        // A counter that has not yet started begins at a random value in the lower half of the
        // range, so the first id is at least 1.
        last_ = static_cast<std::int32_t>(QRandomGenerator::global()->bounded(kMaxUniqueId / 2));
    }
    last_ = last_ >= kMaxUniqueId ? 1 : last_ + 1;
    return last_;
}

void UniqueIdCounter::Note(std::int32_t id) {
    if (id > last_) {
        last_ = id;
    }
}

IdAllocator& Ids() {
    static IdAllocator ids;
    return ids;
}

} // namespace korvo
