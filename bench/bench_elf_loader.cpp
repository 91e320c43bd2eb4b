// ElfLoader: loading a large program and the lookups the decoder makes per
// instruction and message. The program has 100,000 functions and 100,000 data
// objects; function sizes vary, so the address tables are irregular.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/elf_loader/elf_builder.h"
#include "elf_loader.h"

namespace {

constexpr uint32_t N_SYMBOLS = 100000;
constexpr uint32_t CODE_BASE = 0x80000000;
constexpr uint32_t DATA_BASE = 0x70000000;

struct Program {
    std::string path;
    std::vector<uint32_t> function_addr;
    std::vector<uint32_t> data_addr;
    std::vector<std::string> function_name;
    std::vector<std::string> data_name;
    uint32_t code_end = 0;

    Program() {
        using namespace elf_test;
        ElfBuilder b;
        uint32_t a = CODE_BASE;
        std::mt19937 rng(1);
        for (uint32_t i = 0; i < N_SYMBOLS; ++i) {
            const uint32_t size = 4 + (rng() % 16) * 2;
            function_addr.push_back(a);
            char name[32];
            snprintf(name, sizeof name, "func_%06u", (i * 7919u) % N_SYMBOLS);
            function_name.push_back(name);
            b.add_function(name, a, size, (i % 5) ? STB_GLOBAL : STB_LOCAL);
            a += size;
        }
        code_end = a;
        std::vector<uint8_t> code(a - CODE_BASE);
        for (size_t i = 0; i + 1 < code.size(); i += 2) {
            const uint16_t w = (i % 6 == 4) ? TC_RET : TC_NOP;
            code[i] = uint8_t(w);
            code[i + 1] = uint8_t(w >> 8);
        }
        const int seg = b.add_segment(CODE_BASE, CODE_BASE + 0x20000000, std::move(code));
        b.add_segment_section(".text", seg);
        for (uint32_t i = 0; i < N_SYMBOLS; ++i) {
            const uint32_t addr = DATA_BASE + i * 8;
            data_addr.push_back(addr);
            char name[32];
            snprintf(name, sizeof name, "var_%06u", (i * 104729u) % N_SYMBOLS);
            data_name.push_back(name);
            b.add_object(name, addr, 8);
        }
        path = "/tmp/bench_elf_loader_" + std::to_string(getpid()) + ".elf";
        write_file(path, b.build());
    }
    ~Program() { std::remove(path.c_str()); }
};

Program& program() {
    static Program p;
    return p;
}

std::unique_ptr<ElfLoader> load() {
    auto l = std::make_unique<ElfLoader>();
    l->enable_debug(false);
    l->use_physical_address(false);
    l->set_filename(program().path.c_str());
    char error[ElfLoader::ERROR_TEXT_SIZE];
    if (!l->load_elf_file(error)) {
        fprintf(stderr, "load failed: %s\n", error);
        std::abort();
    }
    return l;
}

ElfLoader& loaded() {
    static std::unique_ptr<ElfLoader> l = load();
    return *l;
}

void BM_LoadElf(benchmark::State& state) {
    program();
    for (auto _ : state) {
        auto l = load();
        benchmark::DoNotOptimize(l.get());
    }
    state.counters["symbols"] = 2.0 * N_SYMBOLS;
}
BENCHMARK(BM_LoadElf)->Unit(benchmark::kMillisecond);

// Program flow: one instruction after the other (2-byte steps), as decoding reads them.
void BM_FunctionNameByAddressSequential(benchmark::State& state) {
    ElfLoader& l = loaded();
    const Program& p = program();
    uint32_t a = CODE_BASE;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l.get_function_name(a, &name, &base, &size));
        a += 2;
        if (a >= p.code_end) a = CODE_BASE;
    }
}
BENCHMARK(BM_FunctionNameByAddressSequential);

// Jumps to any function of the program: the walk from the last hit is long.
void BM_FunctionNameByAddressRandom(benchmark::State& state) {
    ElfLoader& l = loaded();
    const Program& p = program();
    std::mt19937 rng(2);
    std::vector<uint32_t> addrs(4096);
    for (uint32_t& a : addrs) a = p.function_addr[rng() % N_SYMBOLS];
    size_t i = 0;
    for (auto _ : state) {
        char* name;
        uint32_t base, size;
        benchmark::DoNotOptimize(l.get_function_name(addrs[i++ & 4095], &name, &base, &size));
    }
}
BENCHMARK(BM_FunctionNameByAddressRandom)->Unit(benchmark::kMicrosecond);

// Data accesses near each other (a few objects apart), as data trace shows them.
void BM_DataNameByAddressNearby(benchmark::State& state) {
    ElfLoader& l = loaded();
    std::mt19937 rng(3);
    uint32_t idx = N_SYMBOLS / 2;
    std::vector<uint32_t> addrs(4096);
    for (uint32_t& a : addrs) {
        idx = (idx + N_SYMBOLS + (rng() % 9) - 4) % N_SYMBOLS;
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

// Function address by name: binary search over the name table.
void BM_FunctionAddressByName(benchmark::State& state) {
    ElfLoader& l = loaded();
    const Program& p = program();
    std::mt19937 rng(4);
    std::vector<const char*> names(4096);
    for (const char*& n : names) n = p.function_name[rng() % N_SYMBOLS].c_str();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t addr, size;
        benchmark::DoNotOptimize(l.get_function_address(names[i++ & 4095], &addr, &size));
    }
}
BENCHMARK(BM_FunctionAddressByName);

// Data address by name: a walk over the data table in address order.
void BM_DataAddressByName(benchmark::State& state) {
    ElfLoader& l = loaded();
    const Program& p = program();
    std::mt19937 rng(5);
    std::vector<const char*> names(4096);
    for (const char*& n : names) n = p.data_name[rng() % N_SYMBOLS].c_str();
    size_t i = 0;
    for (auto _ : state) {
        uint32_t addr, size;
        benchmark::DoNotOptimize(l.get_data_address(names[i++ & 4095], &addr, &size));
    }
}
BENCHMARK(BM_DataAddressByName)->Unit(benchmark::kMicrosecond);

// Code bytes of consecutive instructions.
void BM_CodePointerSequential(benchmark::State& state) {
    ElfLoader& l = loaded();
    const Program& p = program();
    uint32_t a = CODE_BASE;
    for (auto _ : state) {
        uint32_t left;
        benchmark::DoNotOptimize(l.get_data_ptr_from_address(a, &left));
        a += 2;
        if (a >= p.code_end) a = CODE_BASE;
    }
}
BENCHMARK(BM_CodePointerSequential);

}  // namespace

BENCHMARK_MAIN();
