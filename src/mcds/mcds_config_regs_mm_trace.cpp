// miniMCDS back-end: status trace, data trace qualification and trigger, program trace
// and its IP trigger, fixed triggers.
#include <cstring>
#include <initializer_list>

#include "mcds_config_regs_mm.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {

// Each reader compares these values for equality, so a register holding any other value decodes as
// COMPLEX.
constexpr uint32_t RV_MCXEVT3_DCU_ON = 0xFFFF7FFF;
constexpr uint32_t RV_MCXACT25_DCU_ON = 0xA3000000;
constexpr uint32_t RV_MCXEVT8_TQ = 0xFFFFBFFF;
constexpr uint32_t RV_MCXEVT9_TQ = 0xFFFFFBFF;
// An MCXEVT8 value with any of these bits clear is reported through the state condition as
// COMPLEX.
constexpr uint32_t RV_MCXEVT8_MASK = 0xFCFFBFCF;
// These three values are the range-only, PQ_ONLY and PQ_OR_RANGE forms of a data-trace action;
// mPobDtuGetACTdtqState accepts only them and 0.
constexpr uint32_t RV_ACT_DTQ_RANGE = 0xC9C8;
constexpr uint32_t RV_ACT_DTQ_PQ_ONLY = 0xC60000;
constexpr uint32_t RV_ACT_DTQ_PQ_OR_RANGE = 0xC6C9C8;
constexpr uint32_t RV_MCXEVT10_TRIG = 0xFCFFA333;
constexpr uint32_t RV_MCXACT12_WP_DTU = 0x0000CA00;
// The data trigger's code in slot 1 of MCXACT22 and MCXACT4; MCXACT12 carries it in the same byte
// as RV_MCXACT12_WP_DTU.
constexpr uint32_t CODE_DTU = 0xCA;
constexpr uint32_t RV_MCXEVT11_TRIG = 0xFFFFFFF3;
constexpr uint32_t RV_MCXEVT15_OCDS = 0xFFFFFFFE;
constexpr uint32_t RV_MCXACT9_OCDS = 0x004F0000;
// The OCDS suspend trigger's code, written to slot 2 of MCXACT22 for TRACE_REC.
constexpr uint32_t CODE_OCDS = 0x4F;
// Byte slots of the shared action registers: slot 0 belongs to the IP trigger, slot 1 to the data
// trigger and slot 2 to the OCDS suspend trigger.
constexpr uint32_t SLOT1 = 0x0000FF00;
constexpr uint32_t SLOT2 = 0x00FF0000;
constexpr uint32_t SLOT0 = 0x000000FF;

// Data trigger wiring of the POB: IP input 1, address, data and state inputs 3, 5
// and 12 of MCXEVT10.
constexpr uint8_t EIQ_TRIG_IP = 1;
const TrigRegs TR_POB = {RS_MINIMCDS_TCXEABND1, RS_MINIMCDS_TCXEARNG1, false, RS_MINIMCDS_TCXWDMSK1,
                         RS_MINIMCDS_TCXWDSGN1, RS_MINIMCDS_TCXWDBND1, RS_MINIMCDS_TCXWDRNG1,
                         RS_MINIMCDS_MCXEVT10,  3, 5, 12, RV_MCXEVT10_TRIG};

// Every control other than IN or OO, DISABLED included, maps to an ignored input.
evt_eiq_et eiqOfRange(mctrl_range_et c)
{
    return c == MCTRL_RANGE_IN ? EIQ_DIRECT : c == MCTRL_RANGE_OO ? EIQ_INVERTED : EIQ_IGNORED;
}

// The miniMCDS takes the bounds of the trigger's address range in either order.
pelra_dtu_ctrl_trig_st withOrderedAddrBounds(const pelra_dtu_ctrl_trig_st* ct)
{
    // Works on a copy, so the caller's record keeps its order. Example: start 0x2000 and end
    // 0x1000 come back as 0x1000 and 0x2000.
    pelra_dtu_ctrl_trig_st t = *ct;
    if (t.ar.end < t.ar.start) {
        t.ar.start = ct->ar.end;
        t.ar.end = ct->ar.start;
    }
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Status trace
// ---------------------------------------------------------------------------

mctrl_dienc_et CMcdsConfigRegsMm::get_pob_dcu(uint32_t pob_index)
{
    // Only the exact ON value and 0 decode; any other MCXACT25 is COMPLEX.
    if (pob_index != 0) return MCTRL_DIENC_DISABLED;
    const uint32_t act = mMcdsReg[RS_MINIMCDS_MCXACT25];
    if (act == RV_MCXACT25_DCU_ON) return MCTRL_DIENC_ENABLED;
    if (act == 0) return MCTRL_DIENC_DISABLED;
    return MCTRL_DIENC_COMPLEX;
}

void CMcdsConfigRegsMm::set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc_status_trace)
{
    if (pob_index != 0 || !mBeginSetting()) return;
    // COMPLEX and any other value leave both registers unchanged.
    if (dienc_status_trace == MCTRL_DIENC_ENABLED) {
        mMcdsReg[RS_MINIMCDS_MCXEVT3] = RV_MCXEVT3_DCU_ON;
        mMcdsReg[RS_MINIMCDS_MCXACT25] = RV_MCXACT25_DCU_ON;
    } else if (dienc_status_trace == MCTRL_DIENC_DISABLED) {
        mMcdsReg[RS_MINIMCDS_MCXEVT3] = 0;
        mMcdsReg[RS_MINIMCDS_MCXACT25] = 0;
    }
}

// ---------------------------------------------------------------------------
// Data trace qualification
// ---------------------------------------------------------------------------

