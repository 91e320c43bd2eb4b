// ElfLoader over files written by the test builder: loading, refusals of broken
// files, segment images and address choice, symbol tables and lookups, dump.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elf_builder.h"
#include "elf_loader.h"
#include "endless_input.h"

using namespace elf_test;

namespace {

// Exposes the tables for checks of their contents.
struct Probe : ElfLoader {
    using ElfLoader::get_sh_name;
    std::string name(const table_entry_st& e) const { return name_of(e); }
    // The function symbols in name order.
    std::vector<table_entry_st> function_names() const {
        std::vector<table_entry_st> out;
        for (uint32_t i : m_function_name_table) out.push_back(m_functions[i]);
        return out;
    }
    using ElfLoader::m_data_name_table;
    using ElfLoader::m_data_table;
    using ElfLoader::m_function_name_table;
    using ElfLoader::m_function_table;
    using ElfLoader::mCacheSearchTableLastHitData;
    using ElfLoader::mCacheSearchTableLastHitFunction;
};

std::string tmp_path(const std::string& name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(ORVO_TEST_TMP_DIR) + "/elf_loader";
    mkdir(dir.c_str(), 0777);
    std::string test = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(test.begin(), test.end(), '/', '_');
    return dir + "/" + test + "_" + name;
}

struct LoadResult {
    bool ok;
    std::string error;
};

LoadResult load_file(ElfLoader& loader, const std::string& path, bool physical = false) {
    char error[ElfLoader::ERROR_TEXT_SIZE];
    std::memset(error, 'x', sizeof error);
    loader.enable_debug(false);
    loader.use_physical_address(physical);
    loader.set_filename(path.c_str());
    const bool ok = loader.load_elf_file(error);
    return {ok, std::string(error, strnlen(error, sizeof error))};
}

LoadResult load_bytes(ElfLoader& loader, const std::vector<uint8_t>& bytes, const std::string& name = "f.elf",
                      bool physical = false) {
    const std::string path = tmp_path(name);
    EXPECT_TRUE(write_file(path, bytes));
    return load_file(loader, path, physical);
}

constexpr uint32_t CODE_V = 0x80000000, CODE_P = 0xA0000000;
constexpr uint32_t DATA_V = 0x70000000, DATA_P = 0x90000000;

// A small program: one code segment (vaddr != paddr), one data segment with
// zero-filled tail, three functions and two data objects.
ElfBuilder make_program() {
    ElfBuilder b;
    int code = b.add_segment(CODE_V, CODE_P, code16({TC_NOP, TC_RET, TC_DEBUG, TC_NOP, TC_RET, TC_RET, TC_NOP, TC_DEBUG}));
    int data = b.add_segment(DATA_V, DATA_P, {1, 2, 3, 4, 5, 6, 7, 8}, 0x20, PF_R | PF_W);
    b.add_segment_section(".text", code);
    b.add_segment_section(".data", data, SHF_ALLOC | SHF_WRITE);
    b.add_function("main", CODE_V, 4);
    b.add_function("helper", CODE_V + 4, 8);
    b.add_function("tail", CODE_V + 12, 0, STB_LOCAL);
    b.add_object("counter", DATA_V, 4);
    b.add_object("buffer", DATA_V + 4, 0x1C, STB_LOCAL);
    return b;
}

// A file of `count` global functions of 4 bytes (function i at 0x80000000 + 4 * i),
// named by offsets into a string table of `letters` copies of one letter between two
// zero bytes; name_offset(i) is the name of function i (1 to count).
std::vector<uint8_t> functions_named_in_letters(uint32_t count, size_t letters, char letter,
                                                const std::function<uint32_t(uint32_t)>& name_offset) {
    ElfBuilder b;
    b.with_symtab = false;
    Section strings;
    strings.name = ".strtab";
    strings.type = SHT_STRTAB;
    strings.data.assign(letters + 2, uint8_t(letter));
    strings.data.front() = 0;
    strings.data.back() = 0;
    const int strtab = b.add_section(strings);
    Section symbols;
    symbols.name = ".symtab";
    symbols.type = SHT_SYMTAB;
    symbols.link = uint32_t(strtab);
    symbols.entsize = 16;
    symbols.data.assign(16 * (size_t(count) + 1), 0);
    for (uint32_t i = 1; i <= count; ++i) {
        uint8_t* e = symbols.data.data() + 16 * size_t(i);
        const uint32_t name = name_offset(i);
        std::memcpy(e, &name, 4);
        const uint32_t value = 0x80000000u + 4 * i;
        std::memcpy(e + 4, &value, 4);
        e[8] = 4;
        e[12] = uint8_t(STB_GLOBAL << 4 | STT_FUNC);
    }
    b.add_section(symbols);
    return b.build();
}

std::string read_text(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Cwd {
    explicit Cwd(const std::string& dir) {
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : ".";
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~Cwd() { EXPECT_EQ(chdir(old.c_str()), 0); }
    std::string old;
};

// What a loaded file answers from: every segment (address, size, kind and image) and every
// table entry in its order, names included.
std::string loaded_view(Probe& l) {
    std::string v;
    for (uint32_t s = 0; s < l.get_num_segments(); ++s) {
        v += "segment " + std::to_string(l.get_segment_addr(s)) + " " + std::to_string(l.get_segment_size(s)) +
             (l.get_segment_type_is_exe(s) ? " exe " : " data ");
        if (const uint8_t* d = l.get_segment_data_ptr(s)) v.append(reinterpret_cast<const char*>(d), l.get_segment_size(s));
        v += "\n";
    }
    auto entry = [&](const char* kind, const ElfLoader::table_entry_st& e) {
        v += std::string(kind) + " " + std::to_string(e.address) + " " + std::to_string(e.size) + " " + l.name(e) + "\n";
    };
    for (const auto& e : l.m_function_table) entry("function", e);
    for (const auto& e : l.m_data_table) entry("data", e);
    for (const auto& e : l.function_names()) entry("function by name", e);
    for (uint32_t i : l.m_data_name_table) v += "data by name " + std::to_string(i) + "\n";
    return v;
}

void expect_empty(ElfLoader& l) {
    EXPECT_EQ(l.get_num_segments(), 0u);
    char* name = reinterpret_cast<char*>(1);
    uint32_t base = 77, size = 77;
    EXPECT_FALSE(l.get_function_name(CODE_V, &name, &base, &size));
    EXPECT_EQ(base, 77u);  // nothing written without tables
    EXPECT_FALSE(l.get_data_name(DATA_V, &name, &base, &size));
    EXPECT_FALSE(l.get_function_address("main", &base, &size));
    EXPECT_EQ(base, 77u);
    EXPECT_FALSE(l.get_data_address("counter", &base, &size));
    uint32_t left = 5;
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_V, &left), nullptr);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_P), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files that cannot be read, and broken files
// ---------------------------------------------------------------------------

TEST(ElfLoaderFile, FileErrorsGiveTheirTexts) {
    const std::string missing = tmp_path("missing.elf");
    std::remove(missing.c_str());
    const std::string zero = tmp_path("zero.elf");
    ASSERT_TRUE(write_file(zero, {}));
    const std::string dir = tmp_path("dir.elf");
    mkdir(dir.c_str(), 0777);
    // A named pipe whose writer writes nothing: the load waits for it, then finds no byte.
    orvo_test::LateWriterPipe fifo(tmp_path("fifo.elf"), "", 100);
    ASSERT_TRUE(fifo.ready());

    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {missing, "Cannot find " + missing},
        {zero, "Cannot load zero length file"},
        {dir, "Failed to read " + dir},  // opens, but reading a folder fails
        {fifo.path(), "Cannot load zero length file"},
        // A stream whose first bytes are no ELF identification is not read on.
        {"/dev/zero", "Not identified as elf object code"},
    };
    for (const auto& c : cases) {
        orvo_test::NoHang guard(60, c.path.c_str());
        ElfLoader l;
        LoadResult r = load_file(l, c.path);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.error, c.text);
        expect_empty(l);
    }
}

TEST(ElfLoaderFile, UnreadableFile) {
    // A socket exists but cannot be opened as a file, whoever asks.
    const std::string path = tmp_path("sock");
    std::remove(path.c_str());
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    if (path.size() >= sizeof sa.sun_path) GTEST_SKIP() << "path too long for a socket";
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ElfLoader l;
    LoadResult r = load_file(l, path);
    close(fd);
    std::remove(path.c_str());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot open " + path + " for reading");
    expect_empty(l);
}

