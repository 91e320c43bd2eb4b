// Third-generation back-end of the configuration model (TC4xx, MCDS version 0x500).
#include "mcds_config_regs_a3g.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace {
constexpr uint32_t DEVICE_TYPE_TC49AA_A = 0x1021E083;
constexpr uint32_t DEVICE_TYPE_TC4DX_A = 0x10225083;
constexpr uint32_t ALL = 0xFFFFFFFFu;
}  // namespace

bool CMcdsConfigRegsA3g::mDeviceAccepted(uint32_t family) const
{
    switch (family) {
    case 0x21A083:    // TC44x
    case 0x21B083:    // TC45x
    case 0x21C083:    // TC46x
    case 0x21D083:    // TC48x
    case 0x21E083:    // TC49aa
    case 0x225083:    // TC4Dx
    case 0x22B083:    // TC49x
    case 0x230083:    // TC4Zx
    case 0x231083:    // TC4Ex
    case 0x0A30ED83:  // generic third-generation code
        return true;
    default:
        return false;
    }
}

bool CMcdsConfigRegsA3g::mCheckRegConsistency() const
{
    if (!mHasMcds0 && !mInstanceAtReset(false)) return false;
    if (!mHasMcds1 && !mInstanceAtReset(true)) return false;
    return true;
}

uint32_t CMcdsConfigRegsA3g::mGetRecBufSizeKb() const
{
    const uint32_t n = mDeviceDes ? mDeviceDes->num_pobs : 0;
    return n == 2 ? 16 : n == 4 ? 32 : 48;
}

void CMcdsConfigRegsA3g::mPqOnlyQuali(pelra_dtu_ctrl_tq_st* tq) const
{
    // No qualification at all: no range, no state, no bus master, no virtual machine or
    // access qualifier.
    std::memset(tq, 0, sizeof(*tq));
    tq->busma_sub = -1;
    tq->vm = -1;
    tq->prs = -1;
}

uint32_t CMcdsConfigRegsA3g::get_num_bob_spb() { return mDeviceType == DEVICE_TYPE_TC49AA_A ? 1 : 0; }

void CMcdsConfigRegsA3g::get_bob_spb_dcu(mctrl_dienc_et* dienc) { *dienc = MCTRL_DIENC_DISABLED; }

void CMcdsConfigRegsA3g::set_bob_spb_dcu(mctrl_dienc_et /*dienc*/) {}

void CMcdsConfigRegsA3g::mTC4dBugWorkarounds(orvo_crsv_et crsv)
{
    // Only the A-step needs it; later steps keep their image as it is.
    if (mDeviceType != DEVICE_TYPE_TC4DX_A) return;
    const mctrl_time_et t = get_mcx_time();
    if (t == MCTRL_TIME_TICKS || t == MCTRL_TIME_R_AND_TICKS) {
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT22, 0xFFFFFFFFu, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXCCL0, 0x396, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXLMT0, crsv == ORVO_CRSV_HAR ? 29999 : 208, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT3, 0xEFFFFFFFu, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXACT7, 0xC3, ALL);
        return;
    }
    mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXEVT22);
    mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXCCL0);
    mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXLMT0);
    mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXEVT3);
    // MCXACT7 goes back only while it holds the workaround's own value: a delayed
    // trigger keeps its 0xCA there.
    for (uint16_t sel : {uint16_t{RS_TM_M0_MCXACT7}, uint16_t{RS_TM_M1_MCXACT7}})
        if (mCheckRegExisting(sel) && mReg[sel] == 0xC3) mRegSetResetValue(sel);
}

CMcdsConfigRegs** mcr_set_to_a3g()
{
    delete Mcr;
    Mcr = nullptr;
    Mcr = new (std::nothrow) CMcdsConfigRegsA3g();
    return &Mcr;
}
