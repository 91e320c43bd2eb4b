// Trace settings inside the model: range conversion, trigger texts, the merge rule of
// trigger actions and the software-task mode (not reachable through the exported
// functions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "mcds_config_regs.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"

namespace {

// Device values handed to init: TC39X_B goes with the second-generation model and TC29X with the
// first, as the SoftwareTasks tests pair them.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC29X = 0x001E9083;
// Bases that taskCases adds to a register offset when it writes through set_reg; A2G goes with the
// second-generation model and A1G with the first.
constexpr uint32_t A2G = 0xFA010000;
constexpr uint32_t A1G = 0xF90E8000;

// Re-declares three helper members of the second-generation model as public so the tests can call
// them directly; the probe adds no state of its own.
struct A2gProbe : CMcdsConfigRegsA2g {
    using CMcdsConfigRegsA2g::mGetTgactFromTrigWpMcx;
    using CMcdsConfigRegsA2g::mPrintCtrlTrigData;
    using CMcdsConfigRegsA2g::mPrintCtrlTrigIp;
};

// A disabled range with zero bounds; same() ignores the bounds of disabled entries, so the zeros
// never take part in a comparison.
constexpr mctrl_addr_range_st OFF = {MCTRL_RANGE_DISABLED, 0, 0};
constexpr mctrl_addr_range_st in(uint32_t s, uint32_t e) { return {MCTRL_RANGE_IN, s, e}; }
constexpr mctrl_addr_range_st oo(uint32_t s, uint32_t e) { return {MCTRL_RANGE_OO, s, e}; }

// Two disabled ranges match whatever bounds they carry; any other control value also needs equal
// start and end.
bool same(const mctrl_addr_range_st& a, const mctrl_addr_range_st& b)
{
    if (a.ctrl != b.ctrl) return false;
    return a.ctrl == MCTRL_RANGE_DISABLED || (a.start == b.start && a.end == b.end);
}

// The text is at most about 33 characters (two braces, a signed int, two 8-digit hex values,
// separators), so 48 bytes leave room for the terminator.
std::string show(const mctrl_addr_range_st& r)
{
    char b[48];
    std::snprintf(b, sizeof(b), "{%d, %08X, %08X}", r.ctrl, r.start, r.end);
    return b;
}

// ---------------------------------------------------------------------------
// Range conversion
// ---------------------------------------------------------------------------

TEST(RangeConversion, UserFormToComparatorsAndBack)
{
    // user is the two-range form a caller sets, comp the three OUT-OF comparators it becomes, and
    // back what the reverse conversion yields, which is the normalised user form.
    struct Row {
        const char* what;
        mctrl_addr_range_st user[2];
        mctrl_addr_range_st comp[3];
        mctrl_addr_range_st back[2];
    };
    // Example: IN 0x1000..0x1FFF becomes outside-of 0..0xFFF and 0x2000..0xFFFFFFFF, and the third
    // comparator repeats the second. The rows show that back is sorted, with adjacent ranges
    // merged and swapped bounds put in order, and that full coverage gives all-disabled
    // comparators.
    const Row rows[] = {
        {"one IN range", {in(0x1000, 0x1FFF), OFF},
         {oo(0, 0xFFF), oo(0x2000, 0xFFFFFFFF), oo(0x2000, 0xFFFFFFFF)}, {in(0x1000, 0x1FFF), OFF}},
        {"IN from 0", {in(0, 0xFFF), OFF}, {OFF, oo(0x1000, 0xFFFFFFFF), oo(0x1000, 0xFFFFFFFF)}, {in(0, 0xFFF), OFF}},
        {"IN to the top", {in(0x1000, 0xFFFFFFFF), OFF}, {oo(0, 0xFFF), OFF, oo(0, 0xFFF)},
         {in(0x1000, 0xFFFFFFFF), OFF}},
        {"two IN ranges, unsorted", {in(0x5000, 0x5FFF), in(0x1000, 0x1FFF)},
         {oo(0, 0xFFF), oo(0x2000, 0x4FFF), oo(0x6000, 0xFFFFFFFF)}, {in(0x1000, 0x1FFF), in(0x5000, 0x5FFF)}},
        {"adjacent IN ranges merge", {in(0x1000, 0x1FFF), in(0x2000, 0x2FFF)},
         {oo(0, 0xFFF), oo(0x3000, 0xFFFFFFFF), oo(0x3000, 0xFFFFFFFF)}, {in(0x1000, 0x2FFF), OFF}},
        {"range to the top swallows the second", {in(0x1000, 0xFFFFFFFF), in(0x2000, 0x3000)},
         {oo(0, 0xFFF), OFF, oo(0, 0xFFF)}, {in(0x1000, 0xFFFFFFFF), OFF}},
        {"two halves cover everything", {in(0, 0x7FFFFFFF), in(0x80000000, 0xFFFFFFFF)}, {OFF, OFF, OFF}, {OFF, OFF}},
        {"bounds exchanged", {in(0x1FFF, 0x1000), OFF},
         {oo(0, 0xFFF), oo(0x2000, 0xFFFFFFFF), oo(0x2000, 0xFFFFFFFF)}, {in(0x1000, 0x1FFF), OFF}},
        {"overlapping OUT-OF ranges", {oo(0x100, 0x200), oo(0x150, 0x300)}, {oo(0x100, 0x300), OFF, OFF},
         {oo(0x100, 0x300), OFF}},
        {"OUT-OF in the second place", {OFF, oo(0x100, 0x200)}, {oo(0x100, 0x200), OFF, OFF}, {oo(0x100, 0x200), OFF}},
        {"two OUT-OF ranges with a gap", {oo(0x100, 0x200), oo(0x400, 0x500)}, {oo(0x100, 0x200), oo(0x400, 0x500), OFF},
         {oo(0x100, 0x200), oo(0x400, 0x500)}},
        {"nothing", {OFF, OFF}, {OFF, OFF, OFF}, {OFF, OFF}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The conversion works on a local copy so the memcmp below can prove it did not write to
        // its input.
        mctrl_addr_range_st user[2] = {r.user[0], r.user[1]};
        mctrl_addr_range_st comp[3];
        mcr_addr_range_convert_to_out_of(user, comp);
        EXPECT_EQ(std::memcmp(user, r.user, sizeof(user)), 0) << "input changed";
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(same(comp[i], r.comp[i])) << i << ": " << show(comp[i]);
        mctrl_addr_range_st back[2];
        // The comparators just produced are fed back in, so each row is a round trip.
        mcr_addr_range_convert_from_out_of(comp, back);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(same(back[i], r.back[i])) << i << ": " << show(back[i]);
    }
}

TEST(RangeConversion, ComparatorPatternsWithoutMarker)
{
    // A lone comparator in the second slot matches none of the comparator layouts the table above
    // produces, so neither user range is recovered.
    const mctrl_addr_range_st comp[3] = {OFF, oo(0x100, 0x200), OFF};
    mctrl_addr_range_st back[2];
    mcr_addr_range_convert_from_out_of(comp, back);
    EXPECT_EQ(back[0].ctrl, MCTRL_RANGE_DISABLED);
    EXPECT_EQ(back[1].ctrl, MCTRL_RANGE_DISABLED);
}

TEST(RangeHelpers, SignExtensionAndPointOrder)
{
    // Sign extension from the given bit: 0x80 with bit 7 set gives -128, while 0x7F keeps its
    // value.
    EXPECT_EQ(mcr_convert_to_int64(0x80, 7), -128);
    EXPECT_EQ(mcr_convert_to_int64(0x7F, 7), 0x7F);
    // Bit 7 of 0x17F is clear, so the value stays 0x17F and the bits above the sign bit are not
    // masked off.
    EXPECT_EQ(mcr_convert_to_int64(0x17F, 7), 0x17F);
    EXPECT_EQ(mcr_convert_to_int64(0x8000000000000000ull, 63), INT64_MIN);
    EXPECT_EQ(mcr_convert_to_int64(0x80, 64), 0x80);  // no sign bit: unchanged
    // Sorted as one-byte elements; the expected result 0xD0, 0xC0, 0x10 is descending order.
    uint8_t points[3] = {0xC0, 0x10, 0xD0};
    std::qsort(points, 3, 1, mctrl_opoint_et_compare);
    EXPECT_EQ(points[0], 0xD0);
    EXPECT_EQ(points[1], 0xC0);
    EXPECT_EQ(points[2], 0x10);
}

// ---------------------------------------------------------------------------
// Trigger texts
// ---------------------------------------------------------------------------

pelra_dtu_ctrl_trig_st trig(mctrl_statecdtn_et st, mctrl_range_et ip, mctrl_acctp_et acc, mctrl_addr_range_st ar)
{
    // Zeroing first leaves every field the caller does not pass, such as the data range, at zero,
    // so the printed text holds no data condition.
    pelra_dtu_ctrl_trig_st t;
    std::memset(&t, 0, sizeof(t));
    t.statecdtn = st;
    t.ip_trig_condition = ip;
    t.acctp = acc;
    t.ar = ar;
    t.tgact = MCTRL_TGACT_WATCHPOINT;
    return t;
}

TEST(TriggerTexts, GoldenDataAndIpTexts)
{
    A2gProbe m;
    char c[MCDS_STRLEN_COMMENT];
    struct Row {
        pelra_dtu_ctrl_trig_st t;
        const char* want;
    };
    const Row rows[] = {
        {trig(MCTRL_STATECDTN_IN, MCTRL_RANGE_IN, MCTRL_ACCTP_WRITE, in(0x1000, 0x1FFF)),
         "TASK && IP && (0x00001000 <= Aw <= 0x00001FFF)"},
        {trig(MCTRL_STATECDTN_NOCO, MCTRL_RANGE_DISABLED, MCTRL_ACCTP_WRITE, in(0x1000, 0x1FFF)),
         "0x00001000 <= Aw <= 0x00001FFF"},
        {trig(MCTRL_STATECDTN_NOCO, MCTRL_RANGE_DISABLED, MCTRL_ACCTP_ALL, in(0x1000, 0x1000)), "A == 0x00001000"},
        {trig(MCTRL_STATECDTN_OO, MCTRL_RANGE_DISABLED, MCTRL_ACCTP_READ, oo(0xABCDEF00, 0xABCDEF00)),
         "!TASK && (Ar != 0xABCDEF00)"},
        {trig(MCTRL_STATECDTN_NOCO, MCTRL_RANGE_OO, MCTRL_ACCTP_COMPLEX, oo(0x10, 0x20)),
         "IP && !(0x00000010 <= A <= 0x00000020)"},
        {trig(MCTRL_STATECDTN_IN, MCTRL_RANGE_DISABLED, static_cast<mctrl_acctp_et>(7), in(1, 1)), "TASK && (?? == 0x00000001)"},
        {trig(MCTRL_STATECDTN_IN, MCTRL_RANGE_IN, MCTRL_ACCTP_ALL, OFF), "TASK && IP && "},
    };
    for (const Row& r : rows) {
        m.mPrintCtrlTrigData(c, &r.t, 64);
        EXPECT_STREQ(c, r.want);
    }
    // The IP text reuses the address range of row 0, with IP as the compared name instead of the
    // access address.
    m.mPrintCtrlTrigIp(c, MCTRL_STATECDTN_OO, &rows[0].t.ar);
    EXPECT_STREQ(c, "!TASK && (0x00001000 <= IP <= 0x00001FFF)");
    const mctrl_addr_range_st one = in(0x1000, 0x1000);
    m.mPrintCtrlTrigIp(c, MCTRL_STATECDTN_OO, &one);
    EXPECT_STREQ(c, "!TASK && (IP == 0x00001000)");
    const mctrl_addr_range_st out = oo(0x1000, 0x1FFF);
    m.mPrintCtrlTrigIp(c, MCTRL_STATECDTN_NOCO, &out);
    EXPECT_STREQ(c, "!(0x00001000 <= IP <= 0x00001FFF)");
    // A disabled range prints only the state prefix, trailing separator included.
    m.mPrintCtrlTrigIp(c, MCTRL_STATECDTN_IN, &OFF);
    EXPECT_STREQ(c, "TASK && ");
}

TEST(TriggerTexts, DataConditionStaysBelowTheCommentLimit)
{
    A2gProbe m;
    char c[MCDS_STRLEN_COMMENT];
    // Pre-filling with 'x' means a wrong result cannot pass by matching leftover bytes in the
    // buffer.
    std::memset(c, 'x', sizeof(c));
    pelra_dtu_ctrl_trig_st t = trig(MCTRL_STATECDTN_OO, MCTRL_RANGE_OO, MCTRL_ACCTP_WRITE, oo(0x10000000, 0x1FFFFFFF));
    // The 64-bit bounds and mask in hex make the data condition long, so the whole text is
    // expected with the placeholder "(data condition)" and under 108 characters.
    t.dr = {MCTRL_RANGE_OO, MCTRL_DREP_HEX, 0, 0x1234567890ABCDEFull, 0x7234567890ABCDEFull, 0xF0F0F0F0F0F0F0F0ull};
    m.mPrintCtrlTrigData(c, &t, 64);
    const std::string s = c;
    EXPECT_LT(s.size(), 108u) << s;
    EXPECT_EQ(s, "!TASK && IP && !(0x10000000 <= Aw <= 0x1FFFFFFF) && (data condition)");
    // A short data condition is printed itself.
    t = trig(MCTRL_STATECDTN_NOCO, MCTRL_RANGE_DISABLED, MCTRL_ACCTP_ALL, in(0x1000, 0x1000));
    // With a small one-value data range the real data text fits and is printed instead of the
    // placeholder.
    t.dr = {MCTRL_RANGE_IN, MCTRL_DREP_HEX, 0, 5, 5, 0xFF};
    char data[200];
    // The expected data text comes from the same helper with the same 32 passed to
    // mPrintCtrlTrigData. The address part then gains parentheses, unlike the bare "A ==
    // 0x00001000" of the table.
    mctrl_data_comp_string_printf(data, 32, &t.dr, 200, 200);
    m.mPrintCtrlTrigData(c, &t, 32);
    EXPECT_EQ(std::string(c), std::string("(A == 0x00001000) && (") + data + ")");
}

// ---------------------------------------------------------------------------
// Merge rule of trigger actions
// ---------------------------------------------------------------------------

TEST(TriggerActions, MergeRule)
{
    A2gProbe m;
    constexpr auto D = MCTRL_TGACT_DISABLED, W = MCTRL_TGACT_WATCHPOINT, T = MCTRL_TGACT_TRACE_REC,
                   S = MCTRL_TGACT_TIMESTAMP, C4 = MCTRL_TGACT_COND_4DT, X = MCTRL_TGACT_COMPLEX;
    struct Row {
        mctrl_tgact_et trig, wp, mcx, want;
    };
    // Columns are the trigger action, the watchpoint action and the action of the complex unit.
    // All disabled stays disabled, and any COMPLEX input gives COMPLEX. A lone watchpoint input
    // yields timestamp, as in {W, D, D, S}. A watchpoint or trace request that the trigger action
    // does not account for yields COMPLEX, as in {D, W, D, X}. COND_4DT with trace recording gives
    // trace recording.
    const Row rows[] = {
        {D, D, D, D},  {D, W, D, X},  {D, D, T, X},  {S, D, D, S},  {S, W, D, X},  {S, D, T, X},
        {C4, W, D, X}, {C4, D, D, C4}, {C4, D, T, T}, {W, D, D, S},  {W, D, T, X},  {W, W, T, T},
        {W, W, D, W},  {X, D, D, X},  {W, X, D, X},  {W, W, X, X},
    };
    for (const Row& r : rows)
        EXPECT_EQ(m.mGetTgactFromTrigWpMcx(r.trig, r.wp, r.mcx), r.want) << r.trig << "," << r.wp << "," << r.mcx;
}

// ---------------------------------------------------------------------------
// Software-task qualification (SRI BOB 0)
// ---------------------------------------------------------------------------

template <class M>
struct TaskFixture {
    M m;
    // The SRI observation point of BOB 0 is set right after init, before any task setting, for
    // every test that uses the fixture.
    TaskFixture(uint32_t device, mctrl_opoint_et sri_point)
    {
        m.init(device);
        m.set_bob_sri_opoint(0, sri_point);
    }
    uint32_t reg(uint32_t offset)
    {
        uint32_t v = 0;
        EXPECT_TRUE(m.get_reg(offset, &v));
        return v;
    }
    mcr_dtu_ctrl_stdsw_st control(mctrl_stdsw_task_st task)
    {
        mcr_dtu_ctrl_stdsw_st c;
        std::memset(&c, 0, sizeof(c));
        // The fixed qualification part: the address range 0x70000000..0x7000FFFF, the IN state
        // condition and the A_RW mode are checked to read back unchanged after each task setting.
        c.tq.busma_sub = -1;
        c.tq.ar_data[0] = in(0x70000000, 0x7000FFFF);
        c.tq.statecdtn = MCTRL_STATECDTN_IN;
        c.tq.obdtm = MCTRL_OBDTM_A_RW;
        c.task = task;
        return c;
    }
};

// Finds the register's selector by name, then the first 4-byte-aligned offset below 0x10000 that
// maps to it. An unknown name adds a non-fatal failure and returns 0.
uint32_t offsetOf(const char* name)
{
    for (uint16_t s = 0; s < RS_MCDS_REG_NUM; ++s)
        if (std::strcmp(mcds_reg_mod_name[s], name) == 0) {
            for (uint32_t off = 0; off < 0x10000; off += 4)
                if (mcds_reg_mod_get_sel(off) == s) return off;
        }
    ADD_FAILURE() << name;
    return 0;
}

template <class M>
void taskCases(uint32_t device, uint32_t base, uint32_t num_cpus, mctrl_opoint_et sri_point)
{
    TaskFixture<M> f(device, sri_point);
    const uint32_t ACBND2 = offsetOf("MCDS_SRI1ACBND2"), WDBND2 = offsetOf("MCDS_SRI1WDBND2"),
                   WDMSK2 = offsetOf("MCDS_SRI1WDMSK2");
    struct Row {
        mctrl_stdsw_task_st task;
        uint32_t acbnd, wdbnd, wdmsk;
        const char* comment;
        mctrl_stdsw_task_st back;  // what the getter reads
    };
    // ACBND2 holds 0x400 | (cpu + 1) << 1, so CPU1 gives 0x404, CPU0 gives 0x402, and the last CPU
    // of six gives 0x40C.
    const uint8_t last = static_cast<uint8_t>(num_cpus - 1);
    const uint32_t last_acbnd = 0x400u | num_cpus << 1;
    // Task fields are positional; the third holds the VM number and the fifth the identifier. With
    // the fourth set, WDBND2 carries the VM in bits 24..31 (66 | 2 << 24) and the mask widens to
    // 0xFFFFFFFF.
    const Row rows[] = {
        {{1, 1, 0, 0, 66}, 0x404, 66, 0x00FFFFFF, "CPU1 TASK66", {1, 1, 0, 0, 66}},
        {{1, 1, 2, 1, 66}, 0x404, 66 | 2u << 24, 0xFFFFFFFF, "CPU1 VM2 TASK66", {1, 1, 2, 1, 66}},
        {{1, last, 0, 0, 0xFFFFFF}, last_acbnd, 0xFFFFFF, 0x00FFFFFF, nullptr, {1, last, 0, 0, 0xFFFFFF}},
        // A CPU the device lacks is the last CPU (on three CPUs: 0x406, read as CPU 2).
        {{1, 7, 0, 0, 5}, last_acbnd, 5, 0x00FFFFFF, nullptr, {1, last, 0, 0, 5}},
        // Without a VM the comparator masks the upper byte: written whole, read as 24 bits.
        {{1, 0, 0, 0, 0x12345678}, 0x402, 0x12345678, 0x00FFFFFF, "CPU0 TASK3430008", {1, 0, 0, 0, 0x345678}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.task.id);
        const mcr_dtu_ctrl_stdsw_st c = f.control(r.task);
        f.m.set_bob_dtu_ctrl_stdsw(0, &c);
        // Only accepted settings are checked; a refusal text here stops the case before registers
        // are read.
        ASSERT_EQ(f.m.get_setting_refusal(), nullptr);
        EXPECT_EQ(f.reg(ACBND2), r.acbnd);
        EXPECT_EQ(f.reg(WDBND2), r.wdbnd);
        EXPECT_EQ(f.reg(WDMSK2), r.wdmsk);
        mcr_dtu_ctrl_stdsw_st back;
        f.m.get_bob_dtu_ctrl_stdsw(0, &back);
        EXPECT_EQ(std::memcmp(&back.task, &r.back, sizeof(r.back)), 0);
        EXPECT_TRUE(same(back.tq.ar_data[0], c.tq.ar_data[0]));
        EXPECT_EQ(back.tq.statecdtn, MCTRL_STATECDTN_IN);
        EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_A_RW);
        EXPECT_EQ(back.tq.vm, 0);  // this record is not initialised with -1
        // Each valid task sets two MCDS watchpoints, 6 for task on and 7 for task off, and the off
        // entry repeats the comment of the on entry.
        const mcr_watchp_info_st* on = f.m.get_watchp_info(MCTRL_OPOINT_MCDS, 6);
        const mcr_watchp_info_st* off = f.m.get_watchp_info(MCTRL_OPOINT_MCDS, 7);
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        EXPECT_STREQ(on->oper, "STDSW TASK ON");
        EXPECT_STREQ(off->oper, "STDSW TASK off");
        EXPECT_EQ(on->opoint, MCTRL_OPOINT_MCDS);
        if (r.comment) {
            EXPECT_STREQ(on->comment, r.comment);
        }
        EXPECT_STREQ(off->comment, on->comment);
        // A task setting makes BOB 0 read as a complex SRI configuration.
        EXPECT_EQ(f.m.get_bob_sri_config(0), MCR_BOB_SRI_CONFIG_COMPLEX);
    }

    // A task that is not valid keeps the fixed part and puts the task registers back.
    mcr_dtu_ctrl_stdsw_st c = f.control({0, 0, 0, 0, 0});
    // Runs after the loop has left the last valid task in place, so the zero in WDBND2 shows the
    // invalid task cleared it.
    f.m.set_bob_dtu_ctrl_stdsw(0, &c);
    EXPECT_EQ(f.reg(WDBND2), 0u);
    mcr_dtu_ctrl_stdsw_st back;
    f.m.get_bob_dtu_ctrl_stdsw(0, &back);
    EXPECT_EQ(back.task.valid, 0);
    EXPECT_EQ(f.m.get_watchp_info(MCTRL_OPOINT_MCDS, 6)->opoint, MCTRL_OPOINT_DISABLED);

    // Refused: an identifier that would reach the VM field, a task while SRI1ACRNG2 is in
    // use (the task comparator would not read back).
    uint32_t image[RS_MCDS_REG_NUM];
    for (uint16_t s = 0; s < RS_MCDS_REG_NUM; ++s) image[s] = 0;
    // Collects the readable registers in offset order, at most RS_MCDS_REG_NUM values, so two
    // snapshots can be compared byte for byte.
    auto snapshot = [&](uint32_t* out) {
        for (uint32_t off = 0, i = 0; off < 0x10000 && i < RS_MCDS_REG_NUM; off += 4) {
            uint32_t v;
            if (f.m.get_reg(off, &v)) out[i++] = v;
        }
    };
    const uint32_t ACRNG2 = offsetOf("MCDS_SRI1ACRNG2");
    struct Refused {
        mctrl_stdsw_task_st task;
        uint32_t acrng2;
        const char* why;
    };
    // With a VM set, an identifier of 0x1000000 needs 25 bits. A nonzero SRI1ACRNG2 blocks any
    // task because the task comparator would not read back.
    const Refused refused[] = {
        {{1, 0, 2, 1, 0x1000000}, 0, "task.id wider than 24 bits"},
        {{1, 0, 0, 0, 1}, 2, "task: access range register SRI1ACRNG2 of SRI block 0 is in use"},
    };
    for (const Refused& r : refused) {
        // Written before the snapshot so the image already holds the ACRNG2 value. The first row
        // writes 0, which clears the value before its own check.
        ASSERT_TRUE(f.m.set_reg(base + ACRNG2, r.acrng2));
        snapshot(image);
        // Clearing the flag first lets a refusal prove it changed nothing, together with the
        // identical register snapshots.
        f.m.reset_flag_has_changed();
        c = f.control(r.task);
        f.m.set_bob_dtu_ctrl_stdsw(0, &c);
        EXPECT_STREQ(f.m.get_setting_refusal(), r.why);
        EXPECT_FALSE(f.m.get_flag_has_changed());
        uint32_t after[RS_MCDS_REG_NUM];
        snapshot(after);
        EXPECT_EQ(std::memcmp(image, after, sizeof(after)), 0);
    }
}

// Six CPUs with LMU0 as SRI point for the second generation, three CPUs with SRICPU1 for the
// first; the CPU count sets the expected last-CPU values.
TEST(SoftwareTasks, SecondGeneration) { taskCases<CMcdsConfigRegsA2g>(TC39X_B, A2G, 6, MCTRL_OPOINT_LMU0); }
TEST(SoftwareTasks, FirstGeneration) { taskCases<CMcdsConfigRegsA1g>(TC29X, A1G, 3, MCTRL_OPOINT_SRICPU1); }

TEST(SoftwareTasks, ImageWithoutTaskPatternLeavesRecordsAlone)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    mcr_dtu_ctrl_stdsw_st c;
    // Filling with 0xAB shows that the zeros come from the getter, because a freshly initialised
    // image holds no task pattern.
    std::memset(&c, 0xAB, sizeof(c));
    m.get_bob_dtu_ctrl_stdsw(0, &c);  // the getter clears the record itself
    EXPECT_EQ(c.task.valid, 0);
    EXPECT_EQ(c.task.id, 0u);
}

