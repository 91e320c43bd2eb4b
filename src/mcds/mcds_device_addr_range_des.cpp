/*
 * Resolves addresses of one device to the named ranges of a constant table sorted by address. init
 * picks the table through table_of_device and resets the remembered hit. get_addr_range_index
 * looks an address up, trying the last hit first and then a binary search. get_addr_range and
 * get_opoint build their answers on that index. The name lookup scans the table linearly. The
 * segment aliasing and scratchpad conversion helpers do not use the table.
 */
#include "mcds_device_addr_range_des.h"

#include <cstring>

namespace {

// Range names are compared over at most this many characters.
constexpr size_t kRangeNameLen = 64;

// Bound of the binary search; 2^32 ranges cannot exist.
constexpr int kMaxHalvings = 32;

// The segment is the top four address bits, so 0x90001000 lies in segment 9.
constexpr uint32_t segment_of(uint32_t addr) { return addr >> 28; }

}  // namespace

const mdar_table_st* CMcdsDeviceAddrRangeDes::table_of_device(uint32_t device_type) {
    // The A-step is tested on the whole device type before the family mask, so it gets its own
    // table while other TC39X steps fall through to mdar_tc3xx.
    if (device_type == MKDT_DEVICE_TYPE_TC39X_A) return &mdar_tc39x_astep;  // compared whole
    switch (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) {
        case MKDT_DEVICE_TYPE_TC27X: return &mdar_tc27x;
        case MKDT_DEVICE_TYPE_TC26X: return &mdar_tc26x;
        case MKDT_DEVICE_TYPE_TC29X: return &mdar_tc29x;
        case MKDT_DEVICE_TYPE_TC23X:
        case MCDS_DEVICE_TYPE_A1G_MM:
        case MCDS_DEVICE_TYPE_A1G_ED: return &mdar_tc23x;
        case MKDT_DEVICE_TYPE_TC39X:
        case MKDT_DEVICE_TYPE_TC38X:
        case MKDT_DEVICE_TYPE_TC37X:
        case MKDT_DEVICE_TYPE_TC37XE:
        case MKDT_DEVICE_TYPE_TC35X:
        case MKDT_DEVICE_TYPE_TC33XE:
        case MKDT_DEVICE_TYPE_TC3EX:
        case MCDS_DEVICE_TYPE_A2G_MM:
        case MCDS_DEVICE_TYPE_A2G_ED: return &mdar_tc3xx;
        case MKDT_DEVICE_TYPE_TC44X: return &mdar_tc44x;
        case MKDT_DEVICE_TYPE_TC45X: return &mdar_tc45x;
        case MKDT_DEVICE_TYPE_TC46X: return &mdar_tc46x;
        case MKDT_DEVICE_TYPE_TC48X: return &mdar_tc48x;
        case MKDT_DEVICE_TYPE_TC49AA: return &mdar_tc49aa;
        case MKDT_DEVICE_TYPE_TC4DX:
        case MCDS_DEVICE_TYPE_A3G: return &mdar_tc4dx;
        case MKDT_DEVICE_TYPE_TC49X: return &mdar_tc49x;
        case MKDT_DEVICE_TYPE_TC4ZX: return &mdar_tc4zx;
        default: return nullptr;
    }
}

void CMcdsDeviceAddrRangeDes::init(uint32_t device_type) {
    const mdar_table_st* t = table_of_device(device_type);
    init_with_table(device_type, t ? t->ranges : nullptr, t ? t->num : 0);
}

void CMcdsDeviceAddrRangeDes::init_with_table(uint32_t device_type, const mcds_device_addr_range_st* dar,
                                              uint32_t num) {
    mDeviceType = device_type;
    mAurixGen = mkdt_check_aurix_generation(device_type);
    // UINT32_MAX is never below mNumRanges, so the remembered-hit check is skipped until a search
    // succeeds.
    mLastRange = UINT32_MAX;
    // A zero count yields a null table, and every lookup then answers ARI_NO_TABLE.
    mDar = num != 0 ? dar : nullptr;
    mNumRanges = mDar != nullptr ? num : 0;
}

