// Both libraries loaded into one process (RTLD_LOCAL and RTLD_GLOBAL) keep separate register-name
// state. No exported function reads or writes RegName yet, so the test finds each library's own
// RegName object and CRegName functions through the library file's symbol table (they are hidden,
// not exported) and drives them directly: a table loaded into one library's RegName is not seen
// by the other's.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generated/reg_name.h"
#include "tied_child.h"

namespace {

// Address of a symbol of the library's static symbol table, relocated by the load address.
class SymbolTable {
public:
    SymbolTable(void* handle) {
        link_map* lm = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0 || lm == nullptr) return;
        base_ = lm->l_addr;
        std::ifstream f(lm->l_name, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    void* find(const char* name) const {
        if (data_.size() < sizeof(Elf64_Ehdr)) return nullptr;
        const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(data_.data());
        if (eh->e_shoff == 0 || eh->e_shoff + eh->e_shnum * sizeof(Elf64_Shdr) > data_.size()) return nullptr;
        const auto* sh = reinterpret_cast<const Elf64_Shdr*>(data_.data() + eh->e_shoff);
        for (unsigned i = 0; i < eh->e_shnum; ++i) {
            if (sh[i].sh_type != SHT_SYMTAB || sh[i].sh_link >= eh->e_shnum) continue;
            const Elf64_Shdr& strs = sh[sh[i].sh_link];
            const auto* syms = reinterpret_cast<const Elf64_Sym*>(data_.data() + sh[i].sh_offset);
            const size_t n = sh[i].sh_size / sizeof(Elf64_Sym);
            for (size_t k = 0; k < n; ++k) {
                if (syms[k].st_name >= strs.sh_size || syms[k].st_shndx == SHN_UNDEF) continue;
                const char* s = data_.data() + strs.sh_offset + syms[k].st_name;
                if (std::strcmp(s, name) == 0) return reinterpret_cast<void*>(base_ + syms[k].st_value);
            }
        }
        return nullptr;
    }

private:
    std::vector<char> data_;
    uintptr_t base_ = 0;
};

// One library's RegName and the CRegName functions of that library.
struct LibRegName {
    void* obj;
    void (*init)(void*, uint32_t);
    void (*init_with_table)(void*, const rn_table_st*);
    const char* (*get_regname_from_addr)(const void*, uint32_t);
    uint32_t (*get_addr_from_regname)(const void*, const char*);

