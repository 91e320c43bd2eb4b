#include "mcds_device_cache.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little, "code bytes are copied into values in memory order");

CMcdsDeviceCache::CMcdsDeviceCache()
{
    // The table costs no memory until blocks are entered (calloc maps zero pages lazily).
    mBlock = static_cast<block_st**>(std::calloc(NUM_BLOCKS, sizeof(block_st*)));
}

CMcdsDeviceCache::~CMcdsDeviceCache()
{
    clear();
    std::free(mBlock);
}

uint32_t CMcdsDeviceCache::get_device_type() const
{
    if (mDeviceCb == nullptr || mDeviceCb->get_device_type == nullptr) return 0;
    return mDeviceCb->get_device_type();
}

bool CMcdsDeviceCache::device_suspended() const
{
    if (mDeviceCb == nullptr || mDeviceCb->check_device_suspended == nullptr) return false;
    return mDeviceCb->check_device_suspended() != 0;
}

void CMcdsDeviceCache::set_device_type(uint32_t device_type)
{
    mDeviceType = device_type;
    mAurixGen = mkdt_check_aurix_generation(device_type);
}

void CMcdsDeviceCache::clear()
{
    ++mGeneration;
    if (mBlock == nullptr) return;
    for (uint32_t b = mFirstBlock; b < NUM_BLOCKS; ++b) {
        std::free(mBlock[b]);
        mBlock[b] = nullptr;
    }
    mFirstBlock = NUM_BLOCKS;
    mHasMisses = false;
}

void CMcdsDeviceCache::forget_misses()
{
    if (!mHasMisses || mBlock == nullptr) return;
    mHasMisses = false;
    ++mGeneration;
    for (uint32_t b = mFirstBlock; b < NUM_BLOCKS; ++b) {
        if (mBlock[b] == nullptr) continue;
        for (uint8_t& atrb : mBlock[b]->atrb) atrb &= static_cast<uint8_t>(~ATRB_MISSED);
    }
}

CMcdsDeviceCache::block_st* CMcdsDeviceCache::mBlockAlloc(uint32_t b)
{
    if (mBlock == nullptr) return nullptr;
    if (mBlock[b] == nullptr) {
        mBlock[b] = static_cast<block_st*>(std::calloc(1, sizeof(block_st)));
        if (mBlock[b] != nullptr && b < mFirstBlock) mFirstBlock = b;
    }
    return mBlock[b];
}

bool CMcdsDeviceCache::mGetDevAccAddr(uint8_t i_cpu, uint32_t addr, uint32_t* dev_addr) const
{
    if (i_cpu > MAX_CPU_INDEX) return false;
    switch (addr >> 28) {
    case 0x8:
        // The cached view is read through the uncached one: same memory, no stale cache line.
        *dev_addr = addr | 0x20000000u;
        return true;
    case 0xC:
    case 0xD: {
        const uint32_t global = mkdt_get_global_addr_from_segment_c_d(mAurixGen, i_cpu, addr);
        if (global == 0) return false;  // no scratchpad of that CPU there
        *dev_addr = global;
        return true;
    }
    default:
        *dev_addr = addr;
        return true;
    }
}

bool CMcdsDeviceCache::get_code_value(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    if (value != nullptr) *value = 0;
    if (mAurixGen == MKDT_AG_UNKNOWN || mBlock == nullptr) return false;
    const uint32_t n = std::min<uint32_t>(n_bytes, sizeof(uint64_t));
    uint32_t d = 0;
    if (!mGetDevAccAddr(i_cpu, addr, &d)) return false;

    // Split at the atom border: each part lies in one atom.
    const uint32_t r = (d + n) & ATOMBITMASK;
    const uint32_t first = (r != 0 && r < n) ? n - r : n;
    uint8_t bytes[sizeof(uint64_t)] = {};
    bool ok = mGetValue(d, first, bytes);
    if (ok && first < n) ok = mGetValue(d + first, n - first, bytes + first);
    if (value != nullptr) std::memcpy(value, bytes, sizeof bytes);
    return ok;
}

bool CMcdsDeviceCache::mGetValue(uint32_t addr, uint32_t n, uint8_t* data)
{
    const uint32_t b = addr >> 16;
    const uint32_t o = addr & (BLOCKSIZE - 1);
    const uint32_t a = o / ATOMSIZE;
    block_st* blk = mBlock[b];
    if (blk != nullptr && (blk->atrb[a] & ATRB_VALID) != 0) {
        std::memcpy(data, blk->data + o, n);
        blk->atrb[a] |= ATRB_IN_TRACE;
        return true;
    }
    if (blk != nullptr && (blk->atrb[a] & ATRB_MISSED) != 0) return false;
    if (!device_connected()) return false;
    if (mBlockAlloc(b) == nullptr) {
        // Nowhere to hold the device's bytes: answered as a miss, the decoding would take the
        // program image's code (or none) where the device has its own, and show less than its
        // sources give. The call runs short of memory instead.
        ++mGeneration;
        throw std::bad_alloc();
    }
    if (!mReadFromDevice(addr, n, data)) return false;
    // The read may have replaced the block (power-on reset): take it anew.
    blk = mBlock[b];
    if (blk != nullptr) blk->atrb[a] |= ATRB_IN_TRACE;
    return true;
}

