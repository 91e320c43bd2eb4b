// Trigger-bus comments of every generation: the texts of each trigger set, the joining of the
// halves, the default text and the bounds of the comment field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fake_config_regs.h"
#include "mcds_otgb_decoder.h"

using dctest::FakeConfigRegs;

namespace {

// Checks the texts that the trigger-bus decoders write for one traced trigger-bus word, one table
// row per case. For each row, comment() builds a fake configuration of the row's device, programs
// both 16-bit halves, picks the decoder class of that device's generation, initialises it with the
// configuration and lets it write into a field of COMMENT_SIZE bytes, which is then read back as a
// string. The table tests cover each generation. The last two tests fill the field beforehand to
// see which bytes the decoder actually wrote.
constexpr uint32_t TC27X = 0x001DA083;  // first generation, three CPUs
constexpr uint32_t TC23X = 0x00200083;  // first generation, one CPU
constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t RC1B3 = 0x00333083;

// Settings of one 16-bit half of the trigger bus; the defaults leave it disabled with every
// parameter word zero.
struct Half {
    mctrl_otgb_src_et src = MCTRL_OTGB_SRC_DISABLED;
    mctrl_otgb_ts16_et ts16 = MCTRL_OTGB_TS16_DISABLED;
    uint32_t p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0;  // parameter words (tos; irq0..3, mirq)
};

// One case: h1 programs the upper half and h0 the lower, and want is the exact text expected, an
// empty string where nothing is to be shown.
struct Row {
    const char* what;
    uint32_t device;
    Half h1, h0;
    uint32_t data;  // OTGB1 in bits 31..16, OTGB0 in bits 15..0
    const char* want;
};

// Third generation and RC1 get classes of their own; every other device, first and second
// generation included, gets the A1g2g class.
std::unique_ptr<CMcdsOtgbDecoder> commentator(uint32_t device)
{
    switch (mkdt_check_aurix_generation(device)) {
    case MKDT_A3G: return std::make_unique<CMcdsOtgbDecoderA3g>();
    case MKDT_RC1: return std::make_unique<CMcdsOtgbDecoderRc1>();
    default: return std::make_unique<CMcdsOtgbDecoderA1g2g>();
    }
}

// Copies one Half into a half of the configuration; p0..p4 land in parameter words 0..4 in that
// order.
void setHalf(mctrl_otgb16_ctrl_st& h, const Half& x)
{
    h.src = x.src;
    h.ts16 = x.ts16;
    uint32_t* v = h.param.a1g2g.value;  // the same words in both parameter views
    v[0] = x.p0;
    v[1] = x.p1;
    v[2] = x.p2;
    v[3] = x.p3;
    v[4] = x.p4;
}

// The message carries the row's data in data64 with its upper 32 bits zero. The field is filled
// with fill before the call, and strnlen stops at the first NUL or at the field's end. With the
// default fill, an untouched field therefore reads back as an empty string; with any other fill it
// reads back as COMMENT_SIZE copies of that character.
std::string comment(const Row& r, char fill = '\0')
{
    FakeConfigRegs cfg(r.device);
    setHalf(cfg.otgb.otgb16[1], r.h1);
    setHalf(cfg.otgb.otgb16[0], r.h0);
    auto c = commentator(r.device);
    c->init(&cfg);
    mcds_msg_st msg{};
    msg.data64 = r.data;
    char field[CMcdsOtgbDecoder::COMMENT_SIZE];
    std::memset(field, fill, sizeof field);
    c->get_otgb_trace_comment(&msg, field);
    return std::string(field, strnlen(field, sizeof field));
}

constexpr Half OFF{};
// Only p0 is given; p1..p4 keep their zero defaults through the member initialisers.
Half set(mctrl_otgb_src_et s, mctrl_otgb_ts16_et t, uint32_t p0 = 0) { return {s, t, p0}; }

}  // namespace

