/*
 * First-generation message decoder: frame constants, message-type table,
 * program trace units and multiplexer configuration.
 */
#include "mcds_decoder_a1g.h"

#include <assert.h>

// Accepts only the first-generation full and miniMCDS versions and only instance 0. All four
// observation-point slots start disabled, so a slot whose multiplexer field leaves it unchanged
// keeps reporting a disabled observation point.
CMcdsDecoderA1g::CMcdsDecoderA1g() {
    mClassVersionEd = MCDS_DEC_VERSION_A1G_ED;
    mClassVersionMm = MCDS_DEC_VERSION_A1G_MM;
    mClassMaxInstance = 0;
    mRvMcdsMux = 0;
    mSmtOpointPOB[0] = mSmtOpointPOB[1] = MCTRL_OPOINT_DISABLED;
    mSmtOpointSRI1 = mSmtOpointSRI2 = MCTRL_OPOINT_DISABLED;
}

CMcdsDecoderA1g::~CMcdsDecoderA1g() {}

/* Data trace unit of a processor. */
static size_t rows_dtu_cpu(CMcdsDecoder::msg_row_st* o) {
    size_t n = 0;
    // DTWD is the only row with its own reference value (64, 32 and 16 bits). Every other row
    // names "DTWD" as its ref, so all messages of the unit decompress against one shared
    // reference.
    o[n++] = {"DTWD", 0, 0, 64, 0, 0, 0, nullptr, 64, 32, 16, MDER_1D_D64_A1G, MDDR_A1GDW_BIUM, MDIR_DW,
              MCDS_SMTT_DTWD};
    // This marker at tt 2 has no name. It supplies only the 2 subtype bits that tell DTWA (st 1)
    // from DTRA (st 3) at that ttcid.
    o[n++] = {nullptr, 2, 0, 0, 0, 0, 2, nullptr, 0, 0, 0, MDER_SUBTYPES_ONLY, 0, 0, 0};
    o[n++] = {"DTWA", 2, 1, 0, 32, 0, 2, "DTWD", 0, 0, 0, MDER_1D_D32, MDDR_DEFAULT, 0, MCDS_SMTT_DTWA};
    o[n++] = {"DTRA", 2, 3, 0, 32, 0, 2, "DTWD", 0, 0, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_READ,
              MCDS_SMTT_DTRA};
    o[n++] = {"DTW", 4, 0, 64, 32, 0, 0, "DTWD", 0, 0, 0, MDER_2D_D64_D32_A1G, MDDR_A1GDW_BIUM, MDIR_DW,
              MCDS_SMTT_DTW};
    return n;
}

/* Data trace unit of the SRI (d64 64) or of the SPB (d64 32, no DTA). */
static size_t rows_dtu_bus(CMcdsDecoder::msg_row_st* o, uint8_t d64, bool withDta) {
    size_t n = 0;
    // The sideband widths here are 10 bits in the fields and 16 in the reference. With withDta,
    // DTA at tt 2 st 0 takes the place of the marker and still supplies the 2 subtype bits.
    o[n++] = {"DTWD", 0, 0, d64, 0, 0, 0, nullptr, d64, 32, 16, MDER_1D_D64_A1G, MDDR_A1GDW_BIUM, MDIR_DW,
              MCDS_SMTT_DTWD};
    if (withDta)
        o[n++] = {"DTA", 2, 0, 0, 32, 10, 2, "DTWD", 0, 0, 0, MDER_1D_DSB_D32_A1G, MDDR_A1GDW_KEEP, 0,
                  MCDS_SMTT_DTA};
    else
        o[n++] = {nullptr, 2, 0, 0, 0, 0, 2, nullptr, 0, 0, 0, MDER_SUBTYPES_ONLY, 0, 0, 0};
    o[n++] = {"DTWA", 2, 1, 0, 32, 10, 2, "DTWD", 0, 0, 0, MDER_1D_DSB_D32_A1G, MDDR_A1GDW_KEEP, 0,
              MCDS_SMTT_DTWA};
    o[n++] = {"DTRD", 2, 2, d64, 0, 0, 2, "DTWD", 0, 0, 0, MDER_1D_D64_A1G, MDDR_A1GDW_BIUM,
              MDIR_DW | MDIR_READ, MCDS_SMTT_DTRD};
    o[n++] = {"DTRA", 2, 3, 0, 32, 10, 2, "DTWD", 0, 0, 0, MDER_1D_DSB_D32_A1G, MDDR_A1GDW_KEEP, MDIR_READ,
              MCDS_SMTT_DTRA};
    o[n++] = {"DTW", 4, 0, d64, 32, 10, 0, "DTWD", 0, 0, 0, MDER_2D_D64_DSB_D32_A1G, MDDR_A1GDW_BIUM,
              MDIR_DW, MCDS_SMTT_DTW};
    o[n++] = {"DTR", 6, 0, d64, 32, 10, 0, "DTWD", 0, 0, 0, MDER_2D_D64_DSB_D32_A1G, MDDR_A1GDW_BIUM,
              MDIR_DW | MDIR_READ, MCDS_SMTT_DTR};
    return n;
}

