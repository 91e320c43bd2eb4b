// Shared core of the third-generation and RC1 back-ends: status trace and data trace of
// the POBs and of the SPB block (TC49aa A-step), the fixed triggers on a reset and on
// an OCDS suspend, and the trace-recording requests of the POBs towards the MCX.
#include <cstring>
#include <initializer_list>

#include "mcds_config_regs_a3grc1.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_trace;

namespace {
// Generation tag passed to the shared helpers that take a Gen: checkTq, masterQualiSetA3g's
// neighbours pobTrigAcctpSet/Get and busAcctpGet/Set. It selects their third-generation handling
// for both the POB and the SPB code below.
constexpr Gen GEN = Gen::A3g;
constexpr uint32_t SPB_TRIG_CODE = 0xC1;

// a is the selector adder from mGetRsAdderPob, so one set of M0 TCX selectors serves every POB of
// both instances. The flag true and the trailing 8, 9, 14 and RV_TCEVT4_MASK go unchanged to
// dtuSetTrig and dtuGetTrig.
TrigRegs trigRegsPob(uint16_t a)
{
    return {static_cast<uint16_t>(RS_TM_M0_TCXEABND5 + a), static_cast<uint16_t>(RS_TM_M0_TCXEARNG5 + a), true,
            static_cast<uint16_t>(RS_TM_M0_TCXWDMSK0 + a), static_cast<uint16_t>(RS_TM_M0_TCXWDSGN0 + a),
            static_cast<uint16_t>(RS_TM_M0_TCXWDBND0 + a), static_cast<uint16_t>(RS_TM_M0_TCXWDRNG0 + a),
            static_cast<uint16_t>(RS_TM_M0_TCXEVT4 + a), 8, 9, 14, CMcdsConfigRegsA3gRc1::RV_TCEVT4_MASK};
}
// The SPB block's registers are fixed M1 selectors, so no adder is applied. Unlike trigRegsPob,
// the third field is false here.
const TrigRegs TR_SPB = {RS_TM_M1_SPBEABND3, RS_TM_M1_SPBEARNG3, false, RS_TM_M1_SPBWDMSK1, RS_TM_M1_SPBWDSGN1,
                         RS_TM_M1_SPBWDBND1, RS_TM_M1_SPBWDRNG1, RS_TM_M1_SPBEVT1, 3, 5, 14,
                         CMcdsConfigRegsA3gRc1::RV_SPBEVT1_MASK};
// Access-type registers of the SPB trigger, used by busAcctpGet and busAcctpSet.
const AcctpRegs AC_SPB = {RS_TM_M1_SPBACBND1, RS_TM_M1_SPBACRNG1, RS_TM_M1_SPBACMSK1};
// SPBEVT0 is the event register of both the address qualifier and the master qualifier. This
// mirrors TCXEVT6 in addrQualiPob and masterPob. set_bob_spb_dtu_ctrl switches it on before either
// qualifier is written.
const AddrQualiRegs AQ_SPB = {RS_TM_M1_SPBEVT0, RS_TM_M1_SPBEABND0, RS_TM_M1_SPBEARNG0, 0, 14};
const MasterRegs MQ_SPB = {RS_TM_M1_SPBACMSK0, RS_TM_M1_SPBACBND0, RS_TM_M1_SPBACRNG0, RS_TM_M1_SPBEVT0, 8};
// The four action registers that obdtmWrite and obdtmRead use for the SPB, matching TCXACT2..5 of
// a POB.
const ObdtmRegs OT_SPB = {RS_TM_M1_SPBACT2, RS_TM_M1_SPBACT3, RS_TM_M1_SPBACT4, RS_TM_M1_SPBACT5};

// The address qualifier of a POB uses event TCXEVT6 and the EABND0/EARNG0 pair at the POB's adder.
AddrQualiRegs addrQualiPob(uint16_t a)
{
    return {static_cast<uint16_t>(RS_TM_M0_TCXEVT6 + a), static_cast<uint16_t>(RS_TM_M0_TCXEABND0 + a),
            static_cast<uint16_t>(RS_TM_M0_TCXEARNG0 + a), 6, 14};
}
// These are the same TCXACMSK0/ACBND0/ACRNG0 registers that mPobDtuSetAddrQuali fills with fixed
// values. The master qualifier therefore overwrites or adjusts them when written afterwards.
MasterRegs masterPob(uint16_t a)
{
    return {static_cast<uint16_t>(RS_TM_M0_TCXACMSK0 + a), static_cast<uint16_t>(RS_TM_M0_TCXACBND0 + a),
            static_cast<uint16_t>(RS_TM_M0_TCXACRNG0 + a), static_cast<uint16_t>(RS_TM_M0_TCXEVT6 + a), 10};
}
}  // namespace

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et CMcdsConfigRegsA3gRc1::mGetTgactWp(uint16_t rs_act, uint8_t evt_reg_index) const
{
    return tgactWpGet(mReg, rs_act, evt_reg_index);
}