void CMcdsConfigRegsMm::mPobDtuSetAddrQuali(const pelra_dtu_ctrl_tq_st* tq)
{
    const bool v4xx = mIsVersion4xx();
    // A disabled qualification clears both event registers, and on 4xx the access-class registers
    // return to reset as well. The address range registers keep their values.
    if (tq->obdtm == MCTRL_OBDTM_DISABLED) {
        mMcdsReg[RS_MINIMCDS_MCXEVT8] = 0;
        mMcdsReg[RS_MINIMCDS_MCXEVT9] = 0;
        if (v4xx) {
            mRegSetResetValue(RS_MINIMCDS_TCXACBND0);
            mRegSetResetValue(RS_MINIMCDS_TCXACRNG0);
            mRegSetResetValue(RS_MINIMCDS_TCXACMSK0);
        }
        return;
    }
    if (v4xx) {
        mMcdsReg[RS_MINIMCDS_TCXACBND0] = 0x1000;
        mMcdsReg[RS_MINIMCDS_TCXACRNG0] = 0x2000;
        mMcdsReg[RS_MINIMCDS_TCXACMSK0] = 0x7000;
        // For a non-CPU point bit 0x4000 is cleared in both masks. MSK1 is also written by the
        // data trigger's access-type setter.
        if (!mMctrlOpcpuCpu) {
            mMcdsReg[RS_MINIMCDS_TCXACMSK0] &= ~0x4000u;
            mMcdsReg[RS_MINIMCDS_TCXACMSK1] &= ~0x4000u;
        }
    }
    mMcdsReg[RS_MINIMCDS_MCXEVT8] = RV_MCXEVT8_TQ;
    mMcdsReg[RS_MINIMCDS_MCXEVT9] = RV_MCXEVT9_TQ;
    // Only the first range is used, and the range register holds the length: start 0x1000 and end
    // 0x10FF store 0xFF, which the getter adds back.
    const mctrl_addr_range_st& ar = tq->ar_data[0];
    mMcdsReg[RS_MINIMCDS_TCXEABND0] = ar.start;
    mMcdsReg[RS_MINIMCDS_TCXEARNG0] = ar.end - ar.start;
    // With a disabled range, input 2 keeps the value given by RV_MCXEVT8_TQ and RV_MCXEVT9_TQ.
    if (ar.ctrl != MCTRL_RANGE_DISABLED) {
        mSetEvtEiq(RS_MINIMCDS_MCXEVT8, 2, eiqOfRange(ar.ctrl));
        mSetEvtEiq(RS_MINIMCDS_MCXEVT9, 2, eiqOfRange(ar.ctrl));
    }
}

void CMcdsConfigRegsMm::mPobDtuGetAddrQuali(pelra_dtu_ctrl_tq_st* tq) const
{
    const uint32_t evt8 = mMcdsReg[RS_MINIMCDS_MCXEVT8];
    // A zero MCXEVT8 means no qualification, so the record keeps the caller's initial values.
    if (evt8 == 0) return;
    mctrl_addr_range_st& ar = tq->ar_data[0];
    // odd collects any sign that the registers hold something no setter writes.
    bool odd = (evt8 & RV_MCXEVT8_MASK) != RV_MCXEVT8_MASK;
    switch (mGetEvtEiq(RS_MINIMCDS_MCXEVT8, 2)) {
    case EIQ_DIRECT: ar.ctrl = MCTRL_RANGE_IN; break;
    case EIQ_INVERTED: ar.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_IGNORED: ar.ctrl = MCTRL_RANGE_DISABLED; break;
    default:
        ar.ctrl = MCTRL_RANGE_DISABLED;
        odd = true;
        break;
    }
    ar.start = mMcdsReg[RS_MINIMCDS_TCXEABND0];
    ar.end = ar.start + mMcdsReg[RS_MINIMCDS_TCXEARNG0];
    // Input 12 decodes as the state condition; the setter writes it only as part of the whole
    // RV_MCXEVT8_TQ value.
    switch (mGetEvtEiq(RS_MINIMCDS_MCXEVT8, 12)) {
    case EIQ_DIRECT: tq->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_INVERTED: tq->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_IGNORED: tq->statecdtn = MCTRL_STATECDTN_NOCO; break;
    default: tq->statecdtn = MCTRL_STATECDTN_COMPLEX; break;
    }
    // An event register no setter writes is reported through the state condition,
    // the only field here with a value for it.
    if (odd) tq->statecdtn = MCTRL_STATECDTN_COMPLEX;
}

// Returns false for any value outside the four the setter writes, so the caller can report
// COMPLEX; the outputs are cleared first either way.
bool CMcdsConfigRegsMm::mPobDtuGetACTdtqState(uint32_t value, bool* enabled, bool* pq) const
{
    *enabled = false;
    *pq = false;
    switch (value) {
    case 0: return true;
    case RV_ACT_DTQ_RANGE: *enabled = true; return true;
    case RV_ACT_DTQ_PQ_ONLY:
    case RV_ACT_DTQ_PQ_OR_RANGE:
        *enabled = true;
        *pq = true;
        return true;
    default: return false;
    }
}

void CMcdsConfigRegsMm::mPobDtuSetObdtm(mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop)
{
    // COMPLEX in either field leaves the action registers untouched.
    if (obdtm == MCTRL_OBDTM_COMPLEX || rqdop == MCTRL_RQDOP_COMPLEX) return;
    // rqdop only selects the value passed to obdtmWrite: the PQ forms get their own values, and
    // every other form gets the range value.
    uint32_t on = RV_ACT_DTQ_RANGE;
    if (rqdop == MCTRL_RQDOP_PQ_ONLY) on = RV_ACT_DTQ_PQ_ONLY;
    else if (rqdop == MCTRL_RQDOP_PQ_OR_IN || rqdop == MCTRL_RQDOP_PQ_OR_OO) on = RV_ACT_DTQ_PQ_OR_RANGE;
    // The first-generation miniMCDS has no action for read data.
    const ObdtmRegs regs = {RS_MINIMCDS_MCXACT27, RS_MINIMCDS_MCXACT28,
                            static_cast<uint16_t>(mRsAct_DtuRdat == RS_ACT_NONE ? 0xFFFF : mRsAct_DtuRdat),
                            static_cast<uint16_t>(mRsAct_DtuRadr)};
    obdtmWrite(mMcdsReg, regs, obdtm, on);
}