TEST(ElfLoaderFile, LongPathIsCutToTheErrorBuffer) {
    std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::string(3000, 'a');
    ElfLoader l;
    LoadResult r = load_file(l, path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.size(), ElfLoader::ERROR_TEXT_SIZE - 1);
    EXPECT_EQ(r.error.rfind("Cannot find ", 0), 0u);
}

TEST(ElfLoaderFile, BrokenFilesAreRefusedAndLeaveTheLoaderEmpty) {
    ElfBuilder base = make_program();
    const std::vector<uint8_t> good = base.build();
    const Layout L = base.layout;
    const uint32_t end = uint32_t(good.size());
    const size_t sym_sh = L.shdr(L.symtab_index);
    const size_t str_sh = L.shdr(L.strtab_index);

    using Patch = std::function<void(std::vector<uint8_t>&)>;
    const struct {
        const char* what;
        Patch patch;
        std::string text;
    } cases[] = {
        {"bad magic", [](auto& b) { b[2] = 'X'; }, "Not identified as elf object code"},
        {"first magic byte 0", [](auto& b) { b[0] = 0x00; }, "Not identified as elf object code"},
        {"first magic byte 0x7E", [](auto& b) { b[0] = 0x7E; }, "Not identified as elf object code"},
        {"three bytes", [](auto& b) { b.resize(3); }, "Not identified as elf object code"},
        {"big-endian version word", [](auto& b) { put32(b, 20, 0x01000000); },
         "Incorrect endianness detected in ELF file"},
        // Files of other machines: the identification and the machine field name them.
        {"ELF64 of x86-64", [](auto& b) { b = elf64_header(); }, "Not a 32-bit ELF file (class 2)"},
        {"ELF64 class byte", [](auto& b) { b[4] = 2; }, "Not a 32-bit ELF file (class 2)"},
        {"no class", [](auto& b) { b[4] = 0; }, "Not a 32-bit ELF file (class 0)"},
        {"big-endian header", [](auto& b) { b = big_endian_header(b); }, "Incorrect endianness detected in ELF file"},
        {"big-endian encoding byte", [](auto& b) { b[5] = 2; }, "Incorrect endianness detected in ELF file"},
        {"no encoding", [](auto& b) { b[5] = 0; }, "Incorrect endianness detected in ELF file"},
        {"Intel 80386", [](auto& b) { put16(b, 18, 3); }, "Not a TriCore ELF file (machine 3)"},
        {"no machine", [](auto& b) { put16(b, 18, 0); }, "Not a TriCore ELF file (machine 0)"},
        {"x86-64 as ELF32", [](auto& b) { put16(b, 18, 62); }, "Not a TriCore ELF file (machine 62)"},
        {"header cut", [](auto& b) { b.resize(40); }, "File too short for an ELF header"},
        {"phoff past end", [&](auto& b) { put32(b, 28, end - 16); }, "Program header table lies outside the file"},
        {"phoff wraps", [&](auto& b) { put32(b, 28, 0xFFFFFFF0u); }, "Program header table lies outside the file"},
        {"65535 program headers", [&](auto& b) { put16(b, 44, 0xFFFF); },
         "Program header table lies outside the file"},
        {"shoff past end", [&](auto& b) { put32(b, 32, end); }, "Section header table lies outside the file"},
        {"shnum too big", [&](auto& b) { put16(b, 48, 0x100); }, "Section header table lies outside the file"},
        {"segment offset past end", [&](auto& b) { put32(b, L.phdr(0) + 4, end - 4); },
         "Segment 0 lies outside the file"},
        {"segment filesz past end", [&](auto& b) { put32(b, L.phdr(1) + 16, end); put32(b, L.phdr(1) + 20, end); },
         "Segment 1 lies outside the file"},
        {"huge memsz", [&](auto& b) { put32(b, L.phdr(1) + 20, 0xFFFFFFFFu); }, "Failed to allocate memory"},
        {"symtab offset past end", [&](auto& b) { put32(b, sym_sh + 16, end - 8); },
         "Section " + std::to_string(L.symtab_index) + " lies outside the file"},
        {"strtab size past end", [&](auto& b) { put32(b, str_sh + 20, end); },
         "Section " + std::to_string(L.strtab_index) + " lies outside the file"},
        {"strtab offset wraps", [&](auto& b) { put32(b, str_sh + 16, 0xFFFFFFFFu); },
         "Section " + std::to_string(L.strtab_index) + " lies outside the file"},
        {"name offset past strtab", [&](auto& b) { put32(b, L.symbol_entry_offset[0], L.strtab_size); },
         "Symbol 3 has a name outside the string table"},
        {"name offset far past strtab", [&](auto& b) { put32(b, L.symbol_entry_offset[1], 0xFFFFFFF0u); },
         "Symbol 4 has a name outside the string table"},
        {"name not terminated in strtab",
         [&](auto& b) {
             b[L.strtab_offset + L.strtab_size - 1] = 'z';  // last name loses its end
         },
         "Symbol 5 has a name outside the string table"},
        {"sh_link to code section", [&](auto& b) { put32(b, sym_sh + 24, 1); },
         "Symbol table does not link to a string table"},
        {"sh_link past section table", [&](auto& b) { put32(b, sym_sh + 24, 999); },
         "Symbol table does not link to a string table"},
        {"sh_link to null section", [&](auto& b) { put32(b, sym_sh + 24, 0); },
         "Symbol table does not link to a string table"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.patch(bytes);
        Probe l;
        LoadResult r = load_bytes(l, bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.text) << c.what;
        expect_empty(l);
        EXPECT_TRUE(l.m_function_name_table.empty()) << c.what;
        // The same bytes from memory give the same refusal, and so do they through a pipe.
        Probe m;
        char error[ElfLoader::ERROR_TEXT_SIZE];
        EXPECT_FALSE(m.load_elf_memory(bytes.data(), bytes.size(), error)) << c.what;
        EXPECT_STREQ(error, c.text.c_str()) << c.what;
        expect_empty(m);
        orvo_test::NoHang guard(60, c.what);
        orvo_test::PipedText piped(std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(piped.ready());
        Probe p;
        r = load_file(p, piped.path());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.text) << c.what;
        expect_empty(p);
    }
    // The unbroken file loads.
    ElfLoader l;
    EXPECT_TRUE(load_bytes(l, good).ok);
}

TEST(ElfLoaderFile, LoadFromMemoryAnswersAsFromTheFile) {
    ElfBuilder b = make_program();
    b.add_function("f..cold", CODE_V + 8, 2);
    b.add_object(std::string(300, 'L'), DATA_V + 8, 4);
    const std::vector<uint8_t> bytes = b.build();
    Probe from_file, from_memory;
    ASSERT_TRUE(load_bytes(from_file, bytes).ok);
    char error[ElfLoader::ERROR_TEXT_SIZE];
    from_memory.use_physical_address(false);
    ASSERT_TRUE(from_memory.load_elf_memory(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(from_memory.get_num_segments(), from_file.get_num_segments());
    for (uint32_t a = CODE_V - 4; a < CODE_V + 0x14; ++a) {
        char *n1 = nullptr, *n2 = nullptr;
        uint32_t b1 = 0, b2 = 0, s1 = 0, s2 = 0, left1 = 0, left2 = 0;
        ASSERT_EQ(from_file.get_function_name(a, &n1, &b1, &s1), from_memory.get_function_name(a, &n2, &b2, &s2));
        if (n1 != nullptr) {
            EXPECT_STREQ(n1, n2);
        }
        EXPECT_EQ(b1, b2);
        EXPECT_EQ(s1, s2);
        const uint8_t* c1 = from_file.get_data_ptr_from_address(a, &left1);
        const uint8_t* c2 = from_memory.get_data_ptr_from_address(a, &left2);
        ASSERT_EQ(c1 == nullptr, c2 == nullptr);
        EXPECT_EQ(left1, left2);
        if (c1 != nullptr) {
            EXPECT_EQ(std::memcmp(c1, c2, left1), 0);
        }
    }
    const std::string long_name(256, 'L');
    for (const char* n : {"counter", "buffer", long_name.c_str(), "nothing"}) {
        uint32_t a1 = 1, a2 = 1;
        EXPECT_EQ(from_file.get_data_address(n, &a1, nullptr), from_memory.get_data_address(n, &a2, nullptr)) << n;
        EXPECT_EQ(a1, a2);
    }
    uint32_t a = 0;
    EXPECT_TRUE(from_memory.get_function_address("f", &a, nullptr));
    EXPECT_EQ(a, CODE_V + 8);
    // No bytes: the zero-length refusal.
    EXPECT_FALSE(from_memory.load_elf_memory(bytes.data(), 0, error));
    EXPECT_STREQ(error, "Cannot load zero length file");
    expect_empty(from_memory);
}

// A file that cannot be read where its parts lie (a named pipe, an anonymous pipe as a shell
// hands one over) is read from its start to its end and answers as the regular file: here a
// program larger than a pipe holds at once and than a block of the held stream.
TEST(ElfLoaderFile, PipesAnswerAsTheFile) {
    ElfBuilder b = make_program();
    std::mt19937 rng(7);
    std::vector<uint8_t> code(ElfLoader::STREAM_BLOCK_BYTES + 0x40000);
    for (uint8_t& c : code) c = uint8_t(rng());
    b.add_segment_section(".text.big", b.add_segment(0x80100000, 0xA0100000, code));
    for (uint32_t i = 0; i < 6000; ++i) b.add_function("fn" + std::to_string(i), 0x80100000 + 0x30 * i, 0x30);
    const std::vector<uint8_t> bytes = b.build();
    ASSERT_GT(bytes.size(), ElfLoader::STREAM_BLOCK_BYTES);
    const std::string text(bytes.begin(), bytes.end());
    Probe from_file;
    ASSERT_TRUE(load_bytes(from_file, bytes, "big.elf").ok);
    const std::string want = loaded_view(from_file);
    {
        SCOPED_TRACE("named pipe whose writer comes after the load began");
        orvo_test::NoHang guard(60, "an ELF file through a named pipe");
        orvo_test::LateWriterPipe pipe(tmp_path("late.elf"), text, 200);
        ASSERT_TRUE(pipe.ready());
        Probe l;
        const LoadResult r = load_file(l, pipe.path());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(loaded_view(l) == want);
    }
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(folder);
        orvo_test::NoHang guard(60, "an ELF file through an anonymous pipe");
        orvo_test::PipedText piped(text);
        ASSERT_TRUE(piped.ready());
        Probe l;
        const LoadResult r = load_file(l, folder + std::to_string(piped.fd()));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(loaded_view(l) == want);
    }
}

TEST(ElfLoaderFile, MemoryOfALoadStaysWithinThreeTimesTheFile) {
    // Program headers may all name the same file bytes, each asking for its own image:
    // n headers over 4 MiB of the file need n * 4 MiB. Within three times the file
    // (plus a floor for small files) they load; beyond it the file is refused.
    constexpr uint32_t SEGMENT = 4u << 20;
    for (const uint32_t headers : {5u, 12u}) {
        ElfBuilder b;
        for (uint32_t i = 0; i < headers; ++i) b.add_segment(0x10000000u * i, 0x10000000u * i, code16({TC_RET}));
        b.segment(0).data.assign(SEGMENT, 0);
        b.segment(0).memsz = SEGMENT;
        std::vector<uint8_t> bytes = b.build();
        for (uint32_t i = 1; i < headers; ++i) {
            put32(bytes, b.layout.phdr(i) + 4, b.layout.segment_offset[0]);
            put32(bytes, b.layout.phdr(i) + 16, SEGMENT);
            put32(bytes, b.layout.phdr(i) + 20, SEGMENT);
        }
        Probe l;
        LoadResult r = load_bytes(l, bytes);
        SCOPED_TRACE(headers);
        const uint64_t bound = 3 * uint64_t(bytes.size()) + ElfLoader::LOAD_BYTES_FLOOR;
        if (uint64_t(headers) * SEGMENT <= bound) {
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(l.get_segment_size(headers - 1), SEGMENT);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, "Failed to allocate memory");
            expect_empty(l);
        }
    }
}

TEST(ElfLoaderFile, CutNamesCountAgainstTheLoadBound) {
    // Every symbol names its own offset inside one long run of letters: each name is
    // cut to 256 characters and needs a text of its own, 257 bytes for 16 in the file.
    // A few thousand of them load; a quarter of a million would need about 80 MiB
    // for a file of 4 MiB, and the file is refused rather than loaded in part.
    for (const uint32_t count : {4096u, 262144u}) {
        // the name at offset i has count + 510 - i letters
        const std::vector<uint8_t> bytes =
            functions_named_in_letters(count, count + 510, 'a', [](uint32_t i) { return i; });
        Probe l;
        LoadResult r = load_bytes(l, bytes);
        SCOPED_TRACE(count);
        if (count == 4096) {
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(l.m_function_table.size(), count);
            EXPECT_EQ(l.name(l.m_function_table[0]), std::string(ElfLoader::MAX_SYMBOL_NAME, 'a'));
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, "Failed to allocate memory");
            expect_empty(l);
            EXPECT_TRUE(l.m_function_table.empty());
        }
    }
}

