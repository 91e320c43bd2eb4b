/*
 * Third-generation message decoder (also RC1 and the TC49aa A-step):
 * frame constants, message-type table, program trace units, multiplexer
 * configuration and sideband widths per bus master.
 */
#include "mcds_decoder_a3g.h"

#include <assert.h>
#include <string.h>

#include "mcds_decoder_a2g.h"

/* Sideband width of a data trace message by its bus master (sideband bits
 * 1..5); only the 19-bit data trace sideband names a master. */
static const uint8_t kSidebandValidOfMaster[32] = {
    19, 19, 19, 19, 19, 19, 19, 0,  /* 0..7 */
    19, 19, 15, 0,  13, 13, 13, 13, /* 8..15 */
    0,  0,  0,  0,  13, 0,  0,  13, /* 16..23 */
    13, 13, 13, 13, 0,  13, 13, 0}; /* 24..31 */

CMcdsDecoderA3g::CMcdsDecoderA3g() : CMcdsDecoderA3g(VARIANT_A3G) {}

// RC1 gets its own version; A3G and the TC49aa A-step share the A3G version. A maximum instance of
// 1 permits instances 0 and 1, which mInit asserts.
CMcdsDecoderA3g::CMcdsDecoderA3g(variant_et variant) {
    mVariant = variant;
    mClassVersionEd = variant == VARIANT_RC1 ? MCDS_DEC_VERSION_RC1 : MCDS_DEC_VERSION_A3G;
    mClassVersionMm = 0;
    mClassMaxInstance = 1;
    // Points to the master-to-width table above. mBuildFastTable and adapt_sideband use it to
    // replace a 19-bit sideband width by the width of its bus master.
    mSidebandValidOfMaster = kSidebandValidOfMaster;
    mRvMcdsMux = mRvMcdsMuxTcRc = 0;
    for (unsigned p = 0; p < 4; p++) mSmtOpointPOB[p] = mSmtOpointPOBdtu[p] = MCTRL_OPOINT_DISABLED;
}

CMcdsDecoderA3g::~CMcdsDecoderA3g() {}

