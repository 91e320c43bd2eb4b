// The whole job of a host, through libquenta.so as a host loads it: the generated program of
// the analysis tests, its ELF file and 1, 5 and 20 MiB of second-generation program trace of a
// walk of it (CPU0 with relative stamps and ticks). Each size runs in a child process of its
// own, so the first quenta_decode meets a library that never decoded (new arrays, fresh pages):
//   first      the first quenta_decode of the process (smart display)
//   repeated   quenta_decode again over the same bytes (median of the repetitions)
//   records    quenta_get_msg of every shown row
//   texts      quenta_get_msg and quenta_get_msg_str(BSCMAT) of every shown row
// Each phase is given as CPU seconds of the calling thread and as a ratio to the bare message
// decoder over the same bytes in the same process (the machine is shared: the ratio is the
// stable figure), and the peak resident memory the job adds per MiB of trace (and the whole
// process's peak per MiB, trace buffer included).
//
//   bench_job [--reps N] [--lib PATH] [--cpu N] [--silent-device] [MiB ...]
//   (default: --reps 3, the built library, 1 5 20)
// --lib runs the job on another build of the library (a comparison in the same run); --cpu
// keeps the run and its children on one core: the first and the repeated calls and the bare
// decoder they are compared with then meet the same core and caches. --silent-device runs each
// size twice, without a device and with a device callback (read always) whose reads deliver
// nothing, as a host meets read-protected flash or a running core: the ELF file holds the code,
// so every record and text must be the same (the run fails otherwise), and the second job's
// ratios to the bare decoder are given as multiples of the first's.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/hash64.h"
#include "../tests/support/msg_str_texts.h"
#include "../tests/support/msg_texts_trace.h"
#include "../tests/support/quenta_api.h"
#include "bench_decoding.h"
#include "child_peak_memory.h"
#include "mcds_decoder_a2g.h"
#include "orvo_lib_decoder.h"

namespace {

using txtrace::TC39X_B;

// The functions of the host's job, resolved from a library loaded as a host loads it.
using Quenta = orvo_test::QuentaCopy;

struct Trace {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> instructions_at_mib;  // executed instructions in the first n + 1 MiB
};

// The walk's trace up to `mib` MiB, cut at whole MiB.
void generate(Trace* t, uint32_t mib)
{
    flowgen::TraceWriter w(t->program, tdrenc::Gen::A2G, 77, 1000);
    w.keep_expected = false;
    const size_t total = size_t{mib} << 20;
    while (t->bytes.size() < total) {
        w.walk(20000);
        w.drain(t->bytes);
        while (t->instructions_at_mib.size() < t->bytes.size() >> 20)
            t->instructions_at_mib.push_back(w.num_instructions());
    }
    t->bytes.resize(total);
}

struct JobResult {
    double bare = 0;        // seconds of the bare message decoder (best of three)
    uint64_t messages = 0;  // messages it found
    double first = 0, first_wall = 0;
    double repeated = 0;    // median
    double records = 0;
    double texts = 0;
    int32_t shown = 0;
    uint64_t lines = 0;     // comment lines of the texts
    uint32_t errors = 0;    // the decoding's error counter
    long rss_start_kib = 0;
    long peak_decode_kib = 0;  // peak of the process after the decodings
    long peak_kib = 0;         // after the texts too
    uint64_t view = 0;         // hash of every row's record and texts (--silent-device)
    uint64_t reads_first = 0;  // device reads of the first decoding, and of the whole job
    uint64_t reads = 0;
    bool ok = false;
};

// A device that is connected and delivers nothing.
uint64_t g_device_reads = 0;
uint32_t silentType() { return TC39X_B; }
mcd_bool_t silentSuspended() { return 1; }
mcd_bool_t silentPorst() { return 0; }
mcd_bool_t silentRead(uint32_t, void*, uint32_t, uint32_t* ok)
{
    ++g_device_reads;
    *ok = 0;
    return 0;
}
const quenta_device_callback_st SILENT_DEVICE = {"silent", silentType, silentSuspended, silentPorst, silentRead};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double bareSeconds(const std::vector<uint8_t>& bytes, uint64_t* msgs)
{
    double best = 1e9;
    for (int rep = 0; rep < 3; ++rep) {
        uint64_t n = 0;
        best = std::min(best, benchdec::bareSeconds<CMcdsDecoderA2g>(bytes, TC39X_B, 0, &n));
        *msgs = n;
    }
    return best;
}

// One pass over every shown row: the record, and with texts its BSCMAT texts.
double rowsPass(const Quenta& q, int32_t num, bool texts, uint64_t* lines)
{
    quenta_msg_st mb;
    quenta_msg_str_st ms;
    const double t0 = benchdec::threadSeconds();
    for (int32_t i = 0; i < num; ++i) {
        q.get_msg(i, &mb);
        if (texts) *lines += q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
    }
    return benchdec::threadSeconds() - t0;
}

// Every row's record and all texts of its listing, hashed (outside the timed passes).
uint64_t viewHash(const Quenta& q, int32_t num)
{
    orvo_test::Hash64 h;
    quenta_msg_st mb;
    quenta_msg_str_st ms;
    for (int32_t i = 0; i < num; ++i) {
        std::memset(&mb, 0, sizeof mb);
        h.u32(static_cast<uint32_t>(q.get_msg(i, &mb)));
        h.bytes(&mb, sizeof mb);
        h.u32(q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 2048, &ms));
        for (const char* t : orvo_test::msgStrTexts(ms)) h.text(t != nullptr ? t : "(null)");
    }
    return h.h;
}

