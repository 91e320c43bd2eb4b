// Loading libquenta.so while the process cannot have a piece of memory of some size or more
// (every allocation from that size up fails, through operator new, malloc, calloc and realloc):
// the load ends, and the calls answer sensibly while the shortage lasts (what they answer with
// plenty of memory, or a refusal that says memory ran short, never another text), and once
// memory is back they answer as a library loaded with plenty of memory. Each load runs in a
// child process of its own: a library that ended the process there would end the test.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#define ORVO_TEST_FAIL_MALLOC
#include "alloc_counter.h"  // allocations of the whole process fail on request
#include "child_peak_memory.h"
#include "memory_state.h"

namespace {

using memstate::job;
using rtapi::QuentaLib;

// What a call answered (no allocation of the test's own while memory is short).
struct Said {
    orvo_return_et ret = ORVO_RET_SUCCESS;
    char text[128] = {};
};

Said said(const QuentaLib& q, orvo_return_et ret)
{
    Said s;
    s.ret = ret;
    const char* e = q.get_error();
    std::snprintf(s.text, sizeof s.text, "%s", e != nullptr ? e : "<null>");
    return s;
}

// What a child found: empty when all held, else the first problem.
struct Found {
    char problem[512] = {};
};

// A copy of the library under a name of its own (globals of its own, built when it is loaded).
struct LibraryCopy {
    std::string path;
    explicit LibraryCopy(const std::string& name) : path(imgpair::tmpPath(name))
    {
        std::filesystem::copy_file(ORVO_QUENTA_PATH, path, std::filesystem::copy_options::overwrite_existing);
    }
    ~LibraryCopy() { std::remove(path.c_str()); }
};

// The steps of a host after the load: a decoding before any configuration (the library's own,
// a TC39x with every register at reset); or the recording's configuration file, the ELF file
// and the decoding of the recording.
enum Step { DEFAULT_DECODING, CONFIGURATION_FILE, ELF_FILE, DECODING, STEPS };

struct Scenario {
    Step first, last;
};
constexpr Scenario DEFAULT_ONLY = {DEFAULT_DECODING, DEFAULT_DECODING};
constexpr Scenario SESSION = {CONFIGURATION_FILE, DECODING};

struct Inputs {
    std::string mcdsc = imgpair::tmpPath("load_memory_tc39x.mcdsc");
    Inputs()
    {
        const cfgtest::Pelra& p = cfgtest::api();
        EXPECT_EQ(p.init(imgpair::TC39X_B), ORVO_RET_SUCCESS) << p.error();
        EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
        EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
        job();
    }
    ~Inputs() { std::remove(mcdsc.c_str()); }
};

orvo_return_et run(const QuentaLib& q, const Inputs& in, Step step)
{
    const memstate::Trace& t = job().tc39;
    switch (step) {
    case DEFAULT_DECODING:
    case DECODING: return q.decode(t.bytes.data(), t.count(), t.tdf, QUENTA_DM_SINGLE);
    case CONFIGURATION_FILE: return q.set_mcdsconfig_with_file(in.mcdsc.c_str());
    case ELF_FILE: return q.elf_file_load(job().elf.c_str(), 0);
    default: return ORVO_RET_UNKNOWN_ERROR;
    }
}

// The refusals a step may answer for want of memory.
bool refusedForMemory(Step step, const Said& s)
{
    const std::string t = s.text;
    if (s.ret == ORVO_RET_FUNCTION_FAILED && t == "Not enough memory") return true;
    if (step == ELF_FILE) return s.ret == ORVO_RET_ERROR_ELF_FILE && t == "Failed to allocate memory";
    if (step == DECODING || step == DEFAULT_DECODING)
        return s.ret == ORVO_RET_FUNCTION_FAILED && t == "Not enough memory for the decoded trace";
    return false;
}

// What a library answers after each step of a scenario, loaded with plenty of memory, and
// what it holds after the last.
struct Reference {
    Said said[STEPS];
    memstate::State state;
};

Reference reference(const Inputs& in, Scenario sc)
{
    Reference r;
    rtapi::FreshQuenta fresh;
    const QuentaLib& q = fresh.lib();
    for (int s = sc.first; s <= sc.last; ++s) r.said[s] = said(q, run(q, in, static_cast<Step>(s)));
    r.state = memstate::stateOf(q);
    return r;
}

class Checker {
public:
    Found found;
    bool ok() const { return found.problem[0] == '\0'; }
    void fail(const char* fmt, ...)
    {
        if (!ok()) return;
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(found.problem, sizeof found.problem, fmt, ap);
        va_end(ap);
    }
};

bool sameSaid(const Said& a, const Said& b) { return a.ret == b.ret && std::strcmp(a.text, b.text) == 0; }

// Loads a copy while allocations of `bytes` or more fail and runs the steps of the scenario
// while the shortage lasts; then, with memory back, the same steps again.
Found loadShort(const Inputs& in, const Reference& ref, size_t bytes, Scenario sc)
{
    Checker c;
    const LibraryCopy copy("load_memory_" + std::to_string(bytes) + "_" + std::to_string(sc.first) + ".so");
    orvo_test::g_fail_from_bytes.store(bytes);
    std::unique_ptr<orvo_test::QuentaCopy> lib;
    try {
        lib = std::make_unique<orvo_test::QuentaCopy>(copy.path.c_str());
    } catch (const std::exception&) {
        orvo_test::g_fail_from_bytes.store(0);
        c.fail("the library did not load");
        return c.found;
    }
    const QuentaLib& q = *lib;
    bool all_taken = true;
    for (int s = sc.first; s <= sc.last; ++s) {
        const Step step = static_cast<Step>(s);
        const Said now = said(q, run(q, in, step));
        const bool same = sameSaid(now, ref.said[s]);
        all_taken = all_taken && same;
        if (!same && !refusedForMemory(step, now))
            c.fail("step %d answers 0x%X \"%s\" short of memory (plenty: 0x%X \"%s\")", s, now.ret, now.text,
                   ref.said[s].ret, ref.said[s].text);
        if (q.get_num_msg() < 0) c.fail("step %d: a negative message count", s);
    }
    orvo_test::g_fail_from_bytes.store(0);
    // Every step taken while short: the library holds what it holds with plenty of memory.
    if (c.ok() && all_taken && memstate::differences(ref.state, memstate::stateOf(q)) != "")
        c.fail("made short of memory: %s", memstate::differences(ref.state, memstate::stateOf(q)).c_str());
    // Memory is back: the steps answer as with plenty of memory, and leave what they leave then.
    for (int s = sc.first; s <= sc.last && c.ok(); ++s) {
        const Said again = said(q, run(q, in, static_cast<Step>(s)));
        if (!sameSaid(again, ref.said[s]))
            c.fail("step %d answers 0x%X \"%s\" with memory back (plenty: 0x%X \"%s\")", s, again.ret, again.text,
                   ref.said[s].ret, ref.said[s].text);
    }
    if (c.ok() && memstate::differences(ref.state, memstate::stateOf(q)) != "")
        c.fail("with memory back: %s", memstate::differences(ref.state, memstate::stateOf(q)).c_str());
    return c.found;
}

}  // namespace