TEST(ElfLoaderFile, SegmentImagesAreCappedInSum) {
    // 17 segments of 16 MiB each: 272 MiB of images from a file of a few hundred bytes.
    ElfBuilder b;
    for (uint32_t i = 0; i < 17; ++i) b.add_segment(0x10000000u * i, 0x10000000u * i, code16({TC_RET}), 16u << 20);
    ElfLoader l;
    LoadResult r = load_bytes(l, b.build());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Failed to allocate memory");
    expect_empty(l);

    // 16 of them (256 MiB) stay within the cap.
    ElfBuilder ok;
    for (uint32_t i = 0; i < 16; ++i) ok.add_segment(0x10000000u * i, 0x10000000u * i, code16({TC_RET}), 16u << 20);
    ElfLoader l2;
    EXPECT_TRUE(load_bytes(l2, ok.build(), "ok.elf").ok);
    EXPECT_EQ(l2.get_num_segments(), 16u);
}

TEST(ElfLoaderFile, StringTableCopiesAreCappedInSum) {
    // Section headers may all name the same bytes: 257 string tables over one
    // MiB of the file would be 257 MiB of copies from a file of one MiB.
    for (const int tables : {257, 4}) {
        ElfBuilder b;
        const int seg = b.add_segment(0x1000, 0x1000, std::vector<uint8_t>(1u << 20, 0), 0, PF_R);
        for (int i = 0; i < tables; ++i) {
            Section s;
            s.name = ".str";
            s.type = SHT_STRTAB;
            s.segment = seg;
            b.add_section(s);
        }
        ElfLoader l;
        LoadResult r = load_bytes(l, b.build());
        if (tables == 257) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, "Failed to allocate memory");
            expect_empty(l);
        } else {
            EXPECT_TRUE(r.ok) << r.error;
        }
    }
}

