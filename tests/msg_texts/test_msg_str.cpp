// Renderers of a message record's texts that work on the record alone: the status comments of
// CPU and bus points per generation, interrupt entries and exits, the empty record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mcds_mgms_msg_str.h"

namespace {

// Device codes passed to mcds_get_device_des; the cases below rely on TC27X, TC39X and TC49X each
// picking a different CPU generation.
constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t RC1B3 = 0x00333083;

// Builds a status message, for CPU0 by default. A negative last means no previous value:
// status(0x882) sets value_last to 0xFFFFFFFF with the valid flag false, while status(0x882, 1)
// sets value_last to 1 and marks it valid.
quenta_msg_st status(uint32_t value, int64_t last = -1, mctrl_opoint_et op = MCTRL_OPOINT_CPU0)
{
    // Zero-initialised so that every field not set here is zero.
    quenta_msg_st mb{};
    mb.msg_type = MCTRL_MT_STATUS;
    mb.opoint = op;
    mb.mt_status.value = value;
    mb.mt_status.value_last = last < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(last);
    mb.mt_status.value_last_valid = last >= 0;
    return mb;
}

TEST(MsgStrStatus, CommentForms)
{
    // Picks the renderer: first/second-generation CPU, third-generation CPU, or bus point.
    enum Form { A1G2G_CPU, A3G_CPU, SPB_SRI };
    struct Case {
        Form form;
        uint32_t device;
        uint32_t value;
        int64_t last;
        const char* text;
    };
    // With a valid last value, a flag that was set before and is clear now shows as NAME=0: 0x882
    // after 0x1 adds "SUS=0", and 0x0008 after 0x6 adds "IDLE=0 HALT=0".
    const Case cases[] = {
        {A1G2G_CPU, TC39X, 0x882, -1, "ISR=1 IEN=1 IDLE"},
        {A1G2G_CPU, TC39X, 0x882, 0x1, "ISR=1 IEN=1 IDLE SUS=0"},
        {A1G2G_CPU, TC39X, 0x7808, -1, "ISR=15 IEN=0"},
        {A1G2G_CPU, TC39X, 0x0008, 0x6, "ISR=1 IEN=0 IDLE=0 HALT=0"},
        {A1G2G_CPU, TC39X, 0x0035, -1, "ISR=0 IEN=0 SUS HALT HBRK SBRK"},
        // The first generation has no nesting levels: the ISR bit stands.
        {A1G2G_CPU, TC27X, 0x7800, -1, "ISR=0 IEN=0"},
        {A1G2G_CPU, TC27X, 0x0088, -1, "ISR=1 IEN=1"},
        {A3G_CPU, TC49X, 0x1151, -1, "IEN=1 NESTED=1 VM=2 PRS=1 CpuStopped"},
        {A3G_CPU, TC49X, 0x0, 0x1000, "IEN=0 NESTED=0 VM=0 PRS=0 CpuStart"},
        // The longest form: every flag of a third-generation CPU.
        {A3G_CPU, TC49X, 0x3FFFF, -1, "IEN=1 NESTED=15 VM=7 PRS=7 CpuStopped BusError ResetRq"},
        {SPB_SRI, TC39X, 0x113, -1, "EI=1 SAFEEI=1 SYSRST SUS"},
        {SPB_SRI, TC39X, 0x3FF, -1, "EI=1 SAFEEI=1 SYSRST APPRST ERR RTY SLEEP SUS"},
        {SPB_SRI, TC39X, 0x0, 0x3FF, "EI=0 SAFEEI=0"},
    };
    for (const Case& k : cases) {
        const quenta_msg_st mb = status(k.value, k.last);
        char buf[CMgmsMsgStr::STATUS_COMMENT_LEN];
        // Filling the buffer with 'x' makes a missing terminator or an unwritten buffer fail the
        // string check.
        std::memset(buf, 'x', sizeof buf);
        // Only this form takes the device descriptor, because the generation decides whether the
        // ISR field is a nesting level or a single bit.
        if (k.form == A1G2G_CPU) mgms_get_comment_mt_status_cpu_a1g2g(mcds_get_device_des(k.device), &mb, buf, sizeof buf);
        else if (k.form == A3G_CPU) mgms_get_comment_mt_status_cpu_a3g(&mb, buf, sizeof buf);
        else mgms_get_comment_mt_status_spb_sri_a1g2g(&mb, buf, sizeof buf);
        EXPECT_STREQ(buf, k.text) << std::hex << k.value;
    }
    // The longest form is 54 characters; a short buffer cuts it.
    EXPECT_EQ(std::strlen("IEN=1 NESTED=15 VM=7 PRS=7 CpuStopped BusError ResetRq"), 54u);
    // A 20-byte buffer holds 19 characters plus the terminator, so "IEN=1 NESTED=15 VM=" (6 + 10 +
    // 3 characters) is what survives.
    char small[20];
    const quenta_msg_st mb = status(0x3FFFF);
    mgms_get_comment_mt_status_cpu_a3g(&mb, small, sizeof small);
    EXPECT_STREQ(small, "IEN=1 NESTED=15 VM=");
}

// Start is set when the level rises above the last value and end when it falls below it. Without a
// valid last value, both stay false.
TEST(MsgStrStatus, InterruptEntriesAndExits)
{
    struct Case {
        uint32_t device;
        uint32_t value;
        int64_t last;
        bool start, end;
        uint32_t level;
    };
    const Case cases[] = {
        {TC39X, 2u << 11, 1u << 11, true, false, 2},   // 1 to 2
        {TC39X, 1u << 11, 2u << 11, false, true, 1},   // 2 to 1
        {TC39X, 0, 1u << 11, false, true, 0},          // 1 to 0
        {TC39X, 1u << 11, -1, false, false, 1},        // no last value
        {TC39X, 1u << 3, 0, false, false, 0},          // bit 3 is no level on the second generation
        {TC27X, 1u << 3, 0, true, false, 1},           // first generation: the ISR bit
        {TC27X, 1u << 11, 0, false, false, 0},
        {TC49X, 3, 2, true, false, 3},                 // third generation: bits 0..3
        {RC1B3, 0, 1, false, true, 0},
    };
    for (const Case& k : cases) {
        const quenta_msg_st mb = status(k.value, k.last);
        // The outputs are preset to values the call must overwrite, so any output left unwritten
        // fails its check.
        bool start = true, end = true;
        uint32_t level = 99;
        mgms_get_interrupt_status(mcds_get_device_des(k.device), &mb, &start, &end, &level);
        EXPECT_EQ(start, k.start) << std::hex << k.device << " " << k.value;
        EXPECT_EQ(end, k.end) << std::hex << k.device << " " << k.value;
        EXPECT_EQ(level, k.level) << std::hex << k.device << " " << k.value;
    }
    const quenta_msg_st mb = status(1, 0);
    bool start = true, end = true;
    uint32_t level = 99;
    // With no device descriptor there is no interrupt event, and the level comes out as 0.
    mgms_get_interrupt_status(nullptr, &mb, &start, &end, &level);
    EXPECT_FALSE(start || end);
    EXPECT_EQ(level, 0u);
}

TEST(MsgStrStatus, EmptyRecord)
{
    quenta_msg_str_st ms;
    // Zeroing first means any text pointer that init leaves unset stays null and is caught by
    // ASSERT_NE.
    std::memset(&ms, 0, sizeof ms);
    ms.index = 17;
    // Init must keep the index and give every text field a non-null empty string.
    mgms_init_msg_str(&ms);
    EXPECT_EQ(ms.index, 17u);
    const char* const all[] = {ms.time_a,      ms.time_r,    ms.ticks,   ms.opoint,       ms.origin,   ms.operation,
                               ms.addr,        ms.data,      ms.trace_state, ms.symbol,   ms.symbol_offset, ms.comment,
                               ms.stream_state, ms.cft,      ms.tdr_msg, ms.tdr_addr,     ms.tdr_len,  ms.tdr_msg_head};
    for (const char* t : all) {
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t, "");
    }
}

}  // namespace
