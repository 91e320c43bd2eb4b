// Second-generation back-end: trigger actions, status trace, data trace qualification
// and triggers, software-task qualification.
#include <cstdio>
#include <cstring>

#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
constexpr uint16_t NO_REG = 0xFFFF;
constexpr Gen GEN = Gen::A2g;

// Status trace
const DcuRegs DCU_SPB = {RS_MCDS_SPBEVT14, 0xFFFF7FFF, RS_MCDS_SPBACT0, 0xCE000000};
const DcuRegs DCU_SRI = {NO_REG, 0, RS_MCDS_SRIACT0, 0xAD000000};
constexpr uint32_t RV_TCEVT9_DCU_ON = 0xF7FFFFFF;
constexpr uint32_t RV_TCACT0_DCU_ON = 0xC9000000;

// Data trace qualification
const AddrQualiRegs AQ_SPB = {RS_MCDS_SPBEVT0, RS_MCDS_SPBEABND0, RS_MCDS_SPBEARNG0, 0, 14};
const MasterRegs MQ_SPB = {RS_MCDS_SPBACMSK0, RS_MCDS_SPBACBND0, RS_MCDS_SPBACRNG0, RS_MCDS_SPBEVT0, 8};
const ObdtmRegs OT_SPB = {RS_MCDS_SPBACT2, RS_MCDS_SPBACT3, RS_MCDS_SPBACT4, RS_MCDS_SPBACT5};
constexpr uint32_t RV_SPBACT_DTU_ON = 0xC0;
constexpr uint32_t RV_SRIACT_DTU_ON[2] = {0xCB, 0xCF};
constexpr uint32_t RV_TCACT_DTU[3] = {0xC6, 0xC80000, 0xC800C6};  // range, PQ only, PQ or range

// Data triggers
const TrigRegs TR_SPB = {RS_MCDS_SPBEABND3, RS_MCDS_SPBEARNG3, false, RS_MCDS_SPBWDMSK1, RS_MCDS_SPBWDSGN1,
                         RS_MCDS_SPBWDBND1, RS_MCDS_SPBWDRNG1, RS_MCDS_SPBEVT1, 3, 5, 14, 0xCFFBF33F};
const AcctpRegs AC_SPB = {RS_MCDS_SPBACBND1, RS_MCDS_SPBACRNG1, RS_MCDS_SPBACMSK1};
constexpr uint32_t SPB_TRIG_CODE = 0xC1;
constexpr uint32_t RV_SPBACT14_TS = 0x0000C100;
constexpr uint32_t SRI_TRIG_CODE[2] = {0xCA, 0xCE};
constexpr uint32_t POB_TRIG_CODE = 0xC4;
constexpr uint32_t RV_TCEVT4_MASK = 0xCFB0F3FF;

// Trace-recording requests of the POBs towards the MCX
constexpr uint32_t RV_MCXEVT1_POB_REQUESTS = 0xFFDDDDFD;
constexpr uint32_t RV_TCACT19_TG_DTU = 0xC4;
constexpr uint32_t RV_TCACT19_TG_PTU = 0xC5;

bool isCpuPipeline(mctrl_opoint_et op)
{
    const unsigned v = static_cast<unsigned>(op);
    return v >= 192 && v <= 207;
}

