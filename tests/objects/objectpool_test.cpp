// The pool that drawing objects and their points live in: block sizes, alignment, reuse, and
// objects made and freed through it.
#include "objects/objectpool.h"

#include "objects/element.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace korvo {
namespace {

TEST(ObjectPoolTest, BlocksAreAlignedDistinctAndReusedBySize) {
    ObjectPool pool;
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::set<std::uintptr_t> starts;
    for (std::size_t size : {1u, 8u, 16u, 17u, 56u, 280u, 1024u, 1025u, 5000u}) {
        for (int i = 0; i < 300; ++i) {
            void* p = pool.Allocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::kGranule, 0u) << size;
            std::memset(p, 0xA5, size); // the whole block is usable
            EXPECT_TRUE(starts.insert(reinterpret_cast<std::uintptr_t>(p)).second) << size;
            blocks.emplace_back(p, size);
        }
    }
    // 300 blocks of 1,024 bytes need more than one chunk.
    EXPECT_GT(pool.Bytes(), 4 * ObjectPool::kChunkSize);
    const auto [freed, freedSize] = blocks[310]; // a 16-byte block
    pool.Release(freed, freedSize);
    EXPECT_EQ(pool.Allocate(9), freed); // same size class: the freed block comes back
    blocks[310].second = 9;
    for (const auto& [p, size] : blocks) {
        pool.Release(p, size);
    }
    const std::size_t bytes = pool.Bytes();
    for (auto& [p, size] : blocks) {
        p = pool.Allocate(size); // all from the free lists or the heap: no new chunk
    }
    EXPECT_EQ(pool.Bytes(), bytes);
    for (const auto& [p, size] : blocks) {
        pool.Release(p, size);
    }
}

TEST(ObjectPoolTest, ObjectsAndPointsOfEveryKindAreMadeAndFreedThroughIt) {
    for (int round = 0; round < 3; ++round) {
        TElementList objects;
        for (std::uint8_t code = 0; code <= tcDimension; ++code) {
            if (TElementPtr e = CreateElement(code)) {
                objects.push_back(std::move(e));
            }
            if (TElementPtr e = CreateElementToRead(code)) {
                objects.push_back(std::move(e));
            }
        }
        auto line = std::make_unique<TElemPolyline>();
        for (int i = 0; i < 100; ++i) {
            AppendPoint(line->Points, {float(i), float(-i)});
        }
        EXPECT_EQ(line->Points[99]->Y, -99.0f);
        objects.push_back(std::move(line));
        EXPECT_EQ(objects.size(), 2u * 14u + 1u); // 14 kinds, code 13 unused
    }
}

} // namespace
} // namespace korvo
