// The ".mcdsc"/".mcds" header reader and writers inside the library: small literal files
// through mfio_analyze_header, the head of a ".mcds" file, the line printers, and
// mfio_read_header on the library's model and register names.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "mcds_config_regs.h"
#include "mcds_file_io_basic.h"
#include "mcds_file_io_mcr.h"
#include "endless_input.h"
#include "reg_name.h"
#include "time_zone.h"

namespace {

const bool utc = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    return true;
}();

constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC29X = 0x001E9083;
constexpr uint32_t NONE = 0x0BADBAD0;
constexpr int64_t MARCH_2_2024 = 1709337600;  // 2024-03-02 00:00:00 UTC

// A stream over a text (the reader takes any FILE*).
struct TextStream {
    std::string text;
    FILE* f;
    explicit TextStream(std::string t) : text(std::move(t)), f(fmemopen(text.data(), text.size(), "r")) {}
    ~TextStream()
    {
        if (f) fclose(f);
    }
};

struct Header {
    mfio_section_et section;
    orvo_mcdsc_st rec;
    double mhz;
    int64_t time;
};

// The same with the reader's fault, which starts as a value the reader must overwrite.
Header analyze(const std::string& text, mfio_header_fault_st* fault)
{
    TextStream s(text);
    Header h;
    *fault = mfio_header_fault_st{"untouched", 77};
    h.section = mfio_analyze_header(s.f, &h.rec, &h.mhz, &h.time, fault);
    return h;
}

Header analyze(const std::string& text)
{
    TextStream s(text.empty() ? std::string(" ") : text);
    Header h;
    h.section = mfio_analyze_header(s.f, &h.rec, &h.mhz, &h.time);
    return h;
}

std::string regLines(int n, uint32_t first_addr = 0xFA010000)
{
    std::string t;
    char line[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof(line), "%08X %08X\n", first_addr + 4u * static_cast<uint32_t>(i), i);
        t += line;
    }
    return t;
}

const std::string TC39X_HEAD = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x00205083  (TC39x)\nMcdsToolUsed=\"t\"\n\n";

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

struct ReaderCase {
    const char* what;
    std::string text;
    mfio_section_et section;
    uint32_t mcds_device;
    uint32_t device_type;
    orvo_crsv_et crsv;
    uint32_t num_reg;
    double mhz;
    int64_t time;
};

