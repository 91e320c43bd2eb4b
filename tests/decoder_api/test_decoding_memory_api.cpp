// What the decoder does when memory runs short. Under a limit of the process's address space
// (RLIMIT_AS, in a child process) a large recording that holds few messages decodes as it does
// without the limit: the message array reserves less and grows. A decoding or an analysis that
// runs out of memory (every allocation of the analysis failed in turn, through this program's
// operator new) is refused and dropped whole: no messages, no error counts, no trace to save;
// the next decoding gives what a decoding without the failure gives.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_counter.h"  // allocations of the whole program fail on request
#include "child_peak_memory.h"
#include "decoder_api_util.h"
#include "flow_program.h"
#include "hash64.h"
#include "round_trip_api.h"

namespace {

using rtapi::FreshQuenta;
using rtapi::QuentaLib;

constexpr uint32_t TC39X_B = 0x20205083;
constexpr const char* NO_MEMORY = "Not enough memory for the decoded trace";

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// The generated program, its ELF file, the configuration of its recording and the first
// `mib` MiB of a walk's trace.
struct Job {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::string elf = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_decoding_memory.elf";
    orvo_mcdsc_st config{};
    std::vector<uint8_t> trace;

    explicit Job(uint32_t mib)
    {
        program.code.write_elf_to(elf);
        dapi::setUpRecording(TC39X_B, MCTRL_RECBUF_STOP_FULL, false);
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(cfgtest::api().get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS);
        if (r != nullptr) config = *r;
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.keep_expected = false;
        const size_t total = size_t{mib} << 20;
        while (trace.size() < total) {
            w.walk(20000);
            w.drain(trace);
        }
        trace.resize(total);
    }
    ~Job() { std::remove(elf.c_str()); }

