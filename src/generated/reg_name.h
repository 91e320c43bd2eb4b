// Register names of the whole chip of the current device: name by address and address by name.
//
// Each device family has one generated table (reg_name_<suffix>.cpp, built from data/regnames).
// The tables are stored packed: the addresses in ascending order in one array, and per entry the
// offset of its name in one blob of NUL-terminated names shared by all families. The blob holds
// every name once, sorted by name, so that the name offsets of a table ascend in name order.
#pragma once

#include <cstdint>

// Longest register name including its terminator.
constexpr unsigned MAX_NAME_LEN = 64;

// One register: its address and its name.
struct rn_addr_name_st {
    uint32_t addr;
    const char* name;
};

// A packed table of one device family (or one that a test installs).
struct rn_table_st {
    const uint32_t* addr;      // ascending; several entries may share an address
    const uint32_t* name_off;  // offset of each entry's name in `names`
    const char* names;         // NUL-terminated names
    uint32_t num;              // number of entries
    bool names_in_order;       // name_off ascends with the name order, equal names share an offset
};

// Comparison functions for sorting and searching rn_addr_name_st entries.
int rn_addr_name_compare(const void* a, const void* b);  // by address: -1, 0, 1
int rn_name_addr_compare(const void* a, const void* b);  // by name, at most 128 characters

class CRegName {
public:
    CRegName() = default;
    ~CRegName();
    CRegName(const CRegName&) = delete;
    CRegName& operator=(const CRegName&) = delete;

    // Loads the table of a device type (step ignored). init(0) keeps what is loaded, and so
    // does a device whose table is loaded already; a type without a table leaves the object
    // empty.
    void init(uint32_t device_type);

    // Loads a table given by the caller in place of a device's table (tests); the table must
    // stay alive while it is loaded. Null unloads.
    void init_with_table(const rn_table_st* table);

    // Exchanges what two objects hold. A caller that sets up a new device loads its names into
    // an object of its own first (the load needs memory) and exchanges them with the library's
    // only when the whole set-up is accepted.
    void swap(CRegName& other) noexcept;
    // That load: the table of a device type into `aside` (an empty object) unless this object
    // holds it already. True when the names are in `aside`, to be exchanged with this object's
    // (a type without a table: none); std::bad_alloc when the load runs out of memory.
    bool load_aside(uint32_t device_type, CRegName* aside) const;

    // Name of the register at addr with its two lowest bits cleared; null when none. Where several
    // names share the address, the table's first one answers (the generated tables put the flat
    // register name, the one with the fewest '_', first).
    const char* get_regname_from_addr(uint32_t addr) const;

    // The same in a table of the caller's (null: none), loaded or not.
    static const char* regname_in_table(const rn_table_st* table, uint32_t addr);

    // Address of the register with exactly this name; 0 when none (also for null).
    uint32_t get_addr_from_regname(const char* name) const;

    // The generated table that a device type selects (null for none).
    static const rn_table_st* table_of_device(uint32_t device_type);

    uint32_t num_entries() const { return mNumAddrName; }
    // The loaded table (null for none): a caller that builds a configuration aside notes it,
    // and puts it back with init_with_table when the new configuration is refused.
    const rn_table_st* loaded_table() const { return mAddrName; }

    // Generated per-family tables.
    static const rn_table_st mAddrNameTc22x;
    static const rn_table_st mAddrNameTc23x;
    static const rn_table_st mAddrNameTc26xb;
    static const rn_table_st mAddrNameTc27xd;
    static const rn_table_st mAddrNameTc29xb;
    static const rn_table_st mAddrNameTc33x;
    static const rn_table_st mAddrNameTc33xext;
    static const rn_table_st mAddrNameTc35x;
    static const rn_table_st mAddrNameTc36x;
    static const rn_table_st mAddrNameTc37x;
    static const rn_table_st mAddrNameTc37xext;
    static const rn_table_st mAddrNameTc38x;
    static const rn_table_st mAddrNameTc39x;
    static const rn_table_st mAddrNameTc3ex;
    static const rn_table_st mAddrNameTc49aa;
    static const rn_table_st mAddrNameTc49x;
    static const rn_table_st mAddrNameTc4dx;
    static const uint32_t mNumAddrNameTc22x;
    static const uint32_t mNumAddrNameTc23x;
    static const uint32_t mNumAddrNameTc26xb;
    static const uint32_t mNumAddrNameTc27xd;
    static const uint32_t mNumAddrNameTc29xb;
    static const uint32_t mNumAddrNameTc33x;
    static const uint32_t mNumAddrNameTc33xext;
    static const uint32_t mNumAddrNameTc35x;
    static const uint32_t mNumAddrNameTc36x;
    static const uint32_t mNumAddrNameTc37x;
    static const uint32_t mNumAddrNameTc37xext;
    static const uint32_t mNumAddrNameTc38x;
    static const uint32_t mNumAddrNameTc39x;
    static const uint32_t mNumAddrNameTc3ex;
    static const uint32_t mNumAddrNameTc49aa;
    static const uint32_t mNumAddrNameTc49x;
    static const uint32_t mNumAddrNameTc4dx;

private:
    void clear();
    void load(const rn_table_st* table);

    uint32_t mDeviceType = 0;                 // stays 0: only init(0) keeps the loaded table
    uint32_t mNumAddrName = 0;                // entries of the loaded table
    const rn_table_st* mAddrName = nullptr;   // loaded table (address order)
    rn_addr_name_st* mNameAddr = nullptr;     // owned copy sorted by name
};

// The register names of the library's current device.
extern CRegName RegName;