void CMcdsConfigRegsMm::mPobDtuGetObdtm(mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                                        mctrl_rqdop_et* rqdop) const
{
    bool en[4] = {};
    bool pq[4] = {};
    // Each decode call stands on the left of &&, so every action is decoded even after one has
    // failed.
    bool known = mPobDtuGetACTdtqState(mMcdsReg[RS_MINIMCDS_MCXACT27], &en[0], &pq[0]);
    known = mPobDtuGetACTdtqState(mMcdsReg[RS_MINIMCDS_MCXACT28], &en[1], &pq[1]) && known;
    if (mRsAct_DtuRdat != RS_ACT_NONE)
        known = mPobDtuGetACTdtqState(mMcdsReg[mRsAct_DtuRdat], &en[2], &pq[2]) && known;
    known = mPobDtuGetACTdtqState(mMcdsReg[mRsAct_DtuRadr], &en[3], &pq[3]) && known;
    if (!known) {
        *obdtm = MCTRL_OBDTM_COMPLEX;
        *rqdop = MCTRL_RQDOP_COMPLEX;
        return;
    }
    // Without a read-data action, all three actions make the full mode.
    *obdtm = obdtmFromPattern(en[0], en[1], en[2], en[3], mRsAct_DtuRdat != RS_ACT_NONE);
    if (*obdtm == MCTRL_OBDTM_COMPLEX) {
        *rqdop = MCTRL_RQDOP_COMPLEX;
        return;
    }
    *rqdop = MCTRL_RQDOP_DISABLED;
    if (*obdtm == MCTRL_OBDTM_DISABLED) return;
    // Example: range IN with a PQ form in any action gives PQ_OR_IN, and no range with a PQ form
    // gives PQ_ONLY. No range and no PQ form keeps DISABLED even though the mode is enabled.
    const bool q = pq[0] || pq[1] || pq[2] || pq[3];
    if (ar_data0_ctrl == MCTRL_RANGE_IN) *rqdop = q ? MCTRL_RQDOP_PQ_OR_IN : MCTRL_RQDOP_IN;
    else if (ar_data0_ctrl == MCTRL_RANGE_OO) *rqdop = q ? MCTRL_RQDOP_PQ_OR_OO : MCTRL_RQDOP_OO;
    else if (q) *rqdop = MCTRL_RQDOP_PQ_ONLY;
}

// ---------------------------------------------------------------------------
// Data trigger
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsMm::mDtuTrigValid(const pelra_dtu_ctrl_trig_st* ct) const
{
    // Validity is checked on the ordered copy, so a reversed range is not refused; the trigger
    // counts as valid when checkTrig returns null.
    const pelra_dtu_ctrl_trig_st t = withOrderedAddrBounds(ct);
    return checkTrig(Block::Pob, false, &t) == nullptr;
}

void CMcdsConfigRegsMm::mPobDtuSetTrigAcctp(mctrl_acctp_et acctp)
{
    const mcds_device_type_t mdt = get_mcds_device_type();
    // The first generation encodes the access type in inputs 6 and 7 of MCXEVT10. Read is 6
    // ignored and 7 direct, and every other type writes the write form, 6 direct and 7 ignored.
    if (mdt == MCDS_DEVICE_TYPE_A1G_MM) {
        const bool read = acctp == MCTRL_ACCTP_READ;
        mSetEvtEiq(RS_MINIMCDS_MCXEVT10, 6, read ? EIQ_IGNORED : EIQ_DIRECT);
        mSetEvtEiq(RS_MINIMCDS_MCXEVT10, 7, read ? EIQ_DIRECT : EIQ_IGNORED);
    } else if (mdt == MCDS_DEVICE_TYPE_A2G_MM) {
        // The second generation fixes inputs 6 and 7 and encodes the type in TCXACBND1/TCXACRNG1:
        // read is 0x2000/0, write is 0x1000/0 and anything else is 0x1000/0x2000.
        mSetEvtEiq(RS_MINIMCDS_MCXEVT10, 6, EIQ_IGNORED);
        mSetEvtEiq(RS_MINIMCDS_MCXEVT10, 7, EIQ_DIRECT);
        // The mask is 0x7000 for a CPU point and 0x3000 otherwise. Both equal 0x3000 once bit
        // 0x4000 is ignored, which is what the getter checks.
        mMcdsReg[RS_MINIMCDS_TCXACMSK1] = 0x7000;
        if (!mMctrlOpcpuCpu) {
            mMcdsReg[RS_MINIMCDS_TCXACMSK0] &= ~0x4000u;
            mMcdsReg[RS_MINIMCDS_TCXACMSK1] = 0x3000;
        }
        if (acctp == MCTRL_ACCTP_READ) {
            mMcdsReg[RS_MINIMCDS_TCXACBND1] = 0x2000;
            mMcdsReg[RS_MINIMCDS_TCXACRNG1] = 0;
        } else if (acctp == MCTRL_ACCTP_WRITE) {
            mMcdsReg[RS_MINIMCDS_TCXACBND1] = 0x1000;
            mMcdsReg[RS_MINIMCDS_TCXACRNG1] = 0;
        } else {
            mMcdsReg[RS_MINIMCDS_TCXACBND1] = 0x1000;
            mMcdsReg[RS_MINIMCDS_TCXACRNG1] = 0x2000;
        }
    }
}