void CMcdsConfigRegsA3gRc1::mSetTgactWp(uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact)
{
    tgactWpSet(mReg, rs_act, evt_reg_index, tgact);
}

// Reads the MCX trace-recording request of a POB from TCXACT19. Slot 1 holds the DTU request and
// slot 0 the PTU request. The MCX trace enable is checked across all instances first: if the
// instances disagree, the result is COMPLEX.
mctrl_tgact_et CMcdsConfigRegsA3gRc1::mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const
{
    const uint16_t sel = mPobSel(pob_index, RS_TM_M0_TCXACT19);
    bool disabled = false, complex = false;
    mCheckRegAllMcdsInstancesMcxevt1On(&disabled, &complex);
    if (complex) return MCTRL_TGACT_COMPLEX;
    // The reset trigger shares TCXACT19 (bits 23..16) in the TCX blocks.
    const uint32_t act19 = mReg[sel] & ((pob_index == 0 || pob_index == 4) ? 0xFF00FFFFu : 0xFFFFFFFFu);
    // With the MCX trace enable off, the action is DISABLED only if no other bit of TCXACT19 is
    // set. For example, 0x00FF0000 is masked to 0 on POB 0 and gives DISABLED, while the same
    // value on POB 1 gives COMPLEX.
    if (disabled) return act19 == 0 ? MCTRL_TGACT_DISABLED : MCTRL_TGACT_COMPLEX;
    return dtu_not_ptu ? slotAction(slotGet(mReg, sel, 1), RV_TCACT19_TG_DTU)
                       : slotAction(slotGet(mReg, sel, 0), RV_TCACT19_TG_PTU);
}

// Only the slot of the chosen unit is cleared. A code is written back only for TRACE_REC, and
// MCXEVT1 is not touched here.
void CMcdsConfigRegsA3gRc1::mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact)
{
    const uint16_t sel = mPobSel(pob_index, RS_TM_M0_TCXACT19);
    const unsigned slot = dtu_not_ptu ? 1 : 0;
    slotClear(mReg, sel, slot);
    if (tgact == MCTRL_TGACT_TRACE_REC) slotOr(mReg, sel, slot, dtu_not_ptu ? RV_TCACT19_TG_DTU : RV_TCACT19_TG_PTU);
}

void CMcdsConfigRegsA3gRc1::set_tg_reset(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the reset trigger";
        return;
    }
    mAcceptSetting();
    // COMPLEX is accepted but leaves every register as it is.
    if (tgact == MCTRL_TGACT_COMPLEX) return;
    const bool on = tgact != MCTRL_TGACT_DISABLED;
    for (int m = 0; m < 2; ++m) {
        if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
        const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
        mReg[RS_TM_M0_TCXEVT13 + d] = on ? RV_TCEVT13_DCU_SHUTDN : 0;
        // Only the reset field of TCXACT19 is cleared, so MCX requests kept in its other bits by
        // mPobSetTgactMcx survive.
        mReg[RS_TM_M0_TCXACT19 + d] &= ~0x00FF0000u;
        if (tgact == MCTRL_TGACT_TRACE_REC) mReg[RS_TM_M0_TCXACT19 + d] |= RV_TCACT19_TG_DCU;
    }
    // TCXACT16 is written in the first present instance only, which is where get_tg_reset reads
    // it.
    mReg[mSelFirstInstance(RS_TM_M0_TCXACT16)] = on ? RV_TCACT16_TG_DCU : 0;
}

