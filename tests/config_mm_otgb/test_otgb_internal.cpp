// Trigger-bus part of the first and second generation, linked from the object libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mcds_config_otgb_a1g2g.h"
#include "otgb_ctrl.h"
#include "reg_name.h"

namespace {

using orvo_test::otgbCtrl;

using O = CMcdsConfigOtgbA1g2g;

// Device codes passed to init. The rows below expect TC39X_B to use the second-generation
// encodings and TC27X the first-generation ones: tos is cut to 2 bits, PMS is ignored, and the ADC
// module is named VADC.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC27X = 0x001DA083;

// The registers an image holds, as (selector, value) pairs.
std::vector<std::pair<uint16_t, uint32_t>> image(const O& o)
{
    // Walks every selector below RS_SOC_REG_NUM in ascending order and keeps only the valid ones.
    // Expected lists must therefore be written in selector order. A register the setter leaves
    // invalid is absent from the list rather than 0.
    std::vector<std::pair<uint16_t, uint32_t>> v;
    for (uint16_t s = 0; s < O::RS_SOC_REG_NUM; ++s)
        if (o.is_valid(s)) v.emplace_back(s, o.get_image(s));
    return v;
}

// SetUp loads the TC39X_B register names for each test. TearDown drops the table, so a test that
// switches tables partway through leaves nothing behind for the next test.
class Otgb : public ::testing::Test {
protected:
    void SetUp() override { RegName.init(TC39X_B); }
    void TearDown() override { RegName.init_with_table(nullptr); }
    // Each test builds its object through make, so init runs before any setter. The device
    // defaults to TC39X_B.
    O make(uint32_t device = TC39X_B)
    {
        O o;
        o.init(device);
        return o;
    }
};

// Encodings of the control record into the image.
TEST_F(Otgb, Encodings)
{
    using P = std::vector<std::pair<uint16_t, uint32_t>>;
    // One control record, the device it is encoded for, and the image the setter must produce.
    struct Row {
        const char* what;
        uint32_t device;
        mctrl_otgb_ctrl_st c;
        P want;
    };
    // Half 0 is disabled and half 1 uses INT SP with tos 5. The second generation keeps tos 5 in
    // INT_OIT (0x8500). The first generation keeps only 2 bits: 5 & 3 = 1, giving 0x8100.
    mctrl_otgb_ctrl_st sp = otgbCtrl(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_INT,
                                 MCTRL_OTGB_TS16_INT_SP);
    sp.otgb16[1].param.a1g2g.int_sp.tos = 5;
    // The reset flag is set while irq0 holds 0x123. The expected OIXMS, OIXS0 and OIXS1 are all 0,
    // so the reset flag must win over the parameters.
    mctrl_otgb_ctrl_st is_reset = otgbCtrl(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_IS);
    is_reset.otgb16[0].param.reset = 1;
    is_reset.otgb16[0].param.a1g2g.int_is.irq0 = 0x123;
    // Five parameters, each cut to 12 bits. The fifth, 0xF555, becomes OIXMS 0x555. The first two,
    // 0x1001 and 0x2002, become 0x001 and 0x002, packed into OIXS0 as 0x0002'0001 with the first
    // value in the low halfword.
    mctrl_otgb_ctrl_st is = otgbCtrl(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_IS);
    is.otgb16[0].param.a1g2g.int_is = {0x1001, 0x2002, 0x3003, 0x4004, 0xF555};
    // Both halves use PMS. ADCMON {0x15, 0x3} becomes OTSC0 0x0305. EVRCON {0x7, 0x1AB, 0x2CD}
    // becomes OTSC1 0xCDAB0700, keeping only the low bytes 0xAB and 0xCD. On TC27X the same record
    // yields an empty image.
    mctrl_otgb_ctrl_st adcmon = otgbCtrl(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_ADCMON, MCTRL_OTGB_SRC_PMS,
                                     MCTRL_OTGB_TS16_PMS_EVRCON);
    adcmon.otgb16[0].param.a1g2g.pms_adcmon = {0x15, 0x3};
    adcmon.otgb16[1].param.a1g2g.pms_evrcon = {0x7, 0x1AB, 0x2CD};
    // Masks follow the halves in use: OMISP/OMISN are 0xFFFF for half 0, 0xFFFF0000 for half 1,
    // and 0xFFFFFFFF for both. DMA with no trigger set writes only the half bit 0x80 and no mask.
    // In "half 0 disabled", 0x88 is that bit plus the trigger code.
    const Row rows[] = {
        {"DMA on both halves: half 0 wins", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C15),
         {{O::RS_SOC_INT_OMISP, 0xFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFF}, {O::RS_SOC_DMA_OTSS, 0x1}}},
        {"DMA half 0 disabled: half 1 programmed", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C15),
         {{O::RS_SOC_INT_OMISP, 0xFFFF0000}, {O::RS_SOC_INT_OMISN, 0xFFFF0000}, {O::RS_SOC_DMA_OTSS, 0x88}}},
        {"DMA without trigger set: only the half bit, no half enabled", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DISABLED),
         {{O::RS_SOC_DMA_OTSS, 0x80}}},
        {"SMU on half 1", TC39X_B, otgbCtrl(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_SMU,
                                        MCTRL_OTGB_TS16_SMU_SMU),
         {{O::RS_SOC_INT_OMISP, 0xFFFF0000}, {O::RS_SOC_INT_OMISN, 0xFFFF0000}, {O::RS_SOC_SMU_OCS, 0x5}}},
        {"INT SP tos 5, second generation", TC39X_B, sp,
         {{O::RS_SOC_INT_OMISP, 0xFFFF0000}, {O::RS_SOC_INT_OMISN, 0xFFFF0000}, {O::RS_SOC_INT_OIT, 0x8500}}},
        {"INT SP tos 5 cut to 2 bits, first generation", TC27X, sp,
         {{O::RS_SOC_INT_OMISP, 0xFFFF0000}, {O::RS_SOC_INT_OMISN, 0xFFFF0000}, {O::RS_SOC_INT_OIT, 0x8100}}},
        {"INT IS with reset flag", TC39X_B, is_reset,
         {{O::RS_SOC_INT_OMISP, 0xFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFF}, {O::RS_SOC_INT_OIXTS, 0x1},
          {O::RS_SOC_INT_OIXMS, 0}, {O::RS_SOC_INT_OIXS0, 0}, {O::RS_SOC_INT_OIXS1, 0}}},
        {"INT IS parameters cut to 12 bits", TC39X_B, is,
         {{O::RS_SOC_INT_OMISP, 0xFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFF}, {O::RS_SOC_INT_OIXTS, 0x1},
          {O::RS_SOC_INT_OIXMS, 0x555}, {O::RS_SOC_INT_OIXS0, 0x0002'0001}, {O::RS_SOC_INT_OIXS1, 0x0004'0003}}},
        {"INT SSI on half 0 and SPA on half 1 share no register", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SSI, MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA),
         {{O::RS_SOC_INT_OMISP, 0xFFFFFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFFFFFF}, {O::RS_SOC_INT_OSSIC, 0x1},
          {O::RS_SOC_INT_OIXTS, 0x202}}},
        {"INT SPA on both halves: INT_OIXTS holds half 1", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA, MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA),
         {{O::RS_SOC_INT_OMISP, 0xFFFFFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFFFFFF}, {O::RS_SOC_INT_OIXTS, 0x202}}},
        {"PMS ADCMON and EVRCON", TC39X_B, adcmon,
         {{O::RS_SOC_INT_OMISP, 0xFFFFFFFF}, {O::RS_SOC_INT_OMISN, 0xFFFFFFFF}, {O::RS_SOC_PMS_OTSS, 0x0201},
          {O::RS_SOC_PMS_OTSC0, 0x0305}, {O::RS_SOC_PMS_OTSC1, 0xCDAB0700}}},
        {"PMS on the first generation: nothing", TC27X, adcmon, {}},
        {"ADC SSIGF on half 1", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGF),
         {{O::RS_SOC_INT_OMISP, 0xFFFF0000}, {O::RS_SOC_INT_OMISN, 0xFFFF0000}, {O::RS_SOC_EVADC_OCS, 0x6}}},
        {"GTM and CAN are not programmed", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_IOS, MCTRL_OTGB_SRC_CAN, MCTRL_OTGB_TS16_CAN), {}},
    };
    // Each row builds a fresh object, so no register from an earlier row can appear in the image.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        O o = make(r.device);
        o.set_otgb_ctrl(&r.c);
        EXPECT_EQ(image(o), r.want);
        // Both entries are prefilled with COMPLEX so an entry the getter leaves unwritten shows
        // up. After set_otgb_ctrl alone, the source query is expected to report DISABLED for both
        // halves, unlike registers loaded with set_reg in DecodingAndFusion.
        mctrl_otgb_src_et src[2] = {MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_SRC_COMPLEX};
        o.get_otgb_src(src);
        EXPECT_EQ(src[0], MCTRL_OTGB_SRC_DISABLED);
        EXPECT_EQ(src[1], MCTRL_OTGB_SRC_DISABLED);
    }
}