// Selector of a register of SRI block b: the SRI2 twin for b = 1.
TrigRegs trigRegsSri(uint32_t bob_index, uint32_t adder_bnd_rng)
{
    const uint16_t a = static_cast<uint16_t>(adder_bnd_rng);
    (void)bob_index;
    return {static_cast<uint16_t>(RS_MCDS_SRI1EABND3 + a), static_cast<uint16_t>(RS_MCDS_SRI1EARNG3 + a), true,
            static_cast<uint16_t>(RS_MCDS_SRI1WDMSK1 + a), static_cast<uint16_t>(RS_MCDS_SRI1WDSGN1 + a),
            static_cast<uint16_t>(RS_MCDS_SRI1WDBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1WDRNG1 + a),
            static_cast<uint16_t>(bob_index == 0 ? RS_MCDS_SRIEVT10 : RS_MCDS_SRIEVT14), 3, 4, 12, 0xFCFFEC3F};
}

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
// Index checks
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA2g::mPobIndexAccepted(uint32_t pob_index)
{
    if (pob_index < get_num_pob() && pob_index < 3) return true;
    mSettingRefusal = "pob_index: no such processor observation block on this device";
    return false;
}

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et CMcdsConfigRegsA2g::mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const
{
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT19 + mGetRsAdderPob(pob_index));
    const uint32_t evt1 = mMcdsReg[RS_MCDS_MCXEVT1];
    if (evt1 == resetValue(RS_MCDS_MCXEVT1)) return mMcdsReg[sel] == 0 ? MCTRL_TGACT_DISABLED : MCTRL_TGACT_COMPLEX;
    if (evt1 != RV_MCXEVT1_POB_REQUESTS) return MCTRL_TGACT_COMPLEX;
    return dtu_not_ptu ? slotAction(slotGet(mMcdsReg, sel, 1), RV_TCACT19_TG_DTU)
                       : slotAction(slotGet(mMcdsReg, sel, 0), RV_TCACT19_TG_PTU);
}

void CMcdsConfigRegsA2g::mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact)
{
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT19 + mGetRsAdderPob(pob_index));
    const unsigned slot = dtu_not_ptu ? 1 : 0;
    slotClear(mMcdsReg, sel, slot);
    if (tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, sel, slot, dtu_not_ptu ? RV_TCACT19_TG_DTU : RV_TCACT19_TG_PTU);
}

void CMcdsConfigRegsA2g::set_tg_reset(mctrl_tgact_et tgact)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the reset trigger";
        return;
    }
    mHasChanged = true;
    fixedTrigWrite(mMcdsReg, TG_RESET, tgact);
}

void CMcdsConfigRegsA2g::get_tg_reset(mctrl_tgact_et* tgact)
{
    *tgact = resetTrigRead(mMcdsReg);
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, MCR_WATCHP_MVIRT_RESET);
    mSetTrigWatchp(w, *tgact, MCTRL_OPOINT_MCDS, "Trig RESET", mWatchpInfoCommentReset);
    mcr_watchp_info_st* spb = mGetWatchpInfo(MCTRL_OPOINT_SPB, 2);
    if (w != nullptr && spb != nullptr) *spb = *w;
}

void CMcdsConfigRegsA2g::set_tg_ocds_sus(mctrl_tgact_et tgact)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the OCDS suspend trigger";
        return;
    }
    mHasChanged = true;
    // The recording slot is cleared before the action is looked at, also for COMPLEX.
    slotClear(mMcdsReg, TG_OCDS_SUS.slot_reg, TG_OCDS_SUS.slot);
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) tgact = MCTRL_TGACT_DISABLED;
    fixedTrigWrite(mMcdsReg, TG_OCDS_SUS, tgact);
}

void CMcdsConfigRegsA2g::get_tg_ocds_sus(mctrl_tgact_et* tgact)
{
    mctrl_tgact_et t = fixedTrigRead(mMcdsReg, TG_OCDS_SUS);
    if (t == MCTRL_TGACT_COMPLEX && mMcdsReg[RS_MCDS_MCXEVT15] == 0xFFFFFFFE && mMcdsReg[RS_MCDS_MCXACT8] == 0xCA &&
        slotGet(mMcdsReg, RS_MCDS_MCXACT29, 0) == 0xCA)
        t = MCTRL_TGACT_TRACE_REC;
    *tgact = t;
    if (t == MCTRL_TGACT_COMPLEX) return;
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 4);
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    w->opoint = MCTRL_OPOINT_MCDS;
    w->oper = "Trig OCDS Suspend";
    if (t == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

void CMcdsConfigRegsA2g::set_bob_spb_tg_bus_err(mctrl_tgact_et tgact)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the bus error trigger";
        return;
    }
    mHasChanged = true;
    fixedTrigWrite(mMcdsReg, TG_SPB_BUS_ERR, tgact);
}