TEST(ElfLoaderFile, LongNamesSharedByManySymbolsLoadQuickly) {
    // 65536 functions all named by one name of four MiB: checking each name's end
    // by a search through the string table from its offset reads 256 GiB.
    constexpr uint32_t count = 65536;
    const std::vector<uint8_t> bytes = functions_named_in_letters(count, 4u << 20, 'f', [](uint32_t) { return 1u; });
    Probe l;
    const auto start = std::chrono::steady_clock::now();
    LoadResult r = load_bytes(l, bytes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_LT(seconds, 6.0);  // well above a linear load on a slow machine, well below the quadratic one
    ASSERT_EQ(l.m_function_table.size(), count);
    EXPECT_EQ(l.name(l.m_function_table[0]), std::string(ElfLoader::MAX_SYMBOL_NAME, 'f'));
}

TEST(ElfLoaderFile, TruncationAtEveryLengthIsRefused) {
    const std::vector<uint8_t> good = make_program().build();
    const std::string path = tmp_path("cut.elf");
    for (size_t len = 0; len < good.size(); ++len) {
        ASSERT_TRUE(write_file(path, good, len));
        ElfLoader l;
        LoadResult r = load_file(l, path);
        ASSERT_FALSE(r.ok) << len;
        ASSERT_FALSE(r.error.empty()) << len;
        ASSERT_EQ(l.get_num_segments(), 0u) << len;
    }
    ASSERT_TRUE(write_file(path, good));
    ElfLoader l;
    EXPECT_TRUE(load_file(l, path).ok);
}

TEST(ElfLoaderFile, CorruptedBytesNeverBreakTheLoader) {
    const std::vector<uint8_t> good = make_program().build();
    const std::string path = tmp_path("corrupt.elf");
    const std::string dump_dir = tmp_path("dumps");
    mkdir(dump_dir.c_str(), 0777);
    std::mt19937 rng(12345);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + int(rng() % 4);
        for (int k = 0; k < flips; ++k) {
            // Mostly the headers, where the offsets and counts are.
            const size_t at = (rng() % 2) ? rng() % 52 : rng() % bytes.size();
            bytes[at] = uint8_t(rng());
        }
        ASSERT_TRUE(write_file(path, bytes));
        ElfLoader l;
        if (round % 10 == 0) {
            // The dump printers see the broken values too.
            Cwd in(dump_dir);
            l.enable_debug(true);
            l.set_filename(path.c_str());
            char error[ElfLoader::ERROR_TEXT_SIZE];
            if (!l.load_elf_file(error)) continue;
        } else if (!load_file(l, path).ok) {
            continue;
        }
        ++loaded;
        // Whatever loaded answers lookups within its images.
        for (uint32_t a : {CODE_V, CODE_V + 14, CODE_V + 15, CODE_P, DATA_V, 0u}) {
            uint32_t left = 0;
            const uint8_t* p = l.get_data_ptr_from_address(a, &left);
            volatile uint8_t sink = 0;
            for (uint32_t i = 0; p != nullptr && i < left && i < 64; ++i) sink = sink + p[i];
            char* name = nullptr;
            uint32_t base = 0, size = 0;
            if (l.get_function_name(a, &name, &base, &size)) {
                EXPECT_NE(name, nullptr);
            }
        }
    }
    EXPECT_GT(loaded, 0);
}

// ---------------------------------------------------------------------------
// Segments and the address choice
// ---------------------------------------------------------------------------

TEST(ElfLoaderSegments, ImagesFollowMemorySize) {
    ElfBuilder b;
    b.add_segment(0x1000, 0x1000, {}, 0x100);                                      // filesz 0, memsz 0x100
    std::vector<uint8_t> sixteen(16, 0xAB);
    b.add_segment(0x2000, 0x2000, sixteen, 0x20);                                  // 16 file bytes, 16 zeros
    b.add_segment(0x3000, 0x3000, {}, 0);                                          // memsz 0
    b.add_segment(0x4000, 0x4000, code16({TC_RET, TC_DEBUG}), 4, PF_R | PF_W);     // not executable
    b.segment(1).data.resize(16);
    ElfLoader l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    l.use_physical_address(true);
    ASSERT_EQ(l.get_num_segments(), 4u);

    EXPECT_EQ(l.get_segment_size(0), 0x100u);
    const uint8_t* s0 = l.get_segment_data_ptr(0);
    ASSERT_NE(s0, nullptr);
    EXPECT_TRUE(std::all_of(s0, s0 + 0x100, [](uint8_t v) { return v == 0; }));

    EXPECT_EQ(l.get_segment_size(1), 0x20u);
    const uint8_t* s1 = l.get_segment_data_ptr(1);
    ASSERT_NE(s1, nullptr);
    EXPECT_TRUE(std::all_of(s1, s1 + 16, [](uint8_t v) { return v == 0xAB; }));
    EXPECT_TRUE(std::all_of(s1 + 16, s1 + 32, [](uint8_t v) { return v == 0; }));

    EXPECT_EQ(l.get_segment_size(2), 0u);
    EXPECT_EQ(l.get_segment_data_ptr(2), nullptr);
    EXPECT_EQ(l.get_data_ptr_from_address(0x3000), nullptr);

    EXPECT_FALSE(l.get_segment_type_is_exe(3));
    EXPECT_NE(l.get_segment_data_ptr(3), nullptr);
    EXPECT_EQ(l.get_data_ptr_from_address(0x4000), nullptr);  // not executable

    uint32_t left = 0;
    EXPECT_EQ(l.get_data_ptr_from_address(0x2010, &left), s1 + 16);
    EXPECT_EQ(left, 0x10u);
    EXPECT_EQ(l.get_data_ptr_from_address(0x2020), nullptr);

    EXPECT_EQ(l.get_segment_from_address(0x4002), 3u);  // any kind of segment
    EXPECT_EQ(l.get_segment_from_address(0x2000), 1u);
    EXPECT_EQ(l.get_segment_from_address(0x9999), 0u);

    // A segment number past the program headers answers "nothing there".
    for (uint32_t s : {4u, 0xFFFFFFFFu}) {
        EXPECT_EQ(l.get_segment_size(s), 0u) << s;
        EXPECT_EQ(l.get_segment_addr(s), 0u) << s;
        EXPECT_FALSE(l.get_segment_type_is_exe(s)) << s;
        EXPECT_EQ(l.get_segment_data_ptr(s), nullptr) << s;
    }
}

TEST(ElfLoaderSegments, AllNonExecutableSegmentsAreCountedButNotCode) {
    ElfBuilder b;
    b.add_segment(0x1000, 0x1000, {1, 2, 3, 4}, 0, PF_R);
    b.add_segment(0x2000, 0x2000, {1, 2, 3, 4}, 0, PF_R | PF_W);
    ElfLoader l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    ASSERT_EQ(l.get_num_segments(), 2u);
    unsigned exe = 0;
    for (uint32_t s = 0; s < l.get_num_segments(); ++s) exe += l.get_segment_type_is_exe(s);
    EXPECT_EQ(exe, 0u);
    EXPECT_EQ(l.get_data_ptr_from_address(0x1000), nullptr);
}

TEST(ElfLoaderSegments, AddressChoiceAndCodeLookupCache) {
    ElfLoader l;
    ASSERT_TRUE(load_bytes(l, make_program().build()).ok);  // virtual addresses, as the decoder uses it

    EXPECT_EQ(l.get_segment_addr(0), CODE_V);
    uint32_t left = 0;
    const uint8_t* p = l.get_data_ptr_from_address(CODE_V + 2, &left);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(left, 14u);
    EXPECT_EQ(p[0] | p[1] << 8, TC_RET);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_P + 2), nullptr);

    // Switch without reloading: the cached bounds of the virtual segment must not answer.
    l.use_physical_address(true);
    EXPECT_EQ(l.get_segment_addr(0), CODE_P);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_V + 2), nullptr);
    p = l.get_data_ptr_from_address(CODE_P + 4, &left);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0] | p[1] << 8, TC_DEBUG);
    EXPECT_EQ(left, 12u);

    l.use_physical_address(false);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_P + 4), nullptr);
    EXPECT_NE(l.get_data_ptr_from_address(CODE_V + 4), nullptr);

    // The last bytes of the image: the length tells how far a reader may go.
    EXPECT_NE(l.get_data_ptr_from_address(CODE_V + 15, &left), nullptr);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_V + 16, &left), nullptr);
    EXPECT_EQ(left, 0u);

    // Loaded with the default (physical) choice.
    ElfLoader phys;
    ASSERT_TRUE(load_bytes(phys, make_program().build(), "p.elf", true).ok);
    EXPECT_NE(phys.get_data_ptr_from_address(CODE_P), nullptr);
    EXPECT_EQ(phys.get_data_ptr_from_address(CODE_V), nullptr);
    EXPECT_EQ(phys.get_segment_addr(1), DATA_P);
}