TEST(McdscReader, Files)
{
    const ReaderCase cases[] = {
        {"writer order", TC39X_HEAD + "FA010004 12000000 MCDS_OCS\n", MFIO_START_OF_UNDEFINED, 0x0A20ED83, TC39X,
         ORVO_CRSV_HOT, 1, 0, 0},
        {"register line first", "FA010004 12000000 MCDS_OCS\n" + TC39X_HEAD, MFIO_START_OF_UNDEFINED, 0x0A20ED83,
         TC39X, ORVO_CRSV_HOT, 1, 0, 0},
        {"empty file", "", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"MCDS device alone gives its generic code", "McdsDevice=TC3XX_ED\n", MFIO_START_OF_UNDEFINED, 0x0A20ED83,
         0x0A20ED83, ORVO_CRSV_HOT, 0, 0, 0},
        {"device used before MCDS device", "McdsDeviceUsed=0x00205083\nMcdsDevice=TC3XX_ED\n",
         MFIO_START_OF_UNDEFINED, 0x0A20ED83, TC39X, ORVO_CRSV_HOT, 0, 0, 0},
        {"RC1XX reads as the third generation", "McdsDevice=RC1XX\n", MFIO_START_OF_UNDEFINED, 0x0A30ED83, 0x0A30ED83,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"RC1 with its device", "McdsDevice=RC1\nMcdsDeviceUsed=0x00333083  (RC1B3)\n", MFIO_START_OF_UNDEFINED,
         0x0A30ED83, 0x00333083, ORVO_CRSV_HOT, 0, 0, 0},
        {"older names", "McdsDevice=AURIX_MINIMCDS\n", MFIO_START_OF_UNDEFINED, 0x0A00DD83, 0x0A00DD83,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"unknown MCDS device name", "McdsDevice=TC5XX\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"device type of more than 32 bits", "McdsDevice=A2G_ED\nMcdsDeviceUsed=0x123456789\n",
         MFIO_START_OF_UNDEFINED, 0x0A20ED83, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"device type with leading zeros", "McdsDeviceUsed=0x0000000000205083\n", MFIO_START_OF_UNDEFINED, NONE,
         TC39X, ORVO_CRSV_HOT, 0, 0, 0},
        {"lower case, one-digit value, no name", "fa010004 a\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 1, 0,
         0},
        {"address ending in 1 refuses the file", TC39X_HEAD + "FA010004 1\nFA010001 1\nFA010008 1\nSTART_OF_TDR\n",
         MFIO_START_OF_UNDEFINED, 0x0A20ED83, TC39X, ORVO_CRSV_HOT, 0, 0, 0},
        {"1499 register lines", TC39X_HEAD + regLines(1499), MFIO_START_OF_UNDEFINED, 0x0A20ED83, TC39X,
         ORVO_CRSV_HOT, 1499, 0, 0},
        {"1500 register lines refuse the file", TC39X_HEAD + regLines(1500) + "START_OF_TDR\n",
         MFIO_START_OF_UNDEFINED, 0x0A20ED83, TC39X, ORVO_CRSV_HOT, 0, 0, 0},
        {"NO_FRILLS", "McdsConfigVariantUsed=NO_FRILLS (no full configuration sequence)\n", MFIO_START_OF_UNDEFINED,
         NONE, 0, ORVO_CRSV_NO_FRILLS, 0, 0, 0},
        {"HAR", "McdsConfigVariantUsed=HAR\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HAR, 0, 0, 0},
        {"unknown variant keyword", "McdsConfigVariantUsed=WARM\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT,
         0, 0, 0},
        {"a repeated variant line is passed over", "McdsConfigVariantUsed=NO_START\nMcdsConfigVariantUsed=HAR\n",
         MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_NO_START, 0, 0, 0},
        {"frequency", "McdsFrequencyMHz=160.0\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 160.0f, 0},
        {"frequency not a number", "McdsFrequencyMHz=nan\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        // Read as written; the loaders take no clock of it (mfio_frequency_hz).
        {"frequency beyond float", "McdsFrequencyMHz=1e40\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 1e40,
         0},
        // Whole numbers beyond a double, too large or too small: no clock, as a value beyond a
        // float (they were refused as "not a number").
        {"frequency beyond a double", "McdsFrequencyMHz=1e309\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0,
         0, 0},
        {"frequency below a double", "McdsFrequencyMHz=1e-400 MHz\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT,
         0, 0, 0},
        {"negative frequency beyond a double", "McdsFrequencyMHz=-1e309\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 0},
        // A number may carry its sign; the callers pass a negative clock over.
        {"frequency with a plus", "McdsFrequencyMHz=+160.0\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 160.0,
         0},
        {"negative frequency", "McdsFrequencyMHz=-160.0\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, -160.0,
         0},
        {"frequency with two signs", "McdsFrequencyMHz=+-160.0\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0,
         0},
        // Read in double precision: a float would give another clock than the one written.
        {"frequency of a clock that needs its digits", "McdsFrequencyMHz=133.333336\n", MFIO_START_OF_UNDEFINED, NONE,
         0, ORVO_CRSV_HOT, 0, 133.333336, 0},
        {"date and time", "RecordingDate=2024-03-02\nRecordingTime=00:00:00\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, MARCH_2_2024},
        {"30 February 24:00 is normalised", "RecordingTime=24:00:00\nRecordingDate=2024-02-30\n",
         MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0, MARCH_2_2024},
        {"year 2015", "RecordingDate=2015-12-31\nRecordingTime=10:00:00\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"date without time", "RecordingDate=2024-03-02\n", MFIO_START_OF_UNDEFINED, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"minute 60", "RecordingDate=2024-03-02\nRecordingTime=10:60:00\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"month 13", "RecordingDate=2024-13-02\nRecordingTime=10:00:00\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"year too long for a number", "RecordingDate=9999999999\nRecordingTime=10:00:00\n", MFIO_START_OF_UNDEFINED,
         NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        // The writer writes no year beyond 9999, so the reader takes none: 24:00 of the last day
        // is the next year's first second. 253402300800 is 10000-01-01 00:00:00 UTC.
        {"year 10000", "RecordingDate=10000-1-1\nRecordingTime=00:00:00\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 0},
        {"31 December 9999 24:00", "RecordingDate=9999-12-31\nRecordingTime=24:00:00\n", MFIO_START_OF_UNDEFINED, NONE,
         0, ORVO_CRSV_HOT, 0, 0, 0},
        {"last second of 9999", "RecordingDate=9999-12-31\nRecordingTime=23:59:59\n", MFIO_START_OF_UNDEFINED, NONE, 0,
         ORVO_CRSV_HOT, 0, 0, 253402300799},
        {"configuration marker does not end the header", TC39X_HEAD + "START_OF_MCDS_CONFIG\n" + regLines(300) +
         "START_OF_TDR\nFA000000 00000000\n", MFIO_START_OF_TDR, 0x0A20ED83, TC39X, ORVO_CRSV_HOT, 300, 0, 0},
        {"symbols", "START_OF_SYMBOLS_IN_TRACE\n", MFIO_START_OF_SYMBOLS_IN_TRACE, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"code", "x START_OF_CODE_IN_TRACE x\n", MFIO_START_OF_CODE_IN_TRACE, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"blocks", "START_OF_MTSC\n", MFIO_START_OF_MTSC, NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        // Lines are taken whole: a marker is found wherever it stands in a line.
        {"long line, marker behind 260 characters", std::string(260, 'x') + "START_OF_TDR\n", MFIO_START_OF_TDR,
         NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
        {"long line, marker behind 250 characters", std::string(250, 'x') + "START_OF_TDR\n", MFIO_START_OF_TDR,
         NONE, 0, ORVO_CRSV_HOT, 0, 0, 0},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Header h = analyze(c.text);
        EXPECT_EQ(h.section, c.section);
        EXPECT_EQ(h.rec.hdr.mcdsc_hdr_type, 0);
        EXPECT_EQ(h.rec.hdr.mcds_device, c.mcds_device);
        EXPECT_EQ(h.rec.hdr.device_type, c.device_type);
        EXPECT_EQ(h.rec.hdr.crsv, c.crsv);
        EXPECT_EQ(h.rec.hdr.num_reg, c.num_reg);
        EXPECT_EQ(h.rec.hdr.vsi, c.num_reg);
        EXPECT_EQ(h.mhz, c.mhz);
        EXPECT_EQ(h.time, c.time);
    }
}

// Addresses and values land in the compacted record in line order, repeats included.
TEST(McdscReader, RegisterValuesInLineOrder)
{
    const Header h = analyze(TC39X_HEAD + "FA010004 12000000 MCDS_OCS\nfa010014 c0808080\n FA010004\t1 again\n");
    ASSERT_EQ(h.rec.hdr.num_reg, 3u);
    const uint32_t want[] = {0xFA010004, 0xFA010014, 0xFA010004, 0x12000000, 0xC0808080, 1};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(h.rec.d[i], want[i]) << i;
}

// The two numbers of a register line are read whole: leading zeros are allowed, a number
// wider than 32 bits refuses the file and names its line (it was cut to its first eight
// digits). The line count holds over a long line.
TEST(McdscReader, RegisterNumbersReadWhole)
{
    struct Row {
        const char* what;
        std::string lines;  // behind TC39X_HEAD (4 lines)
        uint32_t addr;      // of the last register line, when the file is read
        uint32_t value;
        const char* fault;  // null: read
        uint32_t line;
    };
    const std::string long_line = std::string(300, 'x') + "\n";
    const Row rows[] = {
        {"eight digits each", "FA010004 12000000 MCDS_OCS\n", 0xFA010004, 0x12000000, nullptr, 0},
        {"leading zeros", "00000000FA010004 000000000012 MCDS_OCS\n", 0xFA010004, 0x12, nullptr, 0},
        {"value of nine digits", "FA010004 1\nFA010008 112000000\n", 0, 0, "Register value wider than 32 bits", 6},
        {"value of nine digits after a long line", long_line + "FA010008 FFFFFFFF0\n", 0, 0,
         "Register value wider than 32 bits", 6},
        // A first number wider than 32 bits, or a number alone, makes no register line: such
        // lines are other tools' (time stamps, commit hashes), and are passed over.
        {"address of nine digits", "FA010004 1\n1FA010004 1\n", 0xFA010004, 1, nullptr, 0},
        {"address and value without a blank", "FA010004 1\nFA01000412000000\n", 0xFA010004, 1, nullptr, 0},
        {"one number with leading zeros", "FA010004 1\n0000000000FA010008\n", 0xFA010004, 1, nullptr, 0},
        {"a time stamp", "FA010004 1\n1702684800 build started\n", 0xFA010004, 1, nullptr, 0},
        {"a lone number", "FA010004 1\n123456789\n12345678\n", 0xFA010004, 1, nullptr, 0},
        {"a commit hash", "FA010004 1\n3b18e512dba79e4c8300dd08aeb37f8e728b8dad Merge branch 'fix'\n", 0xFA010004, 1,
         nullptr, 0},
        {"a commit hash and a number", "FA010004 1\n3b18e512dba79e4c8300dd08aeb37f8e728b8dad 12 files\n", 0xFA010004,
         1, nullptr, 0},
        {"device type of nine digits", "FA010004 1\nMcdsDeviceUsed=0x120205083  (TC39x)\n", 0, 0,
         "McdsDeviceUsed wider than 32 bits", 6},
        // A value that runs into a letter was taken as far as its digits went (0x1200000).
        {"value running into a letter", "FA010004 1\nFA010008 1200000G MCDS_OCS\n", 0, 0,
         "Register value not a hexadecimal number", 6},
        {"value of eight digits running into a letter", "FA010004 12000000G\n", 0, 0,
         "Register value not a hexadecimal number", 5},
        {"value running into a prefix", "FA010004 0xG\n", 0, 0, "Register value not a hexadecimal number", 5},
        {"value ending at a tab", "FA010004 12000000\tMCDS_OCS\n", 0xFA010004, 0x12000000, nullptr, 0},
        {"value ending at the line's end", "FA010004 12000000\r\n", 0xFA010004, 0x12000000, nullptr, 0},
        {"value with 0x", "FA010004 0x12000000 MCDS_OCS\n", 0xFA010004, 0x12000000, nullptr, 0},
        // The line does not start with two numbers: text of another tool, passed over.
        {"a letter O in the address", "FA010004 1\nFA0100O4 12000000 MCDS_OCS\n", 0xFA010004, 1, nullptr, 0},
        {"an address running into a letter", "FA010004 1\nFA010008G 12000000\n", 0xFA010004, 1, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mfio_header_fault_st fault;
        const Header h = analyze(TC39X_HEAD + r.lines + "START_OF_TDR\n", &fault);
        EXPECT_EQ(fault.what ? std::string(fault.what) : "<null>", r.fault ? r.fault : "<null>");
        EXPECT_EQ(fault.line, r.line);
        if (r.fault != nullptr) {
            EXPECT_EQ(h.section, MFIO_START_OF_UNDEFINED);
            EXPECT_EQ(h.rec.hdr.num_reg, 0u);
            continue;
        }
        EXPECT_EQ(h.section, MFIO_START_OF_TDR);
        ASSERT_EQ(h.rec.hdr.num_reg, 1u);
        EXPECT_EQ(h.rec.d[0], r.addr);
        EXPECT_EQ(h.rec.d[1], r.value);
    }
    // The end of the file ends a value as the end of its line does.
    const Header h = analyze(TC39X_HEAD + "FA010004 12000000");
    ASSERT_EQ(h.rec.hdr.num_reg, 1u);
    EXPECT_EQ(h.rec.d[1], 0x12000000u);
}

// A header longer than any a writer writes is refused after its bound, whatever its lines:
// a stream that never ends (a device, a pipe, one endless line) is read no further.
TEST(McdscReader, HeaderOfAtMostOneMiB)
{
    // Lines of other tools that fill a header of TC39X_HEAD, one register line and then exactly
    // `bytes` bytes.
    auto header = [](size_t bytes) {
        std::string t = TC39X_HEAD + "FA010004 12000000 MCDS_OCS\n";
        const std::string comment = "# a line of another tool\n";
        while (t.size() + comment.size() < bytes) t += comment;
        t += std::string(bytes - t.size() - 1, '#') + "\n";
        return t;
    };
    std::string long_lines;  // 1499 register lines of 254 characters each
    for (int i = 0; i < 1499; ++i) long_lines += regLines(1, 0xFA010000 + 4u * i).substr(0, 17) + std::string(237, ' ') + "\n";
    const char* const too_large = "MCDS config file larger than 1048576 bytes";
    struct Row {
        const char* what;
        std::string text;
        uint32_t num_reg;   // 0: refused
        mfio_section_et section;
        const char* fault;  // of a refused header
        uint32_t line;
    };
    const Row rows[] = {
        {"1048576 bytes", header(1048576), 1, MFIO_START_OF_UNDEFINED, nullptr, 0},
        {"1048577 bytes", header(1048577), 0, MFIO_START_OF_UNDEFINED, too_large, 0},
        {"1499 register lines of 254 characters", TC39X_HEAD + long_lines + "START_OF_TDR\n", 1499, MFIO_START_OF_TDR,
         nullptr, 0},
        // The bound is the header's: the trace behind the marker is not read.
        {"a larger file whose header ends in time", header(1000000) + "START_OF_TDR\n" + std::string(2u << 20, '\0'), 1,
         MFIO_START_OF_TDR, nullptr, 0},
        // No text file holds a NUL byte: the first refuses the file.
        {"NUL bytes", TC39X_HEAD + std::string(2u << 20, '\0'), 0, MFIO_START_OF_UNDEFINED, "NUL byte", 5},
        {"one endless line", TC39X_HEAD + std::string(2u << 20, 'x'), 0, MFIO_START_OF_UNDEFINED, too_large, 0},
        {"register lines, then empty lines", TC39X_HEAD + regLines(10) + std::string(2u << 20, '\n'), 0,
         MFIO_START_OF_UNDEFINED, too_large, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mfio_header_fault_st fault;
        const Header h = analyze(r.text, &fault);
        EXPECT_EQ(h.section, r.section);
        EXPECT_EQ(h.rec.hdr.num_reg, r.num_reg);
        if (r.num_reg != 0) {
            EXPECT_EQ(fault.what, nullptr);
            EXPECT_EQ(h.rec.hdr.device_type, TC39X);
            continue;
        }
        ASSERT_NE(fault.what, nullptr);
        EXPECT_STREQ(fault.what, r.fault);
        EXPECT_EQ(fault.line, r.line);
        char text[128];
        mfio_header_fault_text(fault, text, sizeof text);
        EXPECT_EQ(std::string(text), r.line == 0 ? std::string(r.fault)
                                                 : std::string(r.fault) + " in line " + std::to_string(r.line) +
                                                       " of MCDS config file");
        // A header too large configures nothing.
        if (r.line == 0) {
            EXPECT_EQ(h.rec.hdr.device_type, 0u);
        }
    }
}

// Every line is taken whole or refuses the file, naming the line and what is wrong with it:
// no number is read in part, no line is cut at a NUL byte or read in pieces, and what an
// editor adds around the writer's lines (a byte order mark, blanks, Windows line ends) hides
// no key.
TEST(McdscReader, LinesTakenWholeOrRefused)
{
    using namespace std::string_literals;
    const std::string head = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n";  // 3 lines
    struct Row {
        const char* what;
        std::string text;
        const char* fault;  // null: read
        uint32_t line;
        uint32_t device_type;  // of a file read
        uint32_t last_addr;    // of its last register line
        uint32_t last_value;
    };
    const std::string long_tool = std::string(300, '#') + " FA010014 11111111 x\n";
    const Row rows[] = {
        {"NUL in a value", head + "FA010004 12000000\nFA010014 D080\0 8080\n"s, "NUL byte", 5, 0, 0, 0},
        {"NUL in an address", head + "FA010004 12000000\nFA01\0""0014 D0808080\n"s, "NUL byte", 5, 0, 0, 0},
        {"NUL in a line of another tool", head + "# x\0y\nFA010004 12000000\n"s, "NUL byte", 4, 0, 0, 0},
        {"NUL in the device type", "McdsDeviceUsed=0x2020\0""5083\n"s + "FA010004 1\n", "NUL byte", 1, 0, 0, 0},
        {"device type running into a letter", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083G\nFA010004 1\n",
         "McdsDeviceUsed not a hexadecimal number", 2, 0, 0, 0},
        {"device type that is no number", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=TC39x\nFA010004 1\n",
         "McdsDeviceUsed not a hexadecimal number", 2, 0, 0, 0},
        {"frequency running into a letter", head + "McdsFrequencyMHz=160.0G\nFA010004 1\n",
         "McdsFrequencyMHz not a number", 4, 0, 0, 0},
        {"frequency beyond a double running into a letter", head + "McdsFrequencyMHz=1e309G\nFA010004 1\n",
         "McdsFrequencyMHz not a number", 4, 0, 0, 0},
        {"frequency of an exponent without digits", head + "McdsFrequencyMHz=1e\nFA010004 1\n",
         "McdsFrequencyMHz not a number", 4, 0, 0, 0},
        {"unaligned address", head + "FA010004 1\nFA010001 1\n", "Register address not a multiple of 4", 5, 0, 0, 0},
        {"1500 register lines", head + regLines(1500), "More than 1499 register lines", 1503, 0, 0, 0},
        {"carriage returns alone as line ends", "McdsDevice=TC3XX_ED\rMcdsDeviceUsed=0x20205083\r\rFA010004 1\r",
         "Carriage return without line feed", 1, 0, 0, 0},
        {"a carriage return inside a line", head + "FA010004 1\rFA010008 2\n", "Carriage return without line feed",
         4, 0, 0, 0},
        {"two carriage returns inside a line", head + "FA010004 1\r\rFA010008 2\r\n", "Carriage return without line feed",
         4, 0, 0, 0},
        {"a carriage return at the start of a line", head + "FA010004 1\n\rFA010008 2\n",
         "Carriage return without line feed", 5, 0, 0, 0},
        // A line of another tool is passed over whole: a tail that looks like a register line
        // was read as a line of its own and set the register.
        {"long line of another tool", head + "FA010004 12000000\n" + long_tool, nullptr, 0, TC39X_B, 0xFA010004,
         0x12000000},
        {"Windows line ends", "McdsDevice=TC3XX_ED\r\nMcdsDeviceUsed=0x20205083  (TC39x)\r\n\r\nFA010004 2\r\n",
         nullptr, 0, TC39X_B, 0xFA010004, 2},
        // A file converted to Windows line ends twice; a last line that ends in a carriage
        // return (a Windows line end cut of its line feed).
        {"line ends converted twice", "McdsDevice=TC3XX_ED\r\r\nMcdsDeviceUsed=0x20205083\r\r\n\r\r\nFA010004 6\r\r\n",
         nullptr, 0, TC39X_B, 0xFA010004, 6},
        {"a carriage return at the end of the file", head + "FA010004 7\r", nullptr, 0, TC39X_B, 0xFA010004, 7},
        {"carriage returns at the end of the file", head + "FA010004 8\r\r", nullptr, 0, TC39X_B, 0xFA010004, 8},
        // The key was hidden, and the MCDS device line gave the generic device 0x0A20ED83.
        {"byte order mark", "\xEF\xBB\xBF" + head + "FA010004 3\n", nullptr, 0, TC39X_B, 0xFA010004, 3},
        {"blanks before the keys", " \tMcdsDeviceUsed=0x20205083\n  McdsDevice=TC3XX_ED\nFA010004 4\n", nullptr, 0,
         TC39X_B, 0xFA010004, 4},
        {"byte order mark and blanks", "\xEF\xBB\xBF McdsDeviceUsed=0x20205083\nMcdsDevice=TC3XX_ED\nFA010004 5\n",
         nullptr, 0, TC39X_B, 0xFA010004, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mfio_header_fault_st fault;
        const Header h = analyze(r.text, &fault);
        EXPECT_EQ(fault.what ? std::string(fault.what) : "<null>", r.fault ? r.fault : "<null>");
        EXPECT_EQ(fault.line, r.line);
        EXPECT_EQ(h.section, MFIO_START_OF_UNDEFINED);
        if (r.fault != nullptr) {
            EXPECT_EQ(h.rec.hdr.num_reg, 0u);
            continue;
        }
        EXPECT_EQ(h.rec.hdr.device_type, r.device_type);
        EXPECT_EQ(h.rec.hdr.mcds_device, 0x0A20ED83u);
        ASSERT_GT(h.rec.hdr.num_reg, 0u);
        EXPECT_EQ(h.rec.d[h.rec.hdr.num_reg - 1], r.last_addr);
        EXPECT_EQ(h.rec.d[2 * h.rec.hdr.num_reg - 1], r.last_value);
    }
    // The line of each register, for a refusal that names it later.
    TextStream s(head + "FA010004 1\n# x\n\nFA010008 2\n");
    Header h;
    uint32_t lines[MFIO_MAX_NUM_REG_LINES] = {};
    mfio_analyze_header(s.f, &h.rec, &h.mhz, &h.time, nullptr, lines);
    ASSERT_EQ(h.rec.hdr.num_reg, 2u);
    EXPECT_EQ(lines[0], 4u);
    EXPECT_EQ(lines[1], 7u);
}

// The reader's stream: a named pipe waits for its writer, and a bound ends what a file, a
// device or a pipe gives.
TEST(McdscReader, StreamsOpenedForReading)
{
    const std::string dir = ORVO_TEST_TMP_DIR;
    const std::string name = dir + "/" + std::to_string(getpid()) + "_reading";
    auto fileOf = [&](uint64_t size) {
        FILE* f = std::fopen(name.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return;
        EXPECT_EQ(ftruncate(fileno(f), static_cast<off_t>(size)), 0);  // sparse: takes no disk
        std::fclose(f);
    };
    auto readAll = [](FILE* f, uint64_t* n) {
        char buf[4096];
        size_t got;
        *n = 0;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) *n += got;
        return std::ferror(f) != 0;
    };
    orvo_test::NoHang guard(60, "StreamsOpenedForReading");
    uint64_t n = 0;

    // A regular file larger than the bound is not opened; one of exactly its size reads whole.
    mfio_read_bound_st bound;
    bound.max_bytes = 1u << 20;
    fileOf((1u << 20) + 1);
    EXPECT_EQ(mfio_fopen_read(name.c_str(), &bound), nullptr);
    EXPECT_TRUE(bound.exceeded);
    fileOf(1u << 20);
    bound = mfio_read_bound_st{};
    bound.max_bytes = 1u << 20;
    FILE* f = mfio_fopen_read(name.c_str(), &bound);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(readAll(f, &n));
    EXPECT_EQ(n, 1u << 20);
    EXPECT_FALSE(bound.exceeded);
    // Positions work as in a file.
    ASSERT_EQ(std::fseek(f, 100, SEEK_SET), 0);
    EXPECT_EQ(std::ftell(f), 100);
    ASSERT_EQ(std::fseek(f, -4, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), (1 << 20) - 4);
    std::fclose(f);
    std::remove(name.c_str());

    // A device that never ends fails at the bound, and stays failed when read again from
    // its start.
    bound = mfio_read_bound_st{};
    bound.max_bytes = 100000;
    f = mfio_fopen_read("/dev/zero", &bound);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(readAll(f, &n));
    EXPECT_LE(n, 100000u);
    EXPECT_TRUE(bound.exceeded);
    std::rewind(f);
    EXPECT_TRUE(readAll(f, &n));
    EXPECT_EQ(n, 0u);
    std::fclose(f);

    // A pipe waits for its writer, as for any reader, and gives what it writes; one whose
    // writer never ends fails at the bound.
    {
        orvo_test::LateWriterPipe pipe(name, "late text", 300);
        ASSERT_TRUE(pipe.ready());
        f = mfio_fopen_read(name.c_str());
        ASSERT_NE(f, nullptr);
        char got[32] = {};
        EXPECT_EQ(std::fread(got, 1, sizeof got, f), 9u);
        EXPECT_STREQ(got, "late text");
        EXPECT_EQ(std::ferror(f), 0);
        std::fclose(f);
    }
    {
        orvo_test::EndlessPipe pipe(name, "start", "endless");
        ASSERT_TRUE(pipe.ready());
        bound = mfio_read_bound_st{};
        bound.max_bytes = 300000;
        f = mfio_fopen_read(name.c_str(), &bound);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(readAll(f, &n));
        EXPECT_EQ(n, 300000u);
        EXPECT_TRUE(bound.exceeded);
        EXPECT_EQ(std::ftell(f), -1);  // a pipe has no position
        std::fclose(f);
    }
    EXPECT_EQ(mfio_fopen_read((dir + "/no_such_file").c_str()), nullptr);
    EXPECT_EQ(mfio_fopen_read(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

// A text written into memory by a writer.
struct MemOut {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    ~MemOut()
    {
        std::fclose(f);
        std::free(buf);
    }
    std::string text()
    {
        std::fflush(f);
        return std::string(buf, len);
    }
};

TEST(McdscWriter, PrintersAndLimits)
{
    MemOut m;
    mfio_print_mcds_device_used(m.f, TC29X, true);
    mfio_print_mcds_device_used(m.f, TC29X, false);
    mfio_print_config_reg(m.f, 0xFA010004, 1, nullptr);
    mfio_print_config_reg(m.f, 0, 0, std::string(80, 'N').c_str());
    mfio_print_mcds_tool_used(m.f, nullptr);
    mfio_print_crsv_used(m.f, ORVO_CRSV_HOT);
    mfio_print_crsv_used(m.f, ORVO_CRSV_CLEANUP);
    mfio_print_crsv_used(m.f, ORVO_CRSV_DAPEA2G);
    mfio_print_recording_time(m.f, 0);
    mfio_print_recording_time(m.f, INT64_MAX);  // beyond what localtime_r converts
    mfio_print_recording_time(m.f, 253402300800);  // 10000-01-01: a date the reader does not take
    mfio_print_recording_time(m.f, MARCH_2_2024 + 3723);
    mfio_print_mcds_frequency(m.f, 80000000.0f);
    EXPECT_EQ(m.text(), "McdsDeviceUsed=0x001E9083  (TC29xED)\n"
                        "McdsDeviceUsed=0x001E9083  (TC29x)\n"
                        "FA010004 00000001 \n"
                        "00000000 00000000 " + std::string(64, 'N') + "\n"
                        "McdsToolUsed=\"\"\n"
                        "McdsConfigVariantUsed=DAPEA2G (for TC3xxED DAPE)\n"
                        "RecordingDate=2024-03-02\n"
                        "RecordingTime=01:02:03\n"
                        "McdsFrequencyMHz=80.0\n");
}

// What a host process may have done before a file is read: another file of that date read,
// and the C library's mktime called for the date (its next guess follows the offset it found).
void readBefore(const char* date)
{
    analyze(std::string("RecordingDate=") + date + "\nRecordingTime=12:00:00\n");
    struct tm tm;
    std::memset(&tm, 0, sizeof(tm));
    ASSERT_EQ(std::sscanf(date, "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday), 3);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    ASSERT_NE(mktime(&tm), static_cast<time_t>(-1));
}

// A clock time read in the zone set now: the time it gives and the texts the writer writes for
// that time, which read back to the same time and texts, whatever was read before, a summer
// date or a winter date.
struct ClockRow {
    const char* date;
    const char* time;
    int64_t utc;
    const char* written_date;  // null: the date read
    const char* written_time;  // null: the time read
};

std::string recordingLines(const char* date, const char* time)
{
    return std::string("RecordingDate=") + date + "\nRecordingTime=" + time + "\n";
}

void expectReadsBackToItself(const ClockRow& r)
{
    const std::string lines = recordingLines(r.date, r.time);
    const std::string written =
        recordingLines(r.written_date ? r.written_date : r.date, r.written_time ? r.written_time : r.time);
    for (const char* before : {"2024-07-01", "2024-01-15", "2024-07-01"}) {
        SCOPED_TRACE(std::string(r.date) + " " + r.time + " read after " + before);
        readBefore(before);
        const Header h = analyze(lines);
        EXPECT_EQ(h.time, r.utc);
        MemOut m;
        mfio_print_recording_time(m.f, h.time);
        EXPECT_EQ(m.text(), written);
        readBefore(before);
        const int64_t again = analyze(written).time;
        EXPECT_EQ(again, r.utc);
        MemOut m_again;
        mfio_print_recording_time(m_again.f, again);
        EXPECT_EQ(m_again.text(), written);
    }
}

// The recording time a file holds is the time its save writes back, in zones with daylight
// saving, summer and winter: the reader takes the local time as the writer writes it, by the
// zone's own rule for that date, and the same texts give the same time whatever was read
// before, a summer date or a winter date. The hour repeated at the end of summer time reads as
// its first time (still summer time); a time the clock skips at its start is read with the
// offset before the skip (the clock time an hour later). Each time written back reads as
// itself.
TEST(McdscReader, RecordingTimeUnderDaylightSaving)
{
    struct Row {
        const orvo_test::DstZone& zone;
        ClockRow clock;
    };
    const orvo_test::DstZone& berlin = orvo_test::DST_ZONES[0];
    const orvo_test::DstZone& new_york = orvo_test::DST_ZONES[1];
    const orvo_test::DstZone& sydney = orvo_test::DST_ZONES[2];
    // A zone without daylight saving, half an hour off the hour.
    const orvo_test::DstZone kolkata = {"Asia/Kolkata", "IST-5:30"};
    const Row rows[] = {
        {berlin, {"2024-07-01", "12:00:00", 1719828000, nullptr, nullptr}},    // 10:00 UTC
        {berlin, {"2024-01-15", "12:00:00", 1705316400, nullptr, nullptr}},    // 11:00 UTC
        {new_york, {"2024-07-01", "12:00:00", 1719849600, nullptr, nullptr}},  // 16:00 UTC
        {new_york, {"2024-01-15", "12:00:00", 1705338000, nullptr, nullptr}},  // 17:00 UTC
        {sydney, {"2024-07-01", "12:00:00", 1719799200, nullptr, nullptr}},    // 02:00 UTC
        {sydney, {"2024-01-15", "12:00:00", 1705280400, nullptr, nullptr}},    // 01:00 UTC
        {kolkata, {"2024-07-01", "12:00:00", 1719815400, nullptr, nullptr}},   // 06:30 UTC
        {berlin, {"2024-02-30", "24:00:00", 1709334000, "2024-03-02", "00:00:00"}},
        // The repeated hour: its first time, under summer time, from its first second to its
        // last; the hour behind it is winter time.
        {berlin, {"2024-10-27", "02:30:00", 1729989000, nullptr, nullptr}},    // 00:30 UTC
        {berlin, {"2024-10-27", "02:00:00", 1729987200, nullptr, nullptr}},    // 00:00 UTC
        {berlin, {"2024-10-27", "02:59:59", 1729990799, nullptr, nullptr}},    // 00:59:59 UTC
        {berlin, {"2024-10-27", "03:00:00", 1729994400, nullptr, nullptr}},    // 02:00 UTC
        {new_york, {"2024-11-03", "01:30:00", 1730611800, nullptr, nullptr}},  // 05:30 UTC
        {sydney, {"2024-04-07", "02:30:00", 1712417400, nullptr, nullptr}},    // 15:30 UTC the day before
        // The skipped hour: read with the winter offset, written back an hour later.
        {berlin, {"2024-03-31", "02:30:00", 1711848600, nullptr, "03:30:00"}},    // 01:30 UTC
        {new_york, {"2024-03-10", "02:30:00", 1710055800, nullptr, "03:30:00"}},  // 07:30 UTC
        {sydney, {"2024-10-06", "02:30:00", 1728145800, nullptr, "03:30:00"}},    // 16:30 UTC the day before
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone.name);
        orvo_test::TimeZoneScope zone(r.zone);
        expectReadsBackToItself(r.clock);
    }
    // The second time of the repeated hour is written as the same texts as the first, and reads
    // as the first: a text without its offset names one of them only.
    orvo_test::TimeZoneScope zone(berlin);
    MemOut m;
    mfio_print_recording_time(m.f, 1729992600);  // 01:30 UTC, 02:30 winter time
    EXPECT_EQ(m.text(), recordingLines("2024-10-27", "02:30:00"));
    EXPECT_EQ(analyze(m.text()).time, 1729989000);
}

// The last year the reader takes is the last the writer writes, 9999 on the local clock: a time
// of that year reads back to itself also where it lies in 10000 in UTC, and a time the clock
// shows in 10000 is none, also where it lies in 9999 in UTC or where the clock skips into 10000.
// 253402300800 is 10000-01-01 00:00:00 UTC.
TEST(McdscReader, RecordingTimeUpToTheYear9999)
{
    const orvo_test::DstZone& berlin = orvo_test::DST_ZONES[0];
    const orvo_test::DstZone& new_york = orvo_test::DST_ZONES[1];
    // A rule whose clock goes forward an hour at 23:30 on the last day of each year.
    const orvo_test::DstZone year_end_skip = {"skip at the end of the year", "XST0XDT-1,J365/23:30,J59"};
    struct Row {
        const orvo_test::DstZone& zone;
        ClockRow clock;
    };
    const Row reads_back[] = {
        {berlin, {"9999-12-31", "23:00:00", 253402293600, nullptr, nullptr}},         // 22:00 UTC
        {new_york, {"9999-12-31", "23:00:00", 253402315200, nullptr, nullptr}},       // 04:00 UTC in 10000
        {year_end_skip, {"9999-12-31", "23:15:00", 253402298100, nullptr, nullptr}},  // 23:15 UTC
    };
    for (const Row& r : reads_back) {
        SCOPED_TRACE(r.zone.name);
        orvo_test::TimeZoneScope zone(r.zone);
        expectReadsBackToItself(r.clock);
    }
    const struct {
        const orvo_test::DstZone& zone;
        const char* date;
        const char* time;
    } no_time[] = {
        {berlin, "10000-1-1", "00:30:00"},          // 23:30 UTC in 9999
        {berlin, "9999-12-31", "24:30:00"},         // the same
        {new_york, "9999-12-31", "24:00:00"},       // 05:00 UTC in 10000
        {year_end_skip, "9999-12-31", "23:45:00"},  // skipped: the clock shows 00:45 in 10000
    };
    for (const auto& r : no_time) {
        SCOPED_TRACE(std::string(r.zone.name) + " " + r.date + " " + r.time);
        orvo_test::TimeZoneScope zone(r.zone);
        EXPECT_EQ(analyze(recordingLines(r.date, r.time)).time, 0);
    }
}

// The same rules in zones the C library counts otherwise, each time read, written and read
// again to the same seconds and texts:
// - the right/ zones count the leap seconds in every time_t, so that an instant's time_t is its
//   UTC seconds plus the leap seconds inserted before it (26 up to the end of 2016, 27 since):
//   the seconds read are those of the plain zone plus 26 or 27;
// - Europe/Dublin keeps Irish Standard Time (UTC+1) in summer and counts winter (UTC) as its
//   daylight saving; the clock skips 01:00 to 02:00 on the last Sunday of March and repeats
//   01:00 to 02:00 on the last Sunday of October;
// - Africa/Casablanca keeps UTC+1 but goes back to UTC over Ramadan: in 2024 the clock repeated
//   02:00 to 03:00 on 10 March and skipped 02:00 to 03:00 on 14 April.
// A skipped time is read with the offset in force before the skip (UTC in both, so 01:30 in
// Dublin is 01:30 UTC, written back as 02:30 IST), whichever of the two the zone calls summer
// time; a repeated one as its first time.
// The right/ zones of the zone data end their rules where its list of leap seconds expires
// (mid-2026 in the data of 2025): the rows keep to 2024 and before.
TEST(McdscReader, RecordingTimeUnderLeapSecondsAndOtherRules)
{
    struct Row {
        const char* zone;
        ClockRow clock;
    };
    const Row rows[] = {
        // 2024-07-01 12:00 CEST is 10:00 UTC, 1719828000, plus 27 leap seconds.
        {"right/Europe/Berlin", {"2024-07-01", "12:00:00", 1719828027, nullptr, nullptr}},
        // 2024-01-15 12:00 CET is 11:00 UTC, 1705316400, plus 27.
        {"right/Europe/Berlin", {"2024-01-15", "12:00:00", 1705316427, nullptr, nullptr}},
        // The repeated hour's first time, 00:30 UTC (1729989000), plus 27.
        {"right/Europe/Berlin", {"2024-10-27", "02:30:00", 1729989027, nullptr, nullptr}},
        // The skipped hour with the winter offset: 01:30 UTC (1711848600) plus 27, 03:30 CEST.
        {"right/Europe/Berlin", {"2024-03-31", "02:30:00", 1711848627, nullptr, "03:30:00"}},
        {"right/UTC", {"2024-07-01", "12:00:00", 1719835227, nullptr, nullptr}},  // 1719835200 + 27
        {"right/UTC", {"2024-01-15", "12:00:00", 1705320027, nullptr, nullptr}},  // 1705320000 + 27
        // Around the last leap second: 1483228800 is 2017-01-01 00:00 UTC; 23:59:60 lies
        // between the two (1483228826), a time the reader does not take.
        {"right/UTC", {"2016-12-31", "23:59:59", 1483228825, nullptr, nullptr}},  // 1483228799 + 26
        {"right/UTC", {"2017-01-01", "00:00:00", 1483228827, nullptr, nullptr}},  // 1483228800 + 27
        // 2024-01-15 is UTC in Dublin, 12:00 UTC.
        {"Europe/Dublin", {"2024-01-15", "12:00:00", 1705320000, nullptr, nullptr}},
        // 2024-03-31 00:00 UTC is 1711843200; 01:30 at UTC, written as 02:30 IST.
        {"Europe/Dublin", {"2024-03-31", "01:30:00", 1711848600, nullptr, "02:30:00"}},
        // 2024-10-27 00:00 UTC is 1729987200; 01:30 IST is 00:30 UTC.
        {"Europe/Dublin", {"2024-10-27", "01:30:00", 1729989000, nullptr, nullptr}},
        // 2024-03-10 00:00 UTC is 1710028800; 02:30 at UTC+1 (before the repeat) is 01:30 UTC.
        {"Africa/Casablanca", {"2024-03-10", "02:30:00", 1710034200, nullptr, nullptr}},
        // 2024-04-14 00:00 UTC is 1713052800; 02:30 at UTC (before the skip), written as 03:30.
        {"Africa/Casablanca", {"2024-04-14", "02:30:00", 1713061800, nullptr, "03:30:00"}},
    };
    for (const Row& r : rows) {
        const std::string data = std::string("/usr/share/zoneinfo/") + r.zone;
        if (access(data.c_str(), R_OK) != 0) GTEST_SKIP() << "no zone data " << data << " (package tzdata)";
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone);
        orvo_test::TimeZoneScope zone(r.zone);
        expectReadsBackToItself(r.clock);
    }
    // The second time of the repeated hour under leap seconds: the same texts, read as the first.
    orvo_test::TimeZoneScope zone("right/Europe/Berlin");
    MemOut m;
    mfio_print_recording_time(m.f, 1729992627);  // 01:30 UTC plus 27, 02:30 winter time
    EXPECT_EQ(m.text(), recordingLines("2024-10-27", "02:30:00"));
    EXPECT_EQ(analyze(m.text()).time, 1729989027);
}

// The frequency is written with one decimal where that reads back to the same clock (the
// usual clocks), else with the decimals the clock needs.
TEST(McdscWriter, FrequencyReadsBackToTheSameClock)
{
    const struct {
        float hz;
        const char* text;
    } rows[] = {
        {160000000.0f, "160.0"}, {100000000.0f, "100.0"}, {300000000.0f, "300.0"}, {133300000.0f, "133.3"},
        {133333333.0f, "133.333336"}, {160250000.0f, "160.25"}, {10000001.0f, "10.000001"},
        // The largest clocks a call takes: 1e31 Hz was passed over by the decoder's loaders
        // (below 1e30 Hz only), the largest float by every loader (read back a little above it).
        {1e31f, "9999999848243207017070592.0"},
        {std::numeric_limits<float>::max(), "340282346638528895621446116573184.0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        MemOut m;
        mfio_print_mcds_frequency(m.f, r.hz);
        const std::string text = m.text();
        EXPECT_EQ(text, std::string("McdsFrequencyMHz=") + r.text + "\n");
        EXPECT_EQ(mfio_frequency_hz(analyze(text).mhz), r.hz);
    }
    // Clocks over the model's whole range read back to themselves: the usual ones closely, the
    // others up to the largest float.
    std::vector<float> clocks;
    for (double hz = 10000001.0; hz < 4e9; hz = hz * 1.0137 + 7.0) clocks.push_back(static_cast<float>(hz));
    for (float hz = 4e9f; std::isfinite(hz); hz = hz * 1.37f) clocks.push_back(hz);
    float top = std::numeric_limits<float>::max();
    for (int i = 0; i < 64; ++i, top = std::nextafter(top, 0.0f)) clocks.push_back(top);
    for (const float hz : clocks) {
        ASSERT_TRUE(CMcdsConfigRegs::takes_mcds_frequency(hz)) << hz;
        MemOut m;
        mfio_print_mcds_frequency(m.f, hz);
        ASSERT_EQ(mfio_frequency_hz(analyze(m.text()).mhz), hz) << m.text();
    }
}

// The one rule of every loader of both libraries: the clock in Hz of a file's value in MHz, 0
// (no clock) for every value the model does not take.
TEST(McdscReader, FrequencyOfAFileIsAClockTheModelTakes)
{
    ASSERT_TRUE(mcr_set_to_a2g() && Mcr);
    const double max_mhz = static_cast<double>(std::numeric_limits<float>::max()) / 1e6;
    // The double above the largest float that rounds to infinity as a float, and the one below.
    const double to_infinity = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    const struct {
        double mhz;
        float hz;
    } rows[] = {
        // About the bound: the nearest float of a value a little off 10 MHz on either side is
        // 10 MHz, which the model does not take; the next float above takes itself.
        {160.0, 160000000.0f}, {10.000001, 10000001.0f}, {10.0000006, 10000001.0f}, {10.0, 0.0f},
        {10.0000004, 0.0f}, {9.9999996, 0.0f}, {5.0, 0.0f}, {0.0, 0.0f},
        {-160.0, 0.0f}, {-0.0, 0.0f}, {1e25, 1e31f}, {max_mhz, std::numeric_limits<float>::max()},
        {to_infinity / 1e6 * (1 - 1e-15), std::numeric_limits<float>::max()}, {to_infinity / 1e6 * (1 + 1e-15), 0.0f},
        {1e40, 0.0f}, {-1e40, 0.0f}, {std::numeric_limits<double>::infinity(), 0.0f},
        {-std::numeric_limits<double>::infinity(), 0.0f}, {std::nan(""), 0.0f},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(mfio_frequency_hz(r.mhz), r.hz) << r.mhz;
        // A value gives a clock exactly when the model's setter takes the value's nearest float
        // (0 and -0 stand for no clock in both).
        const float nearest = static_cast<float>(r.mhz * 1e6);
        if (nearest != 0.0f) {
            EXPECT_EQ(Mcr->set_mcds_frequency(nearest), r.hz != 0.0f) << r.mhz;
        }
    }
    Mcr->set_mcds_frequency(0.0f);
}

// The head of a ".mcds" file: no variant line, the frequency, the recording time, the
// configuration block; read back, the stream stands behind the section marker.
TEST(McdscWriter, McdsHeadReadsBackToTheTraceSection)
{
    CMcdsConfigRegs** mcr = mcr_set_to_a2g();
    ASSERT_TRUE(mcr && *mcr);
    Mcr->init(TC39X_B);
    Mcr->init_regs();
    ASSERT_TRUE(Mcr->set_mcds_frequency(160000000.0f));
    Mcr->set_recording_time(MARCH_2_2024 + 45296);

    MemOut m;
    mfio_write_header(m.f, Mcr, "Tool 1.0", ORVO_CRSV_NO_FRILLS, true);
    ASSERT_TRUE(mfio_write_config_regs_no_frills(m.f, Mcr));
    std::fputs("START_OF_TDR\nFIRST TRACE LINE\n", m.f);
    const std::string text = m.text();
    EXPECT_EQ(text.substr(0, text.find("START_OF_MCDS_CONFIG")),
              "McdsDevice=TC3XX_ED\n"
              "McdsDeviceUsed=0x20205083  (TC39x)\n"
              "McdsToolUsed=\"Tool 1.0\"\n"
              "McdsFrequencyMHz=160.0\n"
              "RecordingDate=2024-03-02\n"
              "RecordingTime=12:34:56\n"
              "\n");

    TextStream s(text);
    Header h;
    h.section = mfio_analyze_header(s.f, &h.rec, &h.mhz, &h.time);
    EXPECT_EQ(h.section, MFIO_START_OF_TDR);
    const std::string block = text.substr(text.find("START_OF_MCDS_CONFIG\n") + 21);
    const std::string lines_text = block.substr(0, block.find("START_OF_TDR"));
    const uint32_t lines = static_cast<uint32_t>(std::count(lines_text.begin(), lines_text.end(), '\n'));
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(h.rec.hdr.num_reg, lines);
    EXPECT_EQ(h.rec.hdr.device_type, TC39X_B);
    EXPECT_EQ(h.mhz, 160.0f);
    EXPECT_EQ(h.time, MARCH_2_2024 + 45296);
    char next[64];
    ASSERT_NE(std::fgets(next, sizeof(next), s.f), nullptr);
    EXPECT_STREQ(next, "FIRST TRACE LINE\n");

    // Without a frequency a ".mcds" head has no frequency line; a ".mcdsc" header has the
    // variant line and never a frequency line.
    ASSERT_TRUE(Mcr->set_mcds_frequency(0.0f));
    MemOut m2;
    mfio_write_header(m2.f, Mcr, "Tool", ORVO_CRSV_HAR, true);
    EXPECT_EQ(m2.text().find("McdsFrequencyMHz"), std::string::npos);
    ASSERT_TRUE(Mcr->set_mcds_frequency(160000000.0f));
    MemOut m3;
    mfio_write_header(m3.f, Mcr, "Tool", ORVO_CRSV_HAR, false);
    EXPECT_NE(m3.text().find("McdsConfigVariantUsed=HAR (for device in Halt After Reset state)\n"), std::string::npos);
    EXPECT_EQ(m3.text().find("McdsFrequencyMHz"), std::string::npos);
}

// A variant the model does not serve writes nothing at all.
TEST(McdscWriter, RefusedVariantWritesNothing)
{
    ASSERT_TRUE(mcr_set_to_a1g() && Mcr);
    Mcr->init(TC29X);
    Mcr->init_regs();
    for (orvo_crsv_et crsv : {ORVO_CRSV_CLEANUP, ORVO_CRSV_DAPEA2G, static_cast<orvo_crsv_et>(5)}) {
        MemOut m;
        EXPECT_FALSE(mfio_write_mcdsc_file(m.f, Mcr, "t", crsv));
        EXPECT_EQ(m.text(), "");
    }
}

// ---------------------------------------------------------------------------
// mfio_read_header on the library's globals
// ---------------------------------------------------------------------------

struct ReadResult {
    orvo_return_et ret;
    const char* text;
    uint32_t device_type;
    uint32_t num_reg;
    mfio_section_et section;
};

ReadResult readHeader(const std::string& text, bool is_mcds_file)
{
    TextStream s(text);
    ReadResult r{};
    r.text = "unset";
    r.ret = mfio_read_header(s.f, &r.device_type, &r.num_reg, &r.section, is_mcds_file, &r.text);
    return r;
}

// Start state of each case: a TC39x model and the TC29x register names (so that a change of
// either shows).
void startState()
{
    ASSERT_TRUE(mcr_set_to_a2g() && Mcr);
    Mcr->init(TC39X_B);
    Mcr->init_regs();
    RegName.init(TC29X);
}

TEST(McdscReadHeader, NoDeviceAndRefusedRecordsChangeNothing)
{
    startState();
    const CMcdsConfigRegs* model = Mcr;
    const uint32_t names = RegName.num_entries();
    ASSERT_GT(names, 0u);

    ReadResult r = readHeader("McdsToolUsed=\"x\"\nFA010004 1\n", true);
    EXPECT_EQ(r.ret, ORVO_RET_SUCCESS);
    EXPECT_EQ(r.device_type, 0u);
    EXPECT_EQ(r.num_reg, 1u);
    EXPECT_EQ(Mcr, model);

    r = readHeader("McdsDeviceUsed=0x10205083\nFA010004 1\n", true);
    EXPECT_EQ(r.ret, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_STREQ(r.text, "TC39x A-step not supported anymore by this library version");
    EXPECT_EQ(r.device_type, 0x10205083u);
    EXPECT_EQ(Mcr, model);
    EXPECT_EQ(RegName.num_entries(), names);
    EXPECT_EQ(Mcr->get_device_type(), TC39X_B);
}

// A known device is applied also without registers: a fresh model of that device with the
// device's names, and for a ".mcds" head the frequency and the time.
TEST(McdscReadHeader, DeviceWithoutRegistersRebuildsTheModel)
{
    startState();
    const ReadResult r = readHeader(
        "McdsDevice=TC2XX_ED\nMcdsDeviceUsed=0x001E9083\nMcdsFrequencyMHz=100.0\n"
        "RecordingDate=2024-03-02\nRecordingTime=00:00:00\n\nSTART_OF_TDR\n",
        true);
    EXPECT_EQ(r.ret, ORVO_RET_SUCCESS);
    EXPECT_EQ(r.text, nullptr);
    EXPECT_EQ(r.device_type, TC29X);
    EXPECT_EQ(r.num_reg, 0u);
    EXPECT_EQ(r.section, MFIO_START_OF_TDR);
    ASSERT_NE(Mcr, nullptr);
    EXPECT_EQ(Mcr->get_device_type(), TC29X);
    EXPECT_EQ(Mcr->get_mcds_frequency(), 100000000.0f);
    EXPECT_EQ(Mcr->get_recording_time(), MARCH_2_2024);
    CRegName tc29x;
    tc29x.init(TC29X);
    EXPECT_EQ(RegName.num_entries(), tc29x.num_entries());
}

// Frequency and time only for a ".mcds" head; a frequency the model does not take (10 MHz
// or less) is passed over.
TEST(McdscReadHeader, FrequencyAndTime)
{
    const std::string head = "McdsDeviceUsed=0x00205083\nRecordingDate=2024-03-02\nRecordingTime=00:00:00\n";
    startState();
    readHeader(head + "McdsFrequencyMHz=160.0\n", false);
    EXPECT_EQ(Mcr->get_mcds_frequency(), 0.0f);
    EXPECT_EQ(Mcr->get_recording_time(), 0);
    readHeader(head + "McdsFrequencyMHz=5.0\n", true);
    EXPECT_EQ(Mcr->get_mcds_frequency(), 0.0f);
    EXPECT_EQ(Mcr->get_recording_time(), MARCH_2_2024);
    readHeader(head + "McdsFrequencyMHz=-160.0\n", true);
    EXPECT_EQ(Mcr->get_mcds_frequency(), 0.0f);
}

// The device's register names are loaded before the model takes the file's registers: the
// trigger-bus registers are recognised by their names.
TEST(McdscReadHeader, TriggerBusRegistersOfTheFileAreKept)
{
    startState();  // TC29x names loaded
    CRegName tc39x;
    tc39x.init(TC39X);
    const uint32_t dma_otss = tc39x.get_addr_from_regname("DMA_OTSS");
    ASSERT_NE(dma_otss, 0u);
    char line[64];
    std::snprintf(line, sizeof(line), "%08X 00000011 DMA_OTSS\n", dma_otss);
    const ReadResult r = readHeader("McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x00205083\n\n" + std::string(line), true);
    ASSERT_EQ(r.ret, ORVO_RET_SUCCESS);
    uint32_t v = 0;
    EXPECT_TRUE(Mcr->get_reg(dma_otss, &v));
    EXPECT_EQ(v, 0x11u);
}

}  // namespace
