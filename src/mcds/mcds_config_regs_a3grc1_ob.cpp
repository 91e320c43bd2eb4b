// Shared core of the third-generation and RC1 back-ends: observation points of the
// POBs (multiplexer fields), allocation with the move of a bus point that a CPU
// needs, and the program-trace control of a POB.
#include <cstring>
#include <initializer_list>

#include "mcds_config_regs_a3grc1.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_trace;
using mcr_internal::opoint;

namespace {
// Multiplexer values from 8 up select matrix row value − 8. A value of 0 means no point, and
// values 1 to 7 read back as COMPLEX.
constexpr uint32_t TMUX_ROW0 = 8;
// A TCMUX value of 2 has no name here and makes a pipeline row read back as COMPLEX.
constexpr uint32_t TCMUX_PIPELINE = 0, TCMUX_IIM = 1, TCMUX_SRI = 3;
// These timeouts go into the 6-bit PALTIMER field of the POB: pipeline 4, IIM 0, SRI and the buses
// in busWithTimeout 16, and every other point 0.
constexpr uint32_t TIMEOUT_PIPELINE = 4, TIMEOUT_IIM = 0, TIMEOUT_BUS = 16;

bool isCpuPoint(mctrl_opoint_et op) { return mcr_internal::opointIsCpu(op); }
bool isPipeline(mctrl_opoint_et op) { return mcr_internal::opointIsCpuPipeline(op); }

bool busWithTimeout(mctrl_opoint_et op)
{
    switch (op) {
    case MCTRL_OPOINT_DMA0M0: case MCTRL_OPOINT_DMA0M1: case MCTRL_OPOINT_DMA1M0: case MCTRL_OPOINT_DMA1M1:
    case MCTRL_OPOINT_RDMA: case MCTRL_OPOINT_OLDA:
        return true;
    default:
        return false;
    }
}

// Replaces the field mask << shift and keeps all other bits; bits of value beyond mask are
// dropped. Example: reg 0x1234, shift 8, mask 0xF and value 9 give 0x1934.
void setField(uint32_t* reg, uint32_t shift, uint32_t mask, uint32_t value)
{
    *reg = (*reg & ~(mask << shift)) | ((value & mask) << shift);
}
}  // namespace

bool CMcdsConfigRegsA3gRc1::mPobCheckOpointSupported(uint32_t pob_index, mctrl_opoint_et op) const
{
    // Only POB columns 0 to 5 are looked up; a higher index is refused before the matrix is read.
    if (pob_index > 5) return false;
    const mctrl_opoint_matrix_st* m = mctrl_get_opoint_matrix(mDeviceType);
    if (m == nullptr) return false;  // no matrix: no POB takes a point
    // The comparison uses mctrl_get_pobopoint_cpu, the same mapping set_pob_opoint uses to choose
    // the multiplexer row, so both agree on which POB can take a point.
    const mctrl_opoint_et p = mctrl_get_pobopoint_cpu(op);
    for (uint32_t r = 0; r < MCTRL_OPOINT_MATRIX_ROWS; ++r)
        if (m->o[r][pob_index] == p) return true;
    return false;
}

void CMcdsConfigRegsA3gRc1::get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* op)
{
    *op = MCTRL_OPOINT_DISABLED;
    if (!mCheckPobIndex(pob_index)) return;
    const uint32_t f = mPobField(pob_index);
    // f = mPobField selects the POB's slot inside its instance register: 8 bits per slot in MUX
    // and 2 bits in MUXTCRC.
    const uint32_t tmux = (mReg[mPobInstanceSel(pob_index, RS_TM_M0_MUX)] >> (8 * f)) & 0xF;
    const uint32_t tcmux = (mReg[mPobInstanceSel(pob_index, RS_TM_M0_MUXTCRC)] >> (2 * f)) & 3;
    mctrl_opoint_et result = MCTRL_OPOINT_DISABLED;
    if (tmux >= TMUX_ROW0) {
        const mctrl_opoint_matrix_st* m = mctrl_get_opoint_matrix(mDeviceType);
        // A loaded selection without a matrix cannot be named.
        result = m ? m->o[tmux - TMUX_ROW0][pob_index] : MCTRL_OPOINT_COMPLEX;
        if (isPipeline(result)) {
            const unsigned p = static_cast<unsigned>(result);
            // A pipeline row read with TCMUX 1 becomes p + 32, and with TCMUX 3 it becomes p + 16.
            if (tcmux == TCMUX_IIM) result = opoint(p + 32);
            else if (tcmux == TCMUX_SRI) result = opoint(p + 16);
            else if (tcmux != TCMUX_PIPELINE) result = MCTRL_OPOINT_COMPLEX;
        }
    } else if (tmux != 0) {
        result = MCTRL_OPOINT_COMPLEX;
    }
    *op = result;
    // The flag is true only while the POB reads as a plain pipeline point (TCMUX 0). IIM, SRI and
    // COMPLEX clear it, and the PTU getters and setters depend on this call having refreshed it.
    mPobOpointIsCpu[pob_index] = isPipeline(result);
}