TEST(ElfLoaderSegments, CodeLookupAnswersLikeAPlainScanInAnyOrder) {
    // Executable segments of different sizes, with non-executable ones between
    // and overlapping them; lookups jump around so the walk goes both ways.
    ElfBuilder b;
    struct Seg {
        uint32_t addr, size, flags;
    };
    const Seg segs[] = {{0x1000, 0x40, PF_X}, {0x2000, 0x100, PF_R}, {0x1020, 0x40, PF_R | PF_W},
                        {0x3000, 0x20, PF_X}, {0x3010, 0x40, PF_X},  {0x8000, 0x10, PF_X},
                        {0x5000, 0x0, PF_X},  {0x6000, 0x80, PF_R | PF_X}};
    for (const Seg& s : segs) {
        std::vector<uint8_t> bytes(s.size);
        for (uint32_t i = 0; i < s.size; ++i) bytes[i] = uint8_t(s.addr >> 8 ^ i);
        b.add_segment(s.addr + 0x100000, s.addr, bytes, s.size, s.flags);
    }
    const std::vector<uint8_t> file = b.build();
    for (bool physical : {true, false}) {
        ElfLoader l;
        ASSERT_TRUE(load_bytes(l, file, "many.elf", physical).ok);
        const uint32_t shift = physical ? 0 : 0x100000;
        std::mt19937 rng(7);
        for (int k = 0; k < 4000; ++k) {
            const Seg& near = segs[rng() % std::size(segs)];
            const uint32_t a = near.addr + shift + (rng() % (near.size + 8)) - 4;
            // First executable segment in table order... the segments overlap only at 0x3010-0x301F,
            // where segment 3 and 4 hold the same bytes pattern base; compute the answer by scan.
            const uint8_t* want = nullptr;
            uint32_t want_left = 0;
            for (size_t s = 0; s < std::size(segs); ++s) {
                const uint32_t start = segs[s].addr + shift;
                if ((segs[s].flags & PF_X) && a >= start && a < start + segs[s].size) {
                    want = l.get_segment_data_ptr(uint32_t(s)) + (a - start);
                    want_left = start + segs[s].size - a;
                    break;
                }
            }
            uint32_t left = 0;
            const uint8_t* got = l.get_data_ptr_from_address(a, &left);
            if (a >= 0x3010 + shift && a < 0x3020 + shift) {
                ASSERT_NE(got, nullptr);  // either of the two overlapping segments
                continue;
            }
            ASSERT_EQ(got, want) << std::hex << a;
            ASSERT_EQ(left, want_left) << std::hex << a;
        }
    }
}

// ---------------------------------------------------------------------------
// Symbol tables
// ---------------------------------------------------------------------------

TEST(ElfLoaderSymbols, WhichSymbolsAreTakenAndHowNamesAreCut) {
    ElfBuilder b;
    b.add_segment(CODE_V, CODE_P, code16({TC_NOP, TC_RET}), 0x1000);
    const std::string long300(300, 'n');
    const std::string dots_at_100 = std::string(100, 'd') + "..clone";
    const std::string dots_late = std::string(260, 'e') + "..x";
    b.add_function("f..cold", 0x100, 4);
    b.add_function("a.b", 0x200, 4);
    b.add_function("foo.", 0x300, 4);
    b.add_function(".foo", 0x400, 4);
    b.add_function("..foo", 0x500, 4);
    b.add_function(".Lbegin", 0x600, 4);
    b.add_function("weakfn", 0x700, 4, STB_WEAK);
    b.add_symbol("notype", 0x800, 4, STB_GLOBAL, STT_NOTYPE);
    b.add_symbol("sect", 0x900, 4, STB_LOCAL, STT_SECTION);
    b.add_function(long300, 0xA00, 4);
    b.add_function(dots_at_100, 0xB00, 4, STB_LOCAL);
    b.add_function(dots_late, 0xC00, 4);
    b.add_function("", 0xD00, 4);
    b.add_object(".Ldata", 0x1000, 4);
    b.add_object("weakobj", 0x1100, 4, STB_WEAK);
    b.add_object("x..y", 0x1200, 4, STB_LOCAL);
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);

    std::map<std::string, uint32_t> functions;
    for (const auto& e : l.function_names()) functions[l.name(e)] = e.address;
    const std::map<std::string, uint32_t> want = {
        {"f", 0x100},
        {"a.b", 0x200},
        {"foo.", 0x300},
        {".foo", 0x400},
        {"..foo", 0x500},
        {std::string(256, 'n'), 0xA00},
        {std::string(100, 'd'), 0xB00},
        {std::string(256, 'e'), 0xC00},
        {"", 0xD00},
    };
    EXPECT_EQ(functions, want);
    EXPECT_EQ(l.m_function_name_table.size(), want.size());
    ASSERT_EQ(l.m_data_table.size(), 1u);
    EXPECT_EQ(l.name(l.m_data_table[0]), "x");

    uint32_t addr = 0, size = 0;
    EXPECT_TRUE(l.get_function_address("f", &addr, &size));
    EXPECT_EQ(addr, 0x100u);
    EXPECT_FALSE(l.get_function_address("f..cold", &addr, &size));
    EXPECT_FALSE(l.get_function_address("weakfn", &addr, &size));
    EXPECT_TRUE(l.get_data_address("x", &addr, &size));
    EXPECT_EQ(addr, 0x1200u);
}