// First- and second-generation devices share one decoder class, so some rows differ only in the
// device: TC27X against TC39X for the bus names of the SSI set, and TC27X against TC23X for the
// CPUs listed as service providers.
TEST(OtgbComments, FirstAndSecondGeneration)
{
    // The five parameter words 5..9 each appear in the expected text, as SI5..SI8 and SIL9, so the
    // row shows that every word reaches the comment.
    const Half is = {MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_IS, 5, 6, 7, 8, 9};
    // Data 0x00010003 splits into OTGB1 0x0001 and OTGB0 0x0003. A disabled half with nonzero data
    // is printed as four hex digits, and one with data 0 is left out. The halves are joined by
    // three spaces, which stay even when the second text is left out. PMS ADC monitor 0x1234 reads
    // as SG1 18 and SG0 52, the bytes 0x12 and 0x34 in decimal, and EVR 300 is printed in decimal.
    // A set its source lacks, or a source of another generation, falls back to the hex text.
    const Row rows[] = {
        {"both halves off", TC39X, OFF, OFF, 0, "OTGB1 0000   OTGB0 0000"},
        {"SSI, first generation", TC27X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SSI), 0x00010003,
         "OTGB1 0001   INT_TS16_SSI SPB SRI"},
        {"SSI, second generation", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SSI), 0x00010003,
         "OTGB1 0001   INT_TS16_SSI SPB BBB"},
        {"off half with data 0 of a configured bus", TC39X, OFF, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C15),
         0x8001, "DMA_TS16_C15 C15 C0"},
        {"separator of a left-out default text", TC39X, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_ERR), OFF, 0,
         "DMA_TS16_ERR none   "},
        {"COMPLEX", TC39X, OFF, set(MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_TS16_COMPLEX), 0x1234, "OTGB0 1234"},
        {"COMPLEX and an off half with data", TC39X, OFF, set(MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_TS16_COMPLEX),
         0x00021234, "OTGB1 0002   OTGB0 1234"},
        {"SMU alarms", TC39X, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU), 0x0305,
         "SMU_TS16 ALM0[8] ALM0[9]"},
        {"SMU all alarms", TC39X, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU), 1, "SMU_TS16 AA"},
        {"SMU without bit 0", TC39X, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU), 0x0300, "SMU_TS16 none"},
        {"PMS ADC monitor", TC39X, OFF, set(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_ADCMON), 0x1234,
         "PMS_TS16_ADCMON SG1 18 SG0 52"},
        {"PMS EVR", TC39X, OFF, set(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_EVRCON), 300, "PMS_TS16_EVRCON 300"},
        {"service request with SIP", TC27X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, 3), 0x8005,
         "INT_TS16_SP DMA=5 SIP"},
        {"service request", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, 2), 0x0007,
         "INT_TS16_SP CPU1=7"},
        {"type of service without a name", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, 9), 0x0007,
         "OTGB0 0007"},
        {"service providers, three CPUs", TC27X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0x1F,
         "INT_TS8_SPA AIL CPU0 CPU1 CPU2 DMA"},
        {"service providers, one CPU", TC23X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0x04,
         "INT_TS8_SPA DMA"},
        {"service providers, second generation", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0x83,
         "INT_TS8_SPA DMA PDMA CPU0"},
        {"upper byte of an 8-bit set", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0x0100,
         "INT_TS8_SPA none"},
        {"interrupt system", TC39X, OFF, is, 0x003F, "INT_TS8_IS AIL SIL9 SI5 SI6 SI7 SI8"},
        {"ADC SSIGC", TC39X, OFF, set(MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGC), 0xF801, "ADC_TS16_SSIGC 0 11"},
        {"ADC SSIGF", TC39X, OFF, set(MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGF), 0x0182, "ADC_TS16_SSIGF 1 7"},
        {"DMA page flags", TC39X, OFF, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF), 0x8285, "DMA_TS16_PF ME0=5 ME1=2"},
        {"DMA errors", TC39X, OFF, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_ERR), 0xB003,
         "DMA_TS16_ERR LEC=3 ME0SE ME0DE ME1DE"},
        {"DMA channels 112..127", TC39X, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C127), OFF, 0x00010000,
         "DMA_TS16_C127 C112   "},
        {"a set its source has not", TC39X, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_DMA_PF), 0x0042, "OTGB0 0042"},
        {"a source of the third generation", TC39X, OFF, set(MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_IOS), 0x0042,
         "OTGB0 0042"},
    };
    for (const Row& r : rows) {
        // All rows run in one test, so the trace names the failing row in the failure message.
        SCOPED_TRACE(r.what);
        EXPECT_EQ(comment(r), r.want);
    }
}