TEST(SoftwareTasks, SriConfigKindAndTheExcludeSetup)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    EXPECT_EQ(m.get_bob_sri_config(0), MCR_BOB_SRI_CONFIG_NONE);
    m.set_bob_sri_opoint(0, MCTRL_OPOINT_LMU0);
    // Setting only the observation point already makes the block read as COMPLEX.
    EXPECT_EQ(m.get_bob_sri_config(0), MCR_BOB_SRI_CONFIG_COMPLEX);  // qualification register still 0
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    d.tq.busma = MCTRL_BUSMA_DMA0;
    m.set_bob_sri_dtu_ctrl(0, &d);
    // Master qualification ONLY with DMA0 gives the DEFAULT configuration.
    EXPECT_EQ(m.get_bob_sri_config(0), MCR_BOB_SRI_CONFIG_DEFAULT);
    // EXCLUDE puts the master input to EIQ_INVERTED (01), whose bit 11 the qualification
    // mask 0xFCFFFBD5 requires: the block then reads as COMPLEX.
    d.tq.dtubmq = MCTRL_DTUBMQ_EXCLUDE;
    m.set_bob_sri_dtu_ctrl(0, &d);
    EXPECT_EQ(m.get_bob_sri_config(0), MCR_BOB_SRI_CONFIG_COMPLEX);
    pelra_dtu_ctrl_st back;
    m.get_bob_sri_dtu_ctrl(0, &back);
    EXPECT_EQ(back.tq.dtubmq, MCTRL_DTUBMQ_EXCLUDE);  // the qualification itself reads back
    EXPECT_EQ(back.tq.busma, MCTRL_BUSMA_DMA0);
}

