// Second-generation back-end: trace settings of its own: trace-recording requests
// of the POBs, OCDS suspend trigger, data trace of the POBs, record of the SRI data
// trigger.
#include <cstring>

#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// Selects the second-generation behaviour inside the shared trace helpers.
constexpr Gen GEN = Gen::A2g;

// Data trace qualification
constexpr uint32_t RV_TCACT_DTU[3] = {0xC6, 0xC80000, 0xC800C6};  // range, PQ only, PQ or range

// Data triggers
constexpr uint32_t POB_TRIG_CODE = 0xC4;
constexpr uint32_t RV_TCEVT4_MASK = 0xCFB0F3FF;

// Trace-recording requests of the POBs towards the MCX
constexpr uint32_t RV_MCXEVT1_POB_REQUESTS = 0xFFDDDDFD;
constexpr uint32_t RV_TCACT19_TG_DTU = 0xC4;
constexpr uint32_t RV_TCACT19_TG_PTU = 0xC5;

// Builds a POB's trigger register set by adding the POB's adder to POB 0's register selectors.
TrigRegs trigRegsPob(uint32_t adder)
{
    const uint16_t a = static_cast<uint16_t>(adder);
    return {static_cast<uint16_t>(RS_MCDS_TCXEABND5 + a), static_cast<uint16_t>(RS_MCDS_TCXEARNG5 + a), true,
            static_cast<uint16_t>(RS_MCDS_TCXWDMSK0 + a), static_cast<uint16_t>(RS_MCDS_TCXWDSGN0 + a),
            static_cast<uint16_t>(RS_MCDS_TCXWDBND0 + a), static_cast<uint16_t>(RS_MCDS_TCXWDRNG0 + a),
            static_cast<uint16_t>(RS_MCDS_TCXEVT4 + a), 8, 9, 14, RV_TCEVT4_MASK};
}
}  // namespace

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et CMcdsConfigRegsA2g::mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const
{
    // Slot 0 of TCXACT19 is the PTU request and slot 1 the DTU request. With MCXEVT1 at reset, a
    // zero TCXACT19 means disabled and anything else COMPLEX.
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT19 + mGetRsAdderPob(pob_index));
    const uint32_t evt1 = mMcdsReg[RS_MCDS_MCXEVT1];
    if (evt1 == resetValue(RS_MCDS_MCXEVT1)) return mMcdsReg[sel] == 0 ? MCTRL_TGACT_DISABLED : MCTRL_TGACT_COMPLEX;
    if (evt1 != RV_MCXEVT1_POB_REQUESTS) return MCTRL_TGACT_COMPLEX;
    return dtu_not_ptu ? slotAction(slotGet(mMcdsReg, sel, 1), RV_TCACT19_TG_DTU)
                       : slotAction(slotGet(mMcdsReg, sel, 0), RV_TCACT19_TG_PTU);
}

// Only this unit's slot is cleared, and a code is written only for TRACE_REC. MCXEVT1 is not
// touched here.
void CMcdsConfigRegsA2g::mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact)
{
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT19 + mGetRsAdderPob(pob_index));
    const unsigned slot = dtu_not_ptu ? 1 : 0;
    slotClear(mMcdsReg, sel, slot);
    if (tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, sel, slot, dtu_not_ptu ? RV_TCACT19_TG_DTU : RV_TCACT19_TG_PTU);
}

void CMcdsConfigRegsA2g::set_tg_ocds_sus(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the OCDS suspend trigger";
        return;
    }
    mAcceptSetting();
    // The recording slot is cleared before the action is looked at, also for COMPLEX.
    slotClear(mMcdsReg, TG_OCDS_SUS.slot_reg, TG_OCDS_SUS.slot);
    // With the IFSD FIFO buffer the OCDS suspend trigger is always written as disabled.
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) tgact = MCTRL_TGACT_DISABLED;
    fixedTrigWrite(mMcdsReg, TG_OCDS_SUS, tgact);
}

