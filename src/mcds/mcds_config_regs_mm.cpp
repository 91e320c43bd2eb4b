// miniMCDS back-end: device adaptation, register image and access, write and cleanup
// sequences, derived data and watchpoint records, trigger-bus front, factory.
#include "mcds_config_regs_mm.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_internal;

namespace {

// Keeps the low 28 bits of a device type, so two device types that differ only in the top four
// bits compare as the same family in mAdaptToDeviceType.
constexpr uint32_t FAMILY_MASK = 0x0FFFFFFF;
// Family value compared with the masked device type; together with the first-generation miniMCDS
// version it selects the first-generation base addresses.
constexpr uint32_t FAMILY_TC29X = 0x1E9083;

}  // namespace

// ---------------------------------------------------------------------------
// Construction, device adaptation, register image
// ---------------------------------------------------------------------------

CMcdsConfigRegsMm::CMcdsConfigRegsMm()
    : CMcdsConfigRegs(),
      mOtgb(),
      mPob2CpuMapping{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      mCpu2PobMapping{},
      mWatchpInfo{},
      mWatchpCommentPobDtu{},
      mWatchpCommentPobIp{},
      mBaMcds(0),
      mRaMcdsEnd(0),
      mBaTramRam(0),
      mRaTramRamEnd(0),
      mBaStm0(0),
      mMcdsReg{},
      mRecBufCtrl{},
      mMctrlOpcpuCpu(false),
      mRsAct_DtuRdat(RS_ACT_NONE),
      mRsAct_DtuRadr(RS_MINIMCDS_MCXACT29),
      mRsAct_PtuFlow(RS_MINIMCDS_MCXACT30),
      mRsAct_PtuFunc(RS_MINIMCDS_MCXACT31),
      mRsAct_PtuInstr(RS_MINIMCDS_MCXACT32)
{
    // Every CPU-to-POB entry starts as 0xFF, the unmapped mark that update_derived_data also
    // resets to; this overrides the zeroing done by the empty brace initializer.
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    std::memset(mWatchpInfo, 0, sizeof(mWatchpInfo));
    // The object counts as the miniMCDS back-end from construction on, before init runs;
    // mAdaptToDeviceType sets the flag again.
    mIsMiniMcds = true;
}

CMcdsConfigRegsMm::~CMcdsConfigRegsMm() = default;

// Destroys the current global back-end, then installs a new miniMCDS one and returns the address
// of the global pointer, so callers see any later replacement too; if the nothrow allocation
// fails, Mcr is left null.
CMcdsConfigRegs** mcr_set_to_mm()
{
    delete Mcr;
    Mcr = nullptr;
    Mcr = new (std::nothrow) CMcdsConfigRegsMm();
    return &Mcr;
}

uint32_t CMcdsConfigRegsMm::get_mcds_version() const
{
    // Reads 0 while no device description has been chosen, so every 4xx check is false until
    // mAdaptToDeviceType has run.
    return mDeviceDes ? static_cast<uint32_t>(mDeviceDes->mcds_version) : 0;
}

bool CMcdsConfigRegsMm::mIsVersion4xx() const
{
    // Gates the TCXWDBND and MUX_TC_RC writes, the forwarding of foreign addresses to the
    // trigger-bus model and all sideband reporting.
    return (get_mcds_version() & MCDS_VERSION_MAJOR_MASK) == MCDS_VERSION_A2G;
}

void CMcdsConfigRegsMm::init(uint32_t device_type)
{
    // The order matters: the state records the device type first, init_regs then loads the reset
    // image and initialises the trigger bus with that type, and only afterwards are the
    // description, base addresses and action selectors derived.
    mInitState(device_type);
    init_regs();
    mAdaptToDeviceType();
}

void CMcdsConfigRegsMm::init_regs()
{
    // When mBeginSetting refuses, both the image and the trigger-bus model keep their previous
    // contents.
    if (!mBeginSetting()) return;
    for (uint16_t sel = 0; sel < RS_MINIMCDS_REG_NUM; ++sel) mMcdsReg[sel] = mm_reg_mod_reset_value[sel];
    mOtgb.init(mDeviceType);
}

void CMcdsConfigRegsMm::mAdaptToDeviceType()
{
    // A device type without a miniMCDS description falls back to the description of
    // MCDS_DEVICE_TYPE_UNKNOWN; the code below dereferences mDeviceDes.
    mDeviceDes = mcds_get_device_des_minimcds(mDeviceType);
    if (mDeviceDes == nullptr) mDeviceDes = mcds_get_device_des(MCDS_DEVICE_TYPE_UNKNOWN);
    mIsMiniMcds = true;
    mNumBobSri = 0;
    const uint32_t version = get_mcds_version();
    const uint32_t family = mDeviceDes->device_type & FAMILY_MASK;
    // The first-generation map is used only with the first-generation miniMCDS version and either
    // the masked family or the generic A1G miniMCDS type; the first-generation version on any
    // other family takes the second-generation map.
    const bool first_gen_addresses =
        version == MCDS_VERSION_A1G_MM && (family == FAMILY_TC29X || mDeviceDes->device_type == MCDS_DEVICE_TYPE_A1G_MM);
    if (first_gen_addresses) {
        mBaMcds = 0xF9100000;
        mBaTramRam = 0xB0100000;
        mBaStm0 = 0xF0000000;
    } else {
        // Second-generation parts and the miniMCDS of the TC39x A-step.
        mBaMcds = 0xFB718000;
        mBaTramRam = 0xB8000000;
        mBaStm0 = 0xF0001000;
    }
    // Both ends are exclusive; e.g. mBaMcds 0xFB718000 plus 0x3015 gives a trace-unit window
    // ending at 0xFB71B015.
    mRaTramRamEnd = mBaTramRam + TRAM_SIZE_KB * 1024;
    mRaMcdsEnd = mBaMcds + 0x3015;
    // The action selectors shift by one between versions: the first generation has no DTU
    // read-data action and starts with the DTU address action at MCXACT29, while later versions
    // give read data MCXACT29 and end with the PTU instruction action at MCXACT33.
    if (version == MCDS_VERSION_A1G_MM) {
        mRsAct_DtuRdat = RS_ACT_NONE;
        mRsAct_DtuRadr = RS_MINIMCDS_MCXACT29;
        mRsAct_PtuFlow = RS_MINIMCDS_MCXACT30;
        mRsAct_PtuFunc = RS_MINIMCDS_MCXACT31;
        mRsAct_PtuInstr = RS_MINIMCDS_MCXACT32;
    } else {
        mRsAct_DtuRdat = RS_MINIMCDS_MCXACT29;
        mRsAct_DtuRadr = RS_MINIMCDS_MCXACT30;
        mRsAct_PtuFlow = RS_MINIMCDS_MCXACT31;
        mRsAct_PtuFunc = RS_MINIMCDS_MCXACT32;
        mRsAct_PtuInstr = RS_MINIMCDS_MCXACT33;
    }
}

bool CMcdsConfigRegsMm::adapt_to_device_type(uint32_t device_type)
{
    // Only a matching device type is taken; the register image is kept, and only the description,
    // addresses and action selectors are derived again.
    if (!check_device_type_matching(device_type, true)) return false;
    mDeviceType = device_type;
    mAdaptToDeviceType();
    return true;
}

// FIFOBOT and FIFOTOP are byte offsets into trace RAM and both are inclusive: e.g. FIFOBOT 0x100
// and FIFOTOP 0x1FF give 256 bytes starting at mBaTramRam plus 0x100.
void CMcdsConfigRegsMm::get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes)
{
    *num_bytes = mMcdsReg[RS_MINIMCDS_FIFOTOP] - mMcdsReg[RS_MINIMCDS_FIFOBOT] + 1;
    *start_addr = mBaTramRam + mMcdsReg[RS_MINIMCDS_FIFOBOT];
}