void CMcdsConfigRegsA2g::get_bob_spb_tg_bus_err(mctrl_tgact_et* tgact)
{
    if (get_num_bob_spb() == 0) return;
    *tgact = fixedTrigRead(mMcdsReg, TG_SPB_BUS_ERR);
    mSetTrigWatchp(mGetWatchpInfo(MCTRL_OPOINT_SPB, 3), *tgact, MCTRL_OPOINT_SPB, "Trig SPB Error",
                   "SPB Error Trigger");
}

void CMcdsConfigRegsA2g::set_bob_sri_tg_bus_err(mctrl_tgact_et tgact)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (mNumBobSri == 0) {
        mSettingRefusal = "No SRI bus observation block on this device";
        return;
    }
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the bus error trigger";
        return;
    }
    mHasChanged = true;
    fixedTrigWrite(mMcdsReg, TG_SRI_BUS_ERR, tgact);
}

void CMcdsConfigRegsA2g::get_bob_sri_tg_bus_err(mctrl_tgact_et* tgact)
{
    if (mNumBobSri == 0) return;
    *tgact = fixedTrigRead(mMcdsReg, TG_SRI_BUS_ERR);
    mSetTrigWatchp(mGetWatchpInfo(MCTRL_OPOINT_SRI, 7), *tgact, MCTRL_OPOINT_SRI, "Trig SRI Error",
                   "SRI Error Trigger");
}

// ---------------------------------------------------------------------------
// Status trace
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::get_bob_spb_dcu(mctrl_dienc_et* dienc)
{
    if (get_num_bob_spb() == 0) return;
    *dienc = dcuRead(mMcdsReg, DCU_SPB);
}

void CMcdsConfigRegsA2g::set_bob_spb_dcu(mctrl_dienc_et dienc)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mHasChanged = true;
    dcuWrite(mMcdsReg, DCU_SPB, dienc);
}

void CMcdsConfigRegsA2g::get_bob_sri_dcu(mctrl_dienc_et* dienc)
{
    if (mNumBobSri == 0) return;
    *dienc = dcuRead(mMcdsReg, DCU_SRI);
}

void CMcdsConfigRegsA2g::set_bob_sri_dcu(mctrl_dienc_et dienc)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (mNumBobSri == 0) {
        mSettingRefusal = "No SRI bus observation block on this device";
        return;
    }
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mHasChanged = true;
    dcuWrite(mMcdsReg, DCU_SRI, dienc);
}

mctrl_dienc_et CMcdsConfigRegsA2g::get_pob_dcu(uint32_t pob_index)
{
    if (pob_index >= get_num_pob() || pob_index >= 3) return MCTRL_DIENC_DISABLED;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const DcuRegs d = {static_cast<uint16_t>(RS_MCDS_TCXEVT9 + a), RV_TCEVT9_DCU_ON,
                       static_cast<uint16_t>(RS_MCDS_TCXACT0 + a), RV_TCACT0_DCU_ON};
    return dcuRead(mMcdsReg, d);
}

void CMcdsConfigRegsA2g::set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!mPobIndexAccepted(pob_index)) return;
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mHasChanged = true;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const DcuRegs d = {static_cast<uint16_t>(RS_MCDS_TCXEVT9 + a), RV_TCEVT9_DCU_ON,
                       static_cast<uint16_t>(RS_MCDS_TCXACT0 + a), RV_TCACT0_DCU_ON};
    dcuWrite(mMcdsReg, d, dienc);
}

// ---------------------------------------------------------------------------
// Data triggers
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::mBobSpbDtuGetTrig(pelra_dtu_ctrl_trig_st* ct)
{
    dtuGetTrig(mMcdsReg, TR_SPB, ct);
    busAcctpGet(mMcdsReg, GEN, AC_SPB, ct);
    const mctrl_tgact_et wp = mGetTgactWp(RS_MCDS_SPBACT7, 1);
    const mctrl_tgact_et mcx = slotAction(slotGet(mMcdsReg, RS_MCDS_SPBACT10, 0), SPB_TRIG_CODE);
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx), mMcdsReg[RS_MCDS_SPBACT14], RV_SPBACT14_TS);
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_SPB, 1);
    if (w != nullptr && watchpShown(ct->tgact)) mPrintCtrlTrigData(mWatchpCommentBobSpbDtu, ct, 32);
    mSetTrigWatchp(w, ct->tgact, MCTRL_OPOINT_SPB, "Trig SPB Data", mWatchpCommentBobSpbDtu);
}