void CMcdsConfigRegsMm::mPobDtuGetTrigAcctp(mctrl_acctp_et* acctp) const
{
    const mcds_device_type_t mdt = get_mcds_device_type();
    *acctp = MCTRL_ACCTP_COMPLEX;
    if (mdt == MCDS_DEVICE_TYPE_A1G_MM) {
        const evt_eiq_et q6 = mGetEvtEiq(RS_MINIMCDS_MCXEVT10, 6);
        const evt_eiq_et q7 = mGetEvtEiq(RS_MINIMCDS_MCXEVT10, 7);
        // Any other pair of inputs stays COMPLEX. ALL, which the setter writes in the write form,
        // reads back as WRITE on this generation.
        if (q6 == EIQ_DIRECT && q7 == EIQ_IGNORED) *acctp = MCTRL_ACCTP_WRITE;
        else if (q6 == EIQ_IGNORED && q7 == EIQ_DIRECT) *acctp = MCTRL_ACCTP_READ;
    } else if (mdt == MCDS_DEVICE_TYPE_A2G_MM) {
        if ((mMcdsReg[RS_MINIMCDS_TCXACMSK1] & ~0x4000u) != 0x3000) return;
        const uint32_t bnd = mMcdsReg[RS_MINIMCDS_TCXACBND1];
        const uint32_t rng = mMcdsReg[RS_MINIMCDS_TCXACRNG1];
        if (bnd == 0x2000 && rng == 0) *acctp = MCTRL_ACCTP_READ;
        else if (bnd == 0x1000 && rng == 0) *acctp = MCTRL_ACCTP_WRITE;
        else if (bnd == 0x1000 && rng == 0x2000) *acctp = MCTRL_ACCTP_ALL;
    }
}

void CMcdsConfigRegsMm::mPobDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct)
{
    // COMPLEX in either field leaves the whole trigger untouched.
    if (ct->tgact == MCTRL_TGACT_COMPLEX || ct->acctp == MCTRL_ACCTP_COMPLEX) return;
    const pelra_dtu_ctrl_trig_st ordered = withOrderedAddrBounds(ct);
    dtuSetTrig(mMcdsReg, TR_POB, &ordered);
    // The access type and the IP condition are written only when dtuSetTrig has left MCXEVT10
    // non-zero.
    if (mMcdsReg[RS_MINIMCDS_MCXEVT10] != 0) {
        mPobDtuSetTrigAcctp(ct->acctp);
        mSetEvtEiq(RS_MINIMCDS_MCXEVT10, EIQ_TRIG_IP, eiqOfRange(ct->ip_trig_condition));
    }
    const mctrl_tgact_et t = ct->tgact;
    uint32_t& act22 = mMcdsReg[RS_MINIMCDS_MCXACT22];
    // Each register's slot 1 is cleared before the new code goes in; the other slots belong to the
    // IP and OCDS triggers and are kept.
    act22 &= ~SLOT1;
    if (t == MCTRL_TGACT_TRACE_REC) act22 |= CODE_DTU << 8;
    // watchpShown decides whether MCXACT12 is set; the getter's table expects it for TRACE_REC,
    // WATCHPOINT and WP_WITH_TS.
    mMcdsReg[RS_MINIMCDS_MCXACT12] = watchpShown(t) ? RV_MCXACT12_WP_DTU : 0;
    uint32_t& act4 = mMcdsReg[RS_MINIMCDS_MCXACT4];
    act4 &= ~SLOT1;
    if (t == MCTRL_TGACT_WP_WITH_TS || t == MCTRL_TGACT_TIMESTAMP) act4 |= CODE_DTU << 8;
}

