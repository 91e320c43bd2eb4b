// Helpers shared by the back-ends of the first and second generation and the
// miniMCDS (not part of the model's interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mcds_config_otgb_a1g2g.h"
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

// A record-buffer request from the host with every enumeration field inside its set:
// modes outside the set become COMPLEX, positions outside 0 to 255 COMPLEX, memories
// other than TCM and XTM UNDEFINED (the back-end chooses). The fields are read as raw
// 32-bit words, since a host may pass any number.
inline mctrl_recbuf_ctrl_st recbufRequestInSet(const mctrl_recbuf_ctrl_st* rc)
{
    mctrl_recbuf_ctrl_st req;
    std::memcpy(&req, rc, sizeof(req));
    uint32_t mode, pos, mem;
    std::memcpy(&mode, &rc->mctrl_recbuf, sizeof(mode));
    std::memcpy(&pos, &rc->mctrl_tritra, sizeof(pos));
    std::memcpy(&mem, &rc->mem_type, sizeof(mem));
    req.mctrl_recbuf = (mode <= MCTRL_RECBUF_FIFO_IFSD) ? static_cast<mctrl_recbuf_et>(mode) : MCTRL_RECBUF_COMPLEX;
    req.mctrl_tritra = pos <= 255 ? static_cast<mctrl_tritra_et>(pos) : MCTRL_TRITRA_COMPLEX;
    req.mem_type = (mem == MCTRL_RECBUF_TCM || mem == MCTRL_RECBUF_XTM) ? static_cast<mctrl_recbuf_mem_type_et>(mem)
                                                                      : MCTRL_RECBUF_UNDEFINED;
    return req;
}

// A time-stamp mode from the host as a raw number.
inline uint32_t rawTimeMode(const mctrl_time_et& t)
{
    uint32_t v;
    std::memcpy(&v, &t, sizeof(v));
    return v;
}

// Runs a block allocation, which tries blocks by setting them and reading them back (and may
// move a point to make room); when it answers false the image goes back to what it was, so
// that a request no block takes changes no register.
template <size_t N, class Allocate>
bool allocateKeepingImage(uint32_t (&image)[N], Allocate allocate)
{
    uint32_t before[N];
    std::memcpy(before, image, sizeof(before));
    if (allocate()) return true;
    std::memcpy(image, before, sizeof(before));
    return false;
}

// Names of the fill entries of the EMEM part.
extern const char* const EMEM_FILL_NAMES[9];
// Names of the OCS registers of the system timers of CPU0 to CPU5.
extern const char* const CPU_OCS_NAMES[6];

// Trigger-bus part of a write sequence; a writer without room for all of it overflows.
inline void seqAddOtgb(SeqWriter& w, const CMcdsConfigOtgbCore& otgb, orvo_crsv_et crsv)
{
    if (w.room() < otgb.max_sequence_entries()) {
        w.overflow = true;
        return;
    }
    uint16_t count = static_cast<uint16_t>(w.count);
    otgb.get_config_reg_sequence(w.addr, w.value, w.name, &count, crsv);
    w.count = count;
}

// Trigger-bus part of a cleanup; a writer without room for all of it overflows.
inline void seqAddOtgbCleanup(SeqWriter& w, const CMcdsConfigOtgbCore& otgb)
{
    if (w.room() < otgb.max_cleanup_entries()) {
        w.overflow = true;
        return;
    }
    otgb.get_cleanup_sequence(w.addr, w.value, &w.count);
}

// OCDS enable pattern, OCNTRL and TRMC of the CBS block.
inline void seqAddCbsEnable(SeqWriter& w, bool ifsd)
{
    w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_FIRST, "CBS_OEC");
    w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_SECOND, "CBS_OEC");
    w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_FIRST, "CBS_OEC");
    w.add(ADDR_CBS_OEC, OCDS_ENABLE_PATTERN_SECOND, "CBS_OEC");
    w.add(ADDR_CBS_OCNTRL, 0x300, "CBS_OCNTRL");
    w.add(ADDR_CBS_TRMC, ifsd ? 0x100100 : 0x100000, "CBS_TRMC");
}

// CBS block of the second generation and the miniMCDS: the enable, the OCS of the
// system timers (at ba_stm0, one per CPU) for IFSD, the halt after reset for HAR.
inline void seqAddCbsBlock2g(SeqWriter& w, orvo_crsv_et crsv, bool ifsd, uint32_t ba_stm0, uint32_t num_cpus)
{
    seqAddCbsEnable(w, ifsd);
    if (ifsd) {
        const uint32_t n_max = num_cpus < 6 ? num_cpus : 6;
        for (uint32_t n = 0; n < n_max; ++n) w.add(ba_stm0 + n * 0x100 + 0xE8, 0x12000000, CPU_OCS_NAMES[n]);
    }
    if (crsv == ORVO_CRSV_HAR) {
        w.add(ADDR_CBS_TLC, 0x30, "CBS_TLC");
        w.add(ADDR_CBS_TL1ST, ifsd ? 0xFFFFFFFF : 1, "CBS_TL1ST");
        w.add(ADDR_CPU0_TR0EVT, 0, "CPU0_TR0EVT");
        w.add(ADDR_CPU0_DBGSR, 4, "CPU0_DBGSR");
    } else if (ifsd) {
        w.add(ADDR_CBS_TL1ST, 0xFFFFFFFF, "CBS_TL1ST");
    }
}

}  // namespace mcr_internal
