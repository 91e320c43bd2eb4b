// Device memory cache of the decoder: every piece of device memory read through the host's
// callbacks, and the code recorded in a ".mcds" file, in 32-byte atoms inside 64 KiB blocks.
// Device memory is read once and then answered from here; every atom a request used is marked,
// so that a saved ".mcds" file carries exactly the code that decoding needed. An atom keeps the
// bytes read first until the cache lets go of it (clear): a later read of its device block
// brings only the atoms the cache lacks, so what was decoded from it stays true. An atom the
// device did not deliver when asked is not asked for again until forget_misses (a new decoding)
// or clear: a device that cannot read some memory (read-protected flash, a running core) would
// otherwise be asked on every lookup there, and one decoding would see two answers for it.
//
// The cache works on device-access addresses: segment 8 (cached view) is read as segment A
// (the same memory uncached), segments C and D (the executing CPU's scratchpads) as the global
// address of that CPU's scratchpad.
#pragma once

#include <cstdint>

#include "orvo_lib_decoder.h"

class CMcdsDeviceCache {
public:
    static constexpr uint32_t BLOCKSIZE = 65536;
    static constexpr uint32_t NUM_BLOCKS = 65536;
    static constexpr uint32_t ATOMSIZE = 32;
    static constexpr uint32_t ATOMBITMASK = ATOMSIZE - 1;
    static constexpr uint32_t ATOMS_PER_BLOCK = BLOCKSIZE / ATOMSIZE;
    // The device is asked for at most this many bytes at once, and never across its
    // physical block granularity.
    static constexpr uint32_t MAX_READ_BYTES = 512;
    static constexpr uint32_t DEVICE_BLOCK_BYTES = 256;
    // Attribute bits of an atom.
    static constexpr uint8_t ATRB_VALID = 1;      // the atom holds device contents
    static constexpr uint8_t ATRB_MISSED = 2;     // the device did not deliver the atom when asked
    static constexpr uint8_t ATRB_IN_TRACE = 128; // a request used the atom (code in trace)
    // CPU indexes the address mapping knows (CPU0 to CPU5, CPUcs).
    static constexpr uint8_t MAX_CPU_INDEX = 6;

    CMcdsDeviceCache();
    ~CMcdsDeviceCache();
    // Whether the cache got its table of blocks (without it, it holds nothing: a set-up that
    // takes a new cache refuses one without a table for want of memory).
    bool has_table() const { return mBlock != nullptr; }
    CMcdsDeviceCache(const CMcdsDeviceCache&) = delete;
    CMcdsDeviceCache& operator=(const CMcdsDeviceCache&) = delete;

    // The host's callback record (kept by pointer; null for none).
    void set_device_callback(const quenta_device_callback_st* device_callback) { mDeviceCb = device_callback; }
    // Device type the callback answers, 0 without a callback.
    uint32_t get_device_type() const;
    bool device_connected() const { return get_device_type() != 0; }
    // Only called with a connected device.
    bool device_suspended() const;
    // Type (and generation) used for the address mapping.
    void set_device_type(uint32_t device_type);
    uint32_t mapping_device_type() const { return mDeviceType; }

    // The n_bytes (0 to 8) bytes at addr as CPU i_cpu sees it, in memory order (the byte at
    // addr lowest, the rest 0); true when every byte was delivered. std::bad_alloc when the
    // cache has no memory for the block that would hold what the device delivers.
    bool get_code_value(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value);

    // Stores one atom of recorded code (eight words, word 0 the atom's first four bytes in
    // host order); the low five bits of addr are ignored. std::bad_alloc when the cache has no
    // memory for the block that holds it (nothing stored).
    void set_code_in_trace(uint32_t addr, const uint32_t* value_32bytes);
    // Walk over the atoms marked as code in trace, ascending: 32 with the atom's address and
    // bytes, 0 at the end. set_first_atom restarts the walk.
    uint32_t get_next_code_in_trace(uint32_t* addr, uint32_t* value_32bytes, bool set_first_atom);

    // Drops every block: all contents, in-trace marks and misses.
    void clear();
    // The device is asked again for the atoms it did not deliver; what it delivered stays.
    void forget_misses();
    // Grows whenever contents go or come without a device read (clear, set_code_in_trace,
    // forget_misses): a copy of answers taken under one value holds as long as it stays.
    uint32_t generation() const { return mGeneration; }

    // Device-access address of addr as CPU i_cpu sees it; false when it has none.
    bool dev_acc_addr(uint8_t i_cpu, uint32_t addr, uint32_t* dev_addr) const
    {
        return mAurixGen != MKDT_AG_UNKNOWN && mGetDevAccAddr(i_cpu, addr, dev_addr);
    }
    // The 32 bytes of the valid atom at dev_addr (low five bits ignored), null when it is not
    // held; nothing is read from the device.
    const uint8_t* atom(uint32_t dev_addr) const
    {
        const block_st* blk = mBlock != nullptr ? mBlock[dev_addr >> 16] : nullptr;
        const uint32_t o = dev_addr & (BLOCKSIZE - 1) & ~ATOMBITMASK;
        return blk != nullptr && (blk->atrb[o / ATOMSIZE] & ATRB_VALID) != 0 ? blk->data + o : nullptr;
    }

    // Whether a block is present (tests).
    bool block_present(uint32_t block) const { return block < NUM_BLOCKS && mBlock != nullptr && mBlock[block] != nullptr; }

private:
    struct block_st {
        uint8_t data[BLOCKSIZE];
        uint8_t atrb[ATOMS_PER_BLOCK];
    };

    // Device-access address of addr as CPU i_cpu sees it; false when it has none.
    bool mGetDevAccAddr(uint8_t i_cpu, uint32_t addr, uint32_t* dev_addr) const;
    // n bytes that lie in one atom; std::bad_alloc when there is no memory to hold what the
    // device delivers.
    bool mGetValue(uint32_t addr, uint32_t n, uint8_t* data);
    bool mReadFromDevice(uint32_t addr, uint32_t n, uint8_t* data);
    // The block of a block number, allocated zeroed when needed; null when out of memory.
    block_st* mBlockAlloc(uint32_t b);

    const quenta_device_callback_st* mDeviceCb = nullptr;
    uint32_t mDeviceType = 0;
    mkdt_aurix_gen_t mAurixGen = MKDT_AG_UNKNOWN;
    block_st** mBlock = nullptr;
    uint32_t mFirstBlock = NUM_BLOCKS;
    uint32_t mNcitBi = 0;
    uint32_t mNcitAi = 0;
    uint32_t mGeneration = 0;
    bool mHasMisses = false;
};
