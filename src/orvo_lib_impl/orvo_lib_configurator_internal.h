// Frame of the configurator's exported functions: the library's globals and the two
// usage checks that guard the functions.
#pragma once

#include <cstdint>

#include "mcds_config_regs.h"
#include "orvo_lib_configurator.h"
#include "reg_name.h"

extern const orvo_version_st PelraVersion;
// Text of the last failed call; null when the last call that touches it succeeded.
extern const char* PelraErrorStr;

// True when a model exists; otherwise sets "Call pelra_init() first".
bool pelraFunctionUsageCheckMcr();
// True when a block observes the point (its index and kind go to *oi and
// *is_pob_not_bob); otherwise sets "Call pelra_setup_opoint() first".
bool pelraFunctionUsageCheckOpoint(mctrl_opoint_et opoint, uint32_t* oi, bool* is_pob_not_bob);

// Answers of the exported functions and checks they share.
namespace pelra_frame {
// Error text of a null pointer argument.
inline constexpr const char* TXT_NO_POINTER = "Null pointer argument not allowed";
// Error text of a call that found no memory (ORVO_RET_UNKNOWN_ERROR): it changed nothing.
inline constexpr const char* TXT_NO_MEMORY = "Out of memory";

// Stores the error text and answers code.
inline orvo_return_et fail(orvo_return_et code, const char* text)
{
    PelraErrorStr = text;
    return code;
}

// The refusal of a call that found no memory.
inline orvo_return_et failNoMemory() { return fail(ORVO_RET_UNKNOWN_ERROR, TXT_NO_MEMORY); }

// Clears the error text and answers success.
inline orvo_return_et succeed()
{
    PelraErrorStr = nullptr;
    return ORVO_RET_SUCCESS;
}

// The library's configuration (the model Mcr and the chip register names of RegName) put
// aside while a call builds a new one: Mcr is null meanwhile, so that the factories release
// nothing, and register names that a call in the aside replaces (setNames) are kept here.
// Unless the call keeps the new configuration, the destructor releases whatever was built and
// puts the previous configuration back without needing memory, so that a refused call, also
// one that found no memory, changes nothing. Asides nest (pelra_init inside a JSON load): an
// inner one that keeps hands the names it holds to the outer one.
class CConfigurationAside {
public:
    CConfigurationAside();
    ~CConfigurationAside();
    CConfigurationAside(const CConfigurationAside&) = delete;
    CConfigurationAside& operator=(const CConfigurationAside&) = delete;

    // The new configuration stays; the previous model and names are released.
    void keep();

private:
    friend bool setNames(uint32_t device_type);

    CMcdsConfigRegs* mPrevious;
    CRegName mPreviousNames;         // the names in use before, once a call here replaced them
    bool mNamesReplaced = false;
    bool mKept = false;
    CConfigurationAside* mOuter;     // the aside this one was made in, or null
    static CConfigurationAside* sInnermost;
};

// Makes the chip register names of a device the library's (RegName; 0 keeps the names
// loaded). The names in use before go to the innermost CConfigurationAside, which puts them
// back unless its call keeps the new configuration; without an aside they are released. False,
// with nothing changed, when the names found no memory.
bool setNames(uint32_t device_type);

// Applies a record-buffer request to the model (a model must exist): true when it was
// taken; otherwise the model is unchanged and the error text says why (the answer is then
// ORVO_RET_PARAM_VALUE_NOT_SUPPORTED).
bool setRecbuf(const mctrl_recbuf_ctrl_st* recbuf_ctrl);

// The record-buffer setting as pelra_get_recbuf reads it (a model must exist); true.
inline bool readRecbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    Mcr->get_recbuf(recbuf_ctrl);
    return true;
}

// Whether the model is of the first or the second generation (a model must exist).
inline bool isFirstOrSecondGeneration()
{
    const mcds_device_des_t* des = Mcr->get_device_des();
    return des != nullptr && static_cast<uint32_t>(des->aurix_gen) <= 2;
}
}  // namespace pelra_frame