void CMcdsConfigRegsMm::mPobDtuGetTrig(pelra_dtu_ctrl_trig_st* ct)
{
    dtuGetTrig(mMcdsReg, TR_POB, ct);
    if (mMcdsReg[RS_MINIMCDS_MCXEVT10] != 0) {
        mPobDtuGetTrigAcctp(&ct->acctp);
        switch (mGetEvtEiq(RS_MINIMCDS_MCXEVT10, EIQ_TRIG_IP)) {
        case EIQ_DIRECT: ct->ip_trig_condition = MCTRL_RANGE_IN; break;
        case EIQ_INVERTED: ct->ip_trig_condition = MCTRL_RANGE_OO; break;
        default: ct->ip_trig_condition = MCTRL_RANGE_DISABLED; break;
        }
    }
    // Decodes the three slots back into one action; any combination outside the five listed reads
    // as COMPLEX.
    const uint32_t t = (mMcdsReg[RS_MINIMCDS_MCXACT22] >> 8) & 0xFF;
    const uint32_t w = mMcdsReg[RS_MINIMCDS_MCXACT12];
    const uint32_t s = (mMcdsReg[RS_MINIMCDS_MCXACT4] >> 8) & 0xFF;
    mctrl_tgact_et tgact = MCTRL_TGACT_COMPLEX;
    if (t == CODE_DTU && w == RV_MCXACT12_WP_DTU && s == 0) tgact = MCTRL_TGACT_TRACE_REC;
    else if (t == 0 && w == RV_MCXACT12_WP_DTU && s == 0) tgact = MCTRL_TGACT_WATCHPOINT;
    else if (t == 0 && w == RV_MCXACT12_WP_DTU && s == CODE_DTU) tgact = MCTRL_TGACT_WP_WITH_TS;
    else if (t == 0 && w == 0 && s == 0) tgact = MCTRL_TGACT_DISABLED;
    else if (t == 0 && w == 0 && s == CODE_DTU) tgact = MCTRL_TGACT_TIMESTAMP;
    ct->tgact = tgact;

    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(0, &op);
    // Watchpoint record 7 is looked up for the current point, and a null record means there is
    // nothing to fill.
    mcr_watchp_info_st* wi = mGetWatchpInfo(op, 7);
    if (wi == nullptr) return;
    std::memset(wi, 0, sizeof(*wi));
    wi->index = 7;
    if (!watchpShown(tgact)) return;
    wi->opoint = op;
    if (op == MCTRL_OPOINT_OTGB) {
        wi->oper = "Trig OTGB";
        // For the trigger-bus point the comment is the data comparison text, otherwise it is the
        // trigger text; both are written into mWatchpCommentPobDtu, which the record then points
        // at.
        mctrl_data_comp_string_printf(mWatchpCommentPobDtu, 32, &ct->dr, 127, 127);
    } else {
        wi->oper = "Trig CPU Data";
        mPrintCtrlTrigData(mWatchpCommentPobDtu, ct, 64);
    }
    wi->comment = mWatchpCommentPobDtu;
    if (tgact == MCTRL_TGACT_TRACE_REC) wi->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

// ---------------------------------------------------------------------------
// Data trace control
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsMm::mDtuCtrlValid(const pelra_dtu_ctrl_st* ctrl) const
{
    const pelra_dtu_ctrl_tq_st& tq = ctrl->tq;
    // No state condition and no bus-master qualification on the miniMCDS.
    if (tq.statecdtn != MCTRL_STATECDTN_NOCO && tq.statecdtn != MCTRL_STATECDTN_COMPLEX) return false;
    if (tq.dtubmq != MCTRL_DTUBMQ_DISABLED || tq.busma != MCTRL_BUSMA_DISABLED) return false;
    if (!obdtmIsMember(tq.obdtm) || !rqdopIsMember(tq.rqdop)) return false;
    // MCTRL_OBDTM_ADR is refused when the block has no read-data action (RS_ACT_NONE).
    if (tq.obdtm == MCTRL_OBDTM_ADR && mRsAct_DtuRdat == RS_ACT_NONE) return false;
    // The getter always pairs a disabled mode with a disabled rqdop, so any other pair could not
    // be read back.
    if (tq.obdtm == MCTRL_OBDTM_DISABLED && tq.rqdop != MCTRL_RQDOP_DISABLED) return false;
    if (!rangeCtrlIsMember(tq.ar_data[0].ctrl)) return false;
    // One qualification range: a second one would be dropped without notice.
    if (tq.ar_data[1].ctrl != MCTRL_RANGE_DISABLED) return false;
    return mDtuTrigValid(&ctrl->trig);
}

void CMcdsConfigRegsMm::set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    // Cleared first so that a refusal text from an earlier call does not outlive this one.
    mSettingRefusal = nullptr;
    if (pob_index != 0) {
        mSettingRefusal = "pob_index: the miniMCDS has one processor observation block";
        return;
    }
    if (!mMayChange()) return;
    // A record the miniMCDS cannot express is refused whole.
    if (!mDtuCtrlValid(dtu_ctrl)) {
        mSettingRefusal = "dtu_ctrl: setting the miniMCDS cannot express (state or bus-master "
                          "qualification, a second data range, read data on 0x320, or a value outside its set)";
        return;
    }
    mAcceptSetting();
    // With PQ_ONLY the address qualification is written from a zeroed record, so the caller's
    // range does not reach the registers.
    if (dtu_ctrl->tq.rqdop == MCTRL_RQDOP_PQ_ONLY) {
        pelra_dtu_ctrl_tq_st zero;
        std::memset(&zero, 0, sizeof(zero));
        mPobDtuSetAddrQuali(&zero);
    } else {
        mPobDtuSetAddrQuali(&dtu_ctrl->tq);
    }
    mPobDtuSetObdtm(dtu_ctrl->tq.obdtm, dtu_ctrl->tq.rqdop);
    mPobDtuSetTrig(&dtu_ctrl->trig);
}

void CMcdsConfigRegsMm::get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl)
{
    pelra_dtu_ctrl_st_init(dtu_ctrl);
    if (pob_index != 0) return;
    // The address qualification is read first because the rqdop decode needs ar_data[0].ctrl.
    mPobDtuGetAddrQuali(&dtu_ctrl->tq);
    mPobDtuGetObdtm(dtu_ctrl->tq.ar_data[0].ctrl, &dtu_ctrl->tq.obdtm, &dtu_ctrl->tq.rqdop);
    mPobDtuGetTrig(&dtu_ctrl->trig);
}

// There is no CSA exclusion here: the getter always reports a disabled empty range, and the setter
// ignores its arguments.
void CMcdsConfigRegsMm::get_pob_dtu_exclude_csa(mctrl_opoint_et, mctrl_addr_range_st* range)
{
    range->ctrl = MCTRL_RANGE_DISABLED;
    range->start = 0;
    range->end = 0;
}

void CMcdsConfigRegsMm::set_pob_dtu_exclude_csa(mctrl_opoint_et, const mctrl_addr_range_st*) {}

// ---------------------------------------------------------------------------
// Program trace
// ---------------------------------------------------------------------------

void CMcdsConfigRegsMm::mPobPtuSetPtm(mctrl_pobptm_et pobptm)
{
    // MCXEVT2 is rewritten from the default on every call, which wipes the IP qualification input,
    // so mPobPtuSetIpQuali must run after this.
    mMcdsReg[RS_MINIMCDS_MCXEVT2] = RV_MCXEVT2_DEFAULT;
    // In IFSD mode, as last recorded in mRecBufCtrl, input 7 is ignored; set_recbuf re-applies
    // program trace so that this follows a mode change.
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) mSetEvtEiq(RS_MINIMCDS_MCXEVT2, 7, EIQ_IGNORED);
    uint32_t fl, fu, in;
    switch (pobptm) {
    case MCTRL_POBPTM_DISABLED: fl = 0; fu = 0; in = 0; break;
    case MCTRL_POBPTM_INSTR: fl = RV_MCXACTip_ON; fu = 0; in = RV_MCXACTip_ON; break;
    case MCTRL_POBPTM_FLOW: fl = RV_MCXACTip_ON; fu = 0; in = RV_MCXACT32_DA_SYNC; break;
    case MCTRL_POBPTM_FUNC: fl = 0; fu = RV_MCXACTip_ON; in = 0; break;
    // COMPLEX and any other mode return after MCXEVT2 has been reset, leaving the three action
    // registers as they were.
    default: return;
    }
    mMcdsReg[mRsAct_PtuFlow] = fl;
    mMcdsReg[mRsAct_PtuFunc] = fu;
    mMcdsReg[mRsAct_PtuInstr] = in;
}