// The setting is classified from the first instance. TCXACT16 must match its value for both
// WATCHPOINT and TRACE_REC, and the reset field of TCXACT19 decides between those two. Any other
// combination is COMPLEX.
void CMcdsConfigRegsA3gRc1::get_tg_reset(mctrl_tgact_et* tgact)
{
    const uint16_t first = mSelFirstInstance(0);
    const uint32_t evt13 = mReg[RS_TM_M0_TCXEVT13 + first];
    const uint32_t act16 = mReg[RS_TM_M0_TCXACT16 + first];
    const uint32_t act19 = mReg[RS_TM_M0_TCXACT19 + first] & 0x00FF0000u;
    mctrl_tgact_et t = MCTRL_TGACT_COMPLEX;
    if (evt13 == 0 && act16 == 0 && act19 == 0) t = MCTRL_TGACT_DISABLED;
    else if (evt13 == RV_TCEVT13_DCU_SHUTDN && act16 == RV_TCACT16_TG_DCU && act19 == 0) t = MCTRL_TGACT_WATCHPOINT;
    else if (evt13 == RV_TCEVT13_DCU_SHUTDN && act16 == RV_TCACT16_TG_DCU && act19 == RV_TCACT19_TG_DCU)
        t = MCTRL_TGACT_TRACE_REC;
    // TCXACT16 is not compared between instances because only the first instance carries it.
    if (mHasMcds0 && mHasMcds1 &&
        (mReg[RS_TM_M0_TCXEVT13] != mReg[RS_TM_M1_TCXEVT13] ||
         (mReg[RS_TM_M0_TCXACT19] & 0x00FF0000u) != (mReg[RS_TM_M1_TCXACT19] & 0x00FF0000u)))
        t = MCTRL_TGACT_COMPLEX;
    *tgact = t;
    // On COMPLEX, the reset watchpoint record and the POB records are left as they were.
    if (t == MCTRL_TGACT_COMPLEX) return;
    // The record is cleared, but its index is kept so its place in the watchpoint table stays the
    // same.
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, MCR_WATCHP_MVIRT_RESET);
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    w->opoint = MCTRL_OPOINT_MCDS;
    w->oper = "Trig RESET";
    w->comment = mWatchpInfoCommentReset;
    if (t == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
    // Watchpoint 5 of the first POB of each instance shows the reset to the decoder.
    for (mcr_watchp_info_st* pob : {&mWatchpInfo[1][5], &mWatchpInfo[5][5]}) {
        if (t == MCTRL_TGACT_TRACE_REC) {
            *pob = *w;
            pob->index = 5;
        } else {
            std::memset(pob, 0, sizeof(*pob));
        }
    }
}

void CMcdsConfigRegsA3gRc1::set_tg_ocds_sus(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the OCDS suspend trigger";
        return;
    }
    mAcceptSetting();
    // With the FIFO_IFSD record buffer, any accepted action, COMPLEX included, is turned into
    // DISABLED after acceptance. The suspend registers are then cleared.
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) tgact = MCTRL_TGACT_DISABLED;
    if (tgact == MCTRL_TGACT_COMPLEX) return;
    const bool on = tgact != MCTRL_TGACT_DISABLED;
    // MCXEVT15 is written whole in every instance, but MCXACT29 only in bits 23..16. MCXACT8
    // exists only in the first instance.
    mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT15, on ? RV_MCXEVT15_SUS : 0, 0xFFFFFFFFu);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, tgact == MCTRL_TGACT_TRACE_REC ? RV_MCXACT29_SUS : 0, 0x00FF0000u);
    mReg[mSelFirstInstance(RS_TM_M0_MCXACT8)] = on ? RV_MCXACT8_SUS : 0;
    mMirrorMcxact84();
}

