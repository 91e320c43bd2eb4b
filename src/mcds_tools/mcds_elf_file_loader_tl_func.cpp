// Top-level function analysis of one ELF file: the functions of its executable segments that
// no other function calls or branches into (entry points, interrupt and trap handlers, tasks).
// The rules a symbol table must keep for the analysis (sizes, names, count, no overlap) are
// checked here: a table that breaks one is refused with a text.
#include <algorithm>
#include <cstring>
#include <vector>

#include "decoder_disasm.h"
#include "elf_loader.h"
#include "mcds_elf_file_loader.h"

namespace {

// Only the start-up code that sets the protection up may be larger than 16 KiB.
constexpr uint32_t FUNC_MAX_SIZE = 0x4000;
const char* const FUNC_BIG_ALLOWED = "halvek_init_protection";
constexpr size_t FUNC_NAME_MAX_LEN = 127;
constexpr size_t FUNC_MAX_NUM = 100000;
// Where no function covers the walk address, the walk goes on this many bytes further.
constexpr uint32_t WALK_STEP = 8;

const char* const TXT_DUPLICATES = "WARNING: ELF file contains duplicates";
const char* const TXT_TOO_LARGE = "ELF file: a function other than halvek_init_protection is larger than 16 KiB";
const char* const TXT_NAME_TOO_LONG = "ELF file: a function name has 128 characters or more";
const char* const TXT_TOO_MANY = "ELF file: more than 100000 functions";
const char* const TXT_DIFFERENT_DUPLICATES = "ELF file: two functions start at one address with different ends or names";
const char* const TXT_OVERLAP = "ELF file: functions overlap";

// Function whose range holds the address, or -1 (the functions sorted and disjoint).
int64_t functionAt(const std::vector<melf_func_st>& funcs, uint32_t addr)
{
    auto after = std::upper_bound(funcs.begin(), funcs.end(), addr,
                                  [](uint32_t a, const melf_func_st& f) { return a < f.start; });
    if (after == funcs.begin()) return -1;
    --after;
    return addr < after->end ? after - funcs.begin() : -1;
}

}  // namespace

int CMcdsElfFileLoaderTc::mAnalyzeElfFile(const char** alert_str)
{
    *alert_str = nullptr;

    // 1. The functions of every executable segment, walking each from its start.
    std::vector<melf_func_st> funcs;
    for (uint32_t s = 0; s < mElfLoader->get_num_segments(); ++s) {
        if (!mElfLoader->get_segment_type_is_exe(s)) continue;
        const uint64_t seg_end = uint64_t{mElfLoader->get_segment_addr(s)} + mElfLoader->get_segment_size(s);
        for (uint64_t walk = mElfLoader->get_segment_addr(s); walk < seg_end;) {
            char* name = nullptr;
            uint32_t start = 0, size = 0;
            uint64_t next = walk + WALK_STEP;
            // A covering function ends above the walk address (the loader finds none that
            // runs past the end of the address space), so the walk always goes forward.
            if (mElfLoader->get_function_name(static_cast<uint32_t>(walk), &name, &start, &size) && size != 0) {
                if (size > FUNC_MAX_SIZE && std::strcmp(name, FUNC_BIG_ALLOWED) != 0) {
                    *alert_str = TXT_TOO_LARGE;
                    return -1;
                }
                if (std::strlen(name) > FUNC_NAME_MAX_LEN) {
                    *alert_str = TXT_NAME_TOO_LONG;
                    return -1;
                }
                if (funcs.empty() || funcs.back().start != start) {
                    if (funcs.size() == FUNC_MAX_NUM) {
                        *alert_str = TXT_TOO_MANY;
                        return -1;
                    }
                    funcs.push_back({start, start + size, name});
                }
                next = uint64_t{start} + size;
            }
            walk = (next + 1) & ~uint64_t{1};
        }
    }

    // 2. Sorted by start; of functions with one start (segments over the same addresses)
    // one remains, and they must agree. Functions do not overlap. (The loader's function
    // table already holds one function per start and none overlapping; the analysis relies
    // on both and so checks them itself.)
    std::sort(funcs.begin(), funcs.end(), [](const melf_func_st& a, const melf_func_st& b) { return a.start < b.start; });
    size_t kept = 0;
    for (size_t i = 0; i < funcs.size(); ++i) {
        if (kept > 0 && funcs[kept - 1].start == funcs[i].start) {
            if (funcs[kept - 1].end != funcs[i].end || std::strcmp(funcs[kept - 1].name, funcs[i].name) != 0) {
                *alert_str = TXT_DIFFERENT_DUPLICATES;
                return -1;
            }
            *alert_str = TXT_DUPLICATES;
            continue;
        }
        if (kept > 0 && funcs[i].start < funcs[kept - 1].end) {
            *alert_str = TXT_OVERLAP;
            return -1;
        }
        funcs[kept++] = funcs[i];
    }
    funcs.resize(kept);

    // 3. Branches and calls out of a function mark the function they go into as called.
    std::vector<uint8_t> called(funcs.size(), 0);
    DisasmDecoder decoder(TC_18);
    for (const melf_func_st& f : funcs) {
        uint32_t left = 0;
        const uint8_t* code = mElfLoader->get_data_ptr_from_address(f.start, &left);
        if (code == nullptr) continue;
        const uint32_t length = std::min(f.end - f.start, left);
        for (uint32_t off = 0; off < length;) {
            // Bytes past the segment image read as zero (a 16-bit instruction may end it).
            uint64_t word = 0;
            std::memcpy(&word, code + off, std::min<uint32_t>(4, left - off));
            const uint32_t addr = f.start + off;
            off += decoder.decode(word) == INSTR_SIZE_32BIT ? 4 : 2;
            tricore_flow_instr_type_et flow = TFIT_NONE;
            uint32_t target = 0;
            bool absolute = false;
            if (!decoder.get_instruction_info(&flow, &target, &absolute)) continue;
            if (flow != TFIT_BRANCH && flow != TFIT_CALL) continue;
            const uint32_t to = absolute ? target : addr + target;
            // A target at the function's end lies in the function after it.
            if (to >= f.start && to < f.end) continue;
            const int64_t j = functionAt(funcs, to);
            if (j >= 0) called[static_cast<size_t>(j)] = 1;
        }
    }

    // 4. The functions nothing calls, as the code source describes their start; the table
    // keeps one entry free.
    if (!mTlFunc) mTlFunc = std::make_unique<mdm_content_st[]>(TL_FUNC_MAX_NUM);
    mTlFuncNum = 0;
    for (size_t i = 0; i < funcs.size() && mTlFuncNum < TL_FUNC_MAX_NUM - 1; ++i) {
        if (called[i]) continue;
        mdm_content_st& entry = mTlFunc[mTlFuncNum];
        get_content_code(funcs[i].start, 0, &entry, nullptr);
        if (entry.size != 0) ++mTlFuncNum;
    }
    return 0;
}