void CMcdsConfigRegsA3gRc1::set_pob_opoint(uint32_t pob_index, mctrl_opoint_et op)
{
    if (!mCheckPobIndex(pob_index) || !mBeginSetting()) return;
    mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
    // This is read before any register is written, so cur is the old point, whose CPU or OTGB
    // trace can be switched off when the point changes.
    get_pob_opoint(pob_index, &cur);
    if (op != cur) {
        if (isCpuPoint(cur)) mConfigRegsSoc.disable_cpu_trace(cur);
        if (cur == MCTRL_OPOINT_OTGB) mConfigRegsSoc.disable_otgb_trace();
    }
    // Also for the point it already has: a repeated call traces all virtual machines again.
    if (isCpuPoint(op)) mConfigRegsSoc.enable_cpu_trace(op, 0xFF);
    if (op == MCTRL_OPOINT_OTGB) mConfigRegsSoc.enable_otgb_trace();
    // With DISABLED, tmux stays 0 below, so all three fields are cleared after mPobConfigClean.
    if (op == MCTRL_OPOINT_DISABLED) mPobConfigClean(pob_index);

    uint32_t tcmux = 0, timeout = 0, tmux = 0;
    if (isCpuPoint(op)) {
        const unsigned v = static_cast<unsigned>(op);
        // The raw value picks the CPU sub-point: 224 and up is IIM (timeout 0), 208 to 223 is SRI
        // (timeout 16), and lower CPU values are pipelines (timeout 4).
        if (v >= 224) {
            tcmux = TCMUX_IIM;
            timeout = TIMEOUT_IIM;
        } else if (v >= 208) {
            tcmux = TCMUX_SRI;
            timeout = TIMEOUT_BUS;
        } else {
            tcmux = TCMUX_PIPELINE;
            timeout = TIMEOUT_PIPELINE;
        }
    } else if (busWithTimeout(op)) {
        timeout = TIMEOUT_BUS;
    }
    if (op != MCTRL_OPOINT_DISABLED) {
        const mctrl_opoint_matrix_st* m = mctrl_get_opoint_matrix(mDeviceType);
        const mctrl_opoint_et p = mctrl_get_pobopoint_cpu(op);
        // The first matching row wins. Without a matrix the loop does not run and tmux stays 0.
        for (uint32_t r = 0; m != nullptr && r < MCTRL_OPOINT_MATRIX_ROWS; ++r) {
            if (m->o[r][pob_index] == p) {
                tmux = TMUX_ROW0 + r;
                break;
            }
        }
        // Callers pass only points the POB supports; anything else leaves the POB free.
        if (tmux == 0) tcmux = timeout = 0;
    }
    const uint32_t f = mPobField(pob_index);
    setField(&mReg[mPobInstanceSel(pob_index, RS_TM_M0_MUX)], 8 * f, 0xF, tmux);
    setField(&mReg[mPobInstanceSel(pob_index, RS_TM_M0_MUXTCRC)], 2 * f, 3, tcmux);
    setField(&mReg[mPobInstanceSel(pob_index, RS_TM_M0_PALTIMER)], 8 * f, 0x3F, timeout);
    // The cache is set only when a row was found and op is a pipeline, matching what
    // get_pob_opoint would read back.
    mPobOpointIsCpu[pob_index] = tmux != 0 && isPipeline(op);
}

