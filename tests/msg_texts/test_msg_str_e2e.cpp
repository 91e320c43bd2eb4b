// End to end through the built libraries: the generated program and the trace of a reference
// walk of it (second-generation trace memory, third-generation blocks), decoded under a
// configuration record made by libpelra, read back as trace-listing texts. The instruction
// listings of the shown program-trace messages, line after line, give back every executed
// instruction in order, each with its function, offset and disassembly; the last line of
// every listing shows the message's operation. A file the library refuses leaves the loaded
// program in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "decoder_disasm.h"
#include "flow_program.h"
#include "trace_block_writer.h"

namespace {

constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC49X = 0x0022B083;

using Texts = orvo_test::QuentaApi;

std::vector<std::string> lines(const char* text)
{
    std::vector<std::string> v;
    std::string s = text;
    size_t p = 0;
    for (;;) {
        const size_t e = s.find('\n', p);
        v.push_back(s.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos) return v;
        p = e + 1;
    }
}

void setUp(uint32_t device, const std::string& elf)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    ASSERT_EQ(q.lib_init(4), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.init(device), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    mctrl_recbuf_ctrl_st rb{};
    ASSERT_EQ(p.get_recbuf(&rb), ORVO_RET_SUCCESS);
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    ASSERT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st* r = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(q.set_mcdsconfig(r, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
}

// The walk's instructions against the listings of the shown messages.
void check(const flowgen::Program& prog, const std::vector<flowgen::Exec>& want)
{
    static const Texts t;
    DisasmDecoder dis(TC_18);
    std::vector<uint32_t> got;
    const int32_t num = dapi::api().get_num_msg();
    int bad = 0;
    for (int32_t i = 0; i < num && bad < 5; ++i) {
        quenta_msg_st mb;
        ASSERT_EQ(t.get_msg(i, &mb), i);
        if (mb.msg_type != MCTRL_MT_PTU || mb.mt_ptu.subtype != MCTRL_MSTP_SEQUENCE) continue;
        quenta_msg_str_st ms;
        const uint32_t n = t.get_msg_str(&mb, QUENTA_MSO_BSCMA, 2048, &ms);
        const std::vector<std::string> addr = lines(ms.addr), sym = lines(ms.symbol), off = lines(ms.symbol_offset),
                                       com = lines(ms.comment);
        ASSERT_EQ(addr.size(), n);
        ASSERT_EQ(com.size(), n);
        for (uint32_t l = 0; l < n; ++l) {
            const uint32_t a = static_cast<uint32_t>(std::stoul(addr[l], nullptr, 16));
            got.push_back(a);
            const tcprog::Function* f = prog.code.function_at(a);
            dis.decode(prog.code.word_at(a));
            char o[16];
            std::snprintf(o, sizeof o, "%X", f != nullptr ? a - f->start : 0);
            const bool ok = addr[l].size() == 8 && f != nullptr && sym[l] == f->name && off[l] == o &&
                            com[l] == dis.get_disassembled_instruction();
            if (!ok && ++bad <= 5)
                ADD_FAILURE() << "message " << i << " line " << l << ": " << addr[l] << " " << sym[l] << "+" << off[l]
                              << " '" << com[l] << "'";
        }
        // Only the last line carries the flow type; the operation is that of the last instruction.
        EXPECT_TRUE(std::string(ms.operation).rfind("IP", 0) == 0) << i;
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) ASSERT_EQ(got[k], want[k].addr) << "instruction " << k;
}

struct Recording {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::vector<flowgen::Exec> expected;
    std::vector<uint8_t> tdr;
    std::string elf;
    explicit Recording(tdrenc::Gen gen)
    {
        flowgen::TraceWriter w(program, gen, 77, 0xFFFFF000);
        w.walk(3000);
        w.finish(tdr);
        expected = w.expected;
        elf = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_texts_e2e.elf";
        program.code.write_elf_to(elf);
    }
    ~Recording()
    {
        dapi::api().elf_file_unload_all();
        dapi::api().clear();
        std::remove(elf.c_str());
    }
};

TEST(MsgStrEndToEnd, SecondGenerationTraceMemory)
{
    Recording rec(tdrenc::Gen::A2G);
    setUp(TC39X, rec.elf);
    std::vector<uint8_t> data = rec.tdr;
    data.resize((data.size() + 1023) / 1024 * 1024, 0);
    ASSERT_EQ(dapi::api().decode(data.data(), static_cast<uint32_t>(data.size() / 1024), MCTRL_TDF_TDR,
                                 QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << dapi::api().error();
    check(rec.program, rec.expected);
}

TEST(MsgStrEndToEnd, ThirdGenerationBlocks)
{
    Recording rec(tdrenc::Gen::A3G);
    setUp(TC49X, rec.elf);
    blockw::Writer w;
    w.streams(rec.tdr, nullptr, 3);
    ASSERT_EQ(dapi::api().decode(w.out.data(), static_cast<uint32_t>(w.out.size() / 1024), MCTRL_TDF_MTSC,
                                 QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << dapi::api().error();
    check(rec.program, rec.expected);
}

// Files a host may hand in by mistake in place of the program, each with the text it is
// refused with; made from the program's own file.
struct Refused {
    std::string what, path, text;
};

std::vector<Refused> refusedFiles(const std::string& elf)
{
    std::ifstream in(elf, std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string dir = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_refused_elf";
    mkdir(dir.c_str(), 0777);
    const auto file = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(elf_test::write_file(path, bytes)) << path;
        return path;
    };
    const std::string notes = "Trace of the second run\n";
    std::vector<uint8_t> other_machine = good;
    elf_test::put16(other_machine, 18, 3);  // Intel 80386
    return {
        {"a text file", file("notes.txt", std::vector<uint8_t>(notes.begin(), notes.end())),
         "Not identified as elf object code"},
        {"a folder", dir, "Failed to read " + dir},
        {"a missing file", dir + "/missing.elf", "Cannot find " + dir + "/missing.elf"},
        {"the program cut in half", file("half.elf", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)),
         "Section header table lies outside the file"},
        {"an x86-64 ELF64 file", file("x86_64.elf", elf_test::elf64_header()), "Not a 32-bit ELF file (class 2)"},
        {"the program big-endian", file("big_endian.elf", elf_test::big_endian_header(good)),
         "Incorrect endianness detected in ELF file"},
        {"the program for another machine", file("i386.elf", other_machine), "Not a TriCore ELF file (machine 3)"},
    };
}

// Replacing the program (add_file 0) or adding a file (add_file 1) with a file that is refused
// changes nothing: the shown listings keep their functions and disassembly, and so does the
// next decoding.
TEST(MsgStrEndToEnd, RefusedElfFileKeepsTheLoadedProgram)
{
    Recording rec(tdrenc::Gen::A2G);
    setUp(TC39X, rec.elf);
    std::vector<uint8_t> data = rec.tdr;
    data.resize((data.size() + 1023) / 1024 * 1024, 0);
    const dapi::Quenta& q = dapi::api();
    const auto decode = [&] {
        ASSERT_EQ(q.decode(data.data(), static_cast<uint32_t>(data.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE),
                  ORVO_RET_SUCCESS)
            << q.error();
    };
    decode();
    check(rec.program, rec.expected);
    for (const Refused& r : refusedFiles(rec.elf)) {
        for (mcd_bool_t add_file : {0u, 1u}) {
            SCOPED_TRACE(r.what + (add_file != 0 ? ", added" : ", in place of the program"));
            EXPECT_EQ(q.elf_file_load(r.path.c_str(), add_file), ORVO_RET_ERROR_ELF_FILE);
            EXPECT_EQ(q.error(), r.text);
            check(rec.program, rec.expected);
        }
    }
    decode();
    check(rec.program, rec.expected);
}

}  // namespace
