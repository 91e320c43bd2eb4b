/*
 * Trace-block (MTSC) layout and conversions: sizes, TDR to blocks, wrap
 * detection and rotation, split into per-source streams, self test.
 * The circular TDR conversion, which needs the message finder, lives in
 * mcds_mtsc_circular.cpp.
 */
#include "mcds_mtsc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Builds trace blocks (MTSC) from raw trace data (TDR) and takes them apart again.
// mtscutils_convert_tdr_to_mtsc fills blocks from one source's TDR and stamps each block's
// qualifier line with a running counter and per-line qualifier nibbles. The counter chain is what
// mtscutils_check_if_circular and mtscutils_rearrange_from_circular_to_fifo use to find a wrapped
// buffer and put it back in oldest-first order. mtscutils_split_to_tdr reads the nibbles to route
// each line back to its source's stream. *qline_cnt carries the next block index between
// conversion calls, so two sources can be written one after the other into one buffer, as the self
// test does.
constexpr uint8_t MTSC_TLQ_TEMPLATE_SRC0 = 0x44;     /* two lines of trace of source 0 */
constexpr uint8_t MTSC_TLQ_TEMPLATE_SRC1 = 0x55;     /* two lines of trace of source 1 */
constexpr uint8_t MTSC_TLQ31TRCON_SRC0 = 0x14;       /* trcon 1, line 30 trace of source 0 */
constexpr uint8_t MTSC_TLQ31TRCON_SRC1 = 0x25;       /* trcon 2, line 30 trace of source 1 */
constexpr uint8_t MTSC_TLQ_PARAGRAPH_EVEN = 0x48;    /* paragraph start in the low nibble */
constexpr uint8_t MTSC_TLQ_PARAGRAPH_ODD = 0x84;     /* paragraph start in the high nibble */
constexpr uint8_t MTSC_TLQ_SOURCE1_BITS = 0x11;      /* source 1 in both nibbles */
constexpr uint8_t MTSC_LINE_LOST = 0xFF;             /* fill of a line lost to a FIFO overrun */

// The qualifier line follows the trace bytes of each block; memcpy reads it without depending on
// the block's alignment.
mtsc_qline_st mtsc_read_qline(const uint8_t* block)
{
    mtsc_qline_st q;
    memcpy(&q, block + MTSC_TRACE_BYTES, sizeof q);
    return q;
}

uint16_t mtsc_read_cnt(const uint8_t* mtsc, uint32_t block)
{
    uint16_t cnt;
    // The cast to size_t keeps block * MTSC_BLOCK_BYTES from wrapping in 32 bits for large
    // buffers.
    memcpy(&cnt, mtsc + size_t(block) * MTSC_BLOCK_BYTES + MTSC_TRACE_BYTES + offsetof(mtsc_qline_st, cnt),
           sizeof cnt);
    return cnt;
}

/* Qualifier nibble of trace line 0..30. */
uint8_t mtsc_tlq_nibble(const mtsc_qline_st& q, uint32_t line)
{
    const uint8_t byte = line < 30 ? q.tlq[line / 2] : q.tlq31trcon;
    return (line & 1) ? uint8_t(byte >> 4) : uint8_t(byte & 0xF);
}

/* Clears the qualifier nibble of trace line 0..30 (line 30 keeps trcon). */
void mtsc_tlq_clear(mtsc_qline_st& q, uint32_t line)
{
    uint8_t& byte = line < 30 ? q.tlq[line / 2] : q.tlq31trcon;
    // Keeps the other line's nibble: an odd line masks with 0x0F, an even line with 0xF0.
    byte &= (line & 1) ? 0x0F : 0xF0;
}

/* First block whose counter does not follow the one before it (num_mtsc when none). */
uint32_t mtsc_find_break(const uint8_t* mtsc, uint32_t from, uint32_t num_mtsc)
{
    // The expected counter wraps through uint16_t, so 0xFFFF followed by 0 still counts as in
    // order. Example: counters 5, 6, 7, 2 from block 0 give 3.
    uint16_t expected = uint16_t(mtsc_read_cnt(mtsc, from) + 1);
    uint32_t c = from + 1;
    while (c < num_mtsc && mtsc_read_cnt(mtsc, c) == expected) {
        expected = uint16_t(expected + 1);
        ++c;
    }
    return c;
}

}  // namespace