void CMcdsConfigRegsA2g::get_tg_ocds_sus(mctrl_tgact_et* tgact)
{
    // A COMPLEX result is upgraded to TRACE_REC when MCXEVT15, MCXACT8 and slot 0 of MCXACT29 hold
    // the recording pattern. No watchpoint info is set for COMPLEX.
    mctrl_tgact_et t = fixedTrigRead(mMcdsReg, TG_OCDS_SUS);
    if (t == MCTRL_TGACT_COMPLEX && mMcdsReg[RS_MCDS_MCXEVT15] == 0xFFFFFFFE && mMcdsReg[RS_MCDS_MCXACT8] == 0xCA &&
        slotGet(mMcdsReg, RS_MCDS_MCXACT29, 0) == 0xCA)
        t = MCTRL_TGACT_TRACE_REC;
    *tgact = t;
    if (t == MCTRL_TGACT_COMPLEX) return;
    mSetOcdsSusWatchp(t);
}

// ---------------------------------------------------------------------------
// Data triggers
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct)
{
    // The action is decoded first; the watchpoint comment is built afterwards into this BOB's
    // buffer, under watchpoint slot 4 plus the BOB index.
    mBobSriDtuGetTrigAction(bob_index, ct);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_bob_sri_opoint(bob_index, &op);
    mcr_watchp_info_st* w = mGetWatchpInfo(op, 4 + bob_index);
    if (w == nullptr) return;
    char* buf = mWatchpCommentBobSriDtu[bob_index];
    const bool otgb = op == MCTRL_OPOINT_OTGB;
    if (watchpShown(ct->tgact)) {
        // The OTGB point prints its data compare into 32 bytes; other points get 64.
        if (otgb) mctrl_data_comp_string_printf(buf, 32, &ct->dr, 127, 127);
        else mPrintCtrlTrigData(buf, ct, 64);
    }
    mSetTrigWatchp(w, ct->tgact, op, otgb ? "Trig OTGB" : "Trig SRI Data", buf);
}

void CMcdsConfigRegsA2g::mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    dtuGetTrig(mMcdsReg, t, ct);
    const AcctpRegs ac = {static_cast<uint16_t>(RS_MCDS_TCXACBND1 + adder), static_cast<uint16_t>(RS_MCDS_TCXACRNG1 + adder),
                          static_cast<uint16_t>(RS_MCDS_TCXACMSK1 + adder)};
    // The access-type comparators are read only when the event register is nonzero, matching what
    // mPobDtuSetTrig writes.
    if (mMcdsReg[t.evt] != 0) pobTrigAcctpGet(mMcdsReg, GEN, ac, t.evt, 5, ct);
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT18 + adder), 4);
    const mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, true);
    // The register action, watchpoint action and MCX request are merged, then the timestamp slot
    // in TCXACT23 is applied on top.
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx),
                               slotGet(mMcdsReg, static_cast<uint16_t>(RS_MCDS_TCXACT23 + adder), 1), POB_TRIG_CODE);
    mPobDtuSetTrigWatchp(pob_index, ct);
}

void CMcdsConfigRegsA2g::mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    // A COMPLEX action or access type leaves every register untouched.
    if (ct->tgact == MCTRL_TGACT_COMPLEX || ct->acctp == MCTRL_ACCTP_COMPLEX) return;
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    mPobSetTgactMcx(pob_index, true, ct->tgact);
    dtuSetTrig(mMcdsReg, t, ct);
    const uint16_t msk = static_cast<uint16_t>(RS_MCDS_TCXACMSK1 + adder);
    const uint16_t bnd = static_cast<uint16_t>(RS_MCDS_TCXACBND1 + adder);
    const uint16_t rng = static_cast<uint16_t>(RS_MCDS_TCXACRNG1 + adder);
    // With a zero event register the comparators go back to reset. The mask is zeroed instead when
    // the POB has no CPU pipeline point.
    if (mMcdsReg[t.evt] != 0) {
        pobTrigAcctpSet(mMcdsReg, GEN, {bnd, rng, msk}, t.evt, 5, ct);
    } else {
        mMcdsReg[bnd] = resetValue(bnd);
        mMcdsReg[rng] = resetValue(rng);
        mMcdsReg[msk] = mPobOpointIsCpu[pob_index] ? resetValue(msk) : 0;
    }
    const uint16_t ts = static_cast<uint16_t>(RS_MCDS_TCXACT23 + adder);
    // The timestamp slot is cleared and then set only for WP_WITH_TS or TIMESTAMP.
    slotClear(mMcdsReg, ts, 1);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP) slotOr(mMcdsReg, ts, 1, POB_TRIG_CODE);
    mSetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT18 + adder), 4, ct->tgact);
}

