// Comparator and task texts through the exported functions.
#include <cstring>
#include <string>

#include "lib_param.h"
#include "mcds_control.h"

namespace {

// The helpers drive the scan and print pair of the library under test. round() goes text to record
// to text, and parse() returns the record itself.
class Comparator : public BothLibs {
protected:
    // Parses `text` with comparator width `width` and prints it with size and line length 255.
    std::string round(const char* text, uint8_t width = 64) {
        // The record is not pre-filled, so the empty text expected for malformed input depends on
        // the scanner writing at least ctrl itself.
        mctrl_data_range_st dr;
        ORVO_SYM(L(), mctrl_data_comp_string_scanf)(text, width, &dr);
        return print(dr, width);
    }
    std::string print(const mctrl_data_range_st& dr, uint8_t width = 64, uint8_t size = 255, uint8_t line = 255) {
        char buf[256];
        // Pre-filling with 'X' makes any byte the printer leaves unwritten show up in the result.
        // An expected empty text therefore proves that the printer wrote a terminator at buf[0].
        std::memset(buf, 'X', sizeof buf);
        ORVO_SYM(L(), mctrl_data_comp_string_printf)(buf, width, &dr, size, line);
        return buf;
    }
    mctrl_data_range_st parse(const char* text, uint8_t width = 64) {
        mctrl_data_range_st dr;
        // The 0xA5 fill makes any field the scanner skips show as a repeated 0xA5 pattern. Tests
        // that expect DISABLED and mask 0 thus prove the scanner writes those fields itself.
        std::memset(&dr, 0xA5, sizeof dr);
        ORVO_SYM(L(), mctrl_data_comp_string_scanf)(text, width, &dr);
        return dr;
    }
};
// Each Comparator test runs twice, once per library, named after LibParam::name.
ORVO_BOTH_LIBS(Comparator);

// input is the text handed to the scanner; printed is the canonical form the printer must give for
// it.
struct Pair {
    const char* input;
    const char* printed;
};

// Comparator texts and the form the printer gives them.
const Pair kPairs[] = {
    {"i8 == -5", "i8 == -5"},
    {"(u16 & 0x3FF) != 0x100", "(u16 & 0x3FF) != 0x0100"},
    {"-27 < i32 < 200", "-26 <= i32 <= 199"},
    {"!(0x300 <= (u64 & 0xFFF) <= 0x400)", "!(0x0300 <= (u16 & 0xFFF) <= 0x0400)"},
    {"i8!!>!!257!", "2 <= i8 <= 127"},
    {"1 <= i8", "1 <= i8 <= 127"},
    {"1 < i8", "2 <= i8 <= 127"},
    {"-5 <= i8", "-5 <= i8 <= 127"},
    {"  i8 >= -5    ", "-5 <= i8 <= 127"},
    {"i8 > 257", "2 <= i8 <= 127"},
    {"3<=u8<=5", "3 <= u8 <= 5"},
    {"u16 < 68", "u16 <= 67"},
    {"67>=u16", "u16 <= 67"},
    {"-4 >= u16", "u16 <= 65532"},
    {"-0x4 >= u16", "u16 <= 0xFFFC"},
    {"56 >= u16 >= 13", "13 <= u16 <= 56"},
    {"!(56 >= u16 >= 13)", "!(13 <= u16 <= 56)"},
    {"i8 >= 7", "7 <= i8 <= 127"},
    {"i32 == 0x1234", "i32 == 0x00001234"},
    {"i8 == 4", "i8 == 4"},
    {"i8 == -44", "i8 == -44"},
    {"i8 == -129", "i8 == 127"},
    {"u8 == -129", "u8 == 127"},
    {"i32 < 5", "-2147483648 <= i32 <= 4"},
    {"i32 != 0x00000000", "i32 != 0"},
    {"i16  &  -1 ==0x543210", "i16 == 0x3210"},
    {"i16  &  -2 ==0x3210", "(i16 & 0xFFFE) == 0x3210"},
    {"0x3210!=i16&-2 ", "(i16 & 0xFFFE) != 0x3210"},
    {"0!=u16", "u16 != 0"},
    {"(u16 & 0xF0F0) == 0x3210", "(u16 & 0xF0F0) == 0x3010"},
    {"(u64 & -256) == 0x3210", "(u64 & 0xFFFFFFFFFFFFFF00) == 0x0000000000003200"},
    {"(u64 & -0x100) == 0x3210", "(u64 & 0xFFFFFFFFFFFFFF00) == 0x0000000000003200"},
    {"u17 == 0x76543210", "(u32 & 0x1FFFF) == 0x00003210"},
    {"0x0100 < (u16 & 0xFF00) < 0x8000", "0x0200 <= (u16 & 0xFF00) <= 0x7F00"},
    {"0x000B0000 < (u32 & 0xF0000) <  0x000E0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
    {"0x000C0000 <= (u32 & 0xF0000) <  0x000E0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
    {"0x000B0000 < (u32 & 0xF0000) <=  0x000D0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
    // Further cases.
    {"3 <= u8 <= 3", "u8 == 3"},
    {"!(3 <= u8 <= 3)", "u8 != 3"},
    {"-10 <= i8 <= -5", "-10 <= i8 <= -5"},
    {"i8 == 010", "i8 == 8"},
    // Unsigned 64-bit values stay unsigned, read and printed.
    {"5 <= u64", "5 <= u64 <= 18446744073709551615"},
    {"u64 == 18446744073709551615", "u64 == 18446744073709551615"},
    {"u64 == 0xFFFFFFFFFFFFFFFF", "u64 == 0xFFFFFFFFFFFFFFFF"},
    {"i64 == -9223372036854775808", "i64 == -9223372036854775808"},
    // A signed type prints a negative bound in hexadecimal as its bit pattern of the
    // printed width; read back, that pattern is the same negative bound, not a large
    // positive one cut down to the type's maximum.
    {"-0x100 <= i16 <= -0x10", "0xFF00 <= i16 <= 0xFFF0"},
    {"0x7F < i8 < 0x90", "0x80 <= i8 <= 0x8F"},
    {"0x0100 <= (i16 & 0xFF00) <= 0xFF00", "0x0100 <= (i16 & 0xFF00) <= 0xFF00"},
    {"-0x100 <= i64 <= 0x10", "0xFFFFFFFFFFFFFF00 <= i64 <= 0x0000000000000010"},
};

}  // namespace

// Each pair is checked twice. The input must print as the canonical form, and that form must
// reprint unchanged. For example, "-27 < i32 < 200" becomes "-26 <= i32 <= 199" because each
// strict bound moves inward by one, and reparsing the result keeps both bounds.
TEST_P(Comparator, TextTable) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(round(p.input), p.printed) << "input \"" << p.input << "\"";
        EXPECT_EQ(round(p.printed), p.printed) << "printed text parsed again";
    }
}

TEST_P(Comparator, RecordsOfParsedTexts) {
    // Comparator width 32 narrows the declared i64 to a 32-bit record: sign_bit 31 and mask
    // 0xFFFFFFFF. An equality is stored as RANGE_IN with start equal to end, and the decimal
    // literal gives DEC.
    mctrl_data_range_st dr = parse("i64 == 5", 32);
    EXPECT_EQ(dr.ctrl, MCTRL_RANGE_IN);
    EXPECT_EQ(dr.sign_bit, 31);
    EXPECT_EQ(dr.mask, 0xFFFFFFFFull);
    EXPECT_EQ(dr.start, 5u);
    EXPECT_EQ(dr.end, 5u);
    EXPECT_EQ(dr.drep, MCTRL_DREP_DEC);

    // The "!(...)" form gives RANGE_OO, and an unsigned type gives sign_bit 0. The mask is stored
    // as written (0xFFF), although the printer later names the type u16.
    dr = parse("!(0x300 <= (u64 & 0xFFF) <= 0x400)");
    EXPECT_EQ(dr.ctrl, MCTRL_RANGE_OO);
    EXPECT_EQ(dr.drep, MCTRL_DREP_HEX);
    EXPECT_EQ(dr.sign_bit, 0);
    EXPECT_EQ(dr.mask, 0xFFFull);
    EXPECT_EQ(dr.start, 0x300u);
    EXPECT_EQ(dr.end, 0x400u);

    // A single hexadecimal bound is enough to make the whole record HEX.
    dr = parse("0x10 <= u8 <= 20");
    EXPECT_EQ(dr.drep, MCTRL_DREP_HEX) << "mixed representations give HEX";
}

TEST_P(Comparator, MalformedTextsAreDisabled) {
    const char* const texts[] = {
        "",          "no type here", "i0 == 5",     "u == 5",       "i65 == 3",  "i-3 == 3",
        "i8 == ",    "i8 == x",      "u8 <",        "i8",           "300 <= u8 <= 2",
        "i8 == 0x",  "u8 == -0xZ",   "i99999999999999999999 == 1",
        // Bounds in order, but not once masked (0x11 and 0x03); a one-bit signed type,
        // whose record reads as unsigned, with masked bounds 1 and 0.
        "0x10 < (u16 & 0xFF) < 0x8004", "0x100 < i1 < 7",
    };
    // Every text in the list must both give a DISABLED record and print as an empty string.
    for (const char* t : texts) {
        mctrl_data_range_st dr = parse(t);
        EXPECT_EQ(dr.ctrl, MCTRL_RANGE_DISABLED) << "\"" << t << "\"";
        EXPECT_EQ(round(t), "") << "\"" << t << "\"";
    }
    // A null text still overwrites the 0xA5 fill with a disabled record whose mask is 0.
    mctrl_data_range_st dr = parse(nullptr);
    EXPECT_EQ(dr.ctrl, MCTRL_RANGE_DISABLED);
    EXPECT_EQ(dr.mask, 0u);
    // With a null record the call must simply return. The test passes as long as it does not
    // crash.
    ORVO_SYM(L(), mctrl_data_comp_string_scanf)("i8 == 1", 64, nullptr);  // no record: nothing written
}

TEST_P(Comparator, PrinterStaysWithinItsBounds) {
    mctrl_data_range_st dr = parse("!(0x300 <= (u64 & 0xFFF) <= 0x400)");
    // The caller's size bounds every write.
    for (uint8_t size : {1, 2, 5, 12, 30}) {
        char buf[64];
        std::memset(buf, 'X', sizeof buf);
        // Size and line length are both set to size here. The text is cut to size-1 characters
        // plus the terminator, and buf[size] must keep its 'X'. For example, size 5 gives four
        // characters, a NUL at buf[4], and an untouched buf[5].
        ORVO_SYM(L(), mctrl_data_comp_string_printf)(buf, 64, &dr, size, size);
        EXPECT_EQ(std::strlen(buf), size - 1u);
        EXPECT_EQ(buf[size], 'X') << "size " << int(size);
    }
    char untouched = 'X';
    // A size of 0 writes nothing, not even a terminator.
    ORVO_SYM(L(), mctrl_data_comp_string_printf)(&untouched, 64, &dr, 0, 0);
    EXPECT_EQ(untouched, 'X');
    ORVO_SYM(L(), mctrl_data_comp_string_printf)(nullptr, 64, &dr, 255, 255);
    // The earlier calls must have left dr unchanged, since it still prints in full.
    EXPECT_EQ(print(dr, 64, 255, 255), "!(0x0300 <= (u16 & 0xFFF) <= 0x0400)");

    // A comparator width above 64 is taken as 64 (no shift beyond the word).
    EXPECT_EQ(print(dr, 200), "!(0x0300 <= (u16 & 0xFFF) <= 0x0400)");
    // Width 255 is taken as 64, so the 36-bit value survives and prints as 16 hex digits.
    EXPECT_EQ(round("u64 == 0x123456789", 255), "u64 == 0x0000000123456789");
    // Mask bits at or above the comparator width take no part; none left: empty text.
    EXPECT_EQ(print(parse("(u64 & 0xF00000000) == 0x100000000"), 32), "");
    EXPECT_EQ(print(dr, 0), "");
    // Only ctrl changes on the copy, yet the printer must give nothing for a disabled record.
    mctrl_data_range_st off = dr;
    off.ctrl = MCTRL_RANGE_DISABLED;
    EXPECT_EQ(print(off), "");
    EXPECT_EQ(print(parse("i0 == 5")), "");
}

TEST_P(Comparator, LineWrapping) {
    const mctrl_data_range_st in = parse("-27 < i32 < 200");
    // The 17-character text fits within 26, so it is printed on one line.
    EXPECT_EQ(print(in, 64, 200, 26), "-26 <= i32 <= 199") << "short enough: no wrap";
    const mctrl_data_range_st oo = parse("!(0x300 <= (u64 & 0xFFF) <= 0x400)");
    EXPECT_EQ(print(oo, 64, 200, 25), "!(0x0300 <= (u16 & 0xFFF) <= 0x0400)") << "line length must be above 25";
    // Size 30 cuts the text to 29 characters. A line length equal to the size does not wrap.
    EXPECT_EQ(print(oo, 64, 30, 30), "!(0x0300 <= (u16 & 0xFFF) <= ") << "line length must be below the size";
    // With room for it, the negated form wraps into three lines of at most 30 characters. The
    // first line opens with "!( ", the next two are indented by three spaces, and the text closes
    // with " )".
    EXPECT_EQ(print(oo, 64, 200, 30), "!( 0x0300 <=\n   (u16 & 0xFFF)\n   <= 0x0400 )");
    const mctrl_data_range_st low0 = parse("0x0 <= (u64 & 0xFFFFFFFFFFFF) <= 0xFFFFFFFFFF");
    // The non-negated form wraps without indenting. The zero bound prints as plain "0", while the
    // upper bound keeps full-width hexadecimal.
    EXPECT_EQ(print(low0, 64, 200, 30), "0 <=\n(u64 & 0xFFFFFFFFFFFF)\n<= 0x000000FFFFFFFFFF");
    const mctrl_data_range_st eq = parse("(u64 & 0xFFFFFFFFFFFF) == 0x123456789A");
    // An equality breaks before " == ", and the second line keeps the leading space.
    EXPECT_EQ(print(eq, 64, 200, 30), "(u64 & 0xFFFFFFFFFFFF)\n == 0x000000123456789A");
}

// Runs the library's own self-check. The test only requires that the call returns.
TEST_P(Comparator, SelfCheckPasses) { ORVO_SYM(L(), mctrl_data_comp_string_test)(); }

TEST_P(Comparator, TaskTexts) {
    auto scan = ORVO_SYM(L(), mctrl_stdsw_task_string_scanf);
    // valid is the expected return and t.valid. The other fields are the values expected in the
    // record, and all are zero on failure.
    struct Case {
        const char* text;
        bool valid;
        uint32_t id;
        uint8_t cpu, vm, vm_valid;
    };
    // The cases show that keywords match in any case and may be cut to one letter, and that tabs
    // separate fields. A later task number replaces an earlier one, and vm_valid is set only when
    // a VM is given.
    const Case cases[] = {
        {"T5", true, 5, 0, 0, 0},
        {"cpu 1 task 5 vm 2", true, 5, 1, 2, 1},
        {"CPU1\tTASK 5\tVM2", true, 5, 1, 2, 1},
        {"t 7 c 3 v 12", true, 7, 3, 12, 1},
        {"c1", false, 0, 0, 0, 0},
        {"XT5", false, 0, 0, 0, 0},
        {"TASK 5 T7", true, 7, 0, 0, 0},
        {"T123456", true, 123456, 0, 0, 0},
        {"T5\nC2", true, 5, 0, 0, 0},  // the text ends at the line feed
        {"", false, 0, 0, 0, 0},
        {"task", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        mctrl_stdsw_task_st t;
        // The 0xA5 fill proves that the scanner writes every field, including the zeros on
        // failure.
        std::memset(&t, 0xA5, sizeof t);
        EXPECT_EQ(scan(c.text, &t), c.valid) << c.text;
        EXPECT_EQ(t.valid, c.valid ? 1 : 0) << c.text;
        EXPECT_EQ(t.id, c.id) << c.text;
        EXPECT_EQ(t.cpu, c.cpu) << c.text;
        EXPECT_EQ(t.vm, c.vm) << c.text;
        EXPECT_EQ(t.vm_valid, c.vm_valid) << c.text;
    }
    // Only the first 253 characters count.
    std::string long_text(252, 'x');
    // 252 filler characters plus " T9" puts the T at index 253, past the counted characters, so no
    // task is found.
    long_text += " T9";
    mctrl_stdsw_task_st t;
    EXPECT_FALSE(scan(long_text.c_str(), &t));
    // 249 plus 3 gives 252 characters, so the T at index 250 is still read.
    std::string fits(249, 'x');
    fits += " T9";
    EXPECT_TRUE(scan(fits.c_str(), &t));
    EXPECT_EQ(t.id, 9u);
    // 100000 letters T with no number must fail.
    std::string huge(100000, 'T');
    EXPECT_FALSE(scan(huge.c_str(), &t));
    // A null text fails and also clears valid. A null record makes the call fail.
    EXPECT_FALSE(scan(nullptr, &t));
    EXPECT_EQ(t.valid, 0);
    EXPECT_FALSE(scan("T5", nullptr));
}
