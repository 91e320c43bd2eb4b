// Text views of records: decoded view, raw view, TAB lines, hex values.
#include "msg_test_util.h"

#include <cstring>

using namespace msgtest;

namespace {

// Zero-initialises the whole record and sets only the index and smt fields. Ticks, data, num_bytes
// and tdr start at 0, so each test sets only what it checks.
mcds_msg_st make(uint16_t stc, uint8_t oblk = 0, uint8_t type = 0, uint8_t inst = 0) {
    mcds_msg_st m = {};
    m.stc = stc;
    m.smt.oblk = oblk;
    m.smt.msg_type = type;
    m.smt.mcds_instance = inst;
    return m;
}

} // namespace

// The digit count follows the bit count rounded up to nibbles, so 11 bits give three digits,
// "012". Any width above 32 bits gives all 16 digits, a 32-bit width keeps only the low eight
// digits of a wider value, and 0 bits print nothing.
TEST(MsgTexts, HexValues) {
    struct Case {
        uint64_t v;
        unsigned bits;
        const char* text;
    } cases[] = {{0x12, 11, "012"},           {0xBEEF, 16, "BEEF"},       {0xBEEF, 64, "000000000000BEEF"},
                 {0xABCDEF12345ull, 32, "DEF12345"}, {5, 1, "5"},         {0x1F, 3, "1F"},
                 {0, 0, ""},                  {0x123456789ull, 33, "0000000123456789"},
                 {0xFFFFFFFFFFFFFFFFull, 200, "FFFFFFFFFFFFFFFF"}};
    for (const Case& c : cases) {
        char buf[24];
        // Filling with 'x' first makes a missing terminator or a stray byte show up in the string
        // compare.
        memset(buf, 'x', sizeof buf);
        sprintf_hex_value(buf, c.v, c.bits, sizeof buf);
        EXPECT_STREQ(buf, c.text) << c.bits;
    }
    // The buffer size bounds the output: four bytes hold three digits and the terminator, and one
    // byte holds only the terminator.
    char small[4];
    sprintf_hex_value(small, 0xBEEF, 16, sizeof small);
    EXPECT_STREQ(small, "BEE");
    char one[1] = {'x'};
    sprintf_hex_value(one, 0xBEEF, 16, sizeof one);
    EXPECT_EQ(one[0], 0);
}

