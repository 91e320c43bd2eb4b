// Trace through quenta_decode under every kind of configuration.
//
// Control bytes:
//   [0] configuration: 0 TC27x (first generation), 1 TC39x (second), 2 TC38x (miniMCDS),
//       3 TC49x (third generation, two MCDS instances), 4 TC49aa A-step, 5 RC1 (modulo 6)
//   [1] bits 1..0 record buffer (stop when full, circular, FIFO with gaps, FIFO that
//       halts), bit 2 trace blocks instead of a trace-memory image, bits 4..3 buffer size
//       (16 KiB << n)
//   [2] bits 1..0 decoding mode (single, raw, continued; 3 is single), bits 7..4 number of
//       continued pieces less one
//   [3] bits 1..0 multiplexer values (third generation and RC1)
// The rest is the trace, taken in whole KiB (blocks). After the decoding, the display is
// switched (a re-analysis of the kept messages).
//
// Laws: the shown messages never outnumber the low-level ones; the raw view of every shown
// message stays inside its fields; the record of a shown message carries its index, its
// neighbours of the same point lie on the right side of it, and every text of its row ends
// inside its buffer (the sanitizers check the reads).
//
// First, second and third generation go through quenta_set_mcdsconfig with records their
// models build. RC1, whose configuration back-end this build lacks, gets a configuration
// model of the tests in place of the library's. A configuration is set up again only when
// the choice changes from the previous input (setting one up is the slow part);
// quenta_clear starts every input's decoding afresh.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fake_config_regs.h"
#include "fuzz_input.h"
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

// A record of a model with CPU0 traced, the record buffer and the multiplexers.
bool configureByRecord(unsigned kind, mctrl_recbuf_et mode, uint32_t size_kb, uint32_t mux)
{
    CMcdsConfigRegsA1g a1g;
    CMcdsConfigRegsA2g a2g;
    CMcdsConfigRegsMm mm;
    CMcdsConfigRegsA3g a3g;
    CMcdsConfigRegs* m = &a1g;
    uint32_t type = TC27X;
    mctrl_recbuf_mem_type_et mem = MCTRL_RECBUF_XTM;
    uint32_t base = 0;
    if (kind == 1) {
        m = &a2g;
        type = TC39X_B;
    } else if (kind == 2) {
        m = &mm;
        type = TC38X;
        mem = MCTRL_RECBUF_TRAM;
    } else if (kind >= 3) {
        m = &a3g;
        type = kind == 3 ? TC49X : TC49AA_A;
        mem = MCTRL_RECBUF_RAM;
        base = 0x90040000;
    }
    m->init(type);
    m->init_regs();
    m->allocate_ob(MCTRL_OPOINT_CPU0);
    const mctrl_recbuf_ctrl_st rb = {0, size_kb, base, mode, MCTRL_TRITRA_END, mem};
    m->set_recbuf(&rb);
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
    f->pob[0] = MCTRL_OPOINT_CPU0;
    delete Mcr;
    Mcr = f;
    Mdm.init(type, nullptr);
    Mhd.rebind_configuration();
}

void checkShown()
{
    const int32_t num = quenta_get_num_msg();
    if (num < 0 || static_cast<uint32_t>(num) > Mhd.get_num_ll_msg()) orvo_fuzz::fail("more shown than decoded messages");
    mcds_tdr_msg_str_st tms;
    for (int32_t mi = 0; mi < num && mi < 64; ++mi) {
        Mhd.get_tdr_msg_str(static_cast<unsigned>(mi), &tms);
        if (tms.tdr_msg[sizeof tms.tdr_msg - 1] != '\0' || tms.tdr_raw[sizeof tms.tdr_raw - 1] != '\0')
            orvo_fuzz::fail("raw view outside its fields");
        quenta_msg_st rec;
        if (quenta_get_msg(mi, &rec) != mi || rec.index != static_cast<uint32_t>(mi))
            orvo_fuzz::fail("record of a shown message without its index");
        quenta_msg_st other;
        const int32_t next = quenta_get_next_msg(&rec, &other);
        if (next != -1 && (next <= mi || next >= num)) orvo_fuzz::fail("next message not after the record");
        const int32_t previous = quenta_get_previous_msg(&rec, &other);
        if (previous != -1 && (previous >= mi || previous < 0)) orvo_fuzz::fail("previous message not before the record");
        for (const quenta_msg_str_option_et mso : {QUENTA_MSO_BSCMAT, QUENTA_MSO_COMMENT}) {
            quenta_msg_str_st ms;
            const uint32_t lines = quenta_get_msg_str(&rec, mso, 0, &ms);
            if (mso == QUENTA_MSO_COMMENT && lines > 1) quenta_get_msg_str(&rec, mso, lines - 1, &ms);
            const mcd_char_t* const texts[] = {ms.time_a, ms.time_r, ms.ticks, ms.opoint, ms.origin, ms.operation,
                                               ms.addr, ms.data, ms.trace_state, ms.symbol, ms.symbol_offset,
                                               ms.comment, ms.stream_state, ms.cft, ms.tdr_msg, ms.tdr_addr,
                                               ms.tdr_len, ms.tdr_msg_head};
            for (const mcd_char_t* t : texts)
                if (t == nullptr || std::strlen(t) > (1u << 20)) orvo_fuzz::fail("row text missing or unbounded");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const unsigned kind = in.u8() % 6;
    const uint8_t buffer = in.u8();
    const uint8_t how = in.u8();
    const uint8_t mux_sel = in.u8() & 3;
    const mctrl_recbuf_et mode = kModes[buffer & 3];
    const bool mtsc = (buffer & 4) != 0;
    const uint32_t size_kb = 16u << ((buffer >> 3) & 3);
    const quenta_decoding_mode_et modes[4] = {QUENTA_DM_SINGLE, QUENTA_DM_RAW, QUENTA_DM_CONT, QUENTA_DM_SINGLE};
    const quenta_decoding_mode_et decoding_mode = modes[how & 3];
    const size_t pieces = 1 + (how >> 4);
    const uint32_t mux = mux_sel * 0x05050505u;

    static uint32_t last_key = 0xFFFFFFFFu;
    const uint32_t key = kind | (buffer & 0x1Fu) << 8 | static_cast<uint32_t>(mux_sel) << 16;
    if (key != last_key) {
        last_key = 0xFFFFFFFFu;
        if (kind < 5) {
            if (!configureByRecord(kind, mode, size_kb, mux)) return 0;
        } else {
            configureByModel(RC1B3, mode, size_kb, mux);
        }
        last_key = key;
    }

    const size_t kb = (in.rest_size() + 1023) / 1024;
    if (kb == 0) return 0;
    std::vector<uint8_t> trace(kb * 1024, 0);
    std::copy(in.rest(), in.rest() + in.rest_size(), trace.begin());
    const mctrl_trace_data_format_et tdf = mtsc ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR;

    quenta_clear();
    const size_t step = decoding_mode == QUENTA_DM_CONT ? (kb + pieces - 1) / pieces : kb;
    for (size_t at = 0; at < kb; at += step) {
        quenta_decode(trace.data() + at * 1024, static_cast<uint32_t>(std::min(step, kb - at)), tdf, decoding_mode);
        checkShown();
    }
    quenta_decode(nullptr, 0, MCTRL_TDF_KEEP, decoding_mode == QUENTA_DM_RAW ? QUENTA_DM_SINGLE : QUENTA_DM_RAW);
    checkShown();
    return 0;
}