void CMcdsConfigRegsA3gRc1::get_tg_ocds_sus(mctrl_tgact_et* tgact)
{
    uint32_t evt15 = 0, act29 = 0;
    // Both registers are read, so each keeps its value for the checks below.
    const bool evt_agree = mGetRegAllMcdsInstances(RS_TM_M0_MCXEVT15, &evt15);
    const bool act_agree = mGetRegAllMcdsInstances(RS_TM_M0_MCXACT29, &act29);
    // If either register differs between instances, the result is COMPLEX and the watchpoint
    // record is not touched.
    if (!evt_agree || !act_agree) {
        *tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    const uint32_t act8 = mReg[mSelFirstInstance(RS_TM_M0_MCXACT8)];
    const uint32_t slot = act29 & 0x00FF0000u;
    mctrl_tgact_et t = MCTRL_TGACT_COMPLEX;
    // The low-byte test against RV_MCXACT29_RECBUF_CIRCULAR_D only decides when the slot is
    // non-zero and not RV_MCXACT29_SUS. A zero slot is already taken by the WATCHPOINT branch.
    if (evt15 == 0 && act8 == 0 && slot == 0) t = MCTRL_TGACT_DISABLED;
    else if (evt15 == RV_MCXEVT15_SUS && act8 == RV_MCXACT8_SUS && slot == 0)
        t = MCTRL_TGACT_WATCHPOINT;
    else if (evt15 == RV_MCXEVT15_SUS && act8 == RV_MCXACT8_SUS &&
             (slot == RV_MCXACT29_SUS || (act29 & 0xFF) == RV_MCXACT29_RECBUF_CIRCULAR_D))
        t = MCTRL_TGACT_TRACE_REC;
    *tgact = t;
    // Unlike get_tg_reset, the record is cleared, keeping its index, before the COMPLEX check. A
    // complex setting therefore leaves an empty record.
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 4);
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    if (t == MCTRL_TGACT_COMPLEX) return;
    w->opoint = MCTRL_OPOINT_MCDS;
    w->oper = "Trig OCDS Suspend";
    if (t == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

// ---------------------------------------------------------------------------
// Status trace
// ---------------------------------------------------------------------------

mctrl_dienc_et CMcdsConfigRegsA3gRc1::get_pob_dcu(uint32_t pob_index)
{
    // An index that mCheckPobIndex rejects reads as DISABLED.
    if (!mCheckPobIndex(pob_index)) return MCTRL_DIENC_DISABLED;
    // The status trace of a POB is the pair TCXEVT10 (event) and TCXACT0 (action). set_pob_dcu
    // builds the same pair, so dcuRead and dcuWrite agree.
    const DcuRegs d = {mPobSel(pob_index, RS_TM_M0_TCXEVT10), RV_TCEVT10_DCU_ON, mPobSel(pob_index, RS_TM_M0_TCXACT0),
                       RV_TCACT0_ON};
    return dcuRead(mReg, d);
}

void CMcdsConfigRegsA3gRc1::set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc)
{
    if (!mBeginCheckedSetting()) return;
    // Checks run in order: the index first, then the encoding. Each failure leaves the registers
    // unchanged.
    if (!mPobIndexAccepted(pob_index)) return;
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mAcceptSetting();
    const DcuRegs d = {mPobSel(pob_index, RS_TM_M0_TCXEVT10), RV_TCEVT10_DCU_ON, mPobSel(pob_index, RS_TM_M0_TCXACT0),
                       RV_TCACT0_ON};
    dcuWrite(mReg, d, dienc);
}

// ---------------------------------------------------------------------------
// Data trace of the POBs
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    // The event is switched on even when data trace is disabled.
    mReg[RS_TM_M0_TCXEVT6 + a] = RV_EVT_ON;
    const uint16_t msks[4] = {RS_TM_M0_TCXACMSK0, RS_TM_M0_TCXACMSK1, RS_TM_M0_TCXACMSK2, RS_TM_M0_TCXACMSK3};
    // Bit 31 of all four access masks is cleared in every case, as set_bob_spb_dtu_ctrl does for
    // the SPB.
    for (uint16_t m : msks) mReg[m + a] &= ~0x80000000u;
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) {
        // Disabled trace resets the six selectors from TCXEABND0 and the ACBND0/ACRNG0 pair.
        // ACMSK0 keeps its value, with bit 31 cleared.
        for (uint16_t i = 0; i < 6; ++i) mRegSetResetValue(static_cast<uint16_t>(RS_TM_M0_TCXEABND0 + a + i));
        mRegSetResetValue(static_cast<uint16_t>(RS_TM_M0_TCXACBND0 + a));
        mRegSetResetValue(static_cast<uint16_t>(RS_TM_M0_TCXACRNG0 + a));
        return;
    }
    // set_pob_dtu_ctrl calls this before mPobDtuSetMasterQuali, which works on these same three
    // registers and may change these values.
    mReg[RS_TM_M0_TCXACMSK0 + a] = 0x6000;
    mReg[RS_TM_M0_TCXACBND0 + a] = 0x2000;
    mReg[RS_TM_M0_TCXACRNG0 + a] = 0x4000;
    addrQualiSetRanges(mReg, addrQualiPob(a), tq);
}

