// Shared core of the third-generation and RC1 back-ends: device adaptation, the
// register image with its access by address, and the helpers that address a POB's
// register block or one register in every present instance.
#include "mcds_config_regs_a3grc1.h"

#include <cstring>

#include "mcds_config_regs_internal.h"

using namespace mcr_trace;

namespace {
// Outside the trace module, the write sequence writes these registers, which carry no
// model state: a reloaded sequence accepts and ignores them.
constexpr uint32_t ADDR_CBS_OEC = 0xFA180068;
constexpr uint32_t ADDR_CBS_TRMC = 0xFA1801A0;
constexpr uint32_t ADDR_CBS_TL1ST = 0xFA1802B8;
constexpr uint32_t STATELESS_ADDRS[] = {ADDR_CBS_OEC, ADDR_CBS_TRMC, ADDR_CBS_TL1ST, mcr_internal::ADDR_CPU0_TR0EVT,
                                        mcr_internal::ADDR_CPU0_DBGSR};
// Trace-buffer windows inside the trace module: trace memory, no registers.
constexpr uint32_t TBUF0_OFFSET = 0x10000, TBUF0_END = 0x18000;
constexpr uint32_t TBUF1_OFFSET = 0x50000, TBUF1_END = 0x54000;
constexpr uint32_t SEL_COMMON_END = 234;  // the common part of an instance: 0..233

bool isTraceBufferOffset(uint32_t offset)
{
    return (offset >= TBUF0_OFFSET && offset < TBUF0_END) || (offset >= TBUF1_OFFSET && offset < TBUF1_END);
}
}  // namespace

CMcdsConfigRegsA3gRc1::CMcdsConfigRegsA3gRc1()
    : mPob2CpuMapping{},
      mCpu2PobMapping{},
      mPobOpointIsCpu{},
      mWatchpInfo{},
      mWatchpInfoMcds{},
      mWatchpCommentMcx{},
      mWatchpCommentDelayedTrig{},
      mWatchpCommentPobDtu{},
      mWatchpCommentPobIp{},
      mWatchpCommentBobSpbDtu{},
      mBaMcds(0),
      mRaMcdsEnd(0),
      mHasMcds0(false),
      mHasMcds1(false),
      mReg{},
      mRecBufCtrl{},
      mDelayCtrl{}
{
}

CMcdsConfigRegsA3gRc1::~CMcdsConfigRegsA3gRc1() = default;

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::mAdaptToDeviceType()
{
    mDeviceDes = mcds_get_device_des(mDeviceType);
    mIsMiniMcds = false;
    mBaMcds = mDeviceDes ? mDeviceDes->addr_mcds : 0;
    mRaMcdsEnd = mBaMcds + WINDOW_SIZE;
    // Creators choose this back-end only for its own devices; another device or layout gets
    // no instance, so that no index reaches the image.
    instances_of(mDeviceDes, &mHasMcds0, &mHasMcds1);
    if (mDeviceDes == nullptr || !mDeviceAccepted(mDeviceType & 0x0FFFFFFFu)) mHasMcds0 = mHasMcds1 = false;
}

void CMcdsConfigRegsA3gRc1::instances_of(const mcds_device_des_t* des, bool* has_mcds0, bool* has_mcds1)
{
    const uint32_t num_pobs = des != nullptr ? des->num_pobs : 0;
    const bool ok = des != nullptr && des->addr_mcds == 0xFA000000u;
    *has_mcds0 = ok && (num_pobs == 4 || num_pobs == 6);
    *has_mcds1 = ok && (num_pobs == 2 || num_pobs == 6);
}

bool CMcdsConfigRegsA3gRc1::is_reg_of_lacking_instance(const mcds_device_des_t* des, uint32_t addr)
{
    if (des == nullptr || addr < des->addr_mcds || addr - des->addr_mcds >= WINDOW_SIZE) return false;
    const uint32_t offset = addr - des->addr_mcds;
    if (isTraceBufferOffset(offset)) return false;
    const uint16_t sel = mcdsxp_reg_mod_get_sel(offset);
    if (sel >= SEL_TRIF0) return false;  // the trace interface, or no register
    bool has_mcds0 = false, has_mcds1 = false;
    instances_of(des, &has_mcds0, &has_mcds1);
    return sel < NUM_SEL_M0 ? !has_mcds0 : !has_mcds1;
}

void CMcdsConfigRegsA3gRc1::init(uint32_t device_type)
{
    mInitState(device_type);
    init_regs();  // before the instance flags of the device exist: the creator runs it again
    mConfigRegsSoc.init(device_type);
    mAdaptToDeviceType();
}

bool CMcdsConfigRegsA3gRc1::adapt_to_device_type(uint32_t device_type)
{
    if (!check_device_type_matching(device_type, false)) return false;
    mDeviceType = device_type;
    mAdaptToDeviceType();
    return true;
}

void CMcdsConfigRegsA3gRc1::init_regs()
{
    if (!mBeginSetting()) return;
    std::memcpy(mReg, mcdsxp_reg_mod_reset_value, sizeof(mReg));
    mSetRegAllMcdsInstancesMcxevt1On();
    mOtgb.init(mDeviceType);
}

