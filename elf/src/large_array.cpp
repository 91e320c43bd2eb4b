#include "large_array.h"

#include <sys/mman.h>

#include <cstdlib>

namespace large_block {

namespace {
constexpr size_t HUGE_PAGE = size_t(2) << 20;

// Under the address sanitizer every block comes from the heap, where it watches the bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool k_heap_only = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool k_heap_only = true;
#else
constexpr bool k_heap_only = false;
#endif
#else
constexpr bool k_heap_only = false;
#endif

bool from_heap(size_t bytes) { return k_heap_only || bytes < MAPPED_BYTES; }
}  // namespace

void* allocate(size_t bytes) {
    if (from_heap(bytes)) return std::calloc(bytes, 1);
    // One huge page more than asked, so that the block can start on a huge-page boundary;
    // the slack before and after goes back at once.
    const size_t page = HUGE_PAGE;
    const size_t length = (bytes + 4095) & ~size_t(4095);
    if (length > SIZE_MAX - page) return nullptr;
    void* raw = mmap(nullptr, length + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + page - 1) & ~uintptr_t(page - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = (start + length + page) - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
#ifdef MADV_HUGEPAGE
    // A hint: where the system has no huge pages the block works as it is.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void release(void* p, size_t bytes) {
    if (p == nullptr) return;
    if (from_heap(bytes)) {
        std::free(p);
        return;
    }
    munmap(p, (bytes + 4095) & ~size_t(4095));
}

}  // namespace large_block