void CMcdsConfigRegsA2g::mBobSpbDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_COMPLEX) return;
    dtuSetTrig(mMcdsReg, TR_SPB, ct);
    busAcctpSet(mMcdsReg, GEN, AC_SPB, ct);
    mSetTgactWp(RS_MCDS_SPBACT7, 1, ct->tgact);
    slotClear(mMcdsReg, RS_MCDS_SPBACT10, 0);
    mMcdsReg[RS_MCDS_SPBACT14] = 0;
    if (ct->tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, RS_MCDS_SPBACT10, 0, SPB_TRIG_CODE);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP)
        mMcdsReg[RS_MCDS_SPBACT14] = RV_SPBACT14_TS;
}

void CMcdsConfigRegsA2g::mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const TrigRegs t = trigRegsSri(bob_index, mGetRsAdderSriBndRng(bob_index));
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const AcctpRegs ac = {static_cast<uint16_t>(RS_MCDS_SRI1ACBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1ACRNG1 + a),
                          static_cast<uint16_t>(RS_MCDS_SRI1ACMSK1 + a)};
    dtuGetTrig(mMcdsReg, t, ct);
    busAcctpGet(mMcdsReg, GEN, ac, ct);
    const uint32_t code = SRI_TRIG_CODE[bob_index];
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_MCDS_SRIACT14 + bob_index), bob_index == 0 ? 10 : 14);
    const mctrl_tgact_et mcx = slotAction(slotGet(mMcdsReg, RS_MCDS_SRIACT18, bob_index), code);
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx), slotGet(mMcdsReg, RS_MCDS_SRIACT26, bob_index),
                               code);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_bob_sri_opoint(bob_index, &op);
    mcr_watchp_info_st* w = mGetWatchpInfo(op, 4 + bob_index);
    if (w == nullptr) return;
    char* buf = mWatchpCommentBobSriDtu[bob_index];
    const bool otgb = op == MCTRL_OPOINT_OTGB;
    if (watchpShown(ct->tgact)) {
        if (otgb) mctrl_data_comp_string_printf(buf, 32, &ct->dr, 127, 127);
        else mPrintCtrlTrigData(buf, ct, 64);
    }
    mSetTrigWatchp(w, ct->tgact, op, otgb ? "Trig OTGB" : "Trig SRI Data", buf);
}

void CMcdsConfigRegsA2g::mBobSriDtuSetTrig(uint32_t bob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_COMPLEX) return;
    const TrigRegs t = trigRegsSri(bob_index, mGetRsAdderSriBndRng(bob_index));
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const AcctpRegs ac = {static_cast<uint16_t>(RS_MCDS_SRI1ACBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1ACRNG1 + a),
                          static_cast<uint16_t>(RS_MCDS_SRI1ACMSK1 + a)};
    dtuSetTrig(mMcdsReg, t, ct);
    busAcctpSet(mMcdsReg, GEN, ac, ct);
    mSetTgactWp(static_cast<uint16_t>(RS_MCDS_SRIACT14 + bob_index), bob_index == 0 ? 10 : 14, ct->tgact);
    const uint32_t code = SRI_TRIG_CODE[bob_index];
    slotClear(mMcdsReg, RS_MCDS_SRIACT18, bob_index);
    slotClear(mMcdsReg, RS_MCDS_SRIACT26, bob_index);
    if (ct->tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, RS_MCDS_SRIACT18, bob_index, code);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP)
        slotOr(mMcdsReg, RS_MCDS_SRIACT26, bob_index, code);
}