// ---------------------------------------------------------------------------
// Register access
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA3gRc1::get_reg(uint32_t addr, uint32_t* value)
{
    uint32_t offset = addr;
    if (addr >= WINDOW_SIZE) {
        if (addr < mBaMcds || addr >= mRaMcdsEnd) {
            if (mOtgb.get_reg(addr, value)) return true;
            return mConfigRegsSoc.get_reg(addr, value);
        }
        offset = addr - mBaMcds;
    }
    const uint16_t sel = mcdsxp_reg_mod_get_sel(offset);
    if (sel >= RS_TM_REG_NUM) return false;
    *value = mReg[sel];
    return true;
}

bool CMcdsConfigRegsA3gRc1::set_reg(uint32_t addr, uint32_t value)
{
    if (!mBeginSetting()) return false;
    if (addr < 0x10000) return false;  // absolute addresses only
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint32_t offset = addr - mBaMcds;
        if (isTraceBufferOffset(offset)) return true;
        const uint16_t sel = mcdsxp_reg_mod_get_sel(offset);
        if (sel >= RS_TM_REG_NUM) return false;
        if (!mCheckRegExisting(sel) && mAbsentInstanceRefused()) return false;
        // The trace interface's control register keeps only its operation mode.
        mReg[sel] = sel == RS_TM_T_CTRL ? (value & 0xF) : value;
        return true;
    }
    for (uint32_t a : STATELESS_ADDRS)
        if (addr == a) return true;
    if (mOtgb.set_reg(addr, value)) return true;
    return mConfigRegsSoc.set_reg(addr, value);
}

bool CMcdsConfigRegsA3gRc1::set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg,
                                     uint16_t* num_reg_set)
{
    const bool all_set = CMcdsConfigRegs::set_regs(addr, value, num_reg, num_reg_set);
    // The sequence fills the trace buffers whenever the record buffer is in use, and prepares
    // the CPUs for a suspending FIFO. NO_START records written before they carried the operation
    // mode of the trace interface have none: a record that fills the buffers without one takes
    // the mode these writes and its record-buffer registers describe.
    bool fills = false;
    bool cpus_suspend = false;
    for (uint16_t i = 0; i < num_reg; ++i) {
        const uint32_t offset = addr[i] - mBaMcds;
        fills = fills || (addr[i] >= mBaMcds && isTraceBufferOffset(offset));
        cpus_suspend = cpus_suspend || addr[i] == ADDR_CPU0_HRA_DBGCFG;
    }
    if (fills && mMayChange() && (mReg[RS_TM_T_CTRL] & 0xF) == 0)
        mReg[RS_TM_T_CTRL] = mRecBufOperationMode(cpus_suspend);
    return all_set;
}

const char* CMcdsConfigRegsA3gRc1::get_reg_name(uint32_t addr)
{
    if (addr < mBaMcds || addr >= mRaMcdsEnd) return nullptr;
    const uint16_t sel = mcdsxp_reg_mod_get_sel(addr - mBaMcds);
    return sel < RS_TM_REG_NUM ? mcdsxp_reg_mod_name[sel] : nullptr;
}

uint32_t CMcdsConfigRegsA3gRc1::get_reg_reset_value(uint32_t addr)
{
    uint32_t offset = addr;
    if (addr >= 0x10000) {
        if (addr < mBaMcds || addr >= mRaMcdsEnd) return 0;
        offset = addr - mBaMcds;
    }
    const uint16_t sel = mcdsxp_reg_mod_get_sel(offset);
    return sel < RS_TM_REG_NUM ? mcdsxp_reg_mod_reset_value[sel] : 0;
}

void CMcdsConfigRegsA3gRc1::get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes)
{
    if (start_addr) *start_addr = 0;
    if (num_bytes) *num_bytes = 0;
}

// ---------------------------------------------------------------------------
// Image helpers
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA3gRc1::mCheckRegExisting(uint16_t sel) const
{
    if (sel < NUM_SEL_M0) return mHasMcds0;
    if (sel < SEL_TRIF0) return mHasMcds1;
    return sel < RS_TM_REG_NUM;
}

bool CMcdsConfigRegsA3gRc1::mRegCheckHasResetValue(uint16_t sel) const
{
    return sel < RS_TM_REG_NUM && mReg[sel] == mcdsxp_reg_mod_reset_value[sel];
}

void CMcdsConfigRegsA3gRc1::mRegSetResetValue(uint16_t sel)
{
    if (sel < RS_TM_REG_NUM) mReg[sel] = mcdsxp_reg_mod_reset_value[sel];
}

evt_eiq_et CMcdsConfigRegsA3gRc1::mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const
{
    return eiqGet(mReg, sel_evt_reg, eiq_num);
}

void CMcdsConfigRegsA3gRc1::mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq)
{
    eiqSet(mReg, sel_evt_reg, eiq_num, eiq);
}