void CMcdsConfigRegsA3gRc1::mPobDtuGetAddrQuali(uint32_t pob_index, pelra_dtu_ctrl_tq_st* tq) const
{
    addrQualiGet(mReg, addrQualiPob(static_cast<uint16_t>(mGetRsAdderPob(pob_index))), tq);
}

void CMcdsConfigRegsA3gRc1::mPobDtuSetMasterQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const MasterRegs m = masterPob(a);
    masterQualiSetA3g(mReg, m, tq);
    // With trace disabled, the event's master qualifier input is switched off after
    // masterQualiSetA3g has run.
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) eiqSet(mReg, m.evt, m.eiq, EIQ_DISABLED);
    // mPobOpointIsCpu is refreshed by the get_pob_opoint call in set_pob_dtu_ctrl, which must come
    // first. A non-CPU POB keeps what masterQualiSetA3g wrote.
    if (!mPobOpointIsCpu[pob_index]) return;
    // A CPU POB keeps its bus-master, virtual-machine and access-qualifier fields and
    // takes the access pulses of the CPU's own accesses.
    mReg[m.msk] &= ~0x6000u;
    mReg[m.bnd] &= ~0x6000u;
    mReg[m.rng] &= ~0x6000u;
    if (obdtmIsWrite(tq->obdtm)) {
        mReg[m.msk] |= 0x2000;
        mReg[m.bnd] |= 0x2000;
    } else if (obdtmIsRead(tq->obdtm)) {
        mReg[m.msk] |= 0x4000;
        mReg[m.bnd] |= 0x4000;
    } else if (tq->obdtm == MCTRL_OBDTM_A_RW || tq->obdtm == MCTRL_OBDTM_ADRW) {
        mReg[m.msk] |= 0x6000;
        mReg[m.bnd] |= 0x2000;
        mReg[m.rng] |= 0x4000;
    }
}

void CMcdsConfigRegsA3gRc1::mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop)
{
    // COMPLEX in either field leaves the action registers and MUXTCRC unchanged.
    if (obdtm == MCTRL_OBDTM_COMPLEX || rqdop == MCTRL_RQDOP_COMPLEX) return;
    // The rqdop value picks the code written into TCXACT2..5. PQ_ONLY gives byPTU, PQ_OR_IN and
    // PQ_OR_OO give byPTU_OR_ON, and every other value gives the plain ON code.
    uint32_t on = RV_TCACTdtq_ON;
    if (rqdop == MCTRL_RQDOP_PQ_ONLY) on = RV_TCACTdtq_byPTU;
    else if (rqdop == MCTRL_RQDOP_PQ_OR_IN || rqdop == MCTRL_RQDOP_PQ_OR_OO) on = RV_TCACTdtq_byPTU_OR_ON;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_TM_M0_TCXACT2 + a), static_cast<uint16_t>(RS_TM_M0_TCXACT3 + a),
                          static_cast<uint16_t>(RS_TM_M0_TCXACT4 + a), static_cast<uint16_t>(RS_TM_M0_TCXACT5 + a)};
    obdtmWrite(mReg, ot, obdtm, on);
    // SRI read/write selection of the POB's multiplexer input, and the fixed bit 23.
    const uint16_t tcrc = mPobInstanceSel(pob_index, RS_TM_M0_MUXTCRC);
    // Each POB owns one bit from bit 16 upwards. For example, field 2 gives bit 18 (0x40000), set
    // only for MCTRL_OBDTM_ADR. Bit 23 is ORed in on every call.
    const uint32_t bit = 1u << (16 + mPobField(pob_index));
    mReg[tcrc] = (mReg[tcrc] & ~bit) | (obdtm == MCTRL_OBDTM_ADR ? bit : 0u) | 0x800000u;
}