bool CMcdsConfigRegsA3gRc1::allocate_ob(mctrl_opoint_et op)
{
    if (op == MCTRL_OPOINT_DISABLED || !mBeginSetting()) return false;
    // With exactly one BOB SPB, the SPB needs no POB, so the call succeeds without touching any
    // POB.
    if (op == MCTRL_OPOINT_SPB && get_num_bob_spb() == 1) return true;
    if (isCpuPoint(op)) {
        // A CPU the device does not have has no trace enable.
        if (mConfigRegsSoc.mGetCpuIndex(op) == CMcdsConfigRegsSocA3g::NO_CPU) return false;
        const mctrl_opoint_et pipe = mctrl_get_pobopoint_cpu(op);
        for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
            mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
            get_pob_opoint(i, &cur);
            // Held points are compared after the same mctrl_get_pobopoint_cpu mapping, so any CPU
            // point mapping to the same value blocks the request.
            if (isCpuPoint(cur) && mctrl_get_pobopoint_cpu(cur) == pipe) return false;  // one POB per CPU
        }
    }
    // This collects up to two occupied POBs whose non-CPU point might move away. The scan returns
    // at the first free POB, so a free POB always wins over these.
    uint32_t candidates[2];
    uint32_t num_candidates = 0;
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        if (!mCheckPobIndex(i) || (mPobReserved & (1u << i)) != 0 || !mPobCheckOpointSupported(i, op)) continue;
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        get_pob_opoint(i, &cur);
        if (cur == MCTRL_OPOINT_DISABLED) {
            set_pob_opoint(i, op);
            return true;
        }
        if (!isCpuPoint(cur) && cur != MCTRL_OPOINT_COMPLEX && num_candidates < 2) candidates[num_candidates++] = i;
    }
    // Candidates are tried in index order. mPobShiftOpoint calls allocate_ob again for the
    // displaced point with its POB reserved, so each nesting level reserves one more POB and the
    // depth is bounded by the POB count.
    for (uint32_t k = 0; k < num_candidates; ++k) {
        if (mPobShiftOpoint(candidates[k])) {
            set_pob_opoint(candidates[k], op);
            return true;
        }
    }
    return false;
}

bool CMcdsConfigRegsA3gRc1::mPobShiftOpoint(uint32_t pob_index)
{
    const uint32_t bit = 1u << pob_index;
    if (!mCheckPobIndex(pob_index) || (mPobReserved & bit) != 0) return false;
    mctrl_opoint_et shifted = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &shifted);
    if (shifted == MCTRL_OPOINT_DISABLED || isCpuPoint(shifted) || shifted == MCTRL_OPOINT_COMPLEX) return false;
    // The POB stays reserved while its point looks for another one: the point leaves the
    // multiplexer (so that the search finds it nowhere) and the search passes the POB by.
    // Nothing is written into the POB meanwhile, also where its column has no CPU that
    // could be parked there (POB 3 of the TC44x, POB 5 of the TC49x, every move on RC1).
    const uint16_t mux = mPobInstanceSel(pob_index, RS_TM_M0_MUX);
    const uint32_t saved_mux = mReg[mux];
    setField(&mReg[mux], 8 * mPobField(pob_index), 0xF, 0);
    mPobReserved = static_cast<uint8_t>(mPobReserved | bit);
    // The displaced point is never a CPU point, so the nested call skips the CPU checks and may
    // itself move another POB's point.
    const bool ok = allocate_ob(shifted);
    mPobReserved = static_cast<uint8_t>(mPobReserved & ~bit);
    if (!ok) {
        // Only this POB's field was zeroed, so restoring the saved word puts the old point back
        // unchanged.
        mReg[mux] = saved_mux;
        get_pob_opoint(pob_index, &shifted);  // refreshes the CPU flag
        return false;
    }
    // get_ob_index finds the POB the point now lives in; mPobConfigCopy runs before set_pob_opoint
    // cleans this POB through mPobConfigClean.
    const int32_t oi = get_ob_index(shifted, nullptr);
    if (oi >= 0) mPobConfigCopy(static_cast<uint32_t>(oi), pob_index);
    // The field is still zero, so set_pob_opoint sees DISABLED as the current point and does not
    // switch off the OTGB trace that the point's new POB now uses.
    set_pob_opoint(pob_index, MCTRL_OPOINT_DISABLED);
    return true;
}

