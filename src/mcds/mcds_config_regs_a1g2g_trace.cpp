// Trace settings that are the same for the first and second generation: fixed
// triggers, status trace and data trace of the bus observation blocks, software-task
// qualification.
#include <cstdio>
#include <cstring>

#include "mcds_config_regs_a1g2g.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// Marks a register slot that does not exist; DCU_SRI uses it for its event register, and its
// event-on value is 0 to match.
constexpr uint16_t NO_REG = 0xFFFF;

// Status trace
const DcuRegs DCU_SPB = {RS_MCDS_SPBEVT14, 0xFFFF7FFF, RS_MCDS_SPBACT0, 0xCE000000};
// The SRI status trace is set through its action register SRIACT0 alone; no event register is
// paired with it.
const DcuRegs DCU_SRI = {NO_REG, 0, RS_MCDS_SRIACT0, 0xAD000000};

// Data trace qualification
const AddrQualiRegs AQ_SPB = {RS_MCDS_SPBEVT0, RS_MCDS_SPBEABND0, RS_MCDS_SPBEARNG0, 0, 14};
// The master qualifier uses SPBEVT0, the same event register as AQ_SPB, so both qualifiers write
// into one register.
const MasterRegs MQ_SPB = {RS_MCDS_SPBACMSK0, RS_MCDS_SPBACBND0, RS_MCDS_SPBACRNG0, RS_MCDS_SPBEVT0, 8};
// The four SPB action registers that obdtmRead and obdtmWrite use, with RV_SPBACT_DTU_ON as the
// on-value.
const ObdtmRegs OT_SPB = {RS_MCDS_SPBACT2, RS_MCDS_SPBACT3, RS_MCDS_SPBACT4, RS_MCDS_SPBACT5};
constexpr uint32_t RV_SPBACT_DTU_ON = 0xC0;
// Indexed by bob_index: entry 0 is for SRI block 0 and entry 1 for block 1, so the index must be
// below 2.
constexpr uint32_t RV_SRIACT_DTU_ON[2] = {0xCB, 0xCF};

// Data triggers
const TrigRegs TR_SPB = {RS_MCDS_SPBEABND3, RS_MCDS_SPBEARNG3, false, RS_MCDS_SPBWDMSK1, RS_MCDS_SPBWDSGN1,
                         RS_MCDS_SPBWDBND1, RS_MCDS_SPBWDRNG1, RS_MCDS_SPBEVT1, 3, 5, 14, 0xCFFBF33F};
// The access-type registers of the SPB data trigger. The order here is bound, range, mask;
// MasterRegs lists mask first.
const AcctpRegs AC_SPB = {RS_MCDS_SPBACBND1, RS_MCDS_SPBACRNG1, RS_MCDS_SPBACMSK1};
// Written into slot 0 of SPBACT10 for a TRACE_REC trigger. On read, slotAction compares the slot
// with this code.
constexpr uint32_t SPB_TRIG_CODE = 0xC1;
// The whole SPBACT14 value for the WP_WITH_TS and TIMESTAMP actions. The get side passes it to
// applyTimestamp with SPBACT14.
constexpr uint32_t RV_SPBACT14_TS = 0x0000C100;
// One code per SRI block. It goes into that block's slot of SRIACT18 (trace record) and SRIACT26
// (time stamp).
constexpr uint32_t SRI_TRIG_CODE[2] = {0xCA, 0xCE};

// Selector of a register of SRI block b: the SRI2 twin for b = 1.
TrigRegs trigRegsSri(uint32_t bob_index, uint32_t adder_bnd_rng)
{
    // The same adder shifts every SRI1 bound, range, mask and sign selector. bob_index only
    // chooses the event register: SRIEVT10 for block 0, SRIEVT14 otherwise.
    const uint16_t a = static_cast<uint16_t>(adder_bnd_rng);
    (void)bob_index;
    return {static_cast<uint16_t>(RS_MCDS_SRI1EABND3 + a), static_cast<uint16_t>(RS_MCDS_SRI1EARNG3 + a), true,
            static_cast<uint16_t>(RS_MCDS_SRI1WDMSK1 + a), static_cast<uint16_t>(RS_MCDS_SRI1WDSGN1 + a),
            static_cast<uint16_t>(RS_MCDS_SRI1WDBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1WDRNG1 + a),
            static_cast<uint16_t>(bob_index == 0 ? RS_MCDS_SRIEVT10 : RS_MCDS_SRIEVT14), 3, 4, 12, 0xFCFFEC3F};
}
}  // namespace