void CMcdsConfigRegsA3gRc1::mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                                           mctrl_rqdop_et* rqdop) const
{
    pobObdtmRead(mReg, static_cast<uint16_t>(RS_TM_M0_TCXACT2 + mGetRsAdderPob(pob_index)), false, ar_data0_ctrl,
                 obdtm, rqdop);
}

void CMcdsConfigRegsA3gRc1::mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_COMPLEX || ct->acctp == MCTRL_ACCTP_COMPLEX) return;
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const TrigRegs t = trigRegsPob(a);
    // The MCX request is written into the DTU slot before the trigger itself.
    mPobSetTgactMcx(pob_index, true, ct->tgact);
    dtuSetTrig(mReg, t, ct);
    const uint16_t msk = static_cast<uint16_t>(RS_TM_M0_TCXACMSK1 + a);
    const uint16_t bnd = static_cast<uint16_t>(RS_TM_M0_TCXACBND1 + a);
    const uint16_t rng = static_cast<uint16_t>(RS_TM_M0_TCXACRNG1 + a);
    // The access-type qualifier is written only while dtuSetTrig left the trigger event non-zero.
    // Otherwise ACBND1 and ACRNG1 go back to reset, while ACMSK1 keeps its value.
    if (mReg[t.evt] != 0) {
        pobTrigAcctpSet(mReg, GEN, {bnd, rng, msk}, t.evt, 4, ct);
    } else {
        mRegSetResetValue(bnd);
        mRegSetResetValue(rng);
    }
    const uint16_t ts = static_cast<uint16_t>(RS_TM_M0_TCXACT23 + a);
    // Slot 1 of TCXACT23 carries the DTU timestamp request. It is set for both WP_WITH_TS and
    // TIMESTAMP.
    slotClear(mReg, ts, 1);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP) slotOr(mReg, ts, 1, RV_TCACT23_TST_DTU);
    mSetTgactWp(static_cast<uint16_t>(RS_TM_M0_TCXACT18 + a), 4, ct->tgact);
}

void CMcdsConfigRegsA3gRc1::mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    const TrigRegs t = trigRegsPob(a);
    dtuGetTrig(mReg, t, ct);
    const AcctpRegs ac = {static_cast<uint16_t>(RS_TM_M0_TCXACBND1 + a), static_cast<uint16_t>(RS_TM_M0_TCXACRNG1 + a),
                          static_cast<uint16_t>(RS_TM_M0_TCXACMSK1 + a)};
    if (mReg[t.evt] != 0) pobTrigAcctpGet(mReg, GEN, ac, t.evt, 4, ct);
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_TM_M0_TCXACT18 + a), 4);
    const mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, true);
    // The trigger, watchpoint and MCX actions are merged first. The timestamp slot then refines
    // the merged result.
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx),
                               slotGet(mReg, static_cast<uint16_t>(RS_TM_M0_TCXACT23 + a), 1), RV_TCACT23_TST_DTU);
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    mPobDtuTrigWatchp(op, mWatchpCommentPobDtu[pob_index], ct);
}

