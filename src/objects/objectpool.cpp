/*
 * Hands out small blocks for drawing objects from one process-wide pool, and sends zero-byte and
 * over-1 KB requests to the global heap. Allocate rounds a size up to a multiple of kGranule. It
 * then pops that size class's free list, or bumps the class's carve pointer through a 64 KB chunk.
 * NewChunk cuts those chunks from 2 MB aligned slabs, which are advised for huge pages. Release
 * pushes a block back on its class's list, so it must get the size the block was allocated with.
 * Under the address sanitizer the free functions skip the pool altogether.
 */
#include "objects/objectpool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVO_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature rather than the GCC macro above.
#define KORVO_POOL_BYPASSED 1
#endif
#endif

namespace korvo {

namespace {

#ifndef KORVO_POOL_BYPASSED

// The chunks live as long as the process (objects of static lifetime may be freed after any
// static destructor), so the pool is never destroyed.
ObjectPool& Pool() {
    // The storage is a plain byte array, so no destructor is registered for the pool; it is built
    // on the first call, and function-static initialisation runs only once.
    alignas(ObjectPool) static std::byte storage[sizeof(ObjectPool)];
    static ObjectPool* const pool = ::new (storage) ObjectPool();
    return *pool;
}

#endif

} // namespace

ObjectPool::~ObjectPool() = default;

// Slabs come from std::aligned_alloc, so they must go back through std::free.
void ObjectPool::FreeSlab::operator()(std::byte* slab) const noexcept {
    std::free(slab);
}

std::byte* ObjectPool::NewChunk() {
    // This is true at the start, when both pointers are null, and when a slab is used up: 2 MB
    // holds exactly 32 chunks of 64 KB, so slabNext_ lands exactly on slabEnd_.
    if (slabNext_ == slabEnd_) {
        // Aligning the slab to its own size lets a slab fill a whole huge page.
        void* slab = std::aligned_alloc(kSlabSize, kSlabSize);
        if (slab == nullptr) {
            throw std::bad_alloc();
        }
        AdviseHugePages(slab, kSlabSize);
        slabs_.emplace_back(static_cast<std::byte*>(slab));
        slabNext_ = static_cast<std::byte*>(slab);
        slabEnd_ = slabNext_ + kSlabSize;
    }
    std::byte* chunk = slabNext_;
    slabNext_ += kChunkSize;
    // Counts only the chunks handed out, not whole slabs: after the first chunk this is 65536,
    // though 2 MB are reserved.
    bytes_ += kChunkSize;
    return chunk;
}

void* ObjectPool::Allocate(std::size_t size) {
    // Zero is routed to the heap too, so that (size - 1) below cannot wrap around.
    if (size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    // With a granule of 16: size 24 gives index 1 and 32-byte blocks, size 16 gives index 0, and
    // size 1024 gives the last index, 63.
    const std::size_t index = (size - 1) / kGranule;
    if (FreeBlock* block = free_[index]) {
        free_[index] = block->next;
        return block;
    }
    const std::size_t blockSize = (index + 1) * kGranule;
    Carve& carve = carve_[index];
    // Each class carves from a chunk of its own. A tail shorter than one block is abandoned:
    // 48-byte blocks fit 1365 times in 64 KB, leaving 16 bytes.
    if (carve.next == nullptr || static_cast<std::size_t>(carve.end - carve.next) < blockSize) {
        std::byte* chunk = NewChunk();
        carve.next = chunk;
        carve.end = chunk + kChunkSize;
    }
    void* block = carve.next;
    carve.next += blockSize;
    return block;
}

void ObjectPool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    // This is the same test as in Allocate, so a block reaches the delete it was allocated for
    // only if the caller passes the original size.
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = (size - 1) / kGranule;
    // The freed block's own memory holds the list link; the smallest class, one granule, is large
    // enough for a pointer.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[index];
    free_[index] = freed;
}

void AdviseHugePages(void* block, std::size_t size) {
#if defined(__linux__)
    constexpr std::uintptr_t kHugePage = ObjectPool::kSlabSize;
    if (size < kHugePage) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // This rounds the start up and the end down to 2 MB boundaries, so only whole huge pages are
    // advised. For a start at 1 MB and a size of 4 MB, first is 2 MB and last is 4 MB, so 2 MB are
    // advised. The mask needs kSlabSize to be a power of two.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (last > first) {
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)block;
    (void)size;
#endif
}

void TuneHeapForDrawings() {
#if defined(__GLIBC__) && !defined(KORVO_POOL_BYPASSED)
    mallopt(M_MXFAST, 0);
#endif
}

#ifndef KORVO_POOL_BYPASSED

void* AllocateObjectMemory(std::size_t size) {
    return Pool().Allocate(size);
}

void ReleaseObjectMemory(void* block, std::size_t size) noexcept {
    Pool().Release(block, size);
}

std::size_t ObjectPoolBytes() {
    return Pool().Bytes();
}

#else

void* AllocateObjectMemory(std::size_t size) {
    return ::operator new(size);
}

// The size is ignored because every block came from plain operator new.
void ReleaseObjectMemory(void* block, std::size_t /*size*/) noexcept {
    ::operator delete(block);
}

std::size_t ObjectPoolBytes() {
    return 0;
}

#endif

} // namespace korvo