TEST(MsgTexts, DecodedView) {
    auto d2 = ready_decoder(Gen::A2G);
    auto d1 = ready_decoder(Gen::A1G);
    mcds_msg_str_st ms;

    // Zero ticks leave the ticks column empty, while 17 on the end-of-trace record prints as "17".
    mcds_msg_st skip = make(0, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP);
    d2->get_msg_string(&skip, &ms);
    EXPECT_STREQ(ms.ticks, "");
    EXPECT_STREQ(ms.opoint, "MCDS");
    EXPECT_STREQ(ms.origin, "MCDS");
    EXPECT_STREQ(ms.oper, "<skip>");
    mcds_msg_st ovr = make(0, MCDS_OBLK_MCDS, MCDS_SMTT_TRIF_FIFO_OVERRUN);
    d2->get_msg_string(&ovr, &ms);
    EXPECT_STREQ(ms.oper, "IFTG");
    mcds_msg_st eot = make(0xE0, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_ENDOFTRACE);
    eot.ticks = 17;
    d2->get_msg_string(&eot, &ms);
    EXPECT_STREQ(ms.ticks, "17");
    EXPECT_STREQ(ms.oper, "<endoftrace>");

    struct Err {
        uint16_t stc;
        uint8_t oblk, type;
        const char* oper;
    } errs[] = {{0x5003, MCDS_OBLK_CPU, MCDS_SMTT_ERR, "ERR msg"},
                {0x500C, MCDS_OBLK_CPU, MCDS_SMTT_CPU_ERR_PTU, "ERR msg"},
                {MCDS_MERR_COMPRESSED, MCDS_OBLK_ERROR_IGNORE, 0, "ERR msg compressed"},
                {MCDS_MERR_UNKNOWN_MSG, MCDS_OBLK_ERROR_FATAL, 0, "ERR msg syntax"},
                {MCDS_MERR_FIELD_LEN, MCDS_OBLK_ERROR_FATAL, 0, "ERR msg syntax"}};
    // Every error record leaves the data column empty. The two CPU-block codes read "ERR msg", and
    // the others get a text per error code.
    for (const Err& e : errs) {
        mcds_msg_st m = make(e.stc, e.oblk, e.type);
        d2->get_msg_string(&m, &ms);
        EXPECT_STREQ(ms.oper, e.oper);
        EXPECT_STREQ(ms.data, "");
    }

    // DTWD with a data width: 2 bytes -> BEEF, 8 bytes -> 16 digits
    mcds_msg_st dw = make(9, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTWD);
    dw.data64 = 0xBEEF;
    dw.num_bytes = 2;
    d2->get_msg_string(&dw, &ms);
    EXPECT_STREQ(ms.data, "BEEF");
    EXPECT_STREQ(ms.addr, "");
    dw.num_bytes = 8;
    d2->get_msg_string(&dw, &ms);
    EXPECT_STREQ(ms.data, "000000000000BEEF");
    // A first-generation DST (d32 11, data): 3 digits in data
    mcds_msg_st dst = make(0x018, MCDS_OBLK_SRI, MCDS_SMTT_DST);
    dst.data32 = 0x12;
    d1->get_msg_string(&dst, &ms);
    EXPECT_STREQ(ms.data, "012");
    // An address (IPA): 8 digits in addr
    mcds_msg_st ipa = make(12, MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPA);
    ipa.data32 = 0x80000abc;
    d2->get_msg_string(&ipa, &ms);
    EXPECT_STREQ(ms.addr, "80000ABC");
    EXPECT_STREQ(ms.data, "");
    // WPS (D32O): data32 not shown
    mcds_msg_st wps = make(10, MCDS_OBLK_CPU, MCDS_SMTT_WPS);
    wps.data32 = 5;
    d2->get_msg_string(&wps, &ms);
    EXPECT_STREQ(ms.addr, "");
    EXPECT_STREQ(ms.data, "");
    // DTW: data and address
    mcds_msg_st dtw = make(9 + 128, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTW);
    dtw.data64 = 0x12;
    dtw.num_bytes = 1;
    dtw.data32 = 0x70001234;
    d2->get_msg_string(&dtw, &ms);
    EXPECT_STREQ(ms.data, "12");
    EXPECT_STREQ(ms.addr, "70001234");
}