void CMcdsDecoderA1g::mInit() {
    // The assert matches mClassMaxInstance 0. A miniMCDS gets a 1024-byte paragraph and a full
    // MCDS 4096, both with a field overhead of 6. The table is cleared before any unit is written.
    assert(mMcdsInstance == 0 && "mMcdsInstance == 0");
    mSetFrame(mIsMiniMcds ? 1024 : 4096, SymlengthTable, 6);
    mStcClear();

    msg_row_st rows[8];
    size_t n;
    // Units given &P[0] or &P[1] take their observation point from a processor slot that
    // mConfigSlots sets. Units given nullptr use the fixed observation point instead.
    mctrl_opoint_et* P = mSmtOpointPOB;

    n = mRowsDcu(rows, 11);
    mStcWriteUnit(8, "DCU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(8, 16, "DCU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(8, 4, "DCU_SPB", MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    mStcCloneAs(8, 24, "DCU_SRI", MCDS_OBLK_SRI, nullptr, MCTRL_OPOINT_SRI);

    n = rows_dtu_bus(rows, 64, true);
    mStcWriteUnit(25, "DTU0_SRI1", rows, n, MCDS_OBLK_SRI_DTU0, &mSmtOpointSRI1, 0);
    mStcCloneAs(25, 29, "DTU0_SRI2", MCDS_OBLK_SRI_DTU0, &mSmtOpointSRI2, 0);
    mStcCloneAs(25, 27, "DTU1_SRI1", MCDS_OBLK_SRI_DTU1, &mSmtOpointSRI1, 0);
    // The clone sources must already hold their unit. Here cid 27 was filled by the clone just
    // above, and cid 6 below is filled before cid 26 and cid 2 copy it.
    mStcCloneAs(27, 31, "DTU1_SRI2", MCDS_OBLK_SRI_DTU1, &mSmtOpointSRI2, 0);

    n = rows_dtu_cpu(rows);
    mStcWriteUnit(9, "DTU0_TCX", rows, n, MCDS_OBLK_CPU_DTU0, &P[0], 0);
    mStcCloneAs(9, 17, "DTU0_TCY", MCDS_OBLK_CPU_DTU0, &P[1], 0);
    mStcCloneAs(9, 11, "DTU1_TCX", MCDS_OBLK_CPU_DTU1, &P[0], 0);
    mStcCloneAs(11, 19, "DTU1_TCY", MCDS_OBLK_CPU_DTU1, &P[1], 0);

    n = mRowsOtu(rows, 2);
    mStcWriteUnit(14, "OTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(14, 22, "OTU_TCY", MCDS_OBLK_CPU, &P[1], 0);

    n = mRowsPtu(rows);
    mStcWriteUnit(12, "PTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(12, 20, "PTU_TCY", MCDS_OBLK_CPU, &P[1], 0);

    n = mRowsWtu(rows);
    mStcWriteUnit(10, "WTU_TCX", rows, n, MCDS_OBLK_CPU, &P[0], 0);
    mStcCloneAs(10, 6, "WTU_SPB", MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    mStcCloneAs(10, 18, "WTU_TCY", MCDS_OBLK_CPU, &P[1], 0);
    mStcCloneAs(6, 26, "WTU_SRI", MCDS_OBLK_SRI, nullptr, MCTRL_OPOINT_SRI);
    mStcCloneAs(6, 2, "WTU_MCX", MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
    n = mRowsEvc(rows);
    // This write comes after the WTU clone into cid 2. Any entry both give therefore ends up with
    // the event-counter row.
    mStcWriteUnit(2, "WTU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);

    n = rows_dtu_bus(rows, 32, false);
    mStcWriteUnit(5, "DTU_SPB", rows, n, MCDS_OBLK_SPB, nullptr, MCTRL_OPOINT_SPB);
    n = mRowsTsu(rows);
    mStcWriteUnit(1, "TSU_MCX", rows, n, MCDS_OBLK_MCX, nullptr, MCTRL_OPOINT_MCDS);
}

// These must stay equal to the cids at which mInit writes PTU_TCX (12) and PTU_TCY (20).
bool CMcdsDecoderA1g::mIsCidOfPtu(uint16_t cid) { return cid == 12 || cid == 20; }

void CMcdsDecoderA1g::mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) {
    (void)rv_mcds_muxtcrc; /* the first generation has no MUXTCRC */
    mRvMcdsMux = rv_mcds_mux;
    // Masking off bits 28..31 makes any value there still match TC29X. On that device, values 7
    // and 8 select the PF01/PF23 points instead of PF0/PF1.
    const bool tc29x = (mDeviceType & 0x0FFFFFFFu) == MCDS_DEC_DEVICE_TC29X;
    // The fields are bits 0..3 (SRI1), 8..11 (SRI2), 16..18 (TCX) and 20..22 (TCY). For example,
    // 0x00320107 gives t0 7, t1 1, t2 2 and t3 3. That makes TCX MCTRL_OPOINT_CPU0 + 1, TCY CPU2,
    // SRI1 PMU_PF0 (PF01 on TC29X) and SRI2 SRICPU1.
    const unsigned t0 = rv_mcds_mux & 0xF;
    const unsigned t1 = (rv_mcds_mux >> 8) & 0xF;
    const unsigned t2 = (rv_mcds_mux >> 16) & 0x7;
    const unsigned t3 = (rv_mcds_mux >> 20) & 0x7;

    /* TCX; unchanged for 0 and invalid values. */
    if (t2 >= 1 && t2 <= 3) mSmtOpointPOB[0] = (mctrl_opoint_et)(MCTRL_OPOINT_CPU0 + t2 - 1);
    // A miniMCDS stops here, so TCY and both SRI slots keep their earlier values. TCY changes only
    // for t3 values 2, 3 and 4.
    if (mIsMiniMcds) return;

    /* TCY */
    if (t3 == 2) mSmtOpointPOB[1] = MCTRL_OPOINT_CPU1;
    else if (t3 == 3) mSmtOpointPOB[1] = MCTRL_OPOINT_CPU2;
    else if (t3 == 4) mSmtOpointPOB[1] = MCTRL_OPOINT_OTGB;

    /* SRI1 (bvTMUX0); unchanged for 0, 14 and invalid values. */
    switch (t0) {
    case 1: mSmtOpointSRI1 = MCTRL_OPOINT_SRICPU1; break;
    case 2: mSmtOpointSRI1 = MCTRL_OPOINT_SRICPU2; break;
    case 4: mSmtOpointSRI1 = MCTRL_OPOINT_SRI_LMU; break;
    case 6: mSmtOpointSRI1 = MCTRL_OPOINT_PMU_DF; break;
    case 7: mSmtOpointSRI1 = tc29x ? MCTRL_OPOINT_PMU_PF01 : MCTRL_OPOINT_PMU_PF0; break;
    case 8: mSmtOpointSRI1 = tc29x ? MCTRL_OPOINT_PMU_PF23 : MCTRL_OPOINT_PMU_PF1; break;
    case 15: mSmtOpointSRI1 = MCTRL_OPOINT_XBAR; break;
    default: break;
    }
    /* SRI2 (bvTMUX1); an invalid value disables the slot. */
    switch (t1) {
    case 0: mSmtOpointSRI2 = MCTRL_OPOINT_SRICPU0; break;
    case 1: mSmtOpointSRI2 = MCTRL_OPOINT_SRICPU1; break;
    case 2: mSmtOpointSRI2 = MCTRL_OPOINT_SRICPU2; break;
    case 4: mSmtOpointSRI2 = MCTRL_OPOINT_SRI_LMU; break;
    case 6: mSmtOpointSRI2 = MCTRL_OPOINT_PMU_DF; break;
    case 7: mSmtOpointSRI2 = tc29x ? MCTRL_OPOINT_PMU_PF01 : MCTRL_OPOINT_PMU_PF0; break;
    case 8: mSmtOpointSRI2 = tc29x ? MCTRL_OPOINT_PMU_PF23 : MCTRL_OPOINT_PMU_PF1; break;
    // Value 14 keeps SRI2 as it was. Values 3, 5, 9..13 and 15 disable it, whereas the same values
    // leave SRI1 unchanged.
    case 14: break;
    default: mSmtOpointSRI2 = MCTRL_OPOINT_DISABLED; break;
    }
}