// The third-generation and RC1 decoders show their own texts, while sets of the earlier
// generations and sources without texts fall back to the hex text.
TEST(OtgbComments, ThirdGenerationAndRc1)
{
    // As in the first test, each parameter word 1..5 appears in the expected interrupt-system
    // text, here as SI1..SI4 and SIL5.
    const Half is = {MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_IS, 1, 2, 3, 4, 5};
    // A bus-control-unit set whose expected text, after a disabled half with data, is only the
    // separator following OTGB1 0001.
    const Half sbcu = set(MCTRL_OTGB_SRC_SBCU, MCTRL_OTGB_TS16_BCU_PERF_EVTS);
    // Any configured set serves for the RC1 rows, whose expected texts do not depend on which set
    // it is.
    const Half any = set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF);
    // RC1 with two configured halves expects "", which under the zero fill cannot tell an empty
    // text from an untouched field; NothingWrittenKeepsTheField draws that line.
    const Row rows[] = {
        {"service request", TC4DX, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, 2), 0x0123,
         "INT_TS16_SP CPU2=18 wait ack"},
        {"service request without wait or ack", TC4DX, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, 2), 0x8000,
         "INT_TS16_SP CPU2=none AIL"},
        {"service providers", TC4DX, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0x0201,
         "INT_TS16_SPA CPU0 GTM"},
        {"no service provider", TC4DX, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SPA), 0, "INT_TS16_SPA none"},
        {"interrupt system", TC4DX, OFF, is, 0xC00F, "INT_TS16_IS SI1 SI2 SI3 SI4 SIL5 AIL"},
        {"DMA page flags", TC4DX, OFF, set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF), 0, "DMA_TS16_PF none"},
        {"SMU CS", TC4DX, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_CS), 0x0119, "SMU_TS16_CS ALM3[0]"},
        {"SMU SAFE0", TC4DX, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SAFE0), 0x0119, "SMU_TS16_SAFE0 ALM12[0]"},
        {"SMU SAFE1", TC4DX, OFF, set(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SAFE1), 1, "SMU_TS16_SAFE1 AA"},
        {"PMS", TC4DX, OFF, set(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_EVRC), 0x1234, "PMS_TS16_EVRC"},
        {"ADC", TC4DX, OFF, set(MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_TMADC_SOC_TS1), 0x1234, "ADC_TS16"},
        {"bus control unit after a half with data", TC4DX, OFF, sbcu, 0x00010000, "OTGB1 0001   "},
        {"a source without texts", TC4DX, OFF, set(MCTRL_OTGB_SRC_CAN, MCTRL_OTGB_TS16_CAN), 0x00AB, "OTGB0 00AB"},
        {"a set of the earlier generations", TC4DX, OFF, set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SSI), 3, "OTGB0 0003"},
        {"RC1, configured halves", RC1B3, any, any, 0x12345678, ""},
        {"RC1, COMPLEX half", RC1B3, set(MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_TS16_COMPLEX), any, 0xABCD0000,
         "OTGB1 ABCD   "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(comment(r), r.want);
    }
}

// With fill 'k', a field the decoder never writes has no NUL, so strnlen returns COMMENT_SIZE and
// the string is the full fill. A written empty text would give an empty string instead.
TEST(OtgbComments, NothingWrittenKeepsTheField)
{
    const Half any = set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF);
    const Row rc1 = {"RC1", RC1B3, any, any, 0, ""};
    EXPECT_EQ(comment(rc1, 'k'), std::string(CMcdsOtgbDecoder::COMMENT_SIZE, 'k'));
}

TEST(OtgbComments, LongCommentsStayInTheField)
{
    const Half c127 = set(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C127);
    // Both halves set to channels 112..127 with every data bit set ask for more text than the
    // field holds.
    const Row busy = {"two busy halves", TC39X, c127, c127, 0xFFFFFFFF, ""};
    const std::string s = comment(busy, 'k');
    // Length COMMENT_SIZE - 1 means the decoder wrote a NUL into the last byte; without that NUL
    // the 'k' fill would give the full COMMENT_SIZE.
    EXPECT_EQ(s.size(), CMcdsOtgbDecoder::COMMENT_SIZE - 1);
    // The first 34 characters are half 1's set name followed by its four highest channels, listed
    // from C127 downwards.
    EXPECT_EQ(s.substr(0, 34), "DMA_TS16_C127 C127 C126 C125 C124 ");
    // Half 0 is cut where the field ends.
    EXPECT_NE(s.find("   DMA_TS16_C127 C127"), std::string::npos);
}
