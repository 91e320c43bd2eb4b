// Configurator library: frame (version, initialisation, usage checks, error text),
// observation points, record buffer, time stamps, registers and configuration records.
#include "orvo_lib_configurator.h"

#include <cstring>
#include <new>

#include "mcds_config_regs.h"
#include "orvo_lib_configurator_internal.h"
#include "orvo_lib_configurator_read_back.h"
#include "orvo_version.h"
#include "reg_name.h"

const orvo_version_st PelraVersion = {{ORVO_PELRA_VERSION_MAJOR, ORVO_PELRA_VERSION_MINOR, ORVO_PELRA_VERSION_PATCH}};
const char* PelraErrorStr = nullptr;

using namespace pelra_frame;

namespace {
// The interface version is the major version, also the number in the shared object name.
constexpr uint8_t PELRA_INTERFACE_VERSION = ORVO_PELRA_VERSION_MAJOR;
constexpr uint32_t DEVICE_TYPE_TC39X_A = 0x10205083;
constexpr uint32_t DEVICE_TYPE_TC2D5ED = 0x101DA083;
constexpr uint32_t DEVICE_TYPE_TC29X = 0x001E9083;

const char* const TXT_INIT_FIRST = "Call pelra_init() first";
const char* const TXT_SETUP_FIRST = "Call pelra_setup_opoint() first";
}  // namespace

bool pelraFunctionUsageCheckMcr()
{
    if (Mcr != nullptr) return true;
    PelraErrorStr = TXT_INIT_FIRST;
    return false;
}

bool pelraFunctionUsageCheckOpoint(mctrl_opoint_et opoint, uint32_t* oi, bool* is_pob_not_bob)
{
    bool is_pob = false;
    const int32_t index = Mcr->get_ob_index(opoint, &is_pob);
    if (static_cast<uint32_t>(index) > 99) {
        PelraErrorStr = TXT_SETUP_FIRST;
        return false;
    }
    if (oi) *oi = static_cast<uint32_t>(index);
    if (is_pob_not_bob) *is_pob_not_bob = is_pob;
    return true;
}

namespace pelra_frame {
CConfigurationAside* CConfigurationAside::sInnermost = nullptr;

CConfigurationAside::CConfigurationAside() : mPrevious(Mcr), mOuter(sInnermost)
{
    Mcr = nullptr;
    sInnermost = this;
}

CConfigurationAside::~CConfigurationAside()
{
    sInnermost = mOuter;
    if (mKept) return;
    delete Mcr;
    Mcr = mPrevious;
    // The names built meanwhile go with this object.
    if (mNamesReplaced) RegName.swap(mPreviousNames);
}

void CConfigurationAside::keep()
{
    delete mPrevious;
    mPrevious = nullptr;
    mKept = true;
    // Names an outer aside must still be able to put back.
    if (mNamesReplaced && mOuter != nullptr && !mOuter->mNamesReplaced) {
        mOuter->mPreviousNames.swap(mPreviousNames);
        mOuter->mNamesReplaced = true;
    }
}

bool setNames(uint32_t device_type)
{
    // 0 keeps the names loaded, and so does a device whose names are loaded already.
    CRegName names;
    try {
        if (device_type == 0 || !RegName.load_aside(device_type, &names)) return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
    RegName.swap(names);
    CConfigurationAside* aside = CConfigurationAside::sInnermost;
    if (aside != nullptr && !aside->mNamesReplaced) {
        aside->mPreviousNames.swap(names);
        aside->mNamesReplaced = true;
    }
    return true;  // names now holds what was replaced and is released here
}
}  // namespace pelra_frame

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

ORVO_API const orvo_version_st* pelra_lib_version(void) { return &PelraVersion; }

ORVO_API const char* pelra_get_error(void) { return PelraErrorStr; }

ORVO_API orvo_return_et pelra_lib_init(uint8_t version_major)
{
    if (version_major != PELRA_INTERFACE_VERSION)
        return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Requested lib version not supported by lib implementation");
    return succeed();
}

namespace {
// Drops the model and refuses the device: after such a refusal every guarded call answers
// "Call pelra_init() first", so that a host that missed the refusal cannot go on configuring
// and saving the device before unnoticed.
orvo_return_et refuseDevice(const char* text)
{
    delete Mcr;
    Mcr = nullptr;
    return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, text);
}
}  // namespace

