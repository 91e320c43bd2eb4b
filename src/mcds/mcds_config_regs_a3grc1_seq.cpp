// Shared core of the third-generation and RC1 back-ends: the register write sequence
// (reset of the whole trace module, per-CPU trace enables, buffer fills, the static
// registers, the trigger bus, the start through the trace interface) and the cleanup.
#include <cstdio>

#include "mcds_config_regs_a3grc1.h"
#include "mcds_config_regs_internal.h"

using mcr_internal::SeqWriter;

namespace {
constexpr uint32_t CBS_OEC = 0x68, CBS_TRMC = 0x1A0, CBS_TL1ST = 0x2B8;
constexpr uint32_t OEC_DISABLE = 0x3000;
constexpr uint32_t TRMC_ON = 0x100000, TRMC_HALT = 0x100;
constexpr uint32_t DBGCFG_SUSPEND = 0xFF8003;
constexpr uint32_t OCS_START = 0x12000000, OCS_STOP = 0x10000000;
constexpr uint32_t MUXTCRC_FIXED = 0x08808000, MUX_FIXED = 0x80808080;
constexpr uint32_t FIFOCTL_START = 0x4400;
constexpr uint32_t TRIF_CTRL_HAR = 0x8000;
constexpr uint32_t TRIF_CTRL_ARM = 0x70, TRIF_CTRL_GO = 0x40;
constexpr uint32_t FILL = 0xFFFFFFFF;
constexpr uint32_t OFFSET_M1 = 0x40000;

const char* const DBGCFG_NAMES[6][3] = {
    {"CPU0_HRA_DBGCFG", "CPU0_HRB_DBGCFG", "CPU0_HRHV_DBGCFG"}, {"CPU1_HRA_DBGCFG", "CPU1_HRB_DBGCFG", "CPU1_HRHV_DBGCFG"},
    {"CPU2_HRA_DBGCFG", "CPU2_HRB_DBGCFG", "CPU2_HRHV_DBGCFG"}, {"CPU3_HRA_DBGCFG", "CPU3_HRB_DBGCFG", "CPU3_HRHV_DBGCFG"},
    {"CPU4_HRA_DBGCFG", "CPU4_HRB_DBGCFG", "CPU4_HRHV_DBGCFG"}, {"CPU5_HRA_DBGCFG", "CPU5_HRB_DBGCFG", "CPU5_HRHV_DBGCFG"},
};

// Registers the generic pass leaves out: status, counters, multiplexers, the FIFO's own
// state, and every trace-interface register but the RAM-buffer control.
bool instanceRegExcluded(uint16_t m0_sel)
{
    switch (m0_sel) {
    case RS_TM_M0_CLC: case RS_TM_M0_OCS: case RS_TM_M0_ID: case RS_TM_M0_MUX: case RS_TM_M0_MUXTCRC:
    case RS_TM_M0_ACCENWRA: case RS_TM_M0_ACCENWRB: case RS_TM_M0_ACCENRDA: case RS_TM_M0_ACCENRDB:
    case RS_TM_M0_ACCENVM: case RS_TM_M0_ACCENPRS: case RS_TM_M0_PROTSE: case RS_TM_M0_RSTCTRLA:
    case RS_TM_M0_RSTCTRLB: case RS_TM_M0_RSTSTAT: case RS_TM_M0_FIFONOW: case RS_TM_M0_FIFOCTL:
    case RS_TM_M0_FIFOOVRCNT: case RS_TM_M0_TBUFRDNOW: case RS_TM_M0_TSUREFCNT: case RS_TM_M0_TSUEMUCNT:
        return true;
    default:
        break;
    }
    if (m0_sel >= RS_TM_M0_MCXCCL0 && m0_sel <= RS_TM_M0_MCXCNT31) return (m0_sel - RS_TM_M0_MCXCCL0) % 3 == 2;
    return false;
}

bool pobBlockRegExcluded(uint16_t pos)
{
    return pos == 0 || pos == 1 || pos == 9 || pos == 10;  // DCSTS, CIP, PALLUTD, PALLUTA
}
}  // namespace

bool CMcdsConfigRegsA3gRc1::mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const
{
    if (sel >= RS_TM_REG_NUM) return false;
    if (sel >= SEL_TRIF0) return sel >= RS_TM_T_TBWMCTRL && sel <= RS_TM_T_TMEDEST;
    const bool m1 = sel >= NUM_SEL_M0;
    const uint16_t rel = m1 ? static_cast<uint16_t>(sel - NUM_SEL_M0) : sel;
    if (rel < POB_BLOCK_START) return !instanceRegExcluded(rel);
    const uint16_t spb = m1 ? static_cast<uint16_t>(RS_TM_M1_SPBEABND0 - NUM_SEL_M0) : uint16_t{RS_TM_M0_SPBEABND0};
    if (rel >= spb) return true;
    return !pobBlockRegExcluded(static_cast<uint16_t>((rel - POB_BLOCK_START) % 132));
}

