/*
 * Trace-block (MTSC) layout and conversions.
 *
 * Third-generation and RC1 devices record trace in 1 KiB blocks: 31 trace
 * lines of 32 bytes of one MCDS instance's TDR stream each, then a qualifier
 * line that tells per trace line which instance (trace source) wrote it and
 * whether a paragraph of that source begins there, plus a running block
 * counter. First- and second-generation devices record the TDR stream in a
 * linear trace memory, possibly circular.
 *
 * Counts and contents handed to these functions may come from files: every
 * function stays inside the buffers it is given for any input, adjusts what
 * it can (pads, truncates, takes data as it stands) and says so through its
 * result.
 */
#ifndef MCDS_MTSC_H
#define MCDS_MTSC_H

#include <bit>
#include <cstddef>
#include <cstdint>

#include "mcds_control.h"

static_assert(std::endian::native == std::endian::little,
              "qualifier lines are read and written in host byte order");

constexpr uint32_t MTSC_BLOCK_BYTES = 1024;        /* one block */
constexpr uint32_t MTSC_LINE_BYTES = 32;           /* one trace line */
constexpr uint32_t MTSC_TRACE_LINES = 31;          /* trace lines of a block */
constexpr uint32_t MTSC_TRACE_BYTES = MTSC_TRACE_LINES * MTSC_LINE_BYTES; /* 992 */
constexpr uint32_t MTSC_PARAGRAPH_LINES = 128;     /* trace lines of one source per paragraph */
constexpr uint32_t MTSC_MAX_BLOCKS = 65535;        /* blocks that wrap detection can tell apart */
constexpr uint16_t MTSC_CNT_NEVER_WRITTEN = 0xEEEE; /* cnt and tla of a block never written */

/* Qualifier line that ends every block; multi-byte fields little-endian. */
typedef struct _mtsc_qline_st {
    uint8_t tlq[15];    /* qualifiers of lines 0..29: line 2k low nibble of byte k, 2k+1 high nibble */
    uint8_t tlq31trcon; /* low nibble: qualifier of line 30; high nibble: trcon */
    uint16_t cnt;       /* block counter, modulo 65536 */
    uint16_t tla;
    uint32_t reserved;
    uint64_t time; /* time of the block */
} mtsc_qline_st;
static_assert(sizeof(mtsc_qline_st) == MTSC_LINE_BYTES, "qualifier line is one trace line");
static_assert(offsetof(mtsc_qline_st, tlq31trcon) == 15, "mtsc_qline_st.tlq31trcon");
static_assert(offsetof(mtsc_qline_st, cnt) == 16, "mtsc_qline_st.cnt");
static_assert(offsetof(mtsc_qline_st, tla) == 18, "mtsc_qline_st.tla");
static_assert(offsetof(mtsc_qline_st, reserved) == 20, "mtsc_qline_st.reserved");
static_assert(offsetof(mtsc_qline_st, time) == 24, "mtsc_qline_st.time");

/* Qualifier nibble of a trace line: bits 1..0 trace source, bits 3..2 kind. */
constexpr uint8_t MTSC_TLQ_SOURCE_MASK = 0x3;
constexpr uint8_t MTSC_TLQ_KIND_SHIFT = 2;
enum : uint8_t {
    MTSC_TLQ_KIND_EMPTY = 0,        /* no trace (the whole nibble is 0) */
    MTSC_TLQ_KIND_TRACE = 1,        /* trace */
    MTSC_TLQ_KIND_PARAGRAPH = 2,    /* trace; a paragraph of this source begins here */
    MTSC_TLQ_KIND_FIFO_OVERRUN = 3  /* paragraph start after trace of this source was lost */
};

/* Summary of a split into TDR streams; per-source arrays are indexed by trace source. */
typedef struct _mtsc_info_st {
    uint64_t mtsc_time_first;      /* time of block 0 */
    uint64_t mtsc_time_last;       /* time of the last block (0 for a single block) */
    uint64_t time_first[4];        /* time of the block where the source's first paragraph begins */
    int32_t first[4];              /* index of that block, -1 while the source has none */
    uint32_t num_mtsc;             /* blocks */
    uint32_t num_line_empty;       /* empty lines */
    uint32_t num_line_trace[4];    /* lines taken into each source's stream */
    uint32_t num_line_skip[4];     /* trace lines met before the source's first paragraph start */
    uint32_t num_fifo_overrun[4];  /* FIFO overrun lines met after it */
} mtsc_info_st;

