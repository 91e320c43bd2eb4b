// quenta_get_msg_str through the built library with records made by hand: the comments of the
// record types, status comments and interrupt marks per generation, the first-generation DMA
// comment, null arguments, indexes past the shown messages, and random records of every kind
// with every option (the library must answer every record with bounded texts).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "decoder_api_util.h"
#include "record_writer.h"

namespace {

// Device identifiers handed to configure: TC27X is the device of the first-generation DMA comment,
// and TC49X is the device of the third-generation status comments.
constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC49X = 0x0022B083;

using Texts = orvo_test::QuentaApi;
// Function-local static, built on first use and shared by every test in this file.
const Texts& texts()
{
    static const Texts t;
    return t;
}

// The library set up for a device (CPU0 traced), with no messages.
void configure(uint32_t device)
{
    // Each ASSERT here returns only from configure on failure; the calling test then goes on with
    // whatever state the library holds.
    const dapi::Quenta& q = dapi::api();
    ASSERT_EQ(q.lib_init(4), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st rec = dapi::record(device);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    // Clearing after the configuration leaves no decoded messages, so any record index counts as
    // past the shown messages.
    q.clear();
}

// Value-initialised, so every field not set here is zero. The default index 3 is the value
// NullArgumentsAndNoOptions expects echoed back.
quenta_msg_st rec(mctrl_msg_type_et type, mctrl_opoint_et op = MCTRL_OPOINT_CPU0, uint32_t index = 3)
{
    quenta_msg_st mb{};
    mb.index = index;
    mb.time_r = -1;
    mb.opoint = op;
    mb.msg_type = type;
    return mb;
}
// A negative last means no previous value: value_last becomes all ones and value_last_valid false.
// For example, status(0x882, 0x1) stores 1 as valid, and the comment gains "SUS=0".
quenta_msg_st status(uint32_t value, int64_t last = -1, mctrl_opoint_et op = MCTRL_OPOINT_CPU0)
{
    quenta_msg_st mb = rec(MCTRL_MT_STATUS, op);
    mb.mt_status.value = value;
    mb.mt_status.value_last = last < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(last);
    mb.mt_status.value_last_valid = last >= 0;
    mb.mt_status.vm = 255;
    return mb;
}

std::string comment(const quenta_msg_st& mb, uint32_t mso = QUENTA_MSO_COMMENT, uint32_t line = 5,
                    uint32_t* lines = nullptr)
{
    quenta_msg_str_st ms;
    const uint32_t n = texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms);
    if (lines != nullptr) *lines = n;
    return ms.comment;
}

// The 18 pointers are kept in one static array that each call overwrites. The result holds only
// until the next call and only while ms lives.
const char* const* columns(const quenta_msg_str_st& ms)
{
    static const char* all[18];
    const char* const v[] = {ms.time_a, ms.time_r,      ms.ticks,   ms.opoint,       ms.origin,   ms.operation,
                             ms.addr,   ms.data,        ms.trace_state, ms.symbol,   ms.symbol_offset, ms.comment,
                             ms.stream_state, ms.cft,   ms.tdr_msg, ms.tdr_addr,     ms.tdr_len,  ms.tdr_msg_head};
    // A local array cannot be returned, so its pointers are copied into the static array.
    std::memcpy(all, v, sizeof all);
    return all;
}

TEST(MsgStrApi, NullArgumentsAndNoOptions)
{
    configure(TC39X);
    const quenta_msg_st mb = status(0x882);
    quenta_msg_str_st ms;
    // The 0x5A fill makes any byte the library writes show up in the memcmp below.
    std::memset(&ms, 0x5A, sizeof ms);
    const quenta_msg_str_st untouched = ms;
    EXPECT_EQ(texts().get_msg_str(nullptr, QUENTA_MSO_BSCMAT, 0, &ms), 0u);
    EXPECT_EQ(std::memcmp(&ms, &untouched, sizeof ms), 0) << "nothing written";
    EXPECT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSCMAT, 0, nullptr), 0u);

    // No option: the index and 18 empty texts, one line.
    EXPECT_EQ(texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(0), 0, &ms), 1u);
    // The index is copied from the record even when no column is asked for.
    EXPECT_EQ(ms.index, 3u);
    const char* const* c = columns(ms);
    for (int i = 0; i < 18; ++i) EXPECT_STREQ(c[i], "") << i;
    // Bit 8 alone does nothing.
    EXPECT_EQ(texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(8), 0, &ms), 1u);
    // Bit 8 alone fills no column.
    EXPECT_STREQ(ms.comment, "");
}

