// Every row a host reads of larger decodings, through the built library, against recorded
// hashes: the host record of quenta_get_msg, the texts of every quenta_get_msg_str option, the
// comment lines fetched one by one, and the instruction lines of quenta_get_instr over the run
// of every program-trace record. The decodings: the generated program's trace (second
// generation, smart and raw display, with a clock so absolute times show; third-generation
// blocks), the same program read from a device whose code holds DEBUG instructions and words
// that differ from the ELF file, and random streams of every trace unit of every generation.
//
// Each kind of output is folded into one hash per block of rows, so a change shows the
// decoding, the output and the block it starts in. The hashes are those of the renderers as
// they stand; a faster renderer must give every one of them unchanged.
//
// Record mode: with ORVO_ROWS_GOLDEN_RECORD=<file> each test writes the hashes the library gives
// into that file (the format of rows_golden.txt; the hashes of other decodings there stay)
// instead of comparing them. Run the program itself for it, not tests side by side.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "fake_device.h"
#include "flow_program.h"
#include "hash64.h"
#include "record_writer.h"
#include "trace_block_writer.h"

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA_A = 0x1021E083;
constexpr float MHZ_160 = 160e6f;
// Rows per hash block.
constexpr int32_t BLOCK_ROWS = 8192;

using dapi::MSG_STR_OPTIONS;
constexpr size_t NUM_OPTIONS = std::size(MSG_STR_OPTIONS);

using Api = orvo_test::QuentaApi;
const Api& api()
{
    static const Api a;
    return a;
}

using Hash = orvo_test::Hash64;

void hashTexts(Hash& h, const quenta_msg_str_st& ms)
{
    h.u32(ms.index);
    for (const char* t : {ms.time_a, ms.time_r, ms.ticks, ms.opoint, ms.origin, ms.operation, ms.addr, ms.data,
                          ms.trace_state, ms.symbol, ms.symbol_offset, ms.comment, ms.stream_state, ms.cft, ms.tdr_msg,
                          ms.tdr_addr, ms.tdr_len, ms.tdr_msg_head})
        h.text(t);
}

// The hashes of every decoding of the test, by "decoding output block".
class Golden {
public:
    void add(const std::string& decoding, const std::string& output, int32_t block, uint64_t h)
    {
        std::ostringstream k;
        k << decoding << ' ' << output << ' ' << block;
        got_[k.str()] = h;
        decodings_.insert(decoding);
    }
    const std::map<std::string, uint64_t>& got() const { return got_; }
    const std::set<std::string>& decodings() const { return decodings_; }

private:
    std::map<std::string, uint64_t> got_;
    std::set<std::string> decodings_;
};

