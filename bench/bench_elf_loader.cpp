// ElfLoader: loading large programs, the memory a load needs, and the lookups the decoder
// makes per instruction and message.
//
// Programs (written to /tmp by a child process, removed at exit):
// - "large": 500,000 functions and 500,000 data objects (1 M symbols), for the load time and
//   the peak memory of a load;
// - "lookups": 100,000 functions of varying size and 100,000 data objects;
// - "overlapping": 1 M data objects in clusters of mutually overlapping objects, with holes
//   between the clusters, for lookups that find nothing.
//
// References, timed in the same run: for the load, reading the file into memory plus sorting
// as many random 64-bit keys as the file has symbols; for a lookup, a binary search for a random
// key among as many sorted 32-bit keys as the table has entries. The counter ratio_to_ref is the
// time of the benchmark over the time of its reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/child_peak_memory.h"
#include "../tests/support/elf_builder.h"
#include "bench_timing.h"
#include "elf_loader.h"

namespace {

constexpr uint32_t N_LOOKUP_SYMBOLS = 100000;
constexpr uint32_t N_LARGE_FUNCTIONS = 500000;
constexpr uint32_t N_LARGE_OBJECTS = 500000;
constexpr uint32_t N_OVERLAP_OBJECTS = 1000000;
constexpr uint32_t OVERLAP_CLUSTER = 100;
constexpr uint32_t OVERLAP_STRIDE = 0x1000;
constexpr uint32_t CODE_BASE = 0x80000000;
constexpr uint32_t DATA_BASE = 0x70000000;

std::string tmp_file(const char* what) {
    return "/tmp/bench_elf_loader_" + std::to_string(getpid()) + "_" + what + ".elf";
}

// Builds a file in a child process, so that the builder's memory never becomes part of this
// process (the memory figures stay clean).
void build_in_child(const std::string& path, bool (*build)(const std::string&)) {
    if (!orvo_test::run_in_child<bool>([&] { return build(path); }).result) {
        fprintf(stderr, "building %s failed\n", path.c_str());
        std::abort();
    }
}

// Functions laid end to end (sizes 4 to 34 bytes) over code of NOPs and RETs, then data objects
// of 8 bytes side by side.
bool write_program(const std::string& path, uint32_t n_functions, uint32_t n_objects) {
    using namespace elf_test;
    ElfBuilder b;
    uint32_t a = CODE_BASE;
    std::mt19937 rng(1);
    for (uint32_t i = 0; i < n_functions; ++i) {
        const uint32_t size = 4 + (rng() % 16) * 2;
        char name[32];
        snprintf(name, sizeof name, "func_%07u", (i * 7919u) % n_functions);
        b.add_function(name, a, size, (i % 5) ? STB_GLOBAL : STB_LOCAL);
        a += size;
    }
    std::vector<uint8_t> code(a - CODE_BASE);
    for (size_t i = 0; i + 1 < code.size(); i += 2) {
        const uint16_t w = (i % 6 == 4) ? TC_RET : TC_NOP;
        code[i] = uint8_t(w);
        code[i + 1] = uint8_t(w >> 8);
    }
    const int seg = b.add_segment(CODE_BASE, CODE_BASE + 0x20000000, std::move(code));
    b.add_segment_section(".text", seg);
    for (uint32_t i = 0; i < n_objects; ++i) {
        char name[32];
        snprintf(name, sizeof name, "var_%07u", (i * 104729u) % n_objects);
        b.add_object(name, DATA_BASE + i * 8, 8);
    }
    return write_file(path, b.build());
}

bool write_lookup_program(const std::string& path) { return write_program(path, N_LOOKUP_SYMBOLS, N_LOOKUP_SYMBOLS); }
bool write_large_program(const std::string& path) { return write_program(path, N_LARGE_FUNCTIONS, N_LARGE_OBJECTS); }

// Clusters of OVERLAP_CLUSTER objects, object j of a cluster at 8 * j with 16 bytes (so each
// overlaps the next), clusters OVERLAP_STRIDE apart.
bool write_overlapping_program(const std::string& path) {
    using namespace elf_test;
    ElfBuilder b;
    for (uint32_t i = 0; i < N_OVERLAP_OBJECTS; ++i) {
        char name[32];
        snprintf(name, sizeof name, "obj_%07u", i);
        const uint32_t cluster = i / OVERLAP_CLUSTER, j = i % OVERLAP_CLUSTER;
        b.add_object(name, DATA_BASE + cluster * OVERLAP_STRIDE + j * 8, 16);
    }
    return write_file(path, b.build());
}

struct File {
    std::string path;
    File(const char* what, bool (*build)(const std::string&)) : path(tmp_file(what)) { build_in_child(path, build); }
    ~File() { std::remove(path.c_str()); }
    size_t size() const {
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        return static_cast<size_t>(f.tellg());
    }
};

File& lookup_file() {
    static File f("lookups", write_lookup_program);
    return f;
}
File& large_file() {
    static File f("large", write_large_program);
    return f;
}
File& overlapping_file() {
    static File f("overlapping", write_overlapping_program);
    return f;
}

std::unique_ptr<ElfLoader> load(const File& file) {
    auto l = std::make_unique<ElfLoader>();
    l->enable_debug(false);
    l->use_physical_address(false);
    l->set_filename(file.path.c_str());
    char error[ElfLoader::ERROR_TEXT_SIZE];
    if (!l->load_elf_file(error)) {
        fprintf(stderr, "load failed: %s\n", error);
        std::abort();
    }
    return l;
}

ElfLoader& loaded() {
    static std::unique_ptr<ElfLoader> l = load(lookup_file());
    return *l;
}

// Reading the whole file plus sorting as many random keys as it has symbols.
size_t load_reference(const File& file, size_t symbols) {
    std::ifstream f(file.path, std::ios::binary);
    std::vector<char> bytes(file.size());
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::mt19937_64 rng(9);
    std::vector<uint64_t> keys(symbols);
    for (uint64_t& k : keys) k = rng();
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(keys.data());
    return 1;
}

// Nanoseconds of a binary search for a random key among `n` sorted keys.
double lookup_reference_ns(size_t n) {
    std::vector<uint32_t> keys(n);
    std::mt19937 rng(11);
    for (uint32_t& k : keys) k = rng();
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> probes(4096);
    for (uint32_t& p : probes) p = rng();
    return bench_timing::median_ns_per_item([&] {
        size_t sum = 0;
        for (int r = 0; r < 64; ++r) {
            for (uint32_t p : probes) sum += size_t(std::lower_bound(keys.begin(), keys.end(), p) - keys.begin());
        }
        benchmark::DoNotOptimize(sum);
        return 64 * probes.size();
    });
}

void set_ratio(benchmark::State& state, double ns_per_item, double ref_ns) {
    state.counters["ns"] = ns_per_item;
    state.counters["ref_ns"] = ref_ns;
    state.counters["ratio_to_ref"] = ns_per_item / ref_ns;
}

// Peak memory of a load per MiB of the file, in a child process.
void BM_LoadElf1MSymbolsPeakMemory(benchmark::State& state) {
    const File& file = large_file();
    double growth = -1;
    for (auto _ : state) {
        growth = orvo_test::run_in_child<bool>([&] { return load(file) != nullptr; }).peak_growth_mib;
    }
    const double file_mib = static_cast<double>(file.size()) / (1 << 20);
    state.counters["file_MiB"] = file_mib;
    state.counters["peak_growth_MiB"] = growth;
    state.counters["peak_growth_per_file_MiB"] = growth / file_mib;
}
BENCHMARK(BM_LoadElf1MSymbolsPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadElf1MSymbols(benchmark::State& state) {
    const File& file = large_file();
    const size_t symbols = size_t(N_LARGE_FUNCTIONS) + N_LARGE_OBJECTS;
    const double ref_ns = bench_timing::median_ns_per_item([&] { return load_reference(file, symbols); }, 3);
    const bench_timing::Stopwatch clock;
    for (auto _ : state) {
        auto l = load(file);
        benchmark::DoNotOptimize(l.get());
    }
    set_ratio(state, clock.ns() / static_cast<double>(state.iterations()), ref_ns);
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_LoadElf1MSymbols)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Program flow: one instruction after the other (2-byte steps), as decoding reads them.
void BM_FunctionNameByAddressSequential(benchmark::State& state) {
    ElfLoader& l = loaded();
    const uint32_t end = CODE_BASE + l.get_segment_size(0);
    uint32_t a = CODE_BASE;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l.get_function_name(a, &name, &base, &size));
        a += 2;
        if (a >= end) a = CODE_BASE;
    }
}
BENCHMARK(BM_FunctionNameByAddressSequential);

