// Second-generation back-end: register write sequence and cleanup sequence.
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

bool CMcdsConfigRegsA2g::mMcdsRegIsMcxCounterCCLx(uint16_t sel) const
{
    return sel >= RS_MCDS_MCXCCL0 && sel <= RS_MCDS_MCXCNT31 && (sel - RS_MCDS_MCXCCL0) % 3 == 0;
}

bool CMcdsConfigRegsA2g::mCheckRegExisting(uint16_t sel) const
{
    return mIsMcdsLight ? mcds_reg_existing_mcdslight(sel) : true;
}

bool CMcdsConfigRegsA2g::mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const
{
    if (sel < RS_MCDS_FIFOBOT || sel >= RS_MCDS_REG_NUM) return false;
    if (sel >= RS_MCDS_MCXCCL0 && sel <= RS_MCDS_MCXCNT31 && (sel - RS_MCDS_MCXCCL0) % 3 == 2) return false;
    switch (sel) {
    case RS_MCDS_FIFOCTL:
    case RS_MCDS_TSUREFCNT:
    case RS_MCDS_TSUEMUCNT:
    case RS_MCDS_TCXDCSTS:
    case RS_MCDS_TCXCID:
    case RS_MCDS_TCXCIP:
    case RS_MCDS_TCXPALLUTD:
    case RS_MCDS_TCXPALLUTA:
    case RS_MCDS_TCYDCSTS:
    case RS_MCDS_TCYCID:
    case RS_MCDS_TCYCIP:
    case RS_MCDS_TCYPALLUTD:
    case RS_MCDS_TCYPALLUTA:
    case RS_MCDS_SPBDCSTS:
    case RS_MCDS_SRIDCSTS:
    case RS_MCDS_SRI1BALLUTD:
    case RS_MCDS_SRI1BALLUTA:
    case RS_MCDS_SRI2BALLUTD:
    case RS_MCDS_SRI2BALLUTA:
    // second generation also
    case RS_MCDS_FIFOOVRCNT:
    case RS_MCDS_FIFONTNNOW:
    case RS_MCDS_TCXDTUFLV:
    case RS_MCDS_TCYDTUFLV:
    case RS_MCDS_TCZDCSTS:
    case RS_MCDS_TCZCID:
    case RS_MCDS_TCZCIP:
    case RS_MCDS_TCZPALLUTD:
    case RS_MCDS_TCZPALLUTA:
    case RS_MCDS_TCZDTUFLV:
        return false;
    default:
        return true;
    }
}

bool CMcdsConfigRegsA2g::mGetEmemConfigRegSequence(uint32_t* addr, uint32_t* value, const char** name,
                                                   uint16_t* index, uint16_t capacity, orvo_crsv_et crsv)
{
    // Without a window inside the trace memory there are no tiles to configure and no
    // words to fill: the EMEM part stays out of the sequence.
    if (!mRecBufWindowConfigured()) return true;
    SeqWriter w{addr, value, name, capacity, *index, false};
    const uint32_t sfr = mRaEmemSfrBase;
    if (crsv != ORVO_CRSV_DAPEA2G) {
        w.add(ADDR_CBS_OCNTRL, 0xC0, "CBS_OCNTRL");
        w.add(sfr + EMEM_CLC, 0x100, "EMEM_CLC");
        w.add(ADDR_CBS_OCNTRL, 0x40, "CBS_OCNTRL");
    }
    w.add(sfr + EMEM_SBRCTR, 2, "EMEM_SBRCTR");
    w.add(sfr + EMEM_SBRCTR, 6, "EMEM_SBRCTR");
    w.add(sfr + EMEM_SBRCTR, 0xE, "EMEM_SBRCTR");
    const uint32_t fifobot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t fifotop = mMcdsReg[RS_MCDS_FIFOTOP];
    uint32_t bottom = mRaEmemRamBase + fifobot;
    uint32_t top = mRaEmemRamBase + fifotop;
    const bool xtm = fifobot == 0x3E000 && fifotop <= 0x41FFF;
    if (xtm) {
        bottom += mXtmOffsetAddr;
        top += mXtmOffsetAddr;
        w.add(sfr + EMEM_TILECT, 0x30000, "EMEM_TILECT");
    } else {
        uint32_t tilect = 0;
        uint32_t tileconfig = 0;
        get_emem_rv_bitmasks(&tilect, &tileconfig);
        w.add(sfr + EMEM_TILECONFIG, tileconfig | 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECONFIG, tileconfig ^ 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECT, tilect, "EMEM_TILECT");
    }
    static const uint32_t fill_bottom[5] = {0, 4, 8, 12, 16};
    static const uint32_t fill_top[4] = {127, 95, 63, 31};
    for (uint32_t i = 0; i < 5; ++i) w.add(bottom + fill_bottom[i], 0xFFFFFFFF, EMEM_FILL_NAMES[i]);
    for (uint32_t i = 0; i < 4; ++i) w.add(top - fill_top[i], 0xFFFFFFFF, EMEM_FILL_NAMES[5 + i]);
    w.add(sfr + EMEM_TILECT, xtm ? 0 : 0x30000, "EMEM_TILECT");
    *index = static_cast<uint16_t>(w.count);
    return !w.overflow;
}

