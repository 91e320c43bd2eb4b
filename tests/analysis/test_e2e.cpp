// End to end: a generated program and the trace of a reference walk of it, decoded through
// the exported functions under a configuration record made by libpelra. The analysis records
// must give back the executed instruction sequence in order, each instruction with its
// function, the time of the message that reports it and its stack and interrupt levels; the
// host's message records of the loaded library give back the same sequence with its times.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_program.h"
#include "mcds_hl_decoder.h"
#include "mcds_mtsc.h"
#include "orvo_lib_decoder_internal.h"
#include "pelra_api.h"
#include "quenta_api.h"

namespace {

constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC49X = 0x0022B083;
// The running time wraps past 32 bits in the first stamps.
constexpr int64_t START_TIME = 0xFFFFF000;

// The configuration record libpelra makes: CPU0 traced, relative stamps and ticks, a record
// buffer that stops when full.
orvo_mcdsc_st record(uint32_t device)
{
    const cfgtest::Pelra& p = cfgtest::api();
    orvo_mcdsc_st out{};
    EXPECT_EQ(p.init(device), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    mctrl_recbuf_ctrl_st rb{};
    EXPECT_EQ(p.get_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    EXPECT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
    if (r != nullptr) out = *r;
    return out;
}

struct Got {
    uint32_t addr;
    const char* symbol;
    int64_t time;
    int level, isr_level;
};

// The instructions the shown program-trace messages of CPU0 stand for: an IPA its instruction,
// an IPI the run from its start to its instruction (the first one left out when the IPA
// before it reported it already); an IPI of count 0 is a flush and stands for nothing.
std::vector<Got> reconstruct(const flowgen::Program& p)
{
    const CMcdsHlDecoder* hl = Mhd.get_hl_decoder();
    std::vector<Got> got;
    for (uint32_t i = 0; i < hl->get_num_hl_msg(); ++i) {
        const int m = hl->get_ll_msg_index(i);
        const mcds_msg_st* ll = hl->get_ll_msg(static_cast<uint32_t>(m));
        const mhd_hl_msg_st* r = hl->get_hl_msg(static_cast<uint32_t>(m));
        if (ll->smt.oblk != MCDS_OBLK_CPU || ll->smt.opoint != MCTRL_OPOINT_CPU0) continue;
        const Got g{r->ip_made, hl->hl_symbol(static_cast<uint32_t>(m)), r->time_r, r->stack_level, r->isr_stack_level};
        if (ll->smt.msg_type == MCDS_SMTT_CPU_IPA) {
            got.push_back(g);
        } else if (ll->smt.msg_type == MCDS_SMTT_CPU_IPI && ll->data32 != 0) {
            const mcds_msg_st* prev = r->idx_last_ip_msg >= 0 ? hl->get_ll_msg(r->idx_last_ip_msg) : nullptr;
            const uint32_t start = hl->hl_ip_inc_start(static_cast<uint32_t>(m));
            bool skip = prev != nullptr && prev->smt.msg_type == MCDS_SMTT_CPU_IPA && prev->data32 == start;
            uint32_t a = start;
            for (int n = 0; n < 200 && a != 0 && a <= r->ip_made; ++n) {
                if (!skip) got.push_back({a, g.symbol, g.time, g.level, g.isr_level});
                skip = false;
                a += p.at(a).size;
            }
        }
    }
    return got;
}

void check(const flowgen::Program& p, const std::vector<flowgen::Exec>& want, const char* mode)
{
    const std::vector<Got> got = reconstruct(p);

    ASSERT_EQ(got.size(), want.size()) << mode;
    int bad = 0;
    for (size_t k = 0; k < want.size() && bad < 5; ++k) {
        const tcprog::Function* f = p.code.function_at(want[k].addr);
        const bool ok = got[k].addr == want[k].addr && got[k].symbol != nullptr && f != nullptr &&
                        f->name == got[k].symbol && got[k].time == want[k].time && got[k].level == want[k].level &&
                        got[k].isr_level == want[k].isr_level;
        if (ok) continue;
        ++bad;
        ADD_FAILURE() << mode << " instruction " << k << ": got " << std::hex << got[k].addr << " "
                      << (got[k].symbol ? got[k].symbol : "(none)") << std::dec << " t " << got[k].time << " level "
                      << got[k].level << "/" << got[k].isr_level << ", want " << std::hex << want[k].addr << " "
                      << (f ? f->name : "?") << std::dec << " t " << want[k].time << " level " << want[k].level << "/"
                      << want[k].isr_level;
    }
    const quenta_error_counter_st* e = quenta_get_error_counter();
    EXPECT_EQ(e->sum_of_all, 0u) << mode;
    EXPECT_EQ(e->wced, 0u) << mode;
}

struct Recording {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::vector<flowgen::Exec> expected;
    std::vector<uint8_t> tdr;
    explicit Recording(tdrenc::Gen gen)
    {
        flowgen::TraceWriter w(program, gen, 77, START_TIME);
        w.walk(6000);
        w.finish(tdr);
        expected = w.expected;
        // The walk covers what the analysis must get right: nested calls, interrupts at
        // several levels, a running time past 32 bits.
        size_t interrupts = 0;
        int deepest = 0;
        for (const flowgen::Exec& x : expected) {
            interrupts += x.addr == program.isr_entry;
            deepest = std::max(deepest, x.level - 128);
        }
        EXPECT_GT(interrupts, 10u);
        EXPECT_GE(deepest, 3);
        EXPECT_GT(expected.back().time, int64_t(1) << 32);
    }
    std::string elf(const char* name) const { return program.code.write_elf(name); }
};

void setUp(uint32_t device, const std::string& elf)
{
    ASSERT_EQ(quenta_lib_init(4), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st rec = record(device);
    ASSERT_EQ(quenta_set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(quenta_elf_file_load(elf.c_str(), 0), ORVO_RET_SUCCESS) << quenta_get_error();
}

TEST(AnalysisEndToEnd, SecondGenerationTraceMemory)
{
    Recording rec(tdrenc::Gen::A2G);
    setUp(TC39X, rec.elf("e2e_a2g.elf"));
    std::vector<uint8_t> data = rec.tdr;
    data.resize((data.size() + 1023) / 1024 * 1024, 0);
    for (quenta_decoding_mode_et mode : {QUENTA_DM_SINGLE, QUENTA_DM_RAW}) {
        ASSERT_EQ(quenta_decode(data.data(), static_cast<uint32_t>(data.size() / 1024), MCTRL_TDF_TDR, mode),
                  ORVO_RET_SUCCESS)
            << quenta_get_error();
        check(rec.program, rec.expected, mode == QUENTA_DM_SINGLE ? "smart" : "raw");
    }
    quenta_elf_file_unload_all();
    quenta_clear();
}

TEST(AnalysisEndToEnd, ThirdGenerationBlocks)
{
    Recording rec(tdrenc::Gen::A3G);
    setUp(TC49X, rec.elf("e2e_a3g.elf"));
    std::vector<uint8_t> tdr = rec.tdr;
    tdr.resize((tdr.size() + 31) / 32 * 32, 0);
    const uint32_t num = mtscutils_calc_num_mtsc(static_cast<uint32_t>(tdr.size()));
    std::vector<uint8_t> blocks(static_cast<size_t>(num) * MTSC_BLOCK_BYTES);
    uint16_t counter = 0;
    mtscutils_convert_tdr_to_mtsc(mcds_get_device_des(TC49X), 0, tdr.data(), static_cast<uint32_t>(tdr.size()),
                                  blocks.data(), static_cast<uint32_t>(blocks.size()), &counter);
    for (quenta_decoding_mode_et mode : {QUENTA_DM_SINGLE, QUENTA_DM_RAW}) {
        ASSERT_EQ(quenta_decode(blocks.data(), num, MCTRL_TDF_MTSC, mode), ORVO_RET_SUCCESS) << quenta_get_error();
        check(rec.program, rec.expected, mode == QUENTA_DM_SINGLE ? "smart" : "raw");
    }
    quenta_elf_file_unload_all();
    quenta_clear();
}

// The same decoding in the library as a host loads it: the runs of the program-trace records
// of CPU0 (first to last instruction of each sequence) are the executed instructions, each
// with the time of its record.
TEST(AnalysisEndToEnd, MessageRecordsOfTheLoadedLibrary)
{
    const orvo_test::QuentaApi lib;
    const auto set_mcdsconfig = lib.set_mcdsconfig;
    const auto elf_file_load = lib.elf_file_load;
    const auto decode = lib.decode;
    const auto get_num_msg = lib.get_num_msg;
    const auto get_msg = lib.get_msg;
    const auto get_error_counter = lib.get_error_counter;

    Recording rec(tdrenc::Gen::A2G);
    const orvo_mcdsc_st cfg = record(TC39X);
    ASSERT_EQ(set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(elf_file_load(rec.elf("e2e_records.elf").c_str(), 0), ORVO_RET_SUCCESS);
    std::vector<uint8_t> data = rec.tdr;
    data.resize((data.size() + 1023) / 1024 * 1024, 0);
    // Smart display: raw display also shows the messages it hides (flushes, the messages before
    // an interrupt entry), whose records name instructions of their neighbours again.
    {
        ASSERT_EQ(decode(data.data(), static_cast<uint32_t>(data.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE),
                  ORVO_RET_SUCCESS);
        EXPECT_EQ(get_error_counter()->sum_of_all, 0u);
        std::vector<std::pair<uint32_t, int64_t>> got;
        const int32_t n = get_num_msg();
        size_t starts = 0;
        for (int32_t mi = 0; mi < n; ++mi) {
            quenta_msg_st m;
            ASSERT_EQ(get_msg(mi, &m), mi);
            if (m.msg_type != MCTRL_MT_PTU || m.opoint != MCTRL_OPOINT_CPU0) continue;
            starts += m.mt_ptu.start_of_trace;
            if (m.mt_ptu.subtype != MCTRL_MSTP_SEQUENCE) continue;
            const uint32_t last = m.mt_ptu.mstp_sequence.last;
            for (uint32_t a = m.mt_ptu.mstp_sequence.first; a <= last && got.size() <= rec.expected.size();
                 a += rec.program.at(a).size)
                got.emplace_back(a, m.time_r);
        }
        EXPECT_EQ(starts, 1u) << "the first IPA starts the trace";
        int bad = 0;
        for (size_t k = 0; k < got.size() && k < rec.expected.size() && bad < 5; ++k) {
            if (got[k].first == rec.expected[k].addr && got[k].second == rec.expected[k].time) continue;
            ++bad;
            ADD_FAILURE() << "instruction " << k << ": got " << std::hex << got[k].first << std::dec << " t "
                          << got[k].second << ", want " << std::hex << rec.expected[k].addr << std::dec << " t "
                          << rec.expected[k].time;
        }
        EXPECT_EQ(got.size(), rec.expected.size());
    }
    lib.elf_file_unload_all();
    lib.clear();
}

}  // namespace
