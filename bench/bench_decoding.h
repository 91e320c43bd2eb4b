// What the decoder benchmarks share: the CPU time of the calling thread, and the reference
// they report their ratio to, a bare message decoder over the same stream.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mcds_decoder.h"

namespace benchdec {

// CPU time of this thread: what the machine's other work does not stretch.
inline double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds a bare message decoder takes for a stream (in paragraphs); adds its messages to *msgs.
template <class Decoder>
double bareSeconds(const std::vector<uint8_t>& s, uint32_t device, uint8_t instance, uint64_t* msgs)
{
    std::vector<mcds_msg_st> out(4096 / 2 + 2);
    Decoder d;
    d.init(instance, device, 0, 0, false, true, nullptr);
    const double t0 = threadSeconds();
    for (size_t pos = 0; pos < s.size();) {
        uint32_t len = static_cast<uint32_t>(std::min<size_t>(4096, s.size() - pos));
        uint32_t cap = static_cast<uint32_t>(out.size());
        uint8_t rem = 0;
        bool ntn = false, eot = false, syn = false;
        uint32_t errs = 0;
        d.decode(s.data() + pos, &len, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn, false,
                 static_cast<uint32_t>(pos));
        *msgs += cap;
        if (len == 0 || syn) break;
        pos += len;
    }
    return threadSeconds() - t0;
}

}  // namespace benchdec
