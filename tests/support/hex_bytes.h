// Bytes as hexadecimal text, for the tests and fuzz targets that compare records as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvo_test {

// Two hexadecimal digits per byte, in memory order.
inline std::string hexBytes(const void* p, size_t n)
{
    static const char H[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(p)[i];
        s += H[b >> 4];
        s += H[b & 15];
    }
    return s;
}

}  // namespace orvo_test