// Jumps to any function of the program: the walk from the last hit is long.
void BM_FunctionNameByAddressRandom(benchmark::State& state) {
    ElfLoader& l = loaded();
    std::mt19937 rng(2);
    std::vector<uint32_t> addrs(4096);
    for (uint32_t& a : addrs) {
        uint32_t base = 0;
        char* name;
        do {
            a = CODE_BASE + (rng() % (N_LOOKUP_SYMBOLS * 19u));
        } while (!l.get_function_name(a, &name, &base, nullptr));
        a = base;
    }
    size_t i = 0;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l.get_function_name(addrs[i++ & 4095], &name, &base, &size));
    }
}
BENCHMARK(BM_FunctionNameByAddressRandom);

// Data accesses near each other (a few objects apart), as data trace shows them.
void BM_DataNameByAddressNearby(benchmark::State& state) {
    ElfLoader& l = loaded();
    std::mt19937 rng(3);
    uint32_t idx = N_LOOKUP_SYMBOLS / 2;
    std::vector<uint32_t> addrs(4096);
    for (uint32_t& a : addrs) {
        idx = (idx + N_LOOKUP_SYMBOLS + (rng() % 9) - 4) % N_LOOKUP_SYMBOLS;
        a = DATA_BASE + idx * 8 + 4;
    }
    size_t i = 0;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l.get_data_name(addrs[i++ & 4095], &name, &base, &size));
    }
}
BENCHMARK(BM_DataNameByAddressNearby);

