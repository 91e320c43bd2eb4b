// Trace-setting encodings shared by the back-ends of every generation: the field-level
// operations work on the image array directly, with the generation as a parameter
// where the encodings differ and the selectors of the block in the register structs
// (the first and second generation share one register map, the third generation and
// RC1 have their own). Not part of the model's interface.
#pragma once

#include <cstdint>

#include "mcds_config_regs.h"
#include "mcds_regs_a1g2g_mcds.h"
#include "mcds_regs_a3g.h"

namespace mcr_trace {

enum class Gen { A1g, A2g, A3g };

// ---- register fields ----
inline uint32_t resetValue(uint16_t sel) { return mcds_reg_mod_reset_value[sel]; }
// Reset value in the register map of a generation (the third generation and RC1 have their own).
inline uint32_t resetValue(Gen gen, uint16_t sel)
{
    return gen == Gen::A3g ? mcdsxp_reg_mod_reset_value[sel] : mcds_reg_mod_reset_value[sel];
}
inline evt_eiq_et eiqGet(const uint32_t* r, uint16_t sel, uint8_t n)
{
    return static_cast<evt_eiq_et>((r[sel] >> (2u * n)) & 3u);
}
inline void eiqSet(uint32_t* r, uint16_t sel, uint8_t n, evt_eiq_et v)
{
    const uint32_t shift = 2u * n;
    r[sel] = (r[sel] & ~(3u << shift)) | ((static_cast<uint32_t>(v) & 3u) << shift);
}
// Action slot k (bits 8k+7..8k) of an action register.
inline uint32_t slotGet(const uint32_t* r, uint16_t sel, unsigned k) { return (r[sel] >> (8u * k)) & 0xFFu; }
inline void slotClear(uint32_t* r, uint16_t sel, unsigned k) { r[sel] &= ~(0xFFu << (8u * k)); }
inline void slotOr(uint32_t* r, uint16_t sel, unsigned k, uint32_t code) { r[sel] |= (code & 0xFFu) << (8u * k); }

// ---- trigger actions in action slots ----
// Action of a trace-recording slot holding slot_value, code being the slot's own code.
inline mctrl_tgact_et slotAction(uint32_t slot_value, uint32_t code)
{
    if (slot_value == 0) return MCTRL_TGACT_DISABLED;
    return slot_value == code ? MCTRL_TGACT_TRACE_REC : MCTRL_TGACT_COMPLEX;
}

// Time-stamp part of a decoded trigger: WATCHPOINT with the code is WP_WITH_TS.
inline mctrl_tgact_et applyTimestamp(mctrl_tgact_et tgact, uint32_t ts_value, uint32_t ts_code)
{
    if (tgact == MCTRL_TGACT_WATCHPOINT) {
        if (ts_value == 0) return MCTRL_TGACT_WATCHPOINT;
        return ts_value == ts_code ? MCTRL_TGACT_WP_WITH_TS : MCTRL_TGACT_COMPLEX;
    }
    if (tgact == MCTRL_TGACT_TIMESTAMP && ts_value != ts_code) return MCTRL_TGACT_COMPLEX;
    return tgact;
}

// Whether a trigger action shows in a watchpoint record.
inline bool watchpShown(mctrl_tgact_et tgact)
{
    return tgact == MCTRL_TGACT_TRACE_REC || tgact == MCTRL_TGACT_WATCHPOINT || tgact == MCTRL_TGACT_WP_WITH_TS;
}

// ---- value sets ----
bool tgactIsMember(mctrl_tgact_et v);
bool statecdtnIsMember(mctrl_statecdtn_et v);
bool rangeCtrlIsMember(mctrl_range_et v);
bool obdtmIsMember(mctrl_obdtm_et v);
bool rqdopIsMember(mctrl_rqdop_et v);
bool obdtmIsWrite(mctrl_obdtm_et v);
bool obdtmIsRead(mctrl_obdtm_et v);

// ---- trigger actions ----
// Watchpoint action register of a trigger driven by event register evt_reg_index.
mctrl_tgact_et tgactWpGet(const uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index);
void tgactWpSet(uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact);

// One fixed trigger: event register, watchpoint action register, trace-recording slot.
struct FixedTrig {
    uint16_t evt;
    uint32_t evt_on;
    uint16_t act;
    uint32_t act_on;
    uint16_t slot_reg;
    unsigned slot;
    uint32_t slot_code;
};
extern const FixedTrig TG_RESET;
extern const FixedTrig TG_OCDS_SUS;
extern const FixedTrig TG_SPB_BUS_ERR;
extern const FixedTrig TG_SRI_BUS_ERR;
// Actions a fixed-trigger setter takes: DISABLED, TRACE_REC, WATCHPOINT, COMPLEX.
bool fixedTrigActionAccepted(mctrl_tgact_et tgact);
void fixedTrigWrite(uint32_t* r, const FixedTrig& t, mctrl_tgact_et tgact);
// (E, W, S) decoding shared by the bus-error and OCDS-suspend triggers.
mctrl_tgact_et fixedTrigRead(const uint32_t* r, const FixedTrig& t);
mctrl_tgact_et resetTrigRead(const uint32_t* r);

// ---- status trace ----
struct DcuRegs {
    uint16_t evt;  // 0xFFFF: none
    uint32_t evt_on;
    uint16_t act;
    uint32_t act_on;
};
void dcuWrite(uint32_t* r, const DcuRegs& d, mctrl_dienc_et dienc);
mctrl_dienc_et dcuRead(const uint32_t* r, const DcuRegs& d);
inline bool dciencIsMember(mctrl_dienc_et v)
{
    return v == MCTRL_DIENC_DISABLED || v == MCTRL_DIENC_ENABLED || v == MCTRL_DIENC_COMPLEX;
}

// ---- data trace qualification ----
// Address qualification of a block with three range comparators (bound r at
// bnd0 + 2r, range r at rng0 + 2r) and qualifiers eiq0 + r and eiq_state.
struct AddrQualiRegs {
    uint16_t evt;
    uint16_t bnd0;
    uint16_t rng0;
    uint8_t eiq0;
    uint8_t eiq_state;
};
void addrQualiSetRanges(uint32_t* r, const AddrQualiRegs& q, const pelra_dtu_ctrl_tq_st* tq);
// Decodes ranges and state of a non-zero event register (nothing when it is 0).
void addrQualiGet(const uint32_t* r, const AddrQualiRegs& q, pelra_dtu_ctrl_tq_st* tq);

struct MasterRegs {
    uint16_t msk;
    uint16_t bnd;
    uint16_t rng;
    uint16_t evt;
    uint8_t eiq;
};
void masterQualiSet(uint32_t* r, Gen gen, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq);
void masterQualiGet(const uint32_t* r, Gen gen, const MasterRegs& m, pelra_dtu_ctrl_tq_st* tq);
bool busmaAvailable(Gen gen, mctrl_busma_et busma);
// Third generation and RC1: bus master with sub-channel, virtual machine and access
// qualifier in one comparator (the master qualifier must read EIQ_IGNORED before the set).
void masterQualiSetA3g(uint32_t* r, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq);
void masterQualiGetA3g(const uint32_t* r, const MasterRegs& m, pelra_dtu_ctrl_tq_st* tq);

// Trace-mode action registers: write data, write address, read data, read address
// (0xFFFF: the block has none).
struct ObdtmRegs {
    uint16_t wdat;
    uint16_t wadr;
    uint16_t rdat;
    uint16_t radr;
};
void obdtmWrite(uint32_t* r, const ObdtmRegs& a, mctrl_obdtm_et obdtm, uint32_t on_value);
// The mode whose pattern the registers show (each 0 or on_value), else COMPLEX.
mctrl_obdtm_et obdtmRead(const uint32_t* r, const ObdtmRegs& a, uint32_t on_value);
// Trace mode and qualification of a POB from its four action registers (from act2 on):
// each holds off, the range value 0xC6 or a program-trace-qualified value (0xC80000,
// 0xC800C6); the range control of the first data range tells IN from OUT-OF. With
// legacy_off the second generation's 0xCF and 0xCF000000 read as off too.
void pobObdtmRead(const uint32_t* r, uint16_t act2, bool legacy_off, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                  mctrl_rqdop_et* rqdop);
// Mode from the enabled flags of the four registers; COMPLEX when no mode matches.
mctrl_obdtm_et obdtmFromPattern(bool wdat, bool wadr, bool rdat, bool radr, bool has_rdat);

// ---- data triggers ----
struct TrigRegs {
    uint16_t abnd;
    uint16_t arng;
    bool dwidth64;
    uint16_t dmsk;
    uint16_t dsgn;
    uint16_t dbnd;
    uint16_t drng;
    uint16_t evt;
    uint8_t eiq_a;
    uint8_t eiq_d;
    uint8_t eiq_stdsw;
    uint32_t evt_mask;
};
void dtuGetTrig(const uint32_t* r, const TrigRegs& t, pelra_dtu_ctrl_trig_st* ct);
void dtuSetTrig(uint32_t* r, const TrigRegs& t, const pelra_dtu_ctrl_trig_st* ct);
struct AcctpRegs {
    uint16_t bnd;
    uint16_t rng;
    uint16_t msk;
};
void busAcctpGet(const uint32_t* r, Gen gen, const AcctpRegs& a, pelra_dtu_ctrl_trig_st* ct);
// Access type and IP condition (qualifier eiq_ip of evt) of an active POB data trigger
// (second generation and later: the access pulses in bits 13..12, on the third
// generation and RC1 in bits 14..13).
void pobTrigAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     const pelra_dtu_ctrl_trig_st* ct);
void pobTrigAcctpGet(const uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     pelra_dtu_ctrl_trig_st* ct);
void busAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, const pelra_dtu_ctrl_trig_st* ct);

