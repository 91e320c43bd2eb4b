// The guide's C blocks as the one program they make (docs/guide.md), linked with both libraries
// as a host links them and run: this file is the host's side (the device's memory, the record
// buffer, the register writes) around the guide's trace_session(), which configures a TC39x,
// reads the recording of the generated program, decodes it, saves it as a ".mcds" file and
// loads that; once on a generated recording, once on the TC39x recording of the example
// make_recording. The test build and the sanitizer build both run it, so a recipe that hands
// the library memory it frees too early fails here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow_program.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_decoder.h"
#include "pelra_api.h"
#include "tied_child.h"

// The guide's functions the test calls, and the ones the guide leaves to the host.
extern "C" {
int trace_session(const char* const* elf_names, int num_elf);
void summarise(void);
int configure_tc39x(void);
int configure_tc39x_as_the_json_example(void);
void write_device_word(uint32_t addr, uint32_t value);
uint32_t read_device_memory(uint32_t addr, void* buf, uint32_t num_bytes);
size_t read_record_buffer(uint8_t* buf, size_t max_bytes);
}

namespace {

// The device of the session: the words the host wrote into it, and the trace its record
// buffer holds after the recording.
struct Device {
    std::vector<orvo_test::Entry> writes;
    std::vector<uint8_t> record_buffer;
};

Device& device()
{
    static Device d;
    return d;
}

}  // namespace

extern "C" void write_device_word(uint32_t addr, uint32_t value) { device().writes.push_back({addr, value}); }

// The program is in its ELF file; the device's memory delivers nothing beyond it.
extern "C" uint32_t read_device_memory(uint32_t, void*, uint32_t) { return 0; }

extern "C" size_t read_record_buffer(uint8_t* buf, size_t max_bytes)
{
    const std::vector<uint8_t>& rb = device().record_buffer;
    const size_t n = std::min(max_bytes, rb.size());
    std::memcpy(buf, rb.data(), n);
    return n;
}

