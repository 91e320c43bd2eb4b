// Second-generation back-end: observation-block multiplexers and allocation.
#include <cstring>

#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_trace_common.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
constexpr uint32_t MUX_POB2_CPU0 = 1u << 28;

// CPU number of a pipeline or SRI point of CPU0..CPU5, or -1.
int cpuOfPipelineOrSri(mctrl_opoint_et op)
{
    // The test depends on CPU0..CPU5 and SRICPU0..SRICPU5 each being a contiguous run in the enum.
    // For example, SRICPU3 gives 3 and LMU0 gives -1.
    const unsigned v = static_cast<unsigned>(op);
    if (v >= MCTRL_OPOINT_CPU0 && v <= MCTRL_OPOINT_CPU5) return static_cast<int>(v - MCTRL_OPOINT_CPU0);
    if (v >= MCTRL_OPOINT_SRICPU0 && v <= MCTRL_OPOINT_SRICPU5) return static_cast<int>(v - MCTRL_OPOINT_SRICPU0);
    return -1;
}

// This is true only for the six SRI points. A pipeline point of the same CPU gives false.
bool isSriCpu(mctrl_opoint_et op)
{
    const unsigned v = static_cast<unsigned>(op);
    return v >= MCTRL_OPOINT_SRICPU0 && v <= MCTRL_OPOINT_SRICPU5;
}
}  // namespace

// bvTMUX is a multiplexer select, where 1..6 stands for CPU0..CPU5. MUX_TC_RC holds one 2-bit
// field per CPU at bits 2n+1..2n: 2 means the SRI point, 3 means COMPLEX, and 0 or 1 mean the
// pipeline. Example: bvTMUX 3 with 0x20 gives n 2, field (0x20>>4)&3 = 2, so SRICPU2.
mctrl_opoint_et mcra2g_tmux_get_opoint_cpu(uint32_t bvTMUX, uint32_t rvMUX_TC_RC)
{
    // A select of 0 or above 6 names no CPU, so the caller gets COMPLEX.
    if (bvTMUX < 1 || bvTMUX > 6) return MCTRL_OPOINT_COMPLEX;
    const uint32_t n = bvTMUX - 1;
    const uint32_t field = (rvMUX_TC_RC >> (2 * n)) & 3u;
    if (field == 2) return opoint(MCTRL_OPOINT_SRICPU0 + n);
    if (field == 3) return MCTRL_OPOINT_COMPLEX;
    return opoint(MCTRL_OPOINT_CPU0 + n);
}

// Besides decoding, this refreshes the mPobOpointIsCpu cache. set_pob_ptu_ctrl calls it for
// exactly that before reading the cache.
void CMcdsConfigRegsA2g::get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* op)
{
    mctrl_opoint_et result = MCTRL_OPOINT_DISABLED;
    const uint32_t mux = mMcdsReg[RS_MCDS_MUX];
    const uint32_t tcrc = mMcdsReg[RS_MCDS_MUX_TC_RC];
    // An index beyond the device's POB count reports DISABLED.
    if (pob_index < get_num_pob()) {
        if (pob_index == 0) {
            // POB 0's select sits in bits 3..0 of MUX.
            const uint32_t sel = mux & 0xF;
            switch (sel) {
            case 0: result = MCTRL_OPOINT_DISABLED; break;
            case 1: case 2: case 3: case 4: case 5: case 6: result = mcra2g_tmux_get_opoint_cpu(sel, tcrc); break;
            case 9: result = MCTRL_OPOINT_LMU0; break;
            case 10: result = MCTRL_OPOINT_OLDA; break;
            case 12: result = MCTRL_OPOINT_SPU0; break;
            case 13: result = MCTRL_OPOINT_OTGB; break;
            case 14: result = MCTRL_OPOINT_OTGBM; break;
            // Selects with no case here (7, 8, 11, 15) read back as COMPLEX.
            default: result = MCTRL_OPOINT_COMPLEX; break;
            }
        } else if (pob_index == 1) {
            // POB 1's select sits in bits 11..8.
            const uint32_t sel = (mux >> 8) & 0xF;
            switch (sel) {
            case 0: result = MCTRL_OPOINT_DISABLED; break;
            // Select 1 (CPU0) counts on POB 1 only for the light variant. Otherwise it reads as
            // DISABLED.
            case 1: result = mIsMcdsLight ? mcra2g_tmux_get_opoint_cpu(sel, tcrc) : MCTRL_OPOINT_DISABLED; break;
            case 2: case 3: case 4: case 5: case 6: result = mcra2g_tmux_get_opoint_cpu(sel, tcrc); break;
            case 11: result = MCTRL_OPOINT_DMA; break;
            case 12: result = MCTRL_OPOINT_SPU1; break;
            case 13: result = MCTRL_OPOINT_OTGB; break;
            case 14: result = MCTRL_OPOINT_OTGBM; break;
            default: result = MCTRL_OPOINT_COMPLEX; break;
            }
        } else if (pob_index == 2) {
            // POB 2 has no select field, only bit 28, so it can observe nothing but CPU0, as
            // pipeline or SRI point.
            result = (mux & MUX_POB2_CPU0) ? mcra2g_tmux_get_opoint_cpu(1, tcrc) : MCTRL_OPOINT_DISABLED;
        }
    }
    // The cache is written even for indexes the device lacks, as long as they fit the array.
    if (pob_index < MCDS_MAX_NUM_POB) mPobOpointIsCpu[pob_index] = opointIsCpuPipeline(result);
    *op = result;
}

