// Counts every heap allocation of the test program, and fails one on request: the replaced
// global operators new take their memory from malloc and count each call. Include this header
// in exactly one source file of a test program; read the count with orvo_test::allocations(),
// and set orvo_test::g_fail_in to k > 0 to make the k-th throwing allocation from then on
// throw std::bad_alloc (every later one runs; the counter stands at 0 again then).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace orvo_test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_fail_in{0};
inline long allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace orvo_test

void* operator new(std::size_t n)
{
    orvo_test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (orvo_test::g_fail_in.load(std::memory_order_relaxed) > 0 &&
        orvo_test::g_fail_in.fetch_sub(1, std::memory_order_relaxed) == 1)
        throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
// The libraries allocate with the non-throwing form too (objects made while a library is
// loaded): it takes its memory from malloc as well, so that delete releases it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    orvo_test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