TEST(MsgStrApi, CommentsOfTheRecordTypes)
{
    configure(TC39X);
    // Only is_tsa tells this time record apart from the plain MCDS time record in the table, which
    // gets no comment.
    quenta_msg_st tsa = rec(MCTRL_MT_TIME, MCTRL_OPOINT_MCDS);
    tsa.mt_time.is_tsa = 1;
    // Watch record with both watchpoints and ifsd set; this gives the suspend comment.
    quenta_msg_st ifsd = rec(MCTRL_MT_WATCH, MCTRL_OPOINT_MCDS);
    ifsd.mt_watch.watchpoints = 1;
    ifsd.mt_watch.ifsd = 1;
    struct Case {
        quenta_msg_st mb;
        const char* comment;
    };
    // On TC39X the same status value 0x113 is described at SPB and at opoint 240, but not at MCDS.
    const Case cases[] = {
        {tsa, "MCDS TSA time stamp"},
        {rec(MCTRL_MT_TIME, MCTRL_OPOINT_MCDS), ""},
        {rec(MCTRL_MT_ERROR_MSG_FIFO), "MCDS message fifo overrun in observation block"},
        {rec(MCTRL_MT_ERROR_MSG_FIFO_PTU), "MCDS message fifo overrun in observation block (PTU)"},
        {rec(MCTRL_MT_IFTG, MCTRL_OPOINT_MCDS), "Trace gap due to fill level of on-chip trace buffer"},
        {rec(MCTRL_MT_ERROR_MSG_OTHER), "Message can't be decoded"},
        {ifsd, "Device suspended due to fill level of on-chip trace buffer"},
        {rec(MCTRL_MT_ENDOFTRACE, MCTRL_OPOINT_MCDS), ""},
        {rec(MCTRL_MT_IGNORE, MCTRL_OPOINT_MCDS), ""},
        {rec(MCTRL_MT_COUNTER, MCTRL_OPOINT_MCDS), ""},
        {status(0x882), "ISR=1 IEN=1 IDLE"},
        {status(0x882, 0x1), "ISR=1 IEN=1 IDLE SUS=0"},
        {status(0x113, -1, MCTRL_OPOINT_SPB), "EI=1 SAFEEI=1 SYSRST SUS"},
        {status(0x113, -1, static_cast<mctrl_opoint_et>(240)), "EI=1 SAFEEI=1 SYSRST SUS"},
        {status(0x113, -1, MCTRL_OPOINT_MCDS), ""},
    };
    for (const Case& k : cases) {
        uint32_t lines = 0;
        // The message type is streamed only to name a failing case.
        EXPECT_EQ(comment(k.mb, QUENTA_MSO_COMMENT, 5, &lines), k.comment) << k.mb.msg_type;
        EXPECT_EQ(lines, 1u);
        // Without COMMENT there is none.
        EXPECT_EQ(comment(k.mb, QUENTA_MSO_BS, 5), "");
    }
}

