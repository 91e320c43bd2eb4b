// Shared core of the third-generation and RC1 back-ends: record buffer (the trace
// buffers TBUF0/TBUF1 of the two instances, or a buffer in RAM behind the trace
// interface), its trigger position, the MCX trace enable and the time stamps.
#include <cstring>

#include "mcds_config_regs_a3grc1.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_trace;

namespace {
// These are the T_CTRL values that set_recbuf writes and get_recbuf compares against.
constexpr uint32_t TRIF_MODE_TBUF = 2, TRIF_MODE_RAM = 3, TRIF_MODE_TBUF_FIFO = 6;
// RAM buffer sizes in KB are clamped into this range.
constexpr uint32_t RAM_SIZE_MIN_KB = 32, RAM_SIZE_MAX_KB = 5120;
// These are the largest FIFOTOP values: 0x7FFF is 32 KB − 1 in instance 0 and 0x3FFF is 16 KB − 1
// in instance 1, 48 KB together.
constexpr uint32_t FIFOTOP_M0_MAX = 0x7FFF, FIFOTOP_M1_MAX = 0x3FFF;
constexpr uint32_t FIFOTOP_MIN = 0x1FFF;  // the trigger position needs 8 KB
// These are offsets from mBaMcds; the reported base is instance 0's buffer when that instance is
// present.
constexpr uint32_t OFFSET_TBUF0 = 0x10000, OFFSET_TBUF1 = 0x50000;

// Only these two modes run the trace buffers as a FIFO; set_recbuf never gives them a RAM buffer
// or a trigger position.
bool fifoMode(mctrl_recbuf_et m) { return m == MCTRL_RECBUF_FIFO_IFTG || m == MCTRL_RECBUF_FIFO_IFSD; }
}  // namespace

// ---------------------------------------------------------------------------
// MCX trace enable
// ---------------------------------------------------------------------------

uint32_t CMcdsConfigRegsA3gRc1::mGetRvMcxevt1On(uint8_t mcds_index) const
{
    if (mDeviceType == 0x1021E083u) return RV_M0_MCXEVT1_ON_TC49A;  // TC49aa A-step
    return mcds_index == 0 ? RV_M0_MCXEVT1_ON : RV_M1_MCXEVT1_ON;
}

void CMcdsConfigRegsA3gRc1::mSetRegAllMcdsInstancesMcxevt1On()
{
    // Absent instances are not written.
    if (mHasMcds0) mReg[RS_TM_M0_MCXEVT1] = mGetRvMcxevt1On(0);
    if (mHasMcds1) mReg[RS_TM_M1_MCXEVT1] = mGetRvMcxevt1On(1);
}

void CMcdsConfigRegsA3gRc1::mCheckRegAllMcdsInstancesMcxevt1On(bool* disabled, bool* complex) const
{
    enum class K { On, Reset, Other, Absent };
    auto kind = [&](bool present, uint16_t sel, uint8_t i) {
        if (!present) return K::Absent;
        if (mReg[sel] == mGetRvMcxevt1On(i)) return K::On;
        if (mReg[sel] == mcdsxp_reg_mod_reset_value[sel]) return K::Reset;
        return K::Other;
    };
    // An absent instance 0 counts as on: instance 1 alone at reset reads as mixed.
    K k0 = kind(mHasMcds0, RS_TM_M0_MCXEVT1, 0);
    const K k1 = kind(mHasMcds1, RS_TM_M1_MCXEVT1, 1);
    if (k0 == K::Absent) k0 = K::On;
    *disabled = true;
    *complex = true;
    // An instance holding neither value makes the result both disabled and complex.
    if (k0 == K::Other || k1 == K::Other) return;
    // Example: instance 0 on and instance 1 at reset give complex with disabled true, which
    // get_recbuf treats as unreadable.
    if (k0 == K::On && (k1 == K::On || k1 == K::Absent)) {
        *disabled = false;
        *complex = false;
    } else if (k0 == K::Reset && (k1 == K::Reset || k1 == K::Absent)) {
        *complex = false;
    }
}

