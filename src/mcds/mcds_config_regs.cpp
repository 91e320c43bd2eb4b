// Configuration-register model: base class, global model, factories and records.
#include "mcds_config_regs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3grc1.h"
#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_trace_common.h"
#include "mcds_control_internal.h"

// The model every library call works on; each factory deletes the one held here and stores its new
// back-end, so a pointer taken from Mcr before a factory call must not be used after it.
CMcdsConfigRegs* Mcr = nullptr;

namespace {
// Releases the model when the library is unloaded.
struct McrRelease {
    // Runs at static destruction when the library is unloaded and deletes whatever model the last
    // factory left in Mcr; deleting null is harmless.
    ~McrRelease()
    {
        delete Mcr;
        Mcr = nullptr;
    }
} mcrRelease;
}  // namespace

// One configuration record and one cleanup record shared by all models: each successful
// get_mcdsconfig overwrites them in place, so pointers handed out by an earlier call then read the
// new content.
orvo_mcdsc_st CMcdsConfigRegs::mMcdsc;
orvo_mcdsc_st CMcdsConfigRegs::mCleanup;

namespace {

// Masks off the top four bits of a device type so that steps of one family compare equal. Example:
// 0x10205083 & FAMILY_MASK gives 0x205083, which familyIn finds in the 0x410 list.
constexpr uint32_t FAMILY_MASK = 0x0FFFFFFF;
constexpr uint32_t DEVICE_TYPE_TC39X_A = 0x10205083;
constexpr uint32_t DEVICE_TYPE_TC2D5ED = 0x101DA083;

// The values 192 to 207 inclusive count as CPU pipeline points; get_ob_index skips the bus-block
// search for them.
bool opointIsCpuPipeline(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    return v >= 192 && v <= 207;
}

// True when the masked device type equals any entry; an empty list gives false.
bool familyIn(uint32_t device_type, std::initializer_list<uint32_t> families)
{
    const uint32_t fam = device_type & FAMILY_MASK;
    return std::find(families.begin(), families.end(), fam) != families.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and base bodies
// ---------------------------------------------------------------------------

CMcdsConfigRegs::CMcdsConfigRegs()
    : mDeviceType(0),
      mDeviceDes(mcds_get_device_des(MCDS_DEVICE_TYPE_UNKNOWN)),
      mMcdsFrequency(0.0f),
      mRecordingTime64(0),
      mIsMiniMcds(false),
      mNumBobSri(0),
      mLastError{},
      mReadOnly(true),
      mHasChanged(true),
      mWatchpInfoCommentReset("System or Application Reset")
{
}

CMcdsConfigRegs::~CMcdsConfigRegs() = default;

// Default bodies write nothing to their outputs, so a caller must preset every output it reads
// afterwards.
void CMcdsConfigRegs::get_emem_rv_bitmasks(uint32_t*, uint32_t*) {}
// Bus-block operations of a model without the block: never asked, harmless if reached.
void CMcdsConfigRegs::get_bob_spb_dcu(mctrl_dienc_et*) {}
void CMcdsConfigRegs::set_bob_spb_dcu(mctrl_dienc_et) {}
void CMcdsConfigRegs::get_bob_spb_tg_bus_err(mctrl_tgact_et*) {}
void CMcdsConfigRegs::set_bob_spb_tg_bus_err(mctrl_tgact_et) {}
void CMcdsConfigRegs::get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegs::set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegs::get_bob_sri_opoint(uint32_t, mctrl_opoint_et*) {}
void CMcdsConfigRegs::set_bob_sri_opoint(uint32_t, mctrl_opoint_et) {}
void CMcdsConfigRegs::get_bob_sri_dcu(mctrl_dienc_et*) {}
void CMcdsConfigRegs::set_bob_sri_dcu(mctrl_dienc_et) {}
void CMcdsConfigRegs::get_bob_sri_tg_bus_err(mctrl_tgact_et*) {}
void CMcdsConfigRegs::set_bob_sri_tg_bus_err(mctrl_tgact_et) {}
void CMcdsConfigRegs::get_bob_sri_dtu_ctrl(uint32_t, pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegs::set_bob_sri_dtu_ctrl(uint32_t, const pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegs::get_bob_dtu_ctrl_stdsw(uint32_t, mcr_dtu_ctrl_stdsw_st*) {}
void CMcdsConfigRegs::set_bob_dtu_ctrl_stdsw(uint32_t, const mcr_dtu_ctrl_stdsw_st*) {}
// A model without SRI bus blocks reports no configuration for any index.
mcr_bob_sri_config_et CMcdsConfigRegs::get_bob_sri_config(uint32_t) { return MCR_BOB_SRI_CONFIG_NONE; }

// Tries every register even after a refusal and counts only the accepted ones. Zero registers give
// true with *num_reg_set = 0; one refusal out of three gives false with 2.
bool CMcdsConfigRegs::set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg, uint16_t* num_reg_set)
{
    uint16_t ok = 0;
    for (uint16_t i = 0; i < num_reg; ++i) {
        if (set_reg(addr[i], value[i])) ++ok;
    }
    if (num_reg_set) *num_reg_set = ok;
    return ok == num_reg;
}

// Combines the trigger part with the watchpoint and trace-recording parts. Any COMPLEX input wins.
// Examples: COND_4DT with wp DISABLED and mcx TRACE_REC gives TRACE_REC; WATCHPOINT with both
// others DISABLED gives TIMESTAMP; WATCHPOINT, WATCHPOINT, TRACE_REC gives TRACE_REC. Every
// combination no case returns falls through to COMPLEX.
mctrl_tgact_et CMcdsConfigRegs::mGetTgactFromTrigWpMcx(mctrl_tgact_et tgact_trig, mctrl_tgact_et tgact_wp,
                                                       mctrl_tgact_et tgact_mcx)
{
    if (tgact_trig == MCTRL_TGACT_COMPLEX || tgact_wp == MCTRL_TGACT_COMPLEX || tgact_mcx == MCTRL_TGACT_COMPLEX)
        return MCTRL_TGACT_COMPLEX;
    const bool others_off = tgact_wp == MCTRL_TGACT_DISABLED && tgact_mcx == MCTRL_TGACT_DISABLED;
    switch (tgact_trig) {
    case MCTRL_TGACT_DISABLED:
        if (others_off) return MCTRL_TGACT_DISABLED;
        break;
    case MCTRL_TGACT_TIMESTAMP:
        if (others_off) return MCTRL_TGACT_TIMESTAMP;
        break;
    case MCTRL_TGACT_COND_4DT:
        if (tgact_wp == MCTRL_TGACT_DISABLED) {
            if (tgact_mcx == MCTRL_TGACT_DISABLED) return MCTRL_TGACT_COND_4DT;
            if (tgact_mcx == MCTRL_TGACT_TRACE_REC) return MCTRL_TGACT_TRACE_REC;
        }
        break;
    case MCTRL_TGACT_WATCHPOINT:
        if (others_off) return MCTRL_TGACT_TIMESTAMP;
        if (tgact_wp == MCTRL_TGACT_WATCHPOINT)
            return tgact_mcx == MCTRL_TGACT_TRACE_REC ? MCTRL_TGACT_TRACE_REC : MCTRL_TGACT_WATCHPOINT;
        break;
    default:
        break;
    }
    return MCTRL_TGACT_COMPLEX;
}

// ---------------------------------------------------------------------------
// Non-virtual services
// ---------------------------------------------------------------------------

void CMcdsConfigRegs::mInitState(uint32_t device_type)
{
    // Leaves the model writable and unchanged with an empty error text; the back-end's init does
    // the rest after this.
    mDeviceType = device_type;
    mReadOnly = false;
    mHasChanged = false;
    mLastError[0] = '\0';
}

void CMcdsConfigRegs::mReencodeRecbuf()
{
    // set_recbuf is a setter and marks the model changed when it takes the record, so the flag is
    // saved before and restored after the get/set round trip.
    const bool changed = mHasChanged;
    mctrl_recbuf_ctrl_st rc;
    get_recbuf(&rc);
    set_recbuf(&rc);
    mHasChanged = changed;
}

void CMcdsConfigRegs::mSetLastError(const char* text)
{
    // The "%s" format keeps the text from being read as a format string; a null text stores an
    // empty one, and a longer text is cut to fit with its terminator.
    std::snprintf(mLastError, sizeof(mLastError), "%s", text ? text : "");
}

bool CMcdsConfigRegs::takes_mcds_frequency(float frequency) { return mctrl_takes_mcds_frequency(frequency); }

bool CMcdsConfigRegs::set_mcds_frequency(float frequency)
{
    // A refused frequency leaves the stored one as it was.
    if (!takes_mcds_frequency(frequency)) return false;
    mMcdsFrequency = frequency;
    return true;
}

// Without a descriptor the model reports zero CPUs and zero POBs.
uint32_t CMcdsConfigRegs::get_num_cpu() const { return mDeviceDes ? mDeviceDes->num_cpus : 0; }
uint32_t CMcdsConfigRegs::get_num_pob() const { return mDeviceDes ? mDeviceDes->num_pobs : 0; }

// DISABLED is answered at once, since every unused block would match it. Outside the CPU pipeline
// range the SRI bus blocks are searched first (at most two, whatever get_num_bob_sri says), then
// the POBs; the first match wins.
int32_t CMcdsConfigRegs::get_ob_index(mctrl_opoint_et opoint, bool* is_pob_not_bob)
{
    if (opoint == MCTRL_OPOINT_DISABLED) return -1;
    if (!opointIsCpuPipeline(opoint)) {
        const uint32_t num_bob = std::min(get_num_bob_sri(), MCDS_MAX_NUM_BOB_SRI);
        for (uint32_t i = 0; i < num_bob; ++i) {
            mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
            get_bob_sri_opoint(i, &op);
            if (op == opoint) {
                if (is_pob_not_bob) *is_pob_not_bob = false;
                return static_cast<int32_t>(i);
            }
        }
    }
    // All six POB indexes are asked regardless of get_num_pob(); unused ones answer DISABLED and
    // match nothing.
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        get_pob_opoint(i, &op);
        if (op == opoint) {
            if (is_pob_not_bob) *is_pob_not_bob = true;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const mcr_watchp_info_st* CMcdsConfigRegs::get_watchp_info(mctrl_opoint_et opoint, uint32_t watchp_index)
{
    // The MCDS point takes indexes 0 to 15, every other point 0 to 7; the range is checked before
    // the back-end is asked.
    const uint32_t limit = opoint == MCTRL_OPOINT_MCDS ? MCR_WATCHP_PER_OB_MAX_NUM : MCR_WATCHP_PER_OB_MAX_NUM_HW;
    if (watchp_index >= limit) return nullptr;
    return mGetWatchpInfo(opoint, watchp_index);
}

bool CMcdsConfigRegs::check_device_type_matching(uint32_t device_type, bool is_minimcds) const
{
    // Without a descriptor the version is 0, which no rule below accepts.
    const uint32_t version = mDeviceDes ? static_cast<uint32_t>(mDeviceDes->mcds_version) : 0;
    // Same family: a full model needs a full version and a miniMCDS model a miniMCDS version; a
    // mix of the two is refused.
    if ((device_type & FAMILY_MASK) == (mDeviceType & FAMILY_MASK)) {
        if (!mIsMiniMcds && !is_minimcds) return version == 0x310 || version == 0x410 || version == 0x500 || version == 0x600;
        if (mIsMiniMcds && is_minimcds) return version == 0x320 || version == 0x420;
        return false;
    }
    // Another family: the model's version decides which families it can serve. Example: version
    // 0x310, device 0x101E9083, not mini: the masked 0x1E9083 is listed, so true. Only the exact
    // codes DEVICE_TYPE_TC2D5ED and DEVICE_TYPE_TC39X_A are excluded by the checks beside the
    // lists; other steps of those families pass.
    switch (version) {
    case 0x310:
        // The TC2D5ED step of the TC27x family has no first-generation model.
        return !is_minimcds && device_type != DEVICE_TYPE_TC2D5ED &&
               (familyIn(device_type, {0x200083, 0x1E9083, 0x1DA083, 0x1E8083}) ||
                device_type == DEVICE_TYPE_TC39X_A);
    case 0x410:
        return !is_minimcds && device_type != DEVICE_TYPE_TC39X_A &&
               familyIn(device_type, {0x20C083, 0x20A083, 0x208083, 0x205083});
    case 0x420:
        return is_minimcds && familyIn(device_type, {0x215083, 0x206083, 0x207083});
    case 0x320:
        // The TC29x is the part of the first generation with a miniMCDS of its own.
        return is_minimcds && familyIn(device_type, {0x1E9083});
    default:
        return false;
    }
}

// Each device kind owns a block of 16 versions, e.g. 0x415 is A2G_ED; anything outside these
// blocks is UNKNOWN.
mcds_device_type_t CMcdsConfigRegs::get_mcds_device_type() const
{
    const uint32_t version = mDeviceDes ? static_cast<uint32_t>(mDeviceDes->mcds_version) : 0;
    if (version >= 0x310 && version <= 0x31F) return MCDS_DEVICE_TYPE_A1G_ED;
    if (version >= 0x320 && version <= 0x32F) return MCDS_DEVICE_TYPE_A1G_MM;
    if (version >= 0x410 && version <= 0x41F) return MCDS_DEVICE_TYPE_A2G_ED;
    if (version >= 0x420 && version <= 0x42F) return MCDS_DEVICE_TYPE_A2G_MM;
    if (version >= 0x500 && version <= 0x50F) return MCDS_DEVICE_TYPE_A3G;
    if (version >= 0x600 && version <= 0x60F) return MCDS_DEVICE_TYPE_RC1;
    return MCDS_DEVICE_TYPE_UNKNOWN;
}

// The array is static: a second call overwrites what the first returned. At most 6 POB, 2 SRI and
// 1 SPB entries are gathered, and the lambda sorts them by descending numeric value.
uint32_t CMcdsConfigRegs::get_active_opoints(const mctrl_opoint_et** opoint_array)
{
    static mctrl_opoint_et active[16];
    std::memset(active, 0, sizeof(active));
    uint32_t count = 0;
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        get_pob_opoint(i, &op);
        if (op != MCTRL_OPOINT_DISABLED) active[count++] = op;
    }
    const uint32_t num_bob = std::min(get_num_bob_sri(), MCDS_MAX_NUM_BOB_SRI);
    for (uint32_t i = 0; i < num_bob; ++i) {
        mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
        get_bob_sri_opoint(i, &op);
        if (op != MCTRL_OPOINT_DISABLED) active[count++] = op;
    }
    if (get_num_bob_spb() != 0) {
        mctrl_dienc_et dcu = MCTRL_DIENC_DISABLED;
        // The SPB DCU is asked only for descriptors with aurix_gen up to 2; for later ones it
        // stays DISABLED and only the data trace can mark SPB active.
        if (mDeviceDes && static_cast<uint32_t>(mDeviceDes->aurix_gen) <= 2) get_bob_spb_dcu(&dcu);
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        get_bob_spb_dtu_ctrl(&dtu);
        // The DTU record is initialised before the get because a model whose getter writes nothing
        // would otherwise leave it unset.
        if (dcu != MCTRL_DIENC_DISABLED || dtu.tq.obdtm != MCTRL_OBDTM_DISABLED) active[count++] = MCTRL_OPOINT_SPB;
    }
    std::sort(active, active + count, [](mctrl_opoint_et a, mctrl_opoint_et b) {
        return static_cast<unsigned>(a) > static_cast<unsigned>(b);
    });
    if (opoint_array) *opoint_array = active;
    return count;
}

// Moves a POB's observation to another index: trigger, DCU and data-trace settings are copied,
// then the source point is set DISABLED. The target's own opoint is not set here.
void CMcdsConfigRegs::mCopyPobConfig(uint32_t pob_index_src, uint32_t pob_index_tgt)
{
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    get_pob_ptu_ctrl(pob_index_src, &ptu);
    set_pob_ptu_ctrl(pob_index_tgt, &ptu);
    set_pob_dcu(pob_index_tgt, get_pob_dcu(pob_index_src));
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    get_pob_dtu_ctrl(pob_index_src, &dtu);
    set_pob_dtu_ctrl(pob_index_tgt, &dtu);
    set_pob_opoint(pob_index_src, MCTRL_OPOINT_DISABLED);
}

// Reads the time-stamp slot s at p.s + a. The trigger part is WATCHPOINT when wp is, and with wp
// DISABLED it is COND_4DT for s = 0, TIMESTAMP for s = p.s_code and COMPLEX otherwise. Example: wp
// DISABLED, s = 0, mcx TRACE_REC gives COND_4DT, then TRACE_REC.
void CMcdsConfigRegs::mPtuIpTrigAction(const uint32_t* r, const mcr_trace::PtuRegs& p, uint32_t a, mctrl_tgact_et wp,
                                       mctrl_tgact_et mcx, mctrl_opoint_et op, char* buf, pelra_ptu_ctrl_st* ptu)
{
    const uint32_t s = mcr_trace::slotGet(r, static_cast<uint16_t>(p.s + a), 0);
    mctrl_tgact_et trig = MCTRL_TGACT_COMPLEX;
    if (wp == MCTRL_TGACT_WATCHPOINT) trig = MCTRL_TGACT_WATCHPOINT;
    else if (wp == MCTRL_TGACT_DISABLED) trig = s == 0 ? MCTRL_TGACT_COND_4DT : s == p.s_code ? MCTRL_TGACT_TIMESTAMP
                                                                                              : MCTRL_TGACT_COMPLEX;
    mctrl_tgact_et tgact = mGetTgactFromTrigWpMcx(trig, wp, mcx);
    // A combined WATCHPOINT with the slot at p.s_code becomes WP_WITH_TS; any other nonzero slot
    // makes it COMPLEX.
    if (tgact == MCTRL_TGACT_WATCHPOINT) {
        if (s == p.s_code) tgact = MCTRL_TGACT_WP_WITH_TS;
        else if (s != 0) tgact = MCTRL_TGACT_COMPLEX;
    }
    ptu->tgact = tgact;
    // ptu->tgact is already stored, so a point without record 6 still gets its action.
    mcr_watchp_info_st* rec = mGetWatchpInfo(op, 6);
    if (rec == nullptr) return;
    if (mcr_trace::watchpShown(tgact)) mPrintCtrlTrigIp(buf, ptu->statecdtn_ip_tg, &ptu->ar_ip_tg);
    mSetTrigWatchp(rec, tgact, op, "Trig CPU IP", buf);
}

void CMcdsConfigRegs::mPobDtuTrigWatchp(mctrl_opoint_et op, char* buf, const pelra_dtu_ctrl_trig_st* ct)
{
    // Record 7 of the point holds its data trigger; the trigger-bus point prints the comparison
    // directly, the CPU points through mPrintCtrlTrigData with a 64-bit width.
    mcr_watchp_info_st* w = mGetWatchpInfo(op, 7);
    if (w == nullptr) return;
    const bool otgb = op == MCTRL_OPOINT_OTGB;
    if (mcr_trace::watchpShown(ct->tgact)) {
        if (otgb) mctrl_data_comp_string_printf(buf, 32, &ct->dr, 127, 127);
        else mPrintCtrlTrigData(buf, ct, 64);
    }
    mSetTrigWatchp(w, ct->tgact, op, otgb ? "Trig OTGB" : "Trig CPU Data", buf);
}

void CMcdsConfigRegs::mDelayWatchp(const mctrl_trg_delay_ctrl_st& d, char* buf)
{
    // Record 3 of the MCDS is cleared with its index kept; a disabled delay leaves it empty.
    mcr_watchp_info_st* w = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 3);
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    if (d.mctrl_delay == MCTRL_DELAYED_TRG_DIS) return;
    w->opoint = MCTRL_OPOINT_MCDS;
    w->oper = "Trig Delayed";
    w->info = MCR_WATCHP_INFO_TRIGGER_TRACE_DELAYED;
    // A clock-counted delay reads as ticks, every other mode as iterations.
    std::snprintf(buf, MCDS_STRLEN_COMMENT,
                  d.mctrl_delay == MCTRL_DELAYED_TRG_CLK ? "Delayed (%u ticks) Trigger Trace Recording"
                                                         : "Delayed (%u iterations) Trigger Trace Recording",
                  static_cast<unsigned>(d.delay));
    w->comment = buf;
}

// The index survives the clear. Only TRACE_REC, WATCHPOINT and WP_WITH_TS fill the record; for any
// other action it stays cleared. Only TRACE_REC sets an info kind, the other two keep the cleared
// value.
void CMcdsConfigRegs::mSetTrigWatchp(mcr_watchp_info_st* w, mctrl_tgact_et tgact, mctrl_opoint_et op,
                                          const char* oper, const char* comment)
{
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    if (tgact != MCTRL_TGACT_TRACE_REC && tgact != MCTRL_TGACT_WATCHPOINT && tgact != MCTRL_TGACT_WP_WITH_TS) return;
    w->opoint = op;
    w->oper = oper;
    w->comment = comment;
    if (tgact == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

// ---------------------------------------------------------------------------
// Configuration records
// ---------------------------------------------------------------------------

bool CMcdsConfigRegs::get_mcdsconfig(orvo_crsv_et crsv, const orvo_mcdsc_st** mcdsc, const orvo_mcdsc_st** cleanup)
{
    *mcdsc = nullptr;
    // The sequence is built aside first, so that a refused start variant leaves the
    // records handed out before untouched.
    static uint32_t seq_addr[ORVO_MCDSC_MAX_NUM_REG];
    // n carries the capacity into the sequence call and the count out of it.
    static uint32_t seq_value[ORVO_MCDSC_MAX_NUM_REG];
    static const char* seq_name[ORVO_MCDSC_MAX_NUM_REG];
    uint16_t n = ORVO_MCDSC_MAX_NUM_REG;
    // Cleared first so that a text set by the sequence call is told apart from a stale one.
    mLastError[0] = '\0';
    get_config_reg_sequence(seq_addr, seq_value, seq_name, &n, crsv);
    // No register, or more than fit, refuses the variant; a reason the back-end gave is kept, else
    // the generic text is set.
    if (n == 0 || n > ORVO_MCDSC_MAX_NUM_REG) {
        if (mLastError[0] == '\0') mSetLastError(MCR_TXT_CRSV_NOT_SERVED);
        return false;
    }
    // Addresses go to d[0..n) and values first to d[MAX..MAX+n) with vsi = MAX; compactize then
    // moves the values right after the addresses. Example n = 3: values land in d[3..6) and vsi
    // becomes 3.
    std::memset(&mMcdsc, 0, sizeof(mMcdsc));
    mMcdsc.hdr.mcds_device = static_cast<uint32_t>(get_mcds_device_type());
    mMcdsc.hdr.device_type = get_device_type();
    mMcdsc.hdr.crsv = static_cast<uint32_t>(crsv);
    mMcdsc.hdr.vsi = ORVO_MCDSC_MAX_NUM_REG;
    mMcdsc.hdr.num_reg = n;
    std::memcpy(mMcdsc.d, seq_addr, n * sizeof(uint32_t));
    std::memcpy(mMcdsc.d + ORVO_MCDSC_MAX_NUM_REG, seq_value, n * sizeof(uint32_t));
    orvo_mcdsc_compactize(&mMcdsc);
    *mcdsc = &mMcdsc;

    // The cleanup record is built only when asked for; its count is clamped to the record's
    // capacity.
    if (cleanup != nullptr) {
        std::memset(&mCleanup, 0, sizeof(mCleanup));
        mCleanup.hdr.mcds_device = mMcdsc.hdr.mcds_device;
        mCleanup.hdr.device_type = mMcdsc.hdr.device_type;
        mCleanup.hdr.crsv = ORVO_CRSV_CLEANUP;
        mCleanup.hdr.vsi = ORVO_MCDSC_MAX_NUM_REG;
        uint32_t num = ORVO_MCDSC_MAX_NUM_REG;
        get_cleanup_sequence(mCleanup.d, mCleanup.d + ORVO_MCDSC_MAX_NUM_REG, &num);
        mCleanup.hdr.num_reg = std::min<uint32_t>(num, ORVO_MCDSC_MAX_NUM_REG);
        orvo_mcdsc_compactize(&mCleanup);
        *cleanup = &mCleanup;
    }
    return true;
}

// Both counts are widened to 64 bits so that vsi + num_reg cannot wrap around before it is
// compared.
const char* mcr_check_mcdsc_bounds(const orvo_mcdsc_st* mcdsc)
{
    if (mcdsc == nullptr) return "No configuration record given";
    const uint64_t num_reg = mcdsc->hdr.num_reg;
    const uint64_t vsi = mcdsc->hdr.vsi;
    if (num_reg > ORVO_MCDSC_MAX_NUM_REG) return "Configuration record holds more than 1500 registers";
    if (vsi + num_reg > ORVO_MCDSC_NUM_WORDS) return "Configuration record values lie outside the record";
    return nullptr;
}

ORVO_API uint32_t orvo_mcdsc_size(const orvo_mcdsc_st* mcdsc)
{
    if (mcr_check_mcdsc_bounds(mcdsc) != nullptr) return 0;
    // Size in bytes, four per word. Example: vsi = 3 and num_reg = 3 give (3 + 3 + 8) * 4 = 56; a
    // record failing the bounds check gives 0.
    return (mcdsc->hdr.vsi + mcdsc->hdr.num_reg + 8) * 4;
}

ORVO_API uint32_t orvo_mcdsc_compactize(orvo_mcdsc_st* mcdsc)
{
    if (mcr_check_mcdsc_bounds(mcdsc) != nullptr) return 0;
    const uint32_t num_reg = mcdsc->hdr.num_reg;
    if (mcdsc->hdr.vsi != num_reg) {
        // memmove, because the value block and its new place may overlap; a record already compact
        // is left as it is.
        std::memmove(mcdsc->d + num_reg, mcdsc->d + mcdsc->hdr.vsi, num_reg * sizeof(uint32_t));
        mcdsc->hdr.vsi = num_reg;
    }
    return orvo_mcdsc_size(mcdsc);
}

bool mcr_backend_available(uint32_t mcds_version)
{
    switch (mcds_version) {
    // The versions served here match the cases mcr_init_with_mcdsc dispatches on.
    case 0x310: case 0x320: case 0x410: case 0x420: case 0x500: case 0x600: return true;
    default: return false;
    }
}

namespace {
// MCDS version of the back-end a record asks for: the miniMCDS descriptor for the miniMCDS
// device codes, else the full one.
uint32_t mcdscBackendVersion(const orvo_mcdsc_st* mcdsc)
{
    // The two miniMCDS device kinds look up the miniMCDS descriptor; every other kind, unknown
    // ones included, the full descriptor. No descriptor gives version 0.
    const uint32_t mcds_device = mcdsc->hdr.mcds_device;
    const bool mini = mcds_device == MCDS_DEVICE_TYPE_A1G_MM || mcds_device == MCDS_DEVICE_TYPE_A2G_MM;
    const uint32_t device_type = mcdsc->hdr.device_type;
    const mcds_device_des_t* des = mini ? mcds_get_device_des_minimcds(device_type) : mcds_get_device_des(device_type);
    return des ? static_cast<uint32_t>(des->mcds_version) : 0;
}
}  // namespace

// The refused index is preset to none so that every refusal but the instance check answers with
// it. Checks run in order: bounds, the two excluded device codes, a back-end for the version, then
// the register addresses.
orvo_return_et mcr_check_mcdsc(const orvo_mcdsc_st* mcdsc, const char** error_text, uint32_t* refused_reg)
{
    if (refused_reg) *refused_reg = MCR_NO_REFUSED_REG;
    auto refuse = [error_text](const char* text) {
        if (error_text) *error_text = text;
        return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    };
    if (const char* bounds = mcr_check_mcdsc_bounds(mcdsc)) return refuse(bounds);
    const uint32_t device_type = mcdsc->hdr.device_type;
    if (device_type == DEVICE_TYPE_TC39X_A) return refuse("TC39x A-step not supported anymore by this library version");
    if (device_type == DEVICE_TYPE_TC2D5ED) return refuse("Device not supported");
    const uint32_t version = mcdscBackendVersion(mcdsc);
    if (!mcr_backend_available(version)) return refuse("Device not supported");
    if (version == 0x500 || version == 0x600) {
        // The model of such a device holds the registers of an instance it lacks, but never
        // writes them to the device: a record holding them describes a configuration the
        // device cannot have, and its model's records and files would lose them.
        const mcds_device_des_t* des = mcds_get_device_des(device_type);
        // Only the addresses d[0..num_reg) are checked; the first register of a lacking instance
        // is the one reported.
        for (uint32_t i = 0; i < mcdsc->hdr.num_reg; ++i) {
            if (!CMcdsConfigRegsA3gRc1::is_reg_of_lacking_instance(des, mcdsc->d[i])) continue;
            if (refused_reg) *refused_reg = i;
            return refuse(MCR_TXT_REG_OF_LACKING_INSTANCE);
        }
    }
    // Success also clears *error_text, so a caller's earlier text does not linger.
    if (error_text) *error_text = nullptr;
    return ORVO_RET_SUCCESS;
}

orvo_return_et mcr_init_with_mcdsc(const orvo_mcdsc_st* mcdsc, const char** error_text)
{
    // The record is checked before any factory runs, so a refusal leaves Mcr untouched.
    const orvo_return_et checked = mcr_check_mcdsc(mcdsc, error_text);
    if (checked != ORVO_RET_SUCCESS) return checked;

    CMcdsConfigRegs** mcr = nullptr;
    switch (mcdscBackendVersion(mcdsc)) {
    case 0x310: mcr = mcr_set_to_a1g(); break;
    case 0x410: mcr = mcr_set_to_a2g(); break;
    case 0x320:
    case 0x420: mcr = mcr_set_to_mm(); break;
    case 0x500: mcr = mcr_set_to_a3g(); break;
    case 0x600: mcr = mcr_set_to_rc1(); break;
    default: break;
    }
    if (mcr == nullptr) {
        if (error_text) *error_text = "Device not supported";
        return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    }
    // The factory returns &Mcr even when new failed, so a null model is told apart from an unknown
    // version.
    if (*mcr == nullptr) {
        if (error_text) *error_text = "Out of memory";
        return ORVO_RET_UNKNOWN_ERROR;
    }
    CMcdsConfigRegs* m = *mcr;
    // Order matters: init sets device and descriptor, init_regs brings the image to reset,
    // set_regs loads the record, and update_derived_data works from the loaded registers. Values
    // are read at d + vsi, so compact and non-compact records both load; single refused registers
    // are not reported.
    m->init(mcdsc->hdr.device_type);
    m->init_regs();
    m->set_regs(mcdsc->d, mcdsc->d + mcdsc->hdr.vsi, static_cast<uint16_t>(mcdsc->hdr.num_reg), nullptr);
    m->update_derived_data();
    return ORVO_RET_SUCCESS;
}

// ---------------------------------------------------------------------------
// Factories of the first and second generation
// ---------------------------------------------------------------------------

namespace {
template <class T>
CMcdsConfigRegs** mcrSetTo()
{
    // The old model is deleted and Mcr nulled before new, so a failed nothrow allocation leaves
    // Mcr null rather than pointing to freed memory.
    delete Mcr;
    Mcr = nullptr;
    Mcr = new (std::nothrow) T();
    return &Mcr;
}
}  // namespace

CMcdsConfigRegs** mcr_set_to_a1g() { return mcrSetTo<CMcdsConfigRegsA1g>(); }
CMcdsConfigRegs** mcr_set_to_a2g() { return mcrSetTo<CMcdsConfigRegsA2g>(); }

namespace mcr_internal {
// Names of the nine record-buffer fill positions, five counted from FIFOBOT and four from FIFOTOP,
// for use by the back-ends.
const char* const EMEM_FILL_NAMES[9] = {
    "EMEM @FIFOBOT",     "EMEM @FIFOBOT+4",   "EMEM @FIFOBOT+8",   "EMEM @FIFOBOT+12", "EMEM @FIFOBOT+16",
    "EMEM @FIFOTOP-127", "EMEM @FIFOTOP-95", "EMEM @FIFOTOP-63", "EMEM @FIFOTOP-31",
};
// One name per CPU index 0 to 5, matching MCDS_MAX_NUM_POB.
const char* const CPU_OCS_NAMES[6] = {"CPU0_OCS", "CPU1_OCS", "CPU2_OCS", "CPU3_OCS", "CPU4_OCS", "CPU5_OCS"};
}  // namespace mcr_internal