// What one decoding's rows give, hashed per block.
void hashRows(const std::string& decoding, Golden* g)
{
    const dapi::Quenta& q = dapi::api();
    const int32_t num = q.get_num_msg();
    ASSERT_GT(num, 0) << decoding;
    Hash record, lines, instr, opt[NUM_OPTIONS];
    const auto flush = [&](int32_t block) {
        g->add(decoding, "record", block, record.h);
        g->add(decoding, "lines", block, lines.h);
        g->add(decoding, "instr", block, instr.h);
        for (size_t o = 0; o < NUM_OPTIONS; ++o)
            g->add(decoding, "mso" + std::to_string(MSG_STR_OPTIONS[o]), block, opt[o].h);
        record = lines = instr = Hash{};
        for (Hash& h : opt) h = Hash{};
    };
    for (int32_t i = 0; i < num; ++i) {
        quenta_msg_st mb;
        record.u32(static_cast<uint32_t>(q.get_msg(i, &mb)));
        record.bytes(&mb, sizeof mb);
        quenta_msg_str_st ms;
        for (size_t o = 0; o < NUM_OPTIONS; ++o) {
            const uint32_t mso = MSG_STR_OPTIONS[o];
            const uint32_t most = (mso & QUENTA_MSO_COMMENT_MULTILINE) == QUENTA_MSO_COMMENT_MULTILINE ? 64 : 0;
            opt[o].u32(api().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), most, &ms));
            hashTexts(opt[o], ms);
        }
        // The comment lines one by one (line 0 builds the listing and answers its count).
        const uint32_t n = api().get_msg_str(&mb, QUENTA_MSO_BSCA, 0, &ms);
        lines.u32(n);
        hashTexts(lines, ms);
        for (uint32_t l = 1; l < n && l < 64; ++l) {
            lines.u32(api().get_msg_str(&mb, QUENTA_MSO_BSCA, l, &ms));
            hashTexts(lines, ms);
        }
        // The instructions of a program-trace record's run, as a host lists them.
        if (mb.msg_type == MCTRL_MT_PTU && mb.mt_ptu.subtype == MCTRL_MSTP_SEQUENCE) {
            uint32_t a = mb.mt_ptu.mstp_sequence.first;
            for (int k = 0; k < 64 && a <= mb.mt_ptu.mstp_sequence.last; ++k) {
                uint32_t word = 0, size = 0;
                const char* text = nullptr;
                instr.u32(q.get_instr(mb.opoint, a, &word, &size, &text));
                instr.u32(word);
                instr.u32(size);
                instr.text(text != nullptr ? text : "<null>");
                if (size == 0) break;
                a += size;
            }
        }
        if ((i + 1) % BLOCK_ROWS == 0 || i + 1 == num) flush(i / BLOCK_ROWS);
    }
}

// libquenta configured for a device with CPU0 traced (relative stamps and ticks; with `otgb`
// the trigger bus as well), a clock of `hz`, and the generated program's ELF file.
class Library {
public:
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();

    Library() : elf_(std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_rows_golden.elf")
    {
        program.code.write_elf_to(elf_);
        EXPECT_EQ(dapi::api().lib_init(4), ORVO_RET_SUCCESS);
    }
    ~Library()
    {
        dapi::api().elf_file_unload_all();
        dapi::api().clear();
        std::remove(elf_.c_str());
    }
    void configure(uint32_t device, float hz, mctrl_recbuf_et recbuf = MCTRL_RECBUF_STOP_FULL, bool otgb = false) const
    {
        const cfgtest::Pelra& p = cfgtest::api();
        dapi::setUpRecording(device, recbuf, otgb);
        const orvo_mcdsc_st* r = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
        set(*r, hz);
    }
    void set(const orvo_mcdsc_st& record, float hz) const
    {
        const dapi::Quenta& q = dapi::api();
        ASSERT_EQ(q.set_mcdsconfig(&record, hz), ORVO_RET_SUCCESS) << q.error();
        const orvo_return_et r = q.elf_file_load(elf_.c_str(), 0);
        ASSERT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    }
    static void decode(std::vector<uint8_t> data, mctrl_trace_data_format_et tdf, quenta_decoding_mode_et mode)
    {
        if (tdf == MCTRL_TDF_TDR) data.resize((data.size() + 1023) / 1024 * 1024, 0);
        const orvo_return_et r =
            dapi::api().decode(data.data(), static_cast<uint32_t>(data.size() / 1024), tdf, mode);
        ASSERT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << dapi::api().error();
    }

private:
    std::string elf_;
};

std::vector<uint8_t> walk(const flowgen::Program& p, tdrenc::Gen gen, uint64_t messages)
{
    flowgen::TraceWriter w(p, gen, 77, 1000);
    w.keep_expected = false;
    w.walk(messages);
    std::vector<uint8_t> out;
    w.finish(out);
    return out;
}

std::vector<uint8_t> randomStream(tdrenc::Gen gen, uint32_t seed, int elements)
{
    tdrenc::Generator g(gen, seed);
    tdrenc::Stream s;
    g.random_stream(s, elements, true);
    if (s.nib.size() & 1) s.idle(1);
    return s.bytes();
}

std::vector<uint8_t> blocks(const std::vector<uint8_t>& s0, const std::vector<uint8_t>* s1 = nullptr)
{
    blockw::Writer w;
    w.streams(s0, s1, 3);
    return w.out;
}


std::map<std::string, uint64_t> readGolden(const std::string& path)
{
    std::map<std::string, uint64_t> m;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.rfind(' ');
        m[line.substr(0, sp)] = std::stoull(line.substr(sp + 1), nullptr, 16);
    }
    return m;
}