/* Result of the conversions. */
typedef enum _mtsc_ret_et {
    MTSC_RET_OK = 0,       /* done as asked */
    MTSC_RET_ADJUSTED = 1, /* the input broke the layout or did not fit: it was padded,
                              truncated or taken as it stands; the output is usable */
    MTSC_RET_REFUSED = 2   /* arguments not usable (descriptor, trace source, buffers):
                              nothing was changed */
} mtsc_ret_et;

/* Blocks needed to hold tdr_bytes bytes of TDR stream: ceil(ceil(tdr_bytes / 32) / 31). */
uint32_t mtscutils_calc_num_mtsc(uint32_t tdr_bytes);
/* Trace bytes held by num_mtsc blocks (num_mtsc * 992, 32-bit arithmetic). */
uint32_t mtscutils_calc_tdr_bytes(uint32_t num_mtsc);
/* Paragraph size of a trace unit: 1024 bytes on a miniMCDS, else 4096. */
uint32_t mcds_get_paragraph_size(mcds_version_et mcds_version);

/*
 * Packs the TDR stream of one trace source (0 or 1) of a third-generation
 * device into blocks. The block with counter c is written at byte c * 1024 of
 * mtsc (mtsc_bytes bytes), starting with c = *qline_cnt; *qline_cnt is
 * advanced by the blocks written. Paragraph starts are marked every 128
 * lines counted from the first line of tdr.
 * ADJUSTED: a partial last trace line was padded with zero bytes, or mtsc had
 * no room for all blocks and only the blocks that fit were written.
 * REFUSED: not a third-generation descriptor, a trace source above 1, null
 * buffers, or no room for even one block.
 */
mtsc_ret_et mtscutils_convert_tdr_to_mtsc(const mcds_device_des_t* device_des, uint8_t tlq_trace_source,
                                          const uint8_t* tdr, uint32_t tdr_bytes, uint8_t* mtsc,
                                          uint32_t mtsc_bytes, uint16_t* qline_cnt);

/*
 * Puts TDR trace recorded in a circular record buffer into oldest-first order
 * in place, or shortens *tdr_bytes behind the last paragraph that holds
 * usable trace. Works on whole paragraphs of the device.
 * ADJUSTED: *tdr_bytes was not a whole number of paragraphs; the bytes behind
 * the last whole paragraph were dropped from the count.
 * REFUSED: no descriptor, a device whose stream syntax the message finder
 * does not know (RC1, generic or unknown device codes),
 * null buffers.
 */
mtsc_ret_et mtscutils_convert_tdr_circular_to_tdr_fifo(const mcds_device_des_t* device_des, uint8_t* tdr,
                                                       uint32_t* tdr_bytes);

/*
 * Tells from the block counters whether a block buffer of num_mtsc blocks
 * wrapped (true; all blocks valid). Otherwise *num_mtsc_found is the number
 * of leading blocks whose counters run on. At most MTSC_MAX_BLOCKS blocks
 * are looked at; 0 blocks give false and 0.
 */
bool mtscutils_check_if_circular(const uint8_t* mtsc, uint32_t num_mtsc, uint32_t* num_mtsc_found);

/*
 * Copies the num_mtsc blocks of a wrapped buffer mtsc_c into mtsc_f (room for
 * num_mtsc blocks, not overlapping mtsc_c), oldest block first.
 * ADJUSTED: the counters run without a break (nothing wrapped); the blocks
 * were copied as they stand.
 */
mtsc_ret_et mtscutils_rearrange_from_circular_to_fifo(const uint8_t* mtsc_c, uint8_t* mtsc_f,
                                                      uint32_t num_mtsc);

/*
 * Splits num_mtsc blocks into the TDR streams of trace sources 0 (to tdr0,
 * tdr0_bytes bytes) and 1 (to tdr1, tdr1_bytes bytes) and fills the summary.
 * A null output only counts. Stream bytes beyond an output's room are not
 * written (num_line_trace still counts them).
 * ADJUSTED: block counters that do not follow each other, trace sources 2 or
 * 3 (counted, no output), a paragraph start inside a paragraph, an empty
 * kind with a source, or an output too small.
 */
mtsc_ret_et mtscutils_split_to_tdr(const uint8_t* mtsc, uint32_t num_mtsc, mtsc_info_st* mtsc_info,
                                   uint8_t* tdr0, uint32_t tdr0_bytes, uint8_t* tdr1, uint32_t tdr1_bytes);

/* Converts and splits generated streams of 4 to 40 KiB; stops the process at a mismatch. */
void mtscutils_selftest();

#endif /* MCDS_MTSC_H */