    explicit LibRegName(const SymbolTable& st)
        : obj(st.find("RegName")),
          init(reinterpret_cast<decltype(init)>(st.find("_ZN8CRegName4initEj"))),
          init_with_table(reinterpret_cast<decltype(init_with_table)>(
              st.find("_ZN8CRegName15init_with_tableEPK11rn_table_st"))),
          get_regname_from_addr(reinterpret_cast<decltype(get_regname_from_addr)>(
              st.find("_ZNK8CRegName21get_regname_from_addrEj"))),
          get_addr_from_regname(reinterpret_cast<decltype(get_addr_from_regname)>(
              st.find("_ZNK8CRegName21get_addr_from_regnameEPKc"))) {}
    bool complete() const {
        return obj && init && init_with_table && get_regname_from_addr && get_addr_from_regname;
    }
};

const uint32_t kAddrA[] = {0xF0000000};
const uint32_t kOffA[] = {0};
const rn_table_st kTableA = {kAddrA, kOffA, "TABLE_A_REG", 1, true};
const uint32_t kAddrB[] = {0xF0000100};
const uint32_t kOffB[] = {0};
const rn_table_st kTableB = {kAddrB, kOffB, "TABLE_B_REG", 1, true};

#define CHILD_CHECK(cond)                                                  \
    do {                                                                   \
        if (!(cond)) {                                                     \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                                      \
        }                                                                  \
    } while (0)

constexpr int kSkip = 77;

// Runs in a child process of its own, so that the load flags are the only ones in effect.
int check_separate(int mode) {
    void* hp = dlopen(ORVO_PELRA_PATH, RTLD_NOW | mode);
    void* hq = dlopen(ORVO_QUENTA_PATH, RTLD_NOW | mode);
    CHILD_CHECK(hp != nullptr && hq != nullptr);
    // RegName is not exported; each library has its own.
    CHILD_CHECK(dlsym(hp, "RegName") == nullptr && dlsym(hq, "RegName") == nullptr);
    const SymbolTable sp(hp), sq(hq);
    const LibRegName p(sp), q(sq);
    if (!p.complete() || !q.complete()) return kSkip;  // libraries without symbol table
    CHILD_CHECK(p.obj != q.obj);
    CHILD_CHECK(p.get_regname_from_addr != q.get_regname_from_addr);
    // Exported functions of each library resolve to that library's code.
    CHILD_CHECK(dlsym(hp, "mcds_reg_mod_get_sel") != dlsym(hq, "mcds_reg_mod_get_sel"));

    p.init_with_table(p.obj, &kTableA);
    CHILD_CHECK(std::strcmp(p.get_regname_from_addr(p.obj, 0xF0000000), "TABLE_A_REG") == 0);
    // The decoder holds the names of its start-up device (TC39x), not the other library's table.
    const char* q_name = q.get_regname_from_addr(q.obj, 0xF0000000);
    CHILD_CHECK(q_name == nullptr || std::strcmp(q_name, "TABLE_A_REG") != 0);
    CHILD_CHECK(q.get_addr_from_regname(q.obj, "TABLE_A_REG") == 0);

    q.init_with_table(q.obj, &kTableB);
    CHILD_CHECK(q.get_addr_from_regname(q.obj, "TABLE_B_REG") == 0xF0000100u);
    CHILD_CHECK(p.get_addr_from_regname(p.obj, "TABLE_B_REG") == 0);
    CHILD_CHECK(p.get_addr_from_regname(p.obj, "TABLE_A_REG") == 0xF0000000u);

    p.init_with_table(p.obj, nullptr);
    CHILD_CHECK(p.get_regname_from_addr(p.obj, 0xF0000000) == nullptr);
    CHILD_CHECK(std::strcmp(q.get_regname_from_addr(q.obj, 0xF0000100), "TABLE_B_REG") == 0);
    q.init_with_table(q.obj, nullptr);

    // The device tables: the TC27x names in one library, the other keeps what it had.
    const uint32_t q_before = q.get_addr_from_regname(q.obj, "STM0_CLC");
    p.init(p.obj, 0x001DA083);  // TC27x: STM0_CLC at 0xF0000000
    CHILD_CHECK(p.get_addr_from_regname(p.obj, "STM0_CLC") == 0xF0000000u);
    CHILD_CHECK(q.get_addr_from_regname(q.obj, "STM0_CLC") == q_before);
    q.init(q.obj, 0x00205083);  // TC39x: STM0_CLC at 0xF0001000
    CHILD_CHECK(q.get_addr_from_regname(q.obj, "STM0_CLC") == 0xF0001000u);
    CHILD_CHECK(p.get_addr_from_regname(p.obj, "STM0_CLC") == 0xF0000000u);
    CHILD_CHECK(std::strcmp(p.get_regname_from_addr(p.obj, 0xF0000000), "STM0_CLC") == 0);
    dlclose(hq);
    dlclose(hp);
    return 0;
}

void run_in_child(int mode) {
    std::fflush(nullptr);
    const pid_t pid = orvo_test::fork_tied();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(check_separate(mode));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "libraries carry no symbol table";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RegNameTwoLibraries, SeparateStateWithLocalLoading) { run_in_child(RTLD_LOCAL); }

TEST(RegNameTwoLibraries, SeparateStateWithGlobalLoading) { run_in_child(RTLD_GLOBAL); }

}  // namespace