int32_t CMcdsDeviceAddrRangeDes::get_addr_range_index(uint32_t addr) {
    if (mDar == nullptr || mNumRanges == 0) return ARI_NO_TABLE;
    // Consecutive addresses in one range are answered from the remembered hit without searching.
    if (mLastRange < mNumRanges && addr >= mDar[mLastRange].addr_start && addr <= mDar[mLastRange].addr_end)
        return static_cast<int32_t>(mLastRange);
    uint32_t lo = 0;
    uint32_t hi = mNumRanges - 1;
    for (int n = 0; n < kMaxHalvings; ++n) {
        // Trace with ranges 0x100-0x1FF, 0x300-0x3FF and 0x500-0x5FF and addr 0x250: mid 1 gives
        // hi 1, then mid 0 lies past its end, and 0x250 is below 0x300, so the answer is
        // ARI_IN_GAP.
        const uint32_t mid = lo + (hi - lo) / 2;
        const mcds_device_addr_range_st& r = mDar[mid];
        if (addr < r.addr_start) {
            if (mid == 0) return ARI_BELOW_FIRST;
            // hi keeps mid rather than mid - 1; kMaxHalvings bounds the loop.
            hi = mid;
            continue;
        }
        if (addr <= r.addr_end) {
            mLastRange = mid;
            return static_cast<int32_t>(mid);
        }
        if (mid == mNumRanges - 1) return ARI_ABOVE_LAST;
        // The start of the next range decides between a gap and a search further up, so the search
        // never passes over a gap.
        if (addr < mDar[mid + 1].addr_start) return ARI_IN_GAP;
        lo = mid + 1;
    }
    return ARI_IN_GAP;  // only a table that is not sorted gets here
}

bool CMcdsDeviceAddrRangeDes::get_addr_range(uint32_t addr, const char** dar_name, uint32_t* base_addr,
                                             uint32_t* size, int32_t* ari) {
    const int32_t i = get_addr_range_index(addr);
    if (ari != nullptr) *ari = i;
    if (i < 0) {
        *dar_name = nullptr;
        *base_addr = 0;
        *size = 0;
        return false;
    }
    const mcds_device_addr_range_st& r = mDar[i];
    *dar_name = r.name;
    *base_addr = r.addr_start;
    *size = r.addr_end - r.addr_start;
    return true;
}

bool CMcdsDeviceAddrRangeDes::get_addr_range_by_name(const char* dar_name, uint32_t* base_addr,
                                                     uint32_t* addr_end, uint8_t segment) const {
    *base_addr = 0;
    *addr_end = 0;
    if (dar_name == nullptr || mDar == nullptr) return false;
    for (uint32_t i = 0; i < mNumRanges; ++i) {
        const mcds_device_addr_range_st& r = mDar[i];
        if (std::strncmp(r.name, dar_name, kRangeNameLen) != 0) continue;
        // A segment above 15 turns off the segment filter, and the first range with the name is
        // taken.
        if (segment <= 15) {
            const uint32_t seg = segment_of(r.addr_start);
            if (seg < segment) continue;
            if (seg > segment) return false;  // sorted: no later range lies in the segment
        }
        *base_addr = r.addr_start;
        *addr_end = r.addr_end;
        return true;
    }
    return false;
}

bool CMcdsDeviceAddrRangeDes::get_opoint(uint32_t addr, bool* opoint_spb, mctrl_opoint_et* opoint_sri) {
    // SPB peripheral addresses are answered before the table is consulted, with the SRI point
    // disabled.
    if (addr >= 0xF0000000u && addr <= 0xF7FFFFFFu) {
        *opoint_spb = true;
        *opoint_sri = MCTRL_OPOINT_DISABLED;
        return true;
    }
    *opoint_spb = false;
    const int32_t i = get_addr_range_index(addr);
    if (i >= 0 && mDar[i].opoint_sri != MCTRL_OPOINT_DISABLED) {
        *opoint_sri = mDar[i].opoint_sri;
        return true;
    }
    *opoint_sri = MCTRL_OPOINT_DISABLED;
    return false;
}

bool CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(uint32_t addr, uint32_t* other_addr) {
    switch (segment_of(addr)) {
        case 0x8:
        // The cached and uncached views differ only in bit 29, so 0x80001000 maps to 0xA0001000
        // and back.
        case 0x9: *other_addr = addr | 0x20000000u; return true;
        case 0xA:
        case 0xB: *other_addr = addr & ~0x20000000u; return true;
        default: *other_addr = addr; return false;
    }
}

uint32_t CMcdsDeviceAddrRangeDes::get_global_addr_from_segment_c_d_addr(uint8_t i_cpu, uint32_t scd_addr) const {
    // The generation used here comes from the last init or init_with_table.
    return mkdt_get_global_addr_from_segment_c_d(mAurixGen, i_cpu, scd_addr);
}