evt_eiq_et CMcdsConfigRegsMm::mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const
{
    // Event inputs live in the same register image and are read and written through the shared
    // trace helpers.
    return mcr_trace::eiqGet(mMcdsReg, sel_evt_reg, eiq_num);
}

void CMcdsConfigRegsMm::mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq)
{
    mcr_trace::eiqSet(mMcdsReg, sel_evt_reg, eiq_num, eiq);
}

bool CMcdsConfigRegsMm::mRegCheckHasResetValue(uint16_t sel) const
{
    // The sequences use this comparison with the per-selector reset table to skip registers that
    // still hold their reset value.
    return mMcdsReg[sel] == mm_reg_mod_reset_value[sel];
}

void CMcdsConfigRegsMm::mRegSetResetValue(uint16_t sel) { mMcdsReg[sel] = mm_reg_mod_reset_value[sel]; }

// ---------------------------------------------------------------------------
// Register access
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsMm::get_reg(uint32_t addr, uint32_t* value)
{
    uint32_t offset;
    // Values below 0x10000 are taken directly as window offsets, and absolute addresses inside the
    // trace-unit window are rebased to offsets; any other address goes to the trigger-bus model on
    // 4xx versions and fails otherwise.
    if (addr < 0x10000) {
        offset = addr;
    } else if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        offset = addr - mBaMcds;
    } else {
        return mIsVersion4xx() ? mOtgb.get_reg(addr, value) : false;
    }
    const uint16_t sel = mm_reg_mod_get_sel(offset);
    // A selector at or beyond RS_MINIMCDS_REG_NUM fails the read and leaves *value unchanged.
    if (sel >= RS_MINIMCDS_REG_NUM) return false;
    *value = mMcdsReg[sel];
    return true;
}