// ---- record checks (null: accepted; else a text naming the refused field) ----
enum class Block { Spb, Sri, Pob };
const char* checkTq(Gen gen, Block block, const pelra_dtu_ctrl_tq_st* tq);
const char* checkTrig(Block block, bool dwidth64, const pelra_dtu_ctrl_trig_st* ct);
const char* checkPtu(const pelra_ptu_ctrl_st* ptu);
const char* checkStdsw(const mcr_dtu_ctrl_stdsw_st* ctrl);

// ---- program trace ----
struct PtuRegs {
    uint16_t q;
    uint32_t q_base;
    uint8_t q_ifsd;
    uint8_t q_range0;
    uint8_t q_state;
    uint32_t q_mask;
    uint16_t fl;
    uint16_t fu;
    uint16_t in;
    uint32_t v;
    uint32_t f;
    uint16_t t;
    uint32_t t_base;
    uint8_t t_range;
    uint8_t t_state;
    uint16_t w;
    uint8_t w_evt;
    uint16_t s;
    uint32_t s_code;
    uint16_t ip_bnd0 = RS_MCDS_TCXIPBND0;  // first IP comparator (bound, range pairs follow)
};
extern const PtuRegs PTU_A1G;
extern const PtuRegs PTU_A2G;
extern const PtuRegs PTU_A3G;
void ptuSetPtm(uint32_t* r, const PtuRegs& p, uint32_t adder, mctrl_pobptm_et pobptm, bool ifsd);
mctrl_pobptm_et ptuGetPtm(const uint32_t* r, const PtuRegs& p, uint32_t adder);
void ptuSetIpQuali(uint32_t* r, const PtuRegs& p, uint32_t adder, const pelra_ptu_ctrl_st* ptu);
void ptuGetIpQuali(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu);
// Range and state of the IP trigger; false when the trigger is off, or not one this
// model writes (then ptu->tgact is COMPLEX): nothing more to decode.
bool ptuGetIpTrigRange(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu);
// Everything of the IP trigger but the trace-recording slot.
void ptuSetIpTrig(uint32_t* r, const PtuRegs& p, uint32_t adder, const pelra_ptu_ctrl_st* ptu);