// ---------------------------------------------------------------------------
// Program trace of a POB
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu)
{
    std::memset(ptu, 0, sizeof(*ptu));
    if (!mCheckPobIndex(pob_index)) return;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    // Only POBs holding a CPU pipeline report program trace; all others return the zeroed struct.
    if (!mPobOpointIsCpu[pob_index]) return;
    // vmeft is the inverted CPU virtual-machine trace mask: a mask of 0xFF gives 0, which
    // set_pob_ptu_ctrl turns back into 0xFF with ~vmeft.
    ptu->vmeft = static_cast<uint8_t>(~mConfigRegsSoc.get_cpu_trace_vm(op));
    const uint32_t a = mGetRsAdderPob(pob_index);
    ptu->pobptm = ptuGetPtm(mReg, PTU_A3G, a);
    ptuGetIpQuali(mReg, PTU_A3G, a, ptu);
    mPobPtuGetIpTrig(pob_index, ptu);
}

void CMcdsConfigRegsA3gRc1::set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (!mPobIndexAccepted(pob_index)) return;
    // checkPtu returns a refusal text or nullptr; the text is stored as the refusal, and only a
    // null result goes on.
    if ((mSettingRefusal = checkPtu(ptu_ctrl)) != nullptr) return;
    for (const auto& r : {ptu_ctrl->ar_ip[0], ptu_ctrl->ar_ip[1]}) {
        // Example: an IN range with start 0x100 and end 0x80 is refused. Other range controls are
        // not checked for order.
        if ((r.ctrl == MCTRL_RANGE_IN || r.ctrl == MCTRL_RANGE_OO) && r.end < r.start) {
            mSettingRefusal = "ar_ip end below start";
            return;
        }
    }
    mAcceptSetting();
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);  // refreshes mPobOpointIsCpu
    pelra_ptu_ctrl_st none;
    std::memset(&none, 0, sizeof(none));
    const pelra_ptu_ctrl_st* ptu = ptu_ctrl;
    // vmeft 0 enables tracing with mask 0xFF. A POB without a pipeline point gets the zeroed
    // control, so its program-trace registers are written empty.
    if (mPobOpointIsCpu[pob_index]) mConfigRegsSoc.enable_cpu_trace(op, static_cast<uint8_t>(~ptu_ctrl->vmeft));
    else ptu = &none;
    const uint32_t a = mGetRsAdderPob(pob_index);
    // The PTM write depends on whether the record buffer runs FIFO_IFSD, which is why set_recbuf
    // rewrites every POB's program trace after a mode change.
    ptuSetPtm(mReg, PTU_A3G, a, ptu->pobptm, mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD);
    ptuSetIpQuali(mReg, PTU_A3G, a, ptu);
    mPobPtuSetIpTrig(pob_index, ptu);
}

bool CMcdsConfigRegsA3gRc1::get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct,
                                               uint16_t* vshrt_fct)
{
    *cft_static = false;
    *shrt_fct = 0;
    *vshrt_fct = 0;
    // All three outputs are zeroed before this check, so every false return leaves them zero.
    if (!mCheckPobIndex(pob_index)) return false;
    CftRegs cft = {RS_TM_M0_TCXACT6, RS_TM_M0_TCXACT7, RS_TM_M0_TCXACT8, RS_TM_M0_TCXEVT8, RV_TCACTip_ON};
    cft.cft = RS_TM_M0_TCXCFT;
    if (!cftConfigGet(mReg, cft, mGetRsAdderPob(pob_index), cft_static, shrt_fct, vshrt_fct)) return false;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    if (isCpuPoint(op)) {
        const uint8_t vm = mConfigRegsSoc.get_cpu_trace_vm(op);
        // Static CFT reads false when the CPU traces only some virtual machines; masks 0 and 0xFF
        // keep cftConfigGet's value.
        if (vm != 0 && vm != 0xFF) *cft_static = false;
    }
    return true;
}
