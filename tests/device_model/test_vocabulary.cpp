// Control vocabulary: display texts of every set, conversions both ways,
// trigger-bus helpers and the exports of both libraries.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lib_param.h"
#include "mcds_control.h"

namespace {

// Like Opoints, each TEST_P here runs its checks against the library selected by the fixture
// parameter and fetches functions through ORVO_SYM.
class Vocabulary : public BothLibs {};
ORVO_BOTH_LIBS(Vocabulary);

// A value is 32 bits wide, so the 16-bit sets such as busma (up to 0xFFFF) and otgb_ts16 (0xC000)
// fit too.
struct Entry {
    uint32_t value;
    const char* text;
};

// Checks one set: every listed value gives its text and back; a sweep over
// the values (all of them for 8- and 16-bit sets) never gives null, and a
// text that converts back names that value; unknown and null texts give `none`.
template <typename E>
void check_set(const char* set, const char* (*to_text)(E), E (*to_value)(const char*), const std::vector<Entry>& entries,
               uint32_t none) {
    // Many sets share texts such as "Disabled", so each failure is tagged with the set name.
    SCOPED_TRACE(set);
    std::map<std::string, uint32_t> by_text;
    for (const Entry& e : entries) {
        ASSERT_STREQ(to_text(static_cast<E>(e.value)), e.text) << "value " << e.value;
        // by_text maps text to value. A failed emplace means two listed values share one text,
        // which would make the reverse conversion ambiguous.
        ASSERT_TRUE(by_text.emplace(e.text, e.value).second) << "duplicate text " << e.text;
        // to_value is null for a set that converts in one direction only. Then only value-to-text
        // is checked, here and in the probes below.
        if (to_value != nullptr) {
            ASSERT_EQ(static_cast<uint32_t>(to_value(e.text)), e.value) << "text \"" << e.text << "\"";
        }
    }
    // 1-byte enums are swept over 0..0xFF and 2-byte ones over 0..0xFFFF. For any other size only
    // 0..0x1FFF is swept, and for 4-byte enums the extra values below are appended, giving 8192 +
    // 6 values in all.
    const uint64_t sweep_end = sizeof(E) == 1 ? 0x100 : sizeof(E) == 2 ? 0x10000 : 0x2000;
    std::vector<uint64_t> values;
    for (uint64_t v = 0; v < sweep_end; ++v) values.push_back(v);
    if (sizeof(E) == 4) {
        // These reach the 32-bit ends, both sides of bit 31, and 0x10000 and 0xC000, which the
        // 0x2000 sweep does not cover.
        for (uint64_t v : {0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFEull, 0xFFFFFFFFull, 0x10000ull, 0xC000ull}) {
            values.push_back(v);
        }
    }
    for (uint64_t v : values) {
        const char* t = to_text(static_cast<E>(v));
        ASSERT_NE(t, nullptr) << "value " << v;
        auto it = by_text.find(t);
        // An unlisted value may return any text except one that belongs to another listed value.
        // For example, if value 7 returned "Disabled" in a set where "Disabled" is 0, the test
        // fails.
        if (it != by_text.end()) {
            ASSERT_EQ(it->second, v) << "value " << v << " borrows the text " << t;
        }
    }
    if (to_value != nullptr) {
        // These near misses must all give none: empty, lower case, padded with a space, and words
        // of no set. A probe that is itself a listed text is skipped, as "" is for bmsub and
        // busma.
        for (const char* t : {"", "complex", "Disabled ", " Disabled", "X", "Unknown"}) {
            if (by_text.count(t) != 0) continue;
            EXPECT_EQ(static_cast<uint32_t>(to_value(t)), none) << "text \"" << t << "\"";
        }
        EXPECT_EQ(static_cast<uint32_t>(to_value(nullptr)), none) << "null text";
    }
}

}  // namespace