// Decoding of images, module by module and merged.
TEST_F(Otgb, DecodingAndFusion)
{
    // Raw register writes by absolute address, plus the source and trigger set expected for each
    // half after decoding.
    struct Row {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> regs;  // address, value
        mctrl_otgb_src_et s0;
        mctrl_otgb_ts16_et t0;
        mctrl_otgb_src_et s1;
        mctrl_otgb_ts16_et t1;
    };
    // Absolute addresses for set_reg. They resolve through the TC39X_B name table that SetUp
    // loads.
    const uint32_t DMA_OTSS = 0xF0011200, SMU_OCS = 0xF0036FE8, INT_OSSIC = 0xF0037084, INT_OIXTS = 0xF0037088,
                   INT_OIT = 0xF00370A0, PMS_OTSS = 0xF02481E0, EVADC_OCS = 0xF0020028;
    // A half fed by two modules, or a code that maps to no trigger set, decodes as COMPLEX. DMA
    // 0x81 plus SMU 0x5 on half 1 makes half 1 COMPLEX in both source and set. The ADC value 0xD
    // carries the 0x8 bit that write sequences OR in, yet still decodes to one set.
    const Row rows[] = {
        {"DMA_OTSS and SMU_OCS on half 1", {{DMA_OTSS, 0x81}, {SMU_OCS, 0x5}}, MCTRL_OTGB_SRC_DISABLED,
         MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_TS16_COMPLEX},
        {"INT_OSSIC and INT_OIT on half 0", {{INT_OSSIC, 0x1}, {INT_OIT, 0x80}}, MCTRL_OTGB_SRC_INT,
         MCTRL_OTGB_TS16_COMPLEX, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED},
        {"INT_OIXTS upper byte", {{INT_OIXTS, 0x101}}, MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_COMPLEX,
         MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED},
        {"DMA code without trigger set", {{DMA_OTSS, 0x5}}, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_COMPLEX,
         MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED},
        {"SMU code 3", {{SMU_OCS, 0x3}}, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_COMPLEX, MCTRL_OTGB_SRC_DISABLED,
         MCTRL_OTGB_TS16_DISABLED},
        {"ADC with its write-protection bit", {{EVADC_OCS, 0xD}}, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED,
         MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGC},
        {"PMS field 3", {{PMS_OTSS, 0x300}}, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_PMS,
         MCTRL_OTGB_TS16_COMPLEX},
        {"INT SSI half 0, DMA half 1", {{INT_OSSIC, 0x1}, {DMA_OTSS, 0x8F}}, MCTRL_OTGB_SRC_INT,
         MCTRL_OTGB_TS16_INT_SSI, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C127},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        O o = make();
        // ASSERT ends the row as soon as an address is refused, so the decoding checks never run
        // on a partly loaded image.
        for (const auto& [a, v] : r.regs) ASSERT_TRUE(o.set_reg(a, v));
        mctrl_otgb_ctrl_st c;
        // The 0xAB fill makes any src or ts16 the getter fails to write compare unequal.
        std::memset(&c, 0xAB, sizeof(c));
        o.get_otgb_ctrl(&c);
        EXPECT_EQ(c.otgb16[0].src, r.s0);
        EXPECT_EQ(c.otgb16[0].ts16, r.t0);
        EXPECT_EQ(c.otgb16[1].src, r.s1);
        EXPECT_EQ(c.otgb16[1].ts16, r.t1);
        // The source-only query must agree with the sources that get_otgb_ctrl reports.
        mctrl_otgb_src_et src[2];
        o.get_otgb_src(src);
        EXPECT_EQ(src[0], r.s0);
        EXPECT_EQ(src[1], r.s1);
    }
}

