// The memory bound on large ELF files (label "manual": the files are hundreds of MiB;
// they are written to /tmp and removed again).
//
// - 16 M function symbols in a file of 244 MiB, just under the cap of the symbol and
//   string tables: the file loads within three times its size, or is refused with
//   "Failed to allocate memory".
// - One symbol more than the cap allows: refused with "Failed to allocate memory".
//
// Each load runs in a child process that measures the growth of its resident memory at
// the peak (so the test's own memory does not count).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "child_peak_memory.h"
#include "elf_builder.h"
#include "elf_loader.h"

using namespace elf_test;

namespace {

constexpr uint32_t CODE = 0x80000000;

// A file of `count` global functions of 4 bytes side by side, all named "f": header,
// section headers (null, string table, symbol table), the string table, the symbols.
// Written piece by piece; nothing of it is held in memory.
struct BigFile {
    std::string path;
    uint64_t size = 0;

    explicit BigFile(uint32_t count) : path("/tmp/orvo_test_elf_big_" + std::to_string(getpid()) + ".elf") {
        const uint32_t shoff = 64, strtab = shoff + 3 * 40, symtab = strtab + 4;
        std::vector<uint8_t> head(symtab, 0);
        head[0] = 0x7F;
        head[1] = 'E';
        head[2] = 'L';
        head[3] = 'F';
        head[4] = 1;
        head[5] = 1;
        head[6] = 1;
        put16(head, 16, 2);
        put16(head, 18, EM_TRICORE);
        put32(head, 20, 1);
        put32(head, 32, shoff);
        put16(head, 40, 52);
        put16(head, 46, 40);
        put16(head, 48, 3);
        const uint32_t sym_bytes = 16 * (count + 1);
        // [1] string table "\0f\0", [2] symbol table linked to it
        put32(head, shoff + 40 + 4, SHT_STRTAB);
        put32(head, shoff + 40 + 16, strtab);
        put32(head, shoff + 40 + 20, 3);
        put32(head, shoff + 80 + 4, SHT_SYMTAB);
        put32(head, shoff + 80 + 16, symtab);
        put32(head, shoff + 80 + 20, sym_bytes);
        put32(head, shoff + 80 + 24, 1);
        put32(head, shoff + 80 + 36, 16);
        head[strtab + 1] = 'f';
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
        std::vector<uint8_t> chunk(16 * 65536);
        for (uint32_t i = 0; i <= count && ok; i += 65536) {
            const uint32_t n = std::min<uint32_t>(65536, count + 1 - i);
            std::fill(chunk.begin(), chunk.end(), 0);
            for (uint32_t k = 0; k < n; ++k) {
                if (i + k == 0) continue;  // the null symbol
                uint8_t* e = chunk.data() + 16 * size_t(k);
                const uint32_t name = 1, value = CODE + 4 * (i + k - 1), size4 = 4;
                std::memcpy(e, &name, 4);
                std::memcpy(e + 4, &value, 4);
                std::memcpy(e + 8, &size4, 4);
                e[12] = uint8_t(STB_GLOBAL << 4 | STT_FUNC);
            }
            ok = std::fwrite(chunk.data(), 1, 16 * size_t(n), f) == 16 * size_t(n);
        }
        ok = std::fclose(f) == 0 && ok;
        if (ok) size = uint64_t(symtab) + sym_bytes;
    }
    ~BigFile() { std::remove(path.c_str()); }
};

struct Outcome {
    bool ok = false;
    bool lookups_ok = false;
    double seconds = 0;
    char error[ElfLoader::ERROR_TEXT_SIZE] = {};
};

// Loads the file in a child process and reports what happened.
orvo_test::ChildRun<Outcome> load_in_child(const BigFile& file, uint32_t count) {
    return orvo_test::run_in_child<Outcome>([&] {
        Outcome o;
        const auto t0 = std::chrono::steady_clock::now();
        ElfLoader l;
        l.set_filename(file.path.c_str());
        o.ok = l.load_elf_file(o.error);
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (o.ok) {
            char* name = nullptr;
            uint32_t base = 0, size = 0, addr = 0;
            const uint32_t last = CODE + 4 * (count - 1);
            o.lookups_ok = l.get_function_name(last + 2, &name, &base, &size) && std::strcmp(name, "f") == 0 &&
                           base == last && size == 4 && l.get_function_address("f", &addr, &size) &&
                           !l.get_function_name(last + 4, &name, &base, &size);
        }
        return o;
    });
}

TEST(ElfLoaderBig, SixteenMillionFunctionsLoadWithinTheBoundOrAreRefused) {
    constexpr uint32_t count = 16000000;
    const BigFile file(count);
    ASSERT_GT(file.size, 0u) << "cannot write " << file.path;
    const auto run = load_in_child(file, count);
    ASSERT_TRUE(run.ran);
    const Outcome& o = run.result;
    const double file_mib = double(file.size) / (1 << 20);
    std::printf("file %.1f MiB: %s in %.2f s, peak growth %.1f MiB (%.2f per MiB of file)\n", file_mib,
                o.ok ? "loaded" : o.error, o.seconds, run.peak_growth_mib, run.peak_growth_mib / file_mib);
    if (o.ok) {
        EXPECT_TRUE(o.lookups_ok);
        ASSERT_GE(run.peak_growth_mib, 0) << "peak memory not measurable here";
        EXPECT_LE(run.peak_growth_mib, 3 * file_mib);
    } else {
        EXPECT_STREQ(o.error, "Failed to allocate memory");
    }
}

TEST(ElfLoaderBig, SymbolsBeyondTheCapAreRefused) {
    // The symbol table alone fills the cap; with its string table the file is over it.
    constexpr uint32_t count = ElfLoader::MAX_SECTION_BYTES / 16;
    const BigFile file(count);
    ASSERT_GT(file.size, 0u) << "cannot write " << file.path;
    const auto run = load_in_child(file, count);
    ASSERT_TRUE(run.ran);
    EXPECT_FALSE(run.result.ok);
    EXPECT_STREQ(run.result.error, "Failed to allocate memory");
}

}  // namespace