// ---------------------------------------------------------------------------
// Fixed triggers
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::set_tg_reset(mctrl_tgact_et tgact)
{
    // Each setter follows one pattern: checks that fail set mSettingRefusal and return before
    // mAcceptSetting, so a refused value never reaches the image.
    if (!mBeginCheckedSetting()) return;
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the reset trigger";
        return;
    }
    // Every write to the image comes after the acceptance.
    mAcceptSetting();
    fixedTrigWrite(mMcdsReg, TG_RESET, tgact);
}

// Reads the action back from the image. It also refreshes the MCDS reset record, whose contents
// are then mirrored into SPB row 2.
void CMcdsConfigRegsA1g2g::get_tg_reset(mctrl_tgact_et* tgact)
{
    *tgact = resetTrigRead(mMcdsReg);
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, MCR_WATCHP_MVIRT_RESET);
    mSetTrigWatchp(w, *tgact, MCTRL_OPOINT_MCDS, "Trig RESET", mWatchpInfoCommentReset);
    mcr_watchp_info_st* spb = mGetWatchpInfo(MCTRL_OPOINT_SPB, 2);
    // The copy is made only when both records exist. SPB record 2 then shows the same text and
    // action as the MCDS reset record.
    if (w != nullptr && spb != nullptr) *spb = *w;
}

// Rebuilds MCDS record 4 from scratch but keeps its index. Its info field is set only for
// TRACE_REC; any other action leaves it zero.
void CMcdsConfigRegsA1g2g::mSetOcdsSusWatchp(mctrl_tgact_et t)
{
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 4);
    if (w == nullptr) return;
    const uint32_t index = w->index;
    // Clears every field, pointers included, so text from an earlier action cannot remain; the
    // saved index is put back right after.
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    w->opoint = MCTRL_OPOINT_MCDS;
    w->oper = "Trig OCDS Suspend";
    if (t == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

void CMcdsConfigRegsA1g2g::set_bob_spb_tg_bus_err(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    // The missing-block refusal is checked before the action, so a device without an SPB block
    // always gets that text.
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the bus error trigger";
        return;
    }
    mAcceptSetting();
    fixedTrigWrite(mMcdsReg, TG_SPB_BUS_ERR, tgact);
}

void CMcdsConfigRegsA1g2g::get_bob_spb_tg_bus_err(mctrl_tgact_et* tgact)
{
    // With no SPB block, *tgact is left as the caller passed it and record 3 of the SPB row is not
    // refreshed.
    if (get_num_bob_spb() == 0) return;
    *tgact = fixedTrigRead(mMcdsReg, TG_SPB_BUS_ERR);
    mSetTrigWatchp(mGetWatchpInfo(MCTRL_OPOINT_SPB, 3), *tgact, MCTRL_OPOINT_SPB, "Trig SPB Error",
                   "SPB Error Trigger");
}

void CMcdsConfigRegsA1g2g::set_bob_sri_tg_bus_err(mctrl_tgact_et tgact)
{
    if (!mBeginCheckedSetting()) return;
    // The SRI count comes from the member mNumBobSri; the SPB count comes from get_num_bob_spb().
    if (mNumBobSri == 0) {
        mSettingRefusal = "No SRI bus observation block on this device";
        return;
    }
    if (!fixedTrigActionAccepted(tgact)) {
        mSettingRefusal = "tgact value not supported by the bus error trigger";
        return;
    }
    mAcceptSetting();
    fixedTrigWrite(mMcdsReg, TG_SRI_BUS_ERR, tgact);
}