void CMcdsConfigRegsA3gRc1::mMirrorMcxact84()
{
    uint32_t act29 = 0;
    mGetRegAllMcdsInstances(RS_TM_M0_MCXACT29, &act29);
    // ACT84 takes ACT29 with bits 16 to 23 cleared; get_recbuf accepts ACT84 equal to ACT29 with
    // or without that byte.
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT84, act29 & ~0x00FF0000u, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// Record buffer
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::set_recbuf(const mctrl_recbuf_ctrl_st* rc_in)
{
    if (!mBeginCheckedSetting()) return;
    // The host's enumerations are raw words: check them before anything changes.
    mctrl_recbuf_ctrl_st rc;
    std::memcpy(&rc, rc_in, sizeof(rc));
    uint32_t mode_raw, pos_raw, mem_raw;
    // memcpy takes the bit pattern, so a value outside the enumeration is compared as a plain
    // integer.
    std::memcpy(&mode_raw, &rc_in->mctrl_recbuf, sizeof(mode_raw));
    std::memcpy(&pos_raw, &rc_in->mctrl_tritra, sizeof(pos_raw));
    std::memcpy(&mem_raw, &rc_in->mem_type, sizeof(mem_raw));
    // COMPLEX is accepted as a mode and leaves the mode and IFSD registers below as they were.
    if (mode_raw > MCTRL_RECBUF_FIFO_IFSD && mode_raw != MCTRL_RECBUF_COMPLEX) {
        mSettingRefusal = "mctrl_recbuf value not supported";
        return;
    }
    // Positions up to 100 are percentages; COMPLEX is also let through.
    if (pos_raw > 100 && pos_raw != MCTRL_TRITRA_COMPLEX) {
        mSettingRefusal = "mctrl_tritra above 100";
        return;
    }
    // RAM is used only with a non-zero base address and a non-FIFO mode. Otherwise the trace
    // buffers are used whatever mem_type says.
    const bool ram = mem_raw == MCTRL_RECBUF_RAM && rc.base_addr != 0 && !fifoMode(rc.mctrl_recbuf);
    // size_kb 0 means the default size. 1 to 4 KB is refused for STOP_FULL in trace buffers, and
    // larger sizes are rounded below.
    if (!ram && rc.mctrl_recbuf == MCTRL_RECBUF_STOP_FULL && rc.size_kb != 0 && rc.size_kb <= 4) {
        mSettingRefusal = "size_kb: a trace buffer that stops when full needs at least 5 KB";
        return;
    }
    mAcceptSetting();
    // The model never sets FIFOBOT otherwise; a raw write may have.
    mSetRegAllMcdsInstances(RS_TM_M0_FIFOBOT, 0, 0xFFFFFFFFu);
    // FIFOTOP goes back to reset first, so an absent instance keeps its reset value.
    mSetRegAllMcdsInstancesResetValue(RS_TM_M0_FIFOTOP);
    std::memset(&mRecBufCtrl, 0, sizeof(mRecBufCtrl));
    mRecBufCtrl.mctrl_recbuf = rc.mctrl_recbuf;
    // FIFO modes keep the zeroed position.
    if (!fifoMode(rc.mctrl_recbuf)) mRecBufCtrl.mctrl_tritra = rc.mctrl_tritra;
    mRecBufCtrl.mem_type = ram ? MCTRL_RECBUF_RAM : MCTRL_RECBUF_TBUF;

    const uint32_t def_kb = mGetRecBufSizeKb();
    if (!ram) {
        uint32_t size_kb = def_kb;
        // Example: STOP_FULL with 5 KB becomes 8 KB and 9 KB becomes 12 KB; a size at or above the
        // default keeps the default.
        if (rc.mctrl_recbuf == MCTRL_RECBUF_STOP_FULL && rc.size_kb != 0 && rc.size_kb < def_kb)
            size_kb = (rc.size_kb + 3) / 4 * 4;
        mRecBufCtrl.size_kb = size_kb;
        mRecBufCtrl.base_addr = mBaMcds + (mHasMcds0 ? OFFSET_TBUF0 : OFFSET_TBUF1);
        // Example: 8 KB writes 0x1FFF into both FIFOTOPs, while 48 KB is capped to 0x7FFF and
        // 0x3FFF.
        if (mHasMcds0) mReg[RS_TM_M0_FIFOTOP] = size_kb >= 32 ? FIFOTOP_M0_MAX : size_kb * 1024 - 1;
        if (mHasMcds1) mReg[RS_TM_M1_FIFOTOP] = size_kb >= 16 ? FIFOTOP_M1_MAX : size_kb * 1024 - 1;
        mReg[RS_TM_T_CTRL] = fifoMode(rc.mctrl_recbuf) ? TRIF_MODE_TBUF_FIFO : TRIF_MODE_TBUF;
        // The RAM registers go back to reset, which get_recbuf reads as trace-buffer memory.
        mRegSetResetValue(RS_TM_T_TMECTRL);
        mRegSetResetValue(RS_TM_T_TMEBASE);
        mRegSetResetValue(RS_TM_T_TMEPRE);
    } else {
        // Example: 16 KB is raised to 32 KB and 6000 KB is cut to 5120 KB. With both instances
        // each gets half, so 64 KB gives FIFOTOP 32767 in each.
        uint32_t size_kb = rc.size_kb < RAM_SIZE_MIN_KB ? RAM_SIZE_MIN_KB : rc.size_kb;
        if (size_kb > RAM_SIZE_MAX_KB) size_kb = RAM_SIZE_MAX_KB;
        mRecBufCtrl.size_kb = size_kb;
        // The base is aligned down to 8 bytes.
        mRecBufCtrl.base_addr = rc.base_addr & ~7u;
        const uint32_t top = (mHasMcds0 && mHasMcds1) ? size_kb * 1024 / 2 - 1 : size_kb * 1024 - 1;
        mSetRegAllMcdsInstances(RS_TM_M0_FIFOTOP, top, 0xFFFFFFFFu);
        mReg[RS_TM_T_CTRL] = TRIF_MODE_RAM;
        // TMECTRL keeps the size in KB in its upper half, which get_recbuf reads back with >> 16.
        mReg[RS_TM_T_TMECTRL] = size_kb << 16;
        mReg[RS_TM_T_TMEBASE] = mRecBufCtrl.base_addr;
        mReg[RS_TM_T_TMEPRE] = rc.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR ? size_kb : 0;
    }
    // This runs after FIFOTOP and FIFOBOT are final, because the position is computed from them.
    mSetRecBufTriggerTracePosition();
    if (rc.mctrl_recbuf != MCTRL_RECBUF_COMPLEX) {
        uint32_t low = RV_MCXACT29_RECBUF_FIFO;
        if (rc.mctrl_recbuf == MCTRL_RECBUF_STOP_FULL) low = RV_MCXACT29_RECBUF_STOP_FULL;
        else if (rc.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR) low = RV_MCXACT29_RECBUF_CIRCULAR;
        // The low byte of ACT29 holds the mode and the top byte the cross trigger; the mirror into
        // ACT84 must follow both writes.
        mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, low, 0xFF);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, RV_MCXACT29_CROSSTRIG3, 0xFF000000u);
        mMirrorMcxact84();
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT17, RV_MCXEVT17_CROSSTRIG3, 0xFFFFFFFFu);
    }
    const uint16_t ifsd_regs[] = {RS_TM_M0_MCXEVT13, RS_TM_M0_MCXEVT14, RS_TM_M0_TBUFWMLV, RS_TM_M0_MCXACT9,
                                  RS_TM_M0_MCXCCL14, RS_TM_M0_MCXLMT14, RS_TM_M0_MCXEVT23, RS_TM_M0_MCXACT31};
    // The IFSD registers are set for FIFO_IFSD, reset for the other named modes, and left
    // untouched for COMPLEX.
    if (rc.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) {
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT13, RV_MCXEVT13_TBUF_WM, 0xFFFFFFFFu);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT14, RV_MCXEVT14_TBUF_WM, 0xFFFFFFFFu);
        if (mHasMcds0) mReg[RS_TM_M0_TBUFWMLV] = RV_TBUFWMLV_MCDS4P;
        if (mHasMcds1) mReg[RS_TM_M1_TBUFWMLV] = RV_TBUFWMLV_MCDS2P;
        // The suspend comes from one instance only.
        mReg[mSelFirstInstance(RS_TM_M0_MCXACT9)] = RV_MCXACT9_IFSD;
        mSetRegAllMcdsInstances(RS_TM_M0_MCXCCL14, RV_MCXCCL14_IFSD_SUSPEND, 0xFFFFFFFFu);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXLMT14, RV_MCXLMT14_IFSD_SUSPEND, 0xFFFFFFFFu);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT23, RV_MCXEVT23_IFSD_SUSPEND, 0xFFFFFFFFu);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXACT31, RV_MCXACT31_FIFO_IFSD, 0xFFFFFFFFu);
    } else if (rc.mctrl_recbuf != MCTRL_RECBUF_COMPLEX) {
        for (uint16_t sel : ifsd_regs) mSetRegAllMcdsInstancesResetValue(sel);
    }
    // On devices with more than four POBs, plain ticks become R_AND_TICKS except in STOP_FULL;
    // set_mcx_time checks the mRecBufCtrl just written.
    if (mDeviceDes && mDeviceDes->num_pobs > 4 && get_mcx_time() == MCTRL_TIME_TICKS &&
        rc.mctrl_recbuf != MCTRL_RECBUF_STOP_FULL)
        set_mcx_time(MCTRL_TIME_R_AND_TICKS);
    // The program trace depends on the buffer mode (suspend qualifier of FIFO_IFSD).
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        // Each POB is rewritten now that mRecBufCtrl holds the new mode, which ptuSetPtm uses.
        if (!mCheckPobIndex(i)) continue;
        pelra_ptu_ctrl_st ptu;
        get_pob_ptu_ctrl(i, &ptu);
        set_pob_ptu_ctrl(i, &ptu);
    }
    // The nested setters can leave a refusal text; clearing it keeps this accepted call from
    // reporting one.
    mSettingRefusal = nullptr;
}