TEST(MsgStrApi, InterruptMarksAndThirdGenerationStatus)
{
    configure(TC39X);
    struct Case {
        quenta_msg_st mb;
        const char* symbol;
    };
    // The marks compare the field from bit 11 of value with that of the valid last value: 0 to 1
    // starts, 1 to 2 starts nested level 2, 2 to 1 ends it, 1 to 0 ends. Without a valid last
    // value, or at SPB, no mark is given.
    const Case cases[] = {
        {status(1u << 11, 0), "ISR_START"},
        {status(2u << 11, 1u << 11), "ISR_START_NESTED2"},
        {status(1u << 11, 2u << 11), "ISR_END_NESTED2"},
        {status(0, 1u << 11), "ISR_END"},
        {status(1u << 11), ""},
        {status(1u << 11, 0, MCTRL_OPOINT_SPB), ""},
    };
    for (const Case& k : cases) {
        quenta_msg_str_st ms;
        // The line count is not checked; only the symbol column matters here.
        texts().get_msg_str(&k.mb, QUENTA_MSO_SYMBOL, 0, &ms);
        EXPECT_STREQ(ms.symbol, k.symbol);
    }
    // On TC49X the same 240 opoint that gave text on TC39X gives none, while SPB and CPU0 both use
    // the third-generation form.
    configure(TC49X);
    EXPECT_EQ(comment(status(0x1151)), "IEN=1 NESTED=1 VM=2 PRS=1 CpuStopped");
    EXPECT_EQ(comment(status(0, 0x1000)), "IEN=0 NESTED=0 VM=0 PRS=0 CpuStart");
    // With every bit from 0 to 17 set, each field shows its largest value and every flag word
    // appears.
    EXPECT_EQ(comment(status(0x3FFFF)), "IEN=1 NESTED=15 VM=7 PRS=7 CpuStopped BusError ResetRq");
    EXPECT_EQ(comment(status(0x1151, -1, MCTRL_OPOINT_SPB)), "IEN=1 NESTED=1 VM=2 PRS=1 CpuStopped");
    EXPECT_EQ(comment(status(0x1151, -1, static_cast<mctrl_opoint_et>(240))), "");
    quenta_msg_str_st ms;
    // Value 3 after 2 gives a third-level nesting mark in the third-generation form.
    const quenta_msg_st nested = status(3, 2);
    texts().get_msg_str(&nested, QUENTA_MSO_SYMBOL, 0, &ms);
    EXPECT_STREQ(ms.symbol, "ISR_START_NESTED3");

    // The TC49aa A-step reports its SPB status in the earlier generations' form.
    configure(dapi::TC49AA_A);
    EXPECT_EQ(comment(status(0x113, -1, MCTRL_OPOINT_SPB)), "EI=1 SAFEEI=1 SYSRST SUS");
    EXPECT_EQ(comment(status(0x1151)), "IEN=1 NESTED=1 VM=2 PRS=1 CpuStopped");
    // RC1: no status comment; the interrupt marks of the third generation.
    const dapi::Quenta& q = dapi::api();
    // Only the record is replaced; the library is not initialised again.
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, 0x00333083, {{0xFA101010, 2}});
    ASSERT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << q.error();
    uint32_t lines = 0;
    // BSC includes COMMENT, yet RC1 gives an empty comment, still as one line.
    EXPECT_EQ(comment(status(0x1151), QUENTA_MSO_BSC, 0, &lines), "");
    EXPECT_EQ(lines, 1u);
    texts().get_msg_str(&nested, QUENTA_MSO_SYMBOL, 0, &ms);
    EXPECT_STREQ(ms.symbol, "ISR_START_NESTED3");
}

TEST(MsgStrApi, FirstGenerationDmaComment)
{
    configure(TC27X);
    quenta_msg_st mb = rec(MCTRL_MT_DATA, MCTRL_OPOINT_SPB);
    mb.mt_data.sideband_valid = 10;
    mb.mt_data.sideband = (9u << 1) | (3u << 5);
    mb.mt_data.addr = 0x70000000;
    mb.mt_data.addr_valid = 1;
    mb.mt_data.num_bytes = 4;
    EXPECT_EQ(comment(mb), "DMA C3/35/67/99");
    mb.mt_data.sideband = (12u << 1) | (3u << 5);
    EXPECT_EQ(comment(mb), "") << "another master keeps the high-level comment";
}

