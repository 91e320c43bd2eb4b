// Loading ".mcds" trace record files through libquenta.so as a host loads it: the walk of
// bench_job's program as 20 MiB of second-generation trace, decoded with its ELF file and saved
// with symbols and code, as text lines (some 66 MiB) and as binary trace. Every load is timed
// against a reference in the same round of the same process: quenta_decode of the same bytes in
// the same library (the load decodes them as well), so that the ratio tells what reading the
// file adds and a busy machine changes it little. Times are CPU seconds of the calling thread
// (system time included: the file is read from the page cache), medians of the rounds. Each round
// also saves the decoding's trace (without symbols and code, so that the writing of the file is
// what counts) as text and as binary over the files of the round before, timed in wall seconds
// (a save's cost lies in the kernel's writing as well).
//
//   bench_mcds_file [--reps N] [--mib N] [--lib PATH]... [--keep]
//   (default: --reps 5, --mib 20)
// --lib loads another build of the library beside the built one (each from a copy under a path
// of its own, so that each has its own state), and every round times each library in turn: the
// builds are compared in one run, on the same files, under the same load of the machine. --keep
// leaves the files (their names are printed) for a profiler's runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/msg_texts_trace.h"
#include "../tests/support/quenta_api.h"
#include "bench_decoding.h"
#include "bench_timing.h"
#include "orvo_lib_decoder.h"