// A point the chosen POB cannot take writes select 0, so the POB ends up disabled. Callers learn
// the outcome only by reading the point back, as mAllocateOb does.
void CMcdsConfigRegsA2g::set_pob_opoint(uint32_t pob_index, mctrl_opoint_et op)
{
    if (pob_index >= get_num_pob() || pob_index > 2 || !mBeginSetting()) return;
    // Disabling first switches off the POB's other settings, before the select is cleared.
    if (op == MCTRL_OPOINT_DISABLED) mPobSwitchOffSettings(pob_index);
    const int cpu = cpuOfPipelineOrSri(op);
    uint32_t& mux = mMcdsReg[RS_MCDS_MUX];
    bool accepted = false;
    if (pob_index == 0) {
        uint32_t sel = 0;
        // CPU n gets select n+1 whether pipeline or SRI point; for example SRICPU2 gives 3. The
        // kind is kept in MUX_TC_RC below.
        if (cpu >= 0) sel = static_cast<uint32_t>(cpu) + 1;
        else if (op == MCTRL_OPOINT_LMU0) sel = 9;
        else if (op == MCTRL_OPOINT_OLDA) sel = 10;
        else if (op == MCTRL_OPOINT_SPU0 && mIsMcdsLight) sel = 12;
        else if (op == MCTRL_OPOINT_OTGB) sel = 13;
        else if (op == MCTRL_OPOINT_OTGBM) sel = 14;
        // Only bits 3..0 change, leaving the other blocks' selects intact.
        mux = (mux & ~0xFu) | sel;
        accepted = sel != 0;
    } else if (pob_index == 1) {
        uint32_t sel = 0;
        // CPU1..CPU5 and OTGBM are taken on every variant. CPU0, DMA, SPU1 and OTGB are taken only
        // on the light variant.
        if (cpu >= 1) sel = static_cast<uint32_t>(cpu) + 1;
        else if (op == MCTRL_OPOINT_OTGBM) sel = 14;
        else if (mIsMcdsLight) {
            if (cpu == 0) sel = 1;
            else if (op == MCTRL_OPOINT_DMA) sel = 11;
            else if (op == MCTRL_OPOINT_SPU1) sel = 12;
            else if (op == MCTRL_OPOINT_OTGB) sel = 13;
        }
        mux = (mux & ~0xF00u) | (sel << 8);
        accepted = sel != 0;
    } else {
        // POB 2 takes CPU0 only; anything else clears bit 28.
        accepted = cpu == 0;
        mux = accepted ? (mux | MUX_POB2_CPU0) : (mux & ~MUX_POB2_CPU0);
    }
    // The CPU's field selects pipeline (0) or SRI point (2); it is shared by all POBs,
    // so it is written only when this POB really took the point.
    if (accepted && cpu >= 0) {
        uint32_t& tcrc = mMcdsReg[RS_MCDS_MUX_TC_RC];
        const uint32_t shift = 2u * static_cast<uint32_t>(cpu);
        // Example: CPU 2 as SRI point gives shift 4, so bits 5..4 become 2 and the other CPUs'
        // fields stay.
        tcrc = (tcrc & ~(3u << shift)) | ((isSriCpu(op) ? 2u : 0u) << shift);
    }
    // A POB left without a CPU pipeline point gets a zeroed program-trace control and disabled
    // data encoding.
    mPobOpointIsCpu[pob_index] = accepted && opointIsCpuPipeline(op);
    if (!mPobOpointIsCpu[pob_index]) {
        pelra_ptu_ctrl_st ptu;
        std::memset(&ptu, 0, sizeof(ptu));
        set_pob_ptu_ctrl(pob_index, &ptu);
        set_pob_dcu(pob_index, MCTRL_DIENC_DISABLED);
    }
}