TEST(TriggerWatchpoints, FixedTriggersAndDelayedTrigger)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    m.set_tg_reset(MCTRL_TGACT_TRACE_REC);
    mctrl_tgact_et t = MCTRL_TGACT_DISABLED;
    // Each getter call comes before the watchpoint check of its trigger; every fixed trigger below
    // keeps that order.
    m.get_tg_reset(&t);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
    // The reset trigger shows up at two places, MCDS 15 and SPB 2, with the same texts and trace
    // info.
    for (auto [op, idx] : {std::pair{MCTRL_OPOINT_MCDS, 15u}, std::pair{MCTRL_OPOINT_SPB, 2u}}) {
        const mcr_watchp_info_st* w = m.get_watchp_info(op, idx);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->oper, "Trig RESET");
        EXPECT_STREQ(w->comment, "System or Application Reset");
        EXPECT_EQ(w->info, MCR_WATCHP_INFO_TRIGGER_TRACE);
    }
    m.set_bob_sri_tg_bus_err(MCTRL_TGACT_WATCHPOINT);
    m.get_bob_sri_tg_bus_err(&t);
    EXPECT_STREQ(m.get_watchp_info(MCTRL_OPOINT_SRI, 7)->oper, "Trig SRI Error");
    EXPECT_STREQ(m.get_watchp_info(MCTRL_OPOINT_SRI, 7)->comment, "SRI Error Trigger");
    m.set_bob_spb_tg_bus_err(MCTRL_TGACT_WATCHPOINT);
    m.get_bob_spb_tg_bus_err(&t);
    EXPECT_STREQ(m.get_watchp_info(MCTRL_OPOINT_SPB, 3)->oper, "Trig SPB Error");
    EXPECT_STREQ(m.get_watchp_info(MCTRL_OPOINT_SPB, 3)->comment, "SPB Error Trigger");
    m.set_tg_ocds_sus(MCTRL_TGACT_WATCHPOINT);
    m.get_tg_ocds_sus(&t);
    EXPECT_STREQ(m.get_watchp_info(MCTRL_OPOINT_MCDS, 4)->oper, "Trig OCDS Suspend");

    struct Row {
        mctrl_delayed_trg_et mode;
        uint32_t delay;
        const char* comment;
    };
    // CLK delays print as ticks and CNT delays as iterations, and the count is printed in decimal:
    // 0x12345 appears as 74565.
    const Row rows[] = {
        {MCTRL_DELAYED_TRG_CLK, 100, "Delayed (100 ticks) Trigger Trace Recording"},
        {MCTRL_DELAYED_TRG_CNT, 0x12345, "Delayed (74565 iterations) Trigger Trace Recording"},
    };
    for (const Row& r : rows) {
        m.set_mcx_delay_trigger({r.mode, r.delay});
        mctrl_trg_delay_ctrl_st d;
        m.get_mcx_delay_trigger(&d);
        const mcr_watchp_info_st* w = m.get_watchp_info(MCTRL_OPOINT_MCDS, 3);
        EXPECT_STREQ(w->oper, "Trig Delayed");
        EXPECT_STREQ(w->comment, r.comment);
        EXPECT_EQ(w->info, MCR_WATCHP_INFO_TRIGGER_TRACE_DELAYED);
    }
    // A disabled delay turns MCDS watchpoint 3 off.
    m.set_mcx_delay_trigger({MCTRL_DELAYED_TRG_DIS, 0});
    mctrl_trg_delay_ctrl_st d;
    m.get_mcx_delay_trigger(&d);
    EXPECT_EQ(m.get_watchp_info(MCTRL_OPOINT_MCDS, 3)->opoint, MCTRL_OPOINT_DISABLED);
    (void)A2G;
}