// Compact function trace of a POB: flow, function and instruction action registers,
// the event register of the static form and the function action that selects it.
struct CftRegs {
    uint16_t flow;
    uint16_t func;
    uint16_t instr;
    uint16_t evt_static;
    uint32_t func_static;
    uint16_t cft = RS_MCDS_TCXCFT;
};
// Whether the POB at adder traces functions only; then the static flag and the two
// factors of MCDS_TCxCFT (the outputs are left alone otherwise).
bool cftConfigGet(const uint32_t* r, const CftRegs& c, uint32_t adder, bool* cft_static, uint16_t* shrt_fct,
                  uint16_t* vshrt_fct);

// ---- software-task qualification ----
constexpr uint32_t STDSW_TASK_ADDR = 0x8FE71000;
void stdswWriteTask(uint32_t* r, Gen gen, uint32_t num_cpus, const mctrl_stdsw_task_st* task);
// True when the image carries the task pattern; then *task holds the task.
bool stdswReadTask(const uint32_t* r, Gen gen, mctrl_stdsw_task_st* task);
void stdswSetAddrQuali(uint32_t* r, const pelra_dtu_ctrl_tq_st* tq);
void stdswGetAddrQuali(const uint32_t* r, pelra_dtu_ctrl_tq_st* tq);
mcr_bob_sri_config_et sriConfigKind(const uint32_t* r, uint32_t bob_index);

}  // namespace mcr_trace