// Whatever the setter writes reads back as the control, parameters included.
TEST_F(Otgb, RoundTrips)
{
    // SMU on half 0 and INT IS on half 1. The parameters fit in 12 bits, so all five must survive
    // the round trip unchanged.
    mctrl_otgb_ctrl_st is =
        otgbCtrl(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU, MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_IS);
    is.otgb16[1].param.a1g2g.int_is = {0x11, 0x22, 0x33, 0x44, 0x55};
    // Both halves use EVRCON. ec is kept per half, but dmonad and smcdbg have only one copy in the
    // image, and half 1's values 0x56 and 0x78 come back.
    mctrl_otgb_ctrl_st pms = otgbCtrl(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_EVRCON, MCTRL_OTGB_SRC_PMS,
                                  MCTRL_OTGB_TS16_PMS_EVRCON);
    pms.otgb16[0].param.a1g2g.pms_evrcon = {0x3, 0x12, 0x34};
    pms.otgb16[1].param.a1g2g.pms_evrcon = {0x9, 0x56, 0x78};
    for (const mctrl_otgb_ctrl_st& in : {is, pms}) {
        O o = make();
        o.set_otgb_ctrl(&in);
        mctrl_otgb_ctrl_st out;
        o.get_otgb_ctrl(&out);
        for (int h = 0; h < 2; ++h) {
            EXPECT_EQ(out.otgb16[h].src, in.otgb16[h].src);
            EXPECT_EQ(out.otgb16[h].ts16, in.otgb16[h].ts16);
        }
        // Only the INT IS record reaches this branch. It must report five parameters and return
        // them byte for byte.
        if (in.otgb16[1].ts16 == MCTRL_OTGB_TS16_INT_IS) {
            EXPECT_EQ(out.otgb16[1].param.num_param, 5);
            EXPECT_EQ(0, std::memcmp(&out.otgb16[1].param.a1g2g.int_is, &in.otgb16[1].param.a1g2g.int_is,
                                     sizeof(mctrl_otgb_param_int_is_st)));
        } else {
            // Both ec fields survive; dmonad and smcdbg come from half 1.
            EXPECT_EQ(out.otgb16[0].param.a1g2g.pms_evrcon.ec, 0x3u);
            EXPECT_EQ(out.otgb16[1].param.a1g2g.pms_evrcon.ec, 0x9u);
            EXPECT_EQ(out.otgb16[0].param.a1g2g.pms_evrcon.dmonad, 0x56u);
            EXPECT_EQ(out.otgb16[1].param.a1g2g.pms_evrcon.smcdbg, 0x78u);
        }
    }
}