void CMcdsConfigRegsMm::mPobPtuGetPtm(mctrl_pobptm_et* pobptm) const
{
    const uint32_t q = mMcdsReg[RS_MINIMCDS_MCXEVT2];
    const uint32_t fl = mMcdsReg[mRsAct_PtuFlow];
    const uint32_t fu = mMcdsReg[mRsAct_PtuFunc];
    const uint32_t in = mMcdsReg[mRsAct_PtuInstr];
    *pobptm = MCTRL_POBPTM_COMPLEX;
    if (fl == 0 && fu == 0 && in == 0) {
        // With all actions off, DISABLED also needs MCXEVT2 to be zero or to carry every bit of
        // the mask.
        if (q == 0 || (q & RV_MCXEVT2_MASK) == RV_MCXEVT2_MASK) *pobptm = MCTRL_POBPTM_DISABLED;
    } else if (fl != 0) {
        if (fu == 0 && fl == RV_MCXACTip_ON) {
            // Flow mode accepts both 0 and the sync value in the instruction action, although the
            // setter writes only the sync value.
            if (in == 0 || in == RV_MCXACT32_DA_SYNC) *pobptm = MCTRL_POBPTM_FLOW;
            else if (in == RV_MCXACTip_ON) *pobptm = MCTRL_POBPTM_INSTR;
        }
    } else if (fu == RV_MCXACTip_ON && in == 0) {
        *pobptm = MCTRL_POBPTM_FUNC;
    }
}