void CMcdsConfigRegsA3gRc1::mSetRecBufTriggerTracePosition()
{
    const bool ram = mRecBufCtrl.mem_type == MCTRL_RECBUF_RAM;
    const uint32_t family = mDeviceType & 0x0FFFFFFFu;
    // The top nibble of the device type is masked off before the two family values are compared.
    const bool tc49_4d = family == 0x21E083u || family == 0x225083u;
    uint32_t pre[2] = {0, 0};
    for (int m = 0; m < 2; ++m) {
        if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
        const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
        const uint32_t top = mReg[RS_TM_M0_FIFOTOP + d], bot = mReg[RS_TM_M0_FIFOBOT + d];
        // Returning here writes neither FIFOPRE, also when only the second instance fails the
        // check.
        if (bot != 0 || top < FIFOTOP_MIN) return;  // set_recbuf always leaves a window of 8 KB or more
        const uint32_t size = top - bot + 1;
        uint32_t p = 0;
        switch (mRecBufCtrl.mctrl_recbuf) {
        case MCTRL_RECBUF_FIFO_IFTG:
        case MCTRL_RECBUF_FIFO_IFSD: p = size - 1; break;
        case MCTRL_RECBUF_CIRCULAR: {
            const uint32_t pos = static_cast<uint32_t>(mRecBufCtrl.mctrl_tritra);
            if (pos == 100 || pos > 100) {
                p = size - 1;
            } else if (pos != 0) {
                // Example: a 32 KB window (size 32768) at 10 % gives 3276, raised to 4096 in trace
                // buffers. At 30 % it gives 9830, rounded down below to 9824.
                p = pos * size / 100;
                const uint32_t min = ram ? 8192u : 4096u;
                if (p < min) p = min;
                // On those two families the position stays at least 8 KB below the top: at 90 % of
                // 32768, 29491 is cut to 24576.
                if (tc49_4d && p > size - 8192) p = size - 8192;
            }
            break;
        }
        case MCTRL_RECBUF_STOP_FULL: p = 0; break;
        default: return;  // COMPLEX: nothing written
        }
        // Positions are multiples of 32 bytes.
        pre[m] = p & ~31u;
    }
    const bool own = !ram && mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_STOP_FULL;
    if (mHasMcds0) mReg[RS_TM_M0_FIFOPRE] = pre[0];
    // Instance 1 gets its own position only for trace buffers outside STOP_FULL. In RAM or
    // STOP_FULL it repeats instance 0's value when instance 0 is present.
    if (mHasMcds1) mReg[RS_TM_M1_FIFOPRE] = own || !mHasMcds0 ? pre[1] : pre[0];
}