void CMcdsConfigRegsA3gRc1::get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    // The struct is initialised before the index check, so a rejected index returns the defaults.
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    if (!mCheckPobIndex(pob_index)) return;
    mPobDtuGetAddrQuali(pob_index, &dtu_ctrl->tq);
    masterQualiGetA3g(mReg, masterPob(static_cast<uint16_t>(mGetRsAdderPob(pob_index))), &dtu_ctrl->tq);
    // ar_data[0].ctrl must already be filled by mPobDtuGetAddrQuali, because pobObdtmRead derives
    // rqdop from it.
    mPobDtuGetObdtm(pob_index, dtu_ctrl->tq.ar_data[0].ctrl, &dtu_ctrl->tq.obdtm, &dtu_ctrl->tq.rqdop);
    mPobDtuGetTrig(pob_index, &dtu_ctrl->trig);
}

void CMcdsConfigRegsA3gRc1::set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mPobIndexAccepted(pob_index)) return;
    // Each check returns a refusal string or nullptr. Storing it in mSettingRefusal and returning
    // on non-null rejects the setting before mAcceptSetting.
    if ((mSettingRefusal = checkTq(GEN, Block::Pob, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Pob, true, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);  // refreshes mPobOpointIsCpu
    pelra_dtu_ctrl_tq_st pq;
    const pelra_dtu_ctrl_tq_st* quali = &dtu_ctrl->tq;
    // For PQ_ONLY, the qualifiers from mPqOnlyQuali replace the caller's address and master
    // qualifiers. obdtm and rqdop are still taken from the caller.
    if (dtu_ctrl->tq.rqdop == MCTRL_RQDOP_PQ_ONLY) {
        mPqOnlyQuali(&pq);
        quali = &pq;
    }
    mPobDtuSetAddrQuali(pob_index, quali);
    mPobDtuSetMasterQuali(pob_index, quali);
    mPobDtuSetObdtm(pob_index, dtu_ctrl->tq.obdtm, dtu_ctrl->tq.rqdop);
    mPobDtuSetTrig(pob_index, &dtu_ctrl->trig);
}

// ---------------------------------------------------------------------------
// CSA exclusion
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::get_pob_dtu_exclude_csa(mctrl_opoint_et op, mctrl_addr_range_st* range)
{
    // The range is zeroed, and only ctrl becomes OO when the SoC part reports the exclusion as
    // set.
    std::memset(range, 0, sizeof(*range));
    if (mConfigRegsSoc.get_pob_dtu_exclude_csa(op)) range->ctrl = MCTRL_RANGE_OO;
}

void CMcdsConfigRegsA3gRc1::set_pob_dtu_exclude_csa(mctrl_opoint_et op, const mctrl_addr_range_st* range)
{
    if (!mBeginCheckedSetting()) return;
    // Any ctrl other than MCTRL_RANGE_OO switches the exclusion off. The range bounds are not
    // used.
    mConfigRegsSoc.set_pob_dtu_exclude_csa(op, range->ctrl == MCTRL_RANGE_OO);
}

// ---------------------------------------------------------------------------
// SPB block (TC49aa A-step)
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::mBobSpbDtuGetTrig(pelra_dtu_ctrl_trig_st* ct)
{
    dtuGetTrig(mReg, TR_SPB, ct);
    busAcctpGet(mReg, GEN, AC_SPB, ct);
    const mctrl_tgact_et wp = mGetTgactWp(RS_TM_M1_SPBACT7, 1);
    // The MCX action comes from slot 0 of SPBACT10, compared with SPB_TRIG_CODE.
    const mctrl_tgact_et mcx = slotAction(slotGet(mReg, RS_TM_M1_SPBACT10, 0), SPB_TRIG_CODE);
    mctrl_tgact_et t = mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx);
    const uint32_t ts = mReg[RS_TM_M1_SPBACT14];
    // For example, WATCHPOINT with SPBACT14 equal to RV_SPBACT14_TST_DTU becomes WP_WITH_TS. Any
    // other non-zero value makes it COMPLEX. TIMESTAMP stays only if SPBACT14 holds exactly that
    // code.
    if (t == MCTRL_TGACT_WATCHPOINT && ts != 0) t = ts == RV_SPBACT14_TST_DTU ? MCTRL_TGACT_WP_WITH_TS : MCTRL_TGACT_COMPLEX;
    else if (t == MCTRL_TGACT_TIMESTAMP && ts != RV_SPBACT14_TST_DTU) t = MCTRL_TGACT_COMPLEX;
    ct->tgact = t;
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_SPB, 1);
    if (w == nullptr) return;
    // The comment text is built only when the action is shown as a watchpoint. mSetTrigWatchp then
    // fills the record.
    if (watchpShown(t)) mPrintCtrlTrigData(mWatchpCommentBobSpbDtu, ct, 32);
    mSetTrigWatchp(w, t, MCTRL_OPOINT_SPB, "Trig SPB Data", mWatchpCommentBobSpbDtu);
}