void CMcdsDecoderA3g::mInit() {
    assert(!mIsMiniMcds && "!mIsMiniMcds");
    assert(mMcdsInstance <= 1 && "mMcdsInstance <= 1");
    const bool tc49a = mVariant == VARIANT_TC49A;
    /* The TC49aa A-step keeps the symbol lengths of the second generation. */
    mSetFrame(4096, tc49a ? CMcdsDecoderA2g::SymlengthTable : SymlengthTable, 20);
    mStcClear();

    msg_row_st rows[8];
    size_t n;
    mctrl_opoint_et* P = mSmtOpointPOB;
    mctrl_opoint_et* D = mSmtOpointPOBdtu;

    // The TC49aa A-step passes 15 to the DCU rows, as the second generation does; the others pass
    // 18.
    n = mRowsDcu(rows, tc49a ? 15 : 18);
    mStcWriteUnit(8, "DCU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(8, 16, "DCU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(8, 4, "DCU_TCZ", MCDS_OBLK_CPU, &P[2], 0);
    mStcCloneAs(8, 28, "DCU_TCW", MCDS_OBLK_CPU, &P[3], 0);

    // The data trace units use 19 and 23 here, where the second generation passes 12 and 16.
    n = mRowsDtu(rows, 64, 19, 23, true);
    mStcWriteUnit(9, "DTU0_TCX", rows, n, MCDS_OBLK_CPU_DTU0, &D[0], 0);
    mStcCloneAs(9, 17, "DTU0_TCY", MCDS_OBLK_CPU_DTU0, &D[1], 0);
    mStcCloneAs(9, 1, "DTU0_TCZ", MCDS_OBLK_CPU_DTU0, &D[2], 0);
    mStcCloneAs(9, 25, "DTU0_TCW", MCDS_OBLK_CPU_DTU0, &D[3], 0);
    mStcCloneAs(9, 11, "DTU1_TCX", MCDS_OBLK_CPU_DTU1, &D[0], 0);
    mStcCloneAs(11, 19, "DTU1_TCY", MCDS_OBLK_CPU_DTU1, &D[1], 0);
    mStcCloneAs(11, 3, "DTU1_TCZ", MCDS_OBLK_CPU_DTU1, &D[2], 0);
    mStcCloneAs(11, 27, "DTU1_TCW", MCDS_OBLK_CPU_DTU1, &D[3], 0);

    n = mRowsPtu(rows);
    mStcWriteUnit(12, "PTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(12, 20, "PTU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(12, 5, "PTU_TCZ", MCDS_OBLK_CPU, &P[2], 0);
    mStcCloneAs(12, 30, "PTU_TCW", MCDS_OBLK_CPU, &P[3], 0);

    n = mRowsWtu(rows);
    // Unlike the second generation, the WTU entries take the DTU slots (D), not the PTU slots (P).
    mStcWriteUnit(10, "WTU_TCX", rows, n, MCDS_OBLK_CPU, &D[0], 0);
    mStcCloneAs(10, 18, "WTU_TCY", MCDS_OBLK_CPU, &D[1], 0);
    mStcCloneAs(10, 2, "WTU_TCZ", MCDS_OBLK_CPU, &D[2], 0);
    mStcCloneAs(10, 26, "WTU_TCW", MCDS_OBLK_CPU, &D[3], 0);
    mStcCloneAs(10, 24, "WTU_SPB", MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    mStcCloneAs(24, 15, "WTU_MCX", MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
    n = mRowsEvc(rows);
    mStcWriteUnit(15, "WTU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);

    n = mRowsDtu(rows, 32, 19, 23, false);
    mStcWriteUnit(23, "DTU_SPB", rows, n, MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    n = mRowsTsu(rows);
    mStcWriteUnit(14, "TSU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
}

bool CMcdsDecoderA3g::mIsCidOfPtu(uint16_t cid) {
    return cid == 5 || cid == 12 || cid == 20 || cid == 30;
}

// The device's matrix has 6 columns per row. Row 0 gives each slot's PTU point. For a selector of
// 8 or more, row (selector − 8) gives the DTU point. Without a matrix, every slot stays DISABLED.
void CMcdsDecoderA3g::mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) {
    mRvMcdsMux = rv_mcds_mux;
    mRvMcdsMuxTcRc = rv_mcds_muxtcrc;
    for (unsigned p = 0; p < 4; p++) {
        mSmtOpointPOB[p] = MCTRL_OPOINT_DISABLED;
        mSmtOpointPOBdtu[p] = MCTRL_OPOINT_DISABLED;
    }
    const uint8_t* m = mcds_dec_opoint_matrix(mDeviceType);
    if (m == nullptr) return;
    for (unsigned p = 0; p < 4; p++) {
        const unsigned tmux = (rv_mcds_mux >> (8 * p)) & 0xF;
        const unsigned tcmux = (rv_mcds_muxtcrc >> (2 * p)) & 0x3;
        unsigned col = p;
        // Instance 1 uses only slots 0 and 3, read from columns 4 and 5. Its slots 1 and 2 stay
        // DISABLED.
        if (mMcdsInstance == 1) {
            if (p == 1 || p == 2) continue;
            col = p == 0 ? 4 : 5;
        }
        mSmtOpointPOB[p] = (mctrl_opoint_et)m[0 * 6 + col];
        // A selector below 8 leaves the DTU slot DISABLED while the PTU slot keeps its row-0
        // point.
        if (tmux < 8) continue;
        const uint8_t op = m[(tmux - 8) * 6 + col];
        mSmtOpointPOBdtu[p] = (mctrl_opoint_et)op;
        if (!mcds_dec_opoint_is_cpu(op)) continue;
        // TcRc value 1 selects the IIM form of a CPU point, value 3 the SRI form, and any other
        // value keeps the point as read. CPUCS also overwrites the PTU slot. Example: op = CPU2
        // and tcmux = 3 give SRICPU0+2.
        if (op == MCTRL_OPOINT_CPUCS) {
            mSmtOpointPOB[p] = MCTRL_OPOINT_CPUCS;
            if (tcmux == 1) mSmtOpointPOBdtu[p] = MCTRL_OPOINT_IIMCPUCS;
            else if (tcmux == 3) mSmtOpointPOBdtu[p] = MCTRL_OPOINT_SRICPUCS;
            else mSmtOpointPOBdtu[p] = MCTRL_OPOINT_CPUCS;
        } else if (op >= MCTRL_OPOINT_CPU0 && op <= MCTRL_OPOINT_CPU5) {
            const unsigned cpu = op - MCTRL_OPOINT_CPU0;
            if (tcmux == 1) mSmtOpointPOBdtu[p] = (mctrl_opoint_et)(MCTRL_OPOINT_IIMCPU0 + cpu);
            else if (tcmux == 3) mSmtOpointPOBdtu[p] = (mctrl_opoint_et)(MCTRL_OPOINT_SRICPU0 + cpu);
        }
    }
}
