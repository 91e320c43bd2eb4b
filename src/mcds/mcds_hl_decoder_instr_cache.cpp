// Decoded instructions of the high-level decoder: filling an entry, texts.
#include "mcds_hl_decoder_instr_cache.h"

#include <sys/mman.h>

#include <cstring>

namespace {

// Zeroed memory whose pages cost nothing until an entry is written there (a heap block would be
// cleared whole); null when there is none.
template <typename T>
T* zeroedPages(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p != MAP_FAILED ? static_cast<T*>(p) : nullptr;
}

void freePages(void* p, size_t bytes)
{
    if (p != nullptr) munmap(p, bytes);
}

}  // namespace

CMcdsInstrCache::~CMcdsInstrCache()
{
    freePages(mTable, NUM_ENTRIES * sizeof(Instr));
    freePages(mText, NUM_ENTRIES * TEXT_BYTES);
    freePages(mRuns, NUM_RUNS * sizeof(Run));
    freePages(mLines, NUM_LINES * sizeof(Line));
}

void CMcdsInstrCache::bind(CMcdsDeviceModel* device_model, DisasmDecoder* decoder)
{
    // The decoder is set up anew for every decoding; the entries hold while the model's code
    // generation stays.
    if (device_model == mDm && decoder == mDec) return;
    mDm = device_model;
    mDec = decoder;
    drop();
}

const CMcdsInstrCache::Instr& CMcdsInstrCache::mFill(uint8_t i_cpu, uint32_t addr)
{
    // A small program touches few of the table's pages.
    if (mTable == nullptr) mTable = zeroedPages<Instr>(NUM_ENTRIES * sizeof(Instr));
    const uint64_t generation = mGeneration();
    Instr n = {};
    n.addr = addr;
    n.cpu = i_cpu;
    n.flow = TFIT_NONE;
    uint64_t value = 0, value_aux = 0;
    bool device_missed = false;
    mDm->get_content_code(i_cpu, addr, 4, &n.content, &value, &value_aux, &device_missed);
    n.word = static_cast<uint32_t>(value);
    n.word_aux = static_cast<uint32_t>(value_aux);
    if (device_missed) n.flags |= IF_DEVICE_MISSED;
    if (n.has_code()) {
        // Only the flow type and target are kept: the text is rendered when asked for.
        n.size = static_cast<uint8_t>(mDec->decode_without_text(value));
        tricore_flow_instr_type_et tfit = TFIT_NONE;
        bool absolute = false;
        if (mDec->get_instruction_info(&tfit, &n.target, &absolute)) {
            n.flags |= IF_CHANGES_FLOW;
            if (absolute) n.flags |= IF_ABSOLUTE;
        }
        n.flow = static_cast<uint8_t>(tfit);
    }
    // A lookup during which the generation moved (a power-on reset emptied the device memory
    // cache) is not kept: what it recorded before that is gone. One the device did not
    // deliver is kept: the device is not asked again there until the generation moves.
    n.generation = mGeneration();
    if (mTable == nullptr || n.generation != generation) {
        mOnce = n;
        ++mNotKept;
        return mOnce;
    }
    Instr& e = mTable[mSlot(i_cpu, addr)];
    e = n;
    return e;
}

void CMcdsInstrCache::keep_run(const Run& run, const WalkStart& start)
{
    if (!mWalkKept(start)) return;
    if (mRuns == nullptr) mRuns = zeroedPages<Run>(NUM_RUNS * sizeof(Run));
    if (mRuns == nullptr) return;
    Run& r = mRuns[mRunSlot(run.cpu, run.addr, run.incr)];
    r = run;
    r.generation = mGeneration();
}

void CMcdsInstrCache::keep_line(const Line& line, const WalkStart& start)
{
    if (!mWalkKept(start)) return;
    if (mLines == nullptr) mLines = zeroedPages<Line>(NUM_LINES * sizeof(Line));
    if (mLines == nullptr) return;
    Line& l = mLines[mLineSlot(line.cpu, line.addr, line.end)];
    l = line;
    l.generation = mGeneration();
}

const char* CMcdsInstrCache::text(const Instr& in)
{
    if ((in.flags & IF_TEXT) != 0) return mText[&in - mTable];
    mDec->decode(in.word);
    const char* t = mDec->get_disassembled_instruction();
    if (&in == &mOnce || mTable == nullptr) return t;
    if (mText == nullptr) {
        mText = zeroedPages<char[TEXT_BYTES]>(NUM_ENTRIES * TEXT_BYTES);
        if (mText == nullptr) return t;
    }
    const size_t len = std::strlen(t);
    if (len >= TEXT_BYTES) return t;
    const size_t slot = static_cast<size_t>(&in - mTable);
    std::memcpy(mText[slot], t, len + 1);
    mTable[slot].flags |= IF_TEXT;
    return mText[slot];
}