TEST(ElfLoaderSymbols, CountComesFromSectionSizeNotEntsize) {
    ElfBuilder b = make_program();
    std::vector<uint8_t> bytes = b.build();
    const size_t sym_sh = b.layout.shdr(b.layout.symtab_index);
    for (uint32_t entsize : {0u, 1u, 32u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> v = bytes;
        put32(v, sym_sh + 36, entsize);
        Probe l;
        ASSERT_TRUE(load_bytes(l, v).ok) << entsize;
        EXPECT_EQ(l.m_function_name_table.size(), 3u) << entsize;
        EXPECT_EQ(l.m_data_name_table.size(), 2u) << entsize;
    }
    // A size that is not a multiple of 16: the partial entry at the end is not read.
    std::vector<uint8_t> v = bytes;
    put32(v, sym_sh + 20, get32(v, sym_sh + 20) - 8);
    Probe l;
    ASSERT_TRUE(load_bytes(l, v).ok);
    EXPECT_EQ(l.m_function_name_table.size() + l.m_data_name_table.size(), 4u);
}

TEST(ElfLoaderSymbols, OnlyTheFirstSymbolTableIsKept) {
    ElfBuilder b = make_program();
    std::vector<uint8_t> bytes = b.build();
    // A second symbol table section: the name table, retyped as a symbol table
    // whose link points at nothing usable. The first table wins; the second is not read.
    const size_t sh = b.layout.shdr(b.layout.shstrtab_index);
    put32(bytes, sh + 4, SHT_SYMTAB);
    put32(bytes, sh + 24, 999);
    // Keep the section names readable for nobody: e_shstrndx is not consulted.
    Probe l;
    ASSERT_TRUE(load_bytes(l, bytes).ok);
    EXPECT_EQ(l.m_function_name_table.size(), 3u);
}

TEST(ElfLoaderSymbols, OverlapPruningAndZeroSizeSizing) {
    struct Fn {
        const char* name;
        uint32_t addr, size;
    };
    struct Kept {
        std::string name;
        uint32_t addr, size;
    };
    const struct {
        const char* what;
        std::vector<Fn> in;
        std::vector<Kept> out;
    } cases[] = {
        {"same address, sizes 4 and 8", {{"small", 0x80000000, 4}, {"big", 0x80000000, 8}},
         {{"big", 0x80000000, 8}}},
        {"same address, sizes 8 and 4", {{"big", 0x80000000, 8}, {"small", 0x80000000, 4}},
         {{"big", 0x80000000, 8}}},
        {"__foo first", {{"__foo", 0x80000000, 8}, {"foo", 0x80000000, 8}}, {{"foo", 0x80000000, 8}}},
        {"__foo second", {{"foo", 0x80000000, 8}, {"__foo", 0x80000000, 8}}, {{"foo", 0x80000000, 8}}},
        {"longer name stays", {{"abcd", 0x80000000, 8}, {"abc", 0x80000000, 8}}, {{"abcd", 0x80000000, 8}}},
        {"longer name stays (2)", {{"abc", 0x80000000, 8}, {"abcd", 0x80000000, 8}}, {{"abcd", 0x80000000, 8}}},
        {"equal names lengths: first stays", {{"aaa", 0x80000000, 8}, {"bbb", 0x80000000, 8}},
         {{"aaa", 0x80000000, 8}}},
        {"symbol inside another cuts it", {{"A", 0x80000000, 0x100}, {"B", 0x80000010, 0x20}},
         {{"A", 0x80000000, 0x10}, {"B", 0x80000010, 0x20}}},
        {"zero-size symbol inside another goes", {{"A", 0x80000000, 0x100}, {"B", 0x80000010, 0}},
         {{"A", 0x80000000, 0x100}}},
        {"three nested", {{"A", 0x80000000, 0x100}, {"B", 0x80000010, 0x80}, {"C", 0x80000020, 0x10}},
         {{"A", 0x80000000, 0x10}, {"B", 0x80000010, 0x10}, {"C", 0x80000020, 0x10}}},
        {"zero size, next 0x1000 later", {{"z", 0x80000000, 0}, {"n", 0x80001000, 4}},
         {{"z", 0x80000000, 0x1000}, {"n", 0x80001000, 4}}},
        {"zero size, next 0x3FFF later", {{"z", 0x80000000, 0}, {"n", 0x80003FFF, 4}},
         {{"z", 0x80000000, 0x3FFF}, {"n", 0x80003FFF, 4}}},
        {"zero size, next 0x4000 later", {{"z", 0x80000000, 0}, {"n", 0x80004000, 4}},
         {{"z", 0x80000000, 0}, {"n", 0x80004000, 4}}},
        {"zero size, next in the next 256 MiB", {{"z", 0x8FFFFFF0, 0}, {"n", 0x90000000, 4}},
         {{"z", 0x8FFFFFF0, 0}, {"n", 0x90000000, 4}}},
        {"zero size, last", {{"n", 0x80000000, 4}, {"z", 0x80000010, 0}},
         {{"n", 0x80000000, 4}, {"z", 0x80000010, 0}}},
        {"touching ranges", {{"a", 0x80000000, 0x10}, {"b", 0x80000010, 0x10}},
         {{"a", 0x80000000, 0x10}, {"b", 0x80000010, 0x10}}},
    };
    for (const auto& c : cases) {
        ElfBuilder b;
        b.add_segment(0x80000000, 0x80000000, code16({TC_NOP, TC_RET}), 0x100);
        for (const Fn& f : c.in) b.add_function(f.name, f.addr, f.size);
        Probe l;
        ASSERT_TRUE(load_bytes(l, b.build()).ok) << c.what;
        std::vector<std::string> got, want;
        for (const auto& e : l.m_function_table) {
            std::ostringstream s;
            s << l.name(e) << "@" << std::hex << e.address << "+" << e.size;
            got.push_back(s.str());
        }
        for (const Kept& k : c.out) {
            std::ostringstream s;
            s << k.name << "@" << std::hex << k.addr << "+" << k.size;
            want.push_back(s.str());
        }
        EXPECT_EQ(got, want) << c.what;
        // The name table keeps every function.
        EXPECT_EQ(l.m_function_name_table.size(), c.in.size()) << c.what;
        for (const Fn& f : c.in) {
            uint32_t addr = 1, size = 1;
            EXPECT_TRUE(l.get_function_address(f.name, &addr, &size)) << c.what << " " << f.name;
            EXPECT_EQ(addr, f.addr);
            EXPECT_EQ(size, f.size);
        }
    }
}

TEST(ElfLoaderSymbols, LookupByAddress) {
    Probe l;
    ASSERT_TRUE(load_bytes(l, make_program().build()).ok);
    char* name = nullptr;
    uint32_t base = 0, size = 0;
    ASSERT_TRUE(l.get_function_name(CODE_V + 6, &name, &base, &size));
    EXPECT_STREQ(name, "helper");
    EXPECT_EQ(base, CODE_V + 4);
    EXPECT_EQ(size, 8u);
    ASSERT_TRUE(l.get_function_name(CODE_V + 12, &name, &base, nullptr));
    EXPECT_STREQ(name, "tail");  // size 0: only its own address
    EXPECT_FALSE(l.get_function_name(CODE_V + 13, &name, &base, &size));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(base, 0u);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(l.get_data_name(DATA_V + 0x1F, &name, &base, &size));
    EXPECT_STREQ(name, "buffer");
    EXPECT_FALSE(l.get_data_name(DATA_V + 0x20, &name, &base, &size));

    // After the tables are released nothing is found and nothing written.
    l.destroy_elf_tables();
    name = reinterpret_cast<char*>(&base);
    base = 55;
    EXPECT_FALSE(l.get_function_name(CODE_V, &name, &base, &size));
    EXPECT_EQ(base, 55u);
    EXPECT_EQ(name, reinterpret_cast<char*>(&base));
    EXPECT_FALSE(l.get_data_address("counter", &base, &size));
    EXPECT_FALSE(l.get_function_address("main", &base, &size));
    EXPECT_EQ(base, 55u);
    EXPECT_EQ(l.get_data_ptr_from_address(CODE_V), nullptr);
}

TEST(ElfLoaderSymbols, AddressWalkFindsEveryEntryInAnyOrder) {
    // 300 functions and objects with gaps between them; lookups in rising,
    // falling and random order, each compared with a plain scan.
    ElfBuilder b;
    b.add_segment(0x80000000, 0x80000000, code16({TC_RET}), 0x10000);
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    uint32_t a = 0x80000100;
    for (int i = 0; i < 300; ++i) {
        const uint32_t size = 4 + (i % 7) * 4;
        ranges.push_back({a, size});
        b.add_function("fn" + std::to_string(i), a, size);
        b.add_object("obj" + std::to_string(i), a, size);
        a += size + (i % 3) * 8;
    }
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    auto expect = [&](uint32_t addr) -> int {
        for (size_t i = 0; i < ranges.size(); ++i)
            if (addr >= ranges[i].first && addr < ranges[i].first + ranges[i].second) return int(i);
        return -1;
    };
    std::vector<uint32_t> probes;
    for (uint32_t x = 0x800000F0; x < a + 0x10; x += 2) probes.push_back(x);
    std::vector<uint32_t> order = probes;
    std::reverse(order.begin(), order.end());
    order.insert(order.end(), probes.begin(), probes.end());
    std::mt19937 rng(3);
    for (int k = 0; k < 3000; ++k) order.push_back(probes[rng() % probes.size()]);
    for (uint32_t x : order) {
        const int want = expect(x);
        char* name = nullptr;
        uint32_t base = 0, size = 0;
        const bool f = l.get_function_name(x, &name, &base, &size);
        ASSERT_EQ(f, want >= 0) << std::hex << x;
        if (f) {
            ASSERT_EQ(std::string(name), "fn" + std::to_string(want));
            ASSERT_EQ(base, ranges[size_t(want)].first);
        }
        const bool d = l.get_data_name(x, &name, &base, &size);
        ASSERT_EQ(d, want >= 0) << std::hex << x;
        if (d) {
            ASSERT_EQ(std::string(name), "obj" + std::to_string(want));
        }
    }
}

TEST(ElfLoaderSymbols, OverlappingDataAnswersFromTheWalkOfTheLastHit) {
    // Data objects are not pruned: an address inside two objects is answered by
    // the first one the walk from the last hit meets.
    ElfBuilder b;
    b.add_object("a", 0x0, 0x10);
    b.add_object("outer", 0x100, 0x100);
    b.add_object("inner", 0x180, 0x10);
    b.add_object("after", 0x300, 0x10);
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    const struct {
        uint32_t addr;
        const char* name;
    } steps[] = {
        {0x5, "a"},         // last hit: a
        {0x185, "outer"},   // upward from a: outer first
        {0x300, "after"},   // last hit: after
        {0x185, "inner"},   // downward from after: inner first
        {0x185, "inner"},   // last hit holds it
        {0x105, "outer"},   // downward from inner
        {0x185, "outer"},   // last hit holds it
        {0x400, nullptr},   // none; last hit stays
        {0x18F, "outer"},
    };
    for (const auto& s : steps) {
        char* name = nullptr;
        uint32_t base = 0;
        const bool found = l.get_data_name(s.addr, &name, &base, nullptr);
        ASSERT_EQ(found, s.name != nullptr) << std::hex << s.addr;
        if (found) {
            EXPECT_STREQ(name, s.name) << std::hex << s.addr;
        }
    }
}

// The walk of the lookup by address, written out plainly: from the last hit, upward
// (wrapping round) when that entry starts below the address, else downward; the first
// entry that holds the address answers and becomes the last hit.
int64_t walk(const large_array<ElfLoader::table_entry_st>& table, uint32_t& last_hit, uint32_t a) {
    const uint64_t n = table.size();
    if (n == 0) return -1;
    last_hit = static_cast<uint32_t>(last_hit % n);
    auto holds = [&](uint64_t i) {
        const ElfLoader::table_entry_st& e = table[i];
        if (e.size == 0) return a == e.address;
        return e.address <= a && a < static_cast<uint32_t>(e.address + e.size);
    };
    const bool upward = table[last_hit].address < a;
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t idx = upward ? (n + last_hit + i) % n : (n + last_hit - i) % n;
        if (holds(idx)) {
            last_hit = static_cast<uint32_t>(idx);
            return static_cast<int64_t>(idx);
        }
    }
    return -1;
}

