// Second-generation back-end: derived data, watchpoint records and sideband widths.
#include <cstring>

#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

// Rebuilds both CPU/POB maps from MCDS_MUX and then calls each block getter for its effect on the
// object. The getters' outputs are discarded.
void CMcdsConfigRegsA2g::update_derived_data()
{
    // 0xFF marks a CPU or POB without a mapping.
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    const uint32_t mux = mMcdsReg[RS_MCDS_MUX];
    // The POB 0 selector is in bits 0..3 and the POB 1 selector in bits 8..11; values 1..6 map CPU
    // value-1. For example, mux 0x302 maps CPU1 to POB 0 and CPU2 to POB 1.
    const uint32_t tmux0 = mux & 0xF;
    if (tmux0 >= 1 && tmux0 <= 6) {
        mCpu2PobMapping[tmux0 - 1] = 0;
        mPob2CpuMapping[0] = static_cast<uint8_t>(tmux0 - 1);
    }
    const uint32_t tmux1 = (mux >> 8) & 0xF;
    if (tmux1 >= 1 && tmux1 <= 6) {
        mCpu2PobMapping[tmux1 - 1] = 1;
        mPob2CpuMapping[1] = static_cast<uint8_t>(tmux1 - 1);
    }
    // Bit 28 ties CPU0 to POB 2 and overrides any earlier mapping of CPU0.
    if (mux & (1u << 28)) {
        mCpu2PobMapping[0] = 2;
        mPob2CpuMapping[2] = 0;
    }
    // SRI points are read before mWatchpInfo is cleared and before the trigger getters run.
    for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        get_bob_sri_opoint(b, &op);
    }
    std::memset(mWatchpInfo, 0, sizeof(mWatchpInfo));

    pelra_dtu_ctrl_st dtu;
    pelra_ptu_ctrl_st ptu;
    mctrl_tgact_et tgact = MCTRL_TGACT_DISABLED;
    // Capped at three POBs, the size of the adder table.
    const uint32_t num_pob = get_num_pob() < 3 ? get_num_pob() : 3;
    for (uint32_t p = 0; p < num_pob; ++p) {
        pelra_dtu_ctrl_st_init(&dtu);
        get_pob_dtu_ctrl(p, &dtu);
        std::memset(&ptu, 0, sizeof(ptu));
        get_pob_ptu_ctrl(p, &ptu);
    }
    if (mNumBobSri > 0) {
        get_tg_ocds_sus(&tgact);
        get_bob_sri_tg_bus_err(&tgact);
        for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
            pelra_dtu_ctrl_st_init(&dtu);
            get_bob_sri_dtu_ctrl(b, &dtu);
        }
    }
    if (get_num_bob_spb() != 0) {
        pelra_dtu_ctrl_st_init(&dtu);
        get_bob_spb_dtu_ctrl(&dtu);
        get_tg_reset(&tgact);
        get_bob_spb_tg_bus_err(&tgact);
    }
    if (mNumBobSri > 0) {
        mcr_dtu_ctrl_stdsw_st stdsw;
        std::memset(&stdsw, 0, sizeof(stdsw));
        get_bob_dtu_ctrl_stdsw(0, &stdsw);
    }
    mctrl_recbuf_ctrl_st rc;
    get_recbuf(&rc);
    mctrl_trg_delay_ctrl_st delay;
    std::memset(&delay, 0, sizeof(delay));
    get_mcx_delay_trigger(&delay);
}

// Tests bit 14 in four ACMSK registers, spaced three selectors apart, of the first block observing
// op. SRI blocks are checked first unless op is a CPU pipeline, then the POBs, then the SPB; if no
// block observes op the result is false.
bool CMcdsConfigRegsA2g::mCheckAcmskMskBitsSet(mctrl_opoint_et op)
{
    auto any_bit14 = [this](uint32_t first_sel) {
        for (uint32_t k = 0; k < 4; ++k)
            if (mMcdsReg[first_sel + 3 * k] & 0x4000u) return true;
        return false;
    };
    if (!opointIsCpuPipeline(op)) {
        for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
            mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
            get_bob_sri_opoint(b, &cur);
            if (cur == op) return any_bit14(RS_MCDS_SRI1ACMSK0 + mGetRsAdderSriBndRng(b));
        }
    }
    const uint32_t num_pob = get_num_pob() < 3 ? get_num_pob() : 3;
    for (uint32_t p = 0; p < num_pob; ++p) {
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        get_pob_opoint(p, &cur);
        if (cur == op) return any_bit14(RS_MCDS_TCXACMSK0 + mGetRsAdderPob(p));
    }
    if (op == MCTRL_OPOINT_SPB) return any_bit14(RS_MCDS_SPBACMSK0);
    return false;
}

uint8_t CMcdsConfigRegsA2g::get_sideband_valid(mctrl_opoint_et op)
{
    const unsigned v = static_cast<unsigned>(op);
    // SRI CPU points, DMA, SPB, OLDA and LMU0 report 12, or 0 when any of their mask bits 14 is
    // set.
    if ((v >= MCTRL_OPOINT_SRICPU0 && v <= MCTRL_OPOINT_SRICPU5) || op == MCTRL_OPOINT_DMA ||
        op == MCTRL_OPOINT_SPB || op == MCTRL_OPOINT_OLDA || op == MCTRL_OPOINT_LMU0)
        return mCheckAcmskMskBitsSet(op) ? 0 : 12;
    // CPU pipelines, the trigger bus and points outside the table carry no sideband.
    return 0;
}
