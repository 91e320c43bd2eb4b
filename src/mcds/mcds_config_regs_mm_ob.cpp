// miniMCDS back-end: the observation block, its multiplexer and the call-flow query.
#include <cstring>

#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_mm.h"

// Example: bvTMUX 3 and rvMUX_TC_RC 0x20 give n = 2 and field (0x20 >> 4) & 3 = 2, so SRICPU2;
// with a field of 0 or 1 the same selection is CPU2. The result depends on CPU0..CPU5 and
// SRICPU0..SRICPU5 being consecutive enum values.
mctrl_opoint_et mcrm_pob_get_opoint_a2g_cpu(uint32_t bvTMUX, uint32_t rvMUX_TC_RC)
{
    if (bvTMUX < 1 || bvTMUX > 6) return MCTRL_OPOINT_COMPLEX;
    const uint32_t n = bvTMUX - 1;
    const uint32_t field = (rvMUX_TC_RC >> (2 * n)) & 3;
    if (field == 2) return static_cast<mctrl_opoint_et>(MCTRL_OPOINT_SRICPU0 + n);
    if (field == 3) return MCTRL_OPOINT_COMPLEX;
    return static_cast<mctrl_opoint_et>(MCTRL_OPOINT_CPU0 + n);
}

void CMcdsConfigRegsMm::mPobGetOpoint_TC29x(mctrl_opoint_et* opoint) const
{
    // TC29x layout: a three-bit selector in bits 16..18 of the multiplexer register, where only
    // 1..3 name a CPU and 4..7 read back as COMPLEX.
    switch ((mMcdsReg[RS_MINIMCDS_MUX] >> 16) & 7) {
    case 0: *opoint = MCTRL_OPOINT_DISABLED; break;
    case 1: *opoint = MCTRL_OPOINT_CPU0; break;
    case 2: *opoint = MCTRL_OPOINT_CPU1; break;
    case 3: *opoint = MCTRL_OPOINT_CPU2; break;
    default: *opoint = MCTRL_OPOINT_COMPLEX; break;
    }
}

void CMcdsConfigRegsMm::mPobGetOpoint_A2g(mctrl_opoint_et* opoint) const
{
    // Second-generation layout: a four-bit selector in the low bits, where 7, 8, 11, 12 and 15
    // name no point this code can express and read back as COMPLEX.
    const uint32_t sel = mMcdsReg[RS_MINIMCDS_MUX] & 0xF;
    switch (sel) {
    case 0: *opoint = MCTRL_OPOINT_DISABLED; break;
    case 1: case 2: case 3: case 4: case 5: case 6:
        *opoint = mcrm_pob_get_opoint_a2g_cpu(sel, mMcdsReg[RS_MINIMCDS_MUX_TC_RC]);
        break;
    case 9: *opoint = MCTRL_OPOINT_LMU0; break;
    case 10: *opoint = MCTRL_OPOINT_OLDA; break;
    case 13: *opoint = MCTRL_OPOINT_OTGB; break;
    case 14: *opoint = MCTRL_OPOINT_OTGBM; break;
    default: *opoint = MCTRL_OPOINT_COMPLEX; break;
    }
}

void CMcdsConfigRegsMm::get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint)
{
    // There is only one block, so any other index reads back as DISABLED.
    if (pob_index != 0) {
        *opoint = MCTRL_OPOINT_DISABLED;
        return;
    }
    if (mIsVersion4xx()) mPobGetOpoint_A2g(opoint);
    else mPobGetOpoint_TC29x(opoint);
    // A loaded image brings its point with it: keep the CPU flag in step.
    mMctrlOpcpuCpu = mcr_internal::opointIsCpuPipeline(*opoint);
}

void CMcdsConfigRegsMm::mClearPobTrace()
{
    // Writes a zeroed program-trace record and switches status trace off; both setters still pass
    // through their own permission and validity checks.
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    set_pob_ptu_ctrl(0, &ptu);
    set_pob_dcu(0, MCTRL_DIENC_DISABLED);
}

void CMcdsConfigRegsMm::mPobSetOpoint_TC29x(mctrl_opoint_et opoint)
{
    uint32_t sel = 0;
    switch (opoint) {
    case MCTRL_OPOINT_CPU0: sel = 1; break;
    case MCTRL_OPOINT_CPU1: sel = 2; break;
    case MCTRL_OPOINT_CPU2: sel = 3; break;
    default: sel = 0; break;
    }
    // Only bits 16..18 change and the rest of the multiplexer register is kept. Any point other
    // than CPU0..CPU2 writes selector 0, which reads back as DISABLED.
    mMcdsReg[RS_MINIMCDS_MUX] = (mMcdsReg[RS_MINIMCDS_MUX] & ~(7u << 16)) | sel << 16;
    mMctrlOpcpuCpu = sel != 0;
}