const char* CMcdsConfigRegsA3gRc1::mSequenceRefusal() const
{
    if (!mCheckRegConsistency()) return "Registers of an MCDS instance the device does not have are not at reset";
    if ((mHasMcds0 && mReg[RS_TM_M0_FIFOBOT] != 0) || (mHasMcds1 && mReg[RS_TM_M1_FIFOBOT] != 0))
        return "FIFOBOT must be 0";
    return nullptr;
}

void CMcdsConfigRegsA3gRc1::get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                                    uint16_t* num_reg, orvo_crsv_et crsv)
{
    const uint32_t capacity = *num_reg;
    *num_reg = 0;
    if (capacity < MCDS_MAX_NUM_REGS) {
        mSetLastError("Register sequence needs room for 1450 entries");
        return;
    }
    if (!mcr_internal::crsvIsConfigVariant(crsv, false)) return;
    if (mDeviceDes == nullptr || (!mHasMcds0 && !mHasMcds1)) {
        mSetLastError("Device not supported");
        return;
    }
    mApplyWorkarounds(crsv);
    if (const char* why = mSequenceRefusal()) {
        mSetLastError(why);
        return;
    }
    // Operation mode of the trace interface: 0 while the record buffer was never set,
    // which leaves the trace-buffer part out.
    const uint32_t mode = mReg[RS_TM_T_CTRL] & 0xF;
    if (mReg[RS_TM_T_CTRL] > 0xF || (crsv == ORVO_CRSV_NO_FRILLS ? mode > 15 : mode > 6)) {
        mSetLastError("TRIF_CTRL operation mode not supported");
        return;
    }
    const bool has_buffer = mode != 0;

    SeqWriter w{addr, value, name, capacity, 0, false};
    const uint32_t cbs = mDeviceDes->addr_cbs;
    const bool har = crsv == ORVO_CRSV_HAR;
    const bool ifsd = mRecBufIfsdSetUp();
    // The trigger bus is part of the configuration while a block observes it: only then are
    // its registers written (a released point keeps its settings for a new set-up, but a record
    // of the model holds none of them).
    const bool otgb_observed = get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0;
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        mctrl_tgact_et sus = MCTRL_TGACT_DISABLED;
        get_tg_ocds_sus(&sus);
        const bool ocds_line = sus == MCTRL_TGACT_TRACE_REC || sus == MCTRL_TGACT_WATCHPOINT;
        const bool otgb = mOtgbNeedsCbs() && otgb_observed && mOtgb.is_used();
        if (ocds_line || otgb || har || ifsd) {
            for (int i = 0; i < 4; ++i)
                w.add(cbs + CBS_OEC,
                      OEC_DISABLE | ((i & 1) ? mcr_internal::OCDS_ENABLE_PATTERN_SECOND : mcr_internal::OCDS_ENABLE_PATTERN_FIRST),
                      "CBS_OEC");
            w.add(cbs + CBS_TRMC, (har || ifsd) ? TRMC_ON | TRMC_HALT : TRMC_ON, "CBS_TRMC");
            if (ifsd) {
                const uint32_t n = mDeviceDes->num_cpus < 6 ? mDeviceDes->num_cpus : 6;
                for (uint32_t c = 0; c < n; ++c)
                    for (uint32_t k = 0; k < 3; ++k)
                        w.add(ADDR_CPU0_HRA_DBGCFG + c * 0x40000u + k * 0x10000u, DBGCFG_SUSPEND, DBGCFG_NAMES[c][k]);
            }
        } else {
            w.add(cbs + CBS_OEC, OEC_DISABLE, "CBS_OEC");
        }
        auto reg = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mcdsxp_reg_mod_get_addr(sel), v, mcdsxp_reg_mod_name[sel]); };
        reg(RS_TM_T_CLC, 0);
        reg(RS_TM_T_RSTCTRLA, 1);
        reg(RS_TM_T_RSTCTRLB, 1);
        for (int m = 0; m < 2; ++m) {
            if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
            const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
            reg(static_cast<uint16_t>(RS_TM_M0_CLC + d), 0);
            reg(static_cast<uint16_t>(RS_TM_M0_RSTCTRLA + d), 1);
            reg(static_cast<uint16_t>(RS_TM_M0_RSTCTRLB + d), 1);
            reg(static_cast<uint16_t>(RS_TM_M0_MUXTCRC + d), MUXTCRC_FIXED);
            reg(static_cast<uint16_t>(RS_TM_M0_MUX + d), MUX_FIXED);
        }
        if (har) {
            reg(RS_TM_T_CTRL, TRIF_CTRL_HAR);
            w.add(cbs + CBS_TL1ST, 1, "CBS_TL1ST");
            w.add(mcr_internal::ADDR_CPU0_TR0EVT, 0, "CPU0_TR0EVT");
            w.add(mcr_internal::ADDR_CPU0_DBGSR, 4, "CPU0_DBGSR");
        }
    }
    if (w.room() < CMcdsConfigRegsSocA3g::MAX_ENTRIES) {
        w.overflow = true;
    } else {
        uint16_t n = static_cast<uint16_t>(w.count);
        mConfigRegsSoc.get_config_reg_sequence_cpu(addr, value, name, &n, crsv);
        w.count = n;
    }
    for (int m = 0; m < 2; ++m) {
        if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
        const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
        const uint32_t base = mBaMcds + (m == 0 ? 0 : OFFSET_M1);
        auto reg = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mcdsxp_reg_mod_get_addr(sel), v, mcdsxp_reg_mod_name[sel]); };
        reg(static_cast<uint16_t>(RS_TM_M0_OCS + d), OCS_START);
        reg(static_cast<uint16_t>(RS_TM_M0_MUXTCRC + d), mReg[RS_TM_M0_MUXTCRC + d] | MUXTCRC_FIXED);
        reg(static_cast<uint16_t>(RS_TM_M0_MUX + d), mReg[RS_TM_M0_MUX + d] | MUX_FIXED);
        if (has_buffer) {
            // Marks the start and the last paragraph of the instance's trace buffer
            // (32 KB TBUF0 for instance 0, 16 KB TBUF1 for instance 1).
            w.add(base + 0x10000, FILL, m == 0 ? "TBUF0 start" : "TBUF1 start");
            w.add(base + 0x10000 + (m == 0 ? 0x8000 : 0x4000) - PARAGRAPH_SIZE, FILL,
                  m == 0 ? "TBUF0 last paragraph" : "TBUF1 last paragraph");
        }
    }
    for (uint16_t sel = 0; sel < RS_TM_REG_NUM; ++sel) {
        if (!mCheckRegExisting(sel) || !mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        // The MCX trace enable also at its reset value (switched off): a new model starts it
        // switched on, and a record is loaded into a new model.
        if (mRegCheckHasResetValue(sel) && sel != RS_TM_M0_MCXEVT1 && sel != RS_TM_M1_MCXEVT1) continue;
        w.add(mBaMcds + mcdsxp_reg_mod_get_addr(sel), mReg[sel], mcdsxp_reg_mod_name[sel]);
    }
    if (otgb_observed) mcr_internal::seqAddOtgb(w, mOtgb, crsv);
    auto reg = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mcdsxp_reg_mod_get_addr(sel), v, mcdsxp_reg_mod_name[sel]); };
    if (crsv == ORVO_CRSV_NO_FRILLS) {
        if (has_buffer) reg(RS_TM_T_CTRL, mode);
    } else {
        if (mHasMcds0) reg(RS_TM_M0_FIFOCTL, FIFOCTL_START);
        if (mHasMcds1) reg(RS_TM_M1_FIFOCTL, FIFOCTL_START);
        if (has_buffer && crsv == ORVO_CRSV_NO_START) {
            // The operation mode alone, without the start bits (as NO_FRILLS writes it): the
            // record then tells which buffer it configures. A FIFO stopped by a delayed trigger
            // and a circular buffer stopped by one have the same registers otherwise.
            reg(RS_TM_T_CTRL, mode);
        } else if (has_buffer) {
            reg(RS_TM_T_CTRL, mode | TRIF_CTRL_ARM);
            reg(RS_TM_T_CTRL, mode | TRIF_CTRL_GO);
        }
    }
    if (w.overflow || w.count >= MCDS_MAX_NUM_REGS) {
        mSetLastError("Register sequence does not fit");
        return;
    }
    *num_reg = static_cast<uint16_t>(w.count);
}