TEST(ElfLoaderSymbols, LookupsOverOverlappingSymbolsAnswerAsTheWalk) {
    // Data objects in clusters: large ones holding smaller ones, several at one address
    // (some of one name and size), zero-size ones, gaps, ranges running past 4 GiB; and
    // functions whose table keeps overlaps only through ranges past 4 GiB. Every answer,
    // and the last hit it leaves, must be the walk's, in rising, falling, repeated and
    // random order of addresses, hits and misses.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        ElfBuilder b;
        const uint32_t base = 0x60000000;
        uint32_t at = base;
        for (int cluster = 0; cluster < 60; ++cluster) {
            const uint32_t outer = 0x40 + rng() % 0x400;
            b.add_object("outer" + std::to_string(cluster), at, outer);
            const int inner = int(rng() % 40);
            for (int k = 0; k < inner; ++k) {
                const uint32_t off = rng() % outer;
                const uint32_t size = (rng() % 4 == 0) ? 0 : 1 + rng() % (outer - off + 8);
                const std::string name = "in" + std::to_string(rng() % 25);
                b.add_object(name, at + off, size);
                if (rng() % 5 == 0) b.add_object(name, at + off, size);  // a twin
            }
            at += outer + (rng() % 3 == 0 ? 0 : rng() % 0x80);
        }
        b.add_object("wraps", 0xFFFFFF00u, 0x200);
        b.add_object("top", 0xFFFFFFF0u, 0x10);
        b.add_object("last", 0xFFFFFFFFu, 0);
        for (uint32_t k = 0; k < 300; ++k) b.add_function("f" + std::to_string(k), 0x80000000u + 8 * k, 4 + k % 8);
        b.add_function("fwraps", 0xFFFFFF80u, 0x100);
        b.add_function("ftop", 0xFFFFFFC0u, 0x8);
        Probe l;
        ASSERT_TRUE(load_bytes(l, b.build()).ok);

        std::vector<uint32_t> probes;
        for (uint32_t a = base - 0x10; a < at + 0x10; a += 1 + rng() % 5) probes.push_back(a);
        for (uint32_t a = at + 0x10; a > base; a -= 1 + rng() % 7) probes.push_back(a);
        for (int k = 0; k < 20000; ++k) {
            const uint32_t a = base + rng() % (at - base + 0x20);
            probes.push_back(a);
            if (k % 3 == 0) probes.push_back(a);
        }
        for (uint32_t a : {0xFFFFFF00u, 0xFFFFFF7Fu, 0xFFFFFFC4u, 0xFFFFFFF8u, 0xFFFFFFFFu, 0u, 0x80000010u,
                           0x80000000u + 8 * 299 + 3, 0x80000000u + 8 * 150 + 6}) {
            probes.push_back(a);
        }
        for (int k = 0; k < 3000; ++k) probes.push_back(0x80000000u + rng() % (8 * 300 + 0x10));

        uint32_t data_hit = 0, function_hit = 0;
        size_t found = 0;
        for (uint32_t a : probes) {
            for (bool code : {false, true}) {
                const large_array<ElfLoader::table_entry_st>& table = code ? l.m_function_table : l.m_data_table;
                const int64_t want = walk(table, code ? function_hit : data_hit, a);
                char* name = nullptr;
                uint32_t addr = 1, size = 1;
                const bool ok = code ? l.get_function_name(a, &name, &addr, &size)
                                     : l.get_data_name(a, &name, &addr, &size);
                ASSERT_EQ(ok, want >= 0) << std::hex << a << " code " << code;
                ASSERT_EQ(code ? l.mCacheSearchTableLastHitFunction : l.mCacheSearchTableLastHitData,
                          code ? function_hit : data_hit)
                    << std::hex << a << " code " << code;
                if (ok) {
                    const ElfLoader::table_entry_st& e = table[size_t(want)];
                    ASSERT_EQ(std::string(name), l.name(e));
                    ASSERT_EQ(addr, e.address);
                    ASSERT_EQ(size, e.size);
                    ++found;
                }
            }
        }
        EXPECT_GT(found, probes.size() / 2);
    }

    // The walk goes downward from an entry that starts at the address but holds nothing
    // (its range runs past 4 GiB): it wraps round to the last entry first, so of the
    // two holders at the same address the later one answers.
    ElfBuilder b;
    b.add_object("wraps", 0xFFFFFF00u, 0x200);
    b.add_object("first", 0xFFFFFF00u, 0x10);
    b.add_object("second", 0xFFFFFF00u, 0x20);
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    char* name = nullptr;
    uint32_t addr = 0;
    ASSERT_TRUE(l.get_data_name(0xFFFFFF00u, &name, &addr, nullptr));
    EXPECT_STREQ(name, "second");
}

TEST(ElfLoaderSymbols, RangesRunningPast4GiBHoldNothing) {
    ElfBuilder b;
    b.add_function("low", 0x100, 0x10);
    b.add_function("wraps", 0xFFFFFF00, 0x200);
    b.add_function("ends_at_top", 0xFFFFFFF0, 0x10);
    b.add_object("d_wraps", 0xFFFFFFF0, 0x20);
    b.add_object("d", 0x10, 0x10);
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    char* name = nullptr;
    uint32_t base = 0;
    for (uint32_t a : {0xFFFFFF00u, 0xFFFFFFFFu, 0x0u, 0x50u, 0xFFFFFFF8u}) {
        EXPECT_FALSE(l.get_function_name(a, &name, &base, nullptr)) << std::hex << a;
    }
    EXPECT_TRUE(l.get_function_name(0x105, &name, &base, nullptr));
    EXPECT_STREQ(name, "low");
    EXPECT_FALSE(l.get_data_name(0xFFFFFFF8, &name, &base, nullptr));
    EXPECT_FALSE(l.get_data_name(0x5, &name, &base, nullptr));
    EXPECT_TRUE(l.get_data_name(0x15, &name, &base, nullptr));
    EXPECT_STREQ(name, "d");
}

TEST(ElfLoaderSymbols, LookupByName) {
    ElfBuilder b;
    b.add_segment(0x80000000, 0x80000000, code16({TC_RET}), 0x1000);
    std::vector<std::string> names;
    for (int i = 0; i < 257; ++i) {
        std::string n = "f";
        n += std::to_string(i * 7);
        names.push_back(n);
    }
    for (size_t i = 0; i < names.size(); ++i) b.add_function(names[i], 0x80000000 + uint32_t(i) * 4, 4);
    // Two data objects of one name: the lower address wins (address order), wherever it stands in the file.
    b.add_object("twin", 0x70000100, 4);
    b.add_object("twin", 0x70000000, 8);
    Probe l;
    ASSERT_TRUE(load_bytes(l, b.build()).ok);
    for (size_t i = 0; i < names.size(); ++i) {
        uint32_t addr = 0, size = 0;
        ASSERT_TRUE(l.get_function_address(names[i].c_str(), &addr, &size)) << names[i];
        EXPECT_EQ(addr, 0x80000000 + uint32_t(i) * 4);
        EXPECT_EQ(size, 4u);
    }
    for (const char* absent : {"", "a", "f", "f00", "f1x", "f999999", "zzz", "twin"}) {
        uint32_t addr = 123, size = 456;
        EXPECT_FALSE(l.get_function_address(absent, &addr, &size)) << absent;
        EXPECT_EQ(addr, 0u) << absent;  // cleared before the search
        EXPECT_EQ(size, 456u) << absent;
    }
    uint32_t addr = 0, size = 0;
    ASSERT_TRUE(l.get_data_address("twin", &addr, &size));
    EXPECT_EQ(addr, 0x70000000u);
    EXPECT_EQ(size, 8u);
    addr = 123;
    size = 456;
    EXPECT_FALSE(l.get_data_address("f0", &addr, &size));  // functions are not data
    EXPECT_EQ(addr, 123u);
    EXPECT_EQ(size, 456u);
    uint32_t only_addr = 0;
    EXPECT_TRUE(l.get_data_address("twin", &only_addr, nullptr));
    EXPECT_TRUE(l.get_function_address("f7", &only_addr, nullptr));
}

