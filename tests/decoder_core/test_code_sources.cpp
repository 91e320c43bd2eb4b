// Code and symbol sources: one ELF file, and the symbols of a ".mcds" file.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "code_image.h"
#include "mcds_elf_file_loader.h"
#include "tc_program.h"

using namespace dctest;

// The top-level function analysis is private and nothing in the library runs it.
struct ElfTopLevelProbe {
    static int analyze(CMcdsElfFileLoaderTc& src, const char** alert) { return src.mAnalyzeElfFile(alert); }
    static std::vector<std::string> names(const CMcdsElfFileLoaderTc& src)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < src.mTlFuncNum; ++i) out.emplace_back(src.mTlFunc[i].symbol);
        return out;
    }
    static const mdm_content_st& entry(const CMcdsElfFileLoaderTc& src, uint32_t i) { return src.mTlFunc[i]; }
};

TEST(ElfSource, CodeAndSymbolsByAddress)
{
    CMcdsElfFileLoaderTc src;
    char alert[256] = "x";
    ASSERT_EQ(src.load_file(writeCodeImage().c_str(), alert, sizeof alert), 0);
    EXPECT_STREQ(alert, "");
    struct Row {
        const char* what;
        uint32_t addr;
        uint8_t n;
        bool with_value;
        uint8_t type;
        const char* symbol;
        uint64_t value;
    };
    const Row rows[] = {
        {"function with code", 0x80000010, 4, true, 7, "f1", codeValue(0x80000010, 4)},
        {"function without value", 0x80000044, 4, false, 5, "f2", 0},
        {"code outside the functions", 0x80000060, 4, true, 3, nullptr, codeValue(0x80000060, 4)},
        {"outside without value", 0x80000060, 4, false, 0, nullptr, 0},
        // A 16-bit instruction may end the image: the missing bytes read as zero.
        {"last halfword of the image", 0x8000007E, 4, true, 3, nullptr, codeValue(0x8000007E, 2)},
        {"data segment has no code", 0x90000010, 4, true, 0, nullptr, 0},
        {"physical address is not used", 0xA0000010, 4, true, 0, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mdm_content_st c;
        std::memset(&c, 0x5A, sizeof c);
        uint64_t v = 0xDEAD;
        src.get_content_code(r.addr, r.n, &c, r.with_value ? &v : nullptr);
        EXPECT_EQ(c.type, r.type);
        if (r.symbol == nullptr) {
            EXPECT_EQ(c.symbol, nullptr);
        } else {
            ASSERT_NE(c.symbol, nullptr);
            EXPECT_STREQ(c.symbol, r.symbol);
        }
        if (r.with_value) {
            EXPECT_EQ(v, r.value);
        }
    }
    uint64_t v = 0x1234;
    EXPECT_EQ(src.get_code_value(0x90000010, 4, &v), MDM_CONT_ERROR);
    EXPECT_EQ(v, 0x1234u);
    EXPECT_EQ(src.get_code_value(0x8000007E, 4, &v), MDM_CONT_VALID_VALUE);
    EXPECT_EQ(v, codeValue(0x8000007E, 2));

    mdm_content_st c{};
    src.get_content_data(0x90000012, &c);
    EXPECT_EQ(c.type, MDM_CONT_EX_KN);
    EXPECT_STREQ(c.symbol, "lmu_counter");
    EXPECT_EQ(c.base_addr, 0x90000010u);
    EXPECT_EQ(c.size, 4u);

    uint32_t addr = 1, size = 1;
    EXPECT_TRUE(src.get_addr_by_name(true, "f2", &addr, &size));
    EXPECT_EQ(addr, 0x80000040u);
    EXPECT_EQ(size, 0x20u);
    EXPECT_TRUE(src.get_addr_by_name(false, "dspr_table", &addr, &size));
    EXPECT_EQ(addr, 0x70000100u);
    EXPECT_FALSE(src.get_addr_by_name(true, "lmu_counter", &addr, &size));
    EXPECT_EQ(addr, 0u);
    EXPECT_EQ(size, 0u);

    src.cleanup();
    src.get_content_code(0x80000010, 4, &c, &v);
    EXPECT_EQ(c.type, 0);
}

TEST(ElfSource, FailedLoadLeavesNoNameAndABoundedText)
{
    CMcdsElfFileLoaderTc src;
    const std::string missing = std::string(ORVO_TEST_TMP_DIR) + "/no_such_image.elf";
    char alert[256] = {};
    EXPECT_EQ(src.load_file(missing.c_str(), alert, sizeof alert), -1);
    EXPECT_EQ(std::string(alert), "Cannot find " + missing);
    EXPECT_STREQ(src.elf_file_name(), "");
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(src.load_file(missing.c_str(), small, sizeof small), -1);
    EXPECT_STREQ(small, "Cannot ");
}

TEST(McdsFileSymbols, ListsAndTheirLimits)
{
    CMcdsElfFromMcdsFile src;
    src.init();
    EXPECT_FALSE(src.storage_allocated());
    src.set_code_symbol_in_trace(0x80000100, 0, "empty");
    EXPECT_TRUE(src.storage_allocated());
    src.set_code_symbol_in_trace(0x80000000, 0x100, "dup");
    src.set_code_symbol_in_trace(0x80000080, 0x10, "dup");
    src.set_data_symbol_in_trace(0x70000000, 8, "d");
    src.set_code_symbol_in_trace(0x80001000, 4, std::string(256, 'n').c_str());  // too long: dropped
    src.set_code_symbol_in_trace(0x80002000, 4, std::string(255, 'm').c_str());
    EXPECT_EQ(src.num_code_symbols(), 4u);

    mdm_content_st c{};
    src.get_content_code(0x80000100, 4, &c, nullptr);
    EXPECT_EQ(c.type, 0);  // size 0 covers nothing
    src.get_content_code(0x80000084, 4, &c, nullptr);
    EXPECT_EQ(c.base_addr, 0x80000080u);  // the later of two overlapping symbols
    EXPECT_EQ(c.type, MDM_CONT_EX_KN);
    uint32_t addr = 0, size = 0;
    EXPECT_TRUE(src.get_addr_by_name(true, "dup", &addr, &size));
    EXPECT_EQ(addr, 0x80000000u);  // the earlier one by name
    EXPECT_TRUE(src.get_addr_by_name(true, "empty", &addr, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(src.get_addr_by_name(false, "dup", &addr, &size));
    src.get_content_data(0x70000007, &c);
    EXPECT_STREQ(c.symbol, "d");
    uint64_t v = 7;
    EXPECT_EQ(src.get_code_value(0x80000000, 4, &v), MDM_CONT_ERROR);
    EXPECT_EQ(v, 7u);
    EXPECT_STREQ(src.elf_file_name(), "Symbols and code from .mcds file");

    src.init();  // empties, keeps the storage
    EXPECT_EQ(src.num_code_symbols(), 0u);
    EXPECT_TRUE(src.storage_allocated());
    src.cleanup();
    EXPECT_FALSE(src.storage_allocated());
}

namespace {

// main calls f1 (relative) and branches to the last function; f1 calls f2 (absolute); isr
// is called by nobody; main also branches inside itself.
tcprog::Asm topLevelProgram()
{
    using namespace tcprog;
    Asm a(0x80000000);
    a.func_begin("main");
    const uint32_t call = a.w(call32(0, 0));
    const uint32_t loop = a.w16(NOP16);
    a.w(jne32(a.pc(), loop));
    const uint32_t jump = a.w(j32(0, 0));
    a.w16(RET16);
    a.func_end();
    a.func_begin("f1");
    const uint32_t f1 = a.pc();
    const uint32_t calla = a.w(calla32(0));
    a.w16(RET16);
    a.func_end();
    a.func_begin("f2");
    const uint32_t f2 = a.w16(RET16);
    a.func_end();
    a.func_begin("isr");
    a.w16(NOP16);
    a.w16(RET16);
    a.func_end();
    a.func_begin("last");
    const uint32_t last = a.w16(RET16);
    a.func_end();
    a.patch(call, call32(call, f1));
    a.patch(calla, calla32(f2));
    a.patch(jump, j32(jump, last));
    return a;
}

}  // namespace

TEST(ElfTopLevelFunctions, FunctionsNoOtherFunctionCalls)
{
    const tcprog::Asm a = topLevelProgram();
    CMcdsElfFileLoaderTc src;
    char alert[256] = {};
    ASSERT_EQ(src.load_file(a.write_elf("tl_func.elf").c_str(), alert, sizeof alert), 0) << alert;
    const char* text = "x";
    ASSERT_EQ(ElfTopLevelProbe::analyze(src, &text), 0);
    EXPECT_EQ(text, nullptr);
    // The last function of the table counts as called like any other.
    EXPECT_EQ(ElfTopLevelProbe::names(src), (std::vector<std::string>{"main", "isr"}));
    const mdm_content_st& isr = ElfTopLevelProbe::entry(src, 1);
    EXPECT_EQ(isr.base_addr, a.functions()[3].start);
    EXPECT_EQ(isr.size, 4u);
    EXPECT_EQ(isr.type, MDM_CONT_EX_KN);
    // The code source still reports no table.
    uint32_t n = 1;
    const mdm_content_st* table = &isr;
    src.get_tl_func_array(&n, &table);
    EXPECT_EQ(n, 0u);
}

// Symbol tables the analysis cannot take are refused with a text and leave the table empty;
// functions met twice (segments over the same addresses) only warn.
TEST(ElfTopLevelFunctions, SymbolTableRules)
{
    using namespace tcprog;
    auto functions = [](std::initializer_list<Function> fs, uint32_t bytes) {
        Asm a(0x80000000);
        while (a.pc() < a.base() + bytes) a.w16(RET16);
        for (const Function& f : fs) a.function(f.name, f.start, f.size);
        return a;
    };
    const uint32_t B = 0x80000000;
    const std::string name127(127, 'n'), name128(128, 'n');
    const Asm two = functions({{"g", B, 4}, {"h", B + 4, 2}}, 8);
    const Asm big = functions({{"big", B, 0x4002}}, 0x4002);
    const Asm protection = functions({{"halvek_init_protection", B, 0x4002}}, 0x4002);
    const Asm longName = functions({{name128, B, 2}}, 2);
    const Asm longestName = functions({{name127, B, 2}}, 2);
    const Asm overlap = functions({{"a", B, 0x10}, {"b", B + 8, 0x18}}, 0x20);
    // The loader keeps the larger of two functions with one start; the walk of the third
    // segment meets it again after another function.
    const Asm sameStart = functions({{"s", B, 4}, {"t", B, 8}}, 8);
    Asm elsewhere(0x80001000);
    elsewhere.w16(RET16);
    elsewhere.function("e", 0x80001000, 2);
    Asm many(B);
    for (uint32_t i = 0; i <= 100000; ++i) many.function("m" + std::to_string(i), many.w16(RET16), 2);

    struct Row {
        const char* what;
        std::string path;
        int result;
        const char* text;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {"functions met twice", write_elf("tl_twice.elf", {&two, &two}), 0, "WARNING: ELF file contains duplicates",
         {"g", "h"}},
        {"larger than 16 KiB", big.write_elf("tl_big.elf"), -1,
         "ELF file: a function other than halvek_init_protection is larger than 16 KiB", {}},
        {"the start-up code may be larger", protection.write_elf("tl_protection.elf"), 0, nullptr,
         {"halvek_init_protection"}},
        {"name of 128 characters", longName.write_elf("tl_long.elf"), -1,
         "ELF file: a function name has 128 characters or more", {}},
        {"name of 127 characters", longestName.write_elf("tl_longest.elf"), 0, nullptr, {name127}},
        // The loader cuts the first of two overlapping functions where the second begins.
        {"overlapping functions", overlap.write_elf("tl_overlap.elf"), 0, nullptr, {"a", "b"}},
        {"one start, two ends", write_elf("tl_same_start.elf", {&sameStart, &elsewhere, &sameStart}), 0,
         "WARNING: ELF file contains duplicates", {"t", "e"}},
        {"more than 100000 functions", many.write_elf("tl_many.elf"), -1, "ELF file: more than 100000 functions", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMcdsElfFileLoaderTc src;
        char alert[256] = {};
        ASSERT_EQ(src.load_file(r.path.c_str(), alert, sizeof alert), 0) << alert;
        const char* text = "x";
        EXPECT_EQ(ElfTopLevelProbe::analyze(src, &text), r.result);
        if (r.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_STREQ(text, r.text);
        }
        EXPECT_EQ(ElfTopLevelProbe::names(src), r.names);
        std::remove(r.path.c_str());
    }
}

// The covering symbol is the one latest in the list among those that hold the address, also
// with overlaps, symbols of size 0 and symbols that run past the end of the address space;
// the answers must not change with the order of look-ups.
TEST(McdsFileSymbols, CoveringSymbolIsTheLatestInTheList)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        CMcdsElfFromMcdsFile src;
        src.init();
        struct Sym {
            uint32_t base, size;
            std::string name;
        };
        std::vector<Sym> list;
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            const uint32_t base = rng() % 3 == 0 ? 0xFFFFFF00u + rng() % 0x100 : 0x80000000u + rng() % 0x400;
            const uint32_t size = rng() % 5 == 0 ? 0 : 1 + rng() % (rng() % 4 == 0 ? 0x400 : 0x40);
            list.push_back({base, size, "s" + std::to_string(i)});
            src.set_code_symbol_in_trace(base, size, list.back().name.c_str());
        }
        for (int q = 0; q < 400; ++q) {
            const uint32_t addr = rng() % 2 ? 0x80000000u + rng() % 0x500 : rng() % 2 ? 0xFFFFFE00u + rng() % 0x200 : rng() % 0x200;
            const Sym* want = nullptr;
            for (const Sym& x : list)
                if (addr - x.base < x.size) want = &x;
            mdm_content_st c{};
            src.get_content_code(addr, 0, &c, nullptr);
            SCOPED_TRACE(addr);
            if (want == nullptr) {
                EXPECT_EQ(c.symbol, nullptr);
                continue;
            }
            ASSERT_NE(c.symbol, nullptr);
            EXPECT_EQ(c.symbol, want->name);
            EXPECT_EQ(c.base_addr, want->base);
            EXPECT_EQ(c.size, want->size);
        }
    }
}

// Code of the program images kept in a ".mcds" file answers as the ELF file it came from, for
// every address of the blocks it holds (the image's last bytes and the bytes behind it
// included) and every length the decoder asks for.
TEST(McdsFileCode, AnswersAsTheElfFileItCameFrom)
{
    CMcdsElfFileLoaderTc elf;
    char alert[256] = {};
    ASSERT_EQ(elf.load_file(writeCodeImage("cs_mcds_code.elf").c_str(), alert, sizeof alert), 0);
    CMcdsElfFromMcdsFile src;
    src.init();
    uint64_t v = 7;
    EXPECT_EQ(src.get_code_value(CODE_START, 4, &v), MDM_CONT_ERROR);  // no code yet
    // The blocks from the image's start to one block behind its end, byte by byte as the
    // record file writer takes them; stored last block first.
    const uint32_t last_block = CODE_START + CODE_BYTES;
    for (uint32_t b = last_block + 32; b >= CODE_START; b -= 32) {
        uint8_t bytes[32] = {};
        uint32_t mask = 0;
        for (uint32_t i = 0; i < 32; ++i) {
            uint64_t x = 0;
            if (elf.get_code_value(b + i, 1, &x) != MDM_CONT_VALID_VALUE) continue;
            bytes[i] = static_cast<uint8_t>(x);
            mask |= 1u << i;
        }
        uint32_t words[8];
        std::memcpy(words, bytes, sizeof words);
        src.set_code_in_trace(b, words, mask);
    }
    for (uint32_t addr = CODE_START; addr < last_block + 64; ++addr) {
        for (const uint8_t n : {0, 1, 2, 4, 8}) {
            SCOPED_TRACE(std::to_string(addr) + " " + std::to_string(n));
            uint64_t want = 0x5A5A, got = 0x5A5A;
            const mdm_content_type_et e = elf.get_code_value(addr, n, &want);
            EXPECT_EQ(src.get_code_value(addr, n, &got), e);
            EXPECT_EQ(got, want);
            mdm_content_st ce{}, cs{};
            uint64_t ve = 0, vs = 0;
            elf.get_content_code(addr, n, &ce, &ve);
            src.get_content_code(addr, n, &cs, &vs);
            EXPECT_EQ(cs.type & MDM_CONT_VALID_VALUE, ce.type & MDM_CONT_VALID_VALUE);
            EXPECT_EQ(vs, ve);
        }
    }
    // Emptied with the symbols.
    src.init();
    EXPECT_TRUE(src.empty());
    EXPECT_EQ(src.get_code_value(CODE_START, 4, &v), MDM_CONT_ERROR);
}
