// First-generation back-end: derived data, watchpoint records and sideband widths.
#include <cstring>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

void CMcdsConfigRegsA1g::update_derived_data()
{
    // Both maps start with 0xFF in every byte, meaning "no link", so a POB whose selection is not
    // a CPU leaves its entries unmapped.
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    const uint32_t mux = mMcdsReg[RS_MCDS_MUX];
    // POB 0's selection sits in bits 16..18 of MCDS_MUX, where 1..3 select CPU0..CPU2, so the CPU
    // index is src0 - 1; for example, src0 = 2 maps CPU1 to POB 0.
    const uint32_t src0 = (mux >> 16) & 0x7;
    if (src0 >= 1 && src0 <= 3) {
        mCpu2PobMapping[src0 - 1] = 0;
        mPob2CpuMapping[0] = static_cast<uint8_t>(src0 - 1);
    }
    const uint32_t src1 = (mux >> 20) & 0x7;
    // POB 1's selection is in bits 20..22, and only 2 and 3 are CPUs there, because selection 1 on
    // POB 1 is not CPU0.
    if (src1 == 2 || src1 == 3) {
        mCpu2PobMapping[src1 - 1] = 1;
        mPob2CpuMapping[1] = static_cast<uint8_t>(src1 - 1);
    }
    // Reading each SRI BOB's point refreshes mBobSriOpoint and can rewrite an untouched selection
    // byte of BOB 1.
    mRefreshBobSriOpoints();
    std::memset(mWatchpInfo, 0, sizeof(mWatchpInfo));

    // The getters below run for their effect on the object; their output structures are never read
    // here.
    pelra_dtu_ctrl_st dtu;
    pelra_ptu_ctrl_st ptu;
    mctrl_tgact_et tgact = MCTRL_TGACT_DISABLED;
    // At most two POBs are read, since the multiplexer fields only exist for indices 0 and 1.
    const uint32_t num_pob = get_num_pob() < 2 ? get_num_pob() : 2;
    for (uint32_t p = 0; p < num_pob; ++p) {
        pelra_dtu_ctrl_st_init(&dtu);
        get_pob_dtu_ctrl(p, &dtu);
        std::memset(&ptu, 0, sizeof(ptu));
        get_pob_ptu_ctrl(p, &ptu);
    }
    if (mNumBobSri > 0) {
        for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
            pelra_dtu_ctrl_st_init(&dtu);
            get_bob_sri_dtu_ctrl(b, &dtu);
        }
        get_bob_sri_tg_bus_err(&tgact);
    }
    if (get_num_bob_spb() != 0) {
        pelra_dtu_ctrl_st_init(&dtu);
        get_bob_spb_dtu_ctrl(&dtu);
        get_tg_reset(&tgact);
        get_tg_ocds_sus(&tgact);
        get_bob_spb_tg_bus_err(&tgact);
    }
    if (mNumBobSri > 0) {
        mcr_dtu_ctrl_stdsw_st stdsw;
        std::memset(&stdsw, 0, sizeof(stdsw));
        get_bob_dtu_ctrl_stdsw(0, &stdsw);
    }
    // get_recbuf reloads mRecBufCtrl from the window registers and then refreshes the IFSD
    // watchpoint state.
    mctrl_recbuf_ctrl_st rc;
    get_recbuf(&rc);
}

uint8_t CMcdsConfigRegsA1g::get_sideband_valid(mctrl_opoint_et op)
{
    // Every bus and memory point listed returns 10.
    switch (op) {
    case MCTRL_OPOINT_DMA:
    case MCTRL_OPOINT_SPB:
    case MCTRL_OPOINT_OLDA:
    case MCTRL_OPOINT_SRICPU0:
    case MCTRL_OPOINT_SRICPU1:
    case MCTRL_OPOINT_SRICPU2:
    case MCTRL_OPOINT_PMU_PF0:
    case MCTRL_OPOINT_PMU_PF01:
    case MCTRL_OPOINT_PMU_PF1:
    case MCTRL_OPOINT_PMU_PF23:
    case MCTRL_OPOINT_PMU_DF:
    case MCTRL_OPOINT_XBAR:
    case MCTRL_OPOINT_SRI_LMU:
        return 10;
    default:
        // CPU pipelines, the trigger bus and points outside the table carry no sideband.
        return 0;
    }
}