ORVO_API orvo_return_et pelra_init(uint32_t device_type)
{
    if (device_type == DEVICE_TYPE_TC39X_A)
        return refuseDevice("TC39x A-step not supported anymore by this library version");

    // The descriptor lookups answer the "Unknown" descriptor (version 0) for codes they
    // do not hold, so every code can be asked.
    CMcdsConfigRegs** (*factory)() = nullptr;
    const uint32_t version = mcds_get_version(device_type, false);
    const uint32_t version_mm = mcds_get_version(device_type, true);
    if (device_type == DEVICE_TYPE_TC2D5ED) {
        factory = nullptr;
    } else if (version == 0x310 || version == 0x410 || version == 0x500) {
        if (mcr_backend_available(version))
            factory = version == 0x310 ? mcr_set_to_a1g : (version == 0x410 ? mcr_set_to_a2g : mcr_set_to_a3g);
    } else if (version_mm == 0x320 || version_mm == 0x420) {
        if (mcr_backend_available(version_mm)) factory = mcr_set_to_mm;
    }
    if (factory == nullptr) return refuseDevice("Device not supported");

    // The new model is built aside: a call that finds no memory keeps the model there was.
    CConfigurationAside aside;
    CMcdsConfigRegs** mcr = factory();
    if (mcr == nullptr || *mcr == nullptr) return failNoMemory();
    const uint32_t init_type = device_type == MCDS_DEVICE_TYPE_A1G_MM ? DEVICE_TYPE_TC29X : device_type;
    Mcr->init(init_type);
    Mcr->init_regs();
    if (!setNames(init_type)) return failNoMemory();  // trigger-bus registers are found by name
    for (uint32_t i = 0; i < Mcr->get_num_pob(); ++i) Mcr->set_pob_opoint(i, MCTRL_OPOINT_DISABLED);
    aside.keep();
    return succeed();
}

// ---------------------------------------------------------------------------
// Observation points
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_setup_opoint(mctrl_opoint_et opoint)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (Mcr->get_read_only()) return fail(ORVO_RET_FUNCTION_FAILED, "Configuration is read only");
    if (opoint == MCTRL_OPOINT_DISABLED)
        return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "opoint value not supported");
    PelraErrorStr = "Setup function was already called for this opoint";
    if (opoint == MCTRL_OPOINT_SPB && Mcr->get_num_bob_spb() == 1) {
        mctrl_dienc_et dcu = MCTRL_DIENC_DISABLED;
        if (isFirstOrSecondGeneration()) Mcr->get_bob_spb_dcu(&dcu);
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        Mcr->get_bob_spb_dtu_ctrl(&dtu);
        if (dcu != MCTRL_DIENC_DISABLED || dtu.tq.obdtm != MCTRL_OBDTM_DISABLED) return ORVO_RET_FUNCTION_USED_WRONGLY;
        if (isFirstOrSecondGeneration()) Mcr->set_bob_spb_dcu(MCTRL_DIENC_ENABLED);
        pelra_dtu_ctrl_st_init(&dtu);
        dtu.tq.obdtm = MCTRL_OBDTM_ADRW;
        Mcr->set_bob_spb_dtu_ctrl(&dtu);
        return succeed();
    }
    if (Mcr->get_ob_index(opoint, nullptr) >= 0) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (!Mcr->allocate_ob(opoint))
        return fail(ORVO_RET_FUNCTION_FAILED, "No unused observation block available for this opoint");
    return succeed();
}

ORVO_API orvo_return_et pelra_release_opoint(mctrl_opoint_et opoint)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (opoint == MCTRL_OPOINT_SPB && Mcr->get_num_bob_spb() == 1) {
        if (isFirstOrSecondGeneration()) Mcr->set_bob_spb_dcu(MCTRL_DIENC_DISABLED);
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        Mcr->set_bob_spb_dtu_ctrl(&dtu);
        return succeed();
    }
    bool is_pob = false;
    const int32_t index = Mcr->get_ob_index(opoint, &is_pob);
    if (index >= 0) {
        if (is_pob)
            Mcr->set_pob_opoint(static_cast<uint32_t>(index), MCTRL_OPOINT_DISABLED);
        else
            Mcr->set_bob_sri_opoint(static_cast<uint32_t>(index), MCTRL_OPOINT_DISABLED);
    }
    return succeed();
}