std::string decodingOf(const std::string& key) { return key.substr(0, key.find(' ')); }

// The hashes a test computed against the recorded ones of its decodings. In record mode they
// replace those of its decodings in the record file instead (the others stay).
void check(const Golden& g)
{
    if (const char* out = std::getenv("ORVO_ROWS_GOLDEN_RECORD")) {
        std::map<std::string, uint64_t> all = readGolden(out);
        std::erase_if(all, [&](const auto& e) { return g.decodings().count(decodingOf(e.first)) != 0; });
        for (const auto& [key, h] : g.got()) all[key] = h;
        std::ofstream f(out);
        f << "# decoding output block hash (test_rows_golden.cpp; ORVO_ROWS_GOLDEN_RECORD=<file> records)\n";
        for (const auto& [key, h] : all) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
            f << key << ' ' << hex << '\n';
        }
        ASSERT_TRUE(f.good()) << out;
        GTEST_SKIP() << "recorded " << g.got().size() << " hashes into " << out;
    }
    const std::map<std::string, uint64_t> want = readGolden(ORVO_ROWS_GOLDEN_FILE);
    int differ = 0;
    for (const auto& [key, h] : g.got()) {
        const auto w = want.find(key);
        if (w == want.end()) ADD_FAILURE() << key << ": no recorded hash";
        else if (w->second != h && ++differ <= 40) ADD_FAILURE() << key << ": differs";
    }
    for (const auto& [key, h] : want) {
        if (g.decodings().count(decodingOf(key)) != 0 && g.got().count(key) == 0)
            ADD_FAILURE() << key << ": recorded, but the decoding has no such block";
    }
    EXPECT_EQ(differ, 0) << "blocks that differ";
}

