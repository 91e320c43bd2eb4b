// What a decoding leaves to read, through the decoder interface as a host calls it
// (libquenta.so loaded with dlopen): message records by index and by neighbour over decoded
// generated trace, their refusals, the trace marker, instructions and their flow types, code
// and data symbols.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "tc_program.h"

using namespace dapi;
using namespace tcprog;

namespace {

// Base address of the generated program: main starts here and every code address in these tests is
// an offset from it.
constexpr uint32_t C = 0x80000000;

// Every byte set to 0x5A, so a call that writes nothing can be told bytewise from one that writes,
// padding included.
quenta_msg_st filled()
{
    quenta_msg_st m;
    std::memset(&m, 0x5A, sizeof m);
    return m;
}

bool untouched(const quenta_msg_st& m)
{
    // True only while every byte still matches the 0x5A pattern of filled().
    const quenta_msg_st f = filled();
    return std::memcmp(&m, &f, sizeof m) == 0;
}

bool isNoMessage(const quenta_msg_st& m)
{
    // The record a refusal leaves: compared bytewise with one whose fields are all zero except
    // index 0xFFFFFFFF.
    quenta_msg_st z{};
    z.index = 0xFFFFFFFFu;
    return std::memcmp(&m, &z, sizeof m) == 0;
}

// A second-generation recording of random messages, decoded in raw display: every message of
// the encoder is shown, in its order.
Trace decodeRandom(uint32_t seed, quenta_decoding_mode_et mode = QUENTA_DM_RAW)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    // The configuration goes in before the decoding; the decode below depends on it.
    EXPECT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    // The tests rebuild the same messages with tdrenc::Generator from Gen::A2G and the same seed
    // and count, so they can compare record by record.
    Trace t = encoded(Gen::A2G, seed, 3000);
    // The length is given in whole KiB, as kb() reports it.
    EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, mode), ORVO_RET_SUCCESS) << q.error();
    return t;
}

// Keeps the low n bytes of v; 8 or more returns v whole, since shifting a 64-bit one by 64 is
// undefined. Example: v 0x1122334455667788, n 3 gives 0x667788.
uint64_t cut(uint64_t v, uint8_t n) { return n >= 8 ? v : v & ((uint64_t{1} << (8 * n)) - 1); }

// main: 00 mov32, 04 NOP16, 06 mov32, 0A CALLA f1 (absolute), 0E CALL f1, 12 RET16; f1 at 0x40,
// 64 bytes: mov16, then nothing but NOP16 to its RET16 at 0x7E.
Asm symbolCode()
{
    Asm a(C);
    a.func_begin("main");
    a.w(mov32(1, 0x10));
    a.w16(NOP16);
    a.w(mov32(2, 0x1234));
    a.w(calla32(C + 0x40));
    // The call's own address is passed so the displacement is taken from there: from C+0x0E to
    // C+0x40 it is 0x32, the offset the flow-type test expects for a relative call.
    a.w(call32(a.pc(), C + 0x40));
    a.w16(RET16);
    a.func_end();
    // Pads so f1 starts at C+0x40; main ends after its RET16 at 0x12, which makes its size 0x14.
    a.pad_to(C + 0x40);
    a.func_begin("f1");
    a.w16(mov16(1, 4));
    while (a.pc() < C + 0x7E) a.w16(NOP16);
    // The RET16 at 0x7E makes f1 span C+0x40..C+0x7F: 64 bytes by address, 63 by name, since the
    // by-name lookup gives the last address minus the start.
    a.w16(RET16);
    a.func_end();
    return a;
}

