/*
 * Second-generation message decoder: frame constants, message-type table,
 * program trace units and multiplexer configuration.
 */
#include "mcds_decoder_a2g.h"

#include <assert.h>

// Instance 0 is the only one this class allows: mInit asserts it. Every observation-point slot
// starts DISABLED until mConfigSlots decodes the multiplexer registers.
CMcdsDecoderA2g::CMcdsDecoderA2g() {
    mClassVersionEd = MCDS_DEC_VERSION_A2G_ED;
    mClassVersionMm = MCDS_DEC_VERSION_A2G_MM;
    mClassMaxInstance = 0;
    mRvMcdsMux = mRvMcdsMuxTcRc = 0;
    mSmtOpointPOB[0] = mSmtOpointPOB[1] = mSmtOpointPOB[2] = MCTRL_OPOINT_DISABLED;
    mSmtOpointSRI1 = mSmtOpointSRI2 = MCTRL_OPOINT_DISABLED;
}

CMcdsDecoderA2g::~CMcdsDecoderA2g() {}

// Clears the message-type table and then writes it one trace unit at a time. Each unit's rows are
// built once into `rows` and written at one CID. mStcCloneAs then copies that entry to further
// CIDs, each with its own name, observation block and slot. The frame is 1024 bytes for miniMCDS
// and 4096 otherwise.
void CMcdsDecoderA2g::mInit() {
    assert(mMcdsInstance == 0 && "mMcdsInstance == 0");
    mSetFrame(mIsMiniMcds ? 1024 : 4096, SymlengthTable, 19);
    mStcClear();

    msg_row_st rows[8];
    size_t n;
    // The TCX, TCY and TCZ copies of a unit take POB slots 0, 1 and 2 by address. The SPB, SRI and
    // MCX entries pass nullptr and a fixed observation point instead.
    mctrl_opoint_et* P = mSmtOpointPOB;

    n = mRowsDcu(rows, 15);
    mStcWriteUnit(8, "DCU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(8, 16, "DCU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(8, 4, "DCU_TCZ", MCDS_OBLK_CPU, &P[2], 0);
    mStcCloneAs(8, 22, "DCU_SPB", MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    mStcCloneAs(8, 28, "DCU_SRI", MCDS_OBLK_SRI, nullptr, MCTRL_OPOINT_SRI);

    n = mRowsDtu(rows, 64, 12, 16, true);
    mStcWriteUnit(9, "DTU0_TCX", rows, n, MCDS_OBLK_CPU_DTU0, &P[0], 0);
    mStcCloneAs(9, 17, "DTU0_TCY", MCDS_OBLK_CPU_DTU0, &P[1], 0);
    mStcCloneAs(9, 1, "DTU0_TCZ", MCDS_OBLK_CPU_DTU0, &P[2], 0);
    mStcCloneAs(9, 11, "DTU1_TCX", MCDS_OBLK_CPU_DTU1, &P[0], 0);
    // The TCY and TCZ copies of DTU1 are cloned from CID 11, the DTU1_TCX entry written just
    // above, not from CID 9.
    mStcCloneAs(11, 19, "DTU1_TCY", MCDS_OBLK_CPU_DTU1, &P[1], 0);
    mStcCloneAs(11, 3, "DTU1_TCZ", MCDS_OBLK_CPU_DTU1, &P[2], 0);

    n = mRowsPtu(rows);
    mStcWriteUnit(12, "PTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(12, 20, "PTU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(12, 5, "PTU_TCZ", MCDS_OBLK_CPU, &P[2], 0);

    n = mRowsOtu(rows, 3);
    mStcWriteUnit(13, "OTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(13, 21, "OTU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(13, 6, "OTU_TCZ", MCDS_OBLK_CPU, &P[2], 0);

    n = mRowsWtu(rows);
    mStcWriteUnit(10, "WTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(10, 18, "WTU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(10, 2, "WTU_TCZ", MCDS_OBLK_CPU, &P[2], 0);
    mStcCloneAs(10, 24, "WTU_SPB", MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    // WTU_SRI and WTU_MCX are cloned from CID 24, the WTU_SPB copy. CID 15 is then written again
    // with the EVC rows.
    mStcCloneAs(24, 26, "WTU_SRI", MCDS_OBLK_SRI, nullptr, MCTRL_OPOINT_SRI);
    mStcCloneAs(24, 15, "WTU_MCX", MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
    n = mRowsEvc(rows);
    mStcWriteUnit(15, "WTU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);

    // `rows` now holds the EVC rows, so the DTU rows are built again before the SRI entries use
    // them.
    n = mRowsDtu(rows, 64, 12, 16, true);
    mStcWriteUnit(25, "DTU0_SRI1", rows, n, MCDS_OBLK_SRI_DTU0, &mSmtOpointSRI1, 0);
    mStcCloneAs(25, 27, "DTU1_SRI1", MCDS_OBLK_SRI_DTU1, &mSmtOpointSRI1, 0);
    mStcCloneAs(25, 29, "DTU0_SRI2", MCDS_OBLK_SRI_DTU0, &mSmtOpointSRI2, 0);
    // DTU1_SRI2 is cloned from CID 27 (DTU1_SRI1), not from CID 25, so it takes the DTU1 block.
    mStcCloneAs(27, 31, "DTU1_SRI2", MCDS_OBLK_SRI_DTU1, &mSmtOpointSRI2, 0);

    // The SPB data trace unit is built with 32 instead of 64 and false, unlike the CPU and SRI
    // units.
    n = mRowsDtu(rows, 32, 12, 16, false);
    mStcWriteUnit(23, "DTU_SPB", rows, n, MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    n = mRowsTsu(rows);
    mStcWriteUnit(14, "TSU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
}

// CIDs 5, 12 and 20 are PTU_TCZ, PTU_TCX and PTU_TCY as written by mInit. mBuildFastTable turns
// this into a CID mask so that error messages of these CIDs get the PTU error type.
bool CMcdsDecoderA2g::mIsCidOfPtu(uint16_t cid) { return cid == 5 || cid == 12 || cid == 20; }

// A DTU point outside CPU0..CPU5 has no PTU counterpart here, so it yields DISABLED.
mctrl_opoint_et CMcdsDecoderA2g::mOpointPtufromOpointDtu(mctrl_opoint_et opoint) {
    return (opoint >= MCTRL_OPOINT_CPU0 && opoint <= MCTRL_OPOINT_CPU5) ? opoint : MCTRL_OPOINT_DISABLED;
}

// MuxTcRc holds a 2-bit field per CPU i at bits 2i and 2i+1. Field value 2 maps that CPU to its
// SRI observation point; any other value maps it to the plain CPU point. Example: 0x20 gives field
// 2 for CPU2, so cpu[2] becomes SRICPU0+2.
void CMcdsDecoderA2g::mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) {
    mRvMcdsMux = rv_mcds_mux;
    mRvMcdsMuxTcRc = rv_mcds_muxtcrc;
    mctrl_opoint_et cpu[6];
    for (unsigned i = 0; i < 6; i++) {
        unsigned f = (rv_mcds_muxtcrc >> (2 * i)) & 3;
        cpu[i] = (mctrl_opoint_et)(f == 2 ? MCTRL_OPOINT_SRICPU0 + i : MCTRL_OPOINT_CPU0 + i);
    }
    // All slots are reset first, so a selector value with no case below leaves its slot DISABLED.
    mSmtOpointPOB[0] = mSmtOpointPOB[1] = mSmtOpointPOB[2] = MCTRL_OPOINT_DISABLED;
    mSmtOpointSRI1 = mSmtOpointSRI2 = MCTRL_OPOINT_DISABLED;
    // Mux holds four 4-bit selectors, in the low nibbles of bytes 0 to 3, for TCX, TCY, SRI1 and
    // SRI2.
    const unsigned t0 = rv_mcds_mux & 0xF;
    const unsigned t1 = (rv_mcds_mux >> 8) & 0xF;
    const unsigned t2 = (rv_mcds_mux >> 16) & 0xF;
    const unsigned t3 = (rv_mcds_mux >> 24) & 0xF;
    // Bit 28 routes CPU0, with its TcRc choice, to the TCZ slot.
    if (rv_mcds_mux & 0x10000000u) mSmtOpointPOB[2] = cpu[0];

    /* TCX and TCY */
    for (unsigned s = 0; s < 2; s++) {
        const unsigned t = s == 0 ? t0 : t1;
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        // Selectors 1 to 6 pick CPU t-1 for either slot; the other values are accepted only on the
        // slot listed. Example: mux 0x0203 gives t0 = 3, so POB[0] = cpu[2], and t1 = 2, so POB[1]
        // = cpu[1].
        if (t >= 1 && t <= 6) op = cpu[t - 1];
        else if (t == 9 && s == 0) op = MCTRL_OPOINT_LMU0;
        else if (t == 10 && s == 0) op = MCTRL_OPOINT_OLDA;
        else if (t == 11 && s == 1) op = MCTRL_OPOINT_DMA;
        else if (t == 12) op = s == 0 ? MCTRL_OPOINT_SPU0 : MCTRL_OPOINT_SPU1;
        else if (t == 13) op = MCTRL_OPOINT_OTGB;
        else if (t == 14) op = MCTRL_OPOINT_OTGBM;
        mSmtOpointPOB[s] = op;
    }
    /* SRI1 */
    switch (t2) {
    // SRI1 takes only CPU3 and CPU5 (cpu[2] and cpu[4]); SRI2 below takes CPU4 and CPU6.
    case 3: mSmtOpointSRI1 = cpu[2]; break;
    case 5: mSmtOpointSRI1 = cpu[4]; break;
    case 9: mSmtOpointSRI1 = MCTRL_OPOINT_LMU0; break;
    case 10: mSmtOpointSRI1 = MCTRL_OPOINT_OLDA; break;
    case 12: mSmtOpointSRI1 = MCTRL_OPOINT_SPU0; break;
    case 13: mSmtOpointSRI1 = MCTRL_OPOINT_OTGB; break;
    default: break;
    }
    /* SRI2 */
    switch (t3) {
    case 4: mSmtOpointSRI2 = cpu[3]; break;
    case 6: mSmtOpointSRI2 = cpu[5]; break;
    case 11: mSmtOpointSRI2 = MCTRL_OPOINT_DMA; break;
    case 12: mSmtOpointSRI2 = MCTRL_OPOINT_SPU1; break;
    default: break;
    }
}
