// Timing helpers of the benchmarks: a reference workload timed in the same process, so that a
// figure can be read as a ratio that a busy or slower machine changes little.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_timing {

// Median nanoseconds per item of `rounds` runs of `work`, which returns the number of items it
// handled.
template <class Work>
double median_ns_per_item(Work&& work, int rounds = 7) {
    std::vector<double> ns;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const double items = static_cast<double>(work());
        const auto t1 = std::chrono::steady_clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / std::max(items, 1.0));
    }
    std::nth_element(ns.begin(), ns.begin() + rounds / 2, ns.end());
    return ns[static_cast<size_t>(rounds / 2)];
}

// Wall time of the loop a benchmark runs, for the ratio to its reference.
class Stopwatch {
public:
    Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
    double ns() const {
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace bench_timing
