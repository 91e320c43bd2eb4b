// First-generation back-end: trace settings of its own: trace-recording requests
// of the POBs, OCDS suspend trigger, data trace of the POBs, record of the SRI data
// trigger.
#include <cstring>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// Fills the ObdtmRegs slot for the read-data action, which this generation does not have.
constexpr uint16_t NO_REG = 0xFFFF;
constexpr Gen GEN = Gen::A1g;

// Data trace qualification
constexpr uint32_t RV_TCACT_DTU[3] = {0xCCCA, 0xC60000, 0xC6CCCA};  // range, PQ only, PQ or range

// Data triggers
constexpr uint32_t POB_TRIG_CODE = 0xCB;
// Mask passed with the POB trigger selectors to the shared trigger helpers.
constexpr uint32_t RV_TCEVT11_MASK = 0xFCACCFF3;

// Trace-recording requests of the POBs towards the MCX
constexpr uint32_t RV_TCACT18_TG_DTU = 0xCB;
constexpr uint32_t RV_TCACT18_TG_PTU = 0xC8;

// Builds one POB's data-trigger selectors by adding the POB's selector adder to the POB 0
// selectors. The trailing numbers and the mask go unchanged to dtuGetTrig and dtuSetTrig.
TrigRegs trigRegsPob(uint32_t adder)
{
    const uint16_t a = static_cast<uint16_t>(adder);
    return {static_cast<uint16_t>(RS_MCDS_TCXEABND4 + a), static_cast<uint16_t>(RS_MCDS_TCXEARNG4 + a), true,
            static_cast<uint16_t>(RS_MCDS_TCXWDMSK1 + a), static_cast<uint16_t>(RS_MCDS_TCXWDSGN1 + a),
            static_cast<uint16_t>(RS_MCDS_TCXWDBND1 + a), static_cast<uint16_t>(RS_MCDS_TCXWDRNG1 + a),
            static_cast<uint16_t>(RS_MCDS_TCXEVT11 + a), 6, 8, 12, RV_TCEVT11_MASK};
}
}  // namespace

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et CMcdsConfigRegsA1g::mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const
{
    // TCxACT18 holds both recording requests of a POB: slot 1 for data trace and slot 0 for
    // program trace. Each slot is compared against its own code.
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT18 + mGetRsAdderPob(pob_index));
    return dtu_not_ptu ? slotAction(slotGet(mMcdsReg, sel, 1), RV_TCACT18_TG_DTU)
                       : slotAction(slotGet(mMcdsReg, sel, 0), RV_TCACT18_TG_PTU);
}

void CMcdsConfigRegsA1g::mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact)
{
    const uint16_t sel = static_cast<uint16_t>(RS_MCDS_TCXACT18 + mGetRsAdderPob(pob_index));
    const unsigned slot = dtu_not_ptu ? 1 : 0;
    // The slot is cleared first, so any action other than TRACE_REC leaves the request empty.
    slotClear(mMcdsReg, sel, slot);
    if (tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, sel, slot, dtu_not_ptu ? RV_TCACT18_TG_DTU : RV_TCACT18_TG_PTU);
}

// Refuses actions the fixed trigger cannot encode. While recording to FIFO_IFSD an accepted action
// is stored as DISABLED, so a later get returns DISABLED.
void CMcdsConfigRegsA1g::set_tg_ocds_sus(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the OCDS suspend trigger";
        return;
    }
    mAcceptSetting();
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) tgact = MCTRL_TGACT_DISABLED;
    fixedTrigWrite(mMcdsReg, TG_OCDS_SUS, tgact);
}

void CMcdsConfigRegsA1g::get_tg_ocds_sus(mctrl_tgact_et* tgact)
{
    const mctrl_tgact_et t = fixedTrigRead(mMcdsReg, TG_OCDS_SUS);
    *tgact = t;
    // A COMPLEX encoding gets no watchpoint record; any other value updates it.
    if (t == MCTRL_TGACT_COMPLEX) return;
    mSetOcdsSusWatchp(t);
}

// ---------------------------------------------------------------------------
// Data triggers
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g::mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct)
{
    mBobSriDtuGetTrigAction(bob_index, ct);
    // The block's point comes from the cache: asking get_bob_sri_opoint would read this
    // trigger again.
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_SRI, 4 + bob_index);
    // The SRI block's watchpoint record sits at 4 + bob_index. Without a record there is nothing
    // further to update.
    if (w == nullptr) return;
    char* buf = mWatchpCommentBobSriDtu[bob_index];
    // The comment buffer is rewritten only for actions that watchpShown accepts; otherwise it
    // keeps its earlier text.
    if (watchpShown(ct->tgact)) mPrintCtrlTrigData(buf, ct, 64);
    mSetTrigWatchp(w, ct->tgact, mBobSriOpoint[bob_index], "Trig SRI Data", buf);
}

