// First-generation back-end: register write sequence and cleanup sequence.
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

// Asks the first-generation register table whether the selector exists.
bool CMcdsConfigRegsA1g::mCheckRegExisting(uint16_t sel) const { return mcds_reg_existing_a1g(sel); }

// Appends EMEM writes to the shared arrays and returns false only when the writer ran out of room.
// When FIFOBOT..FIFOTOP is not a configured window it returns true, leaves *index untouched and
// adds nothing.
bool CMcdsConfigRegsA1g::mGetEmemConfigRegSequence(uint32_t* addr, uint32_t* value, const char** name,
                                                   uint16_t* index, uint16_t capacity)
{
    if (!mRecBufWindowConfigured()) return true;
    // The writer starts at *index, so its writes follow the entries the caller has already placed
    // in the same arrays.
    SeqWriter w{addr, value, name, capacity, *index, false};
    const uint32_t sfr = mRaEmemSfrBase;
    w.add(sfr + EMEM_CLC, 0x100, "EMEM_CLC");
    // EMEM_SBRCTR gets three writes in this order, 2 then 6 then 0xE; each value keeps the bits of
    // the one before.
    w.add(sfr + EMEM_SBRCTR, 2, "EMEM_SBRCTR");
    w.add(sfr + EMEM_SBRCTR, 6, "EMEM_SBRCTR");
    w.add(sfr + EMEM_SBRCTR, 0xE, "EMEM_SBRCTR");
    const uint32_t fifobot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t fifotop = mMcdsReg[RS_MCDS_FIFOTOP];
    // FIFOBOT and FIFOTOP hold offsets in the image, and adding the RAM base turns them into the
    // bus addresses that the fill uses.
    uint32_t bottom = mRaEmemRamBase + fifobot;
    uint32_t top = mRaEmemRamBase + fifotop;
    const bool xtm = mRecBufIsXtmWindow(fifobot, fifotop);
    if (xtm) {
        bottom += mXtmOffsetAddr;
        top += mXtmOffsetAddr;
        w.add(sfr + EMEM_TILECONFIGXM, 0xF0001, "EMEM_TILECONFIGXM");
        w.add(sfr + EMEM_TILECONFIGXM, 0xA0001, "EMEM_TILECONFIGXM");
        w.add(sfr + EMEM_TILECT, 0x30000, "EMEM_TILECT");
    } else {
        uint32_t tilect = 0;
        uint32_t tileconfig = 0;
        get_emem_rv_bitmasks(&tilect, &tileconfig);
        // The two TILECONFIG writes differ only in the even bits. For tileconfig 0 both writes are
        // 0x55555555; for 0xFFFFFFFF they are 0xFFFFFFFF and then 0xAAAAAAAA.
        w.add(sfr + EMEM_TILECONFIG, tileconfig | 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECONFIG, tileconfig ^ 0x55555555u, "EMEM_TILECONFIG");
        w.add(sfr + EMEM_TILECT, tilect, "EMEM_TILECT");
        if (!mIsTc27x()) w.add(sfr + EMEM_TILECONFIGXM, 0xF0001, "EMEM_TILECONFIGXM");
    }
    mSeqAddEmemFill(w, bottom, top, xtm);
    *index = static_cast<uint16_t>(w.count);
    // The count goes back to the caller even after an overflow, so the caller keeps appending from
    // the right position.
    return !w.overflow;
}

void CMcdsConfigRegsA1g::get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                                 uint16_t* num_reg, orvo_crsv_et crsv)
{
    // On entry num_reg is the array capacity and on return it is the number of entries written. It
    // is zeroed before the variant check, so a refused variant yields an empty sequence.
    const uint16_t capacity = *num_reg;
    *num_reg = 0;
    if (!crsvIsConfigVariant(crsv, false)) {
        mSetLastError("Start variant not supported by this device");
        return;
    }
    // Runs before the writer reads mMcdsReg, so the sequence is built from the image after
    // re-encoding.
    mReencodeRecbuf();
    // MCDS_MUX carries the SRI BOB selections: an untouched BOB 1 is made explicit before it
    // is written, as reading the model (and loading the record again) would make it, so
    // that the first record is the same as every later one.
    mRefreshBobSriOpoints();
    SeqWriter w{addr, value, name, capacity, 0, false};
    const bool ifsd = mRecBufIfsdSetUp();

    // NO_FRILLS skips the CBS, EMEM, session and FIFOCTL writes and goes straight to OCS.
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        seqAddCbsEnable(w, ifsd);
        if (crsv == ORVO_CRSV_HAR) {
            w.add(ADDR_CBS_TLC, 0x30, "CBS_TLC");
            w.add(ADDR_CBS_TL1ST, 1, "CBS_TL1ST");
            w.add(ADDR_CPU0_TR0EVT, 0, "CPU0_TR0EVT");
            w.add(ADDR_CPU0_DBGSR, 4, "CPU0_DBGSR");
        }
        // The EMEM part works on the raw arrays. The writer's count is handed over as index and
        // taken back afterwards, and an EMEM overflow is carried into w.overflow.
        uint16_t index = static_cast<uint16_t>(w.count);
        if (!mGetEmemConfigRegSequence(addr, value, name, &index, capacity)) w.overflow = true;
        w.count = index;
        mSeqAddSessionAndCt(w);
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_FIFOCTL), 0x8000, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
    }
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_OCS), 0x12000000, mcds_reg_mod_name[RS_MCDS_OCS]);
    // MUX is only written when its image value differs from reset, and then with 0x08888080 ORed
    // in.
    if (!mRegCheckHasResetValue(RS_MCDS_MUX))
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_MUX), mMcdsReg[RS_MCDS_MUX] | 0x08888080u,
              mcds_reg_mod_name[RS_MCDS_MUX]);
    mSeqAddStaticRegsAndFinish(w, num_reg, crsv);
}

