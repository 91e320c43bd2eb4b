// Device model: code values of device and program image with the read options, data content
// (symbol, range, register), addresses of names, address entries, sources.
#include <gtest/gtest.h>

#include <cstring>

#include "code_image.h"
#include "fake_device.h"
#include "mcds_device_model.h"
#include "reg_name.h"

using namespace dctest;

namespace {

// Device type that every Model passes to init; the rows that speak of the second generation depend
// on it.
constexpr uint32_t TC39X_B = 0x20205083;

// Each test or row builds its own Model, so it starts with no loaded files, no recorded code and
// no device callback.
struct Model {
    CMcdsDeviceModel dm;
    Model() { dm.init(TC39X_B, nullptr); }
    // RegName is a global shared by every test in the process, and init on a model changes it, so
    // the destructor puts it back before the next test runs.
    ~Model()
    {
        // Leave the register names of the library's default device behind.
        RegName.init(0x00205083);
    }
};

// A second image, as GCC for TriCore links one: .data and .bss at CPU-local addresses
// (0xD000xxxx), names the compiler makes with a dot, symbols called like memory ranges. Its
// code lies behind that of the first image.
std::string writeLocalDataImage(const std::string& name)
{
    elf_test::ElfBuilder b;
    // The code segment holds 0x60 zero bytes from 0x80000100, enough for main (0x20),
    // __sinit.part.0 (0x20) and .all_init (0x10), which end at 0x8000014F.
    const int cs = b.add_segment(0x80000100, 0x80000100, std::vector<uint8_t>(0x60, 0));
    b.add_segment_section(".text", cs);
    // The data segment spans 0xD0000400 to 0xD000083F: impure_data takes 0x424 bytes up to
    // 0xD0000823 and blanks.4051 takes 0x10 up to 0xD0000833, so 0xD0000834 is the first byte
    // behind the objects.
    const int ds =
        b.add_segment(0xD0000400, 0xD0000400, std::vector<uint8_t>(0x440, 0), 0, elf_test::PF_R | elf_test::PF_W);
    b.add_segment_section(".data", ds, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
    b.add_function("main", 0x80000100, 0x20);
    b.add_function("__sinit.part.0", 0x80000120, 0x20, elf_test::STB_LOCAL);
    // A function whose name starts with .all, so the name tests can show that the .ALL range is
    // found before a symbol of that name.
    b.add_function(".all_init", 0x80000140, 0x10);
    b.add_object("impure_data", 0xD0000400, 0x424);
    b.add_object("blanks.4051", 0xD0000824, 0x10, elf_test::STB_LOCAL);
    // An object named like the range .CPU0.DSPR. The tests expect the range, at 0x70000000, both
    // by name and by the address 0xD0000104, not this object.
    b.add_object(".CPU0.DSPR", 0x90000020, 4);
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + name;
    elf_test::write_file(path, b.build());
    return path;
}

}  // namespace

TEST(DeviceModel, ValueAndValueAuxByReadOption)
{
    const std::string elf = writeCodeImage("dm_code.elf");
    // in_elf lies inside f1 of the image and outside lies beyond it, so each read option is tried
    // where the image can answer and where it cannot.
    const uint32_t in_elf = 0x80000010, outside = 0x80001000;
    // Bytes the device holds at the device-access address of an address of segment 8.
    auto dev = [](uint32_t addr) {
        uint64_t v = 0;
        // ORing in 0x20000000 turns a segment-8 address into its segment-A device-access address,
        // for example 0x80000010 into 0xA0000010. The four pattern bytes are assembled
        // little-endian, byte i shifted by 8*i.
        for (uint32_t i = 0; i < 4; ++i) v |= static_cast<uint64_t>(FakeDevice::pattern((addr | 0x20000000) + i)) << (8 * i);
        return v;
    };
    // NONE stands for no source; the expected value is then 0.
    enum Source { NONE, DEV, ELF };
    struct Row {
        const char* what;
        mctrl_rcfd_et option;
        bool suspended;
        uint32_t addr;
        Source value, aux;
        bool reads_device;
    };
    // For every option, aux is the image's value where the image holds the address and the
    // device's value elsewhere. Only ALWAYS reads the device when the image has the address, and
    // WHEN_SUSP reads it only while suspended.
    const Row rows[] = {
        {"always: device first", MCTRL_RCFD_ALWAYS, false, in_elf, DEV, ELF, true},
        {"always outside the image", MCTRL_RCFD_ALWAYS, false, outside, DEV, DEV, true},
        {"if not in ELF, in the image", MCTRL_RCFD_IF_NOT_IN_ELF, false, in_elf, ELF, ELF, false},
        {"if not in ELF, outside", MCTRL_RCFD_IF_NOT_IN_ELF, false, outside, DEV, DEV, true},
        {"never", MCTRL_RCFD_NEVER, false, outside, NONE, NONE, false},
        {"never, in the image", MCTRL_RCFD_NEVER, false, in_elf, ELF, ELF, false},
        {"when suspended, running", MCTRL_RCFD_WHEN_SUSP, false, outside, NONE, NONE, false},
        {"when suspended, suspended", MCTRL_RCFD_WHEN_SUSP, true, in_elf, DEV, ELF, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Model m;
        FakeDevice d;
        d.suspended = r.suspended;
        // The image is loaded before init attaches the device. The ELF rows show that init with a
        // callback keeps it.
        ASSERT_EQ(m.dm.elf_file_load(elf.c_str(), false, nullptr), 0);
        m.dm.set_options(r.option, false);
        m.dm.init(0, &d.cb);
        ASSERT_TRUE(m.dm.device_connected());
        // The outputs start at 1, so rows that expect 0 show that the model clears them when no
        // source answers.
        uint64_t v = 1, va = 1;
        const mdm_content_type_et t = m.dm.get_code_value(0, r.addr, 4, &v, &va);
        auto want = [&](Source s) { return s == DEV ? dev(r.addr) : s == ELF ? codeValue(r.addr, 4) : 0; };
        EXPECT_EQ(t, r.value == NONE ? MDM_CONT_ERROR : MDM_CONT_VALID_VALUE);
        EXPECT_EQ(v, want(r.value));
        EXPECT_EQ(va, want(r.aux));
        // reads_device is checked against whether the fake device saw any read at all, not against
        // how many reads it saw.
        EXPECT_EQ(!d.reads.empty(), r.reads_device);

        mdm_content_st c{};
        m.dm.get_content_code(0, r.addr, 4, &c, &v, &va);
        EXPECT_EQ(v, want(r.value));
        EXPECT_EQ(va, want(r.aux));
        // The image's code comes with its symbol (7); device code alone gives 2.
        EXPECT_EQ(c.type, r.addr == in_elf ? MDM_CONT_EX_VA_KN : r.value == DEV ? MDM_CONT_VALID_VALUE : MDM_CONT_ERROR);
    }
    {
        // 0x80000011 is odd. The code value fails with both outputs zeroed and without touching
        // the device, yet the content still names f1 as known, without a valid value.
        SCOPED_TRACE("odd address");
        Model m;
        FakeDevice d;
        ASSERT_EQ(m.dm.elf_file_load(elf.c_str(), false, nullptr), 0);
        m.dm.init(0, &d.cb);
        uint64_t v = 1, va = 1;
        EXPECT_EQ(m.dm.get_code_value(0, in_elf + 1, 4, &v, &va), MDM_CONT_ERROR);
        EXPECT_EQ(v, 0u);
        EXPECT_EQ(va, 0u);
        mdm_content_st c{};
        m.dm.get_content_code(0, in_elf + 1, 4, &c, &v, &va);
        EXPECT_STREQ(c.symbol, "f1");
        EXPECT_EQ(c.type, MDM_CONT_EX_KN);
        EXPECT_TRUE(d.reads.empty());
    }
}

TEST(DeviceModel, RecordedCodeWithoutDevice)
{
    Model m;
    ASSERT_EQ(m.dm.elf_file_load(writeCodeImage("dm_code2.elf").c_str(), false, nullptr), 0);
    uint32_t atom[8];
    for (uint32_t i = 0; i < 8; ++i) atom[i] = 0xC0DE0000u + i;
    // Recorded code lies at device-access addresses (segment A for segment 8).
    m.dm.set_code_in_trace(0xA0000000, atom);
    // The second atom lies outside the image, so only recorded bytes can answer there.
    m.dm.set_code_in_trace(0xA0001000, atom);
    uint64_t v = 0, va = 0;
    // 0x80000004 maps to 0xA0000004, word 1 of the first atom. Because the image also holds the
    // address, aux comes from the image.
    EXPECT_EQ(m.dm.get_code_value(0, 0x80000004, 4, &v, &va), MDM_CONT_VALID_VALUE);
    EXPECT_EQ(v, atom[1]);
    EXPECT_EQ(va, codeValue(0x80000004, 4));
    // Word 2 of the second atom. With no image bytes there, aux repeats the recorded value.
    EXPECT_EQ(m.dm.get_code_value(0, 0x80001008, 4, &v, &va), MDM_CONT_VALID_VALUE);
    EXPECT_EQ(v, atom[2]);
    EXPECT_EQ(va, atom[2]);
    // No atom was recorded for 0xA0002000, so this fails.
    EXPECT_EQ(m.dm.get_code_value(0, 0x80002000, 4, &v, &va), MDM_CONT_ERROR);
    mdm_content_st c{};
    m.dm.get_content_code(0, 0x80001008, 4, &c, &v, &va);
    // Recorded code outside the image has no symbol, so only a valid value is reported.
    EXPECT_EQ(c.type, MDM_CONT_VALID_VALUE);
    // A new set-up drops recorded code.
    m.dm.init(TC39X_B, nullptr);
    EXPECT_EQ(m.dm.get_code_value(0, 0x80001008, 4, &v, &va), MDM_CONT_ERROR);
}

TEST(DeviceModel, DataContent)
{
    Model m;
    ASSERT_EQ(m.dm.elf_file_load(writeCodeImage("dm_code3.elf").c_str(), false, nullptr), 0);
    // add_file true keeps the first image, so its symbols and the local-data image's symbols are
    // searched together.
    ASSERT_EQ(m.dm.elf_file_load(writeLocalDataImage("dm_local3.elf").c_str(), true, nullptr), 0);
    struct Row {
        const char* what;
        uint8_t cpu;
        uint32_t addr;
        uint8_t type;
        const char* name;
        uint32_t base;
    };
    // Symbols of an image give MDM_CONT_EX_KN. Rows answered only by a memory range or a register
    // name give MDM_CONT_EXISTS. An unknown address gives MDM_CONT_ERROR with a null symbol and
    // base 0.
    const Row rows[] = {
        {"data symbol", 0, 0x90000013, MDM_CONT_EX_KN, "lmu_counter", 0x90000010},
        {"symbol through the alias is another memory", 0, 0xB0000010, MDM_CONT_EXISTS, ".CPU0.DLMU", 0xB0000000},
        // Sources are asked with the address itself: an object linked at a global address is
        // not found through the CPU-local one.
        {"CPU-local address of CPU0", 0, 0xD0000104, MDM_CONT_EXISTS, ".CPU0.DSPR", 0x70000000},
        {"CPU-local address of CPU1", 1, 0xD0000104, MDM_CONT_EXISTS, ".CPU1.DSPR", 0x60000000},
        {"object at a global address", 0, 0x70000104, MDM_CONT_EX_KN, "dspr_table", 0x70000100},
        // An object linked at a CPU-local address lies in the scratchpad of the CPU that
        // reaches it there; the global view of the same memory finds the range.
        {"object linked at a CPU-local address", 0, 0xD0000420, MDM_CONT_EX_KN, "impure_data", 0xD0000400},
        {"its first byte", 0, 0xD0000400, MDM_CONT_EX_KN, "impure_data", 0xD0000400},
        {"its copy in CPU1's scratchpad", 1, 0xD0000420, MDM_CONT_EX_KN, "impure_data", 0xD0000400},
        {"compiler-made name, last byte", 0, 0xD0000833, MDM_CONT_EX_KN, "blanks.4051", 0xD0000824},
        {"behind the objects", 0, 0xD0000834, MDM_CONT_EXISTS, ".CPU0.DSPR", 0x70000000},
        {"global view of a CPU-local object", 0, 0x70000420, MDM_CONT_EXISTS, ".CPU0.DSPR", 0x70000000},
        {"range only", 0, 0x70002000, MDM_CONT_EXISTS, ".CPU0.DSPR", 0x70000000},
        {"register beats range", 0, 0xF0000000, MDM_CONT_EXISTS, "FCE_CLC", 0xF0000000},
        {"second generation: registers above 0xA7FFFFFF", 0, 0xA8080000, MDM_CONT_EXISTS, "PFI0_ECCR", 0xA8080000},
        {"nothing", 0, 0x20000000, MDM_CONT_ERROR, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mdm_content_st c{};
        m.dm.get_content_data(r.cpu, r.addr, &c, 0);
        EXPECT_EQ(c.type, r.type);
        if (r.name == nullptr) {
            EXPECT_EQ(c.symbol, nullptr);
        } else {
            ASSERT_NE(c.symbol, nullptr);
            EXPECT_STREQ(c.symbol, r.name);
        }
        EXPECT_EQ(c.base_addr, r.base);
    }
}

TEST(DeviceModel, AddressesOfNames)
{
    Model m;
    ASSERT_EQ(m.dm.elf_file_load(writeCodeImage("dm_code4.elf").c_str(), false, nullptr), 0);
    ASSERT_EQ(m.dm.elf_file_load(writeLocalDataImage("dm_local4.elf").c_str(), true, nullptr), 0);
    struct Row {
        const char* what;
        bool is_code;
        const char* name;
        uint8_t segment;
        bool found;
        uint32_t base, end;
    };
    // A dot plus 1023 characters makes 1024 characters, one more than a range name may have.
    const std::string long_range = "." + std::string(1023, 'A');
    const Row rows[] = {
        {"function of 64 bytes", true, "f1", 255, true, 0x80000000, 0x8000003F},
        {".all in lower case, code", true, ".all", 255, true, 2, 0xFFFFFFFF},
        {".ALL, data", false, ".ALLES", 255, true, 0, 0xFFFFFFFF},
        {"range name in any case", false, ".cpu0.dspr", 255, true, 0x70000000, 0x7003BFFF},
        {"range name restricted to a segment", false, ".PF0", 0xA, true, 0xA0000000, 0xA02FFFFF},
        {"a dotted name no range and no symbol has", true, "f1.x", 255, false, 0, 0},
        // Compilers make names with a dot; a range keeps its name before a symbol of it.
        {"compiler-made function name", true, "__sinit.part.0", 255, true, 0x80000120, 0x8000013F},
        {"compiler-made data name", false, "blanks.4051", 255, true, 0xD0000824, 0xD0000833},
        {"a function is no data object", false, "__sinit.part.0", 255, false, 0, 0},
        {"a symbol in a segment no range of its name is in", false, "blanks.4051", 0xD, true, 0xD0000824, 0xD0000833},
        {"a range before a symbol of its name", false, ".CPU0.DSPR", 255, true, 0x70000000, 0x7003BFFF},
        {".ALL before a symbol of its name", true, ".all_init", 255, true, 2, 0xFFFFFFFF},
        {"range name longer than 1023", false, long_range.c_str(), 255, false, 0, 0},
        {"data object", false, "lmu_counter", 255, true, 0x90000010, 0x90000013},
        {"register name", false, "FCE_CLC", 255, true, 0xF0000000, 0xF0000000},
        {"register names are no code", true, "FCE_CLC", 255, false, 0, 0},
        {"unknown", false, "nothing_here", 255, false, 0, 0},
        {"null", false, nullptr, 255, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The outputs start at 1, so the rows that are not found show that both are cleared to 0.
        uint32_t b = 1, e = 1;
        EXPECT_EQ(m.dm.get_symbol_info(r.is_code, r.name, &b, &e, r.segment), r.found);
        EXPECT_EQ(b, r.base);
        EXPECT_EQ(e, r.end);
    }
}

TEST(DeviceModel, AddressEntries)
{
    Model m;
    ASSERT_EQ(m.dm.elf_file_load(writeCodeImage("dm_code5.elf").c_str(), false, nullptr), 0);
    ASSERT_EQ(m.dm.elf_file_load(writeLocalDataImage("dm_local5.elf").c_str(), true, nullptr), 0);
    // An entry text is the start and end, each as 0x plus eight hex digits, separated by two
    // spaces. Each symbol the range touches follows on its own line.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(false, 0, 0xFFFFFFFF), "0x00000000  0xFFFFFFFF\n.ALL");
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(true, 0x80000000, 0x8000003F), "0x80000000  0x8000003F\nf1");
    // The range reaches into two functions: f1+4 is 0x80000004 minus f1's start, and f2+4 is
    // 0x80000044 minus 0x80000040.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(true, 0x80000004, 0x80000044),
                 "0x80000004  0x80000044\nf1+4\nf2+4");
    // A range of one address prints a single address.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(true, 0x80000008, 0x80000008), "0x80000008\nf1+8");
    // With no symbol in the range, only the addresses are printed.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(true, 0x80000060, 0x80000070), "0x80000060  0x80000070");
    // Names with a dot, whole or with the offset.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(true, 0x80000120, 0x8000013F),
                 "0x80000120  0x8000013F\n__sinit.part.0");
    // 0xD0000828 is 4 bytes into blanks.4051, and 0xD0000833 is its last byte, which is written
    // +all.
    EXPECT_STREQ(m.dm.get_entry_str_for_addr_range(false, 0xD0000828, 0xD0000833),
                 "0xD0000828  0xD0000833\nblanks.4051+4\nblanks.4051+all");

    struct Row {
        const char* text;
        bool ok;
        uint32_t a0, a1;
        bool is_code = true;
    };
    // Offsets and bare numbers are read as hex, so f1+10 is 0x80000010 and 1234 is 0x1234. f1 f2
    // spans from f1's start to f2's last byte, 0x8000005F. Text after a newline is ignored.
    // Seventeen hex digits do not fit in 32 bits.
    const Row rows[] = {
        {"f1", true, 0x80000000, 0x8000003F},
        {"f1+10", true, 0x80000010, 0x80000010},
        {"f1+all", true, 0x8000003F, 0x8000003F},
        {"f1 f2", true, 0x80000000, 0x8000005F},
        {"f1+4\nrest of the entry", true, 0x80000004, 0x80000004},
        {"0", true, 0, 0},
        {"1234", true, 0x1234, 0x1234},
        {"0x80000100  0x800001FF", true, 0x80000100, 0x800001FF},
        {"0x12345678901234567", false, 0, 0},
        {"?", false, 0, 0},
        {"", false, 0, 0},
        {"__sinit.part.0+4", true, 0x80000124, 0x80000124},
        {"__sinit.part.0+all", true, 0x8000013F, 0x8000013F},
        {"main __sinit.part.0", true, 0x80000100, 0x8000013F},
        {"impure_data blanks.4051+all", true, 0xD0000400, 0xD0000833, false},
        {".cpu0.dspr", true, 0x70000000, 0x7003BFFF, false},
        {"blanks.4052", false, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The outputs start at 7, so failing rows show that both are reset to 0.
        uint32_t a0 = 7, a1 = 7;
        EXPECT_EQ(m.dm.get_addr_range_from_entry_str(r.is_code, r.text, &a0, &a1), r.ok);
        EXPECT_EQ(a0, r.a0);
        EXPECT_EQ(a1, r.a1);
    }
    // Every entry made reads back as its range.
    for (auto [s, e] : {std::pair<uint32_t, uint32_t>{0x80000004, 0x80000044}, {0x80000000, 0x8000003F},
                        {0x80000060, 0x80000070}, {2, 0xFFFFFFFF}, {0x80000120, 0x8000013F}}) {
        uint32_t a0 = 0, a1 = 0;
        ASSERT_TRUE(m.dm.get_addr_range_from_entry_str(true, m.dm.get_entry_str_for_addr_range(true, s, e), &a0, &a1));
        EXPECT_EQ(a0, s);
        EXPECT_EQ(a1, e);
    }
    // Host texts of any length stay in bounds.
    const std::string huge(5000, 'x');
    uint32_t a0 = 0, a1 = 0;
    EXPECT_FALSE(m.dm.get_addr_range_from_entry_str(true, huge.c_str(), &a0, &a1));
    uint32_t b = 0, e = 0;
    EXPECT_FALSE(m.dm.get_symbol_info(true, huge.c_str(), &b, &e, 255));
}

TEST(DeviceModel, Sources)
{
    Model m;
    const std::string elf = writeCodeImage("dm_code6.elf");
    const uint32_t changes = m.dm.sources_change_count();
    // The same file is added until the list is full; after each successful load the count must
    // still be below the limit.
    for (uint32_t i = 0; i < CMcdsDeviceModel::MAX_NUM_ELF_FILES; ++i)
        ASSERT_EQ(m.dm.elf_file_load(elf.c_str(), true, nullptr), 0) << i;
    const char* alert = nullptr;
    // The next one is refused with a text that gives the limit, and neither the file count nor the
    // change count moves.
    EXPECT_NE(m.dm.elf_file_load(elf.c_str(), true, &alert), 0);
    EXPECT_STREQ(alert, "Too many ELF files loaded (16)");
    EXPECT_EQ(m.dm.get_num_elf_files(), 16u);
    EXPECT_EQ(m.dm.sources_change_count(), changes);

    // A refused file in place of the others changes nothing.
    EXPECT_NE(m.dm.elf_file_load("/nonexistent/x.elf", false, &alert), 0);
    EXPECT_STREQ(alert, "Cannot find /nonexistent/x.elf");
    EXPECT_EQ(m.dm.get_num_elf_files(), 16u);
    EXPECT_EQ(m.dm.sources_change_count(), changes);
    // Without add_file a file replaces every source, also when the list is full.
    ASSERT_EQ(m.dm.elf_file_load(elf.c_str(), false, nullptr), 0);
    EXPECT_EQ(m.dm.get_num_elf_files(), 1u);
    EXPECT_NE(m.dm.sources_change_count(), changes);
    // A refused file added to them changes nothing either.
    const uint32_t replaced = m.dm.sources_change_count();
    EXPECT_NE(m.dm.elf_file_load("/nonexistent/x.elf", true, &alert), 0);
    EXPECT_STREQ(alert, "Cannot find /nonexistent/x.elf");
    EXPECT_EQ(m.dm.get_num_elf_files(), 1u);
    EXPECT_EQ(m.dm.sources_change_count(), replaced);
    // With no ELF file left, the symbols set below become the only source.
    m.dm.elf_file_unload_all();

    // Symbols of a ".mcds" file are the only source; an ELF file, even added, replaces them,
    // and a refused one keeps them.
    m.dm.set_code_symbol_in_trace(0x80000000, 0x10, "from_file");
    // The trace symbols report under a fixed name at index 0.
    EXPECT_STREQ(m.dm.elf_file_name(0), "Symbols and code from .mcds file");
    uint32_t b = 0, e = 0;
    EXPECT_TRUE(m.dm.get_symbol_info(true, "from_file", &b, &e, 255));
    const uint32_t before = m.dm.sources_change_count();
    EXPECT_NE(m.dm.elf_file_load("/nonexistent/x.elf", true, &alert), 0);
    EXPECT_TRUE(m.dm.get_symbol_info(true, "from_file", &b, &e, 255));
    EXPECT_EQ(m.dm.sources_change_count(), before);
    // Adding an ELF file drops the trace symbols and changes the count.
    ASSERT_EQ(m.dm.elf_file_load(elf.c_str(), true, nullptr), 0);
    EXPECT_EQ(m.dm.get_num_elf_files(), 1u);
    EXPECT_FALSE(m.dm.get_symbol_info(true, "from_file", &b, &e, 255));
    EXPECT_NE(m.dm.sources_change_count(), before);
    // With one file loaded, index 1 has no name.
    EXPECT_EQ(m.dm.elf_file_name(1), nullptr);
}