// When the index is out of range, *op is left untouched, so callers preset it. BOB 0 decodes bits
// 19..16 and any other accepted index decodes bits 27..24.
void CMcdsConfigRegsA2g::get_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et* op)
{
    if (bob_index >= mNumBobSri || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    const uint32_t mux = mMcdsReg[RS_MCDS_MUX];
    if (bob_index == 0) {
        switch ((mux >> 16) & 0xF) {
        case 0: *op = MCTRL_OPOINT_DISABLED; break;
        case 9: *op = MCTRL_OPOINT_LMU0; break;
        case 10: *op = MCTRL_OPOINT_OLDA; break;
        case 12: *op = MCTRL_OPOINT_SPU0; break;
        case 13: *op = MCTRL_OPOINT_OTGB; break;
        default: *op = MCTRL_OPOINT_COMPLEX; break;
        }
    } else {
        switch ((mux >> 24) & 0xF) {
        case 0: *op = MCTRL_OPOINT_DISABLED; break;
        case 11: *op = MCTRL_OPOINT_DMA; break;
        case 12: *op = MCTRL_OPOINT_SPU1; break;
        default: *op = MCTRL_OPOINT_COMPLEX; break;
        }
    }
}

// With no SRI BOBs on the device, only the DTU control is reset. An unchanged point returns before
// mAcceptSetting. Points the BOB has no case for write select 0.
void CMcdsConfigRegsA2g::set_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et op)
{
    if (!mMayChange() || bob_index >= MCDS_MAX_NUM_BOB_SRI) return;
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    if (mNumBobSri == 0) {
        set_bob_sri_dtu_ctrl(bob_index, &dtu);
        return;
    }
    // This is preset to DISABLED because get_bob_sri_opoint leaves it untouched for indexes the
    // device lacks.
    mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
    get_bob_sri_opoint(bob_index, &cur);
    if (cur == op) return;
    mAcceptSetting();
    // Disabling resets the BOB's DTU control before the select is cleared.
    if (op == MCTRL_OPOINT_DISABLED) set_bob_sri_dtu_ctrl(bob_index, &dtu);
    uint32_t sel = 0;
    if (bob_index == 0) {
        if (op == MCTRL_OPOINT_LMU0) sel = 9;
        else if (op == MCTRL_OPOINT_OLDA) sel = 10;
        else if (op == MCTRL_OPOINT_SPU0) sel = 12;
        else if (op == MCTRL_OPOINT_OTGB) sel = 13;
        // BOB 0 select, bits 19..16.
        mMcdsReg[RS_MCDS_MUX] = (mMcdsReg[RS_MCDS_MUX] & ~0xF0000u) | (sel << 16);
    } else {
        if (op == MCTRL_OPOINT_DMA) sel = 11;
        else if (op == MCTRL_OPOINT_SPU1) sel = 12;
        // BOB 1 select, bits 27..24.
        mMcdsReg[RS_MCDS_MUX] = (mMcdsReg[RS_MCDS_MUX] & ~0xF000000u) | (sel << 24);
    }
}