bool CMcdsConfigRegsMm::set_reg(uint32_t addr, uint32_t value)
{
    if (!mBeginSetting()) return false;
    // Writes accept only absolute addresses; anything below 0x100000 is refused before the window
    // check is made.
    if (addr < 0x100000) return false;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mm_reg_mod_get_sel(addr - mBaMcds);
        if (sel >= RS_MINIMCDS_REG_NUM) return false;
        mMcdsReg[sel] = value;
        return true;
    }
    return mIsVersion4xx() ? mOtgb.set_reg(addr, value) : false;
}

const char* CMcdsConfigRegsMm::get_reg_name(uint32_t addr)
{
    // Plain offsets get no name here; only absolute addresses are resolved.
    if (addr < 0x10000) return nullptr;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mm_reg_mod_get_sel(addr - mBaMcds);
        return sel < RS_MINIMCDS_REG_NUM ? mm_reg_mod_name[sel] : nullptr;
    }
    return mIsVersion4xx() ? mOtgb.get_reg_name(addr) : nullptr;
}

uint32_t CMcdsConfigRegsMm::get_reg_reset_value(uint32_t addr)
{
    // Only the trace-unit window has reset values here; trigger-bus addresses and unknown
    // selectors report 0.
    if (addr < mBaMcds || addr >= mRaMcdsEnd) return 0;
    const uint16_t sel = mm_reg_mod_get_sel(addr - mBaMcds);
    return sel < RS_MINIMCDS_REG_NUM ? mm_reg_mod_reset_value[sel] : 0;
}

// ---------------------------------------------------------------------------
// Write and cleanup sequences
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsMm::mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const
{
    // Picks the registers for the generic loops of both sequences: selectors from FIFOBOT on,
    // except FIFOCTL, TSUREFCNT, TSUEMUCNT, MCXCNT0 to MCXCNT7, TCXDCSTS and TCXCIP, which are
    // never copied from the image.
    if (sel < RS_MINIMCDS_FIFOBOT || sel >= RS_MINIMCDS_REG_NUM) return false;
    switch (sel) {
    case RS_MINIMCDS_FIFOCTL:
    case RS_MINIMCDS_TSUREFCNT:
    case RS_MINIMCDS_TSUEMUCNT:
    case RS_MINIMCDS_MCXCNT0:
    case RS_MINIMCDS_MCXCNT1:
    case RS_MINIMCDS_MCXCNT2:
    case RS_MINIMCDS_MCXCNT3:
    case RS_MINIMCDS_MCXCNT4:
    case RS_MINIMCDS_MCXCNT5:
    case RS_MINIMCDS_MCXCNT6:
    case RS_MINIMCDS_MCXCNT7:
    case RS_MINIMCDS_TCXDCSTS:
    case RS_MINIMCDS_TCXCIP:
        return false;
    default:
        return true;
    }
}

