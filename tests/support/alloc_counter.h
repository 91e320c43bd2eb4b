// Counts every heap allocation of the test program, and fails one on request: the replaced
// global operators new take their memory from malloc and count each call. Include this header
// in exactly one source file of a test program; read the count with orvo_test::allocations(),
// and set orvo_test::g_fail_in to k > 0 to make the k-th allocation from then on fail (every
// later one runs; the counter stands at 0 again then): the throwing operator new throws
// std::bad_alloc, the non-throwing one answers null. Set orvo_test::g_fail_from_bytes to n > 0
// to make every allocation of at least n bytes fail while it is set (a shortage of large blocks
// that lasts).
//
// A program that defines ORVO_TEST_FAIL_MALLOC before the include replaces malloc, calloc and
// realloc of the whole process as well (glibc's allocator does the work; free stays glibc's),
// so that allocations a library makes with them count and fail in the same sequence. The
// address sanitizer owns malloc: under it they are not replaced, and
// orvo_test::malloc_fails_on_request is false.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace orvo_test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_fail_in{0};
inline std::atomic<size_t> g_fail_from_bytes{0};
inline long allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Counts an allocation of n bytes; true when it is the one to fail, or large enough to fail.
inline bool countAllocation(size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const size_t from = g_fail_from_bytes.load(std::memory_order_relaxed);
    if (from != 0 && n >= from) return true;
    return g_fail_in.load(std::memory_order_relaxed) > 0 && g_fail_in.fetch_sub(1, std::memory_order_relaxed) == 1;
}
}  // namespace orvo_test

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_TEST_UNDER_ASAN 1
#endif
#endif

#if defined(ORVO_TEST_FAIL_MALLOC) && !defined(ORVO_TEST_UNDER_ASAN)
namespace orvo_test {
// A failed allocation of the runtime's functions: null with errno ENOMEM, as glibc's.
inline void* noMemory()
{
    errno = ENOMEM;
    return nullptr;
}
}  // namespace orvo_test
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
// The process's malloc, calloc and realloc: counted, and failed on request like operator new.
void* malloc(size_t n)
{
    return orvo_test::countAllocation(n) ? orvo_test::noMemory() : __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    const size_t bytes = size != 0 && n > SIZE_MAX / size ? SIZE_MAX : n * size;
    return orvo_test::countAllocation(bytes) ? orvo_test::noMemory() : __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    return orvo_test::countAllocation(n) ? orvo_test::noMemory() : __libc_realloc(p, n);
}
}
namespace orvo_test {
constexpr bool malloc_fails_on_request = true;
// The memory of operator new, not counted twice.
inline void* rawMalloc(size_t n) { return __libc_malloc(n); }
}  // namespace orvo_test
#else
namespace orvo_test {
constexpr bool malloc_fails_on_request = false;
inline void* rawMalloc(size_t n) { return std::malloc(n); }
}  // namespace orvo_test
#endif

// The replacements are the process's: visible to the libraries and the C++ runtime whatever the
// default visibility (clang declares no sized delete in <new> without sized deallocation, so a
// hidden one would leave the runtime's in place for the C++ library's calls).
#define ORVO_TEST_REPLACEMENT __attribute__((visibility("default")))

ORVO_TEST_REPLACEMENT void* operator new(std::size_t n)
{
    if (orvo_test::countAllocation(n)) throw std::bad_alloc();
    if (void* p = orvo_test::rawMalloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
ORVO_TEST_REPLACEMENT void operator delete(void* p) noexcept { std::free(p); }
ORVO_TEST_REPLACEMENT void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
// The libraries allocate with the non-throwing form too (objects made while a library is
// loaded): it takes its memory from malloc as well, so that delete releases it.
ORVO_TEST_REPLACEMENT void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    if (orvo_test::countAllocation(n)) return nullptr;
    return orvo_test::rawMalloc(n ? n : 1);
}
ORVO_TEST_REPLACEMENT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