void CMcdsConfigRegsA1g::mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    dtuGetTrig(mMcdsReg, t, ct);
    // An all-zero event register skips the qualifier decode, so the values from dtuGetTrig stand.
    if (mMcdsReg[t.evt] != 0) {
        // Qualifier 1 gives the range condition. Any encoding other than direct, inverted or
        // ignored makes the whole trigger COMPLEX.
        switch (eiqGet(mMcdsReg, t.evt, 1)) {
        case EIQ_DIRECT: ct->ip_trig_condition = MCTRL_RANGE_IN; break;
        case EIQ_INVERTED: ct->ip_trig_condition = MCTRL_RANGE_OO; break;
        case EIQ_IGNORED: ct->ip_trig_condition = MCTRL_RANGE_DISABLED; break;
        default: ct->tgact = MCTRL_TGACT_COMPLEX; break;
        }
        const evt_eiq_et q10 = eiqGet(mMcdsReg, t.evt, 10);
        const evt_eiq_et q11 = eiqGet(mMcdsReg, t.evt, 11);
        // Qualifiers 10 and 11 give the access type: 10 alone is WRITE, 11 alone is READ, and any
        // other pair is COMPLEX.
        if (q10 == EIQ_DIRECT && q11 == EIQ_IGNORED) ct->acctp = MCTRL_ACCTP_WRITE;
        else if (q10 == EIQ_IGNORED && q11 == EIQ_DIRECT) ct->acctp = MCTRL_ACCTP_READ;
        else ct->acctp = MCTRL_ACCTP_COMPLEX;
    }
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT17 + adder), 11);
    const mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, true);
    // Merges three actions: the trigger's own, the watchpoint action from qualifier 11 of
    // TCxACT17, and the MCX request. applyTimestamp then folds in slot 1 of TCxACT22, compared
    // against POB_TRIG_CODE.
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx),
                               slotGet(mMcdsReg, static_cast<uint16_t>(RS_MCDS_TCXACT22 + adder), 1), POB_TRIG_CODE);
    mPobDtuSetTrigWatchp(pob_index, ct);
}

void CMcdsConfigRegsA1g::mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    // A COMPLEX action or access type leaves the image as it is, so writing back a trigger that
    // was read as COMPLEX changes nothing.
    if (ct->tgact == MCTRL_TGACT_COMPLEX || ct->acctp == MCTRL_ACCTP_COMPLEX) return;
    const uint32_t adder = mGetRsAdderPob(pob_index);
    const TrigRegs t = trigRegsPob(adder);
    mPobSetTgactMcx(pob_index, true, ct->tgact);
    dtuSetTrig(mMcdsReg, t, ct);
    if (mMcdsReg[t.evt] != 0) {
        // ALL and WRITE share one encoding: ALL reads back as WRITE.
        const bool read = ct->acctp == MCTRL_ACCTP_READ;
        eiqSet(mMcdsReg, t.evt, 10, read ? EIQ_IGNORED : EIQ_DIRECT);
        eiqSet(mMcdsReg, t.evt, 11, read ? EIQ_DIRECT : EIQ_IGNORED);
        eiqSet(mMcdsReg, t.evt, 1,
               ct->ip_trig_condition == MCTRL_RANGE_IN   ? EIQ_DIRECT
               : ct->ip_trig_condition == MCTRL_RANGE_OO ? EIQ_INVERTED
                                                         : EIQ_IGNORED);
    }
    const uint16_t ts = static_cast<uint16_t>(RS_MCDS_TCXACT22 + adder);
    // Slot 1 of TCxACT22 is refilled only for WP_WITH_TS and TIMESTAMP, which is what the getter
    // checks through applyTimestamp.
    slotClear(mMcdsReg, ts, 1);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP) slotOr(mMcdsReg, ts, 1, POB_TRIG_CODE);
    mSetTgactWp(static_cast<uint16_t>(RS_MCDS_TCXACT17 + adder), 11, ct->tgact);
}

// ---------------------------------------------------------------------------
// Data trace qualification and whole controls
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g::mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const uint16_t evt10 = static_cast<uint16_t>(RS_MCDS_TCXEVT10 + a);
    const uint16_t evt12 = static_cast<uint16_t>(RS_MCDS_TCXEVT12 + a);
    // DISABLED clears both event registers. Otherwise both start from 0xFFBFFFFF before the ranges
    // are applied.
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) {
        mMcdsReg[evt10] = 0;
        mMcdsReg[evt12] = 0;
        return;
    }
    mMcdsReg[evt10] = 0xFFBFFFFF;
    mMcdsReg[evt12] = 0xFFBFFFFF;
    // Both registers carry the same ranges (qualifiers 5..7 and 6..8) and state (12).
    const AddrQualiRegs q10 = {evt10, static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a),
                               static_cast<uint16_t>(RS_MCDS_TCXEARNG0 + a), 5, 12};
    const AddrQualiRegs q12 = {evt12, static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a),
                               static_cast<uint16_t>(RS_MCDS_TCXEARNG0 + a), 6, 12};
    // Both qualifier sets use the same bound and range registers, so TCxEVT10 and TCxEVT12 end up
    // with identical ranges.
    addrQualiSetRanges(mMcdsReg, q10, tq);
    addrQualiSetRanges(mMcdsReg, q12, tq);
}