TEST(PerformanceCounters, TableLookups)
{
    using M = CMcdsConfigRegsA2g;
    struct Row {
        mcds_reg_mod_sel_et ccl, evt;
        uint8_t eq, num;
        mcds_reg_mod_sel_et act;
    };
    // Each row pairs a counter register with its event register, the event's eq and num values,
    // and the action register get_perf_act returns. Registers outside the tables give eq 255, num
    // 0 and MCXACT0.
    const Row rows[] = {
        {RS_MCDS_MCXCCL5, RS_MCDS_MCXEVT20, 5, 20, RS_MCDS_MCXACT17},
        {RS_MCDS_MCXCCL6, RS_MCDS_MCXEVT14, 10, 14, RS_MCDS_MCXACT18},
        {RS_MCDS_MCXCCL7, RS_MCDS_MCXEVT22, 7, 22, RS_MCDS_MCXACT19},
        {RS_MCDS_MCXCCL8, RS_MCDS_MCXEVT18, 8, 18, RS_MCDS_MCXACT20},
        {RS_MCDS_MCXCCL9, RS_MCDS_MCXEVT19, 9, 19, RS_MCDS_MCXACT21},
        {RS_MCDS_MCXCCL1, RS_MCDS_MCXEVT3, 15, 3, RS_MCDS_MCXACT13},
        {RS_MCDS_MCXCCL11, RS_MCDS_MCXEVT17, 15, 17, RS_MCDS_MCXACT23},
        {RS_MCDS_MCXCCL12, RS_MCDS_MCXEVT21, 12, 21, RS_MCDS_MCXACT24},
        // Registers outside the tables.
        {RS_MCDS_MCXCCL0, RS_MCDS_MCXEVT0, 255, 0, RS_MCDS_MCXACT0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ccl);
        EXPECT_EQ(M::get_perf_evt_eq(r.evt), r.eq);
        EXPECT_EQ(M::get_perf_evt_num(r.evt), r.num);
        EXPECT_EQ(M::get_perf_act(r.ccl), r.act);
    }
}

}  // namespace
