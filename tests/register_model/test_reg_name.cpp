// CRegName on tables that the tests install, and the selection of a table by device family.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mcds_control.h"
#include "mcds_kvx_devices_tools.h"
#include "reg_name.h"

namespace {

// Builds a packed table from (address, name) pairs given in address order.
class TestTable {
public:
    // Consumes the pairs in order and appends each name plus a terminating NUL to one blob,
    // recording where it starts; for example "STM0_CLC" gets offset 0 and "STM0_ID" offset 9.
    // table_ is filled only after the loop, because the vectors and the string may reallocate
    // while they grow, and any data() pointer taken earlier would then dangle.
    explicit TestTable(std::vector<std::pair<uint32_t, std::string>> entries) {
        for (auto& [a, n] : entries) {
            addr_.push_back(a);
            // The blob's size before appending is the offset where this name begins.
            off_.push_back(static_cast<uint32_t>(blob_.size()));
            blob_ += n;
            blob_ += '\0';
        }
        // table_ points into this object's own members, so a copy of a TestTable would still point
        // at the source's buffers.
        table_ = {addr_.data(), off_.data(), blob_.data(), static_cast<uint32_t>(addr_.size()), false};
    }
    // The pointer and everything it reaches stay valid only while this TestTable lives.
    const rn_table_st* get() const { return &table_; }

private:
    std::vector<uint32_t> addr_;
    std::vector<uint32_t> off_;
    std::string blob_;
    rn_table_st table_{};
};

// A function-local static is built once, on first call, and lives to program end, so every test
// can hand the same table pointer to CRegName.
const TestTable& small_table() {
    // The entries cover these cases: two names at 0xF0000010, one name at two addresses, an
    // address that is not a multiple of 4 (0xF0000016), and a distant address (0xF8000000).
    static const TestTable t({{0xF0000000, "STM0_CLC"},
                              {0xF0000008, "STM0_ID"},
                              {0xF0000010, "STM0_TIM0"},
                              {0xF0000010, "STM0_TIM0_ALIAS"},
                              {0xF0000016, "SCU_HALFWORD"},
                              {0xF0000020, "DUPLICATE"},
                              {0xF0000030, "DUPLICATE"},
                              {0xF8000000, "CPU0_A15"}});
    return t;
}

TEST(RegName, LookupsBothWays) {
    CRegName rn;
    rn.init_with_table(small_table().get());
    EXPECT_EQ(rn.num_entries(), 8u);
    // Each of the four byte addresses of an entry's word is expected to give that entry's name;
    // for example, 0xF0000003 gives "STM0_CLC".
    for (uint32_t d = 0; d < 4; ++d) {
        EXPECT_STREQ(rn.get_regname_from_addr(0xF0000000 + d), "STM0_CLC") << d;
        EXPECT_STREQ(rn.get_regname_from_addr(0xF8000000 + d), "CPU0_A15") << d;
    }
    EXPECT_EQ(rn.get_addr_from_regname("STM0_CLC"), 0xF0000000u);
    EXPECT_EQ(rn.get_addr_from_regname("CPU0_A15"), 0xF8000000u);
    EXPECT_EQ(rn.get_addr_from_regname("STM0_TIM0_ALIAS"), 0xF0000010u);
    // Two names at one address: one of them answers; both find the address.
    const std::string at10 = rn.get_regname_from_addr(0xF0000010);
    EXPECT_TRUE(at10 == "STM0_TIM0" || at10 == "STM0_TIM0_ALIAS") << at10;
    // A name twice: one of its addresses answers.
    const uint32_t dup = rn.get_addr_from_regname("DUPLICATE");
    EXPECT_TRUE(dup == 0xF0000020u || dup == 0xF0000030u);
    // An entry at an address that is not a multiple of 4: by name only.
    EXPECT_EQ(rn.get_addr_from_regname("SCU_HALFWORD"), 0xF0000016u);
    // 0xF0000014 is the word that holds 0xF0000016, yet neither address finds "SCU_HALFWORD"; only
    // an entry's own word start and the three bytes above it match.
    EXPECT_EQ(rn.get_regname_from_addr(0xF0000014), nullptr);
    EXPECT_EQ(rn.get_regname_from_addr(0xF0000016), nullptr);
}

TEST(RegName, AbsentNamesAndAddresses) {
    CRegName rn;
    rn.init_with_table(small_table().get());
    // 0xF0000004 lies between two entries but is not within the four bytes of either, so no name
    // answers it.
    EXPECT_EQ(rn.get_regname_from_addr(0xF0000004), nullptr);
    EXPECT_EQ(rn.get_regname_from_addr(0), nullptr);
    EXPECT_EQ(rn.get_regname_from_addr(0xFFFFFFFF), nullptr);
    // Empty, prefix, extended and differently cased names all give 0, so name matching is exact
    // and case-sensitive, and 0 stands for "not found".
    for (const char* n : {"", "STM0", "STM0_CL", "STM0_CLCX", "stm0_clc", "ZZZ", "A"})
        EXPECT_EQ(rn.get_addr_from_regname(n), 0u) << n;
    EXPECT_EQ(rn.get_addr_from_regname(nullptr), 0u);
    // Very long names give 0, including one that starts with an existing entry name.
    EXPECT_EQ(rn.get_addr_from_regname(std::string(200, 'S').c_str()), 0u);
    EXPECT_EQ(rn.get_addr_from_regname((std::string("STM0_CLC") + std::string(150, 'X')).c_str()), 0u);
}

// A default-constructed object answers nothing before any table is loaded.
TEST(RegName, EmptyObjectAnswersNothing) {
    CRegName rn;
    EXPECT_EQ(rn.get_regname_from_addr(0xF0000000), nullptr);
    EXPECT_EQ(rn.get_addr_from_regname("STM0_CLC"), 0u);
    // Type 0 loads nothing, so an empty object stays empty.
    rn.init(0);  // nothing loaded: stays empty
    EXPECT_EQ(rn.num_entries(), 0u);
    // A null table leaves no names loaded.
    rn.init_with_table(nullptr);
    EXPECT_EQ(rn.get_addr_from_regname("STM0_CLC"), 0u);
}

// init(0) keeps a table that is already loaded, but any family code without a table clears it.
TEST(RegName, InitZeroKeepsAndOtherTypesReplace) {
    CRegName rn;
    rn.init_with_table(small_table().get());
    rn.init(0);
    EXPECT_EQ(rn.get_addr_from_regname("STM0_CLC"), 0xF0000000u);
    // A family without a table forgets the loaded names.
    rn.init(MKDT_DEVICE_TYPE_TC4EX);
    EXPECT_EQ(rn.num_entries(), 0u);
    EXPECT_EQ(rn.get_regname_from_addr(0xF0000000), nullptr);
    EXPECT_EQ(rn.get_addr_from_regname("STM0_CLC"), 0u);
    // Loading again and again frees the copy each time (the sanitizer build checks the leaks).
    for (int i = 0; i < 3; ++i) rn.init_with_table(small_table().get());
    EXPECT_EQ(rn.get_addr_from_regname("CPU0_A15"), 0xF8000000u);
}

// table_of_device maps a device type code to one of CRegName's static tables; several codes share
// a table (TC21X, TC21X_A and TC22X all give mAddrNameTc22x), and families without names, generic
// and unknown codes, and 0xFFFFFFFF all give nullptr.
TEST(RegName, TableSelectionByFamily) {
    struct Case {
        uint32_t type;
        const rn_table_st* table;
    };
    const Case cases[] = {
        {MKDT_DEVICE_TYPE_TC22X, &CRegName::mAddrNameTc22x},
        {MKDT_DEVICE_TYPE_TC21X, &CRegName::mAddrNameTc22x},
        {MKDT_DEVICE_TYPE_TC21X_A, &CRegName::mAddrNameTc22x},
        {MKDT_DEVICE_TYPE_TC23X, &CRegName::mAddrNameTc23x},
        {MKDT_DEVICE_TYPE_TC26X_B, &CRegName::mAddrNameTc26xb},
        {MKDT_DEVICE_TYPE_TC27X_D, &CRegName::mAddrNameTc27xd},
        {MKDT_DEVICE_TYPE_TC2D5ED, &CRegName::mAddrNameTc27xd},
        {MKDT_DEVICE_TYPE_TC29X, &CRegName::mAddrNameTc29xb},
        {MKDT_DEVICE_TYPE_TC33X, &CRegName::mAddrNameTc33x},
        {MKDT_DEVICE_TYPE_TC33XE, &CRegName::mAddrNameTc33xext},
        {MKDT_DEVICE_TYPE_TC35X, &CRegName::mAddrNameTc35x},
        {MKDT_DEVICE_TYPE_TC36X, &CRegName::mAddrNameTc36x},
        {MKDT_DEVICE_TYPE_TC37X, &CRegName::mAddrNameTc37x},
        {MKDT_DEVICE_TYPE_TC37XE, &CRegName::mAddrNameTc37xext},
        {MKDT_DEVICE_TYPE_TC38X, &CRegName::mAddrNameTc38x},
        {MKDT_DEVICE_TYPE_TC39X, &CRegName::mAddrNameTc39x},
        {MKDT_DEVICE_TYPE_TC39X_A, &CRegName::mAddrNameTc39x},
        {MKDT_DEVICE_TYPE_TC39X_B, &CRegName::mAddrNameTc39x},
        {MKDT_DEVICE_TYPE_DAPEA2G, &CRegName::mAddrNameTc39x},
        {MKDT_DEVICE_TYPE_TC3EX, &CRegName::mAddrNameTc3ex},
        {MKDT_DEVICE_TYPE_TC49AA, &CRegName::mAddrNameTc49aa},
        {MKDT_DEVICE_TYPE_TC49AAA, &CRegName::mAddrNameTc49aa},
        {MKDT_DEVICE_TYPE_TC49X, &CRegName::mAddrNameTc49x},
        {MKDT_DEVICE_TYPE_TC4DX_A, &CRegName::mAddrNameTc4dx},
        // Families without names, generic and unknown codes.
        {MKDT_DEVICE_TYPE_TC4EX, nullptr},
        {MKDT_DEVICE_TYPE_TC4ZX, nullptr},
        {MKDT_DEVICE_TYPE_TC48X, nullptr},
        {MKDT_DEVICE_TYPE_TC46X, nullptr},
        {MKDT_DEVICE_TYPE_TC45X, nullptr},
        {MKDT_DEVICE_TYPE_TC44X, nullptr},
        {MKDT_DEVICE_TYPE_TC41X, nullptr},
        {MKDT_DEVICE_TYPE_TC42X, nullptr},
        {MKDT_DEVICE_TYPE_TC4PX, nullptr},
        {MKDT_DEVICE_TYPE_RC1B3, nullptr},
        {MCDS_DEVICE_TYPE_A1G_ED, nullptr},
        {MCDS_DEVICE_TYPE_A2G_MM, nullptr},
        {MCDS_DEVICE_TYPE_A3G, nullptr},
        {MCDS_DEVICE_TYPE_RC1, nullptr},
        {MCDS_DEVICE_TYPE_UNKNOWN, nullptr},
        {0xFFFFFFFFu, nullptr},
    };
    // Pointers are compared by identity; the code is printed in hex when a case fails.
    for (const Case& c : cases) EXPECT_EQ(CRegName::table_of_device(c.type), c.table) << std::hex << c.type;
}

}  // namespace