TEST(MsgTexts, RawView) {
    auto a1 = ready_decoder(Gen::A1G);
    auto a3 = ready_decoder(Gen::A3G);
    mcds_tdr_msg_str_st t;
    char name[24];

    mcds_msg_st skip = make(0, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP);
    // The return value is the length written, 6 for "<skip>".
    EXPECT_EQ(a1->mMsgStrPrintTdrMsg(&skip, name), 6);
    EXPECT_STREQ(name, "<skip>");
    // The name is "M", the instance, a space and the entry name. The compressed index (unit 1 plus
    // 32) gets a trailing c.
    mcds_msg_st dtwd = make(1 + 32 * 0, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTWD, 1); // DTU0_TCZ.DTWD
    a3->mMsgStrPrintTdrMsg(&dtwd, name);
    EXPECT_STREQ(name, "M1 DTU0_TCZ.DTWD");
    mcds_msg_st compressed = make(1 + 32, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTWD, 0);
    a3->mMsgStrPrintTdrMsg(&compressed, name);
    EXPECT_STREQ(name, "M0 DTU0_TCZ.DTWDc");
    // Error codes take their unit from the low five bits. 0x5001 gives unit 1, DTU0_TCZ, and
    // 0x5006 gives unit 6, whose name is empty, so only ".ERR" follows.
    mcds_msg_st err = make(0x5001, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_ERR);
    a3->mMsgStrPrintTdrMsg(&err, name);
    EXPECT_STREQ(name, "M0 DTU0_TCZ.ERR");
    mcds_msg_st err_unnamed = make(0x5006);
    a3->mMsgStrPrintTdrMsg(&err_unnamed, name);
    EXPECT_STREQ(name, "M0 .ERR");
    struct Code {
        uint16_t stc;
        const char* text;
    } codes[] = {{0xE0, "<endoftrace>"},          {MCDS_MERR_COMPRESSED, "ErrMsgCompressed"},
                 {MCDS_MERR_MSG_SYNTAX, "MERR_MSG_SYNTAX"}, {MCDS_MERR_UNKNOWN_MSG, "MERR_UNKNOWN_MSG"},
                 {MCDS_MERR_FIELD_LEN, "MERR_FIELD_LEN"},   {0xE123, "MERR_E123"}};
    // Codes without a name of their own print as MERR_ and the hex code, so 0xE123 gives
    // "MERR_E123".
    for (const Code& c : codes) {
        mcds_msg_st m = make(c.stc);
        a1->mMsgStrPrintTdrMsg(&m, name);
        EXPECT_STREQ(name, c.text);
    }

    mcds_msg_st m = make(0x018, MCDS_OBLK_SRI, MCDS_SMTT_DST);
    m.tdr.addr = 0x8123;
    m.tdr.data = 0x5182;
    // The two addresses differ only in bit 15, which turns the suffix from 0 to N. The low bits
    // print as four digits.
    a1->get_tdr_msg_string(&m, &t);
    EXPECT_STREQ(t.tdr_msg, "DCU_SRI.DST");
    EXPECT_STREQ(t.tdr_addr, "0123.N");
    EXPECT_STREQ(t.tdr_len, "16");
    EXPECT_STREQ(t.tdr_raw, "5182");
    m.tdr.addr = 0x0123;
    a1->get_tdr_msg_string(&m, &t);
    EXPECT_STREQ(t.tdr_addr, "0123.0");
    mcds_msg_st e = make(0xE0, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_ENDOFTRACE);
    e.tdr.data = 0x0FFF;
    // Length and raw digits differ per record: 16 bits and four digits for the DST, 12 bits and
    // three for the end of trace.
    a1->get_tdr_msg_string(&e, &t);
    EXPECT_STREQ(t.tdr_len, "12");
    EXPECT_STREQ(t.tdr_raw, "FFF");
    mcds_msg_st longer = make(9, MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTWD);
    longer.tdr.data = 0x010F; // long form of 16 bits: 7 nibbles
    a3->get_tdr_msg_string(&longer, &t);
    EXPECT_STREQ(t.tdr_len, "28");
    EXPECT_STREQ(t.tdr_raw, "+010F");
    mcds_msg_st ovr = make(0, MCDS_OBLK_MCDS, MCDS_SMTT_TRIF_FIFO_OVERRUN);
    a3->get_tdr_msg_string(&ovr, &t);
    // A FIFO overrun leaves the name and address columns empty.
    EXPECT_STREQ(t.tdr_msg, "");
    EXPECT_STREQ(t.tdr_addr, "");
}

TEST(MsgTexts, TabLines) {
    auto d = ready_decoder(Gen::A2G);
    mcds_msg_str_st ms = {};
    mcds_tdr_msg_str_st t = {};
    strcpy(ms.ticks, "3");
    strcpy(ms.oper, "x");
    strcpy(t.tdr_msg, "N");
    strcpy(t.tdr_raw, "R");
    char line[MCDS_MSG_TAB_LINE_SIZE];
    // The return value is the line length: "3", four tabs, "x", three tabs, "N", three tabs and
    // "R" make 14. Either part alone works, and two nulls return -1.
    EXPECT_EQ(d->print_msg_to_tab_str(line, &ms, &t), 14);
    EXPECT_STREQ(line, "3\t\t\t\tx\t\t\tN\t\t\tR");
    EXPECT_EQ(d->print_msg_to_tab_str(line, &ms, nullptr), 8);
    EXPECT_STREQ(line, "3\t\t\t\tx\t\t");
    EXPECT_EQ(d->print_msg_to_tab_str(line, nullptr, &t), 5);
    EXPECT_STREQ(line, "N\t\t\tR");
    EXPECT_EQ(d->print_msg_to_tab_str(line, nullptr, nullptr), -1);
    // Fields without terminator stay inside their arrays and the line.
    memset(&ms, 'A', sizeof ms);
    memset(&t, 'B', sizeof t);
    int n = d->print_msg_to_tab_str(line, &ms, &t);
    EXPECT_EQ(n, 311);
    EXPECT_EQ(strlen(line), 311u);
}