void CMcdsConfigRegsMm::mPobPtuSetIpQuali(const pelra_ptu_ctrl_st* ptu)
{
    const mctrl_addr_range_st& ar = ptu->ar_ip[0];
    // A disabled range resets the bounds but leaves input 6 at the default written by
    // mPobPtuSetPtm.
    if (ar.ctrl == MCTRL_RANGE_DISABLED) {
        mRegSetResetValue(RS_MINIMCDS_TCXIPBND0);
        mRegSetResetValue(RS_MINIMCDS_TCXIPRNG0);
        return;
    }
    mMcdsReg[RS_MINIMCDS_TCXIPBND0] = ar.start;
    // Uses the same length encoding as the data qualification: end minus start here, start plus
    // length in the getter.
    mMcdsReg[RS_MINIMCDS_TCXIPRNG0] = ar.end - ar.start;
    mSetEvtEiq(RS_MINIMCDS_MCXEVT2, 6, ar.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
}

void CMcdsConfigRegsMm::mPobPtuGetIpQuali(pelra_ptu_ctrl_st* ptu) const
{
    const uint32_t q = mMcdsReg[RS_MINIMCDS_MCXEVT2];
    if (q == 0) return;
    mctrl_addr_range_st& ar = ptu->ar_ip[0];
    switch (mGetEvtEiq(RS_MINIMCDS_MCXEVT2, 6)) {
    case EIQ_INVERTED: ar.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_DIRECT: ar.ctrl = MCTRL_RANGE_IN; break;
    case EIQ_IGNORED: ar.ctrl = MCTRL_RANGE_DISABLED; break;
    default:
        // No setter writes this; the state condition is the field that can say so.
        ptu->statecdtn_ip = MCTRL_STATECDTN_COMPLEX;
        return;
    }
    if (ar.ctrl != MCTRL_RANGE_DISABLED) {
        ar.start = mMcdsReg[RS_MINIMCDS_TCXIPBND0];
        ar.end = ar.start + mMcdsReg[RS_MINIMCDS_TCXIPRNG0];
    }
    // An MCXEVT2 value missing any mask bit is reported through statecdtn_ip.
    if ((q & RV_MCXEVT2_MASK) != RV_MCXEVT2_MASK) ptu->statecdtn_ip = MCTRL_STATECDTN_COMPLEX;
}

void CMcdsConfigRegsMm::mPobPtuSetIpTrig(const pelra_ptu_ctrl_st* ptu)
{
    const mctrl_tgact_et t = ptu->tgact;
    if (t == MCTRL_TGACT_COMPLEX) return;
    // Everything the IP trigger owns is cleared before it is enabled, so switching actions leaves
    // nothing from the previous one; slots 1 and 2 of MCXACT22 and MCXACT4 are kept.
    mMcdsReg[RS_MINIMCDS_MCXEVT11] = 0;
    mRegSetResetValue(RS_MINIMCDS_TCXIPBND1);
    mRegSetResetValue(RS_MINIMCDS_TCXIPRNG1);
    mMcdsReg[RS_MINIMCDS_MCXACT22] &= ~SLOT0;
    mMcdsReg[RS_MINIMCDS_MCXACT11] = 0;
    mMcdsReg[RS_MINIMCDS_MCXACT4] &= ~SLOT0;
    if (t == MCTRL_TGACT_DISABLED) return;
    mMcdsReg[RS_MINIMCDS_MCXEVT11] = RV_MCXEVT11_TRIG;
    const mctrl_addr_range_st& ar = ptu->ar_ip_tg;
    // Without an IN or OO range the event stays at RV_MCXEVT11_TRIG and the bounds stay at reset.
    if (ar.ctrl == MCTRL_RANGE_IN || ar.ctrl == MCTRL_RANGE_OO) {
        mSetEvtEiq(RS_MINIMCDS_MCXEVT11, 1, ar.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
        mMcdsReg[RS_MINIMCDS_TCXIPBND1] = ar.start;
        mMcdsReg[RS_MINIMCDS_TCXIPRNG1] = ar.end - ar.start;
    }
    // Each action adds its code to slot 0 of MCXACT22 or MCXACT4 or sets MCXACT11; the getter
    // decodes the same three registers.
    if (t == MCTRL_TGACT_TRACE_REC) mMcdsReg[RS_MINIMCDS_MCXACT22] |= RV_MCXACT22_TD_IP;
    if (watchpShown(t)) mMcdsReg[RS_MINIMCDS_MCXACT11] = RV_MCXACT11_ON;
    if (t == MCTRL_TGACT_WP_WITH_TS || t == MCTRL_TGACT_TIMESTAMP) mMcdsReg[RS_MINIMCDS_MCXACT4] |= RV_MCXACT4_TSR_IP;
}

void CMcdsConfigRegsMm::mPobPtuGetIpTrig(pelra_ptu_ctrl_st* ptu)
{
    // A zero MCXEVT11 means there is no IP trigger, and the record keeps its zeroed values.
    const uint32_t t = mMcdsReg[RS_MINIMCDS_MCXEVT11];
    if (t == 0) return;
    if ((t & RV_MCXEVT11_MASK) != RV_MCXEVT11_MASK) {
        ptu->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    mctrl_addr_range_st& ar = ptu->ar_ip_tg;
    switch (mGetEvtEiq(RS_MINIMCDS_MCXEVT11, 1)) {
    case EIQ_INVERTED: ar.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_DIRECT: ar.ctrl = MCTRL_RANGE_IN; break;
    default: ar.ctrl = MCTRL_RANGE_DISABLED; break;
    }
    ar.start = mMcdsReg[RS_MINIMCDS_TCXIPBND1];
    ar.end = ar.start + mMcdsReg[RS_MINIMCDS_TCXIPRNG1];
    // The IP trigger has no state input, so its condition always reads back as NOCO.
    ptu->statecdtn_ip_tg = MCTRL_STATECDTN_NOCO;
    const uint32_t td = mMcdsReg[RS_MINIMCDS_MCXACT22] & SLOT0;
    const uint32_t w = mMcdsReg[RS_MINIMCDS_MCXACT11];
    const uint32_t ts = mMcdsReg[RS_MINIMCDS_MCXACT4] & SLOT0;
    mctrl_tgact_et a = MCTRL_TGACT_COMPLEX;
    // Example: slot 0 of MCXACT22 at 0xCB with the timestamp slot empty gives TRACE_REC whatever
    // MCXACT11 holds; the event armed with no action decodes as COND_4DT.
    if (td == RV_MCXACT22_TD_IP) {
        if (ts == 0) a = MCTRL_TGACT_TRACE_REC;
    } else if (td == 0 && w == RV_MCXACT11_ON) {
        if (ts == 0) a = MCTRL_TGACT_WATCHPOINT;
        else if (ts == RV_MCXACT4_TSR_IP) a = MCTRL_TGACT_WP_WITH_TS;
    } else if (td == 0 && w == 0) {
        if (ts == 0) a = MCTRL_TGACT_COND_4DT;
        else if (ts == RV_MCXACT4_TSR_IP) a = MCTRL_TGACT_TIMESTAMP;
    }
    ptu->tgact = a;

    // Watchpoint record 6 is cleared on every read and filled only for actions that watchpShown
    // accepts.
    mcr_watchp_info_st* wi = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 6);
    if (wi == nullptr) return;
    std::memset(wi, 0, sizeof(*wi));
    wi->index = 6;
    if (!watchpShown(a)) return;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(0, &op);
    wi->opoint = op;
    wi->oper = "Trig CPU IP";
    mPrintCtrlTrigIp(mWatchpCommentPobIp, ptu->statecdtn_ip_tg, &ptu->ar_ip_tg);
    wi->comment = mWatchpCommentPobIp;
    if (a == MCTRL_TGACT_TRACE_REC) wi->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

bool CMcdsConfigRegsMm::mPtuCtrlValid(const pelra_ptu_ctrl_st* ptu) const
{
    // COMPLEX is accepted here; mPobPtuSetPtm then resets MCXEVT2 but leaves the three action
    // registers as they are.
    switch (ptu->pobptm) {
    case MCTRL_POBPTM_DISABLED:
    case MCTRL_POBPTM_INSTR:
    case MCTRL_POBPTM_FLOW:
    case MCTRL_POBPTM_FUNC:
    case MCTRL_POBPTM_COMPLEX:
        break;
    default:
        return false;
    }
    if (!tgactIsMember(ptu->tgact)) return false;
    // One qualification range and no state input on the miniMCDS.
    if (ptu->ar_ip[1].ctrl != MCTRL_RANGE_DISABLED) return false;
    if (ptu->statecdtn_ip != MCTRL_STATECDTN_NOCO && ptu->statecdtn_ip != MCTRL_STATECDTN_COMPLEX) return false;
    // The IP trigger has no state input and ignores its condition, but only a value of the set.
    if (!statecdtnIsMember(ptu->statecdtn_ip_tg)) return false;
    // Both the qualification range and the trigger range need a control from the set and, when
    // enabled, an end not below the start.
    for (const mctrl_addr_range_st* ar : {&ptu->ar_ip[0], &ptu->ar_ip_tg}) {
        if (!rangeCtrlIsMember(ar->ctrl)) return false;
        if (ar->ctrl != MCTRL_RANGE_DISABLED && ar->end < ar->start) return false;
    }
    return true;
}

void CMcdsConfigRegsMm::set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl)
{
    mSettingRefusal = nullptr;
    if (pob_index != 0) {
        mSettingRefusal = "pob_index: the miniMCDS has one processor observation block";
        return;
    }
    if (!mMayChange()) return;
    pelra_ptu_ctrl_st zero;
    std::memset(&zero, 0, sizeof(zero));
    // Away from a CPU pipeline point the caller's record is replaced by a zeroed one, so the
    // registers are written from that whatever was asked.
    const pelra_ptu_ctrl_st* ptu = mMctrlOpcpuCpu ? ptu_ctrl : &zero;
    // A record the miniMCDS cannot express is refused whole.
    if (!mPtuCtrlValid(ptu)) {
        mSettingRefusal = "ptu_ctrl: setting the miniMCDS cannot express (a second IP range, a range "
                          "ending below its start, or a value outside its set)";
        return;
    }
    mAcceptSetting();
    // The order matters: the mode setter rewrites MCXEVT2 whole, and only then does the IP
    // qualification set its input 6.
    mPobPtuSetPtm(ptu->pobptm);
    mPobPtuSetIpQuali(ptu);
    mPobPtuSetIpTrig(ptu);
}

void CMcdsConfigRegsMm::get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl)
{
    // Starts from an all-zero record, and each getter fills only what its registers show.
    std::memset(ptu_ctrl, 0, sizeof(*ptu_ctrl));
    if (pob_index != 0) return;
    mPobPtuGetPtm(&ptu_ctrl->pobptm);
    mPobPtuGetIpQuali(ptu_ctrl);
    mPobPtuGetIpTrig(ptu_ctrl);
}

// ---------------------------------------------------------------------------
// Fixed triggers
// ---------------------------------------------------------------------------

mctrl_tgact_et CMcdsConfigRegsMm::mGetTgactFromTrigWpMcx(mctrl_tgact_et tgact_trig, mctrl_tgact_et tgact_wp,
                                                         mctrl_tgact_et tgact_mcx)
{
    // Combines the three actions of one trigger. All off gives DISABLED and COND_4DT alone gives
    // COND_4DT. Trigger and watchpoint both at WATCHPOINT give WATCHPOINT when the third is off,
    // or TRACE_REC when it is TRACE_REC. Any other mix is COMPLEX.
    const bool others_off = tgact_wp == MCTRL_TGACT_DISABLED && tgact_mcx == MCTRL_TGACT_DISABLED;
    if (tgact_trig == MCTRL_TGACT_DISABLED && others_off) return MCTRL_TGACT_DISABLED;
    if (tgact_trig == MCTRL_TGACT_COND_4DT && others_off) return MCTRL_TGACT_COND_4DT;
    if (tgact_trig == MCTRL_TGACT_WATCHPOINT && tgact_wp == MCTRL_TGACT_WATCHPOINT) {
        if (tgact_mcx == MCTRL_TGACT_TRACE_REC) return MCTRL_TGACT_TRACE_REC;
        if (tgact_mcx == MCTRL_TGACT_DISABLED) return MCTRL_TGACT_WATCHPOINT;
    }
    return MCTRL_TGACT_COMPLEX;
}

// There is no reset trigger, so the getter always reports DISABLED.
void CMcdsConfigRegsMm::get_tg_reset(mctrl_tgact_et* tgact) { *tgact = MCTRL_TGACT_DISABLED; }

void CMcdsConfigRegsMm::set_tg_reset(mctrl_tgact_et)
{
    mBeginSetting();  // no reset trigger on the miniMCDS: the setting only marks the model changed
}

void CMcdsConfigRegsMm::set_tg_ocds_sus(mctrl_tgact_et tgact)
{
    if (!mBeginSetting()) return;
    // In IFSD mode, as last recorded in mRecBufCtrl, the OCDS suspend trigger is forced off.
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) tgact = MCTRL_TGACT_DISABLED;
    uint32_t& act22 = mMcdsReg[RS_MINIMCDS_MCXACT22];
    // Both active forms write the event and the watchpoint action; only TRACE_REC also adds its
    // code to slot 2 of MCXACT22.
    switch (tgact) {
    case MCTRL_TGACT_DISABLED:
        mMcdsReg[RS_MINIMCDS_MCXEVT15] = 0;
        mMcdsReg[RS_MINIMCDS_MCXACT9] = 0;
        act22 &= ~SLOT2;
        break;
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_TRACE_REC:
        mMcdsReg[RS_MINIMCDS_MCXEVT15] = RV_MCXEVT15_OCDS;
        mMcdsReg[RS_MINIMCDS_MCXACT9] = RV_MCXACT9_OCDS;
        act22 &= ~SLOT2;
        if (tgact == MCTRL_TGACT_TRACE_REC) act22 |= CODE_OCDS << 16;
        break;
    default:
        // COMPLEX and actions this trigger has no form for change nothing.
        break;
    }
}