void CMcdsConfigRegsA3gRc1::mGetRecBufTriggerTracePosition()
{
    // Only the first present instance is decoded.
    const uint16_t d = mHasMcds0 ? 0 : NUM_SEL_M0;
    const uint32_t top = mReg[RS_TM_M0_FIFOTOP + d], bot = mReg[RS_TM_M0_FIFOBOT + d];
    // The size is computed in 64 bits so that it cannot wrap; top below bot gives size 0.
    const uint64_t size = top >= bot ? uint64_t{top} - bot + 1 : 0;
    const uint64_t pre = mReg[RS_TM_M0_FIFOPRE + d];
    if (mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_CIRCULAR) {
        mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_END;
        return;
    }
    // Buckets: pre within 4 KB of the top reads END, above 75 % reads 90, above 45 % reads 60,
    // above 20 % reads 30, and any other non-zero value reads 10. Example: size 32768 and pre 9824
    // read back as 30.
    if (size >= 4096 && pre >= size - 4096) mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_END;
    else if (pre > size * 75 / 100) mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_90;
    else if (pre > size * 45 / 100) mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_60;
    else if (pre > size * 20 / 100) mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_30;
    else if (pre > 0) mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_10;
    else mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_START;
}

// True only when all present instances agree and hold value.
bool CMcdsConfigRegsA3gRc1::mAllInstancesHold(uint16_t sel, uint32_t value) const
{
    uint32_t x = 0;
    return mGetRegAllMcdsInstances(sel, &x) && x == value;
}

