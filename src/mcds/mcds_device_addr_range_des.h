// Memory map of a device: the named memory and peripheral ranges, the bus observation point that
// sees SRI accesses to each, and the cached/uncached views of the same memories.
#pragma once

#include <cstdint>

#include "../mcds_control.h"
#include "../mcds_kvx_devices_tools.h"

// One range of a device's memory map.
typedef struct mcds_device_addr_range_st {
    uint32_t addr_start;         // first address
    uint32_t addr_end;           // last address (inclusive)
    mctrl_opoint_et opoint_sri;  // observation point of SRI accesses, 0 for none
    const char* name;            // ".CPU0.DSPR", ".PF0", ...
} mcds_device_addr_range_st;

// A constant range table: sorted by address, no overlaps.
struct mdar_table_st {
    const mcds_device_addr_range_st* ranges;
    uint32_t num;
};

// The per-family range tables (empty for a family without data).
extern const mdar_table_st mdar_tc39x_astep;
extern const mdar_table_st mdar_tc27x;
extern const mdar_table_st mdar_tc26x;
extern const mdar_table_st mdar_tc29x;
extern const mdar_table_st mdar_tc23x;
extern const mdar_table_st mdar_tc3xx;
extern const mdar_table_st mdar_tc44x;
extern const mdar_table_st mdar_tc45x;
extern const mdar_table_st mdar_tc46x;
extern const mdar_table_st mdar_tc48x;
extern const mdar_table_st mdar_tc49aa;
extern const mdar_table_st mdar_tc4dx;
extern const mdar_table_st mdar_tc49x;
extern const mdar_table_st mdar_tc4zx;

class CMcdsDeviceAddrRangeDes {
public:
    // Negative answers of get_addr_range_index.
    static constexpr int32_t ARI_NO_TABLE = -1;
    static constexpr int32_t ARI_IN_GAP = -2;
    static constexpr int32_t ARI_ABOVE_LAST = -3;
    static constexpr int32_t ARI_BELOW_FIRST = -4;

    // Selects the range table of a device type and forgets the last hit.
    void init(uint32_t device_type);

    // Like init, with a table of the caller's own (tests); the table must stay alive and be
    // sorted by address without overlaps.
    void init_with_table(uint32_t device_type, const mcds_device_addr_range_st* dar, uint32_t num);

    // Index of the range holding addr, or ARI_NO_TABLE, ARI_IN_GAP, ARI_ABOVE_LAST, ARI_BELOW_FIRST.
    int32_t get_addr_range_index(uint32_t addr);

    // Name, start and size (last address - start) of the range holding addr; ari (optional)
    // receives the answer of get_addr_range_index. Outside every range: null, 0, 0, false.
    bool get_addr_range(uint32_t addr, const char** dar_name, uint32_t* base_addr, uint32_t* size,
                        int32_t* ari);

    // Start and last address of the range named dar_name (up to 64 characters); segment 0..15
    // restricts the search to ranges starting in that 256 MB segment, above 15 the first range
    // of that name counts. Not found: 0, 0, false.
    bool get_addr_range_by_name(const char* dar_name, uint32_t* base_addr, uint32_t* addr_end,
                                uint8_t segment) const;

    // Bus observation point of an address: SPB for 0xF0000000..0xF7FFFFFF, else the SRI point of
    // its range (true when there is one).
    bool get_opoint(uint32_t addr, bool* opoint_spb, mctrl_opoint_et* opoint_sri);

    // Cached (segments 8, 9) and uncached (A, B) views of one memory: the other view's address.
    static bool is_aliased_segment_addr(uint32_t addr, uint32_t* other_addr);

    uint32_t get_global_addr_from_segment_c_d_addr(uint8_t i_cpu, uint32_t scd_addr) const;

    // The table that a device type selects (an empty table for a family without data), null
    // for a device type without table.
    static const mdar_table_st* table_of_device(uint32_t device_type);

    uint32_t num_ranges() const { return mNumRanges; }

private:
    mkdt_aurix_gen_t mAurixGen = MKDT_AG_UNKNOWN;
    uint32_t mDeviceType = 0;
    uint32_t mLastRange = 0;
    uint32_t mNumRanges = 0;
    const mcds_device_addr_range_st* mDar = nullptr;
};