// ---------------------------------------------------------------------------
// Data trace qualification and whole controls
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const uint16_t evt = static_cast<uint16_t>(RS_MCDS_TCXEVT6 + a);
    // The event register is set to all ones before the ranges are written.
    mMcdsReg[evt] = 0xFFFFFFFF;
    // Disabled data trace resets the six registers starting at TCXEABND0 and access comparator 0.
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) {
        for (uint16_t i = 0; i < 6; ++i) mRegSetResetValue(static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a + i));
        mRegSetResetValue(static_cast<uint16_t>(RS_MCDS_TCXACMSK0 + a));
        mRegSetResetValue(static_cast<uint16_t>(RS_MCDS_TCXACBND0 + a));
        mRegSetResetValue(static_cast<uint16_t>(RS_MCDS_TCXACRNG0 + a));
        return;
    }
    mMcdsReg[RS_MCDS_TCXACMSK0 + a] = 0x3000;
    mMcdsReg[RS_MCDS_TCXACBND0 + a] = 0x1000;
    mMcdsReg[RS_MCDS_TCXACRNG0 + a] = 0x2000;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    // A pipeline point adds bit 14 to mask 0. Otherwise bit 14 is cleared in all four masks.
    if (mcr_internal::opointIsCpuPipeline(op)) {
        mMcdsReg[RS_MCDS_TCXACMSK0 + a] |= 0x4000;
    } else {
        const uint16_t msks[4] = {RS_MCDS_TCXACMSK0, RS_MCDS_TCXACMSK1, RS_MCDS_TCXACMSK2, RS_MCDS_TCXACMSK3};
        for (uint16_t m : msks) mMcdsReg[m + a] &= ~0x4000u;
    }
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a), static_cast<uint16_t>(RS_MCDS_TCXEARNG0 + a),
                              6, 14};
    addrQualiSetRanges(mMcdsReg, aq, tq);
}

void CMcdsConfigRegsA2g::mPobDtuSetMasterQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const uint16_t evt = static_cast<uint16_t>(RS_MCDS_TCXEVT6 + a);
    const uint16_t msk = static_cast<uint16_t>(RS_MCDS_TCXACMSK0 + a);
    const uint16_t bnd = static_cast<uint16_t>(RS_MCDS_TCXACBND0 + a);
    const uint16_t rng = static_cast<uint16_t>(RS_MCDS_TCXACRNG0 + a);
    masterQualiSet(mMcdsReg, GEN, {msk, bnd, rng, evt, 10}, tq);
    // Disabled data trace also disables equation 10 of the event register.
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) eiqSet(mMcdsReg, evt, 10, EIQ_DISABLED);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    // The access kind is forced only for a CPU pipeline point with a concrete mode.
    if (!mcr_internal::opointIsCpuPipeline(op) || tq->obdtm == MCTRL_OBDTM_DISABLED || tq->obdtm == MCTRL_OBDTM_COMPLEX) return;
    // The comparator now selects the access kind alone and must pass directly: left
    // inverted from an EXCLUDE request it would suppress the POB's whole data trace.
    eiqSet(mMcdsReg, evt, 10, EIQ_DIRECT);
    if (obdtmIsWrite(tq->obdtm)) {
        mMcdsReg[msk] = 0x5000;
        mMcdsReg[bnd] = 0x1000;
    } else if (obdtmIsRead(tq->obdtm)) {
        mMcdsReg[msk] = 0x6000;
        mMcdsReg[bnd] = 0x2000;
    } else {
        mMcdsReg[msk] = 0x7000;
        mMcdsReg[bnd] = 0x1000;
        mMcdsReg[rng] = 0x2000;
    }
}