void CMcdsConfigRegsA2g::get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                                 uint16_t* num_reg, orvo_crsv_et crsv)
{
    const uint16_t capacity = *num_reg;
    *num_reg = 0;
    if (!crsvIsConfigVariant(crsv, true)) {
        mSetLastError("Start variant not supported by this device");
        return;
    }
    SeqWriter w{addr, value, name, capacity, 0, false};
    const bool ifsd = mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD;

    // 1. CBS block
    if (crsv != ORVO_CRSV_NO_FRILLS && crsv != ORVO_CRSV_DAPEA2G) {
        w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_FIRST, "CBS_OEC");
        w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_SECOND, "CBS_OEC");
        w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_FIRST, "CBS_OEC");
        w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_SECOND, "CBS_OEC");
        w.add(ADDR_CBS_OCNTRL, 0x300, "CBS_OCNTRL");
        w.add(ADDR_CBS_TRMC, ifsd ? 0x100100 : 0x100000, "CBS_TRMC");
        if (ifsd) {
            const uint32_t num_cpus = get_num_cpu() < 6 ? get_num_cpu() : 6;
            for (uint32_t n = 0; n < num_cpus; ++n) w.add(mBaStm0 + n * 0x100 + 0xE8, 0x12000000, CPU_OCS_NAMES[n]);
        }
        if (crsv == ORVO_CRSV_HAR) {
            w.add(ADDR_CBS_TLC, 0x30, "CBS_TLC");
            w.add(ADDR_CBS_TL1ST, ifsd ? 0xFFFFFFFF : 1, "CBS_TL1ST");
            w.add(ADDR_CPU0_TR0EVT, 0, "CPU0_TR0EVT");
            w.add(ADDR_CPU0_DBGSR, 4, "CPU0_DBGSR");
        } else if (ifsd) {
            w.add(ADDR_CBS_TL1ST, 0xFFFFFFFF, "CBS_TL1ST");
        }
    }
    // 2. EMEM, session and FIFO control
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        uint16_t index = static_cast<uint16_t>(w.count);
        if (!mGetEmemConfigRegSequence(addr, value, name, &index, capacity, crsv)) w.overflow = true;
        w.count = index;
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_CLC), 0, mcds_reg_mod_name[RS_MCDS_CLC]);
        for (int i = 0; i < 2; ++i) {
            w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_SESSIDL), SESSION_ID_LOW, mcds_reg_mod_name[RS_MCDS_SESSIDL]);
            w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_SESSIDH), SESSION_ID_HIGH, mcds_reg_mod_name[RS_MCDS_SESSIDH]);
        }
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_CT), 0x8000, mcds_reg_mod_name[RS_MCDS_CT]);
        const uint32_t fifoctl = mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_FIFOCTL);
        w.add(fifoctl, 0x8800, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        w.add(fifoctl, 0x4400, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        w.add(fifoctl, 0x8800, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
    }
    // 3. trace-unit registers
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_OCS), 0x12000000, mcds_reg_mod_name[RS_MCDS_OCS]);
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_MUX_TC_RC), mMcdsReg[RS_MCDS_MUX_TC_RC] | 0x08008000u,
          mcds_reg_mod_name[RS_MCDS_MUX_TC_RC]);
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_MUX), mMcdsReg[RS_MCDS_MUX] | 0xC0808080u,
          mcds_reg_mod_name[RS_MCDS_MUX]);
    for (uint16_t sel = RS_MCDS_FIFOBOT; sel < RS_MCDS_REG_NUM; ++sel) {
        if (!mCheckRegExisting(sel) || !mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        if (mRegCheckHasResetValue(sel) && sel != RS_MCDS_FIFOTOP) continue;
        w.add(mBaMcds + mcds_reg_mod_get_addr(sel), mMcdsReg[sel], mcds_reg_mod_name[sel]);
    }
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) {
        if (w.room() < OTGB_MAX_SEQUENCE_ENTRIES) {
            w.overflow = true;
        } else {
            uint16_t count = static_cast<uint16_t>(w.count);
            mOtgb.get_config_reg_sequence(addr, value, name, &count, crsv);
            w.count = count;
        }
    }
    // 4. start
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        if (crsv != ORVO_CRSV_NO_START)
            w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_FIFOCTL), 0x4400, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        if (crsv == ORVO_CRSV_HAR) w.add(ADDR_CBS_TLC, 0, "CBS_TLC");
    }
    if (w.overflow) {
        mSetLastError("Register write sequence does not fit the given capacity");
        return;
    }
    *num_reg = static_cast<uint16_t>(w.count);
}

void CMcdsConfigRegsA2g::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg)
{
    const uint32_t capacity = *num_reg;
    *num_reg = 0;
    SeqWriter w{addr, value, nullptr, capacity, 0, false};
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_OCS), 0x10000000, nullptr);
    for (uint16_t sel = RS_MCDS_FIFOBOT; sel < RS_MCDS_REG_NUM; ++sel) {
        if (!mCheckRegExisting(sel) || !mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        if (mRegCheckHasResetValue(sel)) continue;
        w.add(mBaMcds + mcds_reg_mod_get_addr(sel), mcds_reg_mod_reset_value[sel], nullptr);
        if (mMcdsRegIsMcxCounterCCLx(sel)) {
            const uint16_t lmt = static_cast<uint16_t>(sel + 1);
            w.add(mBaMcds + mcds_reg_mod_get_addr(lmt), mcds_reg_mod_reset_value[lmt], nullptr);
            sel = lmt;
        }
    }
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) {
        if (w.room() < OTGB_MAX_CLEANUP_ENTRIES) {
            w.overflow = true;
        } else {
            mOtgb.get_cleanup_sequence(addr, value, &w.count);
        }
    }
    if (w.overflow) {
        mSetLastError("Cleanup sequence does not fit the given capacity");
        return;
    }
    *num_reg = w.count;
}