ORVO_API uint32_t pelra_get_active_opoints(const mctrl_opoint_et** opoint_array)
{
    if (Mcr == nullptr) {
        static const mctrl_opoint_et none[1] = {MCTRL_OPOINT_DISABLED};
        if (opoint_array) *opoint_array = none;
        return 0;
    }
    return Mcr->get_active_opoints(opoint_array);
}

// ---------------------------------------------------------------------------
// Record buffer and time stamps
// ---------------------------------------------------------------------------

namespace pelra_frame {
bool setRecbuf(const mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    // The mode is a plain 32-bit number to a C host. Only the modes of the set can be
    // encoded and read back: every generation refuses the others before anything changes.
    uint32_t mode;
    std::memcpy(&mode, &recbuf_ctrl->mctrl_recbuf, sizeof(mode));
    if (mode > MCTRL_RECBUF_FIFO_IFSD && mode != MCTRL_RECBUF_COMPLEX) {
        fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "mctrl_recbuf value not supported");
        return false;
    }
    Mcr->clear_setting_refusal();
    Mcr->set_recbuf(recbuf_ctrl);
    if (const char* why = Mcr->get_setting_refusal()) {
        fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, why);
        return false;
    }
    return true;
}
}  // namespace pelra_frame

ORVO_API orvo_return_et pelra_set_recbuf(const mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (recbuf_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (readsAlready(*recbuf_ctrl, readRecbuf)) return succeed();
    if (!setRecbuf(recbuf_ctrl)) return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    return succeed();
}

ORVO_API orvo_return_et pelra_get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (recbuf_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    readRecbuf(recbuf_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_set_mcx_time(mctrl_time_et ctrl_time)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (readsAlready(ctrl_time, [](mctrl_time_et* now) { return *now = Mcr->get_mcx_time(), true; })) return succeed();
    Mcr->set_mcx_time(ctrl_time);
    return succeed();
}

ORVO_API orvo_return_et pelra_get_mcx_time(mctrl_time_et* ctrl_time)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (ctrl_time == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    *ctrl_time = Mcr->get_mcx_time();
    return succeed();
}

// ---------------------------------------------------------------------------
// Registers by address
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_set_reg(uint32_t addr, uint32_t value)
{
    PelraErrorStr = nullptr;
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (!Mcr->set_reg(addr, value)) return fail(ORVO_RET_FUNCTION_FAILED, "Register does not exist");
    return succeed();
}

ORVO_API orvo_return_et pelra_get_reg(uint32_t addr, uint32_t* value)
{
    PelraErrorStr = nullptr;
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (value == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!Mcr->get_reg(addr, value)) return fail(ORVO_RET_FUNCTION_FAILED, "Register does not exist");
    return succeed();
}

// ---------------------------------------------------------------------------
// Configuration records
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_get_mcdsconfig(orvo_crsv_et crsv, const orvo_mcdsc_st** mcdsc,
                                             const orvo_mcdsc_st** cleanup)
{
    if (mcdsc == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    *mcdsc = nullptr;
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (!Mcr->get_mcdsconfig(crsv, mcdsc, cleanup)) {
        // The model names why its image cannot become a sequence; a start variant it does
        // not serve keeps the plain answer.
        const char* why = Mcr->get_last_error();
        if (why[0] == '\0' || std::strcmp(why, MCR_TXT_CRSV_NOT_SERVED) == 0) why = "crsv value not supported";
        return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, why);
    }
    return succeed();
}

ORVO_API orvo_return_et pelra_set_mcdsconfig(const orvo_mcdsc_st* mcdsc)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    const char* text = nullptr;
    orvo_return_et ret = mcr_check_mcdsc(mcdsc, &text);
    if (ret != ORVO_RET_SUCCESS) return fail(ret, text);  // the old model stays, with its names
    CConfigurationAside aside;
    // The record's trigger-bus registers, and every trigger-bus setting after it, are
    // found by the register names of the record's own device, not of the one before.
    if (!setNames(mcdsc->hdr.device_type)) return failNoMemory();
    ret = mcr_init_with_mcdsc(mcdsc, &text);
    if (ret != ORVO_RET_SUCCESS) return fail(ret, text);
    aside.keep();
    return succeed();
}