void CMcdsConfigRegsA2g::mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    dtuGetTrig(mMcdsReg, t, ct);
    if (mMcdsReg[t.evt] != 0) {
        switch (eiqGet(mMcdsReg, t.evt, 5)) {
        case EIQ_DIRECT: ct->ip_trig_condition = MCTRL_RANGE_IN; break;
        case EIQ_INVERTED: ct->ip_trig_condition = MCTRL_RANGE_OO; break;
        case EIQ_IGNORED: ct->ip_trig_condition = MCTRL_RANGE_DISABLED; break;
        default: ct->tgact = MCTRL_TGACT_COMPLEX; break;
        }
        const uint16_t msk = static_cast<uint16_t>(RS_MCDS_TCXACMSK1 + adder);
        const uint32_t bnd = mMcdsReg[RS_MCDS_TCXACBND1 + adder];
        const uint32_t rng = mMcdsReg[RS_MCDS_TCXACRNG1 + adder];
        if (mMcdsReg[msk] == resetValue(msk)) {
            ct->acctp = MCTRL_ACCTP_ALL;
        } else {
            const uint32_t m = mMcdsReg[msk] & 0x3FFF;
            if (m == 0x2000 && bnd == 0x2000 && rng == 0) ct->acctp = MCTRL_ACCTP_READ;
            else if (m == 0x1000 && bnd == 0x1000 && rng == 0) ct->acctp = MCTRL_ACCTP_WRITE;
            else if (m == 0x3000 && bnd == 0x1000 && rng == 0x2000) ct->acctp = MCTRL_ACCTP_ALL;
            else ct->acctp = MCTRL_ACCTP_COMPLEX;
        }
    }
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT18 + adder), 4);
    const mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, true);
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx),
                               slotGet(mMcdsReg, static_cast<uint16_t>(RS_MCDS_TCXACT23 + adder), 1), POB_TRIG_CODE);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    mcr_watchp_info_st* w = mGetWatchpInfo(op, 7);
    if (w == nullptr) return;
    char* buf = mWatchpCommentPobDtu[pob_index];
    const bool otgb = op == MCTRL_OPOINT_OTGB;
    if (watchpShown(ct->tgact)) {
        if (otgb) mctrl_data_comp_string_printf(buf, 32, &ct->dr, 127, 127);
        else mPrintCtrlTrigData(buf, ct, 64);
    }
    mSetTrigWatchp(w, ct->tgact, op, otgb ? "Trig OTGB" : "Trig CPU Data", buf);
}

void CMcdsConfigRegsA2g::mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_COMPLEX || ct->acctp == MCTRL_ACCTP_COMPLEX) return;
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    mPobSetTgactMcx(pob_index, true, ct->tgact);
    dtuSetTrig(mMcdsReg, t, ct);
    const uint16_t msk = static_cast<uint16_t>(RS_MCDS_TCXACMSK1 + adder);
    const uint16_t bnd = static_cast<uint16_t>(RS_MCDS_TCXACBND1 + adder);
    const uint16_t rng = static_cast<uint16_t>(RS_MCDS_TCXACRNG1 + adder);
    if (mMcdsReg[t.evt] != 0) {
        switch (ct->acctp) {
        case MCTRL_ACCTP_READ: mMcdsReg[msk] = 0x2000; mMcdsReg[bnd] = 0x2000; mMcdsReg[rng] = 0; break;
        case MCTRL_ACCTP_WRITE: mMcdsReg[msk] = 0x1000; mMcdsReg[bnd] = 0x1000; mMcdsReg[rng] = 0; break;
        default: mMcdsReg[msk] = 0x3000; mMcdsReg[bnd] = 0x1000; mMcdsReg[rng] = 0x2000; break;
        }
        eiqSet(mMcdsReg, t.evt, 5,
               ct->ip_trig_condition == MCTRL_RANGE_IN   ? EIQ_DIRECT
               : ct->ip_trig_condition == MCTRL_RANGE_OO ? EIQ_INVERTED
                                                         : EIQ_IGNORED);
    } else {
        mMcdsReg[bnd] = resetValue(bnd);
        mMcdsReg[rng] = resetValue(rng);
        mMcdsReg[msk] = mPobOpointIsCpu[pob_index] ? resetValue(msk) : 0;
    }
    const uint16_t ts = static_cast<uint16_t>(RS_MCDS_TCXACT23 + adder);
    slotClear(mMcdsReg, ts, 1);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP) slotOr(mMcdsReg, ts, 1, POB_TRIG_CODE);
    mSetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT18 + adder), 4, ct->tgact);
}

