// Loading libpelra.so while the process is short of memory: every allocation of some size on
// fails while a fresh copy of the library is loaded (so that its initialisation runs again in
// this process), from every size on down to all of them. Loading never ends the process: the
// loader loads the library or refuses it, and a library that loaded answers its calls as with
// plenty of memory, or refuses them for want of memory while the shortage lasts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#define ORVO_TEST_FAIL_MALLOC
#include "alloc_counter.h"  // allocations of the whole process fail on request
#include "file_bytes.h"
#include "orvo_lib_configurator.h"

namespace {

const std::string EXAMPLE = std::string(ORVO_SOURCE_DIR) + "/examples/tc39x_trace.json";
constexpr uint32_t TC39X_B = 0x20205083;

// A copy of the built library under a name of its own.
std::string copyOfLibrary(size_t from_bytes)
{
    char real[PATH_MAX];
    EXPECT_NE(realpath(ORVO_PELRA_PATH, real), nullptr);
    const std::string copy = std::string(ORVO_TEST_TMP_DIR) + "/pelra_load_memory_" + std::to_string(from_bytes) + ".so";
    orvo_test::writeFile(copy, orvo_test::readFile(real));
    return copy;
}

struct Library {
    void* handle = nullptr;
    template <class F>
    F fn(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

// The library's answers to a few calls that allocate: a JSON configuration, a device, its record.
std::string answers(const Library& lib)
{
    auto load_json = lib.fn<decltype(&pelra_load_json_file)>("pelra_load_json_file");
    auto init = lib.fn<decltype(&pelra_init)>("pelra_init");
    auto get_error = lib.fn<decltype(&pelra_get_error)>("pelra_get_error");
    auto get_config = lib.fn<decltype(&pelra_get_mcdsconfig)>("pelra_get_mcdsconfig");
    if (load_json == nullptr || init == nullptr || get_error == nullptr || get_config == nullptr) return "no symbols";
    std::string s;
    auto add = [&](orvo_return_et ret) {
        const char* e = get_error();
        s += std::to_string(ret) + " " + (e != nullptr ? e : "-") + "\n";
    };
    add(load_json(EXAMPLE.c_str()));
    add(init(TC39X_B));
    const orvo_mcdsc_st* r = nullptr;
    add(get_config(ORVO_CRSV_HOT, &r, nullptr));
    s += std::to_string(r != nullptr ? r->hdr.num_reg : 0) + "\n";
    return s;
}

TEST(PelraLoadMemory, LargeAllocationsFailWhileLoading)
{
    // The answers of a copy loaded with plenty of memory.
    const std::string plain_copy = copyOfLibrary(0);
    Library plain{dlopen(plain_copy.c_str(), RTLD_NOW | RTLD_LOCAL)};
    ASSERT_NE(plain.handle, nullptr) << dlerror();
    std::remove(plain_copy.c_str());
    const std::string plenty = answers(plain);
    // Three successes, and a record with registers.
    ASSERT_EQ(plenty.substr(0, 12), "0 -\n0 -\n0 -\n");
    ASSERT_NE(plenty, "0 -\n0 -\n0 -\n0\n");

    for (const size_t from : {size_t{1} << 20, size_t{256} << 10, size_t{128} << 10, size_t{64} << 10,
                              size_t{16} << 10, size_t{4096}, size_t{256}, size_t{16}, size_t{1}}) {
        SCOPED_TRACE("every allocation of " + std::to_string(from) + " bytes or more fails");
        const std::string copy = copyOfLibrary(from);
        orvo_test::g_fail_from_bytes = from;
        Library lib{dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL)};
        orvo_test::g_fail_from_bytes = 0;
        if (lib.handle == nullptr) {
            // The loader itself found no memory: loaded again with it, the library works.
            lib.handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(lib.handle, nullptr) << dlerror();
        }
        std::remove(copy.c_str());
        // While the shortage lasts, a call answers as with plenty of memory or refuses for want
        // of it; afterwards every call answers as with plenty of memory.
        orvo_test::g_fail_from_bytes = from;
        auto init = lib.fn<decltype(&pelra_init)>("pelra_init");
        auto get_error = lib.fn<decltype(&pelra_get_error)>("pelra_get_error");
        ASSERT_NE(init, nullptr);
        const orvo_return_et ret = init(TC39X_B);
        const std::string text = get_error() != nullptr ? get_error() : "-";
        orvo_test::g_fail_from_bytes = 0;
        if (ret != ORVO_RET_SUCCESS) {
            EXPECT_EQ(ret, ORVO_RET_UNKNOWN_ERROR);
            EXPECT_EQ(text, "Out of memory");
        }
        EXPECT_EQ(answers(lib), plenty);
    }
}

}  // namespace
