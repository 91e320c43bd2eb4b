// Second-generation back-end: register write sequence and cleanup sequence.
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

// On the light variant a register counts only if the light register table lists it; otherwise
// every selector exists.
bool CMcdsConfigRegsA2g::mCheckRegExisting(uint16_t sel) const
{
    return mIsMcdsLight ? mcds_reg_existing_mcdslight(sel) : true;
}

// The listed second-generation status registers are kept out of the static configuration. All
// others follow the base class rule.
bool CMcdsConfigRegsA2g::mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const
{
    switch (sel) {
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
        return false;  // the second generation's own status registers
    default:
        return CMcdsConfigRegsA1g2g::mCheckIfSequenceAgnosticStaticConfigReg(sel);
    }
}

// *index is in/out, the next free slot of the arrays. The result is false only when capacity ran
// out.
bool CMcdsConfigRegsA2g::mGetEmemConfigRegSequence(uint32_t* addr, uint32_t* value, const char** name,
                                                   uint16_t* index, uint16_t capacity, orvo_crsv_et crsv)
{
    // Without a window inside the trace memory there are no tiles to configure and no
    // words to fill: the EMEM part stays out of the sequence.
    if (!mRecBufWindowConfigured()) return true;
    SeqWriter w{addr, value, name, capacity, *index, false};
    const uint32_t sfr = mRaEmemSfrBase;
    // The DAPEA2G variant omits the CBS_OCNTRL and EMEM_CLC writes.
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
    // For an XTM window both ends are shifted by mXtmOffsetAddr, and a single TILECT write
    // replaces the tile configuration.
    const bool xtm = mRecBufIsXtmWindow(fifobot, fifotop);
    if (xtm) {
        bottom += mXtmOffsetAddr;
        top += mXtmOffsetAddr;
        w.add(sfr + EMEM_TILECT, 0x30000, "EMEM_TILECT");
    } else {
        uint32_t tilect = 0;
        uint32_t tileconfig = 0;
        get_emem_rv_bitmasks(&tilect, &tileconfig);
        // TILECONFIG is written twice, first ORed with the pattern and then XORed with it, and
        // TILECT follows.
        w.add(sfr + EMEM_TILECONFIG, tileconfig | 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECONFIG, tileconfig ^ 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECT, tilect, "EMEM_TILECT");
    }
    // Appends the writes that fill the trace range, from the computed bottom to top.
    mSeqAddEmemFill(w, bottom, top, xtm);
    *index = static_cast<uint16_t>(w.count);
    return !w.overflow;
}

// *num_reg is the array capacity on entry and the number of writes on return. An unsupported
// variant leaves it 0 and sets the last error.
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
    const bool ifsd = mRecBufIfsdSetUp();

    // 1. CBS block
    if (crsv != ORVO_CRSV_NO_FRILLS && crsv != ORVO_CRSV_DAPEA2G) {
        // The CBS block is skipped for the NO_FRILLS and DAPEA2G variants.
        seqAddCbsBlock2g(w, crsv, ifsd, mBaStm0, get_num_cpu());
    }
    // 2. EMEM, session and FIFO control
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        // The EMEM part writes to the raw arrays, so the writer's count is handed over and taken
        // back around it.
        uint16_t index = static_cast<uint16_t>(w.count);
        if (!mGetEmemConfigRegSequence(addr, value, name, &index, capacity, crsv)) w.overflow = true;
        w.count = index;
        mSeqAddSessionAndCt(w);
        const uint32_t fifoctl = mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_FIFOCTL);
        // FIFOCTL is written three times in this exact order.
        w.add(fifoctl, 0x8800, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        w.add(fifoctl, 0x4400, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        w.add(fifoctl, 0x8800, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
    }
    // 3. trace-unit registers
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_OCS), 0x12000000, mcds_reg_mod_name[RS_MCDS_OCS]);
    // Fixed bits are ORed into the written values only; the shadow registers keep their own
    // values.
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_MUX_TC_RC), mMcdsReg[RS_MCDS_MUX_TC_RC] | 0x08008000u,
          mcds_reg_mod_name[RS_MCDS_MUX_TC_RC]);
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_MUX), mMcdsReg[RS_MCDS_MUX] | 0xC0808080u,
          mcds_reg_mod_name[RS_MCDS_MUX]);
    // Appends the static registers, then stores the final count in *num_reg.
    mSeqAddStaticRegsAndFinish(w, num_reg, crsv);
}

