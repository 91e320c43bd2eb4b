// A configuration call that runs out of memory changes nothing. Every allocation of
// quenta_set_mcdsconfig and quenta_set_mcdsconfig_with_file fails in turn (operator new, and
// malloc, calloc and realloc where the address sanitizer does not own them), after a TC39x
// decoding with its ELF file, or after that decoding was cleared: a refused call leaves the
// decoding (or nothing shown), the TC39x register names and what a save writes as they were,
// and the trace decodes again as it did. A call that succeeds in spite of a failed allocation
// (one it does without) leaves what the call leaves without a failure: the decoding as it
// stays, the register names of the new device, the display switch, and a decoding of that
// device's trace. quenta_mcds_file_load sets its configuration up in the same way: loaded over
// the decoding, a file (with symbols and code, text and binary trace) that runs short answers
// that memory ran short and changes nothing, or, once it took over, drops its decoding. A save
// with symbols and code that runs short leaves the file it was to write and the library as they
// were. The allocations are swept with the shared driver (alloc_sweep.h: every point here,
// sampled under the address sanitizer).
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#define ORVO_TEST_FAIL_MALLOC
#include "alloc_counter.h"  // allocations of the whole process fail on request
#include "alloc_sweep.h"
#include "file_bytes.h"
#include "memory_state.h"
#include "record_writer.h"
#include "trace_block_writer.h"

namespace {

using imgpair::TC39X_B;
using imgpair::tmpPath;
using memstate::Decoded;
using memstate::decoded;
using memstate::differences;
using memstate::State;
using memstate::stateOf;
using memstate::switched;
using memstate::Trace;
using rtapi::FreshQuenta;
using rtapi::QuentaLib;

constexpr uint32_t RC1B3 = 0x00333083;
constexpr float MHZ_160 = 160000000.0f;

// The inputs of the calls: TC39x, TC4Dx and RC1 records, a TC4Dx configuration file, a trace
// of each device, a trace record file of the TC4Dx decoding with its symbols and code (it has
// none: the decoding had no program image), and trace record files of another walk of the
// program decoded with its ELF file, with its symbols (main, ...) and code, text and binary.
struct Inputs {
    const memstate::Job& job = memstate::job();
    std::string tc4dx_file = hostview::tc4dxConfigurationFile("configuration_memory_tc4dx.mcdsc");
    std::string mcds_file = tmpPath("configuration_memory_tc4dx.mcds");
    std::string walk_text = tmpPath("configuration_memory_walk_text.mcds");
    std::string walk_binary = tmpPath("configuration_memory_walk_binary.mcds");
    orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    orvo_mcdsc_st tc4dx = dapi::record(hostview::TC4DX);
    orvo_mcdsc_st tc39_fifo{};
    orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    Trace a3g;
    Trace rc1_trace = {dapi::encoded(tdrenc::Gen::RC1, 9, 150).bytes, MCTRL_TDF_TDR};

