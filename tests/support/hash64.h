// A 64-bit hash of words and byte strings, eight bytes a step: recorded outputs too large to
// keep whole are kept as these hashes (the same inputs give the same hash on every machine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvo_test {

struct Hash64 {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void mix(uint64_t v)
    {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    void bytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        mix(n);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t v;
            std::memcpy(&v, b, 8);
            mix(v);
        }
        uint64_t v = 0;
        std::memcpy(&v, b, n);
        mix(v);
    }
    void text(const char* s) { bytes(s, std::strlen(s)); }
    void u32(uint32_t v) { mix(v); }
};

}  // namespace orvo_test