// TBUFWMLV and ACT9 are not checked, since set_recbuf writes them per instance or in one instance
// only.
bool CMcdsConfigRegsA3gRc1::mRecBufSuspendRegsSet() const
{
    return mAllInstancesHold(RS_TM_M0_MCXACT31, RV_MCXACT31_FIFO_IFSD) &&
           mAllInstancesHold(RS_TM_M0_MCXEVT13, RV_MCXEVT13_TBUF_WM) &&
           mAllInstancesHold(RS_TM_M0_MCXEVT14, RV_MCXEVT14_TBUF_WM) &&
           mAllInstancesHold(RS_TM_M0_MCXCCL14, RV_MCXCCL14_IFSD_SUSPEND) &&
           mAllInstancesHold(RS_TM_M0_MCXLMT14, RV_MCXLMT14_IFSD_SUSPEND) &&
           mAllInstancesHold(RS_TM_M0_MCXEVT23, RV_MCXEVT23_IFSD_SUSPEND);
}

bool CMcdsConfigRegsA3gRc1::mRecBufIfsdSetUp() const
{
    // T_CTRL must equal the FIFO value as a whole word.
    return mReg[RS_TM_T_CTRL] == TRIF_MODE_TBUF_FIFO && mRecBufSuspendRegsSet();
}