bool CMcdsConfigRegsMm::mMcdsRegIsMcxCounterCCLx(uint16_t sel) const
{
    // The counter control selectors are every third one from MCXCCL0 to MCXCCL7; e.g. MCXCCL0 plus
    // 3 passes, while MCXCCL0 plus 1 fails.
    return sel >= RS_MINIMCDS_MCXCCL0 && sel <= RS_MINIMCDS_MCXCCL7 && (sel - RS_MINIMCDS_MCXCCL0) % 3 == 0;
}

void CMcdsConfigRegsMm::mGetConfigRegSequenceTRAM(uint32_t* addr, uint32_t* value, const char** name,
                                                  uint32_t* num_reg)
{
    // Writes six fills of 0xFFFFFFFF straight into the arrays at *num_reg without checking
    // capacity: five words from FIFOBOT upward and one word 31 bytes below FIFOTOP (FIFOTOP 0x1FF
    // gives base plus 0x1E0), so the caller must provide room for six entries and a name array.
    static const char* const fill_name[5] = {"TRAM @FIFOBOT", "TRAM @FIFOBOT+4", "TRAM @FIFOBOT+8",
                                             "TRAM @FIFOBOT+12", "TRAM @FIFOBOT+16"};
    const uint32_t bottom = mBaTramRam + mMcdsReg[RS_MINIMCDS_FIFOBOT];
    const uint32_t top = mBaTramRam + mMcdsReg[RS_MINIMCDS_FIFOTOP];
    uint32_t r = *num_reg;
    for (uint32_t i = 0; i < 5; ++i) {
        addr[r] = bottom + 4 * i;
        value[r] = 0xFFFFFFFF;
        name[r] = fill_name[i];
        ++r;
    }
    addr[r] = top - 31;
    value[r] = 0xFFFFFFFF;
    name[r] = "TRAM @FIFOTOP-31";
    ++r;
    *num_reg = r;
}