// With local_data also what GCC for TriCore links: .data at CPU-local addresses (0xD000xxxx)
// and names the compiler makes with a dot.
std::string symbolElf(bool local_data = false)
{
    elf_test::ElfBuilder b;
    symbolCode().add_to(b);
    // A data object in CPU0's data scratchpad (global address).
    const int seg = b.add_segment(0x70000100, 0x70000100, std::vector<uint8_t>(16, 0));
    b.add_segment_section(".data", seg, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
    // Eight bytes: the lookup by address reports size 8 and the lookup by name reports 7.
    b.add_object("counter", 0x70000100, 8);
    if (local_data) {
        // Local function right after f1, C+0x80..C+0x8F; SymbolNamesWithADot finds it from C+0x84.
        b.add_function("__sinit.part.0", C + 0x80, 0x10, elf_test::STB_LOCAL);
        // One writable 0x440-byte segment holds both local objects: impure_data runs
        // 0xD0000400..0xD0000823, and blanks.4051 runs 0xD0000824..0xD0000833.
        const int local =
            b.add_segment(0xD0000400, 0xD0000400, std::vector<uint8_t>(0x440, 0), 0, elf_test::PF_R | elf_test::PF_W);
        b.add_segment_section(".bss", local, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
        b.add_object("impure_data", 0xD0000400, 0x424);
        b.add_object("blanks.4051", 0xD0000824, 0x10, elf_test::STB_LOCAL);
    }
    // The process id keeps files of different processes apart, and the two variants get names of
    // their own.
    const std::string path =
        std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + (local_data ? "_local.elf" : "_results.elf");
    elf_test::write_file(path, b.build());
    return path;
}

}  // namespace

TEST(ResultsApi, RecordsOfDecodedTrace)
{
    const Quenta& q = api();
    const Trace t = decodeRandom(31);
    const int32_t n = q.get_num_msg();
    // In raw display every encoded message becomes one record, so the count equals the encoder's
    // record count.
    ASSERT_EQ(n, static_cast<int32_t>(t.records));
    ASSERT_GT(n, 1000);
    // The trace marker carries the same count.
    EXPECT_EQ(q.get_trace_marker()->num_msg, n);
    // With error messages off, this regenerates the expectations, so s.recs[i] pairs with record i
    // only if encoded() built the stream the same way.
    tdrenc::Generator gen(Gen::A2G, 31);
    gen.allow_error_messages = false;
    tdrenc::Stream s;
    gen.random_stream(s, 3000, true);
    size_t data_records = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Pre-filled, so the fields compared below must have been written; get_msg answers the
        // index it filled.
        quenta_msg_st m = filled();
        ASSERT_EQ(q.get_msg(i, &m), i);
        EXPECT_EQ(m.index, static_cast<uint32_t>(i));
        const tdrenc::Expect& e = s.recs[static_cast<size_t>(i)];
        EXPECT_EQ(m.res_dbg, static_cast<uint8_t>(e.stc)) << i;
        // Only records that carry bytes are compared. data64 may hold more than the message
        // carried, so it is cut to num_bytes: with 2 bytes, only the low 16 bits count.
        if ((m.msg_type == MCTRL_MT_DATA || m.msg_type == MCTRL_MT_OTGB) && m.mt_data.num_bytes != 0) {
            ++data_records;
            EXPECT_EQ(m.mt_data.num_bytes, e.num_bytes) << i;
            EXPECT_EQ(m.mt_data.data, cut(e.data64, e.num_bytes)) << i;
        }
        // OTGB records name the OTGB point and never mark their sideband valid.
        if (m.msg_type == MCTRL_MT_OTGB) {
            EXPECT_EQ(m.opoint, MCTRL_OPOINT_OTGB) << i;
            EXPECT_EQ(m.mt_data.sideband_valid, 0) << i;
        }
    }
    // Guards against a stream so poor in data records that the loop proved little.
    EXPECT_GT(data_records, 100u);
}

