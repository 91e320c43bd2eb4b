// Feeds arbitrary trace to quenta_decode under every kind of configuration. The first bytes
// choose the configuration (first and second generation, miniMCDS, third generation,
// TC49aa A-step, RC1), its record buffer (stop when full, circular, FIFO with gaps, FIFO
// that halts), the multiplexer values, the trace layout and the decoding mode (single, raw,
// or continued in pieces); the rest is the trace. Any crash, sanitizer report or broken
// bound is a finding.
//
// First, second and third generation go through quenta_set_mcdsconfig with records their
// models build. RC1, whose configuration back-end this build lacks, gets a configuration
// model of the tests in place of the library's.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "fake_config_regs.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_config_regs_mm.h"
#include "orvo_lib_decoder.h"
#include "orvo_lib_decoder_internal.h"

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC38X = 0x00206083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA_A = 0x1021E083;
constexpr uint32_t RC1B3 = 0x00333083;

const mctrl_recbuf_et kModes[4] = {MCTRL_RECBUF_STOP_FULL, MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_FIFO_IFTG,
                                   MCTRL_RECBUF_FIFO_IFSD};

// A record of a model with CPU0 traced and the record buffer.
bool configureByRecord(unsigned kind, mctrl_recbuf_et mode, uint32_t size_kb, uint32_t mux)
{
    CMcdsConfigRegs* m = nullptr;
    CMcdsConfigRegsA1g a1g;
    CMcdsConfigRegsA2g a2g;
    CMcdsConfigRegsMm mm;
    CMcdsConfigRegsA3g a3g;
    uint32_t type = 0;
    mctrl_recbuf_mem_type_et mem = MCTRL_RECBUF_XTM;
    uint32_t base = 0;
    if (kind == 0) m = &a1g, type = TC27X;
    else if (kind == 1) m = &a2g, type = TC39X_B;
    else if (kind == 2) m = &mm, type = TC38X, mem = MCTRL_RECBUF_TRAM;
    else m = &a3g, type = kind == 3 ? TC49X : TC49AA_A, mem = MCTRL_RECBUF_RAM, base = 0x90040000;
    m->init(type);
    m->init_regs();
    m->allocate_ob(MCTRL_OPOINT_CPU0);
    const mctrl_recbuf_ctrl_st rb = {0, size_kb, base, mode, MCTRL_TRITRA_END, mem};
    m->set_recbuf(&rb);
    // The multiplexers as the trace may have been recorded with.
    if (kind >= 3) {
        m->set_reg(m->get_device_des()->addr_mcds + 0x14, mux);
        m->set_reg(m->get_device_des()->addr_mcds + 0x40014, mux >> 8);
    }
    const orvo_mcdsc_st* r = nullptr;
    if (!m->get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr) || r == nullptr) return false;
    return quenta_set_mcdsconfig(r, 0) == ORVO_RET_SUCCESS;
}

void configureByModel(uint32_t type, mctrl_recbuf_et mode, uint32_t size_kb, uint32_t mux)
{
    dctest::FakeConfigRegs* f = new dctest::FakeConfigRegs(type);
    f->recbuf = {0, size_kb, 0, mode, MCTRL_TRITRA_END, MCTRL_RECBUF_RAM};
    f->regs[0x14] = mux;
    f->regs[0x20] = mux >> 8;
    f->regs[0x40014] = mux >> 4;
    f->regs[0x40020] = mux >> 12;
    f->pob[0] = MCTRL_OPOINT_CPU0;
    delete Mcr;
    Mcr = f;
    Mdm.init(type, nullptr);
    Mhd.rebind_configuration();
}

void check(bool ok)
{
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    const unsigned kind = data[0] % 6;
    const mctrl_recbuf_et mode = kModes[data[1] & 3];
    const bool mtsc = (data[1] & 4) != 0;
    const uint32_t size_kb = 16u << ((data[1] >> 3) & 3);
    const unsigned dm = data[2] % 3;
    const unsigned pieces = 1 + (data[2] >> 4);
    const uint32_t mux = static_cast<uint32_t>(data[3] & 3) * 0x05050505u;
    data += 4;
    size -= 4;

    // Setting a configuration up is the slow part: it is repeated only when the choice
    // changes (quenta_clear below starts every input's decoding afresh).
    static uint32_t last_key = 0xFFFFFFFFu;
    const uint32_t key = kind | (data[-3] & 0x1F) << 8 | static_cast<uint32_t>(data[-1] & 3) << 16;
    if (key != last_key) {
        last_key = 0xFFFFFFFFu;
        if (kind < 5) {
            if (!configureByRecord(kind, mode, size_kb, mux)) return 0;
        } else {
            configureByModel(RC1B3, mode, size_kb, mux);
        }
        last_key = key;
    }

    // Whole KiB (or blocks) of trace.
    const size_t kb = (size + 1023) / 1024;
    if (kb == 0) return 0;
    std::vector<uint8_t> trace(kb * 1024, 0);
    std::copy(data, data + size, trace.begin());
    const mctrl_trace_data_format_et tdf = mtsc ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR;
    const quenta_decoding_mode_et modes[3] = {QUENTA_DM_SINGLE, QUENTA_DM_RAW, QUENTA_DM_CONT};
    const quenta_decoding_mode_et decoding_mode = modes[dm];

    quenta_clear();
    const size_t step = decoding_mode == QUENTA_DM_CONT ? (kb + pieces - 1) / pieces : kb;
    for (size_t at = 0; at < kb; at += step) {
        const uint32_t n = static_cast<uint32_t>(std::min(step, kb - at));
        quenta_decode(trace.data() + at * 1024, n, tdf, decoding_mode);
        const int32_t num = quenta_get_num_msg();
        check(num >= 0 && static_cast<uint32_t>(num) <= Mhd.get_num_ll_msg());
        const quenta_error_counter_st* ec = quenta_get_error_counter();
        check(ec != nullptr && ec->sum_of_all >= ec->wced);
        // The raw view of every shown message stays inside its fields.
        mcds_tdr_msg_str_st tms;
        for (int32_t mi = 0; mi < num && mi < 64; ++mi) Mhd.get_tdr_msg_str(static_cast<unsigned>(mi), &tms);
        char line[MCDS_MSG_TAB_LINE_SIZE];
        if (num > 0) Mhd.get_hl_decoder()->print_tdr_msg_to_tab_str(line, &tms);
    }
    // Switching the display analyses the kept messages again.
    quenta_decode(nullptr, 0, MCTRL_TDF_KEEP, decoding_mode == QUENTA_DM_RAW ? QUENTA_DM_SINGLE : QUENTA_DM_RAW);
    check(quenta_get_num_msg() >= 0);
    return 0;
}