// The allocation order is fixed. SPB depends only on an SPB BOB existing. Points other than CPU
// pipelines try an SRI BOB first. A second point on a CPU number already observed is refused. Then
// each free POB is tried from the highest down, and each attempt is confirmed by reading it back.
// Failing that, POB 0's point is moved up to make room.
bool CMcdsConfigRegsA2g::mAllocateOb(mctrl_opoint_et op)
{
    if (!mBeginSetting()) return false;
    if (op == MCTRL_OPOINT_DISABLED) return false;
    if (op == MCTRL_OPOINT_SPB) return get_num_bob_spb() == 1;

    if (!opointIsCpuPipeline(op) && mAllocateBobSri(op)) return true;
    // Caps the count at 3, the size of free_pob, since only three POBs are handled.
    const uint32_t num_pob = get_num_pob() < 3 ? get_num_pob() : 3;
    if (opointIsCpu(op)) {
        // One point per CPU.
        for (uint32_t p = 0; p < num_pob; ++p) {
            mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
            get_pob_opoint(p, &cur);
            // Only the CPU numbers are compared, so, for example, pipeline CPU2 and SRICPU2 clash
            // when opointIsCpu accepts both.
            if (opointIsCpu(cur) && mctrl_get_pobopoint_cpu(cur) == mctrl_get_pobopoint_cpu(op)) return false;
        }
    }
    bool free_pob[3] = {false, false, false};
    uint32_t num_free = 0;
    // The loop runs i = num_pob-1 down to 0. A refused set leaves the POB disabled, so it still
    // counts as free.
    for (uint32_t i = num_pob; i-- > 0;) {
        mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
        get_pob_opoint(i, &cur);
        if (cur != MCTRL_OPOINT_DISABLED) continue;
        if (op != MCTRL_OPOINT_OTGB || i == 0) {  // the trigger bus is tried on POB 0 only
            set_pob_opoint(i, op);
            get_pob_opoint(i, &cur);
            if (cur == op) return true;
        }
        free_pob[i] = true;
        ++num_free;
    }
    if (num_free == 0) return false;

    // Make room on POB 0 by moving its point to a higher POB.
    mctrl_opoint_et p0 = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(0, &p0);
    // Only CPU0 or SRICPU0 can move to POB 2, because its single bit selects nothing else.
    if (num_pob == 3 && free_pob[2] && (p0 == MCTRL_OPOINT_CPU0 || p0 == MCTRL_OPOINT_SRICPU0)) {
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        set_pob_opoint(2, p0);
        get_pob_opoint(2, &cur);
        if (cur == p0) {
            // The trace configuration is copied with the point so observation continues unchanged
            // on the new POB.
            mCopyPobConfig(0, 2);
            free_pob[0] = true;
        }
    }
    get_pob_opoint(0, &p0);
    if (p0 != MCTRL_OPOINT_DISABLED && num_pob > 1 && free_pob[1]) {
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        set_pob_opoint(1, p0);
        get_pob_opoint(1, &cur);
        if (cur == p0) {
            mCopyPobConfig(0, 1);
            free_pob[0] = true;
        }
    }
    get_pob_opoint(0, &p0);
    // Allocation succeeds only if POB 0 now reads DISABLED and then accepts op on read-back.
    if (p0 != MCTRL_OPOINT_DISABLED) return false;
    set_pob_opoint(0, op);
    get_pob_opoint(0, &p0);
    return p0 == op;
}

// Outputs are zeroed first, so a refused index still leaves defined values. The shared helper
// reads the POB's CFT registers shifted by its adder.
bool CMcdsConfigRegsA2g::get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct,
                                            uint16_t* vshrt_fct)
{
    *cft_static = false;
    *shrt_fct = 0;
    *vshrt_fct = 0;
    if (pob_index >= get_num_pob() || pob_index > 2) return false;
    static const mcr_trace::CftRegs CFT = {RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, RS_MCDS_TCXACT8, RS_MCDS_TCXEVT8, 0xC8000000u};
    return mcr_trace::cftConfigGet(mMcdsReg, CFT, mGetRsAdderPob(pob_index), cft_static, shrt_fct, vshrt_fct);
}