bool CMcdsDeviceCache::mReadFromDevice(uint32_t addr, uint32_t n, uint8_t* data)
{
    if (mDeviceCb == nullptr || mDeviceCb->read_block == nullptr) return false;
    const uint32_t b = addr >> 16;
    const uint32_t a = addr & ~ATOMBITMASK;
    const uint32_t off = a & (BLOCKSIZE - 1);
    // From the atom to the end of the device's 256-byte block: one callback per block of
    // sequential code.
    const uint32_t count = std::min(MAX_READ_BYTES, DEVICE_BLOCK_BYTES - (a & (DEVICE_BLOCK_BYTES - 1)));
    block_st* blk = mBlockAlloc(b);
    if (blk == nullptr) return false;
    // Atoms of the range the cache holds already keep their bytes: what was decoded from them
    // and answered before stays true until the cache lets them go (the device's memory may
    // have changed since).
    const uint32_t first_atom = off / ATOMSIZE;
    uint32_t held = 0;
    for (uint32_t i = 0; i < count / ATOMSIZE; ++i)
        if ((blk->atrb[first_atom + i] & ATRB_VALID) != 0) held |= 1u << i;
    uint8_t kept[DEVICE_BLOCK_BYTES];
    if (held != 0) std::memcpy(kept, blk->data + off, count);

    uint32_t ok = 0;
    (void)mDeviceCb->read_block(a, blk->data + off, count, &ok);
    ok = std::min(ok, count);
    if (ok != 0 && mDeviceCb->check_porst_occurred != nullptr && mDeviceCb->check_porst_occurred() != 0) {
        // Everything read before the reset is stale; only the bytes just read survive.
        uint8_t fresh[DEVICE_BLOCK_BYTES];
        std::memcpy(fresh, blk->data + off, ok);
        clear();
        blk = mBlockAlloc(b);
        if (blk == nullptr) throw std::bad_alloc();
        std::memcpy(blk->data + off, fresh, ok);
    } else {
        for (uint32_t i = 0; held != 0; ++i, held >>= 1)
            if ((held & 1) != 0) std::memcpy(blk->data + off + i * ATOMSIZE, kept + i * ATOMSIZE, ATOMSIZE);
    }
    // Only whole atoms count: a trailing partial atom is read again on its next request (a
    // device may deliver less than asked at once). An atom the device did not deliver before
    // stays missing: the decoding went on without it.
    const uint32_t atoms = ok / ATOMSIZE;
    for (uint32_t i = 0; i < atoms; ++i)
        if ((blk->atrb[first_atom + i] & ATRB_MISSED) == 0) blk->atrb[first_atom + i] |= ATRB_VALID;
    if (atoms == 0) {
        // The device cannot read this memory now (read-protected, a running core, cut off);
        // that says nothing about what it delivered before, which stays.
        blk->atrb[first_atom] |= ATRB_MISSED;
        mHasMisses = true;
        return false;
    }
    std::memcpy(data, blk->data + (addr & (BLOCKSIZE - 1)), n);
    return true;
}

void CMcdsDeviceCache::set_code_in_trace(uint32_t addr, const uint32_t* value_32bytes)
{
    if (value_32bytes == nullptr) return;
    ++mGeneration;
    block_st* blk = mBlockAlloc(addr >> 16);
    // A file's code that the cache cannot hold would go missing from the decoding.
    if (blk == nullptr) throw std::bad_alloc();
    const uint32_t off = addr & (BLOCKSIZE - 1) & ~ATOMBITMASK;
    std::memcpy(blk->data + off, value_32bytes, ATOMSIZE);
    blk->atrb[off / ATOMSIZE] = ATRB_VALID | ATRB_IN_TRACE;
}

uint32_t CMcdsDeviceCache::get_next_code_in_trace(uint32_t* addr, uint32_t* value_32bytes, bool set_first_atom)
{
    if (set_first_atom) {
        mNcitBi = mFirstBlock;
        mNcitAi = 0;
    }
    if (mBlock != nullptr) {
        for (; mNcitBi < NUM_BLOCKS; ++mNcitBi, mNcitAi = 0) {
            const block_st* blk = mBlock[mNcitBi];
            if (blk == nullptr) continue;
            for (; mNcitAi < ATOMS_PER_BLOCK; ++mNcitAi) {
                if ((blk->atrb[mNcitAi] & ATRB_IN_TRACE) == 0) continue;
                if (addr != nullptr) *addr = mNcitBi * BLOCKSIZE + mNcitAi * ATOMSIZE;
                if (value_32bytes != nullptr) std::memcpy(value_32bytes, blk->data + mNcitAi * ATOMSIZE, ATOMSIZE);
                ++mNcitAi;
                return ATOMSIZE;
            }
        }
    }
    mNcitBi = NUM_BLOCKS;
    mNcitAi = ATOMS_PER_BLOCK;
    return 0;
}