    Inputs()
    {
        const mctrl_recbuf_ctrl_st fifo = dapi::recbuf(MCTRL_RECBUF_FIFO_IFTG);
        tc39_fifo = dapi::record(TC39X_B, &fifo);
        blockw::Writer blocks;
        blocks.streams(dapi::encoded(tdrenc::Gen::A3G, 7, 600).bytes);
        a3g = {blocks.out, MCTRL_TDF_MTSC};
        FreshQuenta fresh;
        const QuentaLib& f = fresh.lib();
        EXPECT_EQ(f.set_mcdsconfig(&tc4dx, 0), ORVO_RET_SUCCESS) << f.error();
        const orvo_return_et r = f.decode(a3g.bytes.data(), a3g.count(), a3g.tdf, QUENTA_DM_SINGLE);
        EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << f.error();
        EXPECT_EQ(f.mcds_file_save(mcds_file.c_str(), 1, 0), ORVO_RET_SUCCESS) << f.error();

        flowgen::TraceWriter w(job.program, tdrenc::Gen::A2G, 32, 1000);
        w.keep_expected = false;
        w.walk(120);
        Trace walk;
        w.finish(walk.bytes);
        walk.bytes.resize((walk.bytes.size() + 1023) / 1024 * 1024, 0);
        EXPECT_EQ(f.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << f.error();
        EXPECT_EQ(f.elf_file_load(job.elf.c_str(), 0), ORVO_RET_SUCCESS) << f.error();
        EXPECT_EQ(f.decode(walk.bytes.data(), walk.count(), walk.tdf, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << f.error();
        EXPECT_EQ(f.mcds_file_save(walk_text.c_str(), 1, 1), ORVO_RET_SUCCESS) << f.error();
        EXPECT_EQ(f.mcds_file_save(walk_binary.c_str(), 1, 0), ORVO_RET_SUCCESS) << f.error();
        EXPECT_NE(orvo_test::readFile(walk_text).find(" main\n"), std::string::npos) << "the file holds symbols";
    }
    ~Inputs()
    {
        std::remove(tc4dx_file.c_str());
        std::remove(mcds_file.c_str());
        std::remove(walk_text.c_str());
        std::remove(walk_binary.c_str());
    }
};

const Inputs& inputs()
{
    static const Inputs in;
    return in;
}

using Call = std::function<orvo_return_et(const QuentaLib&)>;

Call record(const orvo_mcdsc_st& r, float hz)
{
    return [&r, hz](const QuentaLib& q) { return q.set_mcdsconfig(&r, hz); };
}

Call configurationFile(const std::string& path)
{
    return [&path](const QuentaLib& q) { return q.set_mcdsconfig_with_file(path.c_str()); };
}

struct Row {
    const char* what;
    bool cleared;  // the decoding was cleared before the call
    Call call;
    const Trace* trace;       // a trace of the call's device
    bool trace_file = false;  // the call loads a trace record file
};

// The TC39x decoding with its ELF file, cleared when asked.
void setUp(const QuentaLib& q, bool cleared)
{
    const Inputs& in = inputs();
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    ASSERT_EQ(q.set_mcdsconfig(&in.tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(in.job.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(in.job.tc39.bytes.data(), in.job.tc39.count(), in.job.tc39.tdf, QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << q.error();
    if (cleared) q.clear();
}

// Fails the call's allocations in turn, N = 1, 2, ... until the call makes fewer than N.
void sweep(const Row& r)
{
    const Inputs& in = inputs();
    SCOPED_TRACE(r.what);
    // The call without a failure: what it leaves, and what a decoding of the new device's
    // trace gives then. Before it: what the library shows, and a new decoding of the trace.
    State before, after;
    Decoded again, after_switch, after_decoding;
    {
        FreshQuenta fresh;
        const QuentaLib& f = fresh.lib();
        setUp(f, false);
        again = {ORVO_RET_SUCCESS, "<null>", stateOf(f)};
        setUp(f, r.cleared);
        before = stateOf(f);
        ASSERT_EQ(r.call(f), ORVO_RET_SUCCESS) << f.error();
        after = stateOf(f);
        after_switch = switched(f);
        after_decoding = decoded(f, *r.trace);
    }
    ASSERT_GT(again.state.view.size(), 100u);
    ASSERT_NE(after_decoding.ret, ORVO_RET_FUNCTION_USED_WRONGLY) << after_decoding.text;

    FreshQuenta lib;
    const QuentaLib& q = lib.lib();
    int refused = 0;
    // A refused call leaves the library as the set-up left it (checked below, and the trace
    // decoded again as the set-up decodes it): the next round needs only the decoding (a save
    // with symbols and code after the clear writes what the rows read before it, and the round
    // before read them) and the clear.
    bool set_up = false;
    const orvo_test::AllocationSweep points;
    points.run([&](long k) {
        SCOPED_TRACE(k);
        if (!set_up) {
            setUp(q, r.cleared);
        } else if (r.cleared) {
            EXPECT_EQ(q.decode(in.job.tc39.bytes.data(), in.job.tc39.count(), in.job.tc39.tdf, QUENTA_DM_SINGLE),
                      ORVO_RET_SUCCESS);
            q.clear();
        }
        set_up = true;
        const orvo_return_et ret = points.at(k, [&] { return r.call(q); });
        const bool failed = points.lastFailed();
        const std::string text = q.error();
        if (!failed || ret == ORVO_RET_SUCCESS) {
            // Without a failure, or with one of an allocation the call does without.
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << text;
            EXPECT_EQ(differences(after, stateOf(q)), "") << "what the call leaves";
            EXPECT_EQ(differences(after_switch, switched(q)), "") << "the display switched";
            EXPECT_EQ(differences(after_decoding, decoded(q, *r.trace)), "") << "the new device's trace decoded";
            set_up = false;
            return !::testing::Test::HasFailure();
        }
        ++refused;
        const State now = stateOf(q);
        if (r.trace_file && now != before) {
            // Taken over, then its decoding ran out of memory: the file's configuration and
            // sources are in force, nothing is shown (as quenta_decode drops a decoding).
            EXPECT_EQ(ret, ORVO_RET_FUNCTION_FAILED);
            EXPECT_EQ(text, "Not enough memory for the decoded trace");
            EXPECT_EQ(q.get_num_msg(), 0);
            EXPECT_EQ(differences(after_decoding, decoded(q, *r.trace)), "") << "the file's trace decoded";
            set_up = false;
            return !::testing::Test::HasFailure();
        }
        // A file the runtime could not read for want of memory says so (one it could not open
        // for want of memory, or a trace record file, says that memory ran short).
        EXPECT_TRUE((ret == ORVO_RET_FUNCTION_FAILED && text == "Not enough memory") ||
                    (!r.trace_file && ret == ORVO_RET_ERROR_MCDSC_FILE && text == "Could not read .mcdsc file"))
            << ret << " " << text;
        EXPECT_EQ(differences(before, now), "") << "the library as before the call";
        EXPECT_EQ(differences(again, decoded(q, in.job.tc39)), "") << "the trace decoded again";
        return !::testing::Test::HasFailure();
    });
    // The failures reached the library.
    EXPECT_GT(refused, 0);
}

}  // namespace

TEST(ConfigurationMemory, RecordOrFileAfterADecodingRefusedChangesNothing)
{
    const Inputs& in = inputs();
    const Row rows[] = {
        // The decoding stays under the TC39x model while the new one is set up.
        {"a TC4Dx record after the decoding", false, record(in.tc4dx, 0), &in.a3g},
        {"a TC4Dx file after the decoding", false, configurationFile(in.tc4dx_file), &in.a3g},
        {"an RC1 record after the decoding", false, record(in.rc1, 0), &in.rc1_trace},
        // The decoding's own configuration: it stays bound to its model.
        {"the decoding's record", false, record(in.tc39, MHZ_160), &in.job.tc39},
    };
    for (const Row& r : rows) sweep(r);
}

// Nothing shown: the call binds the high-level decoder to the new model (a new one of another
// generation, or the same one anew).
TEST(ConfigurationMemory, RecordAfterTheClearRefusedChangesNothing)
{
    const Inputs& in = inputs();
    const Row rows[] = {
        {"a TC4Dx record after the clear", true, record(in.tc4dx, 0), &in.a3g},
        {"a TC39x record of a FIFO after the clear", true, record(in.tc39_fifo, MHZ_160), &in.job.tc39},
    };
    for (const Row& r : rows) sweep(r);
}

// A trace record file is read, checked and set up aside in the same way; once it has taken
// over, only its own decoding can still run out of memory, which drops that decoding. Files
// with symbols and code (text and binary trace) are loaded over the decoding: a load that
// copes shows every symbol and every instruction of the file.
TEST(ConfigurationMemory, TraceRecordFileRefusedChangesNothing)
{
    const Inputs& in = inputs();
    auto load = [](const std::string& path) {
        return [&path](const QuentaLib& q) { return q.mcds_file_load(path.c_str()); };
    };
    sweep({"a trace record file", false, load(in.mcds_file), &in.a3g, true});
    sweep({"a text trace record file with symbols and code", false, load(in.walk_text), &in.job.tc39, true});
    sweep({"a binary trace record file with symbols and code", false, load(in.walk_binary), &in.job.tc39, true});
}

// A save with symbols and code that runs short of memory writes nothing (the file stays as it
// was, and no other file is left beside it) and changes nothing; one that copes writes the file
// a save with plenty of memory writes.
TEST(ConfigurationMemory, TraceRecordFileSaveRefusedChangesNothing)
{
    const orvo_test::ScratchFolder folder("configuration_memory_save");
    const std::string path = folder / "saved.mcds";
    const std::string earlier = "a file the save may not touch unless it writes it whole\n";
    for (const int ascii : {1, 0}) {
        SCOPED_TRACE(ascii != 0 ? "text" : "binary");
        std::string written;
        {
            FreshQuenta fresh;
            const QuentaLib& f = fresh.lib();
            setUp(f, false);
            ASSERT_EQ(f.mcds_file_save(path.c_str(), 1, ascii), ORVO_RET_SUCCESS) << f.error();
            written = orvo_test::readFile(path);
        }
        ASSERT_NE(written.find(" main\n"), std::string::npos);
        FreshQuenta lib;
        const QuentaLib& q = lib.lib();
        setUp(q, false);
        State before = stateOf(q);
        const orvo_test::AllocationSweep sweep;
        long refused = 0;
        sweep.run([&](long k) {
            SCOPED_TRACE(k);
            orvo_test::writeFile(path, earlier);
            const orvo_return_et ret = sweep.at(k, [&] { return q.mcds_file_save(path.c_str(), 1, ascii); });
            const std::string text = q.error();
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.mcds"});
            if (ret == ORVO_RET_SUCCESS) {
                EXPECT_TRUE(orvo_test::readFile(path) == written) << "the file a save with plenty of memory writes";
                EXPECT_EQ(differences(before, stateOf(q)), "");
                return !::testing::Test::HasFailure();
            }
            ++refused;
            EXPECT_EQ(ret, ORVO_RET_FUNCTION_FAILED) << text;
            EXPECT_TRUE(orvo_test::readFile(path) == earlier) << "the file as it was";
            State now = stateOf(q);
            // A save with symbols and code that found its record incomplete says so again, and
            // writes nothing; everything else is as before.
            if (text != "Not enough memory") {
                EXPECT_EQ(now.saved_with_code, std::to_string(ORVO_RET_FUNCTION_FAILED) + " " + text + "\n");
                now.saved_with_code = before.saved_with_code;
            }
            EXPECT_EQ(differences(before, now), "") << "the library as before the save";
            if (text == "Not enough memory") {
                // Nothing of the decoding's record was lost: the next save writes the file.
                EXPECT_EQ(q.mcds_file_save(path.c_str(), 1, ascii), ORVO_RET_SUCCESS) << q.error();
                EXPECT_TRUE(orvo_test::readFile(path) == written);
            } else {
                // A row's lookup could not be recorded: the decoding says so until it is made again.
                EXPECT_EQ(text, "Not enough memory to keep the code the decoding used: decode again before saving "
                                "symbols and code");
                setUp(q, false);
                before = stateOf(q);
            }
            return !::testing::Test::HasFailure();
        });
        EXPECT_GT(refused, 0);
    }
}