// ---------------------------------------------------------------------------
// Data trace qualification and whole controls
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (get_num_bob_spb() == 0) return;
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    addrQualiGet(mMcdsReg, AQ_SPB, &dtu_ctrl->tq);
    if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_IN) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_IN;
    else if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_OO) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_OO;
    masterQualiGet(mMcdsReg, GEN, MQ_SPB, &dtu_ctrl->tq);
    dtu_ctrl->tq.obdtm = obdtmRead(mMcdsReg, OT_SPB, RV_SPBACT_DTU_ON);
    mBobSpbDtuGetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsA2g::set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    if ((mSettingRefusal = checkTq(GEN, Block::Spb, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Spb, false, &dtu_ctrl->trig)) != nullptr) return;
    mHasChanged = true;
    mMcdsReg[AQ_SPB.evt] = 0xFFFFFFFF;
    addrQualiSetRanges(mMcdsReg, AQ_SPB, &dtu_ctrl->tq);
    masterQualiSet(mMcdsReg, GEN, MQ_SPB, &dtu_ctrl->tq);
    obdtmWrite(mMcdsReg, OT_SPB, dtu_ctrl->tq.obdtm, RV_SPBACT_DTU_ON);
    mBobSpbDtuSetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsA2g::get_bob_sri_dtu_ctrl(uint32_t bob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    const uint16_t ab = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_SRI1EABND0 + ab),
                              static_cast<uint16_t>(RS_MCDS_SRI1EARNG0 + ab), 0, 12};
    const MasterRegs mq = {static_cast<uint16_t>(RS_MCDS_SRI1ACMSK0 + ab), static_cast<uint16_t>(RS_MCDS_SRI1ACBND0 + ab),
                           static_cast<uint16_t>(RS_MCDS_SRI1ACRNG0 + ab), evt, 5};
    const uint16_t aa = static_cast<uint16_t>(mGetRsAdderSriAct(bob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_SRIACT2 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT3 + aa),
                          static_cast<uint16_t>(RS_MCDS_SRIACT4 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT5 + aa)};
    addrQualiGet(mMcdsReg, aq, &dtu_ctrl->tq);
    masterQualiGet(mMcdsReg, GEN, mq, &dtu_ctrl->tq);
    dtu_ctrl->tq.obdtm = obdtmRead(mMcdsReg, ot, RV_SRIACT_DTU_ON[bob_index]);
    mBobSriDtuGetTrig(bob_index, &dtu_ctrl->trig);
}

void CMcdsConfigRegsA2g::set_bob_sri_dtu_ctrl(uint32_t bob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!mBobSriIndexAccepted(bob_index)) return;
    if ((mSettingRefusal = checkTq(GEN, Block::Sri, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Sri, true, &dtu_ctrl->trig)) != nullptr) return;
    mHasChanged = true;
    const uint16_t ab = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_SRI1EABND0 + ab),
                              static_cast<uint16_t>(RS_MCDS_SRI1EARNG0 + ab), 0, 12};
    const MasterRegs mq = {static_cast<uint16_t>(RS_MCDS_SRI1ACMSK0 + ab), static_cast<uint16_t>(RS_MCDS_SRI1ACBND0 + ab),
                           static_cast<uint16_t>(RS_MCDS_SRI1ACRNG0 + ab), evt, 5};
    const uint16_t aa = static_cast<uint16_t>(mGetRsAdderSriAct(bob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_SRIACT2 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT3 + aa),
                          static_cast<uint16_t>(RS_MCDS_SRIACT4 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT5 + aa)};
    mMcdsReg[evt] = 0xFFFFFFFF;
    addrQualiSetRanges(mMcdsReg, aq, &dtu_ctrl->tq);
    masterQualiSet(mMcdsReg, GEN, mq, &dtu_ctrl->tq);
    obdtmWrite(mMcdsReg, ot, dtu_ctrl->tq.obdtm, RV_SRIACT_DTU_ON[bob_index]);
    mBobSriDtuSetTrig(bob_index, &dtu_ctrl->trig);
}