// The last argument is the value an unknown text maps to. It is the set's Complex value where the
// set has one (255, 192, 0xFFFF or 0xC000) and 0 otherwise.
TEST_P(Vocabulary, EveryTextSetRoundTrips) {
    auto& l = L();
    check_set("dienc", ORVO_SYM(l, mctrl_dienc_get_string), ORVO_SYM(l, mctrl_dienc_get_enum),
              {{0, "Disabled"}, {1, "Enabled"}, {255, "Complex"}}, 255);
    check_set("acctp", ORVO_SYM(l, mctrl_acctp_get_string), ORVO_SYM(l, mctrl_acctp_get_enum),
              {{0, "All Accesses"}, {1, "Only Read Accesses"}, {2, "Only Write Accesses"}, {255, "Complex"}}, 255);
    check_set("recbuf", ORVO_SYM(l, mctrl_recbuf_get_string), ORVO_SYM(l, mctrl_recbuf_get_enum),
              {{0, "Record until full"},
               {1, "Circular stopped by trigger"},
               {2, "FIFO - if full trace gaps"},
               {3, "FIFO - if full suspend device"},
               {255, "Complex"}},
              255);
    // delay lists no Complex value, so unknown texts give 0 (Disabled).
    check_set("delay", ORVO_SYM(l, mctrl_delay_get_string), ORVO_SYM(l, mctrl_delay_get_enum),
              {{0, "Disabled"}, {1, "Delayed by MCDS ticks"}, {2, "Delayed by trigger hits"}}, 0);
    check_set("tritra", ORVO_SYM(l, mctrl_tritra_get_string), ORVO_SYM(l, mctrl_tritra_get_enum),
              {{0, "Start"}, {10, "10%"}, {30, "30%"}, {60, "60%"}, {90, "90%"}, {100, "End"}, {255, "Complex"}},
              255);
    // The template argument is spelled out because E cannot be deduced from nullptr in the
    // to_value parameter. Value 0 is not listed, so only its text being non-null is required.
    check_set<mctrl_recbuf_mem_type_et>("recbuf_mem_type", ORVO_SYM(l, mctrl_recbuf_mem_type_get_string), nullptr,
                                        {{1, "TCM"}, {2, "XTM"}, {3, "TRAM"}, {4, "TBUF"}, {8, "RAM"}}, 0);
    check_set("time", ORVO_SYM(l, mctrl_time_get_string), ORVO_SYM(l, mctrl_time_get_enum),
              {{0, "Disabled"},
               {8, "Ticks On"},
               {9, "Ticks and Timestamps"},
               {20, "Timestamps by Triggers"},
               {255, "Complex"}},
              255);
    // rqual, rcomp and dtubmq have no Complex either, so their none is 0.
    check_set("rqual", ORVO_SYM(l, mctrl_rqual_get_string), ORVO_SYM(l, mctrl_rqual_get_enum),
              {{0, "No Address Qualification"}, {1, "In Range Qualification"}, {2, "Out Of Range Qualification"}},
              0);
    check_set("rcomp", ORVO_SYM(l, mctrl_rcomp_get_string), ORVO_SYM(l, mctrl_rcomp_get_enum),
              {{0, "No Comparison"}, {1, "In Range Comparison"}, {2, "Out of Range Comparison"}}, 0);
    check_set("rqdop", ORVO_SYM(l, mctrl_rqdop_get_string), ORVO_SYM(l, mctrl_rqdop_get_enum),
              {{0, "No Address Qualification"},
               {1, "In Range Qualification"},
               {2, "Out Of Range Qualification"},
               {16, "By Program Qualification"},
               {17, "In Range or PQ"},
               {18, "Out of Range or PQ"},
               {255, "Complex"}},
              255);
    check_set("tgact", ORVO_SYM(l, mctrl_tgact_get_string), ORVO_SYM(l, mctrl_tgact_get_enum),
              {{0, "Disabled"},
               {2, "Trigger Trace Recording"},
               {4, "Watchpoint"},
               {5, "Watchpoint with Timestamp"},
               {6, "Timestamp only"},
               {8, "Condition for Data Trigger"},
               {255, "Complex"}},
              255);
    check_set("statecdtn", ORVO_SYM(l, mctrl_statecdtn_get_string), ORVO_SYM(l, mctrl_statecdtn_get_enum),
              {{0, "No State Condition"}, {1, "State active"}, {2, "State inactive"}, {255, "Complex"}}, 255);
    check_set("dtubmq", ORVO_SYM(l, mctrl_dtubmq_get_string), ORVO_SYM(l, mctrl_dtubmq_get_enum),
              {{0, "All Bus Masters"}, {1, "Restrict to Bus Master"}, {2, "Exclude Bus Master"}}, 0);
    // Value 0 has an empty text here, so the "" probe is skipped, and unknown texts still give 0.
    check_set("bmsub", ORVO_SYM(l, mctrl_bmsub_get_string), ORVO_SYM(l, mctrl_bmsub_get_enum),
              {{0, ""}, {1, "DMI"}, {2, "DMIsafe"}, {3, "PMI"}}, 0);
    // obdtm and pobptm use 192, not 255, for Complex.
    check_set("obdtm", ORVO_SYM(l, mctrl_obdtm_get_string), ORVO_SYM(l, mctrl_obdtm_get_enum),
              {{0, "Disabled"},
               {33, "A Write"},
               {34, "A Read"},
               {35, "A R+W"},
               {49, "A+D Write"},
               {50, "A+D Read"},
               {51, "All"},
               {192, "Complex"}},
              192);
    check_set("pobptm", ORVO_SYM(l, mctrl_pobptm_get_string), ORVO_SYM(l, mctrl_pobptm_get_enum),
              {{0, "Disabled"}, {1, "Instruction"}, {2, "Flow"}, {3, "Function"}, {192, "Complex"}}, 192);
    // The sweep over this 16-bit set covers all 65536 values. Value 0 has an empty text, and "DMA"
    // is 0x40D0 while "DMA1" is 0x40D1.
    check_set("busma", ORVO_SYM(l, mctrl_busma_get_string), ORVO_SYM(l, mctrl_busma_get_enum),
              {{0, ""},           {0x0C00, "CPU0"},   {0x0C01, "CPU1"},    {0x0C02, "CPU2"},   {0x0C03, "CPU3"},
               {0x0C04, "CPU4"},  {0x0C05, "CPU5"},   {0x0C0F, "CPUCS"},   {0x0CFF, "All CPUs"}, {0x1C20, "PPU"},
               {0x40D0, "DMA"},   {0x40D1, "DMA1"},   {0x4400, "CBS"},     {0x4410, "TRIF"},   {0x8000, "GETH"},
               {0x8001, "GETH1"}, {0x8010, "LETH0"},  {0x8011, "LETH1"},   {0x8020, "CANXL"},  {0x8040, "HSSL"},
               {0x8041, "HSSL1"}, {0x8080, "GTM"},    {0x80C0, "PCIE0"},   {0x80C1, "PCIE1"},  {0x8100, "DRE.T0"},
               {0x8101, "DRE.T1"}, {0x8140, "SDMMC"}, {0x8180, "XSPI"},    {0x8804, "CIF"},    {0x8810, "RIF0"},
               {0x8811, "RIF1"},  {0x8820, "RMEM"},   {0x8828, "RDMA"},    {0xF802, "AMU"},    {0xF804, "HSM"},
               {0xFFFF, "Complex"}},
              0xFFFF);
    check_set("otgb_src", ORVO_SYM(l, mctrl_otgb_src_get_string), ORVO_SYM(l, mctrl_otgb_src_get_enum),
              {{0, "Disabled"}, {1, "INT"},   {2, "DMA"},   {3, "SMU"},   {4, "ADC"},   {5, "PMS"},
               {7, "ERAY"},     {8, "CAN"},   {9, "HSSL"},  {10, "HSCT"}, {11, "GTM"},  {12, "EGTM"},
               {13, "SBCU"},    {14, "CBCU"}, {15, "CSS"},  {16, "PCIE"}, {17, "PPUC"}, {255, "Complex"}},
              255);
    // Complex here is 0xC000, listed second. check_set does not depend on the order of entries,
    // only on each value having exactly one text.
    check_set("otgb_ts16", ORVO_SYM(l, mctrl_otgb_ts16_get_string), ORVO_SYM(l, mctrl_otgb_ts16_get_enum),
              {{0, "Disabled"},          {0xC000, "Complex"},       {101, "INT TS16_SSI"},    {102, "INT TS16_SP"},
               {111, "INT TS16_IS"},     {112, "INT TS16_SPA"},     {201, "DMA TS16_PF"},     {202, "DMA TS16_ERR"},
               {208, "DMA TS16_C15"},    {209, "DMA TS16_C31"},     {210, "DMA TS16_C47"},    {211, "DMA TS16_C63"},
               {212, "DMA TS16_C79"},    {213, "DMA TS16_C95"},     {214, "DMA TS16_C111"},   {215, "DMA TS16_C127"},
               {301, "SMU TS16_SMU"},    {302, "SMU TS16_SAFE0"},   {303, "SMU TS16_SAFE1"},  {304, "SMU TS16_CS"},
               {401, "VADC TS16_SSIGC"}, {402, "VADC TS16_SSIGF"},  {403, "ADC TS16_TS1"},    {404, "ADC TS16_TS2"},
               {501, "PMS TS16_ADCMON"}, {502, "PMS TS16_EVRCON"},  {511, "PMS TS16_PMS"},    {512, "PMS TS16_EVRC"},
               {601, "ERAY TS16_SEP"},   {602, "ERAY TS16_MC"},     {701, "CAN TS16_CAN"},    {801, "HSSL TS16_STR"},
               {802, "HSSL TS16_ERR"},   {901, "HSCT TS16_HSCT"},   {1001, "GTM TS16_IOS"},   {1002, "GTM TS16_MCSI"},
               {1003, "GTM TS16_MCSE"},  {1004, "GTM TS16_MCSO"},   {1101, "eGTM TS16_IOS"},  {1201, "BCU TS16_BCU"},
               {1301, "CSS TS16_CSS"},   {1401, "PCIE TS16_PCIE0"}, {1402, "PCIE TS16_PCIE1"}, {1403, "PCIE TS16_PCIE2"},
               {1501, "PPU TS16_PPU"}},
              0xC000);
}

