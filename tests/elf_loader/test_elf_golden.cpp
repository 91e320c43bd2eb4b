// Recorded answers of the ELF loader over generated programs with duplicate names, duplicate
// addresses, nested and overlapping symbols: lookups by address in rising, falling and random
// order (the answers of overlapping tables depend on the last hit), lookups by name, and the
// debug dump of the tables. Each kind of answer is folded into a hash; a faster loader must give
// the same answers in the same order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elf_builder.h"
#include "elf_loader.h"

using namespace elf_test;

namespace {

struct Fnv {
    uint64_t h = 0xCBF29CE484222325ull;
    size_t lines = 0;
    void add(const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
        h = (h ^ '\n') * 0x100000001B3ull;
        ++lines;
    }
};

std::string tmp_dir() {
    const std::string dir = std::string(ORVO_TEST_TMP_DIR) + "/elf_golden";
    mkdir(dir.c_str(), 0777);
    return dir;
}

constexpr uint32_t CODE = 0x80000000;
constexpr uint32_t CODE_SIZE = 0x4000;
constexpr uint32_t DATA = 0x70000000;
constexpr uint32_t DATA_SIZE = 0x2000;

struct Program {
    std::vector<uint8_t> bytes;
    std::vector<std::string> function_names;  // every name given to a function (duplicates included)
    std::vector<std::string> data_names;
};

std::string pick_name(std::mt19937& rng, const char* stem, uint32_t pool) {
    const uint32_t i = rng() % pool;
    switch (rng() % 16) {
        case 0: return std::string("__") + stem + std::to_string(i);
        case 1: return stem + std::to_string(i) + "..cold";
        case 2: return std::string(250 + rng() % 20, stem[0]) + std::to_string(i % 4);
        case 3: return std::string(".L") + stem + std::to_string(i);
        case 4: return "";
        default: return stem + std::to_string(i);
    }
}

// Symbols at random places with sizes from nothing to far beyond their neighbours; many share
// an address, a name or both, and a few ranges run past the top of the address space.
Program overlapping_program(uint32_t seed) {
    std::mt19937 rng(seed);
    Program p;
    ElfBuilder b;
    std::vector<uint8_t> code(CODE_SIZE);
    for (size_t i = 0; i < code.size(); ++i) code[i] = uint8_t(rng());
    const int seg = b.add_segment(CODE, CODE + 0x20000000, std::move(code));
    b.add_segment_section(".text", seg);
    b.add_segment(DATA, DATA, std::vector<uint8_t>(64, 7), DATA_SIZE, PF_R | PF_W);
    static const uint32_t sizes[] = {0, 0, 1, 2, 4, 8, 0x10, 0x40, 0x100, 0x1000, 0x3FFF};
    static const uint8_t binds[] = {STB_GLOBAL, STB_GLOBAL, STB_LOCAL, STB_WEAK};
    uint32_t last_addr = CODE, last_size = 4;
    for (int i = 0; i < 1500; ++i) {
        uint32_t addr = CODE + (rng() % CODE_SIZE & ~1u);
        uint32_t size = sizes[rng() % (sizeof sizes / sizeof sizes[0])];
        if (rng() % 5 == 0) addr = last_addr;
        if (rng() % 7 == 0) size = last_size;
        if (rng() % 97 == 0) addr = 0xFFFFFF00u + rng() % 0x100;
        const std::string name = pick_name(rng, "fn_", 500);
        b.add_function(name, addr, size, binds[rng() % 4]);
        p.function_names.push_back(name);
        last_addr = addr;
        last_size = size;
    }
    last_addr = DATA;
    for (int i = 0; i < 1500; ++i) {
        uint32_t addr = DATA + rng() % DATA_SIZE;
        uint32_t size = sizes[rng() % (sizeof sizes / sizeof sizes[0])];
        if (rng() % 5 == 0) addr = last_addr;
        if (rng() % 6 == 0) addr = last_addr + rng() % 8;  // nested in or next to the one before
        if (rng() % 97 == 0) addr = 0xFFFFFF00u + rng() % 0x100;
        const std::string name = pick_name(rng, "obj_", 400);
        b.add_object(name, addr, size, binds[rng() % 4]);
        p.data_names.push_back(name);
        last_addr = addr;
    }
    p.bytes = b.build();
    return p;
}

// A regular program: functions and objects side by side with gaps, a few names twice.
Program disjoint_program() {
    Program p;
    ElfBuilder b;
    const int seg = b.add_segment(CODE, CODE, code16({TC_NOP, TC_RET, TC_DEBUG}), CODE_SIZE);
    b.add_segment_section(".text", seg);
    uint32_t a = CODE;
    for (int i = 0; i < 700; ++i) {
        const std::string name = "f" + std::to_string(i % 650);
        const uint32_t size = (i % 9 == 0) ? 0 : 2 + 2 * uint32_t(i % 5);
        b.add_function(name, a, size, i % 3 ? STB_GLOBAL : STB_LOCAL);
        p.function_names.push_back(name);
        a += 2 * uint32_t(i % 5) + 4;
    }
    a = DATA;
    for (int i = 0; i < 700; ++i) {
        const std::string name = "d" + std::to_string(i % 600);
        const uint32_t size = (i % 11 == 0) ? 0 : 1 + uint32_t(i % 6);
        b.add_object(name, a, size);
        p.data_names.push_back(name);
        a += uint32_t(i % 6) + 2;
    }
    p.bytes = b.build();
    return p;
}

struct Answers {
    Fnv function_by_address, data_by_address, function_by_name, data_by_name, dump;
    size_t found = 0;
};

std::string by_address(ElfLoader& l, bool code, uint32_t a, size_t& found) {
    char* name = nullptr;
    uint32_t base = 1, size = 1;
    const bool ok = code ? l.get_function_name(a, &name, &base, &size) : l.get_data_name(a, &name, &base, &size);
    std::ostringstream s;
    s << std::hex << a << ' ' << ok << ' ' << (name ? name : "(null)") << ' ' << base << ' ' << size;
    found += ok;
    return s.str();
}

Answers run(const Program& p, const std::string& file) {
    Answers r;
    const std::string dir = tmp_dir();
    const std::string path = dir + "/" + file + ".elf";
    EXPECT_TRUE(write_file(path, p.bytes));
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(chdir(dir.c_str()), 0);
    ElfLoader l;
    l.enable_debug(true);
    l.use_physical_address(false);
    l.set_filename(path.c_str());
    char error[ElfLoader::ERROR_TEXT_SIZE];
    const bool loaded = l.load_elf_file(error);
    EXPECT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(loaded) << error;
    std::ifstream dump(dir + "/" + file + ".txt");
    for (std::string line; std::getline(dump, line);) r.dump.add(line);

    std::mt19937 rng(7);
    for (bool code : {true, false}) {
        const uint32_t lo = (code ? CODE : DATA) - 0x10, hi = (code ? CODE + CODE_SIZE : DATA + DATA_SIZE) + 0x10;
        Fnv& f = code ? r.function_by_address : r.data_by_address;
        for (uint32_t a = lo; a < hi; a += 1) f.add(by_address(l, code, a, r.found));
        for (uint32_t a = hi; a > lo; a -= 3) f.add(by_address(l, code, a, r.found));
        for (int i = 0; i < 6000; ++i) f.add(by_address(l, code, lo + rng() % (hi - lo), r.found));
        for (uint32_t a : {0u, 0xFFFFFF00u, 0xFFFFFF7Fu, 0xFFFFFFFFu, 0x10u}) f.add(by_address(l, code, a, r.found));
    }
    for (bool code : {true, false}) {
        std::vector<std::string> names = code ? p.function_names : p.data_names;
        for (const char* extra : {"", "fn_", "obj_", "zz", "fn_1..cold", "f1", "d1", "__fn_1"}) names.push_back(extra);
        Fnv& f = code ? r.function_by_name : r.data_by_name;
        for (const std::string& n : names) {
            uint32_t addr = 0x5A5A5A5A, size = 0xA5A5A5A5;
            const bool ok = code ? l.get_function_address(n.c_str(), &addr, &size)
                                 : l.get_data_address(n.c_str(), &addr, &size);
            std::ostringstream s;
            s << n << ' ' << ok << ' ' << std::hex << addr << ' ' << size;
            f.add(s.str());
            r.found += ok;
        }
    }
    return r;
}

struct Recorded {
    uint64_t function_by_address, data_by_address, function_by_name, data_by_name, dump;
    size_t dump_lines, found;
};

void expect_recorded(const Answers& a, const Recorded& want) {
    EXPECT_EQ(a.function_by_address.h, want.function_by_address);
    EXPECT_EQ(a.data_by_address.h, want.data_by_address);
    EXPECT_EQ(a.function_by_name.h, want.function_by_name);
    EXPECT_EQ(a.data_by_name.h, want.data_by_name);
    EXPECT_EQ(a.dump.h, want.dump);
    EXPECT_EQ(a.dump.lines, want.dump_lines);
    EXPECT_EQ(a.found, want.found);
}

// Recorded with the loader before its tables were made compact.
TEST(ElfLoaderGolden, OverlappingPrograms) {
    const Recorded want[] = {
        {0x540CFA8CE1256C67ull, 0x30970BA4CD48AD59ull, 0xB4BBEEF6EDE7ECC4ull,
         0x41E04A4E13196701ull, 0xBFD1612127384CF7ull, 1896, 37016},
        {0x5CC4891E88640ED3ull, 0xE05A720E8487B7EEull, 0x13860589641F4B22ull,
         0xD91AF04851291A3Eull, 0x98426989AD220028ull, 1894, 38402},
    };
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        expect_recorded(run(overlapping_program(seed), "overlap" + std::to_string(seed)), want[seed - 1]);
    }
}

TEST(ElfLoaderGolden, DisjointProgram) {
    expect_recorded(run(disjoint_program(), "disjoint"),
                    {0xAA889A4F6807CB76ull, 0xC7B4E4AD7FF34E76ull, 0x578A95299870BC19ull,
                     0x5C6C305A7B8A27DDull, 0x5535C290FE636849ull, 1430, 13673});
}

}  // namespace