// Register access by address: names from RegName, EVADC_OCS without any table.
TEST_F(Otgb, RegisterAccess)
{
    O o = make();
    uint32_t v = 0;
    // DMA_OTSS is a known register, but it is invalid until written, so get_reg fails and leaves v
    // alone.
    EXPECT_FALSE(o.get_reg(0xF0011200, &v));  // known but not valid
    EXPECT_TRUE(o.set_reg(0xF0011200, 0x8));
    EXPECT_TRUE(o.get_reg(0xF0011200, &v));
    EXPECT_EQ(v, 0x8u);
    EXPECT_STREQ(o.get_reg_name(0xF0011200), "DMA_OTSS");
    // DMA_CLC does appear in write sequences, but set_reg refuses it and no name is given for its
    // address.
    EXPECT_FALSE(o.set_reg(0xF0010000, 1));  // DMA_CLC is no trigger-bus register
    EXPECT_EQ(o.get_reg_name(0xF0010000), nullptr);

    // Without a name table, only EVADC_OCS still resolves, through its fixed ADDR_EVADC_OCS.
    // SMU_OCS at 0xF0036FE8 no longer does.
    RegName.init_with_table(nullptr);
    EXPECT_TRUE(o.set_reg(O::ADDR_EVADC_OCS, 0x9));
    EXPECT_FALSE(o.set_reg(0xF0036FE8, 0x1));
    EXPECT_STREQ(o.get_reg_name(O::ADDR_EVADC_OCS), "EVADC_OCS");
}

// The name is compared as a string, so a "<null>" placeholder from the helper matches the
// expectation.
struct SeqEntry {
    uint32_t addr;
    uint32_t value;
    std::string name;
    bool operator==(const SeqEntry& o) const { return addr == o.addr && value == o.value && name == o.name; }
};

// n is in and out. It starts at start, the call appends from that index and advances n, and slots
// below start are neither filled here nor read. The 64-entry buffers hold the largest sequence in
// these tests.
std::vector<SeqEntry> sequence(const O& o, orvo_crsv_et crsv, uint16_t start = 0)
{
    uint32_t addr[64], value[64];
    const char* name[64];
    uint16_t n = start;
    o.get_config_reg_sequence(addr, value, name, &n, crsv);
    std::vector<SeqEntry> v;
    // A null name is stored as "<null>" so it can be compared and printed.
    for (uint16_t i = start; i < n; ++i) v.push_back({addr[i], value[i], name[i] ? name[i] : "<null>"});
    return v;
}