// About 2 MiB of trace, with a clock (absolute times).
TEST(RowsGolden, ProgramTraceSecondGenerationSmartDisplay)
{
    Library lib;
    Golden g;
    lib.configure(TC39X_B, MHZ_160);
    lib.decode(walk(lib.program, tdrenc::Gen::A2G, 480000), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    hashRows("flow2g.smart", &g);
    check(g);
}

// Without a clock (no absolute times), every message shown.
TEST(RowsGolden, ProgramTraceSecondGenerationRawDisplay)
{
    Library lib;
    Golden g;
    lib.configure(TC39X_B, 0);
    lib.decode(walk(lib.program, tdrenc::Gen::A2G, 120000), MCTRL_TDF_TDR, QUENTA_DM_RAW);
    hashRows("flow2g.raw", &g);
    check(g);
}

TEST(RowsGolden, ProgramTraceThirdGenerationBlocks)
{
    Library lib;
    Golden g;
    const std::vector<uint8_t> tdr = walk(lib.program, tdrenc::Gen::A3G, 20000);
    lib.configure(TC49X, MHZ_160);
    lib.decode(blocks(tdr), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE);
    hashRows("flow3g.smart", &g);
    check(g);
}

TEST(RowsGolden, DeviceCodeWithDebugInstructionsAndOtherWords)
{
    Library lib;
    Golden g;
    dctest::FakeDevice dev;
    dev.device_type = TC39X_B;
    const std::vector<uint8_t>& code = lib.program.code.code();
    // The device is read through the uncached alias of the code's segment.
    const uint32_t base = lib.program.code.base() | 0x20000000u;
    for (uint32_t i = 0; i < code.size(); ++i) dev.mem[base + i] = code[i];
    // Every seventh plain instruction a DEBUG, every eleventh another move.
    uint32_t k = 0;
    for (const auto& [addr, in] : lib.program.insns) {
        if (in.kind != flowgen::Kind::PLAIN) continue;
        ++k;
        uint32_t word = 0;
        if (k % 7 == 0) word = in.size == 2 ? tcprog::DEBUG16 : tcprog::DEBUG32;
        else if (k % 11 == 0) word = in.size == 2 ? tcprog::mov16(k % 16, 5) : tcprog::mov32(k % 16, 0x1234);
        else continue;
        for (uint32_t b = 0; b < in.size; ++b)
            dev.mem[(addr | 0x20000000u) + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    const std::vector<uint8_t> tdr = walk(lib.program, tdrenc::Gen::A2G, 20000);
    lib.configure(TC39X_B, MHZ_160);
    dapi::api().set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
    lib.decode(tdr, MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    hashRows("device.smart", &g);
    // The listings show both: a DEBUG with the ELF file's instruction, and the mismatch.
    bool debug = false, mismatch = false;
    for (int32_t i = 0; i < dapi::api().get_num_msg(); ++i) {
        quenta_msg_st mb;
        quenta_msg_str_st ms;
        dapi::api().get_msg(i, &mb);
        api().get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
        debug = debug || std::strstr(ms.comment, "DEBUG (MOV") != nullptr;
        mismatch = mismatch || std::strstr(ms.comment, "Found ERROR Device ELF file Mismatch (EDEM)") != nullptr;
    }
    EXPECT_TRUE(debug);
    EXPECT_TRUE(mismatch);
    dapi::api().set_device_callback(MCTRL_RCFD_NEVER, nullptr);
    check(g);
}

TEST(RowsGolden, RandomStreamsOfEveryUnit)
{
    Library lib;
    Golden g;
    struct Row {
        const char* name;
        uint32_t device;
        tdrenc::Gen gen;
        bool blocks;
        mctrl_recbuf_et recbuf;
    };
    // Trace memory with the trigger bus traced besides CPU0; blocks of two instances.
    const Row rows[] = {
        {"units1g", TC27X, tdrenc::Gen::A1G, false, MCTRL_RECBUF_FIFO_IFTG},
        {"units2g", TC39X_B, tdrenc::Gen::A2G, false, MCTRL_RECBUF_STOP_FULL},
        {"units2g.iftg", TC39X_B, tdrenc::Gen::A2G, false, MCTRL_RECBUF_FIFO_IFTG},
        {"units3g", TC49X, tdrenc::Gen::A3G, true, MCTRL_RECBUF_STOP_FULL},
        {"units49a", TC49AA_A, tdrenc::Gen::TC49A, true, MCTRL_RECBUF_STOP_FULL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        lib.configure(r.device, MHZ_160, r.recbuf, !r.blocks);
        const std::vector<uint8_t> s0 = randomStream(r.gen, 31, 6000);
        if (r.blocks) {
            const std::vector<uint8_t> s1 = randomStream(r.gen, 32, 3000);
            lib.decode(blocks(s0, &s1), MCTRL_TDF_MTSC, QUENTA_DM_RAW);
        } else {
            lib.decode(s0, MCTRL_TDF_TDR, QUENTA_DM_RAW);
        }
        hashRows(std::string(r.name) + ".raw", &g);
    }
    lib.set(orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, 0x00333083, {{0xFA101010, 2}}), MHZ_160);
    lib.decode(blocks(randomStream(tdrenc::Gen::RC1, 33, 6000)), MCTRL_TDF_MTSC, QUENTA_DM_RAW);
    hashRows("unitsrc1.raw", &g);
    check(g);
}

}  // namespace