void CMcdsConfigRegsA3gRc1::mBobSpbDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct)
{
    // COMPLEX leaves every SPB trigger register unchanged.
    if (ct->tgact == MCTRL_TGACT_COMPLEX) return;
    dtuSetTrig(mReg, TR_SPB, ct);
    busAcctpSet(mReg, GEN, AC_SPB, ct);
    mSetTgactWp(RS_TM_M1_SPBACT7, 1, ct->tgact);
    slotClear(mReg, RS_TM_M1_SPBACT10, 0);
    if (ct->tgact == MCTRL_TGACT_TRACE_REC) slotOr(mReg, RS_TM_M1_SPBACT10, 0, RV_SPBACT10_TG_DTU);
    // SPBACT14 is written whole, so any value other than the DTU timestamp code is cleared.
    mReg[RS_TM_M1_SPBACT14] =
        (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP) ? RV_SPBACT14_TST_DTU : 0;
}

void CMcdsConfigRegsA3gRc1::get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl)
{
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    // Without an SPB block, the initialised defaults are returned.
    if (get_num_bob_spb() == 0) return;
    addrQualiGet(mReg, AQ_SPB, &dtu_ctrl->tq);
    masterQualiGetA3g(mReg, MQ_SPB, &dtu_ctrl->tq);
    dtu_ctrl->tq.obdtm = obdtmRead(mReg, OT_SPB, RV_SPBACT_RW_ON);
    // rqdop follows obdtm and the first data range. COMPLEX, IN and OO are mapped directly, and
    // any other range keeps the initialised value.
    if (dtu_ctrl->tq.obdtm == MCTRL_OBDTM_COMPLEX) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_COMPLEX;
    else if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_IN) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_IN;
    else if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_OO) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_OO;
    mBobSpbDtuGetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsA3gRc1::set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    pelra_dtu_ctrl_st init;
    pelra_dtu_ctrl_st_init(&init);
    // A struct equal byte for byte to the initialised one is accepted without checkTq or
    // checkTrig. It resets every selector from SPBEABND0 to SPBACT14.
    if (std::memcmp(&init, dtu_ctrl, sizeof(init)) == 0) {
        mAcceptSetting();
        for (uint16_t sel = RS_TM_M1_SPBEABND0; sel <= RS_TM_M1_SPBACT14; ++sel) mRegSetResetValue(sel);
        return;
    }
    if ((mSettingRefusal = checkTq(GEN, Block::Spb, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Spb, false, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    // The shared SPBEVT0 event is switched on before the address and master qualifiers that both
    // use it.
    mReg[RS_TM_M1_SPBEVT0] = RV_EVT_ON;
    addrQualiSetRanges(mReg, AQ_SPB, &dtu_ctrl->tq);
    masterQualiSetA3g(mReg, MQ_SPB, &dtu_ctrl->tq);
    obdtmWrite(mReg, OT_SPB, dtu_ctrl->tq.obdtm, RV_SPBACT_RW_ON);
    mBobSpbDtuSetTrig(&dtu_ctrl->trig);
    const uint16_t msks[4] = {RS_TM_M1_SPBACMSK0, RS_TM_M1_SPBACMSK1, RS_TM_M1_SPBACMSK2, RS_TM_M1_SPBACMSK3};
    // Bit 31 of the four masks is cleared last, after masterQualiSetA3g and busAcctpSet have
    // written them.
    for (uint16_t m : msks) mReg[m] &= ~0x80000000u;
}
