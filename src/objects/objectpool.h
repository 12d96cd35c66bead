// Memory for the objects of drawings and their points. A document of hundreds of thousands of
// objects would otherwise make as many separate heap blocks: each object carries the heap's header,
// is scattered across the address space, and freeing them all one by one is slow. The pool hands
// out blocks of a few fixed sizes carved from large chunks, so objects read one after another lie
// side by side, a block costs a pointer bump or a pop from a free list, and a freed block is kept
// for the next object of its size.
//
// Chunks stay with the process: memory freed by closing a document is reused for the next one.
// Builds with the address sanitizer take every block from the heap, so that it can check them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace korvo {

// Blocks of sizes in steps of 16 bytes up to 1 KB, each size with a free list and a chunk of 64 KB
// that new blocks are carved from; larger requests go to the heap. Chunks are never given back.
// Only the user-interface thread makes and frees drawing objects.
class ObjectPool {
public:
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    static constexpr std::size_t kLargestPooled = 1024;
    static constexpr std::size_t kChunkSize = 64 * 1024;
    // Chunks are cut from slabs of this size, which the system may back with huge pages: a large
    // document then costs a few hundred page faults instead of tens of thousands.
    static constexpr std::size_t kSlabSize = 2 * 1024 * 1024;

    ObjectPool() = default;
    // Frees the chunks: every block must have been released (the process's own pool is never
    // destroyed).
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    [[nodiscard]] void* Allocate(std::size_t size);
    void Release(void* block, std::size_t size) noexcept;
    // Bytes of the chunks taken from the heap so far.
    [[nodiscard]] std::size_t Bytes() const { return bytes_; }

private:
    static constexpr std::size_t kClassCount = kLargestPooled / kGranule;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Carve {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    std::array<FreeBlock*, kClassCount> free_{};
    std::array<Carve, kClassCount> carve_{};
    struct FreeSlab {
        void operator()(std::byte* slab) const noexcept;
    };
    // A new chunk of kChunkSize bytes.
    std::byte* NewChunk();
    std::vector<std::unique_ptr<std::byte, FreeSlab>> slabs_;
    std::byte* slabNext_ = nullptr;
    std::byte* slabEnd_ = nullptr;
    std::size_t bytes_ = 0;
};

// A block of at least `size` bytes, aligned for any object; never null (throws std::bad_alloc).
[[nodiscard]] void* AllocateObjectMemory(std::size_t size);
// Gives back a block from AllocateObjectMemory with the same size.
void ReleaseObjectMemory(void* block, std::size_t size) noexcept;

// Sets the C library's heap up for large drawings; called once at the start of a program. Freed
// small blocks are merged at once instead of being gathered in the fast bins, which the next large
// free would walk all at once: closing a document of a million blocks would stall on it.
void TuneHeapForDrawings();

// Asks the system to back the whole huge pages inside the block with huge pages (a hint; nothing
// for blocks smaller than one): a large buffer then costs a few page faults instead of one
// per 4 KB page.
void AdviseHugePages(void* block, std::size_t size);

// Bytes the pool has taken from the heap so far (0 where the pool is not used).
[[nodiscard]] std::size_t ObjectPoolBytes();

// Gives a class the pool's memory: its objects (and those of every derived class) are made and
// freed through AllocateObjectMemory. The sized delete gets the size of the most derived object,
// as every such class has a virtual destructor or is final.
#define KORVO_POOLED_OBJECT                                                                                  \
    static void* operator new(std::size_t size) {                                                            \
        return ::korvo::AllocateObjectMemory(size);                                                          \
    }                                                                                                        \
    static void operator delete(void* block, std::size_t size) noexcept {                                    \
        ::korvo::ReleaseObjectMemory(block, size);                                                           \
    }

} // namespace korvo
