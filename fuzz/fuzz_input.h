// Reading the control bytes at the front of a fuzz input. Every target takes a few
// bytes that choose the variant it exercises (device, layout, buffer sizes) and hands
// the rest to the parser; a short input reads zeros for what is missing, so no input
// is thrown away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orvo_fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t u8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    uint32_t u32() { return u16() | static_cast<uint32_t>(u16()) << 16; }

    // What follows the control bytes.
    const uint8_t* rest() const { return m_data + m_pos; }
    size_t rest_size() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A broken law of the code under test: stops the run so that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz law broken: %s\n", what);
    std::abort();
}

// Time zones the targets run under, as rules (no zone data needed): recording times are written
// in local time, and the laws must hold where daylight saving comes and goes, in the north and
// the south, as well as in UTC.
inline constexpr const char* ZONES[4] = {
    "UTC0",
    "CET-1CEST,M3.5.0,M10.5.0/3",    // Berlin
    "EST5EDT,M3.2.0,M11.1.0",        // New York
    "AEST-10AEDT,M10.1.0,M4.1.0/3",  // Sydney
};
// Sets the time zone ZONES[n % 4] (the C library's rules are read again only on a change).
inline void use_zone(unsigned n)
{
    static int current = -1;
    const int zone = static_cast<int>(n % 4);
    if (zone == current) return;
    setenv("TZ", ZONES[zone], 1);
    tzset();
    current = zone;
}

}  // namespace orvo_fuzz