void CMcdsConfigRegsA1g2g::get_bob_sri_tg_bus_err(mctrl_tgact_et* tgact)
{
    if (mNumBobSri == 0) return;
    *tgact = fixedTrigRead(mMcdsReg, TG_SRI_BUS_ERR);
    // The SRI bus-error trigger is shown in record 7 of the SRI row.
    mSetTrigWatchp(mGetWatchpInfo(MCTRL_OPOINT_SRI, 7), *tgact, MCTRL_OPOINT_SRI, "Trig SRI Error",
                   "SRI Error Trigger");
}

// ---------------------------------------------------------------------------
// Status trace
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::get_bob_spb_dcu(mctrl_dienc_et* dienc)
{
    // With no SPB block, *dienc keeps the caller's value.
    if (get_num_bob_spb() == 0) return;
    *dienc = dcuRead(mMcdsReg, DCU_SPB);
}

void CMcdsConfigRegsA1g2g::set_bob_spb_dcu(mctrl_dienc_et dienc)
{
    if (!mBeginCheckedSetting()) return;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mAcceptSetting();
    dcuWrite(mMcdsReg, DCU_SPB, dienc);
}

void CMcdsConfigRegsA1g2g::get_bob_sri_dcu(mctrl_dienc_et* dienc)
{
    if (mNumBobSri == 0) return;
    *dienc = dcuRead(mMcdsReg, DCU_SRI);
}

void CMcdsConfigRegsA1g2g::set_bob_sri_dcu(mctrl_dienc_et dienc)
{
    if (!mBeginCheckedSetting()) return;
    if (mNumBobSri == 0) {
        mSettingRefusal = "No SRI bus observation block on this device";
        return;
    }
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mAcceptSetting();
    dcuWrite(mMcdsReg, DCU_SRI, dienc);
}

// Shifts POB 0's event and action selectors by the POB's adder and keeps both on-values. With
// adder A, the result is {mPobDcu.evt + A, evt_on, mPobDcu.act + A, act_on}. The sums are cut to
// 16 bits.
DcuRegs CMcdsConfigRegsA1g2g::mPobDcuRegs(uint32_t pob_index) const
{
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderPob(pob_index));
    return {static_cast<uint16_t>(mPobDcu.evt + a), mPobDcu.evt_on, static_cast<uint16_t>(mPobDcu.act + a),
            mPobDcu.act_on};
}

mctrl_dienc_et CMcdsConfigRegsA1g2g::get_pob_dcu(uint32_t pob_index)
{
    // The index must be below both the device's POB count and the generation maximum. Outside that
    // range the result is DISABLED and no refusal is set.
    if (pob_index >= get_num_pob() || pob_index >= mNumPobMax) return MCTRL_DIENC_DISABLED;
    return dcuRead(mMcdsReg, mPobDcuRegs(pob_index));
}

void CMcdsConfigRegsA1g2g::set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc)
{
    if (!mBeginCheckedSetting()) return;
    // mPobIndexAccepted writes the refusal text itself.
    if (!mPobIndexAccepted(pob_index)) return;
    if (!dciencIsMember(dienc)) {
        mSettingRefusal = "dienc value not supported";
        return;
    }
    mAcceptSetting();
    dcuWrite(mMcdsReg, mPobDcuRegs(pob_index), dienc);
}

// ---------------------------------------------------------------------------
// Data triggers of the bus observation blocks
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::mBobSpbDtuGetTrig(pelra_dtu_ctrl_trig_st* ct)
{
    // The action is assembled from three sources: the comparator action from dtuGetTrig, the
    // watchpoint action of SPBACT7 event register 1, and the trace-record action from slot 0 of
    // SPBACT10 matched against SPB_TRIG_CODE. mGetTgactFromTrigWpMcx merges them, and
    // applyTimestamp then applies SPBACT14.
    dtuGetTrig(mMcdsReg, TR_SPB, ct);
    busAcctpGet(mMcdsReg, mGen, AC_SPB, ct);
    const mctrl_tgact_et wp = mGetTgactWp(RS_MCDS_SPBACT7, 1);
    const mctrl_tgact_et mcx = slotAction(slotGet(mMcdsReg, RS_MCDS_SPBACT10, 0), SPB_TRIG_CODE);
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx), mMcdsReg[RS_MCDS_SPBACT14], RV_SPBACT14_TS);
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_SPB, 1);
    // The comment text is rebuilt only when the record exists and watchpShown accepts the action.
    if (w != nullptr && watchpShown(ct->tgact)) mPrintCtrlTrigData(mWatchpCommentBobSpbDtu, ct, 32);
    mSetTrigWatchp(w, ct->tgact, MCTRL_OPOINT_SPB, "Trig SPB Data", mWatchpCommentBobSpbDtu);
}