TEST(MsgStrApi, ProgramTraceRecordsWithoutMessage)
{
    configure(TC39X);
    // Index 123456 lies past the shown messages, since configure left none.
    quenta_msg_st mb = rec(MCTRL_MT_PTU, MCTRL_OPOINT_CPU0, 123456);
    mb.mt_ptu.subtype = MCTRL_MSTP_CFT_SAMPLE;
    mb.mt_ptu.end_of_trace = 1;
    mb.mt_ptu.mstp_cft_sample.sample = 0x80000000;
    quenta_msg_str_st ms;
    EXPECT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSC, 0, &ms), 1u);
    EXPECT_STREQ(ms.comment, "");
    // An index past the shown messages: empty columns of the decoder's texts, any line.
    mb.mt_ptu.subtype = MCTRL_MSTP_SEQUENCE;
    mb.mt_ptu.end_of_trace = 0;
    // Lines up to 0xFFFFFFFF still give exactly one line with empty high-level columns.
    for (uint32_t line : {0u, 1u, 7u, 0xFFFFFFFFu}) {
        for (uint32_t mso : {QUENTA_MSO_BSCA, QUENTA_MSO_BSCMAT}) {
            EXPECT_EQ(texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms), 1u);
            EXPECT_STREQ(ms.comment, "");
            EXPECT_STREQ(ms.addr, "");
            EXPECT_STREQ(ms.stream_state, "");
            EXPECT_STREQ(ms.tdr_msg, "");
        }
    }
    // TDR without a high-level tick text keeps the ticks of BASIC.
    mb.time_r = 100;
    texts().get_msg_str(&mb, QUENTA_MSO_BASIC, 0, &ms);
    const std::string basic_ticks = ms.ticks;
    texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(QUENTA_MSO_BASIC | QUENTA_MSO_TDR), 0, &ms);
    EXPECT_EQ(ms.ticks, basic_ticks);
}

TEST(MsgStrApi, RandomRecordsWithEveryOption)
{
    // Fixed seed, so every run feeds the same records.
    std::mt19937 rng(4711);
    const uint32_t options[] = {0,  QUENTA_MSO_BASIC, QUENTA_MSO_BS,    QUENTA_MSO_BSC,   QUENTA_MSO_BSCM,
                                QUENTA_MSO_BSCA, QUENTA_MSO_BSCMA, QUENTA_MSO_BSCAT, QUENTA_MSO_BSCMAT, 0xFFFFFFFF};
    // Includes 0 and 255 as well as the named record kinds.
    const uint8_t types[] = {0, 1, 4, 9, 10, 11, 13, 20, 21, 22, 23, 24, 27, 30, 255};
    for (uint32_t device : {TC27X, TC39X, TC49X}) {
        configure(device);
        for (int i = 0; i < 4000; ++i) {
            quenta_msg_st mb;
            uint8_t* b = reinterpret_cast<uint8_t*>(&mb);
            // Every byte of the record is random, including unions and text-relevant fields. After
            // this only the type, and sometimes the opoint (192 to 199) and index (0 to 7), are
            // forced.
            for (size_t k = 0; k < sizeof mb; ++k) b[k] = static_cast<uint8_t>(rng());
            mb.msg_type = static_cast<mctrl_msg_type_et>(types[rng() % std::size(types)]);
            if (rng() % 2) mb.opoint = static_cast<mctrl_opoint_et>(192 + rng() % 8);
            if (rng() % 2) mb.index = rng() % 8;
            const uint32_t mso = options[rng() % std::size(options)];
            // One line number in three is a full 32-bit value; the rest are 0 to 19.
            const uint32_t line = rng() % 3 == 0 ? rng() : rng() % 20;
            quenta_msg_str_st ms;
            const uint32_t n = texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms);
            ASSERT_GE(n, 1u);
            EXPECT_EQ(ms.index, mb.index);
            const char* const* c = columns(ms);
            for (int j = 0; j < 18; ++j) {
                ASSERT_NE(c[j], nullptr) << j;
                // strnlen stops at 1 MiB, so a text that is too long or unterminated fails here
                // without reading further.
                ASSERT_LT(strnlen(c[j], 1 << 20), size_t(1) << 20) << j;
            }
        }
    }
}

}  // namespace