void CMcdsConfigRegsMm::get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                                uint16_t* num_reg, orvo_crsv_et crsv)
{
    // On entry *num_reg is the capacity; on return it is the number of entries, and it stays zero
    // on every failure.
    const uint32_t capacity = *num_reg;
    *num_reg = 0;
    // CLEANUP and, on this back-end, DAPEA2G are refused.
    if (!crsvIsConfigVariant(crsv, false)) {
        mSetLastError("Start variant not supported by this device");
        return;
    }
    // The record buffer encoding is refreshed before mRecBufCtrl is read just below.
    mReencodeRecbuf();
    SeqWriter w{addr, value, name, capacity, 0, false};
    // NO_FRILLS keeps only the configuration part, with no CBS block, start-up or start write.
    const bool frills = crsv != ORVO_CRSV_NO_FRILLS;
    const bool ifsd = mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD;
    const bool v4xx = mIsVersion4xx();
    // Each trace-unit write goes to mBaMcds plus the offset of the register and is named from
    // mm_reg_mod_name.
    auto mcds = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mm_reg_mod_get_addr(sel), v, mm_reg_mod_name[sel]); };

    // 1. CBS block
    if (frills) seqAddCbsBlock2g(w, crsv, ifsd, mBaStm0, get_num_cpu());
    // 2. trace unit start-up
    if (frills) {
        mcds(RS_MINIMCDS_CLC, 0);
        // The TRAM fills bypass the writer, so room for all six is checked first; without that
        // room the writer is marked as overflowed and the fills are skipped.
        if (w.room() < 6) {
            w.overflow = true;
        } else {
            mGetConfigRegSequenceTRAM(addr, value, name, &w.count);
        }
        mcds(RS_MINIMCDS_CT, 0x8000);
        mcds(RS_MINIMCDS_FIFOCTL, 0x8800);
        mcds(RS_MINIMCDS_FIFOCTL, 0x4400);
        mcds(RS_MINIMCDS_FIFOCTL, 0x8800);
        // Limit selectors are every third one from MCXLMT0, so this clears each counter limit up
        // to MCXLMT7.
        for (uint16_t sel = RS_MINIMCDS_MCXLMT0; sel <= RS_MINIMCDS_MCXLMT7; sel += 3) mcds(sel, 0);
        if (v4xx) {
            mcds(RS_MINIMCDS_TCXWDBND0, 0);
            mcds(RS_MINIMCDS_TCXWDBND1, 0);
        }
    }
    // 3. configuration
    mcds(RS_MINIMCDS_OCS, 0x12000000);
    // The multiplexer is written with extra bits ORed in: split over MUX_TC_RC and MUX on 4xx
    // versions, a single MUX word otherwise; the image itself stays unchanged.
    if (v4xx) {
        mcds(RS_MINIMCDS_MUX_TC_RC, mMcdsReg[RS_MINIMCDS_MUX_TC_RC] | 0x08008000);
        mcds(RS_MINIMCDS_MUX, mMcdsReg[RS_MINIMCDS_MUX] | 0x80);
    } else {
        mcds(RS_MINIMCDS_MUX, mMcdsReg[RS_MINIMCDS_MUX] | 0x08080000);
    }
    for (uint16_t sel = RS_MINIMCDS_FIFOBOT; sel < RS_MINIMCDS_REG_NUM; ++sel) {
        if (!mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        // Registers still at their reset value are skipped, except FIFOTOP, which is always
        // written.
        if (mRegCheckHasResetValue(sel) && sel != RS_MINIMCDS_FIFOTOP) continue;
        mcds(sel, mMcdsReg[sel]);
    }
    // The trigger-bus part is added only when an observation block is assigned to the OTGB point.
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) seqAddOtgb(w, mOtgb, crsv);
    // 4. start
    if (frills) {
        // NO_START leaves out this final FIFOCTL write.
        if (crsv != ORVO_CRSV_NO_START) mcds(RS_MINIMCDS_FIFOCTL, 0x4400);
        // HAR ends by clearing CBS_TLC, which the CBS block set to 0x30.
        if (crsv == ORVO_CRSV_HAR) w.add(ADDR_CBS_TLC, 0, "CBS_TLC");
    }
    // After an overflow nothing is reported, although entries up to the capacity were already
    // written into the arrays.
    if (w.overflow) {
        mSetLastError("Register write sequence does not fit the given capacity");
        return;
    }
    *num_reg = static_cast<uint16_t>(w.count);
}

void CMcdsConfigRegsMm::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg)
{
    // Uses the same capacity-in, count-out convention as the configuration sequence, but collects
    // no names.
    SeqWriter w{addr, value, nullptr, *num_reg, 0, false};
    *num_reg = 0;
    auto mcds = [&](uint16_t sel, uint32_t v) { w.add(mBaMcds + mm_reg_mod_get_addr(sel), v, nullptr); };
    mcds(RS_MINIMCDS_OCS, 0x10000000);
    for (uint16_t sel = RS_MINIMCDS_FIFOBOT; sel < RS_MINIMCDS_REG_NUM; ++sel) {
        // Only changed registers are reset. A counter control register also resets the next
        // selector, the limit of the same counter, even if that limit is unchanged; the loop then
        // continues past it.
        if (!mCheckIfSequenceAgnosticStaticConfigReg(sel) || mRegCheckHasResetValue(sel)) continue;
        mcds(sel, mm_reg_mod_reset_value[sel]);
        if (mMcdsRegIsMcxCounterCCLx(sel)) {
            ++sel;  // the limit register of the same counter
            mcds(sel, mm_reg_mod_reset_value[sel]);
        }
    }
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) seqAddOtgbCleanup(w, mOtgb);
    if (w.overflow) {
        mSetLastError("Cleanup sequence does not fit the given capacity");
        return;
    }
    *num_reg = w.count;
}