void CMcdsConfigRegsA1g2g::mBobSpbDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct)
{
    // A COMPLEX trigger returns before any write, so whatever its registers hold stays untouched.
    if (ct->tgact == MCTRL_TGACT_COMPLEX) return;
    dtuSetTrig(mMcdsReg, TR_SPB, ct);
    busAcctpSet(mMcdsReg, mGen, AC_SPB, ct);
    mSetTgactWp(RS_MCDS_SPBACT7, 1, ct->tgact);
    // The slot and SPBACT14 are cleared first, so a trigger that changes from TRACE_REC or a
    // timestamp action to another action loses its old code.
    slotClear(mMcdsReg, RS_MCDS_SPBACT10, 0);
    mMcdsReg[RS_MCDS_SPBACT14] = 0;
    // Examples: TRACE_REC puts 0xC1 into slot 0 of SPBACT10 and leaves SPBACT14 at 0. TIMESTAMP
    // leaves the slot empty and sets SPBACT14 to 0x0000C100.
    if (ct->tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, RS_MCDS_SPBACT10, 0, SPB_TRIG_CODE);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP)
        mMcdsReg[RS_MCDS_SPBACT14] = RV_SPBACT14_TS;
}

// Works like the SPB read but uses per-block slots. The timestamp test compares slot bob_index of
// SRIACT26 with the block's trigger code rather than with a separate value. No watchpoint record
// is filled here.
void CMcdsConfigRegsA1g2g::mBobSriDtuGetTrigAction(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct)
{
    const TrigRegs t = trigRegsSri(bob_index, mGetRsAdderSriBndRng(bob_index));
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const AcctpRegs ac = {static_cast<uint16_t>(RS_MCDS_SRI1ACBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1ACRNG1 + a),
                          static_cast<uint16_t>(RS_MCDS_SRI1ACMSK1 + a)};
    dtuGetTrig(mMcdsReg, t, ct);
    busAcctpGet(mMcdsReg, mGen, ac, ct);
    // SRI_TRIG_CODE has two entries, so bob_index must be 0 or 1.
    const uint32_t code = SRI_TRIG_CODE[bob_index];
    const mctrl_tgact_et wp = mGetTgactWp(static_cast<uint16_t>(RS_MCDS_SRIACT14 + bob_index), bob_index == 0 ? 10 : 14);
    const mctrl_tgact_et mcx = slotAction(slotGet(mMcdsReg, RS_MCDS_SRIACT18, bob_index), code);
    ct->tgact = applyTimestamp(mGetTgactFromTrigWpMcx(ct->tgact, wp, mcx), slotGet(mMcdsReg, RS_MCDS_SRIACT26, bob_index),
                               code);
}

// If get_pob_opoint leaves op unchanged, the record is built for DISABLED. pob_index also indexes
// the six comment buffers, so it must be below 6.
void CMcdsConfigRegsA1g2g::mPobDtuSetTrigWatchp(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    mPobDtuTrigWatchp(op, mWatchpCommentPobDtu[pob_index], ct);
}