void CMcdsConfigRegsA3gRc1::mSetRegAllMcdsInstances(uint16_t sel, uint32_t value, uint32_t mask)
{
    if (sel >= SEL_COMMON_END) return;
    value &= mask;
    if (mHasMcds0) mReg[sel] = (mReg[sel] & ~mask) | value;
    if (mHasMcds1) mReg[sel + NUM_SEL_M0] = (mReg[sel + NUM_SEL_M0] & ~mask) | value;
}

void CMcdsConfigRegsA3gRc1::mSetRegAllMcdsInstancesResetValue(uint16_t sel)
{
    if (sel < SEL_COMMON_END) mSetRegAllMcdsInstances(sel, mcdsxp_reg_mod_reset_value[sel], 0xFFFFFFFFu);
}

bool CMcdsConfigRegsA3gRc1::mGetRegAllMcdsInstances(uint16_t sel, uint32_t* value) const
{
    *value = 0;
    if (sel >= SEL_COMMON_END) return false;
    if (!mHasMcds0) {
        *value = mReg[sel + NUM_SEL_M0];
        return true;
    }
    *value = mReg[sel];
    return !mHasMcds1 || mReg[sel] == mReg[sel + NUM_SEL_M0];
}

bool CMcdsConfigRegsA3gRc1::mInstanceAtReset(bool m1) const
{
    const uint16_t first = m1 ? NUM_SEL_M0 : 0;
    const uint16_t end = m1 ? SEL_TRIF0 : NUM_SEL_M0;
    for (uint16_t sel = first; sel < end; ++sel)
        if (mReg[sel] != mcdsxp_reg_mod_reset_value[sel]) return false;
    return true;
}

// ---------------------------------------------------------------------------
// POB helpers
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA3gRc1::mCheckPobIndex(uint32_t pob_index) const
{
    if (pob_index > 5) return false;
    if (pob_index >= 4) return mHasMcds1;
    return mHasMcds0;
}

uint32_t CMcdsConfigRegsA3gRc1::mGetRsAdderPob(uint32_t pob_index) const
{
    // POB2 is the TCZ block and POB3 the TCW block of instance 0: not in index order.
    static const uint32_t ADDER[6] = {0, 132, 396, 264, 829, 961};
    return pob_index < 6 ? ADDER[pob_index] : 0;
}

bool CMcdsConfigRegsA3gRc1::mPobIndexAccepted(uint32_t pob_index)
{
    if (mCheckPobIndex(pob_index)) return true;
    mSettingRefusal = "pob_index: no such processor observation block on this device";
    return false;
}

void CMcdsConfigRegsA3gRc1::mPobConfigCopy(uint32_t pi_target, uint32_t pi_source)
{
    if (!mCheckPobIndex(pi_target) || !mCheckPobIndex(pi_source)) return;
    const uint16_t t0 = mPobSel(pi_target, POB_BLOCK_START);
    const uint16_t s0 = mPobSel(pi_source, POB_BLOCK_START);
    // The reset trigger lives in the TCX blocks whatever their POBs observe: a copy
    // neither overwrites it there nor plants a second one elsewhere.
    const uint16_t keep[3] = {RS_TM_M0_TCXEVT13, RS_TM_M0_TCXACT16, RS_TM_M0_TCXACT19};
    const bool t_tcx = pi_target == 0 || pi_target == 4;
    for (uint16_t i = 0; i < POB_BLOCK_COPIED; ++i) {
        const uint16_t pos_sel = static_cast<uint16_t>(POB_BLOCK_START + i);
        const uint32_t src = mReg[s0 + i];
        uint32_t v = src;
        for (uint16_t k = 0; k < 3; ++k) {
            if (pos_sel != keep[k]) continue;
            const uint32_t field = k == 2 ? 0x00FF0000u : 0xFFFFFFFFu;
            const uint32_t tgt_field = t_tcx ? (mReg[t0 + i] & field) : (mcdsxp_reg_mod_reset_value[t0 + i] & field);
            v = (src & ~field) | tgt_field;
        }
        mReg[t0 + i] = v;
    }
}

void CMcdsConfigRegsA3gRc1::mPobConfigClean(uint32_t pob_index)
{
    if (!mCheckPobIndex(pob_index)) return;
    const uint16_t b0 = mPobSel(pob_index, POB_BLOCK_START);
    const bool tcx = pob_index == 0 || pob_index == 4;
    const uint16_t evt13 = mPobSel(pob_index, RS_TM_M0_TCXEVT13);
    const uint16_t act16 = mPobSel(pob_index, RS_TM_M0_TCXACT16);
    const uint16_t act19 = mPobSel(pob_index, RS_TM_M0_TCXACT19);
    const uint32_t keep_evt13 = mReg[evt13], keep_act16 = mReg[act16], keep_act19 = mReg[act19] & 0x00FF0000u;
    for (uint16_t i = 0; i < POB_BLOCK_COPIED; ++i) mReg[b0 + i] = mcdsxp_reg_mod_reset_value[b0 + i];
    if (tcx) {
        // The reset trigger (TCXEVT13, TCXACT16, TCXACT19 bits 23..16) survives.
        mReg[evt13] = keep_evt13;
        mReg[act16] = keep_act16;
        mReg[act19] |= keep_act19;
    }
}