void CMcdsConfigRegsA3gRc1::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg)
{
    const uint32_t capacity = *num_reg;
    *num_reg = 0;
    SeqWriter w{addr, value, nullptr, capacity, 0, false};
    auto reg = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mcdsxp_reg_mod_get_addr(sel), v, nullptr); };
    reg(RS_TM_T_RSTCTRLA, 1);
    reg(RS_TM_T_RSTCTRLB, 1);
    for (int m = 0; m < 2; ++m) {
        if (!(m == 0 ? mHasMcds0 : mHasMcds1)) continue;
        const uint16_t d = m == 0 ? 0 : NUM_SEL_M0;
        reg(static_cast<uint16_t>(RS_TM_M0_RSTCTRLA + d), 1);
        reg(static_cast<uint16_t>(RS_TM_M0_RSTCTRLB + d), 1);
        reg(static_cast<uint16_t>(RS_TM_M0_OCS + d), OCS_STOP);
        reg(static_cast<uint16_t>(RS_TM_M0_MUXTCRC + d), MUXTCRC_FIXED);
        reg(static_cast<uint16_t>(RS_TM_M0_MUX + d), MUX_FIXED);
    }
    if (w.room() >= CMcdsConfigRegsSocA3g::MAX_ENTRIES) mConfigRegsSoc.get_cleanup_sequence(addr, value, &w.count);
    else w.overflow = true;
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) mcr_internal::seqAddOtgbCleanup(w, mOtgb);
    if (w.overflow) return;
    *num_reg = w.count;
}
