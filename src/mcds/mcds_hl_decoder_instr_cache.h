// Decoded instructions of the high-level decoder: what a four-byte code lookup of the device
// model answers at an address (code symbol, device and program-image words), with the
// instruction decoded there (size, flow type, target) and, once asked for, its disassembly.
// The analysis, the host records and the instruction listing look an executed instruction up
// here instead of asking the sources and decoding it again each time.
//
// An entry holds while the device model's code generation stays: that grows whenever a lookup
// may answer otherwise (code and symbol sources, device and options, the device memory cache,
// code of a ".mcds" file) and whenever the record of symbols and code in trace is emptied. So
// an entry's lookup was recorded in trace when it was filled and is still recorded on every
// hit, and device code is kept no longer than the device memory cache keeps it. A lookup that
// asked the device in vain is kept too: the device memory cache does not ask it again for
// that memory until the generation moves (a new decoding).
//
// The increment walks of the analysis (where a run of code from an address ends) are kept the
// same way: a walk kept under a generation read the same code then, so its lookups are
// recorded. Only what was found under one generation from start to end, with every lookup
// kept, is kept.
//
// Fixed tables, one entry per slot (the slot is chosen by the address), allocated at their
// first use: instructions, texts, walks.
#pragma once

#include <cstdint>

#include "decoder_disasm.h"
#include "mcds_device_model.h"

class CMcdsInstrCache {
public:
    static constexpr uint32_t NUM_ENTRIES = 16384;
    static constexpr uint32_t NUM_RUNS = 4096;
    static constexpr uint32_t NUM_LINES = 4096;
    // Texts up to this size (with the end) are kept; longer ones are rendered on every request.
    static constexpr uint32_t TEXT_BYTES = 48;

    struct Instr {
        uint64_t generation;     // of the code the entry was filled under; 0: empty
        uint32_t addr;
        uint32_t word;           // four code bytes at addr, as the device model answers them
        uint32_t word_aux;       // the program image's where device and image both delivered
        uint32_t target;         // displacement, or the target when absolute (flow changes only)
        uint8_t cpu;
        uint8_t size;            // tricore_instr_size of the decoded word (code only)
        uint8_t flow;            // tricore_flow_instr_type_et: TFIT_NONE when the flow goes on
        uint8_t flags;           // IF_* bits
        mdm_content_st content;  // code symbol, MDM_CONT_VALID_VALUE when code was delivered
        // The user's own note of the symbol (the analysis: its symbol table entry, and the
        // table's epoch it belongs to; 0 none).
        mutable uint32_t hl_symbol;
        mutable uint32_t hl_symbol_epoch;

        bool has_code() const { return (content.type & MDM_CONT_VALID_VALUE) != 0; }
        uint64_t value() const { return word; }
        uint64_t value_aux() const { return word_aux; }
        // The entry stands for the word w read at `at` by CPU i_cpu, so its decoding is w's (a
        // 16-bit instruction read with two bytes decodes as with four).
        bool decodes(uint8_t i_cpu, uint32_t at, uint64_t w) const
        {
            return addr == at && cpu == i_cpu && has_code() &&
                   (value() == w || (size == INSTR_SIZE_16BIT && (value() & 0xFFFF) == w));
        }
        // As Decoder::get_instruction_info after decoding the word.
        bool instruction_info(tricore_flow_instr_type_et* tfit, uint32_t* tgt, bool* absolute) const
        {
            *tfit = static_cast<tricore_flow_instr_type_et>(flow);
            if ((flags & IF_CHANGES_FLOW) == 0) return false;
            *tgt = target;
            *absolute = (flags & IF_ABSOLUTE) != 0;
            return true;
        }
        // The lookup of two bytes at addr answers the same (with the words cut to 16 bits).
        // The device memory cache answers in atoms: only four bytes that reach into the next
        // atom can be missing where the first two are there.
        bool two_bytes_alike() const
        {
            return (flags & IF_DEVICE_MISSED) == 0 ||
                   (addr & CMcdsDeviceCache::ATOMBITMASK) != CMcdsDeviceCache::ATOMSIZE - 2;
        }
    };
    // Where a walk over incr bytes of code from addr stopped.
    struct Run {
        uint64_t generation;
        uint32_t addr;
        uint32_t incr;
        uint32_t pos;      // the instruction it stopped at: the first one that reaches the end
        uint8_t cpu;
        uint8_t len;       // its size; 0: the code ran out before
        uint8_t last_len;  // the size of the instruction before it (0: none)
    };
    // Whether the code from addr to end is one straight run (the straight-line test of a
    // program-trace record).
    struct Line {
        uint64_t generation;
        uint32_t addr;
        uint32_t end;
        uint8_t cpu;
        bool straight;
    };
    enum : uint8_t {
        IF_CHANGES_FLOW = 1,
        IF_ABSOLUTE = 2,
        IF_DEVICE_MISSED = 4,  // the device was asked for the four bytes and did not deliver
        IF_TEXT = 8,           // the text is in the text table
    };