namespace {

using Quenta = orvo_test::QuentaCopy;

std::string tmp(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvo_bench_mcds_" + std::to_string(getpid()) + "_" + name))
        .string();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A library under test: its copy, its functions and its times.
struct Lib {
    std::string label, path;
    std::unique_ptr<Quenta> q;
    std::vector<double> text, binary, reference, save_text, save_binary;
    int32_t shown_text = -1, shown_binary = -1;
};

bool check(const Quenta& q, orvo_return_et ret, const char* what)
{
    if (ret == ORVO_RET_SUCCESS) return true;
    std::fprintf(stderr, "%s failed: 0x%X %s\n", what, static_cast<unsigned>(ret), q.error().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 5;
    uint32_t mib = 20;
    std::vector<std::string> others;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--mib") == 0 && i + 1 < argc) mib = static_cast<uint32_t>(std::clamp(std::atoi(argv[++i]), 1, 20));
        else if (std::strcmp(argv[i], "--lib") == 0 && i + 1 < argc) others.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--keep") == 0) keep = true;
        else {
            std::fprintf(stderr, "usage: bench_mcds_file [--reps N] [--mib N (1 to 20)] [--lib PATH]... [--keep]\n");
            return 2;
        }
    }
    int status = 0;
    std::vector<Lib> libs;
    const std::string elf = tmp("program.elf"), text = tmp("text.mcds"), binary = tmp("binary.mcds");
    try {
        libs.push_back(Lib{"built", tmp("built.so"), nullptr, {}, {}, {}, {}, {}});
        for (size_t i = 0; i < others.size(); ++i)
            libs.push_back(Lib{others[i], tmp("other" + std::to_string(i) + ".so"), nullptr, {}, {}, {}, {}, {}});
        std::filesystem::copy_file(ORVO_QUENTA_PATH, libs[0].path);
        for (size_t i = 0; i < others.size(); ++i) std::filesystem::copy_file(others[i], libs[i + 1].path);
        for (Lib& l : libs) l.q = std::make_unique<Quenta>(l.path.c_str());

        // The recording and its files, written by the built library.
        flowgen::Program program = flowgen::ProgramBuilder(2024).build();
        std::vector<uint8_t> bytes;
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.keep_expected = false;
        while (bytes.size() < (size_t{mib} << 20)) {
            w.walk(20000);
            w.drain(bytes);
        }
        bytes.resize(size_t{mib} << 20);
        program.code.write_elf_to(elf);
        CMcdsConfigRegsA2g model;
        const orvo_mcdsc_st* rec = txtrace::recordingConfig(model);
        const Quenta& b = *libs[0].q;
        const uint32_t kb = static_cast<uint32_t>(bytes.size() / 1024);
        if (rec == nullptr || !check(b, b.lib_init(4), "quenta_lib_init") ||
            !check(b, b.set_mcdsconfig(rec, 0), "quenta_set_mcdsconfig") ||
            !check(b, b.elf_file_load(elf.c_str(), 0), "quenta_elf_file_load") ||
            !check(b, b.decode(bytes.data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE), "quenta_decode") ||
            !check(b, b.mcds_file_save(text.c_str(), 1, 1), "quenta_mcds_file_save (text)") ||
            !check(b, b.mcds_file_save(binary.c_str(), 1, 0), "quenta_mcds_file_save (binary)"))
            throw std::runtime_error("the recording could not be saved");
        std::printf("%u MiB of trace, %d shown messages; text file %.1f MiB, binary file %.1f MiB\n", mib,
                    b.get_num_msg(), static_cast<double>(std::filesystem::file_size(text)) / 1048576.0,
                    static_cast<double>(std::filesystem::file_size(binary)) / 1048576.0);

        for (Lib& l : libs) {
            if (!check(*l.q, l.q->lib_init(4), "quenta_lib_init")) throw std::runtime_error(l.label);
        }
        // Round r times every library in turn: a text load, a binary load, the reference, a text
        // save and a binary save.
        for (int r = 0; r <= reps; ++r) {
            for (size_t li = 0; li < libs.size(); ++li) {
                Lib& l = libs[li];
                const Quenta& q = *l.q;
                double t0 = benchdec::threadSeconds();
                if (!check(q, q.mcds_file_load(text.c_str()), "quenta_mcds_file_load (text)")) throw std::runtime_error(l.label);
                const double t_text = benchdec::threadSeconds() - t0;
                l.shown_text = q.get_num_msg();
                t0 = benchdec::threadSeconds();
                if (!check(q, q.mcds_file_load(binary.c_str()), "quenta_mcds_file_load (binary)")) throw std::runtime_error(l.label);
                const double t_binary = benchdec::threadSeconds() - t0;
                l.shown_binary = q.get_num_msg();
                t0 = benchdec::threadSeconds();
                if (!check(q, q.decode(bytes.data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE), "quenta_decode")) throw std::runtime_error(l.label);
                const double t_ref = benchdec::threadSeconds() - t0;
                const std::string saved = tmp("saved" + std::to_string(li));
                const bench_timing::Stopwatch text_save;
                if (!check(q, q.mcds_file_save((saved + "_text.mcds").c_str(), 0, 1), "quenta_mcds_file_save (text)"))
                    throw std::runtime_error(l.label);
                const double t_save_text = text_save.ns() * 1e-9;
                const bench_timing::Stopwatch binary_save;
                if (!check(q, q.mcds_file_save((saved + "_binary.mcds").c_str(), 0, 0), "quenta_mcds_file_save (binary)"))
                    throw std::runtime_error(l.label);
                const double t_save_binary = binary_save.ns() * 1e-9;
                if (r == 0) continue;  // the first round warms caches and pages up
                l.text.push_back(t_text);
                l.binary.push_back(t_binary);
                l.reference.push_back(t_ref);
                l.save_text.push_back(t_save_text);
                l.save_binary.push_back(t_save_binary);
            }
        }

        std::printf("%-44s %9s %9s %9s | %7s %7s | %9s %9s | %9s %9s\n", "library", "text s", "binary s", "decode s",
                    "text/d", "bin/d", "shown txt", "shown bin", "save txt", "save bin");
        for (const Lib& l : libs) {
            const double t = median(l.text), bn = median(l.binary), d = median(l.reference);
            std::printf("%-44s %9.3f %9.3f %9.3f | %7.3f %7.3f | %9d %9d | %9.3f %9.3f\n", l.label.c_str(), t, bn, d,
                        t / d, bn / d, l.shown_text, l.shown_binary, median(l.save_text), median(l.save_binary));
            if (l.shown_text != libs[0].shown_text || l.shown_binary != libs[0].shown_binary) status = 1;
        }
        if (libs.size() > 1) {
            // The built library's ratio over each other's, round by round (the same machine load).
            for (size_t i = 1; i < libs.size(); ++i) {
                std::vector<double> text_x, binary_x, text_t, binary_t, save_text_t, save_binary_t;
                for (size_t r = 0; r < libs[0].text.size(); ++r) {
                    save_text_t.push_back(libs[0].save_text[r] / libs[i].save_text[r]);
                    save_binary_t.push_back(libs[0].save_binary[r] / libs[i].save_binary[r]);
                    text_x.push_back((libs[0].text[r] / libs[0].reference[r]) / (libs[i].text[r] / libs[i].reference[r]));
                    binary_x.push_back((libs[0].binary[r] / libs[0].reference[r]) /
                                       (libs[i].binary[r] / libs[i].reference[r]));
                    text_t.push_back(libs[0].text[r] / libs[i].text[r]);
                    binary_t.push_back(libs[0].binary[r] / libs[i].binary[r]);
                }
                std::printf("built against %s: text load x%.3f, binary load x%.3f (ratios to the reference, medians; "
                            "below 1: faster)\n",
                            libs[i].label.c_str(), median(text_x), median(binary_x));
                // The load includes a decoding: where the two builds decode at different speeds,
                // the ratios to each one's own reference differ by that too. The times of the
                // same round, side by side, tell the reading apart from it.
                std::printf("built against %s: text load x%.3f, binary load x%.3f (times of the same round, medians)\n",
                            libs[i].label.c_str(), median(text_t), median(binary_t));
                std::printf("built against %s: text save x%.3f, binary save x%.3f (times of the same round, medians)\n",
                            libs[i].label.c_str(), median(save_text_t), median(save_binary_t));
            }
        }
        if (status != 0) std::printf("the libraries show different numbers of messages\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_mcds_file: %s\n", e.what());
        status = 1;
    }
    libs.clear();
    if (keep) std::printf("kept: %s %s %s\n", elf.c_str(), text.c_str(), binary.c_str());
    else
        for (const std::string& f : {elf, text, binary}) std::remove(f.c_str());
    for (size_t i = 0; i <= others.size(); ++i) {
        std::remove(tmp(i == 0 ? "built.so" : "other" + std::to_string(i - 1) + ".so").c_str());
        std::remove(tmp("saved" + std::to_string(i) + "_text.mcds").c_str());
        std::remove(tmp("saved" + std::to_string(i) + "_binary.mcds").c_str());
    }
    return status;
}