uint32_t CMcdsConfigRegsA3gRc1::mRecBufOperationMode(bool cpus_suspend) const
{
    // A suspending FIFO is told by the prepared CPUs (its mode byte may be the delayed
    // trigger's, and the RAM registers may hold what a register write left).
    if (cpus_suspend) return TRIF_MODE_TBUF_FIFO;
    // Non-reset RAM registers mean RAM whatever T_CTRL holds.
    if (!mRegCheckHasResetValue(RS_TM_T_TMEBASE) || !mRegCheckHasResetValue(RS_TM_T_TMECTRL)) return TRIF_MODE_RAM;
    // The FIFO mode byte otherwise means FIFO_IFTG; with the suspend registers but without
    // prepared CPUs the trace buffers were not a FIFO (the registers stay from an earlier
    // FIFO_IFSD under a COMPLEX setting, which writes plain trace buffers).
    uint32_t act29 = 0;
    const bool fifo_byte = mGetRegAllMcdsInstances(RS_TM_M0_MCXACT29, &act29) &&
                           (act29 & 0xFF000000u) == RV_MCXACT29_CROSSTRIG3 && (act29 & 0xFF) == RV_MCXACT29_RECBUF_FIFO;
    return fifo_byte && !mRecBufSuspendRegsSet() ? TRIF_MODE_TBUF_FIFO : TRIF_MODE_TBUF;
}