    CMcdsInstrCache() = default;
    ~CMcdsInstrCache();
    CMcdsInstrCache(const CMcdsInstrCache&) = delete;
    CMcdsInstrCache& operator=(const CMcdsInstrCache&) = delete;

    // The device model asked and the decoder used; another model or decoder drops every entry.
    void bind(CMcdsDeviceModel* device_model, DisasmDecoder* decoder);
    // Every entry is filled anew from here on.
    void drop() { ++mDrops; }

    // The instruction at addr as CPU i_cpu sees it: the device model's answer to a four-byte
    // code lookup (get_content_code), decoded when code was delivered. The reference holds
    // until the next call.
    const Instr& get(uint8_t i_cpu, uint32_t addr)
    {
        const uint64_t gen = mGeneration();
        if (mTable != nullptr) {
            const Instr& e = mTable[mSlot(i_cpu, addr)];
            if (e.generation == gen && e.addr == addr && e.cpu == i_cpu) return e;
        }
        return mFill(i_cpu, addr);
    }
    // The entry of addr when it holds, without a lookup; null otherwise.
    const Instr* find(uint8_t i_cpu, uint32_t addr) const
    {
        if (mTable == nullptr) return nullptr;
        const Instr& e = mTable[mSlot(i_cpu, addr)];
        return e.generation == mGeneration() && e.addr == addr && e.cpu == i_cpu ? &e : nullptr;
    }
    // The walk kept for the run, or null.
    const Run* find_run(uint8_t i_cpu, uint32_t addr, uint32_t incr) const
    {
        if (mRuns == nullptr) return nullptr;
        const Run& r = mRuns[mRunSlot(i_cpu, addr, incr)];
        return r.generation == mGeneration() && r.addr == addr && r.incr == incr && r.cpu == i_cpu ? &r : nullptr;
    }
    // The straight-line test kept for addr to end, or null.
    const Line* find_line(uint8_t i_cpu, uint32_t addr, uint32_t end) const
    {
        if (mLines == nullptr) return nullptr;
        const Line& l = mLines[mLineSlot(i_cpu, addr, end)];
        return l.generation == mGeneration() && l.addr == addr && l.end == end && l.cpu == i_cpu ? &l : nullptr;
    }
    // Where a walk starts from: the generation, and the count of lookups that were not kept.
    struct WalkStart {
        uint64_t generation;
        uint64_t not_kept;
    };
    WalkStart walk_start() const { return {mGeneration(), mNotKept}; }
    // Keeps a walk that started at `start` if every lookup since was kept under the same
    // generation.
    void keep_run(const Run& run, const WalkStart& start);
    // The same for a straight-line test.
    void keep_line(const Line& line, const WalkStart& start);
    uint64_t generation() const { return mGeneration(); }
    // The disassembly of an instruction get answered with code; it holds until the next call.
    const char* text(const Instr& in);

private:
    static uint32_t mSlot(uint8_t i_cpu, uint32_t addr)
    {
        return ((addr >> 1) ^ (uint32_t{i_cpu} * 0x2F1u)) & (NUM_ENTRIES - 1);
    }
    static uint32_t mRunSlot(uint8_t i_cpu, uint32_t addr, uint32_t incr)
    {
        return ((addr >> 1) ^ (incr * 0x9E3779B1u >> 20) ^ (uint32_t{i_cpu} * 0x2F1u)) & (NUM_RUNS - 1);
    }
    static uint32_t mLineSlot(uint8_t i_cpu, uint32_t addr, uint32_t end)
    {
        return ((addr >> 1) ^ ((end - addr) * 0x9E3779B1u >> 20) ^ (uint32_t{i_cpu} * 0x2F1u)) & (NUM_LINES - 1);
    }
    uint64_t mGeneration() const { return (mDrops << 32) + mDm->code_generation(); }
    // Whether a walk that started at `start` made only lookups kept under one generation.
    bool mWalkKept(const WalkStart& start) const { return mGeneration() == start.generation && mNotKept == start.not_kept; }
    const Instr& mFill(uint8_t i_cpu, uint32_t addr);

    CMcdsDeviceModel* mDm = nullptr;
    DisasmDecoder* mDec = nullptr;
    Instr* mTable = nullptr;
    char (*mText)[TEXT_BYTES] = nullptr;
    Run* mRuns = nullptr;
    Line* mLines = nullptr;
    // Starts at 1: an empty entry (generation 0) never matches.
    uint64_t mDrops = 1;
    // A lookup that is not kept, and how many there were.
    Instr mOnce = {};
    uint64_t mNotKept = 0;
};
