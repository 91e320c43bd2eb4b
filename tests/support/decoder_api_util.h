// Helpers of the decoder interface tests: configuration records made by libpelra, encoded
// trace padded to whole KiB.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "pelra_api.h"
#include "quenta_api.h"
#include "tdr_encoder.h"

namespace dapi {

using tdrenc::Gen;

// The corrupt-trace alert.
constexpr const char* CORRUPT_TRACE =
    "FATAL ERROR in MCDS message decoding.\nMCDS trace data is corrupted. Decoding stopped at this point.\n"
    "Possible root causes:\nDevice software wrote to the trace memory\n"
    "Clocking is not properly configured (e.g. after reset)";

constexpr uint32_t TC38X = 0x00206083;     // miniMCDS of the second generation
constexpr uint32_t TC49X = 0x0022B083;     // third generation, two MCDS instances
constexpr uint32_t TC49AA_A = 0x1021E083;  // TC49aa A-step

inline mctrl_recbuf_ctrl_st recbuf(mctrl_recbuf_et mode, uint32_t size_kb = 16)
{
    mctrl_recbuf_ctrl_st r{};
    r.addr_kb_start = 0;
    r.size_kb = size_kb;
    r.mctrl_recbuf = mode;
    r.mctrl_tritra = MCTRL_TRITRA_END;
    r.mem_type = MCTRL_RECBUF_XTM;
    return r;
}

// The configuration record libpelra makes for a device with CPU0 traced (and a record buffer).
inline orvo_mcdsc_st record(uint32_t device, const mctrl_recbuf_ctrl_st* rb = nullptr)
{
    const cfgtest::Pelra& p = cfgtest::api();
    orvo_mcdsc_st out{};
    EXPECT_EQ(p.init(device), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    if (rb != nullptr) {
        EXPECT_EQ(p.set_recbuf(rb), ORVO_RET_SUCCESS) << p.error();
    }
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
    if (r != nullptr) out = *r;
    return out;
}

struct Trace {
    std::vector<uint8_t> bytes;  // whole KiB
    size_t records = 0;          // records the encoder wrote
    size_t shown = 0;            // of them shown in smart display when nothing else is hidden
    size_t stream_bytes = 0;     // bytes of the stream before the padding
    uint32_t kb() const { return static_cast<uint32_t>(bytes.size() / 1024); }
};

// A random message stream of a generation (ending with an end-of-trace message when asked),
// padded with idle nibbles to whole KiB. Without error messages of the trace units: the
// analysis counts them, and the decoding then reports errors.
inline Trace encoded(Gen g, uint32_t seed, int elements, bool end_of_trace = true,
                     const std::vector<std::string>& only_units = {})
{
    tdrenc::Generator gen(g, seed);
    gen.allow_error_messages = false;
    gen.only_units = only_units;
    tdrenc::Stream s;
    gen.random_stream(s, elements, end_of_trace);
    Trace t;
    t.bytes = s.bytes();
    t.stream_bytes = t.bytes.size();
    t.bytes.resize((t.bytes.size() + 1023) / 1024 * 1024, 0);
    t.records = s.recs.size();
    // Smart display hides skip messages and compressed messages without reference.
    for (const tdrenc::Expect& r : s.recs) t.shown += r.stc != 0 && r.stc != 0xE00C;
    return t;
}

// libpelra set up for a recording of CPU0 (and of the trigger bus with otgb) with relative
// stamps and ticks and the record buffer mode asked for: the steps before its record is taken.
inline void setUpRecording(uint32_t device, mctrl_recbuf_et recbuf, bool otgb)
{
    const cfgtest::Pelra& p = cfgtest::api();
    EXPECT_EQ(p.init(device), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    if (otgb) {
        EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << p.error();
    }
    mctrl_recbuf_ctrl_st rb{};
    EXPECT_EQ(p.get_recbuf(&rb), ORVO_RET_SUCCESS);
    rb.mctrl_recbuf = recbuf;
    EXPECT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS) << p.error();
}

// Every named column-group option of quenta_get_msg_str, and none.
constexpr uint32_t MSG_STR_OPTIONS[] = {0,
                                        QUENTA_MSO_BASIC,
                                        QUENTA_MSO_BS,
                                        QUENTA_MSO_BSC,
                                        QUENTA_MSO_BSCM,
                                        QUENTA_MSO_BSCA,
                                        QUENTA_MSO_BSCMA,
                                        QUENTA_MSO_BSCAT,
                                        QUENTA_MSO_BSCMAT};

}  // namespace dapi