void CMcdsConfigRegsMm::mPobSetOpoint_A2g(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    uint32_t sel = 0;
    uint32_t tc_rc = 0;
    // Example: SRICPU2 gives sel 3 and tc_rc 2 << 4 = 0x20, which mcrm_pob_get_opoint_a2g_cpu
    // decodes back to SRICPU2; CPU2 gives sel 3 and tc_rc 0.
    if (v >= MCTRL_OPOINT_CPU0 && v <= MCTRL_OPOINT_CPU5) {
        sel = v - MCTRL_OPOINT_CPU0 + 1;
    } else if (v >= MCTRL_OPOINT_SRICPU0 && v <= MCTRL_OPOINT_SRICPU5) {
        sel = v - MCTRL_OPOINT_SRICPU0 + 1;
        tc_rc = 2u << (2 * (sel - 1));
    } else if (opoint == MCTRL_OPOINT_LMU0) {
        sel = 9;
    } else if (opoint == MCTRL_OPOINT_OLDA) {
        sel = 10;
    } else if (opoint == MCTRL_OPOINT_OTGB) {
        sel = 13;
    } else if (opoint == MCTRL_OPOINT_OTGBM) {
        sel = 14;
    }
    mMcdsReg[RS_MINIMCDS_MUX] = (mMcdsReg[RS_MINIMCDS_MUX] & ~0xFu) | sel;
    // All eight two-bit fields in the low half are cleared, so after the write at most one CPU's
    // field is 2.
    mMcdsReg[RS_MINIMCDS_MUX_TC_RC] = (mMcdsReg[RS_MINIMCDS_MUX_TC_RC] & ~0xFFFFu) | tc_rc;
    mMctrlOpcpuCpu = v >= MCTRL_OPOINT_CPU0 && v <= MCTRL_OPOINT_CPU5;
    // Every point other than a CPU pipeline point, the SRI points included, loses its program and
    // status trace here.
    if (!mMctrlOpcpuCpu) mClearPobTrace();
}

void CMcdsConfigRegsMm::set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint)
{
    if (pob_index != 0 || !mBeginSetting()) return;
    // Disabling clears program, status and data trace before the multiplexer is written; the data
    // record comes from pelra_dtu_ctrl_st_init.
    if (opoint == MCTRL_OPOINT_DISABLED) {
        mClearPobTrace();
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        set_pob_dtu_ctrl(0, &dtu);
    }
    if (mIsVersion4xx()) mPobSetOpoint_A2g(opoint);
    else mPobSetOpoint_TC29x(opoint);
}

bool CMcdsConfigRegsMm::allocate_ob(mctrl_opoint_et opoint)
{
    // Allocation is refused when changes are not allowed, for SPB or DISABLED, and when the block
    // already has a point; only a free block can be taken.
    if (!mMayChange() || opoint == MCTRL_OPOINT_SPB || opoint == MCTRL_OPOINT_DISABLED) return false;
    mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
    get_pob_opoint(0, &cur);
    if (cur != MCTRL_OPOINT_DISABLED) return false;
    mAcceptSetting();
    // Setting a point the block cannot select clears its multiplexer and program trace.
    const bool taken = mcr_internal::allocateKeepingImage(mMcdsReg, [&] {
        set_pob_opoint(0, opoint);
        get_pob_opoint(0, &cur);
        return cur == opoint;
    });
    if (!taken) get_pob_opoint(0, &cur);  // the CPU flag of the block as it was
    return taken;
}

bool CMcdsConfigRegsMm::get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct,
                                           uint16_t* vshrt_fct)
{
    *cft_static = false;
    *shrt_fct = 0;
    *vshrt_fct = 0;
    if (pob_index != 0) return false;
    const uint32_t flow = mMcdsReg[mRsAct_PtuFlow];
    const uint32_t func = mMcdsReg[mRsAct_PtuFunc];
    const uint32_t instr = mMcdsReg[mRsAct_PtuInstr];
    // A call-flow setting exists only with the flow and instruction actions off.
    if (flow != 0 || instr != 0) return false;
    if (func == RV_MCXACTip_ON) {
        *cft_static = mMcdsReg[RS_MINIMCDS_MCXEVT2] == 0xFFFFFFFF;
    } else if ((func & 0x60606060) != 0) {
        bool any = false;
        for (uint32_t b = 0; b < 4; ++b)
            if (((func >> (8 * b)) & 0x60) == 0x60) any = true;
        *cft_static = any;
    } else {
        return false;
    }
    // The short factor comes from bits 16..25 and the very short factor from bits 0..9: TCXCFT
    // 0x00200010 gives 32 and 16.
    const uint32_t cft = mMcdsReg[RS_MINIMCDS_TCXCFT];
    *shrt_fct = static_cast<uint16_t>((cft >> 16) & 0x3FF);
    *vshrt_fct = static_cast<uint16_t>(cft & 0x3FF);
    return true;
}