uint32_t mtscutils_calc_num_mtsc(uint32_t tdr_bytes)
{
    // Rounds up twice: a cut last line still needs a line, and a partial block still needs a
    // block. Example: one byte more than MTSC_TRACE_BYTES gives 2 blocks; 0 bytes give 0.
    const uint32_t lines = tdr_bytes / MTSC_LINE_BYTES + (tdr_bytes % MTSC_LINE_BYTES != 0);
    return lines / MTSC_TRACE_LINES + (lines % MTSC_TRACE_LINES != 0);
}

uint32_t mtscutils_calc_tdr_bytes(uint32_t num_mtsc)
{
    return num_mtsc * MTSC_TRACE_BYTES;
}

uint32_t mcds_get_paragraph_size(mcds_version_et mcds_version)
{
    // mini-MCDS devices use 1024, all others 4096.
    return mcds_version_is_minimcds(mcds_version) ? 1024 : 4096;
}

mtsc_ret_et mtscutils_convert_tdr_to_mtsc(const mcds_device_des_t* device_des, uint8_t tlq_trace_source,
                                          const uint8_t* tdr, uint32_t tdr_bytes, uint8_t* mtsc,
                                          uint32_t mtsc_bytes, uint16_t* qline_cnt)
{
    // A null tdr is accepted only with tdr_bytes 0, which writes nothing and returns MTSC_RET_OK.
    if (device_des == nullptr || qline_cnt == nullptr || mtsc == nullptr || (tdr == nullptr && tdr_bytes > 0))
        return MTSC_RET_REFUSED;
    if (device_des->aurix_gen != MKDT_A3G || device_des->mcds_version != MCDS_VERSION_A3G || tlq_trace_source > 1)
        return MTSC_RET_REFUSED;

    mtsc_ret_et ret = MTSC_RET_OK;
    uint32_t num_lines = tdr_bytes / MTSC_LINE_BYTES;
    if (tdr_bytes % MTSC_LINE_BYTES != 0) {
        ++num_lines; /* the cut last line is padded with zero bytes */
        ret = MTSC_RET_ADJUSTED;
    }
    // Calls with tdr_bytes 0 return here without touching *qline_cnt.
    uint32_t num_mtsc = mtscutils_calc_num_mtsc(tdr_bytes);
    if (num_mtsc == 0) return ret;

    // *qline_cnt is both the index of the first block to write and the counter it gets. The 64-bit
    // sums keep first + num_mtsc from wrapping.
    const uint64_t first = *qline_cnt;
    const uint64_t room = mtsc_bytes / MTSC_BLOCK_BYTES;
    if (first + num_mtsc > room) {
        // With no free block left the call is refused. Otherwise the data is cut to the blocks
        // that fit and the result is MTSC_RET_ADJUSTED.
        if (first >= room) return MTSC_RET_REFUSED;
        num_mtsc = uint32_t(room - first);
        if (num_lines > num_mtsc * MTSC_TRACE_LINES) num_lines = num_mtsc * MTSC_TRACE_LINES;
        ret = MTSC_RET_ADJUSTED;
    }

    mtsc_qline_st tmpl;
    memset(tmpl.tlq, tlq_trace_source == 0 ? MTSC_TLQ_TEMPLATE_SRC0 : MTSC_TLQ_TEMPLATE_SRC1, sizeof tmpl.tlq);
    tmpl.tlq31trcon = tlq_trace_source == 0 ? MTSC_TLQ31TRCON_SRC0 : MTSC_TLQ31TRCON_SRC1;
    tmpl.cnt = 0;
    tmpl.tla = 0;
    // Each block's reserved word and time are all ones; the self test expects exactly this time
    // value after splitting.
    tmpl.reserved = 0xFFFFFFFFu;
    tmpl.time = ~uint64_t(0);

    for (uint32_t b = 0; b < num_mtsc; ++b) {
        uint8_t* block = mtsc + (first + b) * MTSC_BLOCK_BYTES;
        const uint32_t line0 = b * MTSC_TRACE_LINES; /* index in tdr of the block's line 0 */
        const uint32_t lines = num_lines - line0 < MTSC_TRACE_LINES ? num_lines - line0 : MTSC_TRACE_LINES;
        const uint64_t src_off = uint64_t(line0) * MTSC_LINE_BYTES;
        uint64_t n = uint64_t(lines) * MTSC_LINE_BYTES;
        // Only the last, cut line reads fewer bytes than lines * MTSC_LINE_BYTES; the rest of the
        // trace area is zeroed below.
        if (src_off + n > tdr_bytes) n = tdr_bytes - src_off;
        memcpy(block, tdr + src_off, size_t(n));
        memset(block + n, 0, size_t(MTSC_TRACE_BYTES - n));

        mtsc_qline_st q = tmpl;
        // The counter is the block's absolute index truncated to 16 bits, which the wrap detection
        // relies on.
        q.cnt = uint16_t(first + b);
        /* Paragraph starts: every 128th line of tdr; the qualifier byte is written whole. */
        for (uint32_t p = (MTSC_PARAGRAPH_LINES - line0 % MTSC_PARAGRAPH_LINES) % MTSC_PARAGRAPH_LINES;
             p < lines; p += MTSC_PARAGRAPH_LINES) {
            // p is the block's first line whose tdr index (line0 + p) is a multiple of 128.
            // Example: line0 % 128 == 100 gives p = 28. The mark replaces both nibbles of its
            // byte, so the neighbouring line gets the template source and kind again.
            uint8_t mark = (p & 1) ? MTSC_TLQ_PARAGRAPH_ODD : MTSC_TLQ_PARAGRAPH_EVEN;
            if (tlq_trace_source == 1) mark |= MTSC_TLQ_SOURCE1_BITS;
            if (p / 2 < sizeof q.tlq)
                q.tlq[p / 2] = mark;
            else
                q.tlq31trcon = mark;
        }
        // Lines past the data get a cleared nibble, which the split counts as empty lines.
        for (uint32_t l = lines; l < MTSC_TRACE_LINES; ++l) mtsc_tlq_clear(q, l);
        memcpy(block + MTSC_TRACE_BYTES, &q, sizeof q);
    }
    *qline_cnt = uint16_t(first + num_mtsc);
    return ret;
}