void CMcdsConfigRegsA3gRc1::get_recbuf(mctrl_recbuf_ctrl_st* rc)
{
    std::memset(rc, 0, sizeof(*rc));
    // These COMPLEX defaults are what the caller gets when the MCXEVT1 enables are mixed or
    // unknown; mRecBufCtrl and the watchpoint record then stay as they were.
    rc->mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    rc->mctrl_tritra = MCTRL_TRITRA_COMPLEX;
    bool disabled = false, complex = false;
    mCheckRegAllMcdsInstancesMcxevt1On(&disabled, &complex);
    if (complex) return;
    // From here mRecBufCtrl is rebuilt, and every later exit goes through done, so rc, mRecBufCtrl
    // and MCDS record 5 agree.
    std::memset(&mRecBufCtrl, 0, sizeof(mRecBufCtrl));
    mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_COMPLEX;
    auto done = [&]() {
        *rc = mRecBufCtrl;
        // MCDS record 5 is cleared on every read and filled only for FIFO_IFSD; its index is kept
        // across the memset.
        mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 5);
        if (w == nullptr) return;
        const uint32_t index = w->index;
        std::memset(w, 0, sizeof(*w));
        w->index = index;
        if (mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_FIFO_IFSD) return;
        w->info = MCR_WATCHP_INFO_IFSD;
        w->opoint = MCTRL_OPOINT_MCDS;
        w->oper = "IFSD";
        w->comment = "Device suspended due to fill level of on-chip trace buffer";
    };
    const uint32_t tctrl = mReg[RS_TM_T_CTRL];
    const uint32_t tmode = tctrl & 0xF;
    const bool tctrl_reset = mRegCheckHasResetValue(RS_TM_T_CTRL);
    bool bot_ok = true;
    uint64_t sum = 0;
    for (int m = 0; m < 2; ++m) {
        if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
        const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
        if (mReg[RS_TM_M0_FIFOBOT + d] != 0) bot_ok = false;
        // This sums the windows of the present instances. Example: 0x7FFF and 0x3FFF give 49152
        // bytes, which is 48 KB.
        sum += uint64_t{mReg[RS_TM_M0_FIFOTOP + d]} + 1;
    }
    bool mem_ok = true;
    if (mRegCheckHasResetValue(RS_TM_T_TMEBASE) && mRegCheckHasResetValue(RS_TM_T_TMECTRL)) {
        mRecBufCtrl.mem_type = MCTRL_RECBUF_TBUF;
        mRecBufCtrl.base_addr = mBaMcds + (mHasMcds0 ? OFFSET_TBUF0 : OFFSET_TBUF1);
        mRecBufCtrl.size_kb = static_cast<uint32_t>(sum / 1024);
        // A window that is not a whole number of KB, or a non-reset T_CTRL whose low nibble is
        // neither trace-buffer mode, makes the mode COMPLEX.
        if (sum % 1024 != 0 || (!tctrl_reset && tmode != TRIF_MODE_TBUF && tmode != TRIF_MODE_TBUF_FIFO)) mem_ok = false;
    } else {
        mRecBufCtrl.mem_type = MCTRL_RECBUF_RAM;
        mRecBufCtrl.size_kb = mReg[RS_TM_T_TMECTRL] >> 16;
        mRecBufCtrl.base_addr = mReg[RS_TM_T_TMEBASE];
        // RAM larger than 5120 KB, or a non-reset T_CTRL with a low nibble other than RAM, makes
        // the mode COMPLEX.
        if (mRecBufCtrl.size_kb > RAM_SIZE_MAX_KB || (!tctrl_reset && tmode != TRIF_MODE_RAM)) mem_ok = false;
    }
    uint32_t act29 = 0;
    const bool agree29 = mGetRegAllMcdsInstances(RS_TM_M0_MCXACT29, &act29);
    // This also refreshes mDelayCtrl and its watchpoint comment; its result does not decide the
    // buffer mode.
    get_mcx_delay_trigger(&mDelayCtrl);
    uint32_t act84 = 0, evt17 = 0;
    const bool agree84 = mGetRegAllMcdsInstances(RS_TM_M0_MCXACT84, &act84);
    const bool agree17 = mGetRegAllMcdsInstances(RS_TM_M0_MCXEVT17, &evt17);
    // The instances must agree on ACT29, ACT84 and EVT17. The cross-trigger byte and EVT17 must
    // match set_recbuf's values, and ACT84 must equal ACT29 or its mirror. Otherwise the mode is
    // COMPLEX, while the memory fields stay filled.
    if (!bot_ok || !mem_ok || !agree29 || !agree84 || !agree17 || (act29 & 0xFF000000u) != RV_MCXACT29_CROSSTRIG3 ||
        (act84 != act29 && act84 != (act29 & ~0x00FF0000u)) || evt17 != RV_MCXEVT17_CROSSTRIG3) {
        done();
        return;
    }
    mctrl_recbuf_et mode = MCTRL_RECBUF_COMPLEX;
    const uint32_t low = act29 & 0xFF;
    if (low == RV_MCXACT29_RECBUF_STOP_FULL) {
        mode = MCTRL_RECBUF_STOP_FULL;
    } else if (low == RV_MCXACT29_RECBUF_CIRCULAR || low == RV_MCXACT29_RECBUF_CIRCULAR_D) {
        // The circular byte that the delayed trigger writes also reads as CIRCULAR.
        mode = MCTRL_RECBUF_CIRCULAR;
    } else if (low == RV_MCXACT29_RECBUF_FIFO && tctrl == TRIF_MODE_TBUF_FIFO) {
        // With the suspend registers the mode is FIFO_IFSD, and with ACT31 and EVT13 at 0 in all
        // instances it is FIFO_IFTG; anything else stays COMPLEX.
        if (mRecBufIfsdSetUp()) mode = MCTRL_RECBUF_FIFO_IFSD;
        else if (mAllInstancesHold(RS_TM_M0_MCXACT31, 0) && mAllInstancesHold(RS_TM_M0_MCXEVT13, 0))
            mode = MCTRL_RECBUF_FIFO_IFTG;
    }
    if (mode == MCTRL_RECBUF_COMPLEX) {
        done();
        return;
    }
    // Example: STOP_FULL with 8 KB wrote 0x1FFF into both instances, which sums to 16 KB; the
    // check below reads it back as 8 from instance 0.
    mRecBufCtrl.mctrl_recbuf = mode;
    // A user size below the default in STOP_FULL uses instance 0's buffer alone.
    if (mode == MCTRL_RECBUF_STOP_FULL && mRecBufCtrl.mem_type == MCTRL_RECBUF_TBUF && mHasMcds0 && mHasMcds1 &&
        mRecBufCtrl.size_kb != 48)
        mRecBufCtrl.size_kb = (mReg[RS_TM_M0_FIFOTOP] + 1) / 1024;
    // Non-circular modes read back as END.
    mGetRecBufTriggerTracePosition();
    done();
}