// ---------------------------------------------------------------------------
// Derived data, watchpoint records, sideband
// ---------------------------------------------------------------------------

void CMcdsConfigRegsMm::update_derived_data()
{
    // Both maps are rebuilt from MUX alone, so at most one CPU maps to POB 0.
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    const uint32_t mux = mMcdsReg[RS_MINIMCDS_MUX];
    // The same multiplexer fields the observation-point getter reads.
    const uint32_t sel = mIsVersion4xx() ? (mux & 0xF) : ((mux >> 16) & 0x7);
    const uint32_t num_sel = mIsVersion4xx() ? 6 : 3;
    if (sel >= 1 && sel <= num_sel) {
        mCpu2PobMapping[sel - 1] = 0;
        mPob2CpuMapping[0] = static_cast<uint8_t>(sel - 1);
    }
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(0, &op);  // refreshes the CPU flag of the POB
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    mPobDtuGetTrig(&dtu.trig);
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    mPobPtuGetIpTrig(&ptu);
    mctrl_tgact_et tgact = MCTRL_TGACT_DISABLED;
    get_tg_reset(&tgact);
    get_tg_ocds_sus(&tgact);
}

mcr_watchp_info_st* CMcdsConfigRegsMm::mGetWatchpInfo(mctrl_opoint_et opoint, uint32_t watchp_index)
{
    // Eight records are indexed only by watchpoint index, so all enabled points share them; each
    // call stamps the index into the record it returns.
    if (opoint == MCTRL_OPOINT_DISABLED || watchp_index >= 8) return nullptr;
    mWatchpInfo[watchp_index].index = watchp_index;
    return &mWatchpInfo[watchp_index];
}

uint8_t CMcdsConfigRegsMm::get_sideband_valid(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    // Before 4xx no point reports any sideband.
    if (!mIsVersion4xx()) return 0;  // CPU points only, no sideband
    // Only the SRI CPU points, OLDA and LMU0 report sideband, 12 when it is visible.
    const bool sri = (v >= MCTRL_OPOINT_SRICPU0 && v <= MCTRL_OPOINT_SRICPU5) || opoint == MCTRL_OPOINT_OLDA ||
                     opoint == MCTRL_OPOINT_LMU0;
    if (!sri) return 0;
    // The access masks of the POB hide the bus-master sideband when bit 14 is set.
    if (get_ob_index(opoint, nullptr) >= 0 &&
        ((mMcdsReg[RS_MINIMCDS_TCXACMSK0] | mMcdsReg[RS_MINIMCDS_TCXACMSK1]) & 0x4000) != 0)
        return 0;
    return 12;
}

// ---------------------------------------------------------------------------
// Trigger bus
// ---------------------------------------------------------------------------

void CMcdsConfigRegsMm::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    // Without a block on OTGB the control is reported as all zeros instead of the model's state.
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) < 0) {
        std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
        return;
    }
    mOtgb.get_otgb_ctrl(otgb_ctrl);
}

void CMcdsConfigRegsMm::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!mBeginSetting()) return;
    const int32_t ob = get_ob_index(MCTRL_OPOINT_OTGB, nullptr);
    // A disabled request clears the DTU control of the OTGB block, if one is assigned, and resets
    // the model; an enabled request without such a block is ignored.
    if (mctrl_otgb_ctrl_is_disabled(otgb_ctrl)) {
        if (ob >= 0) {
            pelra_dtu_ctrl_st dtu;
            pelra_dtu_ctrl_st_init(&dtu);
            set_pob_dtu_ctrl(static_cast<uint32_t>(ob), &dtu);
        }
        mOtgb.init(mDeviceType);
        return;
    }
    if (ob < 0) return;
    mOtgb.set_otgb_ctrl(otgb_ctrl);
}

// The source is read from the model even when no block is on OTGB.
void CMcdsConfigRegsMm::get_otgb_src(mctrl_otgb_src_et* otgb_src) { mOtgb.get_otgb_src(otgb_src); }
