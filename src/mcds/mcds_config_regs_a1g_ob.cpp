// First-generation back-end: observation-block multiplexers and allocation.
#include <cstring>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_trace_common.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
// Selection 14 reads back as DISABLED and is what the setters write when a point has no encoding
// on a block.
constexpr uint32_t BOB_SEL_DISABLED = 14;
// Bit 7 of an SRI BOB's byte of MCDS_MUX: every setter writes it with the selection.
constexpr uint32_t BOB_SEL_WRITTEN = 0x80;
}

void CMcdsConfigRegsA1g::get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* op)
{
    mctrl_opoint_et result = MCTRL_OPOINT_DISABLED;
    const uint32_t mux = mMcdsReg[RS_MCDS_MUX];
    if (pob_index < get_num_pob() && pob_index < 2) {
        // The meaning of 1 and 4 depends on the block: 1 is CPU0 only on POB 0, and 4 is the
        // trigger bus only on POB 1. Any other value reads as COMPLEX, and an index out of range
        // gives DISABLED.
        const uint32_t sel = (mux >> (pob_index == 0 ? 16 : 20)) & 0x7;
        switch (sel) {
        case 0: result = MCTRL_OPOINT_DISABLED; break;
        case 1: result = pob_index == 0 ? MCTRL_OPOINT_CPU0 : MCTRL_OPOINT_COMPLEX; break;
        case 2: result = MCTRL_OPOINT_CPU1; break;
        case 3: result = MCTRL_OPOINT_CPU2; break;
        case 4: result = pob_index == 1 ? MCTRL_OPOINT_OTGB : MCTRL_OPOINT_COMPLEX; break;
        default: result = MCTRL_OPOINT_COMPLEX; break;
        }
    }
    *op = result;
}

void CMcdsConfigRegsA1g::set_pob_opoint(uint32_t pob_index, mctrl_opoint_et op)
{
    if (pob_index >= get_num_pob() || pob_index >= 2 || !mBeginSetting()) return;
    // Disabling switches the block's settings off before its selection field is cleared.
    if (op == MCTRL_OPOINT_DISABLED) mPobSwitchOffSettings(pob_index);
    // A point with no encoding on this block writes 0, so it reads back as DISABLED; mAllocateOb
    // detects refusal by reading back.
    uint32_t sel = 0;
    if (op == MCTRL_OPOINT_CPU0 && pob_index == 0) sel = 1;
    else if (op == MCTRL_OPOINT_CPU1) sel = 2;
    else if (op == MCTRL_OPOINT_CPU2) sel = 3;
    else if (op == MCTRL_OPOINT_OTGB && pob_index == 1) sel = 4;
    const uint32_t shift = pob_index == 0 ? 16 : 20;
    // Only this POB's 3-bit field changes; the other POB's field and the SRI BOB bytes keep their
    // values.
    mMcdsReg[RS_MCDS_MUX] = (mMcdsReg[RS_MCDS_MUX] & ~(7u << shift)) | (sel << shift);
}

void CMcdsConfigRegsA1g::mBobSriSetOpointDisabled_Aurix(uint32_t bob_index)
{
    // BOB b owns byte b of MCDS_MUX, so BOB 1 uses bits 8..15.
    const uint32_t shift = 8 * bob_index;
    mMcdsReg[RS_MCDS_MUX] = (mMcdsReg[RS_MCDS_MUX] & ~(0xFFu << shift)) | ((BOB_SEL_WRITTEN | BOB_SEL_DISABLED) << shift);
}

void CMcdsConfigRegsA1g::mRefreshBobSriOpoints()
{
    for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        get_bob_sri_opoint(b, &op);
    }
}

void CMcdsConfigRegsA1g::get_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et* op)
{
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    // The low nibble is the selection, and bit 7 marks a byte that a setter wrote.
    const uint32_t byte = (mMcdsReg[RS_MCDS_MUX] >> (8 * bob_index)) & 0xFF;
    const uint32_t sel = byte & 0xF;
    mctrl_opoint_et result;
    switch (sel) {
    case 0: {
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st ref;
        pelra_dtu_ctrl_st_init(&dtu);
        pelra_dtu_ctrl_st_init(&ref);
        get_bob_sri_dtu_ctrl(bob_index, &dtu);
        // A DTU control that differs from a freshly initialised one counts as use, so selection 0
        // is then taken as SRI.CPU0 on any BOB.
        const bool configured = std::memcmp(&dtu, &ref, sizeof(dtu)) != 0;
        // Selection 0 of BOB 1 is SRI.CPU0 once a setter wrote it (its bit 7 set, which a
        // record carries too); the reset byte 0 is a block never touched.
        if (configured || (bob_index == 1 && (byte & BOB_SEL_WRITTEN) != 0)) {
            result = MCTRL_OPOINT_SRICPU0;
        } else {
            result = MCTRL_OPOINT_DISABLED;
            // An untouched selection 0 of BOB 1 is made an explicit "no selection".
            if (bob_index == 1) mBobSriSetOpointDisabled_Aurix(1);
        }
        break;
    }
    case 1: result = MCTRL_OPOINT_SRICPU1; break;
    case 2: result = MCTRL_OPOINT_SRICPU2; break;
    case 4: result = MCTRL_OPOINT_SRI_LMU; break;
    case 6: result = MCTRL_OPOINT_PMU_DF; break;
    // The same selection names a different flash point depending on the part family.
    case 7: result = mIsTc29x() ? MCTRL_OPOINT_PMU_PF01 : MCTRL_OPOINT_PMU_PF0; break;
    case 8: result = mIsTc29x() ? MCTRL_OPOINT_PMU_PF23 : MCTRL_OPOINT_PMU_PF1; break;
    case 14: result = MCTRL_OPOINT_DISABLED; break;
    case 15: result = bob_index == 0 ? MCTRL_OPOINT_XBAR : MCTRL_OPOINT_COMPLEX; break;
    default: result = MCTRL_OPOINT_COMPLEX; break;
    }
    // The decoded point is cached in mBobSriOpoint for each read.
    mBobSriOpoint[bob_index] = result;
    *op = result;
}

