// Comments on data written into the OLDA range: the print channel gathered backwards over the
// earlier writes of a CPU, ARTI trace words, the addresses from symbols or fall-back offsets,
// and the CPU and virtual machine of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "elf_builder.h"
#include "mcds_device_model.h"
#include "mcds_mgms_olda.h"
#include "orvo_lib_decoder_internal.h"

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;
// The address constants match the fall-back range the TC39X_B and TC49X rows use: three print
// words 8 bytes apart (start, continuation, end), then three ARTI words 4 bytes apart. TC27X has
// its range elsewhere (see AddressesFromSymbolsOrFallBack).
constexpr uint32_t OLDA = 0x8FE00000;
constexpr uint32_t PRINT_START = OLDA + 0x40, PRINT_CONT = OLDA + 0x48, PRINT_END = OLDA + 0x50;
constexpr uint32_t ARTI_OS = OLDA + 0x80, ARTI_RTE = OLDA + 0x84, ARTI_RTEAPI = OLDA + 0x88;

// The 8 characters of a piece as its 64-bit value.
uint64_t piece(const char* s)
{
    uint64_t v = 0;
    // At most 8 characters are copied into the low-addressed bytes and the rest stays zero, so
    // piece("Hi") fills two bytes and the trailing ones read as no characters.
    std::memcpy(&v, s, std::min<size_t>(std::strlen(s), 8));
    return v;
}

// The end word of a print string: stream, type, count and up to 5 characters.
uint64_t endWord(uint32_t stream, uint32_t count, const char* tail, uint32_t type = 1)
{
    // Stream goes in bits 0..15, type in 16..19, count in 20..23, and tail characters from bit 24.
    // Only 5 tail bytes fit below bit 64. In the rows, count is the number of characters of the
    // piece before the end plus those of the tail: "Hello, w" gives 8, "orld!" gives 5, so 13.
    // Count 0 and count 14 are rejected.
    return stream | static_cast<uint64_t>(type) << 16 | static_cast<uint64_t>(count) << 20 | piece(tail) << 24;
}