TEST_P(Vocabulary, SameWordsInOtherSetsAndCase) {
    auto& l = L();
    // Each conversion searches its own set only. "DMA" gives MCTRL_BUSMA_DMA0 in busma but
    // MCTRL_OTGB_SRC_DMA in otgb_src.
    EXPECT_EQ(ORVO_SYM(l, mctrl_busma_get_enum)("DMA"), MCTRL_BUSMA_DMA0);
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_src_get_enum)("DMA"), MCTRL_OTGB_SRC_DMA);
    // "Out Of" belongs to qualification, "Out of" to comparison only.
    EXPECT_EQ(ORVO_SYM(l, mctrl_rqual_get_enum)("Out Of Range Qualification"), MCTRL_RANGE_OO);
    EXPECT_EQ(ORVO_SYM(l, mctrl_rqual_get_enum)("Out of Range Qualification"), MCTRL_RANGE_DISABLED);
    EXPECT_EQ(ORVO_SYM(l, mctrl_rcomp_get_enum)("Out Of Range Comparison"), MCTRL_RANGE_DISABLED);
    EXPECT_EQ(ORVO_SYM(l, mctrl_rcomp_get_enum)("Out of Range Comparison"), MCTRL_RANGE_OO);
    // A comparison text given to the qualification set falls back to that set's none, DISABLED.
    EXPECT_EQ(ORVO_SYM(l, mctrl_rqual_get_enum)("Out of Range Comparison"), MCTRL_RANGE_DISABLED);
    // Lookup goes by display text. "ADC TS16_TS1" finds the value, while "TMADC TS16_TS1", spelled
    // like the enumerator's name, gives COMPLEX.
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_ts16_get_enum)("ADC TS16_TS1"), MCTRL_OTGB_TS16_TMADC_SOC_TS1);
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_ts16_get_enum)("VADC TS16_SSIGC"), MCTRL_OTGB_TS16_VADC_SSIGC);
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_ts16_get_enum)("TMADC TS16_TS1"), MCTRL_OTGB_TS16_COMPLEX);
    // The listed values hold, not "source number times 100 plus the set".
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_ts16_get_enum)("ERAY TS16_SEP"), 601);
    EXPECT_EQ(ORVO_SYM(l, mctrl_otgb_ts16_get_enum)("PPU TS16_PPU"), 1501);
    // Case matters in every set: "disabled" is not "Disabled" and falls back to COMPLEX.
    EXPECT_EQ(ORVO_SYM(l, mctrl_dienc_get_enum)("disabled"), MCTRL_DIENC_COMPLEX);
}

