// Per-CPU trace registers of the third generation and RC1, outside the trace unit:
// the trace configuration (TRCCFG: trace interface on, traced virtual machines) and
// the trace filter (TRCFILT: context-save-area accesses left out of the data trace) of
// CPU0 to CPU5 and CPUcs. Held by value in both back-ends.
#pragma once

#include <cstdint>

#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigRegsSocA3g {
public:
    static constexpr uint32_t NUM_CPU = 7;  // CPU0..CPU5, CPUcs at index 6
    static constexpr uint8_t NO_CPU = 0xFF;

    CMcdsConfigRegsSocA3g();

    void init(uint32_t device_type);
    // The point's CPU: TRCCFG on with the virtual machines vms. Points without a CPU
    // index of this device change nothing (also below).
    void enable_cpu_trace(mctrl_opoint_et opoint, uint8_t vms);
    uint8_t get_cpu_trace_vm(mctrl_opoint_et opoint) const;
    void disable_cpu_trace(mctrl_opoint_et opoint);
    bool get_pob_dtu_exclude_csa(mctrl_opoint_et opoint) const;
    void set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, bool exclude);
    // The trigger bus needs nothing outside the trace unit on these devices.
    void enable_otgb_trace() {}
    void disable_otgb_trace() {}

    // Appends the registers that differ from reset at *num_reg (the caller keeps room for
    // MAX_ENTRIES).
    void get_config_reg_sequence_cpu(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                     orvo_crsv_et crsv) const;
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) const;
    static constexpr uint32_t MAX_ENTRIES = 2 * NUM_CPU;
    // Stores a TRCCFG or TRCFILT value by address; false for any other address (the
    // CPUs' debug configuration written for the suspend of FIFO_IFSD included).
    bool set_reg(uint32_t addr, uint32_t value);
    bool get_reg(uint32_t addr, uint32_t* value) const;

    // Index 0..6 of a CPU point of this device, NO_CPU for other points and for CPUs
    // the device does not have.
    uint8_t mGetCpuIndex(mctrl_opoint_et opoint) const;

private:
    uint32_t mDeviceType;
    const mcds_device_des_t* mDeviceDes;
    static const uint32_t mRaCPU_TRCCFG[NUM_CPU];
    static const char* const mRnCPU_TRCCFG[NUM_CPU];
    uint32_t mRvCPU_TRCCFG[NUM_CPU];
    static constexpr uint32_t mRvCPU_TRCCFG_rst = 0;
    static const uint32_t mRaCPU_TRCFILT[NUM_CPU];
    static const char* const mRnCPU_TRCFILT[NUM_CPU];
    uint32_t mRvCPU_TRCFILT[NUM_CPU];
    static constexpr uint32_t mRvCPU_TRCFILT_rst = 0;
};