void CMcdsConfigRegsA2g::mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const uint16_t evt = static_cast<uint16_t>(RS_MCDS_TCXEVT6 + a);
    mMcdsReg[evt] = 0xFFFFFFFF;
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
    if (isCpuPipeline(op)) {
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
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) eiqSet(mMcdsReg, evt, 10, EIQ_DISABLED);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    if (!isCpuPipeline(op) || tq->obdtm == MCTRL_OBDTM_DISABLED || tq->obdtm == MCTRL_OBDTM_COMPLEX) return;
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
    const uint32_t a = mGetRsAdderPob(pob_index);
    bool on[4] = {};
    bool q = false;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t v = mMcdsReg[RS_MCDS_TCXACT2 + a + i];
        if (v == 0 || v == 0xCF || v == 0xCF000000) continue;
        if (v == RV_TCACT_DTU[0]) {
            on[i] = true;
        } else if (v == RV_TCACT_DTU[1] || v == RV_TCACT_DTU[2]) {
            on[i] = true;
            q = true;
        } else {
            *obdtm = MCTRL_OBDTM_COMPLEX;
            *rqdop = MCTRL_RQDOP_COMPLEX;
            return;
        }
    }
    *obdtm = obdtmFromPattern(on[0], on[1], on[2], on[3], true);
    if (*obdtm == MCTRL_OBDTM_COMPLEX) {
        *rqdop = MCTRL_RQDOP_COMPLEX;
        return;
    }
    if (*obdtm == MCTRL_OBDTM_DISABLED) *rqdop = MCTRL_RQDOP_DISABLED;
    else if (ar_data0_ctrl == MCTRL_RANGE_IN) *rqdop = q ? MCTRL_RQDOP_PQ_OR_IN : MCTRL_RQDOP_IN;
    else if (ar_data0_ctrl == MCTRL_RANGE_OO) *rqdop = q ? MCTRL_RQDOP_PQ_OR_OO : MCTRL_RQDOP_OO;
    else *rqdop = q ? MCTRL_RQDOP_PQ_ONLY : MCTRL_RQDOP_DISABLED;
}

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

void CMcdsConfigRegsA2g::set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!mPobIndexAccepted(pob_index)) return;
    if ((mSettingRefusal = checkTq(GEN, Block::Pob, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Pob, true, &dtu_ctrl->trig)) != nullptr) return;
    mHasChanged = true;
    pelra_dtu_ctrl_tq_st none;
    std::memset(&none, 0, sizeof(none));
    const pelra_dtu_ctrl_tq_st* quali = dtu_ctrl->tq.rqdop == MCTRL_RQDOP_PQ_ONLY ? &none : &dtu_ctrl->tq;
    mPobDtuSetAddrQuali(pob_index, quali);
    mPobDtuSetMasterQuali(pob_index, quali);
    mPobDtuSetObdtm(pob_index, dtu_ctrl->tq.obdtm, dtu_ctrl->tq.rqdop);
    mPobDtuSetTrig(pob_index, &dtu_ctrl->trig);
}

void CMcdsConfigRegsA2g::get_pob_dtu_exclude_csa(mctrl_opoint_et, mctrl_addr_range_st* range)
{
    std::memset(range, 0, sizeof(*range));
}

void CMcdsConfigRegsA2g::set_pob_dtu_exclude_csa(mctrl_opoint_et, const mctrl_addr_range_st*) {}