// Next and previous against a walk over all records: the same point, and the same type when
// the reference names one (watchpoint records left out: their record may name another point).
TEST(ResultsApi, NextAndPreviousOverDecodedTrace)
{
    const Quenta& q = api();
    // Single display here, unlike the raw display of the other decodings.
    decodeRandom(32, QUENTA_DM_SINGLE);
    const int32_t n = q.get_num_msg();
    ASSERT_GT(n, 500);
    std::vector<quenta_msg_st> all(static_cast<size_t>(n));
    // Every record is cached so the reference walk and the bytewise comparisons read the same
    // records the library holds.
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(q.get_msg(i, &all[static_cast<size_t>(i)]), i);
    // The walk of the library over the records (a watchpoint record may name another point
    // than its message: references that name no type are not checked across one).
    auto walk = [&](int32_t from, const quenta_msg_st& ref, int step, bool* crossed_watch) {
        *crossed_watch = false;
        // Scans outward from the neighbour in the step's direction. A reference point of 0 matches
        // any point, and MCTRL_MT_UNKNOWN matches any type. It answers -1 when it runs off either
        // end.
        for (int32_t j = from + step; j >= 0 && j < n; j += step) {
            const quenta_msg_st& c = all[static_cast<size_t>(j)];
            // Set on any watchpoint record passed, matched or not.
            if (c.msg_type == MCTRL_MT_WATCH) *crossed_watch = true;
            if (ref.opoint != 0 && c.opoint != ref.opoint) continue;
            if (ref.msg_type != MCTRL_MT_UNKNOWN && c.msg_type != ref.msg_type) continue;
            return j;
        }
        return -1;
    };
    int checked = 0;
    // Only every third record serves as a reference.
    for (int32_t i = 0; i < n; i += 3) {
        const quenta_msg_st& r = all[static_cast<size_t>(i)];
        if (r.msg_type == MCTRL_MT_WATCH) continue;
        // Four references per record: any or its own type, crossed with its own or any point. For
        // a DATA record at CPU0 these are (UNKNOWN, CPU0), (UNKNOWN, 0), (DATA, CPU0) and (DATA,
        // 0).
        for (const mctrl_msg_type_et type : {MCTRL_MT_UNKNOWN, r.msg_type}) {
            for (const uint8_t opoint : {static_cast<uint8_t>(r.opoint), uint8_t{0}}) {
                // Only index, point and type are set; the library finds the start position from
                // the index.
                quenta_msg_st ref{};
                ref.index = r.index;
                ref.opoint = static_cast<mctrl_opoint_et>(opoint);
                ref.msg_type = type;
                for (const int step : {1, -1}) {
                    bool crossed = false;
                    const int32_t want = walk(i, ref, step, &crossed);
                    // Any type at a given point, walked across a watchpoint record, is not
                    // checked: that record may name another point than its message.
                    if (crossed && type == MCTRL_MT_UNKNOWN && opoint != 0) continue;
                    quenta_msg_st out = filled();
                    const int32_t got = step > 0 ? q.get_next_msg(&ref, &out) : q.get_previous_msg(&ref, &out);
                    ++checked;
                    EXPECT_EQ(got, want) << i << " type " << type << " point " << int(opoint) << " step " << step;
                    if (got >= 0) {
                        // A hit must hand back the whole record, byte for byte, as get_msg gave
                        // it.
                        EXPECT_EQ(std::memcmp(&out, &all[static_cast<size_t>(got)], sizeof out), 0) << i;
                    } else {
                        // A miss leaves the cleared no-message record, not the 0x5A fill.
                        EXPECT_TRUE(isNoMessage(out)) << i;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(ResultsApi, MessageRecordRefusals)
{
    const Quenta& q = api();
    // After clear there are no records; get_msg refuses and still writes the cleared record.
    q.clear();
    EXPECT_EQ(q.get_num_msg(), 0);
    quenta_msg_st m = filled();
    EXPECT_EQ(q.get_msg(0, &m), -1);
    EXPECT_TRUE(isNoMessage(m));

    // Decoded so the refusals below run against a filled record set.
    decodeRandom(33);
    const int32_t n = q.get_num_msg();
    ASSERT_GT(n, 0);
    quenta_msg_st ref{};
    // A valid position, so rows with a null output refuse only for that pointer.
    ref.index = 3;
    struct Row {
        const char* name;
        std::function<int32_t(quenta_msg_st*)> call;
        // True where the call must overwrite its output with the cleared record. False means the
        // output stays at the 0x5A fill, including rows where only the reference is null.
        bool writes;  // a cleared record
    } rows[] = {
        {"negative index", [&](quenta_msg_st* o) { return q.get_msg(-1, o); }, true},
        {"index of the count", [&](quenta_msg_st* o) { return q.get_msg(n, o); }, true},
        {"null record", [&](quenta_msg_st*) { return q.get_msg(0, nullptr); }, false},
        {"next, null reference", [&](quenta_msg_st* o) { return q.get_next_msg(nullptr, o); }, false},
        {"next, null output", [&](quenta_msg_st*) { return q.get_next_msg(&ref, nullptr); }, false},
        {"previous, null reference", [&](quenta_msg_st* o) { return q.get_previous_msg(nullptr, o); }, false},
        {"previous, null output", [&](quenta_msg_st*) { return q.get_previous_msg(&ref, nullptr); }, false},
        {"next of the last", [&](quenta_msg_st* o) {
             // The last record has no next.
             quenta_msg_st last{};
             last.index = static_cast<uint32_t>(n - 1);
             return q.get_next_msg(&last, o);
         }, true},
        {"previous of the first", [&](quenta_msg_st* o) {
             // Index 0, the first record, has no previous.
             quenta_msg_st first{};
             return q.get_previous_msg(&first, o);
         }, true},
        {"a reference of a failed call", [&](quenta_msg_st* o) {
             quenta_msg_st none{};
             // The index a failed call leaves behind is no position to walk from.
             none.index = 0xFFFFFFFFu;
             return q.get_next_msg(&none, o);
         }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A failed call before: the record functions clear the error text.
        EXPECT_EQ(q.elf_file_load(nullptr, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
        quenta_msg_st out = filled();
        EXPECT_EQ(r.call(&out), -1);
        EXPECT_EQ(q.get_error(), nullptr);
        EXPECT_TRUE(r.writes ? isNoMessage(out) : untouched(out));
    }
    // Once cleared, all record queries refuse and the marker count drops to zero.
    q.clear();
    EXPECT_EQ(q.get_num_msg(), 0);
    EXPECT_EQ(q.get_msg(0, &m), -1);
    EXPECT_EQ(q.get_next_msg(&ref, &m), -1);
    EXPECT_EQ(q.get_trace_marker()->num_msg, 0);
}

TEST(ResultsApi, InstructionsAndTheirFlowTypes)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    // The configuration and the ELF image must both be present for get_instr to find code bytes.
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(q.elf_file_load(symbolElf().c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    // Rebuilt identically, to read the expected instruction words.
    const Asm code = symbolCode();

    struct Row {
        const char* name;
        uint8_t opoint;
        uint32_t addr;
        orvo_return_et ret;
        const char* text;
        uint32_t instr, size;
    } rows[] = {
        {"a 32-bit instruction", MCTRL_OPOINT_CPU0, C, ORVO_RET_SUCCESS, nullptr, code.word_at(C), 4},
        {"a 16-bit instruction: its halfword only", MCTRL_OPOINT_CPU5, C + 4, ORVO_RET_SUCCESS, nullptr, NOP16, 2},
        {"point 191", 191, C, ORVO_RET_FUNCTION_USED_WRONGLY, "Not a CPU opoint", 0xAAAA, 0xAAAA},
        {"point 198", 198, C, ORVO_RET_FUNCTION_USED_WRONGLY, "Not a CPU opoint", 0xAAAA, 0xAAAA},
        {"no code there", MCTRL_OPOINT_CPU0, 0x80100000, ORVO_RET_FUNCTION_FAILED,
         "Binary code not avialable for this instruction", 0, 0},
        {"an odd address", MCTRL_OPOINT_CPU0, C + 1, ORVO_RET_FUNCTION_FAILED,
         "Binary code not avialable for this instruction", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Sentinels. Refusals for a wrong point leave them, while "code not available" refusals
        // write zeros, as the rows expect.
        uint32_t instr = 0xAAAA, size = 0xAAAA;
        const char* text = "untouched";
        EXPECT_EQ(q.get_instr(static_cast<mctrl_opoint_et>(r.opoint), r.addr, &instr, &size, &text), r.ret);
        // A null expected text means no error, which error() reports as "<null>".
        EXPECT_EQ(q.error(), r.text != nullptr ? r.text : "<null>");
        EXPECT_EQ(instr, r.instr);
        EXPECT_EQ(size, r.size);
        // Only FUNCTION_FAILED sets the text pointer to null; wrong use leaves it untouched.
        const char* want_text = r.ret == ORVO_RET_FUNCTION_FAILED ? nullptr : "untouched";
        if (r.ret == ORVO_RET_SUCCESS) {
            EXPECT_NE(text, nullptr);
            // The text is optional.
            EXPECT_EQ(q.get_instr(static_cast<mctrl_opoint_et>(r.opoint), r.addr, &instr, &size, nullptr), r.ret);
        } else {
            EXPECT_STREQ(text, want_text);
        }
    }
    uint32_t instr = 0, size = 0;
    // The word and size outputs are required, and the word is not written when size is missing.
    EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, C, nullptr, &size, nullptr), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, C, &instr, nullptr, nullptr), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(instr, 0u);

    // The disassembly lives in one buffer with the flow-type query.
    const char* text = nullptr;
    // text points into a library buffer; C+6 is the second mov32.
    ASSERT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, C + 6, &instr, &size, &text), ORVO_RET_SUCCESS);
    // Copied because the buffer is overwritten by later queries, as checked further down.
    const std::string before = text;
    EXPECT_FALSE(before.empty());

    // Flow types; the error text stays.
    EXPECT_EQ(q.elf_file_load(nullptr, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
    struct Type {
        const char* name;
        uint32_t word;
        quenta_flow_instr_type_et type;
        int32_t offset;
        mcd_bool_t absolute;
    } types[] = {
        {"no flow change", mov32(2, 0x1234), QUENTA_FIT_NONE, 0, 0},
        {"a 16-bit instruction", NOP16, QUENTA_FIT_NONE, 0, 0},
        {"an absolute call", calla32(C + 0x40), QUENTA_FIT_CALL, static_cast<int32_t>(C + 0x40), 1},
        {"a relative call", call32(C + 0x0E, C + 0x40), QUENTA_FIT_CALL, 0x32, 0},
        {"a backward jump", j32(C + 0x40, C), QUENTA_FIT_BRANCH, -0x40, 0},
        {"a return", RET16, QUENTA_FIT_RET, 0, 0},
        {"an indirect call", calli32(2), QUENTA_FIT_CALLI, 0, 0},
    };
    for (const Type& t : types) {
        SCOPED_TRACE(t.name);
        // Sentinels show which outputs each case writes.
        int32_t offset = 0x5555;
        mcd_bool_t absolute = 0x5555;
        EXPECT_EQ(q.get_instr_type(t.word, &offset, &absolute), t.type);
        EXPECT_EQ(absolute, t.absolute);
        // Returns and indirect calls have no target in the word, so their offset is not checked.
        if (t.type != QUENTA_FIT_RET && t.type != QUENTA_FIT_CALLI) {
            EXPECT_EQ(offset, t.offset);
        }
    }
    EXPECT_EQ(q.error(), "Null pointer argument not allowed");
    EXPECT_NE(std::string(text), before) << "the flow-type query decoded another word into the same text";
    int32_t offset = 7;
    mcd_bool_t absolute = 7;
    // A null for either output answers UNKNOWN and leaves the other output unwritten.
    EXPECT_EQ(q.get_instr_type(NOP16, nullptr, &absolute), QUENTA_FIT_UNKNOWN);
    EXPECT_EQ(q.get_instr_type(NOP16, &offset, nullptr), QUENTA_FIT_UNKNOWN);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(absolute, 7u);
    // Unloads so later tests start without this image.
    q.elf_file_unload_all();
}

TEST(ResultsApi, CodeAndDataSymbols)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(q.elf_file_load(symbolElf().c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    // A failed call: the symbol queries leave its text.
    EXPECT_EQ(q.elf_file_load(nullptr, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
    const mctrl_opoint_et CPU0 = MCTRL_OPOINT_CPU0;

    struct Row {
        const char* name;
        mctrl_opoint_et opoint;
        uint32_t addr;
        // A null symbol means not found: expect start and size 0.
        const char* symbol;  // null: not found
        uint32_t start, size;
    } code[] = {
        {"inside f1", CPU0, C + 0x50, "f1", C + 0x40, 64},
        {"main at its start, any point", MCTRL_OPOINT_SPB, C, "main", C, 0x14},
        {"an odd address", CPU0, C + 0x51, nullptr, 0, 0},
        {"between the functions", CPU0, C + 0x20, nullptr, 0, 0},
    };
    for (const Row& r : code) {
        SCOPED_TRACE(r.name);
        // Sentinels; a miss overwrites them with null and zeros.
        const char* s = "x";
        uint32_t start = 1, size = 1;
        EXPECT_EQ(q.get_code_symbol(r.opoint, r.addr, &s, &start, &size), r.symbol != nullptr ? 1u : 0u);
        EXPECT_STREQ(s, r.symbol);
        EXPECT_EQ(start, r.start);
        EXPECT_EQ(size, r.size);
    }
    // All three outputs are required.
    const char* s = "x";
    uint32_t start = 1, size = 1;
    // Any null output fails the call before anything is written, so all three sentinels stay.
    EXPECT_EQ(q.get_code_symbol(CPU0, C + 0x50, nullptr, &start, &size), 0u);
    EXPECT_EQ(q.get_code_symbol(CPU0, C + 0x50, &s, nullptr, &size), 0u);
    EXPECT_EQ(q.get_code_symbol(CPU0, C + 0x50, &s, &start, nullptr), 0u);
    EXPECT_STREQ(s, "x");
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(size, 1u);

    // By name: the last address minus the start.
    EXPECT_EQ(q.get_code_symbol_addr(CPU0, "f1", &start, &size), 1u);
    EXPECT_EQ(start, C + 0x40);
    EXPECT_EQ(size, 63u);
    EXPECT_EQ(q.get_data_symbol_addr(CPU0, "counter", &start, &size), 1u);
    EXPECT_EQ(start, 0x70000100u);
    EXPECT_EQ(size, 7u);
    // An unknown name writes zeros.
    EXPECT_EQ(q.get_code_symbol_addr(CPU0, "no_such_function", &start, &size), 0u);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(size, 0u);
    start = size = 1;
    // A null name or null output fails without writing start.
    EXPECT_EQ(q.get_code_symbol_addr(CPU0, nullptr, &start, &size), 0u);
    EXPECT_EQ(q.get_data_symbol_addr(CPU0, "counter", nullptr, &size), 0u);
    EXPECT_EQ(start, 1u);

    // Data: the object, with or without the name asked for.
    EXPECT_EQ(q.get_data_symbol(CPU0, 0x70000104, &s, &start, &size), 1u);
    EXPECT_STREQ(s, "counter");
    EXPECT_EQ(start, 0x70000100u);
    EXPECT_EQ(size, 8u);
    start = size = 0;
    // The name output is optional for data objects, but start is not.
    EXPECT_EQ(q.get_data_symbol(CPU0, 0x70000104, nullptr, &start, &size), 1u);
    EXPECT_EQ(start, 0x70000100u);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(q.get_data_symbol(CPU0, 0x70000104, &s, nullptr, &size), 0u);
    // A CPU-local address names the range of the CPU the point selects.
    const char* global_range = nullptr;
    uint32_t gstart = 0, gsize = 0;
    // 0x70008000 holds no object, so the answer is the memory range containing it.
    ASSERT_EQ(q.get_data_symbol(CPU0, 0x70008000, &global_range, &gstart, &gsize), 1u);
    ASSERT_NE(global_range, nullptr);
    const char* local_range = nullptr;
    // For CPU0, the local 0xD0008000 resolves to the same range and start as the global
    // 0x70008000; for CPU1 the same local address gives another range.
    EXPECT_EQ(q.get_data_symbol(CPU0, 0xD0008000, &local_range, &start, &size), 1u);
    EXPECT_STREQ(local_range, global_range);
    EXPECT_EQ(start, gstart);
    EXPECT_EQ(q.get_data_symbol(MCTRL_OPOINT_CPU1, 0xD0008000, &local_range, &start, &size), 1u);
    EXPECT_STRNE(local_range, global_range);
    // Nothing there.
    s = "x";
    // Outside every range and object: a null name and zeros.
    EXPECT_EQ(q.get_data_symbol(CPU0, 0x0000F000, &s, &start, &size), 0u);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(q.error(), "Null pointer argument not allowed");
    q.elf_file_unload_all();
}

// Data objects linked at CPU-local addresses are named by the query and in the rows of data
// trace; an object at a global address and the ranges answer as before.
TEST(ResultsApi, DataObjectsAtCpuLocalAddresses)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(symbolElf(true).c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    struct Row {
        const char* what;
        mctrl_opoint_et opoint;
        uint32_t addr;
        const char* symbol;
        uint32_t start, size;
        // The offset is written in hex without a prefix: 0xD0000420 minus 0xD0000400 gives "20".
        const char* offset;  // SYMBOL offset column of a CPU0 write there
    };
    const Row rows[] = {
        {"object at a CPU-local address", MCTRL_OPOINT_CPU0, 0xD0000420, "impure_data", 0xD0000400, 0x424, "20"},
        {"the copy of CPU1", MCTRL_OPOINT_CPU1, 0xD0000420, "impure_data", 0xD0000400, 0x424, nullptr},
        {"compiler-made name", MCTRL_OPOINT_CPU0, 0xD000082C, "blanks.4051", 0xD0000824, 0x10, "8"},
        {"object at a global address", MCTRL_OPOINT_CPU0, 0x70000104, "counter", 0x70000100, 8, "4"},
        {"no object: the range", MCTRL_OPOINT_CPU0, 0xD0000900, ".CPU0.DSPR", 0x70000000, 0x3BFFF, "900"},
    };
    tdrenc::Generator g(Gen::A2G, 5);
    tdrenc::Stream s;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const char* name = nullptr;
        uint32_t start = 0, size = 0;
        EXPECT_EQ(q.get_data_symbol(r.opoint, r.addr, &name, &start, &size), 1u);
        EXPECT_STREQ(name, r.symbol);
        EXPECT_EQ(start, r.start);
        EXPECT_EQ(size, r.size);
        // Only rows with an expected offset get a write message, in row order, so the data records
        // pair with written[] in that order.
        if (r.offset != nullptr) {
            ASSERT_TRUE(g.named_message(s, "DTU0_TCZ", "DTWA", r.addr));
        }
    }

    // The rows of CPU0's writes to these addresses.
    s.end_of_trace();
    std::vector<uint8_t> trace = s.bytes();
    // Padded to whole 1024-byte blocks because decode takes the length in KiB: 1500 bytes become
    // 2048, passed as 2.
    trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
    ASSERT_EQ(q.decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << q.error();
    std::vector<const Row*> written;
    for (const Row& r : rows)
        if (r.offset != nullptr) written.push_back(&r);
    const auto expectRows = [&] {
        size_t seen = 0;
        for (int32_t i = 0; i < q.get_num_msg(); ++i) {
            quenta_msg_st m{};
            ASSERT_EQ(q.get_msg(i, &m), i);
            if (m.msg_type != MCTRL_MT_DATA) continue;
            // More data records than written rows fails here instead of reading past the end.
            ASSERT_LT(seen, written.size());
            const Row& r = *written[seen++];
            SCOPED_TRACE(r.what);
            EXPECT_EQ(m.mt_data.addr, r.addr);
            quenta_msg_str_st ms{};
            q.get_msg_str(&m, QUENTA_MSO_BS, 0, &ms);
            EXPECT_STREQ(ms.symbol, r.symbol);
            EXPECT_STREQ(ms.symbol_offset, r.offset);
        }
        EXPECT_EQ(seen, written.size());
    };
    expectRows();
    // A ".mcds" file saved with the symbols the decoding used names them again without the
    // program image.
    const std::string saved = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_local.mcds";
    // After saving, the image is unloaded, so the rows and lookups below can come only from the
    // file.
    ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    q.elf_file_unload_all();
    ASSERT_EQ(q.mcds_file_load(saved.c_str()), ORVO_RET_SUCCESS) << q.error();
    {
        SCOPED_TRACE("loaded from the file");
        expectRows();
        uint32_t start = 0, size = 0;
        EXPECT_EQ(q.get_data_symbol_addr(MCTRL_OPOINT_CPU0, "blanks.4051", &start, &size), 1u);
        EXPECT_EQ(start, 0xD0000824u);
        // The by-name size is the last address minus the start: 0x10 bytes give 0xF.
        EXPECT_EQ(size, 0xFu);
    }
    std::remove(saved.c_str());
    // Empties both the records and the symbols for later tests.
    q.clear();
    q.elf_file_unload_all();
}

// Names with a dot are found as program symbols when no memory range has the name, as the
// lookups by address name them; range names keep their meaning.
TEST(ResultsApi, SymbolNamesWithADot)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(symbolElf(true).c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    const mctrl_opoint_et CPU0 = MCTRL_OPOINT_CPU0;
    const char* name = nullptr;
    uint32_t start = 0, size = 0;
    // C+0x84 lies inside __sinit.part.0, C+0x80..C+0x8F.
    ASSERT_EQ(q.get_code_symbol(CPU0, C + 0x84, &name, &start, &size), 1u);
    EXPECT_STREQ(name, "__sinit.part.0");
    ASSERT_EQ(q.get_data_symbol(CPU0, 0xD0000828, &name, &start, &size), 1u);
    EXPECT_STREQ(name, "blanks.4051");

    struct Row {
        const char* what;
        bool is_code;
        const char* name;
        uint32_t found, start, size;
    };
    const Row rows[] = {
        {"function", true, "__sinit.part.0", 1, C + 0x80, 0xF},
        {"data object", false, "blanks.4051", 1, 0xD0000824, 0xF},
        {"a function is no data object", false, "__sinit.part.0", 0, 0, 0},
        {"a data object is no function", true, "blanks.4051", 0, 0, 0},
        {"range", false, ".CPU0.DSPR", 1, 0x70000000, 0x3BFFF},
        {"whole address space of code", true, ".all", 1, 2, 0xFFFFFFFD},
        {"whole address space of data", false, ".ALL", 1, 0, 0xFFFFFFFF},
        {"neither", true, "main.cold", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Sentinels of 1 show that a miss writes zeros.
        start = size = 1;
        // Both lookups share one signature, so one call line serves code and data rows.
        const auto by_name = r.is_code ? q.get_code_symbol_addr : q.get_data_symbol_addr;
        EXPECT_EQ(by_name(CPU0, r.name, &start, &size), r.found);
        EXPECT_EQ(start, r.start);
        EXPECT_EQ(size, r.size);
    }
    // Unloads the image so later tests start without its symbols.
    q.elf_file_unload_all();
}