void CMcdsConfigRegsA1g::mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop)
{
    if (obdtm == MCTRL_OBDTM_COMPLEX || rqdop == MCTRL_RQDOP_COMPLEX) return;
    // Picks the action value by rqdop. PQ_ONLY takes the second entry, PQ_OR_IN and PQ_OR_OO take
    // the third, and every other value keeps the range entry.
    uint32_t value = RV_TCACT_DTU[0];
    if (rqdop == MCTRL_RQDOP_PQ_ONLY) value = RV_TCACT_DTU[1];
    else if (rqdop == MCTRL_RQDOP_PQ_OR_IN || rqdop == MCTRL_RQDOP_PQ_OR_OO) value = RV_TCACT_DTU[2];
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    // No read-data action: TCxACT2 write data, TCxACT3 write address, TCxACT4 read address.
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_TCXACT2 + a), static_cast<uint16_t>(RS_MCDS_TCXACT3 + a),
                          NO_REG, static_cast<uint16_t>(RS_MCDS_TCXACT4 + a)};
    obdtmWrite(mMcdsReg, ot, obdtm, value);
}

// Decodes TCxACT2..4 back into obdtm and rqdop. Values 0, 0xCF and 0xCF000000 count as off, the
// range value as on, and either PQ value as on with PQ; any other value makes both results
// COMPLEX.
void CMcdsConfigRegsA1g::mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                                         mctrl_rqdop_et* rqdop) const
{
    const uint32_t a = mGetRsAdderPob(pob_index);
    const uint32_t regs[3] = {RS_MCDS_TCXACT2 + a, RS_MCDS_TCXACT3 + a, RS_MCDS_TCXACT4 + a};
    bool on[3] = {};
    bool q = false;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t v = mMcdsReg[regs[i]];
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
    *obdtm = obdtmFromPattern(on[0], on[1], false, on[2], false);
    if (*obdtm == MCTRL_OBDTM_COMPLEX) {
        *rqdop = MCTRL_RQDOP_COMPLEX;
        return;
    }
    // The range side of rqdop comes from the first address range. For example, TCxACT3 = 0xC6CCCA
    // sets q, and with ar_data[0].ctrl OO the result is PQ_OR_OO; with neither IN nor OO and q
    // false it is DISABLED.
    if (*obdtm == MCTRL_OBDTM_DISABLED) *rqdop = MCTRL_RQDOP_DISABLED;
    else if (ar_data0_ctrl == MCTRL_RANGE_IN) *rqdop = q ? MCTRL_RQDOP_PQ_OR_IN : MCTRL_RQDOP_IN;
    else if (ar_data0_ctrl == MCTRL_RANGE_OO) *rqdop = q ? MCTRL_RQDOP_PQ_OR_OO : MCTRL_RQDOP_OO;
    else *rqdop = q ? MCTRL_RQDOP_PQ_ONLY : MCTRL_RQDOP_DISABLED;
}

void CMcdsConfigRegsA1g::get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    // Only POB 0 and POB 1 are decoded; any other index leaves the initialised defaults.
    if (pob_index >= get_num_pob() || pob_index >= 2) return;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    // Ranges are read from TCxEVT10 only; mPobDtuSetAddrQuali writes the same ranges into
    // TCxEVT12.
    const AddrQualiRegs aq = {static_cast<uint16_t>(RS_MCDS_TCXEVT10 + a), static_cast<uint16_t>(RS_MCDS_TCXEABND0 + a),
                              static_cast<uint16_t>(RS_MCDS_TCXEARNG0 + a), 5, 12};
    addrQualiGet(mMcdsReg, aq, &dtu_ctrl->tq);
    // Must follow addrQualiGet, because the decode needs ar_data[0].ctrl.
    mPobDtuGetObdtm(pob_index, dtu_ctrl->tq.ar_data[0].ctrl, &dtu_ctrl->tq.obdtm, &dtu_ctrl->tq.rqdop);
    mPobDtuGetTrig(pob_index, &dtu_ctrl->trig);
}

// Index, qualification and trigger are all checked before anything is written. A refusal leaves
// the image unchanged, with the reason in mSettingRefusal.
void CMcdsConfigRegsA1g::set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mPobIndexAccepted(pob_index)) return;
    if ((mSettingRefusal = checkTq(GEN, Block::Pob, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Pob, true, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    pelra_dtu_ctrl_tq_st none;
    std::memset(&none, 0, sizeof(none));
    // PQ_ONLY passes a zeroed qualification, so no address ranges stay set.
    mPobDtuSetAddrQuali(pob_index, dtu_ctrl->tq.rqdop == MCTRL_RQDOP_PQ_ONLY ? &none : &dtu_ctrl->tq);
    mPobDtuSetObdtm(pob_index, dtu_ctrl->tq.obdtm, dtu_ctrl->tq.rqdop);
    mPobDtuSetTrig(pob_index, &dtu_ctrl->trig);
}
