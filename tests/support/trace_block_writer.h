// Test writer of trace blocks (1 KiB: 31 trace lines of 32 bytes and a qualifier line), written
// from the block layout with qualifier nibbles the test chooses: bits 1..0 the trace source,
// bits 3..2 the kind (0 no trace, 1 trace, 2 a paragraph starts, 3 a paragraph starts after a
// FIFO overrun). Line 2k has the low nibble of qualifier byte k, line 2k+1 the high nibble;
// line 30 the low nibble of byte 15. Bytes 16/17 hold the block counter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blockw {

constexpr uint32_t BLOCK = 1024, LINE = 32, LINES = 31;

inline uint8_t q(uint8_t kind, uint8_t source) { return static_cast<uint8_t>((kind << 2) | (source & 3)); }
constexpr uint8_t EMPTY = 0;

class Writer {
public:
    std::vector<uint8_t> out;
    uint16_t counter = 0;

    // One block: per line its qualifier nibble and 32 bytes (lines beyond the given data are zero).
    void block(const uint8_t (&qual)[LINES], const uint8_t* lines = nullptr)
    {
        const size_t at = out.size();
        out.resize(at + BLOCK, 0);
        if (lines != nullptr) std::memcpy(&out[at], lines, LINES * LINE);
        uint8_t* ql = &out[at + LINES * LINE];
        for (uint32_t l = 0; l < LINES; ++l) ql[l / 2] |= static_cast<uint8_t>((qual[l] & 0xF) << ((l & 1) * 4));
        ql[16] = static_cast<uint8_t>(counter);
        ql[17] = static_cast<uint8_t>(counter >> 8);
        ++counter;
    }

    // The streams of one or two trace sources, line by line: lines of the sources alternate in
    // runs of `run` lines; a paragraph starts at the first line of a source and after every
    // `paragraph_lines` lines of it. Streams are padded with zero bytes to whole lines.
    void streams(const std::vector<uint8_t>& s0, const std::vector<uint8_t>* s1 = nullptr, uint32_t run = 31,
                 uint32_t paragraph_lines = 128)
    {
        const std::vector<uint8_t>* src[2] = {&s0, s1};
        uint32_t pos[2] = {0, 0}, count[2] = {0, 0};
        auto left = [&](int s) { return src[s] != nullptr && pos[s] < src[s]->size(); };
        uint8_t qual[LINES] = {};
        uint8_t lines[LINES * LINE] = {};
        uint32_t l = 0;
        int s = 0;
        uint32_t in_run = 0;
        while (left(0) || left(1)) {
            if (!left(s) || in_run == run) {
                if (left(1 - s)) s = 1 - s;
                in_run = 0;
            }
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(LINE, src[s]->size() - pos[s]));
            std::memset(&lines[l * LINE], 0, LINE);
            std::memcpy(&lines[l * LINE], src[s]->data() + pos[s], n);
            pos[s] += n;
            qual[l] = q(count[s] % paragraph_lines == 0 ? 2 : 1, static_cast<uint8_t>(s));
            ++count[s];
            ++in_run;
            if (++l == LINES) {
                block(qual, lines);
                std::memset(qual, 0, sizeof qual);
                std::memset(lines, 0, sizeof lines);
                l = 0;
            }
        }
        if (l != 0) block(qual, lines);
    }

    uint32_t num_blocks() const { return static_cast<uint32_t>(out.size() / BLOCK); }
};

}  // namespace blockw