// Mirrors mBobSriDtuSetTrig's read side: COMPLEX writes nothing, and both of the block's slots are
// cleared before the code is ORed into the one the action needs.
void CMcdsConfigRegsA1g2g::mBobSriDtuSetTrig(uint32_t bob_index, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_COMPLEX) return;
    const TrigRegs t = trigRegsSri(bob_index, mGetRsAdderSriBndRng(bob_index));
    const uint16_t a = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const AcctpRegs ac = {static_cast<uint16_t>(RS_MCDS_SRI1ACBND1 + a), static_cast<uint16_t>(RS_MCDS_SRI1ACRNG1 + a),
                          static_cast<uint16_t>(RS_MCDS_SRI1ACMSK1 + a)};
    dtuSetTrig(mMcdsReg, t, ct);
    busAcctpSet(mMcdsReg, mGen, ac, ct);
    mSetTgactWp(static_cast<uint16_t>(RS_MCDS_SRIACT14 + bob_index), bob_index == 0 ? 10 : 14, ct->tgact);
    const uint32_t code = SRI_TRIG_CODE[bob_index];
    slotClear(mMcdsReg, RS_MCDS_SRIACT18, bob_index);
    slotClear(mMcdsReg, RS_MCDS_SRIACT26, bob_index);
    // Example: for block 1 with TRACE_REC, 0xCE is ORed into block 1's slot of SRIACT18, and slot
    // 1 of SRIACT26 stays cleared.
    if (ct->tgact == MCTRL_TGACT_TRACE_REC) slotOr(mMcdsReg, RS_MCDS_SRIACT18, bob_index, code);
    if (ct->tgact == MCTRL_TGACT_WP_WITH_TS || ct->tgact == MCTRL_TGACT_TIMESTAMP)
        slotOr(mMcdsReg, RS_MCDS_SRIACT26, bob_index, code);
}