bool mtscutils_check_if_circular(const uint8_t* mtsc, uint32_t num_mtsc, uint32_t* num_mtsc_found)
{
    if (num_mtsc_found == nullptr) return false;
    *num_mtsc_found = 0;
    if (mtsc == nullptr || num_mtsc == 0) return false;
    // Only the first MTSC_MAX_BLOCKS blocks are examined; *num_mtsc_found never exceeds that cap.
    if (num_mtsc > MTSC_MAX_BLOCKS) num_mtsc = MTSC_MAX_BLOCKS;

    const uint32_t k = mtsc_find_break(mtsc, 0, num_mtsc);
    if (k == num_mtsc) {
        *num_mtsc_found = num_mtsc;
        return false;
    }
    /* In a wrapped buffer of n blocks the block behind the newest one carries
       the newest counter + 1 - n: it is the oldest block. */
    const uint16_t expected = uint16_t(mtsc_read_cnt(mtsc, k - 1) + 1);
    // Example: four blocks with counters 6, 7, 4, 5 give k = 2, expected 8, and 8 - 4 = 4 matches
    // block 2. The check then passes on if blocks 2..3 run in order to the end.
    if (mtsc_read_cnt(mtsc, k) != uint16_t(expected - num_mtsc)) {
        *num_mtsc_found = k;
        return false;
    }
    if (mtsc_find_break(mtsc, k, num_mtsc) == num_mtsc) {
        *num_mtsc_found = num_mtsc;
        return true;
    }
    *num_mtsc_found = k;
    return false;
}

mtsc_ret_et mtscutils_rearrange_from_circular_to_fifo(const uint8_t* mtsc_c, uint8_t* mtsc_f, uint32_t num_mtsc)
{
    if (mtsc_c == nullptr || mtsc_f == nullptr) return MTSC_RET_REFUSED;
    if (num_mtsc == 0) return MTSC_RET_OK;
    const uint32_t k = mtsc_find_break(mtsc_c, 0, num_mtsc);
    // Blocks k.. are the older run and go first. When there is no break (k == num_mtsc) the whole
    // buffer is copied unchanged and MTSC_RET_ADJUSTED reports it. The buffers must not overlap,
    // since memcpy is used.
    const size_t older = size_t(num_mtsc - k) * MTSC_BLOCK_BYTES;
    const size_t newer = size_t(k) * MTSC_BLOCK_BYTES;
    memcpy(mtsc_f, mtsc_c + newer, older);
    memcpy(mtsc_f + older, mtsc_c, newer);
    return k == num_mtsc ? MTSC_RET_ADJUSTED : MTSC_RET_OK;
}