// The job in this process (a fresh child): library, configuration, ELF file, decodings, rows.
JobResult job(const char* lib, const std::vector<uint8_t>& bytes, const orvo_mcdsc_st& config, const std::string& elf,
              int reps, bool silent_device, bool hash_view)
{
    JobResult r;
    r.bare = bareSeconds(bytes, &r.messages);
    r.rss_start_kib = orvo_test::status_kib("VmRSS");
    const Quenta q(lib);
    if (q.lib_init(4) != ORVO_RET_SUCCESS || q.set_mcdsconfig(&config, 0) != ORVO_RET_SUCCESS)
        return r;
    if (silent_device) q.set_device_callback(MCTRL_RCFD_ALWAYS, &SILENT_DEVICE);
    if (q.elf_file_load(elf.c_str(), 0) != ORVO_RET_SUCCESS) return r;
    const uint32_t kb = static_cast<uint32_t>(bytes.size() / 1024);
    const auto w0 = std::chrono::steady_clock::now();
    const double t0 = benchdec::threadSeconds();
    if (q.decode(bytes.data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE) != ORVO_RET_SUCCESS) return r;
    r.first = benchdec::threadSeconds() - t0;
    r.first_wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    r.reads_first = g_device_reads;
    std::vector<double> times;
    for (int i = 0; i < reps; ++i) {
        const double t1 = benchdec::threadSeconds();
        if (q.decode(bytes.data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE) != ORVO_RET_SUCCESS) return r;
        times.push_back(benchdec::threadSeconds() - t1);
    }
    r.repeated = median(times);
    r.peak_decode_kib = orvo_test::status_kib("VmHWM");
    r.errors = q.get_error_counter()->sum_of_all;
    r.shown = q.get_num_msg();
    uint64_t none = 0;
    times.clear();
    for (int i = 0; i < reps; ++i) times.push_back(rowsPass(q, r.shown, false, &none));
    r.records = median(times);
    times.clear();
    for (int i = 0; i < std::max(1, reps / 2); ++i) {
        r.lines = 0;
        times.push_back(rowsPass(q, r.shown, true, &r.lines));
    }
    r.texts = median(times);
    r.peak_kib = orvo_test::status_kib("VmHWM");
    if (hash_view) r.view = viewHash(q, r.shown);
    r.reads = g_device_reads;
    r.ok = true;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 3;
    bool silent_device = false;
    const char* lib = ORVO_QUENTA_PATH;
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--lib") == 0 && i + 1 < argc) lib = argv[++i];
        else if (std::strcmp(argv[i], "--silent-device") == 0) silent_device = true;
        else if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc) {
            const int cpu = std::atoi(argv[++i]);
            cpu_set_t set;
            CPU_ZERO(&set);
            if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
            if (cpu < 0 || cpu >= CPU_SETSIZE || sched_setaffinity(0, sizeof set, &set) != 0) {
                std::fprintf(stderr, "bench_job: cannot run on CPU %s\n", argv[i]);
                return 2;
            }
        }
        else if (const int mib = std::atoi(argv[i]); mib > 0 && mib <= 20)
            sizes.push_back(static_cast<uint32_t>(mib));
        else {
            std::fprintf(stderr,
                         "usage: bench_job [--reps N] [--lib PATH] [--cpu N] [--silent-device] [MiB (1 to 20) ...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {1, 5, 20};

    Trace trace;
    generate(&trace, *std::max_element(sizes.begin(), sizes.end()));
    const std::string elf =
        (std::filesystem::temp_directory_path() / ("orvo_bench_job_" + std::to_string(getpid()) + ".elf")).string();
    trace.program.code.write_elf_to(elf);
    CMcdsConfigRegsA2g model;
    const orvo_mcdsc_st* rec = txtrace::recordingConfig(model);
    if (rec == nullptr) return 1;
    const orvo_mcdsc_st config = *rec;

    std::printf("%4s %9s %8s %9s | %8s %6s | %8s %6s | %8s %6s | %8s %6s | %8s %6s | %9s %9s\n", "MiB", "messages",
                "shown", "instr", "bare s", "MB/s", "first s", "ratio", "repeat s", "ratio", "records", "ratio",
                "texts s", "ratio", "MiB/MiB", "whole");
    bool same = true;
    for (uint32_t mib : sizes) {
        const std::vector<uint8_t> bytes(trace.bytes.begin(), trace.bytes.begin() + (std::ptrdiff_t{mib} << 20));
        JobResult without;
        for (const bool device : {false, true}) {
            if (device && !silent_device) break;
            const orvo_test::ChildRun<JobResult> run =
                orvo_test::run_in_child<JobResult>([&] {
                    try {
                        return job(lib, bytes, config, elf, reps, device, silent_device);
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "%s\n", e.what());
                        return JobResult{};
                    }
                });
            const JobResult& r = run.result;
            if (!run.ran || !r.ok) {
                std::printf("%4u  the job failed%s\n", mib, device ? " with the silent device" : "");
                same = false;
                break;
            }
            const double growth = static_cast<double>(r.peak_kib - r.rss_start_kib) / 1024.0 / mib;
            const double whole = static_cast<double>(r.peak_kib) / 1024.0 / mib;
            std::printf("%4u %9llu %8d %9llu | %8.4f %6.0f | %8.3f %6.1f | %8.3f %6.1f | %8.3f %6.1f | %8.3f %6.1f | "
                        "%9.1f %9.1f\n",
                        mib, static_cast<unsigned long long>(r.messages), r.shown,
                        static_cast<unsigned long long>(trace.instructions_at_mib[mib - 1]), r.bare,
                        static_cast<double>(bytes.size()) / r.bare / 1e6, r.first, r.first / r.bare, r.repeated,
                        r.repeated / r.bare, r.records, r.records / r.bare, r.texts, r.texts / r.bare, growth, whole);
            std::printf("     first call %.3f s wall; peak after the decodings %.1f MiB/MiB; %llu comment lines; "
                        "decoding errors %u\n",
                        r.first_wall, static_cast<double>(r.peak_decode_kib - r.rss_start_kib) / 1024.0 / mib,
                        static_cast<unsigned long long>(r.lines), r.errors);
            if (device) {
                const bool equal = r.view == without.view && r.shown == without.shown && r.errors == without.errors;
                same = same && equal;
                // Each job's ratio to the bare decoder of its own process: the machine may be
                // busier in one child than in the other.
                const auto against = [&](double with_device, double no_device) {
                    return with_device / r.bare / (no_device / without.bare);
                };
                std::printf("     silent device: device reads %llu in the first decoding, %llu in the job; against no "
                            "device: first %.2f x, repeated %.2f x, records %.2f x, texts %.2f x; records and texts "
                            "%s\n",
                            static_cast<unsigned long long>(r.reads_first), static_cast<unsigned long long>(r.reads),
                            against(r.first, without.first), against(r.repeated, without.repeated),
                            against(r.records, without.records), against(r.texts, without.texts),
                            equal ? "equal" : "DIFFER");
            }
            without = r;
            std::fflush(stdout);
        }
    }
    std::filesystem::remove(elf);
    return same ? 0 : 1;
}