// The action value is chosen from rqdop: PQ_ONLY picks entry 1, PQ_OR_IN and PQ_OR_OO pick entry
// 2, and all others entry 0.
void CMcdsConfigRegsA2g::mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop)
{
    if (obdtm == MCTRL_OBDTM_COMPLEX || rqdop == MCTRL_RQDOP_COMPLEX) return;
    uint32_t value = RV_TCACT_DTU[0];
    if (rqdop == MCTRL_RQDOP_PQ_ONLY) value = RV_TCACT_DTU[1];
    else if (rqdop == MCTRL_RQDOP_PQ_OR_IN || rqdop == MCTRL_RQDOP_PQ_OR_OO) value = RV_TCACT_DTU[2];
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_TCXACT2 + a), static_cast<uint16_t>(RS_MCDS_TCXACT3 + a),
                          static_cast<uint16_t>(RS_MCDS_TCXACT4 + a), static_cast<uint16_t>(RS_MCDS_TCXACT5 + a)};
    obdtmWrite(mMcdsReg, ot, obdtm, value);
}

void CMcdsConfigRegsA2g::mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                                        mctrl_rqdop_et* rqdop) const
{
    pobObdtmRead(mMcdsReg, static_cast<uint16_t>(RS_MCDS_TCXACT2 + mGetRsAdderPob(pob_index)), true, ar_data0_ctrl,
                 obdtm, rqdop);
}

// Decoding runs address ranges first, because the obdtm decode needs ar_data[0].ctrl, then master,
// mode and trigger. An index the device lacks returns the initialised control.
void CMcdsConfigRegsA2g::get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    if (pob_index >= get_num_pob() || pob_index >= 3) return;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const uint16_t evt = static_cast<uint16_t>(RS_MCDS_TCXEVT6 + a);
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a), static_cast<uint16_t>(RS_MCDS_TCXEARNG0 + a),
                              6, 14};
    addrQualiGet(mMcdsReg, aq, &dtu_ctrl->tq);
    const MasterRegs mq = {static_cast<uint16_t>(RS_MCDS_TCXACMSK0 + a), static_cast<uint16_t>(RS_MCDS_TCXACBND0 + a),
                           static_cast<uint16_t>(RS_MCDS_TCXACRNG0 + a), evt, 10};
    masterQualiGet(mMcdsReg, GEN, mq, &dtu_ctrl->tq);
    mPobDtuGetObdtm(pob_index, dtu_ctrl->tq.ar_data[0].ctrl, &dtu_ctrl->tq.obdtm, &dtu_ctrl->tq.rqdop);
    mPobDtuGetTrig(pob_index, &dtu_ctrl->trig);
}

// The checks run in order and the first refusal stops the call. PQ_ONLY writes zeroed address and
// master qualification, but the mode still uses the caller's obdtm and rqdop.
void CMcdsConfigRegsA2g::set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mPobIndexAccepted(pob_index)) return;
    if ((mSettingRefusal = checkTq(GEN, Block::Pob, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Pob, true, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    pelra_dtu_ctrl_tq_st none;
    std::memset(&none, 0, sizeof(none));
    const pelra_dtu_ctrl_tq_st* quali = dtu_ctrl->tq.rqdop == MCTRL_RQDOP_PQ_ONLY ? &none : &dtu_ctrl->tq;
    mPobDtuSetAddrQuali(pob_index, quali);
    mPobDtuSetMasterQuali(pob_index, quali);
    mPobDtuSetObdtm(pob_index, dtu_ctrl->tq.obdtm, dtu_ctrl->tq.rqdop);
    mPobDtuSetTrig(pob_index, &dtu_ctrl->trig);
}