// ---------------------------------------------------------------------------
// Software-task qualification
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::mBobSriDtuGetStatecdtn(uint32_t bob_index, mctrl_stdsw_task_st* task)
{
    if (bob_index != 0 || mNumBobSri == 0) return;
    if (!stdswReadTask(mMcdsReg, GEN, task)) return;
    mcr_watchp_info_st* on = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 6);
    mcr_watchp_info_st* off = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 7);
    if (on == nullptr || off == nullptr) return;
    std::memset(on, 0, sizeof(*on));
    std::memset(off, 0, sizeof(*off));
    if (!task->valid) return;
    if (task->vm_valid)
        std::snprintf(mWatchpCommentMcx, sizeof(mWatchpCommentMcx), "CPU%u VM%u TASK%u", unsigned{task->cpu},
                      unsigned{task->vm}, static_cast<unsigned>(task->id));
    else
        std::snprintf(mWatchpCommentMcx, sizeof(mWatchpCommentMcx), "CPU%u TASK%u", unsigned{task->cpu},
                      static_cast<unsigned>(task->id));
    on->opoint = MCTRL_OPOINT_MCDS;
    on->oper = "STDSW TASK ON";
    on->comment = mWatchpCommentMcx;
    *off = *on;
    off->oper = "STDSW TASK off";
}

void CMcdsConfigRegsA2g::set_bob_dtu_ctrl_stdsw(uint32_t bob_index, const mcr_dtu_ctrl_stdsw_st* ctrl)
{
    if (mReadOnly) return;
    mSettingRefusal = nullptr;
    if (!mBobSriIndexAccepted(bob_index)) return;
    if (bob_index != 0) {
        mSettingRefusal = "bob_index: the task mode exists for SRI block 0 only";
        return;
    }
    if ((mSettingRefusal = checkStdsw(ctrl)) != nullptr) return;
    if (ctrl->task.valid && ctrl->task.cpu >= get_num_cpu()) {
        mSettingRefusal = "task.cpu: no such CPU on this device";
        return;
    }
    if ((mSettingRefusal = checkTq(GEN, Block::Sri, &ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Sri, true, &ctrl->trig)) != nullptr) return;
    mHasChanged = true;
    stdswWriteTask(mMcdsReg, GEN, get_num_cpu(), &ctrl->task);
    stdswSetAddrQuali(mMcdsReg, &ctrl->tq);
    const MasterRegs mq = {RS_MCDS_SRI1ACMSK0, RS_MCDS_SRI1ACBND0, RS_MCDS_SRI1ACRNG0, RS_MCDS_SRIEVT11, 5};
    masterQualiSet(mMcdsReg, GEN, mq, &ctrl->tq);
    const ObdtmRegs ot = {RS_MCDS_SRIACT2, RS_MCDS_SRIACT3, RS_MCDS_SRIACT4, RS_MCDS_SRIACT5};
    obdtmWrite(mMcdsReg, ot, ctrl->tq.obdtm, RV_SRIACT_DTU_ON[0]);
    mBobSriDtuSetTrig(0, &ctrl->trig);
}

void CMcdsConfigRegsA2g::get_bob_dtu_ctrl_stdsw(uint32_t bob_index, mcr_dtu_ctrl_stdsw_st* ctrl)
{
    std::memset(ctrl, 0, sizeof(*ctrl));
    if (bob_index != 0 || mNumBobSri == 0) return;
    mBobSriDtuGetStatecdtn(0, &ctrl->task);
    stdswGetAddrQuali(mMcdsReg, &ctrl->tq);
    const MasterRegs mq = {RS_MCDS_SRI1ACMSK0, RS_MCDS_SRI1ACBND0, RS_MCDS_SRI1ACRNG0, RS_MCDS_SRIEVT11, 5};
    masterQualiGet(mMcdsReg, GEN, mq, &ctrl->tq);
    const ObdtmRegs ot = {RS_MCDS_SRIACT2, RS_MCDS_SRIACT3, RS_MCDS_SRIACT4, RS_MCDS_SRIACT5};
    ctrl->tq.obdtm = obdtmRead(mMcdsReg, ot, RV_SRIACT_DTU_ON[0]);
    mBobSriDtuGetTrig(0, &ctrl->trig);
}

mcr_bob_sri_config_et CMcdsConfigRegsA2g::get_bob_sri_config(uint32_t bob_index)
{
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return MCR_BOB_SRI_CONFIG_NONE;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_bob_sri_opoint(bob_index, &op);
    if (op == MCTRL_OPOINT_DISABLED) return MCR_BOB_SRI_CONFIG_NONE;
    return sriConfigKind(mMcdsReg, bob_index);
}
