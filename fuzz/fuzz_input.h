// Reading the control bytes at the front of a fuzz input. Every target takes a few
// bytes that choose the variant it exercises (device, layout, buffer sizes) and hands
// the rest to the parser; a short input reads zeros for what is missing, so no input
// is thrown away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

}  // namespace orvo_fuzz