TEST(ElfLoaderSymbols, FileWithoutSymbols) {
    for (bool with_symtab : {false, true}) {
        ElfBuilder b;
        b.with_symtab = with_symtab;
        b.add_segment(CODE_V, CODE_P, code16({TC_NOP, TC_RET}));
        ElfLoader l;
        ASSERT_TRUE(load_bytes(l, b.build()).ok);
        uint32_t addr = 99, size = 99;
        EXPECT_FALSE(l.get_function_address("main", &addr, &size));
        EXPECT_EQ(addr, 0u);
        addr = 99;
        EXPECT_FALSE(l.get_data_address("main", &addr, &size));
        EXPECT_EQ(addr, 99u);
        char* name = reinterpret_cast<char*>(1);
        EXPECT_FALSE(l.get_function_name(CODE_V, &name, &addr, &size));
        EXPECT_EQ(name, nullptr);
        EXPECT_NE(l.get_data_ptr_from_address(CODE_V), nullptr);  // code is there without symbols
    }
    // No sections at all, no program headers.
    std::vector<uint8_t> bare = ElfBuilder().build();
    put16(bare, 48, 0);
    ElfLoader l;
    ASSERT_TRUE(load_bytes(l, bare).ok);
    EXPECT_EQ(l.get_num_segments(), 0u);
    EXPECT_EQ(l.get_data_ptr_from_address(0), nullptr);
}

// ---------------------------------------------------------------------------
// Debug dump
// ---------------------------------------------------------------------------


TEST(ElfLoaderDump, WrittenOnlyWhenEnabled) {
    const std::string dir = tmp_path("dump");
    const std::string sub = dir + "/in.dir";
    mkdir(dir.c_str(), 0777);
    mkdir(sub.c_str(), 0777);
    const std::string elf = sub + "/prog.elf";
    ASSERT_TRUE(write_file(elf, make_program().build()));
    Cwd here(dir);
    std::remove("prog.txt");

    {
        ElfLoader off;
        ASSERT_TRUE(load_file(off, elf).ok);
        struct stat st;
        EXPECT_NE(stat("prog.txt", &st), 0);  // off by default
    }

    ElfLoader l;
    l.enable_debug(true);
    l.use_physical_address(false);
    l.set_filename(elf.c_str());
    char error[ElfLoader::ERROR_TEXT_SIZE];
    ASSERT_TRUE(l.load_elf_file(error));
    const std::string t = read_text("prog.txt");

    // A dot in the folder part is not an extension.
    const std::string noext = sub + "/noext";
    ASSERT_TRUE(write_file(noext, make_program().build()));
    std::remove("noext.txt");
    ElfLoader l2;
    l2.enable_debug(true);
    l2.set_filename(noext.c_str());
    ASSERT_TRUE(l2.load_elf_file(error));
    EXPECT_NE(read_text("noext.txt").find("ElfHeader\n"), std::string::npos);
    for (const char* line : {
             "ElfHeader\n",
             "ident      = 7f 45 4c 46 01 01 01 00 00 00 00 00 00 00 00 00 (ELF)\n",
             "    EI_CLASS   = 1 (32-bit object)\n",
             "    EI_DATA    = 1 (Little endian)\n",
             "    EI_VERSION = 1 (Current version)\n",
             "type      = 0x0002 (Executable file)\n",
             "machine   = 0x002C (Tricore)\n",
             "version   = 0x00000001 (Current version)\n",
             "entry     = 0x80000000\n",
             "phnum     = 0x0002\n",
             "************ Program header **********\n",
             "  Type              Offset     VirtAddr   PhysAddr   FileSize   MemSize    Flag Align\n",
             "  LOAD              0x00000074 0x80000000 0xa0000000 0x00000010 0x00000010 R E  0x4\n",
             "  LOAD              0x00000084 0x70000000 0x90000000 0x00000008 0x00000020 RW   0x4\n",
             "********** section header **********\n",
             "  [ Nr] Type                Addr       Off        Size       Flg  Link   Info   Align      Entsize\n",
             "  [  1] PROGBITS            0x80000000 0x00000074 0x00000010 EA   0x0000 0x0000 0x00000002 0x00000000\n",
             "  [  3] SYMBOL TABLE        0x00000000 ",
             "********** functions **********\n",
             "   0: - 0x80000000 -      4 - 0x90000000 - main\n",
             "   1: - 0x80000004 -      8 - 0x0000a000 - helper\n",
             "   2: - 0x8000000c - 0      -            - tail\n",
             "********** data **************\n",
             "   0: - 0x70000000 - 0x00000004 - counter\n",
             "   1: - 0x70000004 - 0x0000001c - buffer\n",
         }) {
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n---\n" << t;
    }
}

TEST(ElfLoaderDump, Texts) {
    EXPECT_STREQ(ElfLoader::get_ident_class(2), "64-bit object");
    EXPECT_STREQ(ElfLoader::get_ident_class(9), "Unsupported class !!!");
    EXPECT_STREQ(ElfLoader::get_ident_data(2), "Big endian");
    EXPECT_STREQ(ElfLoader::get_ident_data(3), "Unsupported encoding !!!");
    EXPECT_STREQ(ElfLoader::get_e_version(0), "Invalid version");
    EXPECT_STREQ(ElfLoader::get_e_type(4), "Core file");
    EXPECT_STREQ(ElfLoader::get_e_type(0xFF05), "Processor-specific 0x05");
    EXPECT_STREQ(ElfLoader::get_e_machine(44), "Tricore");
    EXPECT_STREQ(ElfLoader::get_e_machine(10), "MIPS RS4000");
    EXPECT_STREQ(ElfLoader::get_e_machine(6), "Unrecognised machine");
    EXPECT_STREQ(ElfLoader::get_ph_type(5), "RESERVED");
    EXPECT_STREQ(ElfLoader::get_ph_type(0x70000001), "ProcessorSpecific");
    EXPECT_STREQ(ElfLoader::get_ph_type(7), "Unsupported !!!");
    EXPECT_STREQ(ElfLoader::get_ph_flags(5), "R E");
    EXPECT_STREQ(ElfLoader::get_ph_flags(8 | 5), "ERR");
    EXPECT_STREQ(ElfLoader::get_sh_type(11), "DYN SYMBOL TABLE");
    EXPECT_STREQ(ElfLoader::get_sh_type(12), "Unsupported Section !!");
    EXPECT_STREQ(ElfLoader::get_sh_type(0x7FFFFFFF), "PROCESSOR SPECIFIC");
    EXPECT_STREQ(ElfLoader::get_sh_type(0x80000000), "USER SPECIFIC");
    EXPECT_STREQ(ElfLoader::get_sh_flags(6), "EA ");
    EXPECT_STREQ(ElfLoader::get_sh_flags(3), " AW");
    EXPECT_STREQ(ElfLoader::get_sh_flags(0xF), "ERR");
}

TEST(ElfLoaderDump, SectionNamesAreBounded) {
    Probe l;
    EXPECT_STREQ(l.get_sh_name(0), "(null)");
    ASSERT_TRUE(load_bytes(l, make_program().build()).ok);
    // The first string table of the builder's files is .strtab (symbol names).
    EXPECT_STREQ(l.get_sh_name(1), "tail");  // locals come first
    EXPECT_STREQ(l.get_sh_name(0xFFFFFFFF), "(null)");
}

// ---------------------------------------------------------------------------
// The builder writes standard ELF
// ---------------------------------------------------------------------------

TEST(ElfBuilderCheck, ReadelfAcceptsTheFixture) {
    if (orvo_test::run_tied("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "readelf not installed";
    const std::string path = tmp_path("readelf.elf");
    ASSERT_TRUE(write_file(path, make_program().build()));
    std::string out;
    const int rc = orvo_test::run_tied("exec readelf -h -l -S -s '" + path + "' 2>&1", &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    for (const char* s : {"ELF32", "little endian", "Tricore", "EXEC", "0x80000000 0xa0000000", ".text", ".symtab",
                          ".strtab", "FUNC    GLOBAL", "main", "helper", "OBJECT  LOCAL", "buffer"}) {
        EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
    }
}