mtsc_ret_et mtscutils_split_to_tdr(const uint8_t* mtsc, uint32_t num_mtsc, mtsc_info_st* mtsc_info,
                                   uint8_t* tdr0, uint32_t tdr0_bytes, uint8_t* tdr1, uint32_t tdr1_bytes)
{
    if (mtsc_info == nullptr) return MTSC_RET_REFUSED;
    if (mtsc == nullptr && num_mtsc > 0) return MTSC_RET_REFUSED;
    mtsc_info_st& info = *mtsc_info;
    memset(&info, 0, sizeof info);
    // A first of -1 marks a source that has not started; sources 2 and 3 are counted but have no
    // output buffer.
    for (int32_t& f : info.first) f = -1;
    info.num_mtsc = num_mtsc;

    uint8_t* const out[4] = {tdr0, tdr1, nullptr, nullptr};
    const uint32_t room[4] = {tdr0 != nullptr ? tdr0_bytes : 0, tdr1 != nullptr ? tdr1_bytes : 0, 0, 0};
    uint32_t pos[4] = {0, 0, 0, 0};
    mtsc_ret_et ret = MTSC_RET_OK;

    auto append = [&](uint32_t s, const uint8_t* line) {
        if (out[s] == nullptr) return;
        // Once a stream's buffer is full, n is 0: nothing is written and the result becomes
        // MTSC_RET_ADJUSTED, but counting goes on.
        const uint32_t left = room[s] - pos[s];
        const uint32_t n = left < MTSC_LINE_BYTES ? left : MTSC_LINE_BYTES;
        if (line != nullptr)
            memcpy(out[s] + pos[s], line, n);
        else
            memset(out[s] + pos[s], MTSC_LINE_LOST, n);
        pos[s] += n;
        if (n < MTSC_LINE_BYTES) ret = MTSC_RET_ADJUSTED;
    };

    uint16_t prev_cnt = 0;
    for (uint32_t b = 0; b < num_mtsc; ++b) {
        const uint8_t* block = mtsc + size_t(b) * MTSC_BLOCK_BYTES;
        const mtsc_qline_st q = mtsc_read_qline(block);
        if (b == 0)
            info.mtsc_time_first = q.time;
        else if (q.cnt != uint16_t(prev_cnt + 1))
            ret = MTSC_RET_ADJUSTED;
        // mtsc_time_last stays 0 when there is only one block.
        if (b != 0 && b == num_mtsc - 1) info.mtsc_time_last = q.time;
        prev_cnt = q.cnt;

        for (uint32_t l = 0; l < MTSC_TRACE_LINES; ++l) {
            const uint8_t nib = mtsc_tlq_nibble(q, l);
            const uint32_t s = nib & MTSC_TLQ_SOURCE_MASK;
            const uint8_t kind = uint8_t(nib >> MTSC_TLQ_KIND_SHIFT);
            const uint8_t* line = block + l * MTSC_LINE_BYTES;
            if (kind == MTSC_TLQ_KIND_EMPTY) {
                if (s != 0) ret = MTSC_RET_ADJUSTED;
                ++info.num_line_empty;
                continue;
            }
            if (s > 1) ret = MTSC_RET_ADJUSTED; /* no such instance: counted, no output */
            if (info.first[s] < 0) {
                // Plain trace lines before a source's first line of another kind are skipped and
                // counted. The line that starts the stream counts as trace whatever its kind.
                if (kind == MTSC_TLQ_KIND_TRACE) {
                    ++info.num_line_skip[s];
                    continue;
                }
                ++info.num_line_trace[s];
                info.first[s] = int32_t(b);
                info.time_first[s] = q.time;
                append(s, line);
                continue;
            }
            // After a source's first overrun, every later line of that source is ignored.
            if (info.num_fifo_overrun[s] != 0) continue;
            switch (kind) {
            case MTSC_TLQ_KIND_PARAGRAPH:
                // A paragraph start is expected after a whole number of 128-line paragraphs of
                // that source.
                if (info.num_line_trace[s] % MTSC_PARAGRAPH_LINES != 0) ret = MTSC_RET_ADJUSTED;
                [[fallthrough]];
            case MTSC_TLQ_KIND_TRACE:
                ++info.num_line_trace[s];
                append(s, line);
                break;
            default: /* FIFO overrun: the lost trace shows as a line of 0xFF */
                ++info.num_fifo_overrun[s];
                append(s, nullptr);
                break;
            }
        }
    }
    return ret;
}