std::vector<std::string> names_of(const char* stem, uint32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> names(4096);
    for (std::string& s : names) {
        char name[32];
        snprintf(name, sizeof name, "%s_%07u", stem, static_cast<unsigned>(rng() % n));
        s = name;
    }
    return names;
}

// Function address by name: binary search over the name table.
void BM_FunctionAddressByName(benchmark::State& state) {
    ElfLoader& l = loaded();
    const std::vector<std::string> names = names_of("func", N_LOOKUP_SYMBOLS, 4);
    const double ref_ns = lookup_reference_ns(N_LOOKUP_SYMBOLS);
    size_t i = 0;
    const bench_timing::Stopwatch clock;
    for (auto _ : state) {
        uint32_t addr, size;
        benchmark::DoNotOptimize(l.get_function_address(names[i++ & 4095].c_str(), &addr, &size));
    }
    set_ratio(state, clock.ns() / static_cast<double>(state.iterations()), ref_ns);
}
BENCHMARK(BM_FunctionAddressByName);

// Data address by name among 100,000 objects (first match in address order).
void BM_DataAddressByName(benchmark::State& state) {
    ElfLoader& l = loaded();
    const std::vector<std::string> names = names_of("var", N_LOOKUP_SYMBOLS, 5);
    const double ref_ns = lookup_reference_ns(N_LOOKUP_SYMBOLS);
    size_t i = 0;
    const bench_timing::Stopwatch clock;
    for (auto _ : state) {
        uint32_t addr, size;
        benchmark::DoNotOptimize(l.get_data_address(names[i++ & 4095].c_str(), &addr, &size));
    }
    set_ratio(state, clock.ns() / static_cast<double>(state.iterations()), ref_ns);
}
BENCHMARK(BM_DataAddressByName);

// Data object at an address that no object holds, among 1 M overlapping objects: the answer
// must be the walk's (none), without walking the table.
void BM_DataNameMissOverlapping(benchmark::State& state) {
    static std::unique_ptr<ElfLoader> l = load(overlapping_file());
    std::mt19937 rng(6);
    std::vector<uint32_t> addrs(4096);
    const uint32_t clusters = N_OVERLAP_OBJECTS / OVERLAP_CLUSTER;
    for (uint32_t& a : addrs) a = DATA_BASE + (rng() % clusters) * OVERLAP_STRIDE + OVERLAP_STRIDE / 2;
    const double ref_ns = lookup_reference_ns(N_OVERLAP_OBJECTS);
    size_t i = 0;
    const bench_timing::Stopwatch clock;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l->get_data_name(addrs[i++ & 4095], &name, &base, &size));
    }
    set_ratio(state, clock.ns() / static_cast<double>(state.iterations()), ref_ns);
}
BENCHMARK(BM_DataNameMissOverlapping)->Unit(benchmark::kMicrosecond);

// Code bytes of consecutive instructions.
void BM_CodePointerSequential(benchmark::State& state) {
    ElfLoader& l = loaded();
    const uint32_t end = CODE_BASE + l.get_segment_size(0);
    uint32_t a = CODE_BASE;
    for (auto _ : state) {
        uint32_t left;
        benchmark::DoNotOptimize(l.get_data_ptr_from_address(a, &left));
        a += 2;
        if (a >= end) a = CODE_BASE;
    }
}
BENCHMARK(BM_CodePointerSequential);

}  // namespace

BENCHMARK_MAIN();
