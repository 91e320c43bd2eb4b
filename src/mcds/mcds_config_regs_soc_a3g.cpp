// Per-CPU trace registers of the third generation and RC1.
#include "mcds_config_regs_soc_a3g.h"

// Indexed by the value mGetCpuIndex returns, with CPUcs at 6. Consecutive CPUs are 0x40000 apart.
// set_reg and get_reg match incoming addresses against this table and the TRCFILT one.
const uint32_t CMcdsConfigRegsSocA3g::mRaCPU_TRCCFG[NUM_CPU] = {0xF881FD50, 0xF885FD50, 0xF889FD50, 0xF88DFD50,
                                                                0xF891FD50, 0xF895FD50, 0xF899FD50};
// Runs parallel to the address table. get_config_reg_sequence_cpu emits the name beside each
// changed register.
const char* const CMcdsConfigRegsSocA3g::mRnCPU_TRCCFG[NUM_CPU] = {"CPU0_TRCCFG", "CPU1_TRCCFG", "CPU2_TRCCFG",
                                                                    "CPU3_TRCCFG", "CPU4_TRCCFG", "CPU5_TRCCFG",
                                                                    "CPUCS_TRCCFG"};
// Each CPU's TRCFILT address is its TRCCFG address plus 4.
const uint32_t CMcdsConfigRegsSocA3g::mRaCPU_TRCFILT[NUM_CPU] = {0xF881FD54, 0xF885FD54, 0xF889FD54, 0xF88DFD54,
                                                                 0xF891FD54, 0xF895FD54, 0xF899FD54};
const char* const CMcdsConfigRegsSocA3g::mRnCPU_TRCFILT[NUM_CPU] = {"CPU0_TRCFILT", "CPU1_TRCFILT", "CPU2_TRCFILT",
                                                                     "CPU3_TRCFILT", "CPU4_TRCFILT", "CPU5_TRCFILT",
                                                                     "CPUCS_TRCFILT"};

namespace {
// enable_cpu_trace ORs this with the virtual machines shifted to bit 16, so vms 5 gives 0x58003.
constexpr uint32_t TRCCFG_ON = 0x8003;
// Includes bit 8 (0x100), the only bit get_pob_dtu_exclude_csa tests.
constexpr uint32_t TRCFILT_EXCLUDE_CSA = 0x103;
// get_cleanup_sequence writes this to every register the configuration sequence would emit,
// whatever value that register was configured with.
constexpr uint32_t CLEANUP_VALUE = 2;
// The debug configuration registers (HRA, HRB, HRHV) of every CPU.
constexpr uint32_t DBGCFG_MASK = 0xFFE0FFFF;
// set_reg compares the address with bits 16..20 cleared. 0xF885FD4C masks to this pattern and is
// refused, while the TRCCFG address 0xF885FD50 masks to 0xF880FD50 and passes.
constexpr uint32_t DBGCFG_PATTERN = 0xF880FD4C;
}  // namespace

// Until init runs the descriptor is null, so only the CPUcs point gets an index.
CMcdsConfigRegsSocA3g::CMcdsConfigRegsSocA3g() : mDeviceType(0), mDeviceDes(nullptr), mRvCPU_TRCCFG{}, mRvCPU_TRCFILT{} {}

// Must run before points of CPU0..CPU5 map to an index. It also returns all seven CPUs' registers
// to reset, which drops them from both sequences.
void CMcdsConfigRegsSocA3g::init(uint32_t device_type)
{
    mDeviceType = device_type;
    mDeviceDes = mcds_get_device_des(device_type);
    for (uint32_t c = 0; c < NUM_CPU; ++c) {
        mRvCPU_TRCCFG[c] = mRvCPU_TRCCFG_rst;
        mRvCPU_TRCFILT[c] = mRvCPU_TRCFILT_rst;
    }
}

uint8_t CMcdsConfigRegsSocA3g::mGetCpuIndex(mctrl_opoint_et opoint) const
{
    const unsigned v = static_cast<unsigned>(opoint);
    // Points outside 192..239 never reach the CPU lookup.
    if (v < 192 || v > 239) return NO_CPU;
    const mctrl_opoint_et pipe = mctrl_get_pobopoint_cpu(opoint);
    // CPUcs gets index 6 without consulting the descriptor.
    if (pipe == MCTRL_OPOINT_CPUCS) return 6;
    // A pipe below CPU0 wraps this unsigned difference to a large value, which then falls through
    // to NO_CPU.
    const unsigned n = static_cast<unsigned>(pipe) - static_cast<unsigned>(MCTRL_OPOINT_CPU0);
    const unsigned num_cpus = mDeviceDes ? mDeviceDes->num_cpus : 0;
    // With num_cpus 4, a CPU5 point gives n 5 and so NO_CPU. n is also capped at 5 whatever the
    // descriptor says.
    if (n < 6 && n < num_cpus) return static_cast<uint8_t>(n);
    return NO_CPU;
}

void CMcdsConfigRegsSocA3g::enable_cpu_trace(mctrl_opoint_et opoint, uint8_t vms)
{
    const uint8_t c = mGetCpuIndex(opoint);
    if (c != NO_CPU) mRvCPU_TRCCFG[c] = uint32_t{vms} << 16 | TRCCFG_ON;
}