// Write sequences with and without clock writes, write protection ORed in, cleanup.
TEST_F(Otgb, Sequences)
{
    O o = make();
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
    o.set_otgb_ctrl(&c);
    // HAR writes the two masks, then each module's CLC 0 ahead of its trigger register. The
    // SMU_OCS image value 0x5 is written as 0xD, with the 0x8 write-protection bit ORed in.
    const std::vector<SeqEntry> har = {{0xF00370A4, 0xFFFFFFFF, "INT_OMISP"}, {0xF00370A8, 0xFFFFFFFF, "INT_OMISN"},
                                       {0xF0010000, 0, "DMA_CLC"},             {0xF0011200, 0x1, "DMA_OTSS"},
                                       {0xF0036800, 0, "SMU_CLC"},             {0xF0036FE8, 0xD, "SMU_OCS"}};
    EXPECT_EQ(sequence(o, ORVO_CRSV_HAR), har);
    // HOT is the same list without the two CLC writes.
    const std::vector<SeqEntry> hot = {har[0], har[1], har[3], har[5]};
    EXPECT_EQ(sequence(o, ORVO_CRSV_HOT), hot);
    // With start 7, the seven slots ahead are left as they are and exactly the four HOT entries
    // are added behind them.
    EXPECT_EQ(sequence(o, ORVO_CRSV_HOT, 7).size(), 4u);  // appends behind the caller's entries

    uint32_t addr[32], value[32];
    uint32_t n = 0;
    // Cleanup zeroes both masks and leaves only the write-protection bit 0x8 in SMU_OCS, the
    // fourth entry.
    o.get_cleanup_sequence(addr, value, &n);
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(addr[3], 0xF0036FE8u);
    EXPECT_EQ(value[3], 0x8u);
    EXPECT_EQ(value[0], 0u);
    EXPECT_EQ(value[1], 0u);

    // The first generation calls the ADC module VADC; its EVADC_OCS keeps its fixed address.
    RegName.init(TC27X);
    // On the first generation, half 0 alone gives masks of 0xFFFF. EVADC_OCS gets 0x9, the code
    // plus 0x8.
    O a1 = make(TC27X);
    const mctrl_otgb_ctrl_st adc = otgbCtrl(MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGC);
    a1.set_otgb_ctrl(&adc);
    const std::vector<SeqEntry> a1_har = {{0xF00370A4, 0xFFFF, "INT_OMISP"}, {0xF00370A8, 0xFFFF, "INT_OMISN"},
                                          {0xF0020000, 0, "VADC_CLC"},        {0xF0020028, 0x9, "EVADC_OCS"}};
    EXPECT_EQ(sequence(a1, ORVO_CRSV_HAR), a1_har);

    // A valid register without an address (a loaded image, no register names) is left out.
    RegName.init_with_table(nullptr);
    // Only EVADC_OCS has an address without names, so the masks and VADC_CLC drop out. The cleanup
    // keeps just one entry as well.
    EXPECT_EQ(sequence(a1, ORVO_CRSV_HAR), (std::vector<SeqEntry>{{0xF0020028, 0x9, "EVADC_OCS"}}));
    n = 0;
    a1.get_cleanup_sequence(addr, value, &n);
    EXPECT_EQ(n, 1u);
}

// The check that the configurator runs before a control is set.
TEST_F(Otgb, CheckBeforeSetting)
{
    // DMA_ERR belongs to the DMA source and is accepted. An SMU set paired with a DMA source is
    // refused, and so is COMPLEX as a requested set. GTM is accepted even though its registers are
    // never programmed.
    const mctrl_otgb_ctrl_st dma = otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_ERR);
    EXPECT_EQ(O::check_otgb_ctrl(&dma, TC39X_B), nullptr);
    const mctrl_otgb_ctrl_st foreign = otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_SMU_SMU);
    EXPECT_NE(O::check_otgb_ctrl(&foreign, TC39X_B), nullptr);
    const mctrl_otgb_ctrl_st complex = otgbCtrl(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_COMPLEX);
    EXPECT_NE(O::check_otgb_ctrl(&complex, TC39X_B), nullptr);
    // PMS is ignored on the first generation, whatever its set.
    const mctrl_otgb_ctrl_st pms = otgbCtrl(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_COMPLEX);
    EXPECT_EQ(O::check_otgb_ctrl(&pms, TC27X), nullptr);
    const mctrl_otgb_ctrl_st gtm = otgbCtrl(MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_IOS);
    EXPECT_EQ(O::check_otgb_ctrl(&gtm, TC39X_B), nullptr);

    // Without register names the check cannot resolve the masks. Its text must name INT_OMISP. A
    // null control also yields a text.
    RegName.init_with_table(nullptr);
    const char* text = O::check_otgb_ctrl(&dma, TC39X_B);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("INT_OMISP"), std::string::npos) << text;
    EXPECT_EQ(O::check_otgb_ctrl(nullptr, TC39X_B) != nullptr, true);
}

}  // namespace