namespace {

// The line of output the guide quotes in backticks that starts with the words given.
std::string guideQuotedOutput(const std::string& start)
{
    std::ifstream in(ORVO_GUIDE_PATH);
    const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = guide.find("`" + start);
    const size_t end = at == std::string::npos ? at : guide.find('`', at + 1);
    if (end == std::string::npos) {
        ADD_FAILURE() << "the guide quotes no output \"" << start << "...\"";
        return start;
    }
    return guide.substr(at + 1, end - at - 1);
}

// Every shown message record of the library's decoding.
std::vector<quenta_msg_st> records()
{
    std::vector<quenta_msg_st> v(static_cast<size_t>(std::max(quenta_get_num_msg(), 0)));
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(quenta_get_msg(static_cast<int32_t>(i), &v[i]), static_cast<int32_t>(i));
    return v;
}

// A folder of its own as the working folder (the guide names its files relative to it), with
// the ELF file of the generated program and the JSON example the guide loads; the record
// buffer holds a walk of CPU0 through the program (a trace-memory image cut where the
// recording ends, not a whole KiB).
class GuideProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::path(ORVO_TEST_TMP_DIR) / ("guide_program_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(ORVO_EXAMPLE_JSON, dir_ / "tc39x_trace.json");
        std::filesystem::current_path(dir_);

        const flowgen::Program program = flowgen::ProgramBuilder(2024).build();
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.walk(300);
        device() = Device{};
        w.finish(device().record_buffer);
        program.code.write_elf_to("recording.elf");
    }
    void TearDown() override
    {
        quenta_elf_file_unload_all();
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path home_, dir_;
};

TEST_F(GuideProgram, SessionSavesAndReloadsWhatItDecoded)
{
    const char* const elf_names[] = {"recording.elf"};
    ::testing::internal::CaptureStdout();
    const int session = trace_session(elf_names, 1);
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(session, 0) << printed;
    // The summary, the listing and the queries of the program's main function printed; the
    // data address's line is the one the guide quotes.
    for (const std::string& line :
         {std::string("1000 CPU0 ran 0x80000000 to "), std::string("IP CALL    8000"),
          std::string("\nmain: 0x80000000 to 0x8000"), std::string("\n  0x80000002 is in main, 0x80000000 + "),
          "\n  " + guideQuotedOutput("0xD0000100 of CPU0 is in ") + "\n",
          std::string(" messages, 0 problems, 0 of them warnings\n")})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    // What the library holds now came from the saved file.
    const std::vector<quenta_msg_st> reloaded = records();

    // The words written into the device: the start sequence, then the cleanup sequence.
    ASSERT_EQ(configure_tc39x(), 0);
    const orvo_mcdsc_st* hot = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    ASSERT_EQ(pelra_get_mcdsconfig(ORVO_CRSV_HOT, &hot, &cleanup), ORVO_RET_SUCCESS);
    std::vector<orvo_test::Entry> want_writes = orvo_test::entries(hot);
    for (const orvo_test::Entry& e : orvo_test::entries(cleanup)) want_writes.push_back(e);
    EXPECT_EQ(device().writes, want_writes);

    // The same recording decoded from its files here: the reload gives the same messages.
    std::vector<uint8_t> trace = device().record_buffer;
    trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
    ASSERT_EQ(quenta_set_mcdsconfig_with_file("recording.mcdsc"), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(quenta_elf_file_load("recording.elf", 0), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(quenta_decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << quenta_get_error();
    const std::vector<quenta_msg_st> direct = records();
    ASSERT_GT(direct.size(), 100u);
    ASSERT_EQ(reloaded.size(), direct.size());
    // summarise() keeps the counter's pointer from its first call: it holds over a
    // configuration of another generation (the sanitizer build checks the read), which leaves
    // the decoding as it was; quenta_clear empties the listing and a save still writes the
    // last trace.
    const std::string count = std::to_string(direct.size()) + " messages, 0 problems, 0 of them warnings\n";
    auto summary = [] {
        ::testing::internal::CaptureStdout();
        summarise();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    };
    EXPECT_NE(summary().find(count), std::string::npos);
    ASSERT_EQ(pelra_init(MKDT_DEVICE_TYPE_TC4DX), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st* tc4dx = nullptr;
    ASSERT_EQ(pelra_get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &tc4dx, nullptr), ORVO_RET_SUCCESS);
    ASSERT_EQ(quenta_set_mcdsconfig(tc4dx, 0), ORVO_RET_SUCCESS) << quenta_get_error();
    EXPECT_NE(summary().find(count), std::string::npos) << "the decoding stays under a new configuration";
    quenta_clear();
    EXPECT_EQ(summary(), "0 messages, 0 problems, 0 of them warnings\n");
    ASSERT_EQ(quenta_mcds_file_save("after_clear.mcds", 1, 0), ORVO_RET_SUCCESS) << quenta_get_error();
    ASSERT_EQ(quenta_mcds_file_load("after_clear.mcds"), ORVO_RET_SUCCESS) << quenta_get_error();
    EXPECT_EQ(quenta_get_num_msg(), static_cast<int32_t>(direct.size()));
    for (size_t i = 0; i < direct.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(reloaded[i].msg_type, direct[i].msg_type);
        EXPECT_EQ(reloaded[i].opoint, direct[i].opoint);
        EXPECT_EQ(reloaded[i].time_r, direct[i].time_r);
        if (direct[i].msg_type == MCTRL_MT_PTU && direct[i].mt_ptu.subtype == MCTRL_MSTP_SEQUENCE) {
            EXPECT_EQ(reloaded[i].mt_ptu.mstp_sequence.first, direct[i].mt_ptu.mstp_sequence.first);
            EXPECT_EQ(reloaded[i].mt_ptu.mstp_sequence.last, direct[i].mt_ptu.mstp_sequence.last);
        }
    }
}

#ifdef ORVO_MAKE_RECORDING
// The guide's whole job takes the TC39x recording of the example make_recording: the example
// recorded into the record buffer the job configures (configure_tc39x()), with the same time
// stamps, and the job decodes it, lists it, saves it and loads the saved file.
TEST_F(GuideProgram, WholeJobTakesTheExampleRecording)
{
    const std::string make = "exec " + std::string(ORVO_MAKE_RECORDING) + " example > make_recording.out";
    ASSERT_EQ(orvo_test::run_tied(make), 0) << make;
    std::ifstream in("example/recording.trace", std::ios::binary);
    device().record_buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(device().record_buffer.empty());

    const char* const elf_names[] = {"example/recording.elf"};
    ::testing::internal::CaptureStdout();
    const int session = trace_session(elf_names, 1);
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(session, 0) << printed;
    EXPECT_NE(printed.find("1000 CPU0 ran 0x80000000 to "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" messages, 0 problems, 0 of them warnings\n"), std::string::npos) << printed;

    // The example's configuration and the one the job wrote: the same record buffer and time
    // stamps.
    auto recorded_as = [](const char* mcdsc, mctrl_recbuf_ctrl_st* recbuf, mctrl_time_et* time) {
        ASSERT_EQ(pelra_load_mcdsc_file(mcdsc), ORVO_RET_SUCCESS) << mcdsc << ": " << pelra_get_error();
        ASSERT_EQ(pelra_get_recbuf(recbuf), ORVO_RET_SUCCESS) << pelra_get_error();
        ASSERT_EQ(pelra_get_mcx_time(time), ORVO_RET_SUCCESS) << pelra_get_error();
    };
    mctrl_recbuf_ctrl_st example{}, job{};
    mctrl_time_et example_time{}, job_time{};
    recorded_as("example/recording.mcdsc", &example, &example_time);
    recorded_as("recording.mcdsc", &job, &job_time);
    EXPECT_EQ(example.mctrl_recbuf, job.mctrl_recbuf);
    EXPECT_EQ(example.mem_type, job.mem_type);
    EXPECT_EQ(example.addr_kb_start, job.addr_kb_start);
    EXPECT_EQ(example.size_kb, job.size_kb);
    EXPECT_EQ(example.mctrl_tritra, job.mctrl_tritra);
    EXPECT_EQ(example_time, job_time);
}
#endif

// The guide says in calls what the JSON example configures: the snippet's configuration and
// what the loader adds for every document. The two give the same write sequences.
TEST_F(GuideProgram, JsonExampleIsTheSnippetAndTheLoadersAdditions)
{
    // The registers of a start variant in the order the host writes them.
    auto writes = [](orvo_crsv_et crsv) {
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(pelra_get_mcdsconfig(crsv, &r, nullptr), ORVO_RET_SUCCESS) << pelra_get_error();
        return orvo_test::entries(r);
    };
    for (const orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_NO_FRILLS}) {
        SCOPED_TRACE(crsv);
        ASSERT_EQ(configure_tc39x_as_the_json_example(), 0);
        const auto in_calls = writes(crsv);
        ASSERT_EQ(pelra_load_json_file("tc39x_trace.json"), ORVO_RET_SUCCESS) << pelra_get_error();
        EXPECT_EQ(writes(crsv), in_calls);
    }
}

}  // namespace