    // The first `kib` KiB of the walk's trace, then zero bytes up to `total_kib` KiB.
    std::vector<uint8_t> recording(uint32_t kib, uint32_t total_kib) const
    {
        std::vector<uint8_t> r(size_t{total_kib} << 10, 0);
        std::copy(trace.begin(), trace.begin() + (std::ptrdiff_t{kib} << 10), r.begin());
        return r;
    }
};

const Job& job()
{
    static const Job j(8);
    return j;
}

// What a host reads of a decoding: the call's result, the shown messages and their records.
struct Outcome {
    orvo_return_et ret = ORVO_RET_FUNCTION_FAILED;
    bool no_memory_text = false;
    int32_t shown = -1;
    uint32_t error_sum = 0;
    uint64_t records = 0;  // hash of every shown message's record
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(const QuentaLib& q, orvo_return_et ret)
{
    Outcome o;
    o.ret = ret;
    const char* e = q.get_error();
    o.no_memory_text = e != nullptr && std::string(e) == NO_MEMORY;
    o.shown = q.get_num_msg();
    o.error_sum = q.get_error_counter()->sum_of_all;
    orvo_test::Hash64 h;
    for (int32_t mi = 0; mi < o.shown; ++mi) {
        quenta_msg_st mb{};
        h.mix(static_cast<uint64_t>(q.get_msg(mi, &mb)));
        h.bytes(&mb, sizeof mb);
    }
    o.records = h.h;
    return o;
}

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "{ret " << o.ret << (o.no_memory_text ? " no memory" : "") << ", shown " << o.shown << ", errors "
              << o.error_sum << ", records " << std::hex << o.records << std::dec << "}";
}

// A library of its own with the program's ELF file and the recording's configuration.
void setUp(const QuentaLib& q)
{
    ASSERT_EQ(q.lib_init(4), ORVO_RET_SUCCESS);
    ASSERT_EQ(q.set_mcdsconfig(&job().config, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(job().elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
}

orvo_return_et decode(const QuentaLib& q, const std::vector<uint8_t>& tdr)
{
    return q.decode(tdr.data(), static_cast<uint32_t>(tdr.size() >> 10), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
}

long vmSizeKib() { return orvo_test::status_kib("VmSize"); }

}  // namespace

// 20 MiB recordings that hold less (the walk's first KiB, then zero bytes) decode in a process
// whose address space leaves 64 MiB beyond what it uses, far less than the message array's
// bound for 20 MiB, as they do without a limit; then the same library decodes a recording that
// needs more than the limit leaves, which is refused and dropped, and the small one again.
TEST(DecodingMemory, LimitedAddressSpaceDecodesWhatTheTraceHolds)
{
    if (underAddressSanitizer()) GTEST_SKIP() << "the address sanitizer reserves terabytes of shadow memory";
    struct Case {
        uint32_t kib;  // of the walk, the rest of 20 MiB zero
    };
    const Case cases[] = {{64}, {1024}};
    const std::vector<uint8_t> too_much(job().trace);  // 8 MiB of messages: about 60 MB of array
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kib);
        const std::vector<uint8_t> rec = job().recording(c.kib, 20480);
        struct Run {
            Outcome first, too_much, again;
            bool limited = false;
        };
        const auto run = [&](bool limit) {
            Run r;
            FreshQuenta lib;
            const QuentaLib& q = lib.lib();
            setUp(q);
            if (limit) {
                const rlim_t bytes = static_cast<rlim_t>(vmSizeKib()) * 1024 + (rlim_t{64} << 20);
                const rlimit l = {bytes, bytes};
                r.limited = vmSizeKib() > 0 && setrlimit(RLIMIT_AS, &l) == 0;
            }
            r.first = outcome(q, decode(q, rec));
            if (limit) {
                r.too_much = outcome(q, decode(q, too_much));
                r.again = outcome(q, decode(q, rec));
            }
            return r;
        };
        const orvo_test::ChildRun<Run> free_run = orvo_test::run_in_child<Run>([&] { return run(false); });
        const orvo_test::ChildRun<Run> limited = orvo_test::run_in_child<Run>([&] { return run(true); });
        ASSERT_TRUE(free_run.ran);
        ASSERT_TRUE(limited.ran);
        ASSERT_TRUE(limited.result.limited);
        const Outcome& expected = free_run.result.first;
        ASSERT_EQ(expected.ret, ORVO_RET_SUCCESS);
        ASSERT_GT(expected.shown, 1000);
        EXPECT_EQ(limited.result.first, expected);
        const Outcome refused = {ORVO_RET_FUNCTION_FAILED, true, 0, 0, orvo_test::Hash64{}.h};
        EXPECT_EQ(limited.result.too_much, refused);
        EXPECT_EQ(limited.result.again, expected);
    }
}

// The allocations of a call that decodes or analyses again fail in turn (each of the first
// 32, then every few, until the call makes no more). A call refused for the decoding drops it whole:
// the text says so, nothing is shown or counted and there is no trace to save (also where the
// record of what it used could not note a name or a block). A failure before the decoding
// (noting what the host may look up) leaves the earlier decoding as it was. An allocation the
// decoding does without leaves what a decoding without the failure leaves. Either way the next
// decoding gives what it gives without a failure.
TEST(DecodingMemory, AllocationFailingDuringTheAnalysisDropsTheDecoding)
{
    const std::vector<uint8_t> rec = job().recording(128, 128);
    FreshQuenta lib;
    const QuentaLib& q = lib.lib();
    setUp(q);
    const std::string save = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_dropped.mcds";
    ASSERT_EQ(decode(q, rec), ORVO_RET_SUCCESS) << q.error();
    const Outcome smart = outcome(q, ORVO_RET_SUCCESS);
    ASSERT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    const Outcome raw = outcome(q, ORVO_RET_SUCCESS);
    ASSERT_GT(smart.shown, 1000);
    ASSERT_GT(raw.shown, smart.shown);

    struct Call {
        const char* name;
        orvo_return_et (*run)(const QuentaLib& q, const std::vector<uint8_t>& rec, const std::string& elf);
        bool raw;  // the call's outcome is the raw display's
    };
    const Call calls[] = {
        {"decode", [](const QuentaLib& q, const std::vector<uint8_t>& r, const std::string&) { return decode(q, r); },
         false},
        {"raw display",
         [](const QuentaLib& q, const std::vector<uint8_t>&, const std::string&) {
             return q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
         },
         true},
        {"ELF file loaded again",
         [](const QuentaLib& q, const std::vector<uint8_t>&, const std::string& elf) {
             return q.elf_file_load(elf.c_str(), 0);
         },
         false},
    };
    const Outcome dropped = {ORVO_RET_FUNCTION_FAILED, true, 0, 0, orvo_test::Hash64{}.h};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        int drops = 0;
        // Every one of the first allocations, then fewer the more the call has made.
        for (long k = 1;; k += k < 32 ? 1 : k / 16) {
            SCOPED_TRACE(k);
            ASSERT_EQ(decode(q, rec), ORVO_RET_SUCCESS) << q.error();
            orvo_test::g_fail_in.store(k);
            const orvo_return_et ret = c.run(q, rec, job().elf);
            const bool failed = orvo_test::g_fail_in.exchange(0) == 0;
            const std::string text = q.error();
            const Outcome got = outcome(q, ret);
            if (!failed) {
                EXPECT_EQ(got, c.raw ? raw : smart);
                break;
            }
            if (got.no_memory_text) {
                ++drops;
                EXPECT_EQ(got, dropped);
                EXPECT_EQ(q.mcds_file_save(save.c_str(), 1, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
                EXPECT_EQ(q.error(), "No trace data available");
                const quenta_trace_marker_st* tm = q.get_trace_marker();
                EXPECT_EQ(tm->num_msg, 0);
            } else if (ret == ORVO_RET_SUCCESS) {
                // An allocation the decoding does without (an answer it keeps to look up
                // faster): the records are those of a decoding without a failure, and a save
                // with symbols and code holds all the decoding used.
                EXPECT_EQ(got, c.raw ? raw : smart);
                EXPECT_EQ(q.mcds_file_save(save.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
            } else {
                // Refused before anything of the decoding changed (the ELF loader's own
                // refusal names the file).
                EXPECT_TRUE((ret == ORVO_RET_FUNCTION_FAILED && text == "Not enough memory") ||
                            ret == ORVO_RET_ERROR_ELF_FILE)
                    << ret << " " << text;
                EXPECT_EQ(got.shown, smart.shown);
                EXPECT_EQ(got.records, smart.records);
            }
            if (HasFailure()) break;
            // The display is the smart one again for the next round.
            ASSERT_EQ(decode(q, rec), ORVO_RET_SUCCESS) << q.error();
            EXPECT_EQ(outcome(q, ORVO_RET_SUCCESS), smart);
        }
        EXPECT_GT(drops, 0);
    }
    std::remove(save.c_str());
}
