// Helpers shared by the first- and second-generation back-ends (not part of the
// model's interface).
#pragma once

#include <cstdint>

#include "mcds_config_regs.h"

namespace mcr_internal {

// Bounded writer of a register write sequence: appending beyond the capacity is
// recorded as an overflow, never written.
struct SeqWriter {
    uint32_t* addr;
    uint32_t* value;
    const char** name;
    uint32_t capacity;
    uint32_t count;
    bool overflow;

    void add(uint32_t a, uint32_t v, const char* n)
    {
        if (count >= capacity) {
            overflow = true;
            return;
        }
        addr[count] = a;
        value[count] = v;
        if (name) name[count] = n;
        ++count;
    }
    uint32_t room() const { return capacity > count ? capacity - count : 0; }
};

// Most entries the trigger-bus part appends to a write sequence and to a cleanup.
constexpr uint32_t OTGB_MAX_SEQUENCE_ENTRIES = 42;
constexpr uint32_t OTGB_MAX_CLEANUP_ENTRIES = 28;

// Fixed addresses of the device outside the trace unit.
constexpr uint32_t ADDR_CBS_OEC = 0xF0000478;
constexpr uint32_t ADDR_CBS_OCNTRL = 0xF000047C;
constexpr uint32_t ADDR_CBS_TRMC = 0xF000043C;
constexpr uint32_t ADDR_CBS_TLC = 0xF0000490;
constexpr uint32_t ADDR_CBS_TL1ST = 0xF0000494;
constexpr uint32_t ADDR_CPU0_TR0EVT = 0xF881F000;
constexpr uint32_t ADDR_CPU0_DBGSR = 0xF881FD00;

// OCDS enable pattern, written into CBS_OEC as first, second, first, second.
constexpr uint32_t OCDS_ENABLE_PATTERN_FIRST = 0xA1;
constexpr uint32_t OCDS_ENABLE_PATTERN_SECOND = 0x5E;

// Session identity written into MCDS_SESSIDL and MCDS_SESSIDH.
constexpr uint32_t SESSION_ID_LOW = 0x4F52564F;   // "ORVO"
constexpr uint32_t SESSION_ID_HIGH = 0x43464731;  // "CFG1"

// Offsets of the EMEM control registers from the EMEM SFR base.
constexpr uint32_t EMEM_CLC = 0x00;
constexpr uint32_t EMEM_TILECONFIG = 0x20;
constexpr uint32_t EMEM_TILECT = 0x28;
constexpr uint32_t EMEM_SBRCTR = 0x34;
constexpr uint32_t EMEM_TILECONFIGXM = 0x40;

// Never-configured mark of MCDS_FIFOTOP.
constexpr uint32_t FIFOTOP_NOT_CONFIGURED = 0xEFEFEFEF;

inline bool opointIsCpu(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    return v >= 192 && v <= 239;
}

inline bool opointIsCpuPipeline(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    return v >= 192 && v <= 207;
}

inline mctrl_opoint_et opoint(unsigned v) { return static_cast<mctrl_opoint_et>(v); }

// Whether a start variant is one of the set (CLEANUP excluded).
inline bool crsvIsConfigVariant(orvo_crsv_et crsv, bool dapea2g_served)
{
    switch (crsv) {
    case ORVO_CRSV_HOT:
    case ORVO_CRSV_HAR:
    case ORVO_CRSV_NO_START:
    case ORVO_CRSV_NO_FRILLS:
        return true;
    case ORVO_CRSV_DAPEA2G:
        return dapea2g_served;
    default:
        return false;
    }
}

// Names of the fill entries of the EMEM part.
extern const char* const EMEM_FILL_NAMES[9];
// Names of the OCS registers of the system timers of CPU0 to CPU5.
extern const char* const CPU_OCS_NAMES[6];

}  // namespace mcr_internal