void CMcdsConfigRegsA1g::set_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et op)
{
    if (!mMayChange() || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
    get_bob_sri_opoint(bob_index, &cur);
    // Choosing the point already selected neither accepts a setting nor touches the register.
    if (cur == op) return;
    mAcceptSetting();
    // The DTU control is reset first, so a later read of selection 0 does not count the block as
    // configured.
    if (op == MCTRL_OPOINT_DISABLED) {
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        set_bob_sri_dtu_ctrl(bob_index, &dtu);
    }
    uint32_t sel = BOB_SEL_DISABLED;
    switch (op) {
    // SRI.CPU0 has encoding 0 only on BOB 1, and XBAR has encoding 15 only on BOB 0; elsewhere
    // they fall back to 14.
    case MCTRL_OPOINT_SRICPU0: sel = bob_index == 1 ? 0 : BOB_SEL_DISABLED; break;
    case MCTRL_OPOINT_SRICPU1: sel = 1; break;
    case MCTRL_OPOINT_SRICPU2: sel = 2; break;
    case MCTRL_OPOINT_SRI_LMU: sel = 4; break;
    case MCTRL_OPOINT_PMU_DF: sel = 6; break;
    case MCTRL_OPOINT_PMU_PF0:
    case MCTRL_OPOINT_PMU_PF01: sel = 7; break;
    case MCTRL_OPOINT_PMU_PF1:
    case MCTRL_OPOINT_PMU_PF23: sel = 8; break;
    case MCTRL_OPOINT_XBAR: sel = bob_index == 0 ? 15 : BOB_SEL_DISABLED; break;
    default: break;
    }
    const uint32_t shift = 8 * bob_index;
    // Bit 7 is written with every selection, so BOB 1's selection 0 reads back as SRI.CPU0 and not
    // as an untouched block.
    mMcdsReg[RS_MCDS_MUX] = (mMcdsReg[RS_MCDS_MUX] & ~(0xFFu << shift)) | ((BOB_SEL_WRITTEN | sel) << shift);
}

bool CMcdsConfigRegsA1g::mAllocateOb(mctrl_opoint_et op)
{
    if (!mBeginSetting()) return false;
    if (op == MCTRL_OPOINT_DISABLED) return false;
    // The SPB point needs no block and succeeds at once.
    if (op == MCTRL_OPOINT_SPB) return true;
    // The flash points of the other part family read back as a different point: they
    // are refused before any block changes.
    if (mIsTc29x() ? (op == MCTRL_OPOINT_PMU_PF0 || op == MCTRL_OPOINT_PMU_PF1)
                   : (op == MCTRL_OPOINT_PMU_PF01 || op == MCTRL_OPOINT_PMU_PF23))
        return false;

    // Points that are not CPU pipelines try the SRI BOBs first; CPU pipelines go straight to the
    // POBs.
    if (!opointIsCpuPipeline(op) && mAllocateBobSri(op)) return true;
    mctrl_opoint_et pob[2] = {MCTRL_OPOINT_DISABLED, MCTRL_OPOINT_DISABLED};
    bool is_free[2] = {false, false};
    uint32_t num_free = 0;
    // Each free POB is tried by setting it and reading it back. A refused try writes selection 0,
    // so the block stays free.
    for (uint32_t i = 0; i < 2; ++i) {
        get_pob_opoint(i, &pob[i]);
        if (pob[i] != MCTRL_OPOINT_DISABLED) continue;
        mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
        set_pob_opoint(i, op);
        get_pob_opoint(i, &cur);
        if (cur == op) return true;
        is_free[i] = true;
        ++num_free;
    }
    // Relocation is tried only with exactly one POB free. Example: CPU0 is requested, POB 0 holds
    // CPU1 and POB 1 is free; CPU0 has no encoding on POB 1, so CPU1 moves to POB 1 and POB 0
    // takes CPU0.
    if (num_free != 1) return false;
    const uint32_t free_i = is_free[0] ? 0 : 1;
    const uint32_t used_i = 1 - free_i;
    const mctrl_opoint_et moved = pob[used_i];
    // Only CPU1 and CPU2 are selectable on both POBs, so only they can be moved.
    if (moved != MCTRL_OPOINT_CPU1 && moved != MCTRL_OPOINT_CPU2) return false;
    mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
    set_pob_opoint(free_i, moved);
    get_pob_opoint(free_i, &cur);
    if (cur != moved) return false;
    // The configuration is copied before the old block is reassigned, while it still holds the
    // moved point's settings.
    mCopyPobConfig(used_i, free_i);
    set_pob_opoint(used_i, op);
    get_pob_opoint(used_i, &cur);
    return cur == op;
}

bool CMcdsConfigRegsA1g::get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct,
                                            uint16_t* vshrt_fct)
{
    *cft_static = false;
    *shrt_fct = 0;
    *vshrt_fct = 0;
    if (pob_index >= get_num_pob() || pob_index >= 2) return false;
    // This generation's CFT registers; mGetRsAdderPob offsets them to the block's own copy.
    static const mcr_trace::CftRegs CFT = {RS_MCDS_TCXACT5, RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, RS_MCDS_TCXEVT6, 0xC6000000u};
    return mcr_trace::cftConfigGet(mMcdsReg, CFT, mGetRsAdderPob(pob_index), cft_static, shrt_fct, vshrt_fct);
}