// ---------------------------------------------------------------------------
// Data trace of the bus observation blocks
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl)
{
    // With no SPB block the structure is not even initialised; the caller's contents remain.
    if (get_num_bob_spb() == 0) return;
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    addrQualiGet(mMcdsReg, AQ_SPB, &dtu_ctrl->tq);
    // rqdop follows the control of the first data range: IN gives IN, OO gives OO, and any other
    // control leaves the value from pelra_dtu_ctrl_st_init.
    if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_IN) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_IN;
    else if (dtu_ctrl->tq.ar_data[0].ctrl == MCTRL_RANGE_OO) dtu_ctrl->tq.rqdop = MCTRL_RQDOP_OO;
    masterQualiGet(mMcdsReg, mGen, MQ_SPB, &dtu_ctrl->tq);
    dtu_ctrl->tq.obdtm = obdtmRead(mMcdsReg, OT_SPB, RV_SPBACT_DTU_ON);
    mBobSpbDtuGetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsA1g2g::set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (get_num_bob_spb() == 0) {
        mSettingRefusal = "No SPB bus observation block on this device";
        return;
    }
    // checkTq returns refusal text, or null when it accepts. The assignment both stores the text
    // and ends the setting.
    if ((mSettingRefusal = checkTq(mGen, Block::Spb, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Spb, false, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    // SPBEVT0 is set to all ones before the range and master qualifiers write into it, so the new
    // setting starts from that value instead of from the previous one.
    mMcdsReg[AQ_SPB.evt] = 0xFFFFFFFF;
    addrQualiSetRanges(mMcdsReg, AQ_SPB, &dtu_ctrl->tq);
    masterQualiSet(mMcdsReg, mGen, MQ_SPB, &dtu_ctrl->tq);
    obdtmWrite(mMcdsReg, OT_SPB, dtu_ctrl->tq.obdtm, RV_SPBACT_DTU_ON);
    // The trigger is written last. A COMPLEX trigger leaves its registers as they are, even though
    // the qualification above has changed.
    mBobSpbDtuSetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsA1g2g::get_bob_sri_dtu_ctrl(uint32_t bob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    // On an out-of-range index *dtu_ctrl is returned untouched, not initialised.
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    // Two adders are used: ab shifts the bound and range registers, and aa shifts the action
    // registers. aa is 0 for block 0 and 4 otherwise, so block 1 uses SRIACT6 to SRIACT9.
    const uint16_t ab = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    // Each block has one event register, shared by its address and master qualifiers: SRIEVT11 for
    // block 0 and SRIEVT15 for block 1.
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_SRI1EABND0 + ab),
                              static_cast<uint16_t>(RS_MCDS_SRI1EARNG0 + ab), 0, 12};
    const MasterRegs mq = {static_cast<uint16_t>(RS_MCDS_SRI1ACMSK0 + ab), static_cast<uint16_t>(RS_MCDS_SRI1ACBND0 + ab),
                           static_cast<uint16_t>(RS_MCDS_SRI1ACRNG0 + ab), evt, 5};
    const uint16_t aa = static_cast<uint16_t>(mGetRsAdderSriAct(bob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_SRIACT2 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT3 + aa),
                          static_cast<uint16_t>(RS_MCDS_SRIACT4 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT5 + aa)};
    addrQualiGet(mMcdsReg, aq, &dtu_ctrl->tq);
    masterQualiGet(mMcdsReg, mGen, mq, &dtu_ctrl->tq);
    dtu_ctrl->tq.obdtm = obdtmRead(mMcdsReg, ot, RV_SRIACT_DTU_ON[bob_index]);
    // The generation's own read, which also fills the trigger's watchpoint record.
    mBobSriDtuGetTrig(bob_index, &dtu_ctrl->trig);
}

void CMcdsConfigRegsA1g2g::set_bob_sri_dtu_ctrl(uint32_t bob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mBobSriIndexAccepted(bob_index)) return;
    if ((mSettingRefusal = checkTq(mGen, Block::Sri, &dtu_ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Sri, true, &dtu_ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    const uint16_t ab = static_cast<uint16_t>(mGetRsAdderSriBndRng(bob_index));
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    const AddrQualiRegs aq = {evt, static_cast<uint16_t>(RS_MCDS_SRI1EABND0 + ab),
                              static_cast<uint16_t>(RS_MCDS_SRI1EARNG0 + ab), 0, 12};
    const MasterRegs mq = {static_cast<uint16_t>(RS_MCDS_SRI1ACMSK0 + ab), static_cast<uint16_t>(RS_MCDS_SRI1ACBND0 + ab),
                           static_cast<uint16_t>(RS_MCDS_SRI1ACRNG0 + ab), evt, 5};
    const uint16_t aa = static_cast<uint16_t>(mGetRsAdderSriAct(bob_index));
    const ObdtmRegs ot = {static_cast<uint16_t>(RS_MCDS_SRIACT2 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT3 + aa),
                          static_cast<uint16_t>(RS_MCDS_SRIACT4 + aa), static_cast<uint16_t>(RS_MCDS_SRIACT5 + aa)};
    // As with SPBEVT0, the block's event register restarts from all ones before the qualifiers
    // write it.
    mMcdsReg[evt] = 0xFFFFFFFF;
    addrQualiSetRanges(mMcdsReg, aq, &dtu_ctrl->tq);
    masterQualiSet(mMcdsReg, mGen, mq, &dtu_ctrl->tq);
    obdtmWrite(mMcdsReg, ot, dtu_ctrl->tq.obdtm, RV_SRIACT_DTU_ON[bob_index]);
    mBobSriDtuSetTrig(bob_index, &dtu_ctrl->trig);
}

// The generations have no exclusion range. The getter always returns an all-zero range, the setter
// changes nothing, and both ignore the observation point.
void CMcdsConfigRegsA1g2g::get_pob_dtu_exclude_csa(mctrl_opoint_et, mctrl_addr_range_st* range)
{
    std::memset(range, 0, sizeof(*range));
}

void CMcdsConfigRegsA1g2g::set_pob_dtu_exclude_csa(mctrl_opoint_et, const mctrl_addr_range_st*) {}

// ---------------------------------------------------------------------------
// Software-task qualification
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::mBobSriDtuGetStatecdtn(uint32_t bob_index, mctrl_stdsw_task_st* task)
{
    // Only SRI block 0 has the task mode. If stdswReadTask fails, MCDS records 6 and 7 keep their
    // old contents.
    if (bob_index != 0 || mNumBobSri == 0) return;
    if (!stdswReadTask(mMcdsReg, mGen, task)) return;
    mcr_watchp_info_st* on = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 6);
    mcr_watchp_info_st* off = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 7);
    if (on == nullptr || off == nullptr) return;
    std::memset(on, 0, sizeof(*on));
    std::memset(off, 0, sizeof(*off));
    if (!task->valid) return;
    // One text buffer serves both records. For example, CPU 1, VM 2, task 5 gives "CPU1 VM2
    // TASK5".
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

void CMcdsConfigRegsA1g2g::set_bob_dtu_ctrl_stdsw(uint32_t bob_index, const mcr_dtu_ctrl_stdsw_st* ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mBobSriIndexAccepted(bob_index)) return;
    // Block 1 passes the index check but is refused here.
    if (bob_index != 0) {
        mSettingRefusal = "bob_index: the task mode exists for SRI block 0 only";
        return;
    }
    if ((mSettingRefusal = checkStdsw(ctrl)) != nullptr) return;
    // The task comparator leaves SRI1ACRNG2 as it is and is read back only while it holds 0.
    if (ctrl->task.valid && mMcdsReg[RS_MCDS_SRI1ACRNG2] != 0) {
        mSettingRefusal = "task: access range register SRI1ACRNG2 of SRI block 0 is in use";
        return;
    }
    // The checks run in order: task fields, comparator range, qualification, trigger. The first
    // one that fails decides the refusal text.
    if ((mSettingRefusal = checkTq(mGen, Block::Sri, &ctrl->tq)) != nullptr) return;
    if ((mSettingRefusal = checkTrig(Block::Sri, true, &ctrl->trig)) != nullptr) return;
    mAcceptSetting();
    // The task is written first, using the device's CPU count. The address qualification then goes
    // through stdswSetAddrQuali, and SRIEVT11 is not preset to all ones here.
    stdswWriteTask(mMcdsReg, mGen, get_num_cpu(), &ctrl->task);
    stdswSetAddrQuali(mMcdsReg, &ctrl->tq);
    const MasterRegs mq = {RS_MCDS_SRI1ACMSK0, RS_MCDS_SRI1ACBND0, RS_MCDS_SRI1ACRNG0, RS_MCDS_SRIEVT11, 5};
    masterQualiSet(mMcdsReg, mGen, mq, &ctrl->tq);
    const ObdtmRegs ot = {RS_MCDS_SRIACT2, RS_MCDS_SRIACT3, RS_MCDS_SRIACT4, RS_MCDS_SRIACT5};
    obdtmWrite(mMcdsReg, ot, ctrl->tq.obdtm, RV_SRIACT_DTU_ON[0]);
    mBobSriDtuSetTrig(0, &ctrl->trig);
}

void CMcdsConfigRegsA1g2g::get_bob_dtu_ctrl_stdsw(uint32_t bob_index, mcr_dtu_ctrl_stdsw_st* ctrl)
{
    // The whole structure is zeroed first, so a block other than 0, or a device without SRI
    // blocks, returns all zeros.
    std::memset(ctrl, 0, sizeof(*ctrl));
    if (bob_index != 0 || mNumBobSri == 0) return;
    // Also refreshes MCDS records 6 and 7.
    mBobSriDtuGetStatecdtn(0, &ctrl->task);
    stdswGetAddrQuali(mMcdsReg, &ctrl->tq);
    const MasterRegs mq = {RS_MCDS_SRI1ACMSK0, RS_MCDS_SRI1ACBND0, RS_MCDS_SRI1ACRNG0, RS_MCDS_SRIEVT11, 5};
    masterQualiGet(mMcdsReg, mGen, mq, &ctrl->tq);
    const ObdtmRegs ot = {RS_MCDS_SRIACT2, RS_MCDS_SRIACT3, RS_MCDS_SRIACT4, RS_MCDS_SRIACT5};
    ctrl->tq.obdtm = obdtmRead(mMcdsReg, ot, RV_SRIACT_DTU_ON[0]);
    mBobSriDtuGetTrig(0, &ctrl->trig);
}

mcr_bob_sri_config_et CMcdsConfigRegsA1g2g::get_bob_sri_config(uint32_t bob_index)
{
    // An out-of-range index, or a block that observes no point, gives NONE. Only blocks in use are
    // classified by sriConfigKind.
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return MCR_BOB_SRI_CONFIG_NONE;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_bob_sri_opoint(bob_index, &op);
    if (op == MCTRL_OPOINT_DISABLED) return MCR_BOB_SRI_CONFIG_NONE;
    return sriConfigKind(mMcdsReg, bob_index);
}