namespace {

void mtsc_selftest_assert(bool ok, const char* what, uint32_t kib)
{
    if (ok) return;
    fprintf(stderr, "mtscutils_selftest: %s (%u KiB)\n", what, kib);
    // A failed check prints the case and aborts the process.
    abort();
}

}  // namespace

void mtscutils_selftest()
{
    const mcds_device_des_t* dd = mcds_get_device_des(MCDS_DEVICE_TYPE_A3G);
    for (uint32_t kib = 4; kib <= 40; kib += 4) {
        const uint32_t n_bytes = kib * 1024;
        std::vector<uint8_t> p0(n_bytes), p1(n_bytes);
        for (uint32_t i = 0; i < n_bytes; ++i) {
            p0[i] = uint8_t(i ^ (i >> 8));
            p1[i] = uint8_t(~(i * 3 + (i >> 10)));
        }
        const uint32_t n0 = mtscutils_calc_num_mtsc(n_bytes);
        // The buffer holds both sources' blocks. The 0xEE fill shows any byte that conversion
        // leaves unwritten.
        std::vector<uint8_t> mtsc(size_t(2 * n0) * MTSC_BLOCK_BYTES, 0xEE);
        uint16_t cnt = 0;
        mtsc_selftest_assert(mtscutils_convert_tdr_to_mtsc(dd, 0, p0.data(), n_bytes, mtsc.data(),
                                                           uint32_t(mtsc.size()), &cnt) == MTSC_RET_OK &&
                                 cnt == n0,
                             "conversion of source 0", kib);
        // The second call starts at cnt == n0, so source 1's blocks follow source 0's and
        // info.first[1] must be n0.
        mtsc_selftest_assert(mtscutils_convert_tdr_to_mtsc(dd, 1, p1.data(), n_bytes, mtsc.data(),
                                                           uint32_t(mtsc.size()), &cnt) == MTSC_RET_OK &&
                                 cnt == 2 * n0,
                             "conversion of source 1", kib);

        std::vector<uint8_t> s0(n_bytes), s1(n_bytes);
        mtsc_info_st info;
        mtsc_selftest_assert(mtscutils_split_to_tdr(mtsc.data(), 2 * n0, &info, s0.data(), n_bytes, s1.data(),
                                                    n_bytes) == MTSC_RET_OK,
                             "split", kib);
        const uint64_t no_time = ~uint64_t(0);
        const uint32_t lines = n_bytes / MTSC_LINE_BYTES;
        mtsc_selftest_assert(info.num_mtsc == 2 * n0, "block count", kib);
        mtsc_selftest_assert(info.first[0] == 0 && info.first[1] == int32_t(n0) && info.first[2] == -1 &&
                                 info.first[3] == -1,
                             "first blocks", kib);
        // All times come from the template's all-ones value, while time_first of the unused
        // sources keeps the 0 from the memset in mtscutils_split_to_tdr.
        mtsc_selftest_assert(info.mtsc_time_first == no_time && info.mtsc_time_last == no_time &&
                                 info.time_first[0] == no_time && info.time_first[1] == no_time &&
                                 info.time_first[2] == 0 && info.time_first[3] == 0,
                             "times", kib);
        mtsc_selftest_assert(info.num_line_trace[0] == lines && info.num_line_trace[1] == lines &&
                                 info.num_line_trace[2] == 0 && info.num_line_trace[3] == 0,
                             "trace lines", kib);
        // Each source's last block holds n0 * MTSC_TRACE_LINES - lines cleared lines, and both
        // sources count them.
        mtsc_selftest_assert(info.num_line_empty == 2 * (n0 * MTSC_TRACE_LINES - lines), "empty lines", kib);
        for (int s = 0; s < 4; ++s)
            mtsc_selftest_assert(info.num_line_skip[s] == 0 && info.num_fifo_overrun[s] == 0,
                                 "skipped or overrun lines", kib);
        mtsc_selftest_assert(s0 == p0 && s1 == p1, "stream contents", kib);
    }
}