uint8_t CMcdsConfigRegsSocA3g::get_cpu_trace_vm(mctrl_opoint_et opoint) const
{
    const uint8_t c = mGetCpuIndex(opoint);
    // Returns bits 16..23. A point with no CPU reads 0, the same as a CPU traced with no virtual
    // machines.
    return c == NO_CPU ? 0 : static_cast<uint8_t>(mRvCPU_TRCCFG[c] >> 16);
}

void CMcdsConfigRegsSocA3g::disable_cpu_trace(mctrl_opoint_et opoint)
{
    const uint8_t c = mGetCpuIndex(opoint);
    if (c != NO_CPU) mRvCPU_TRCCFG[c] = mRvCPU_TRCCFG_rst;
}

bool CMcdsConfigRegsSocA3g::get_pob_dtu_exclude_csa(mctrl_opoint_et opoint) const
{
    const uint8_t c = mGetCpuIndex(opoint);
    // Only bit 8 counts, so a TRCFILT value stored through set_reg without that bit reads as not
    // excluded.
    return c != NO_CPU && (mRvCPU_TRCFILT[c] & 0x100u) != 0;
}

void CMcdsConfigRegsSocA3g::set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, bool exclude)
{
    const uint8_t c = mGetCpuIndex(opoint);
    // Turning exclusion off restores the reset value rather than clearing only bit 8, so the
    // register leaves both sequences.
    if (c != NO_CPU) mRvCPU_TRCFILT[c] = exclude ? TRCFILT_EXCLUDE_CSA : mRvCPU_TRCFILT_rst;
}

namespace {
// CPUs in sequence order: those of the device, then CPUcs.
template <class F>
void forEachCpu(const mcds_device_des_t* des, F f)
{
    // The count is capped at 6 so CPUcs is visited exactly once, last. Without a descriptor only
    // CPUcs is visited.
    const uint32_t n = des ? (des->num_cpus < 6 ? des->num_cpus : 6) : 0;
    for (uint32_t c = 0; c < n; ++c) f(c);
    f(6);
}
}  // namespace

void CMcdsConfigRegsSocA3g::get_config_reg_sequence_cpu(uint32_t* addr, uint32_t* value, const char** name,
                                                        uint16_t* num_reg, orvo_crsv_et /*crsv*/) const
{
    // Appends after the *num_reg entries already present. A CPU index at or beyond num_cpus is
    // skipped even if set_reg stored a value for it.
    uint16_t r = *num_reg;
    forEachCpu(mDeviceDes, [&](uint32_t c) {
        // Registers still at reset are left out, so with nothing enabled no entries are added.
        if (mRvCPU_TRCCFG[c] != mRvCPU_TRCCFG_rst) {
            addr[r] = mRaCPU_TRCCFG[c];
            value[r] = mRvCPU_TRCCFG[c];
            name[r] = mRnCPU_TRCCFG[c];
            ++r;
        }
        if (mRvCPU_TRCFILT[c] != mRvCPU_TRCFILT_rst) {
            addr[r] = mRaCPU_TRCFILT[c];
            value[r] = mRvCPU_TRCFILT[c];
            name[r] = mRnCPU_TRCFILT[c];
            ++r;
        }
    });
    *num_reg = r;
}

// Picks the same registers in the same order as the configuration sequence, so both must come from
// the same state. It writes CLEANUP_VALUE instead of the stored value and emits no names.
void CMcdsConfigRegsSocA3g::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) const
{
    uint32_t r = *num_reg;
    forEachCpu(mDeviceDes, [&](uint32_t c) {
        if (mRvCPU_TRCCFG[c] != mRvCPU_TRCCFG_rst) {
            addr[r] = mRaCPU_TRCCFG[c];
            value[r] = CLEANUP_VALUE;
            ++r;
        }
        if (mRvCPU_TRCFILT[c] != mRvCPU_TRCFILT_rst) {
            addr[r] = mRaCPU_TRCFILT[c];
            value[r] = CLEANUP_VALUE;
            ++r;
        }
    });
    *num_reg = r;
}

bool CMcdsConfigRegsSocA3g::set_reg(uint32_t addr, uint32_t value)
{
    // Checked first: such an address returns false and changes no stored value.
    if ((addr & DBGCFG_MASK) == DBGCFG_PATTERN) return false;
    // Stores for all seven CPUs, whether or not the device has them.
    for (uint32_t c = 0; c < NUM_CPU; ++c) {
        if (addr == mRaCPU_TRCCFG[c]) {
            mRvCPU_TRCCFG[c] = value;
            return true;
        }
        if (addr == mRaCPU_TRCFILT[c]) {
            mRvCPU_TRCFILT[c] = value;
            return true;
        }
    }
    return false;
}

// There is no debug configuration check here. An unknown address returns false and leaves *value
// unwritten.
bool CMcdsConfigRegsSocA3g::get_reg(uint32_t addr, uint32_t* value) const
{
    for (uint32_t c = 0; c < NUM_CPU; ++c) {
        if (addr == mRaCPU_TRCCFG[c]) {
            *value = mRvCPU_TRCCFG[c];
            return true;
        }
        if (addr == mRaCPU_TRCFILT[c]) {
            *value = mRvCPU_TRCFILT[c];
            return true;
        }
    }
    return false;
}