// Earlier messages of a decoding: shown message i is msgs[i].
struct History : CMgmsMsgHistory {
    std::vector<mgms_olda_msg_st> msgs;
    int calls = 0;
    int32_t get_previous_msg(const mgms_olda_msg_st* ref, mgms_olda_msg_st* found) override
    {
        ++calls;
        // The search walks down from min(ref->index, size) - 1 to 0 (the `i-- > 0` form), so a
        // message's own entry is never returned. It matches on observation point and data only,
        // not on sideband, so telling CPUs apart on one point is left to the commentator.
        for (uint32_t i = std::min<uint32_t>(ref->index, static_cast<uint32_t>(msgs.size())); i-- > 0;) {
            if (msgs[i].opoint == ref->opoint && msgs[i].is_data) {
                *found = msgs[i];
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    // Appends a write and answers it.
    const mgms_olda_msg_st& add(mctrl_opoint_et op, uint32_t addr, uint64_t data, uint32_t sideband = 0,
                                uint8_t width = 0, uint8_t num_bytes = 8, uint8_t r_not_w = 0)
    {
        mgms_olda_msg_st m;
        // The index equals the position in msgs, which is what get_previous_msg counts down from.
        m.index = static_cast<uint32_t>(msgs.size());
        m.opoint = op;
        m.is_data = true;
        m.data = data;
        m.addr = addr;
        m.addr_valid = 1;
        m.sideband = sideband;
        // sideband_valid carries the sideband width. The rows use 10, 12, 13 or 19 per generation,
        // and 0 where no sideband can be read.
        m.sideband_valid = width;
        m.num_bytes = num_bytes;
        m.r_not_w = r_not_w;
        msgs.push_back(m);
        // The returned reference refers into the vector and dangles after the next add, so tests
        // that keep a message across further adds copy it (endA, endB, endV).
        return msgs.back();
    }
};

// Third-generation sideband: master in bits 1..5, VM in bits 13..15.
uint32_t sb3g(uint32_t master, uint32_t vm) { return master << 1 | vm << 13; }

class Olda : public testing::Test {
protected:
    void setDevice(uint32_t type)
    {
        // The commentator is set up after the device model, and again after an ELF load
        // (AddressesFromSymbolsOrFallBack), so its range and addresses follow the current device
        // and symbols.
        dm.init(type, nullptr);
        olda.init();
    }
    // The comment of a message, "<unchanged>" when it keeps the one it had.
    std::string comment(const mgms_olda_msg_st& m, bool* result = nullptr)
    {
        // The sentinel shows whether get_comment wrote the output at all. An empty string means it
        // cleared the comment; "<unchanged>" means it left it alone.
        const char* c = "<unchanged>";
        const bool r = olda.get_comment(&m, &history, &c);
        if (result != nullptr) *result = r;
        return c;
    }

    CMcdsDeviceModel dm;
    // olda keeps a pointer to dm, so dm must be declared first to be constructed before it.
    CMgmsOlda olda{&dm};
    History history;
};

}  // namespace

TEST_F(Olda, PrintChannel)
{
    struct Row {
        const char* what;
        uint32_t device;
        std::vector<std::pair<const char*, uint64_t>> writes;  // "start"/"cont"/"end" and value, in order
        mctrl_opoint_et op;
        uint32_t sideband;
        uint8_t width;
        const char* text;
        bool result;
    };
    const Row rows[] = {
        {"start and end", TC39X_B, {{"start", piece("Hello, w")}, {"end", endWord(3, 13, "orld!")}},
         MCTRL_OPOINT_CPU0, 0, 0, "C0S3 Hello, world!", true},
        {"third generation: the virtual machine", TC49X,
         {{"start", piece("Hello, w")}, {"end", endWord(3, 13, "orld!")}}, MCTRL_OPOINT_OLDA, sb3g(0, 2), 19,
         "C0V2S3 Hello, world!", true},
        {"two characters", TC39X_B, {{"start", piece("Hi")}, {"end", endWord(0, 2, "")}}, MCTRL_OPOINT_CPU1, 0, 0,
         "C1S0 Hi", true},
        {"start lost", TC39X_B, {{"cont", piece("Hello, w")}, {"end", endWord(3, 13, "orld!")}}, MCTRL_OPOINT_CPU0, 0,
         0, "C0S3 ... Hello, world!", true},
        {"continuations", TC39X_B,
         {{"start", piece("The quic")}, {"cont", piece("k brown ")}, {"cont", piece("fox")}, {"end", endWord(9, 3, "")}},
         MCTRL_OPOINT_CPU0, 0, 0, "C0S9 The quick brown fox", true},
        {"an older string of the same CPU ends the walk at its start", TC39X_B,
         {{"start", piece("old")}, {"end", endWord(1, 3, "")}, {"start", piece("new")}, {"end", endWord(1, 3, "")}},
         MCTRL_OPOINT_CPU0, 0, 0, "C0S1 new", true},
        {"end write alone", TC39X_B, {{"end", endWord(3, 5, "alone")}}, MCTRL_OPOINT_CPU0, 0, 0, "", false},
        {"another type than print", TC39X_B, {{"start", piece("x")}, {"end", endWord(3, 1, "", 2)}}, MCTRL_OPOINT_CPU0,
         0, 0, "", false},
        {"count 0", TC39X_B, {{"start", piece("x")}, {"end", endWord(3, 0, "")}}, MCTRL_OPOINT_CPU0, 0, 0, "", false},
        {"count 14", TC39X_B, {{"start", piece("x")}, {"end", endWord(3, 14, "")}}, MCTRL_OPOINT_CPU0, 0, 0, "",
         false},
        {"a master that is no CPU", TC39X_B, {{"start", piece("x")}, {"end", endWord(3, 1, "")}}, MCTRL_OPOINT_OLDA,
         9 << 1, 12, "", false},
        {"first generation: master 2 is CPU1", TC27X, {{"start", piece("a1g")}, {"end", endWord(4, 3, "")}},
         MCTRL_OPOINT_OLDA, 2 << 1, 10, "C1S4 a1g", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setDevice(r.device);
        // The base comes from the device description, so the TC27X and TC49X rows write into their
        // own ranges.
        const uint32_t base = olda.get_device_des()->addr_olda + CMgmsOlda::OFF_VEP_PRINT;
        history.msgs.clear();
        for (const auto& w : r.writes) {
            // "start" maps to base, "cont" to base + 8, and anything else to base + 16 (the end
            // word).
            const uint32_t at = std::strcmp(w.first, "start") == 0  ? base
                                : std::strcmp(w.first, "cont") == 0 ? base + 8
                                                                     : base + 16;
            history.add(r.op, at, w.second, r.sideband, r.width);
        }
        // Preset to the opposite of the expected value, so a get_comment that never sets it fails
        // the check.
        bool result = !r.result;
        EXPECT_EQ(comment(history.msgs.back(), &result), r.text);
        EXPECT_EQ(result, r.result);
    }
    // The start write itself shows an empty comment.
    setDevice(TC39X_B);
    history.msgs.clear();
    bool result = true;
    // A start write alone yields an empty comment and false; only the end write carries the text.
    EXPECT_EQ(comment(history.add(MCTRL_OPOINT_CPU0, PRINT_START, piece("Hello, w")), &result), "");
    EXPECT_FALSE(result);
}

TEST_F(Olda, InterleavedStringsOfTwoCpusAndVirtualMachines)
{
    setDevice(TC49X);
    const mctrl_opoint_et op = MCTRL_OPOINT_OLDA;
    // All these OLDA writes share one observation point, so the backward walk sees every CPU's and
    // VM's pieces. The expected texts show the commentator keeps only those whose sideband gives
    // the end write's CPU and VM.
    history.add(op, PRINT_START, piece("AAAAAAAA"), sb3g(0, 0), 19);
    history.add(op, PRINT_START, piece("BBBBBBBB"), sb3g(1, 0), 19);
    history.add(op, PRINT_START, piece("VVVVVVVV"), sb3g(0, 3), 19);
    history.add(op, PRINT_CONT, piece("aaaa"), sb3g(0, 0), 19);
    // This write is at another observation point, so get_previous_msg never returns it and "other
    // point" appears in no comment.
    history.add(MCTRL_OPOINT_SPB, PRINT_CONT, piece("other point"), sb3g(0, 0), 19);
    const mgms_olda_msg_st endA = history.add(op, PRINT_END, endWord(1, 4, ""), sb3g(0, 0), 19);
    const mgms_olda_msg_st endB = history.add(op, PRINT_END, endWord(2, 10, "bb"), sb3g(1, 0), 19);
    const mgms_olda_msg_st endV = history.add(op, PRINT_END, endWord(3, 8, ""), sb3g(0, 3), 19);
    EXPECT_EQ(comment(endA), "C0V0S1 AAAAAAAAaaaa");
    EXPECT_EQ(comment(endB), "C1V0S2 BBBBBBBBbb");
    EXPECT_EQ(comment(endV), "C0V3S3 VVVVVVVV");
}

TEST_F(Olda, LongStringStopsAfter31Pieces)
{
    setDevice(TC39X_B);
    // With 40 continuations the start is never reached: 31 pieces are gathered, then "... " marks
    // the lost beginning. The result is 13 characters of prefix, plus 248, plus 5 from the tail,
    // 266 in all, which fits COMMENT_LEN.
    history.add(MCTRL_OPOINT_CPU5, PRINT_START, piece("START..."));
    for (int i = 0; i < 40; ++i) history.add(MCTRL_OPOINT_CPU5, PRINT_CONT, piece("01234567"));
    const mgms_olda_msg_st end = history.add(MCTRL_OPOINT_CPU5, PRINT_END, endWord(65535, 13, "ABCDE"));
    std::string expected = "C5S65535 ... ";
    for (int i = 0; i < 31; ++i) expected += "01234567";
    expected += "ABCDE";
    EXPECT_EQ(comment(end), expected);
    EXPECT_LT(expected.size(), CMgmsOlda::COMMENT_LEN);

    // Without a way back the end write has no pieces: an empty comment.
    const char* c = "<unchanged>";
    // With a null history nothing before the end write can be found, so the comment is cleared and
    // false returned.
    EXPECT_FALSE(olda.get_comment(&end, nullptr, &c));
    EXPECT_STREQ(c, "");
}

TEST_F(Olda, AccessesToThePrintWordsThatAreNoPieces)
{
    setDevice(TC39X_B);
    struct Row {
        const char* what;
        uint32_t addr;
        uint8_t num_bytes;
        uint8_t r_not_w;
        mctrl_opoint_et op;
        uint8_t width;
    };
    // Each row writes the end address but is no piece: a read, 4 bytes, 4 bytes below the end
    // word, or an OLDA point with width 0, which leaves no CPU to find. All of them must leave the
    // comment untouched.
    const Row rows[] = {
        {"read", PRINT_END, 8, 1, MCTRL_OPOINT_CPU0, 0},
        {"4 bytes", PRINT_END, 4, 0, MCTRL_OPOINT_CPU0, 0},
        {"misaligned", PRINT_END - 4, 8, 0, MCTRL_OPOINT_CPU0, 0},
        {"no way to know the CPU", PRINT_END, 8, 0, MCTRL_OPOINT_OLDA, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        history.msgs.clear();
        history.add(r.op, PRINT_START, piece("x"), 0, r.width);
        bool result = true;
        EXPECT_EQ(comment(history.add(r.op, r.addr, endWord(0, 1, ""), 0, r.width, r.num_bytes, r.r_not_w), &result),
                  "<unchanged>");
        EXPECT_FALSE(result);
    }
}

TEST_F(Olda, ArtiWordsAndOtherAddresses)
{
    setDevice(TC39X_B);
    struct Row {
        uint32_t addr;
        uint64_t data;
        const char* text;
        bool result;
    };
    // For OS words, byte 0 is the CPU, byte 1 the state id and bits 16..31 the task. Runnable and
    // RTEAPI words give byte 0 as the CPU and bits 8..31 as the number: 0xFFFFFFFF reads as C255
    // and 0xFFFFFF. The address with bit 29 set counts as the same word. Any other address in
    // 0x8FE00000..0x8FE7FFFF gets an empty comment and true; addresses outside that stay unchanged
    // and false.
    const Row rows[] = {
        {ARTI_OS, 1 | 1 << 8 | 5 << 16, "ARTI C1 T5 TASK_START", true},
        {ARTI_OS, 0 | 20 << 8 | 20 << 16, "ARTI C0 T20 CAT2ISR_RESUME", true},
        {ARTI_OS, 3 | 0x7F << 8 | 0xFFFFu << 16, "ARTI C3 T65535 UNKNOWN_STATE", true},
        // The words are 32 bits: the upper half of the value is not part of them.
        {ARTI_OS, 0xFFFFFFFF00000000ull | 2 | 7 << 8 | 1 << 16, "ARTI C2 T1 TASK_CONTINUE", true},
        {ARTI_RTE, 2 | 10 << 8, "ARTI C2 Runnable 10", true},
        {ARTI_RTE, 0xFFFFFFFFull, "ARTI C255 Runnable 16777215", true},
        {ARTI_RTEAPI, 0 | 7 << 8, "ARTI C0 RTEAPI 7", true},
        {ARTI_OS | 0x20000000, 1 | 1 << 8 | 5 << 16, "ARTI C1 T5 TASK_START", true},
        {OLDA + 0x100, 1, "", true},
        {0x8FE7FFFF, 1, "", true},
        {0x8FE80000, 1, "<unchanged>", false},
        {OLDA - 4, 1, "<unchanged>", false},
        {0x00000000, 1, "<unchanged>", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        mgms_olda_msg_st m;
        m.is_data = true;
        m.addr = r.addr;
        m.data = r.data;
        m.num_bytes = 4;
        bool result = !r.result;
        EXPECT_EQ(comment(m, &result), r.text);
        EXPECT_EQ(result, r.result);
    }
    // arti_state_name answers every one of the 256 ids; ids without a name, such as 8 and 0x7F,
    // give UNKNOWN_STATE.
    for (unsigned id = 0; id < 256; ++id) ASSERT_NE(arti_state_name(static_cast<uint8_t>(id)), nullptr);
    EXPECT_STREQ(arti_state_name(16), "CAT2ISR_START");
    EXPECT_STREQ(arti_state_name(8), "UNKNOWN_STATE");
}

TEST_F(Olda, AddressesFromSymbolsOrFallBack)
{
    mgms_olda_msg_st m;
    m.addr = ARTI_OS;
    const char* c = "<unchanged>";
    EXPECT_FALSE(olda.get_comment(&m, &history, &c));  // before the first set-up no range is known
    EXPECT_STREQ(c, "<unchanged>");

    setDevice(TC27X);
    // TC27X falls back to the range at 0x8FE70000 with the same offsets.
    EXPECT_EQ(olda.get_addr_vep_print_start(), 0x8FE70040u);
    EXPECT_EQ(olda.get_addr_arti_os_trace(), 0x8FE70080u);
    EXPECT_EQ(olda.get_addr_arti_rte_trace(), 0x8FE70084u);
    EXPECT_EQ(olda.get_addr_arti_rteapi_trace(), 0x8FE70088u);

    // 4-byte symbols inside the range count (their cached address); others are passed over.
    elf_test::ElfBuilder b;
    const int cs = b.add_segment(0x80000000, 0x80000000, std::vector<uint8_t>(0x20, 0));
    b.add_segment_section(".text", cs);
    // Symbols are kept only when 4 bytes long and inside the range. arti_os_trace lies at the
    // bit-29 alias and is kept as 0x8FE00300. The 8-byte arti_rte_trace and the out-of-range
    // arti_rteapi_trace fall back to the offsets.
    b.add_object("OLDA_VEP_PRINT", 0x8FE00200, 4);
    b.add_object("arti_os_trace", 0xAFE00300, 4);
    b.add_object("arti_rte_trace", 0x8FE00400, 8);
    b.add_object("arti_rteapi_trace", 0x90000000, 4);
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/olda_symbols.elf";
    elf_test::write_file(path, b.build());
    const char* alert = nullptr;
    ASSERT_EQ(dm.elf_file_load(path.c_str(), false, &alert), 0) << alert;
    setDevice(TC39X_B);
    EXPECT_EQ(olda.get_addr_vep_print_start(), 0x8FE00200u);
    EXPECT_EQ(olda.get_addr_arti_os_trace(), 0x8FE00300u);
    EXPECT_EQ(olda.get_addr_arti_rte_trace(), ARTI_RTE);
    EXPECT_EQ(olda.get_addr_arti_rteapi_trace(), ARTI_RTEAPI);
    // A write at the alias address is matched against the symbol's address.
    m.addr = 0xAFE00300;
    m.data = 4 | 2 << 8 | 9 << 16;
    EXPECT_EQ(comment(m), "ARTI C4 T9 TASK_WAIT");
}

TEST(OldaSideband, CpuAndVirtualMachineOfAWrite)
{
    struct Row {
        mkdt_aurix_gen_t gen;
        mctrl_opoint_et op;
        uint32_t sideband;
        uint8_t width;
        uint8_t cpu;
        uint8_t vm;
    };
    // 0xFF means no CPU could be found. CPU points give their number on A2G, and CPUCS gives 6
    // only on A3G. OLDA points read the master from bits 1..5 according to generation and width:
    // on A1G with width 10 master 3 is CPU2 and master 4 none; on A2G with width 12 master 6 is
    // CPU5 (bit 0 ignored) while 0 and 7 are none. A3G width 19 gives master 7 no CPU yet still VM
    // 1. Width 0 or an unknown generation gives none.
    const Row rows[] = {
        {MKDT_A2G, MCTRL_OPOINT_CPU3, 0, 0, 3, 0},
        {MKDT_A2G, MCTRL_OPOINT_CPUCS, 0, 0, 0xFF, 0},
        {MKDT_A3G, MCTRL_OPOINT_CPUCS, 0, 0, 6, 0},
        {MKDT_A1G, MCTRL_OPOINT_OLDA, 3 << 1, 10, 2, 0},
        {MKDT_A1G, MCTRL_OPOINT_OLDA, 4 << 1, 10, 0xFF, 0},
        {MKDT_A1G, MCTRL_OPOINT_OLDA, 1 << 1, 12, 0xFF, 0},
        {MKDT_A2G, MCTRL_OPOINT_OLDA, 6 << 1 | 1, 12, 5, 0},
        {MKDT_A2G, MCTRL_OPOINT_OLDA, 0, 12, 0xFF, 0},
        {MKDT_A2G, MCTRL_OPOINT_OLDA, 7 << 1, 12, 0xFF, 0},
        {MKDT_A3G, MCTRL_OPOINT_OLDA, sb3g(6, 7), 19, 6, 7},
        {MKDT_A3G, MCTRL_OPOINT_OLDA, sb3g(7, 1), 19, 0xFF, 1},
        {MKDT_A3G, MCTRL_OPOINT_OLDA, sb3g(2, 5), 0, 0xFF, 0},
        {MKDT_RC1, MCTRL_OPOINT_OLDA, sb3g(0, 4), 13, 0, 4},
        {MKDT_AG_UNKNOWN, MCTRL_OPOINT_OLDA, 2 << 1, 12, 0xFF, 0},
    };
    for (const Row& r : rows) {
        mgms_olda_msg_st m;
        m.opoint = r.op;
        m.sideband = r.sideband;
        m.sideband_valid = r.width;
        EXPECT_EQ(mgms_get_cpu_from_sideband(r.gen, &m), r.cpu) << int(r.gen) << " " << r.sideband;
        EXPECT_EQ(mgms_get_vm_from_sideband(r.gen, &m), r.vm) << int(r.gen) << " " << r.sideband;
    }
}

namespace {

// A record and a decoder of the shape the decoder interface hands out messages in.
struct HostRecord {
    // Only the fields the record adapter reads are present, named as the host record names them.
    int64_t time_r;
    uint32_t index;
    mctrl_opoint_et opoint;
    mctrl_msg_type_et msg_type;
    struct {
        uint64_t data;
        uint32_t addr, sideband;
        uint8_t r_not_w, num_bytes, addr_valid, sideband_valid;
    } mt_data;
};
struct HostDecoder {
    std::vector<HostRecord> recs;
    int32_t get_previous_msg(const HostRecord* ref, HostRecord* found)
    {
        // Matching is by observation point and message type, unlike History's data flag.
        for (uint32_t i = ref->index; i-- > 0;) {
            if (recs[i].opoint == ref->opoint && recs[i].msg_type == ref->msg_type) {
                *found = recs[i];
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
};

}  // namespace

TEST_F(Olda, CommentsOverTheHostsMessageRecords)
{
    setDevice(TC39X_B);
    HostDecoder d;
    const uint64_t words[] = {piece("Hello, w"), endWord(3, 13, "orld!")};
    const uint32_t addrs[] = {PRINT_START, PRINT_END};
    for (uint32_t i = 0; i < 2; ++i) {
        HostRecord r{};
        r.index = i;
        r.opoint = MCTRL_OPOINT_CPU0;
        r.msg_type = MCTRL_MT_DATA;
        // In field order: data, addr, sideband 0, write, 8 bytes, address valid, no sideband.
        r.mt_data = {words[i], addrs[i], 0, 0, 8, 1, 0};
        d.recs.push_back(r);
    }
    // The adapter gives the commentator the decoder's get_previous_msg over host records, and
    // mgms_olda_msg_of converts a single record.
    CMgmsMsgHistoryOf<HostDecoder, HostRecord> h(d);
    const mgms_olda_msg_st end = mgms_olda_msg_of(d.recs[1]);
    const char* c = nullptr;
    EXPECT_TRUE(olda.get_comment(&end, &h, &c));
    EXPECT_STREQ(c, "C0S3 Hello, world!");
}

TEST(OldaLibrary, SetUpForEveryDecodingAndLoad)
{
    // quenta_decode sets the commentator up for the configured device before it decodes
    // (here the library's start configuration, a TC39x).
    EXPECT_EQ(MgmsOlda.get_device_des(), nullptr);
    // 1024 zero bytes, passed with a count of 1, form one idle block.
    static uint8_t idle[1024];
    ASSERT_EQ(quenta_decode(idle, 1, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_NE(MgmsOlda.get_device_des(), nullptr);
    // The start configuration is a second-generation device, and its fall-back ARTI OS word is the
    // one the TC39X_B rows use.
    EXPECT_EQ(MgmsOlda.get_device_des()->aurix_gen, MKDT_A2G);
    EXPECT_EQ(MgmsOlda.get_addr_arti_os_trace(), ARTI_OS);
}