void CMcdsConfigRegsMm::get_tg_ocds_sus(mctrl_tgact_et* tgact)
{
    const uint32_t e = mMcdsReg[RS_MINIMCDS_MCXEVT15];
    const uint32_t w = mMcdsReg[RS_MINIMCDS_MCXACT9];
    const uint32_t s = (mMcdsReg[RS_MINIMCDS_MCXACT22] >> 16) & 0xFF;
    mctrl_tgact_et a = MCTRL_TGACT_COMPLEX;
    // Only the three exact forms the setter writes decode; everything else is COMPLEX.
    if (e == 0 && w == 0 && s == 0) a = MCTRL_TGACT_DISABLED;
    else if (e == RV_MCXEVT15_OCDS && w == RV_MCXACT9_OCDS && s == 0) a = MCTRL_TGACT_WATCHPOINT;
    else if (e == RV_MCXEVT15_OCDS && w == RV_MCXACT9_OCDS && s == CODE_OCDS) a = MCTRL_TGACT_TRACE_REC;
    *tgact = a;
    if (a == MCTRL_TGACT_COMPLEX) return;
    // Record 4 is filled for every decoded action, DISABLED included, and left alone for COMPLEX.
    mcr_watchp_info_st* wi = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 4);
    std::memset(wi, 0, sizeof(*wi));
    wi->index = 4;
    wi->opoint = MCTRL_OPOINT_MCDS;
    wi->oper = "Trig OCDS Suspend";
    if (a == MCTRL_TGACT_TRACE_REC) wi->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}