TEST_P(Vocabulary, RangeOfCombinedQualification) {
    // The program-qualification part is dropped and only the range part is kept. For example, 17
    // (In Range or PQ) gives IN, while 16 (PQ only) and Complex give DISABLED.
    auto f = ORVO_SYM(L(), mctrl_rqdop_get_range);
    EXPECT_EQ(f(MCTRL_RQDOP_DISABLED), MCTRL_RANGE_DISABLED);
    EXPECT_EQ(f(MCTRL_RQDOP_PQ_ONLY), MCTRL_RANGE_DISABLED);
    EXPECT_EQ(f(MCTRL_RQDOP_IN), MCTRL_RANGE_IN);
    EXPECT_EQ(f(MCTRL_RQDOP_PQ_OR_IN), MCTRL_RANGE_IN);
    EXPECT_EQ(f(MCTRL_RQDOP_OO), MCTRL_RANGE_OO);
    EXPECT_EQ(f(MCTRL_RQDOP_PQ_OR_OO), MCTRL_RANGE_OO);
    EXPECT_EQ(f(MCTRL_RQDOP_COMPLEX), MCTRL_RANGE_DISABLED);
}

TEST_P(Vocabulary, TriggerBusSourceTextsForTrace) {
    auto f = ORVO_SYM(L(), mctrl_otgb_src_get_string_for_trace);
    // For Disabled and Complex the trace text depends on the half passed, for example "noO1" for
    // Disabled in half 1 and "O0" for Complex in half 0. Named sources give their plain name
    // whatever the half.
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_DISABLED, 0), "noO0");
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_DISABLED, 1), "noO1");
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_COMPLEX, 0), "O0");
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_COMPLEX, 1), "O1");
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_GTM, 1), "GTM");
    EXPECT_STREQ(f(MCTRL_OTGB_SRC_PPUC, 0), "PPUC");
    // Every byte value must give a non-null trace text, named or not.
    for (int v = 0; v < 256; ++v) ASSERT_NE(f(static_cast<mctrl_otgb_src_et>(v), 1), nullptr);
}