// ---------------------------------------------------------------------------
// Time stamps
// ---------------------------------------------------------------------------

namespace {
struct TimeRow {
    mctrl_time_et mode;
    uint32_t act0;
    uint32_t act28;
};
// Each row pairs a mode with the ACT0 and ACT28 words of every instance; TICKS and R_AND_TICKS
// differ only in ACT0.
const TimeRow TIME_ROWS[] = {
    {MCTRL_TIME_DISABLED, 0, 0},
    {MCTRL_TIME_TICKS, 0, CMcdsConfigRegsA3gRc1::RV_MCXACT28_TICKS},
    {MCTRL_TIME_R_AND_TICKS, CMcdsConfigRegsA3gRc1::RV_MCXACT0_TSR_AT_PARA, CMcdsConfigRegsA3gRc1::RV_MCXACT28_TICKS},
    {MCTRL_TIME_BY_TRIGGERS, CMcdsConfigRegsA3gRc1::RV_MCXACT0_TSR_BY_TRIG, 0},
};
}  // namespace

void CMcdsConfigRegsA3gRc1::set_mcx_time(mctrl_time_et ctrl_time)
{
    if (!mMayChange()) return;
    const uint32_t raw = mcr_internal::rawTimeMode(ctrl_time);
    const TimeRow* row = nullptr;
    for (const auto& t : TIME_ROWS)
        if (static_cast<uint32_t>(t.mode) == raw) row = &t;
    // An unknown raw mode returns before mAcceptSetting.
    if (row == nullptr) return;  // a mode outside the set changes nothing
    mAcceptSetting();
    // TICKS becomes R_AND_TICKS on devices with more than four POBs unless the buffer is
    // STOP_FULL, and always under FIFO_IFTG. The decision reads mRecBufCtrl, so it must be
    // current.
    if (row->mode == MCTRL_TIME_TICKS &&
        ((mDeviceDes && mDeviceDes->num_pobs > 4 && mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_STOP_FULL) ||
         mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFTG))
        row = &TIME_ROWS[2];
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT0, row->act0, 0xFFFFFFFFu);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT28, row->act28, 0xFFFFFFFFu);
}

mctrl_time_et CMcdsConfigRegsA3gRc1::get_mcx_time()
{
    uint32_t a0 = 0, a28 = 0;
    // Instances that disagree, or a pair matching no row, read as COMPLEX.
    if (!mGetRegAllMcdsInstances(RS_TM_M0_MCXACT0, &a0) || !mGetRegAllMcdsInstances(RS_TM_M0_MCXACT28, &a28))
        return MCTRL_TIME_COMPLEX;
    for (const auto& t : TIME_ROWS)
        if (t.act0 == a0 && t.act28 == a28) return t.mode;
    return MCTRL_TIME_COMPLEX;
}