// The library loads whatever size of allocation fails from then on; a decoding before any
// configuration, a configuration file, an ELF file and a decoding answer as with plenty of
// memory or say that memory ran short, and with memory back all is as with plenty of memory.
TEST(LoadShortOfMemory, CallsAnswerAndRecover)
{
    const Inputs in;
    const Scenario scenarios[] = {DEFAULT_ONLY, SESSION};
    const Reference refs[] = {reference(in, DEFAULT_ONLY), reference(in, SESSION)};
    ASSERT_EQ(refs[1].said[DECODING].ret, ORVO_RET_SUCCESS) << refs[1].said[DECODING].text;
    ASSERT_GT(refs[1].state.view.size(), 100u);
    // Below 4 KiB the runtime's loader itself cannot load a library.
    const size_t kib = 1024;
    const size_t sizes[] = {4 * kib, 8 * kib, 16 * kib, 32 * kib, 64 * kib, 128 * kib, 256 * kib, 512 * kib,
                            1024 * kib, 16384 * kib};
    for (size_t bytes : sizes) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::to_string(bytes) + " bytes, " + (i == 0 ? "a decoding first" : "a session"));
            const orvo_test::ChildRun<Found> child =
                orvo_test::run_in_child<Found>([&] { return loadShort(in, refs[i], bytes, scenarios[i]); });
            ASSERT_TRUE(child.ran) << "the process ended";
            EXPECT_STREQ(child.result.problem, "");
        }
    }
}