TEST_P(Vocabulary, TypeOfServiceNames) {
    // a1g picks its name list from the device code. a2g and a3g take only the type-of-service
    // number.
    auto a1g = ORVO_SYM(L(), mctrl_otgb_get_tos_string_a1g);
    auto a2g = ORVO_SYM(L(), mctrl_otgb_get_tos_string_a2g);
    auto a3g = ORVO_SYM(L(), mctrl_otgb_get_tos_string_a3g);
    const std::vector<const char*> three = {"CPU0", "CPU1", "CPU2", "DMA"};
    const std::vector<const char*> two = {"CPU0", "CPU1", "DMA"};
    const std::vector<const char*> one = {"CPU0", "DMA"};
    const struct {
        uint32_t code;
        const std::vector<const char*>* names;
    } families[] = {{0x001DA083, &three}, {0x301E9083, &three}, {0x001E8083, &two},
                    {0x00200083, &one},   {0x00201083, &one},   {0x10202083, &one}};
    for (const auto& f : families) {
        for (uint32_t tos = 0; tos < 16; ++tos) {
            // Past the end of a family's list, only a non-null text is required. For example,
            // 0x001E8083 has two CPUs, so tos 2 must be "DMA" and tos 3..15 are not compared.
            const char* expected = tos < f.names->size() ? (*f.names)[tos] : nullptr;
            const char* got = a1g(f.code, tos);
            ASSERT_NE(got, nullptr);
            if (expected != nullptr) {
                EXPECT_STREQ(got, expected) << std::hex << f.code << " tos " << tos;
            }
        }
    }
    EXPECT_STREQ(a1g(0x001E8083, 2), "DMA");
    EXPECT_STREQ(a1g(0x001DA083, 2), "CPU2");
    // Codes outside every a1g family give "ERROR" for their first entry.
    EXPECT_STREQ(a1g(0x00205083, 0), "ERROR");
    EXPECT_STREQ(a1g(0x0A00ED83, 0), "ERROR");
    // On a2g, DMA sits at 1 between CPU0 and CPU1. On a3g, the CPUs 0..5 come first, then CPUcs,
    // DMA0, DMA1, GTM and PPU.
    const char* const n2[] = {"CPU0", "DMA", "CPU1", "CPU2", "CPU3", "CPU4", "CPU5"};
    for (uint32_t tos = 0; tos < 7; ++tos) EXPECT_STREQ(a2g(tos), n2[tos]);
    const char* const n3[] = {"CPU0", "CPU1", "CPU2", "CPU3", "CPU4", "CPU5", "CPUcs", "DMA0", "DMA1", "GTM", "PPU"};
    for (uint32_t tos = 0; tos < 11; ++tos) EXPECT_STREQ(a3g(tos), n3[tos]);
    // Values just past each table and at the ends of uint32_t must still give a text, never null.
    for (uint32_t tos : {7u, 11u, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_NE(a2g(tos), nullptr);
        ASSERT_NE(a3g(tos), nullptr);
        ASSERT_NE(a1g(0x001DA083, tos), nullptr);
    }
}

TEST_P(Vocabulary, TriggerBusHalfLookup) {
    // find returns the index (0 or 1) of the half whose source equals src. It returns 0xFFFF when
    // neither half matches or the record is null.
    auto find = ORVO_SYM(L(), mcr_otgb_ctrl_find_tgs16);
    auto disabled = ORVO_SYM(L(), mctrl_otgb_ctrl_is_disabled);
    auto oc = [](mctrl_otgb_src_et s0, uint16_t t0, mctrl_otgb_src_et s1, uint16_t t1) {
        mctrl_otgb_ctrl_st c;
        // Zeroing the whole record first leaves every field not set below at 0, so no stray bytes
        // reach the library.
        std::memset(&c, 0, sizeof c);
        c.otgb16[0].src = s0;
        c.otgb16[0].ts16 = static_cast<mctrl_otgb_ts16_et>(t0);
        c.otgb16[1].src = s1;
        c.otgb16[1].ts16 = static_cast<mctrl_otgb_ts16_et>(t1);
        return c;
    };
    const auto INT = MCTRL_OTGB_SRC_INT;
    const auto DMA = MCTRL_OTGB_SRC_DMA;
    const auto OFF = MCTRL_OTGB_SRC_DISABLED;
    struct Case {
        mctrl_otgb_ctrl_st c;
        mctrl_otgb_src_et src;
        uint32_t half;
    };
    // When both halves carry src, half 0 wins unless its trigger set is 0 and half 1's is not.
    // When only one half carries src, that half is returned even with set 0. DISABLED is matched
    // like any other source.
    const Case cases[] = {
        {oc(INT, 102, INT, 111), INT, 0},  // half 0 wins while its set is not DISABLED
        {oc(INT, 0, INT, 111), INT, 1},    // half 0 without set, half 1 with one
        {oc(INT, 0, INT, 0), INT, 0},      // both without set
        {oc(INT, 102, DMA, 201), DMA, 1},
        {oc(INT, 0, DMA, 201), INT, 0},
        {oc(INT, 102, DMA, 201), MCTRL_OTGB_SRC_SMU, 0xFFFF},
        {oc(OFF, 0, OFF, 0), OFF, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(find(&c.c, c.src), c.half);
    EXPECT_EQ(find(nullptr, INT), 0xFFFFu);

    mctrl_otgb_ctrl_st c = oc(OFF, 102, OFF, 111);
    // Only the two sources are looked at: both DISABLED gives true even with sets 102 and 111. Any
    // other source in either half, COMPLEX included, gives false.
    EXPECT_TRUE(disabled(&c)) << "trigger sets are not looked at";
    c = oc(OFF, 0, DMA, 0);
    EXPECT_FALSE(disabled(&c));
    c = oc(MCTRL_OTGB_SRC_COMPLEX, 0, OFF, 0);
    EXPECT_FALSE(disabled(&c));
}

// Every vocabulary and device function is exported by both libraries.
TEST(VocabularyExports, BothLibrariesExportEveryFunction) {
    // has() is asked for each name in both libraries, so adding a public function to one library
    // without the other fails here.
    const char* const names[] = {
        "mcds_get_device_des", "mcds_get_device_des_minimcds", "mcds_get_device_des_a1g_pd", "mcds_get_version",
        "mcds_version_is_minimcds", "mcds_device_type_string", "mkdt_check_if_a1g", "mkdt_check_if_a2g",
        "mkdt_check_if_a3g", "mkdt_check_if_rc1", "mkdt_check_aurix_generation",
        "mkdt_get_global_addr_from_segment_c_d", "mctrl_dienc_get_string", "mctrl_dienc_get_enum",
        "mctrl_acctp_get_string", "mctrl_acctp_get_enum", "mctrl_recbuf_get_string", "mctrl_recbuf_get_enum",
        "mctrl_delay_get_string", "mctrl_delay_get_enum", "mctrl_tritra_get_string", "mctrl_tritra_get_enum",
        "mctrl_recbuf_mem_type_get_string", "mctrl_time_get_string", "mctrl_time_get_enum",
        "mctrl_rqual_get_string", "mctrl_rqual_get_enum", "mctrl_rqdop_get_string", "mctrl_rqdop_get_enum",
        "mctrl_rcomp_get_string", "mctrl_rcomp_get_enum", "mctrl_tgact_get_string", "mctrl_tgact_get_enum",
        "mctrl_statecdtn_get_string", "mctrl_statecdtn_get_enum", "mctrl_dtubmq_get_string",
        "mctrl_dtubmq_get_enum", "mctrl_busma_get_string", "mctrl_busma_get_enum", "mctrl_bmsub_get_string",
        "mctrl_bmsub_get_enum", "mctrl_obdtm_get_string", "mctrl_obdtm_get_enum", "mctrl_pobptm_get_string",
        "mctrl_pobptm_get_enum", "mctrl_otgb_src_get_string", "mctrl_otgb_src_get_enum",
        "mctrl_otgb_ts16_get_string", "mctrl_otgb_ts16_get_enum", "mctrl_rqdop_get_range",
        "mctrl_otgb_src_get_string_for_trace", "mctrl_otgb_get_tos_string_a1g", "mctrl_otgb_get_tos_string_a2g",
        "mctrl_otgb_get_tos_string_a3g", "mcr_otgb_ctrl_find_tgs16", "mctrl_otgb_ctrl_is_disabled",
        "mctrl_opoint_get_string", "mctrl_opoint_get_string_for_trace", "mctrl_opoint_get_enum",
        "mctrl_opoint_is_cpu", "mctrl_opoint_is_cpu_pipeline", "mctrl_get_pobopoint_cpu",
        "mctrl_opoint_cpu_same_instance", "mctrl_opoint_has_subchannel", "mctrl_get_cpu_index",
        "mctrl_get_opoint_matrix", "mctrl_data_comp_string_printf", "mctrl_data_comp_string_scanf",
        "mctrl_stdsw_task_string_scanf", "mctrl_data_comp_string_test"};
    for (const char* n : names) {
        EXPECT_TRUE(orvo_test::pelra().has(n)) << "libpelra: " << n;
        EXPECT_TRUE(orvo_test::quenta().has(n)) << "libquenta: " << n;
    }
    // Internal tables stay hidden.
    for (const char* n : {"mdd_TC39x", "mdd_all", "mctrlOpointsTc4Dx"}) {
        // These table symbols must not appear in either library's exports.
        EXPECT_FALSE(orvo_test::pelra().has(n)) << n;
        EXPECT_FALSE(orvo_test::quenta().has(n)) << n;
    }
}
