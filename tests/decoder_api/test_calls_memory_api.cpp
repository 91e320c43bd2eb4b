// Decoder calls that run short of memory: every allocation of a call fails in turn (operator
// new, and malloc, calloc and realloc where the address sanitizer does not own them), after a
// TC39x decoding of the generated program with its ELF file (symbols of its own). A call that
// copes answers as with plenty of memory and leaves what it leaves then: the decoding (records,
// rows, counter, marker), the register names, what a save writes with and without symbols and
// code, the sources and the device with its read option. A call refused for want of memory says
// so and leaves all of that as it was, except the decoding calls, which may drop a decoding that
// ran short on its way whole (nothing shown, nothing to save). Either way the next decoding
// gives what it gives without a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define ORVO_TEST_FAIL_MALLOC
#include "alloc_sweep.h"  // allocations of the whole process fail on request
#include "memory_state.h"
#include "msg_str_texts.h"

namespace {

using memstate::Decoded;
using memstate::decoded;
using memstate::differences;
using memstate::job;
using memstate::State;
using memstate::stateOf;
using rtapi::FreshQuenta;
using rtapi::QuentaLib;

constexpr float MHZ_160 = 160000000.0f;
constexpr const char* NO_MEMORY = "Not enough memory";
constexpr const char* NO_MEMORY_DECODED = "Not enough memory for the decoded trace";

// Two devices behind host callbacks of their own, each with memory of its own pattern (not the
// program's code): what the decoding and the host's queries read tells which device is
// connected and whether the read option asks it where the ELF file has code.
template <int N>
struct Device {
    static uint8_t byte(uint32_t addr)
    {
        return N == 0 ? static_cast<uint8_t>(addr * 7 + (addr >> 8)) : static_cast<uint8_t>(~(addr * 5 + (addr >> 9)));
    }
    static uint32_t type() { return imgpair::TC39X_B; }
    static mcd_bool_t suspended() { return 1; }
    static mcd_bool_t porst() { return 0; }
    static mcd_bool_t read(uint32_t addr, void* buf, uint32_t num, uint32_t* ok)
    {
        for (uint32_t i = 0; i < num; ++i) static_cast<uint8_t*>(buf)[i] = byte(addr + i);
        *ok = num;
        return 1;
    }
    static const quenta_device_callback_st* callback()
    {
        static const quenta_device_callback_st cb = {"device", type, suspended, porst, read};
        return &cb;
    }
};
using DeviceA = Device<0>;
using DeviceB = Device<1>;

// What a query hands out, kept without an allocation while allocations fail: texts appended
// to a string that has its room already.
class Out {
public:
    Out() { mText.reserve(1 << 20); }
    void add(const char* t)
    {
        const size_t n = std::strlen(t != nullptr ? t : "(null)");
        if (mText.size() + n + 1 > mText.capacity()) {
            mOverflow = true;
            return;
        }
        mText.append(t != nullptr ? t : "(null)", n);
        mText.push_back('|');
    }
    void add(uint64_t v)
    {
        char b[24];
        std::snprintf(b, sizeof b, "%llu", static_cast<unsigned long long>(v));
        add(b);
    }
    void clear() { mText.clear(); }
    const std::string& text() const { return mText; }
    bool overflow() const { return mOverflow; }

private:
    std::string mText;
    bool mOverflow = false;
};

// What a call answers: its result and text, and what it hands out besides (for the queries).
struct Answer {
    orvo_return_et ret = ORVO_RET_SUCCESS;
    std::string text;
    std::string out;
    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Answer& a) { return os << a.ret << " " << a.text << " " << a.out; }

// What a refused call leaves: the library as it was, or (a decoding call) the decoding dropped.
enum class Leaves { AS_IT_WAS, NO_DECODING };

struct Refusal {
    orvo_return_et ret;
    std::string text;
    Leaves leaves;
};

// A call: only library calls (and what they hand out kept in `out`), so that the failing
// allocation is always one of the library's.
using Call = orvo_return_et (*)(const QuentaLib& q, Out& out);

struct Row {
    const char* what;
    void (*set_up)(const QuentaLib& q);
    Call call;
    std::vector<Refusal> refusals;
    bool allocates = true;
};

Answer callOnce(const QuentaLib& q, Call call, Out& out, const orvo_test::AllocationSweep* sweep, long k)
{
    out.clear();
    orvo_return_et ret = ORVO_RET_SUCCESS;
    const char* text = nullptr;
    const auto run = [&] {
        ret = call(q, out);
        text = q.get_error();
        return 0;
    };
    if (sweep != nullptr) sweep->at(k, run);
    else run();
    EXPECT_FALSE(out.overflow());
    return {ret, text != nullptr ? text : "<null>", out.text()};
}

// Failures of the running test so far.
int failures()
{
    const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed();
    return n;
}

// The TC39x decoding of the program with its ELF file, with a device read where the ELF file
// has no code, or none.
void decodingSetUp(const QuentaLib& q, const quenta_device_callback_st* device)
{
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    static const orvo_mcdsc_st tc39 = dapi::record(imgpair::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(job().elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    if (device != nullptr) q.set_device_callback(MCTRL_RCFD_IF_NOT_IN_ELF, device);
    const memstate::Trace& t = job().tc39;
    ASSERT_EQ(q.decode(t.bytes.data(), t.count(), t.tdf, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
}

void decodingSetUp(const QuentaLib& q) { decodingSetUp(q, nullptr); }

// Fails the call's allocations in turn, N = 1, 2, ... until the call makes fewer than N.
void sweep(const Row& r)
{
    SCOPED_TRACE(r.what);
    const memstate::Trace& trace = job().tc39;
    // Without a failure: what the call answers and leaves, and what a decoding gives then;
    // before it, what the library shows and what a decoding gives.
    Out out;
    Answer answer;
    State before, after;
    Decoded again, after_decoding;
    {
        FreshQuenta fresh;
        const QuentaLib& f = fresh.lib();
        r.set_up(f);
        again = decoded(f, trace);
        r.set_up(f);
        before = stateOf(f);
        // Nothing read between the set-up and the call (a save with symbols and code after a
        // clear writes what the rows read before it).
        r.set_up(f);
        answer = callOnce(f, r.call, out, nullptr, 0);
        after = stateOf(f);
        after_decoding = decoded(f, trace);
    }
    ASSERT_GT(again.state.view.size(), 100u);

    FreshQuenta lib;
    const QuentaLib& q = lib.lib();
    const orvo_test::AllocationSweep sweep;
    // A decoding dropped for want of memory leaves the same whatever point ran short.
    State dropped;
    bool seen_drop = false;
    const int failures_before = failures();
    const auto fine = [&] { return failures() == failures_before; };
    const long met = sweep.run([&](long k) {
        SCOPED_TRACE(k);
        r.set_up(q);
        const Answer got = callOnce(q, r.call, out, &sweep, k);
        const State now = stateOf(q);
        if (got == answer) {
            // Without a failure, or with one of an allocation the call does without.
            EXPECT_EQ(differences(after, now), "") << "what the call leaves";
            EXPECT_EQ(differences(after_decoding, decoded(q, trace)), "") << "the trace decoded then";
            return fine();
        }
        const Refusal* refusal = nullptr;
        for (const Refusal& f : r.refusals)
            if (f.ret == got.ret && f.text == got.text) refusal = &f;
        if (refusal == nullptr) {
            ADD_FAILURE() << "answers " << got << " instead of " << answer;
            return false;
        }
        if (refusal->leaves == Leaves::AS_IT_WAS) {
            EXPECT_EQ(differences(before, now), "") << "the library as before the call";
        } else {
            // Nothing shown, no trace to save; the sources and the device as they were.
            EXPECT_EQ(now.view.size(), 3u);
            EXPECT_EQ(now.saved, std::to_string(ORVO_RET_FUNCTION_USED_WRONGLY) + " No trace data available\n");
            EXPECT_EQ(now.saved_with_code, now.saved);
            EXPECT_EQ(now.names, before.names);
            EXPECT_EQ(now.sources, before.sources);
            if (seen_drop) {
                EXPECT_EQ(differences(dropped, now), "") << "another drop";
            }
            dropped = now;
            seen_drop = true;
        }
        EXPECT_EQ(differences(again, decoded(q, trace)), "") << "the trace decoded again";
        return fine();
    });
    // The failures reached the library (where it allocates).
    if (r.allocates) {
        EXPECT_GT(met, 0);
    }
}

orvo_return_et decodeCall(const QuentaLib& q, Out&)
{
    const memstate::Trace& t = job().tc39;
    return q.decode(t.bytes.data(), t.count(), t.tdf, QUENTA_DM_SINGLE);
}

orvo_return_et elfCall(const QuentaLib& q, Out&) { return q.elf_file_load(job().elf.c_str(), 0); }

void clearedSetUp(const QuentaLib& q)
{
    decodingSetUp(q);
    q.clear();
}

void deviceSetUp(const QuentaLib& q) { decodingSetUp(q, DeviceA::callback()); }

// The decoding, then a device whose code counts everywhere, not read yet: the next decoding or
// query reads the program's code from it (the device memory cache takes a block for it).
void deviceAlwaysSetUp(const QuentaLib& q)
{
    decodingSetUp(q);
    q.set_device_callback(MCTRL_RCFD_ALWAYS, DeviceA::callback());
}

// The decoding saved with its symbols and code and loaded again: the file's symbols are the
// only source, and the decoding answers from them.
void fileSetUp(const QuentaLib& q)
{
    static const std::string path = imgpair::tmpPath("calls_memory.mcds");
    decodingSetUp(q);
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << q.error();
    std::remove(path.c_str());
}

}  // namespace

// A decoding, a display switch and an ELF load that analyses the decoding again: a failure
// before the decoding starts changes nothing, one on its way drops it whole.
TEST(CallsShortOfMemory, DecodingCalls)
{
    const std::vector<Refusal> decoding = {{ORVO_RET_FUNCTION_FAILED, NO_MEMORY, Leaves::AS_IT_WAS},
                                           {ORVO_RET_FUNCTION_FAILED, NO_MEMORY_DECODED, Leaves::NO_DECODING}};
    std::vector<Refusal> elf = decoding;
    elf.push_back({ORVO_RET_ERROR_ELF_FILE, "Failed to allocate memory", Leaves::AS_IT_WAS});
    const Row rows[] = {
        {"quenta_decode", decodingSetUp, decodeCall, decoding},
        {"quenta_decode reading the code from a device", deviceAlwaysSetUp, decodeCall, decoding},
        {"the display switched to every message", decodingSetUp,
         [](const QuentaLib& q, Out&) { return q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW); }, decoding},
        {"quenta_elf_file_load after the decoding", decodingSetUp, elfCall, elf},
    };
    for (const Row& r : rows) sweep(r);
}

// Calls that change the sources or the device without analysing a decoding. A call without a
// result refused for want of memory says so in the error text (the text stays otherwise).
TEST(CallsShortOfMemory, SourceAndDeviceCalls)
{
    const Call unloadAll = [](const QuentaLib& q, Out&) {
        q.elf_file_unload_all();
        return ORVO_RET_SUCCESS;
    };
    const std::vector<Refusal> plain = {{ORVO_RET_FUNCTION_FAILED, NO_MEMORY, Leaves::AS_IT_WAS}};
    std::vector<Refusal> elf = plain;
    elf.push_back({ORVO_RET_ERROR_ELF_FILE, "Failed to allocate memory", Leaves::AS_IT_WAS});
    // The file's decoding is analysed again with the new code.
    std::vector<Refusal> elf_analysing = elf;
    elf_analysing.push_back({ORVO_RET_FUNCTION_FAILED, NO_MEMORY_DECODED, Leaves::NO_DECODING});
    const std::vector<Refusal> void_call = {{ORVO_RET_SUCCESS, NO_MEMORY, Leaves::AS_IT_WAS}};
    const Row rows[] = {
        {"quenta_elf_file_load after the clear", clearedSetUp, elfCall, elf},
        {"quenta_elf_file_load in place of the symbols of a loaded file", fileSetUp, elfCall, elf_analysing},
        {"quenta_set_device_callback of another device read always after one read where no ELF file has code",
         deviceSetUp,
         [](const QuentaLib& q, Out&) {
             q.get_num_msg();  // clears the text
             q.set_device_callback(MCTRL_RCFD_ALWAYS, DeviceB::callback());
             return ORVO_RET_SUCCESS;
         },
         void_call},
        {"quenta_elf_file_unload_all of the symbols of a loaded file", fileSetUp, unloadAll, void_call},
        // Without allocation.
        {"quenta_elf_file_unload_all", decodingSetUp, unloadAll, void_call, false},
        {"quenta_clear", decodingSetUp,
         [](const QuentaLib& q, Out&) {
             q.clear();
             return ORVO_RET_SUCCESS;
         },
         void_call, false},
    };
    for (const Row& r : rows) sweep(r);
}

// The host's reads: the rows of every shown message read the first time after the decoding,
// the instruction and symbol queries (they need no memory of their own here: the analysis
// looked up what the rows show), and an instruction read from a device.
TEST(CallsShortOfMemory, Reads)
{
    const Call instruction = [](const QuentaLib& q, Out& out) {
        uint32_t word = 0, size = 0;
        const char* text = nullptr;
        const orvo_return_et r = q.get_instr(MCTRL_OPOINT_CPU0, job().program.main_entry + 4, &word, &size, &text);
        out.add(word);
        out.add(size);
        out.add(text);
        return r;
    };
    const Row rows[] = {
        {"quenta_get_msg_str of every shown message", decodingSetUp,
         [](const QuentaLib& q, Out& out) {
             const int32_t n = q.get_num_msg();
             for (int32_t mi = 0; mi < n; ++mi) {
                 quenta_msg_st mb{};
                 q.get_msg(mi, &mb);
                 quenta_msg_str_st ms;
                 out.add(q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 2048, &ms));
                 for (const char* t : orvo_test::msgStrTexts(ms)) out.add(t);
             }
             return ORVO_RET_SUCCESS;
         },
         {}, false},
        {"the instruction and symbol queries", decodingSetUp,
         [](const QuentaLib& q, Out& out) {
             uint32_t word = 0, size = 0, start = 0, bytes = 0;
             const char* text = nullptr;
             const orvo_return_et r = q.get_instr(MCTRL_OPOINT_CPU0, job().program.main_entry + 4, &word, &size, &text);
             out.add(word);
             out.add(size);
             out.add(text);
             const char* symbol = nullptr;
             out.add(q.get_code_symbol(MCTRL_OPOINT_CPU0, job().program.main_entry + 4, &symbol, &start, &bytes));
             out.add(symbol);
             out.add(q.get_code_symbol_addr(MCTRL_OPOINT_CPU0, "fa", &start, &size));
             out.add(start);
             out.add(q.get_data_symbol(MCTRL_OPOINT_CPU0, memstate::TC39X_REGISTER_ADDR, &symbol, &start, &size));
             out.add(symbol);
             out.add(q.get_data_symbol_addr(MCTRL_OPOINT_CPU0, memstate::TC39X_REGISTER, &start, &size));
             out.add(start);
             return r;
         },
         {}, false},
        // The cache takes its blocks with calloc, which fails on request outside the sanitizer.
        {"quenta_get_instr read from a device", deviceAlwaysSetUp, instruction,
         {{ORVO_RET_FUNCTION_FAILED, NO_MEMORY, Leaves::AS_IT_WAS}}, orvo_test::malloc_fails_on_request},
    };
    for (const Row& r : rows) sweep(r);
}

// The instruction decoder of quenta_get_instr_type is made by its first call (in a library
// that has decoded or analysed nothing): short of memory, the call answers QUENTA_FIT_UNKNOWN
// and says so, and the next call makes it whole.
TEST(CallsShortOfMemory, InstructionTypeInAFreshLibrary)
{
    constexpr uint32_t CALL_WORD = 0x0000006D;  // CALL with a displacement of 0
    int32_t clean_offset = -1;
    mcd_bool_t clean_absolute = 2;
    quenta_flow_instr_type_et clean = QUENTA_FIT_UNKNOWN;
    {
        FreshQuenta fresh;
        clean = fresh.lib().get_instr_type(CALL_WORD, &clean_offset, &clean_absolute);
    }
    ASSERT_NE(clean, QUENTA_FIT_UNKNOWN);
    FreshQuenta lib;
    const QuentaLib& q = lib.lib();
    const orvo_test::AllocationSweep sweep;
    const long met = sweep.run([&](long k) {
        SCOPED_TRACE(k);
        int32_t offset = -1;
        mcd_bool_t absolute = 2;
        q.get_num_msg();  // clears the text
        const quenta_flow_instr_type_et t = sweep.at(k, [&] { return q.get_instr_type(CALL_WORD, &offset, &absolute); });
        const char* text = q.get_error();
        if (!sweep.lastFailed() || t != QUENTA_FIT_UNKNOWN) {
            EXPECT_EQ(t, clean);
            EXPECT_EQ(offset, clean_offset);
            EXPECT_EQ(absolute, clean_absolute);
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_STREQ(text, NO_MEMORY);
        }
        return !HasFailure();
    });
    EXPECT_GT(met, 0);
}
