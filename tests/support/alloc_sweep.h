// One allocation sweep for every test of a call that runs short of memory: the k-th allocation
// counted from entering the call fails, for k = 1, 2, ... until the call makes fewer than k.
// The test program includes alloc_counter.h once (with ORVO_TEST_FAIL_MALLOC where malloc,
// calloc and realloc of the libraries must fail as well).
//
// Every point is swept in the normal build. Under the address sanitizer a point costs many
// times more, so the sweep takes the first points and then every `stride`-th one of the rest
// (a call's first allocations are those that most often lack a path back). The whole sweep
// there is asked for with ORVO_FULL_ALLOC_SWEEP=1 in the environment of the test program:
//   ORVO_FULL_ALLOC_SWEEP=1 ctest --test-dir build/asan -L alloc_sweep
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>

#include "alloc_counter.h"

namespace orvo_test {

// True when the sweep takes every point (the normal build, or asked for in the environment).
inline bool fullAllocationSweep()
{
#if defined(ORVO_TEST_UNDER_ASAN)
    const char* v = std::getenv("ORVO_FULL_ALLOC_SWEEP");
    return v != nullptr && std::strcmp(v, "0") != 0 && v[0] != '\0';
#else
    return true;
#endif
}

struct SweepOptions {
    // Under the sanitizer: the points taken one by one, then every stride-th.
    long first_points = 40;
    long stride = 7;
};

// One point of a sweep: the allocation that failed (k), and whether the call reached it.
struct SweepPoint {
    long k;
    bool failed;  // false: the call made fewer than k allocations (the run without failure)
};

// Runs `point` for k = 1, 2, ... (sampled under the sanitizer): `point` makes its set-up, then
// calls `armed(k)` right before the call and `disarm()` right after it, and checks what the
// call left. The sweep ends at the first point whose call ran without reaching its failure,
// or when `point` answers false (a failed expectation: the first fault is enough).
// Answers the number of points whose call met its failure.
class AllocationSweep {
public:
    explicit AllocationSweep(SweepOptions o = {}) : opt_(o), full_(fullAllocationSweep()) {}

    // Arms the failure of the k-th allocation from now on.
    static void arm(long k) { g_fail_in.store(k, std::memory_order_relaxed); }
    // Disarms it; true when the armed allocation failed.
    static bool disarm() { return g_fail_in.exchange(0, std::memory_order_relaxed) == 0; }

    long run(const std::function<bool(long k)>& point) const
    {
        long met = 0;
        for (long k = 1;; k = next(k)) {
            last_failed_ = false;
            if (!point(k)) break;
            if (!last_failed_) break;
            ++met;
        }
        return met;
    }

    // For `point`: arms k, calls, disarms; remembers whether the failure was met. The call
    // answers a value (the result code of a library call, say).
    template <class Call>
    auto at(long k, Call&& call) const -> decltype(call())
    {
        arm(k);
        auto r = call();
        last_failed_ = disarm();
        return r;
    }

    bool lastFailed() const { return last_failed_; }
    bool full() const { return full_; }

private:
    long next(long k) const
    {
        if (full_ || k < opt_.first_points) return k + 1;
        return k + opt_.stride;
    }

    SweepOptions opt_;
    bool full_;
    mutable bool last_failed_ = false;
};

}  // namespace orvo_test
