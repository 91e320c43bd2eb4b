// The decoder interface as a host sees it: libquenta.so loaded with dlopen (a host written in
// C, and the C++ tests), configuration records made by libpelra.so, trace made by the test
// encoder and the test block writer.
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>
#include <vector>

#include "damaged_mcdsc.h"
#include "decoder_api_util.h"
#include "endless_input.h"
#include "quenta_host.h"
#include "record_writer.h"
#include "round_trip_api.h"
#include "trace_block_writer.h"

using namespace dapi;

namespace {

// The devices that record into their trace memory, and the size of a random stream of each.
struct MemoryDevice {
    const char* what;
    uint32_t device;
    Gen gen;
    int elements;
};
// The miniMCDS records into its 8 KiB trace RAM.
const MemoryDevice kMemoryDevices[] = {
    {"first generation", cfgtest::TC27X, Gen::A1G, 3000},
    {"second generation", cfgtest::TC39X_B, Gen::A2G, 3000},
    {"second-generation miniMCDS", TC38X, Gen::A2G, 1500},
};

// Decodes a trace under a record in RAW mode and answers the message count (-1 on failure).
int32_t rawCount(const orvo_mcdsc_st& rec, const Trace& t)
{
    const Quenta& q = api();
    if (q.set_mcdsconfig(&rec, 0) != ORVO_RET_SUCCESS) return -1;
    if (q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW) != ORVO_RET_SUCCESS) return -1;
    return q.get_num_msg();
}

// Every shown message's record and row without the raw view, which names where its bytes lie
// in the trace (blocks hold a qualifier line behind every 31 trace lines).
std::vector<std::string> decodedRows(const Quenta& q)
{
    std::vector<std::string> v;
    const int32_t n = q.get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi) {
        quenta_msg_st mb;
        std::memset(&mb, 0, sizeof mb);
        const int32_t got = q.get_msg(mi, &mb);
        v.push_back("record " + std::to_string(got) + " " + orvo_test::hexBytes(&mb, sizeof mb));
        quenta_msg_str_st ms;
        q.get_msg_str(&mb, QUENTA_MSO_BSCMA, 2048, &ms);
        std::string row = "row";
        for (const char* t : orvo_test::msgStrTexts(ms)) row += std::string("|") + (t != nullptr ? t : "(null)");
        v.push_back(row);
    }
    return v;
}

}  // namespace

TEST(DecoderHostC, EveryGenerationDecodesToTheEncoderRecordCount)
{
    ASSERT_TRUE(qhost_open(ORVO_QUENTA_PATH));
    EXPECT_EQ(qhost_lib_init(4), ORVO_RET_SUCCESS);
    for (const MemoryDevice& r : kMemoryDevices) {
        SCOPED_TRACE(r.what);
        const orvo_mcdsc_st rec = record(r.device);
        const Trace t = encoded(r.gen, 17, r.elements);
        ASSERT_GT(t.kb(), 1u);
        int32_t n = -1;
        EXPECT_EQ(qhost_decode(&rec, 0, t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW, &n), ORVO_RET_SUCCESS)
            << qhost_error();
        EXPECT_EQ(n, static_cast<int32_t>(t.records));
        EXPECT_EQ(qhost_error(), nullptr);
        // Warnings only (instruction messages without code to explain them).
        EXPECT_EQ(qhost_error_sum(), qhost_warning_sum());
    }
    // A second-generation device has one MCDS instance: its stream in blocks decodes, blocks of
    // two trace sources are refused (the decoding before stays, the configuration set again
    // leaves it).
    {
        SCOPED_TRACE("blocks");
        const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
        const Trace t = encoded(Gen::A2G, 5, 2500);
        blockw::Writer w, two;
        w.streams(t.bytes, nullptr, 31, 0xFFFFFFFFu);
        two.streams(t.bytes, &t.bytes, 5);
        int32_t n = -1;
        EXPECT_EQ(qhost_decode(&rec, 0, w.out.data(), w.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_RAW, &n),
                  ORVO_RET_SUCCESS)
            << qhost_error();
        EXPECT_EQ(n, static_cast<int32_t>(t.records));
        EXPECT_EQ(qhost_decode(&rec, 0, two.out.data(), two.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_RAW, &n),
                  ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(n, static_cast<int32_t>(t.records));
    }
    // A ".mcdsc" file that libpelra saved.
    {
        SCOPED_TRACE(".mcdsc file");
        (void)record(cfgtest::TC27X);
        const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/host_tc27x.mcdsc";
        ASSERT_EQ(cfgtest::api().save_mcdsc_file(ORVO_CRSV_NO_FRILLS, path.c_str()), ORVO_RET_SUCCESS);
        EXPECT_EQ(qhost_set_config_file(path.c_str()), ORVO_RET_SUCCESS) << qhost_error();
        const Trace t = encoded(Gen::A1G, 19, 2000);
        int32_t n = -1;
        EXPECT_EQ(qhost_decode(nullptr, 0, t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW, &n), ORVO_RET_SUCCESS);
        EXPECT_EQ(n, static_cast<int32_t>(t.records));
    }
    // Third generation: two MCDS instances write their lines into the blocks in turn.
    struct BlockRow {
        const char* what;
        uint32_t device;
        Gen gen;
    };
    const BlockRow block_rows[] = {
        {"third generation", TC49X, Gen::A3G},
        {"TC49aa A-step", TC49AA_A, Gen::TC49A},
    };
    for (const BlockRow& r : block_rows) {
        SCOPED_TRACE(r.what);
        const orvo_mcdsc_st rec = record(r.device);
        const Trace t0 = encoded(r.gen, 7, 2000);
        const Trace t1 = encoded(r.gen, 8, 1500);
        blockw::Writer w;
        w.streams(t0.bytes, &t1.bytes, 3);
        int32_t n = -1;
        EXPECT_EQ(qhost_decode(&rec, 0, w.out.data(), w.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_RAW, &n),
                  ORVO_RET_SUCCESS)
            << qhost_error();
        EXPECT_EQ(n, static_cast<int32_t>(t0.records + t1.records));
    }
    // RC1: a record (pelra_init refuses the device), one MCDS instance.
    {
        SCOPED_TRACE("RC1B3");
        const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, 0x00333083, {{0xFA101010, 2}});
        const Trace t = encoded(Gen::RC1, 9, 2000);
        blockw::Writer w;
        w.streams(t.bytes);
        int32_t n = -1;
        EXPECT_EQ(qhost_decode(&rec, 0, w.out.data(), w.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_RAW, &n),
                  ORVO_RET_SUCCESS)
            << qhost_error();
        EXPECT_EQ(n, static_cast<int32_t>(t.records));
    }
    qhost_clear();
    qhost_close();
}

TEST(DecoderApi, ThirdGenerationTraceComesInBlocks)
{
    const Quenta& q = api();
    const orvo_mcdsc_st stop = record(TC49X);
    ASSERT_EQ(q.set_mcdsconfig(&stop, 0), ORVO_RET_SUCCESS) << q.error();
    static uint8_t idle[4096];
    EXPECT_EQ(q.decode(idle, 4, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(q.error(),
              "Trace data in the trace-memory layout (MCTRL_TDF_TDR) not supported for a device with trace blocks");

    // Blocks of a wrapped recording need a circular buffer in RAM.
    blockw::Writer w;
    const uint8_t quals[31] = {blockw::q(2, 0)};
    for (uint16_t c : {6, 7, 4, 5}) {
        w.counter = c;
        w.block(quals);
    }
    EXPECT_EQ(q.decode(w.out.data(), 4, MCTRL_TDF_MTSC, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    mctrl_recbuf_ctrl_st circ = recbuf(MCTRL_RECBUF_CIRCULAR, 32);
    circ.mem_type = MCTRL_RECBUF_RAM;
    circ.base_addr = 0x90040000;
    const orvo_mcdsc_st ram = record(TC49X, &circ);
    ASSERT_EQ(q.set_mcdsconfig(&ram, 0), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.decode(w.out.data(), 4, MCTRL_TDF_MTSC, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
}

// The devices that record into their trace memory (first and second generation, the miniMCDS)
// have one MCDS instance. Their own stream packed into blocks (trace source 0 on every line)
// decodes to the rows of the memory layout, and a file saved from it ("START_OF_MTSC") loads
// to them. Blocks that name another trace source, a recording of a device with two instances
// or a single line of source 1, are refused, and the decoding before, its rows and its trace
// for a save, stays.
TEST(DecoderApi, TraceBlocksOfATraceSourceTheDeviceLacksAreRefused)
{
    const Quenta& q = api();
    const Trace a3g0 = encoded(Gen::A3G, 7, 2000);
    const Trace a3g1 = encoded(Gen::A3G, 8, 1500);
    blockw::Writer third;
    third.streams(a3g0.bytes, &a3g1.bytes, 3);
    const char* const refused = "Trace blocks name a trace source the device does not have";
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_own_blocks.mcds";
    for (const MemoryDevice& r : kMemoryDevices) {
        SCOPED_TRACE(r.what);
        const orvo_mcdsc_st rec = record(r.device);
        ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
        const Trace own = encoded(r.gen, 3, r.elements);
        ASSERT_EQ(q.decode(own.bytes.data(), own.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> memory_rows = decodedRows(q);
        ASSERT_GT(memory_rows.size(), 0u);

        // The own stream in one paragraph of blocks.
        blockw::Writer own_blocks;
        own_blocks.streams(own.bytes, nullptr, 31, 0xFFFFFFFFu);
        ASSERT_EQ(q.decode(own_blocks.out.data(), own_blocks.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE),
                  ORVO_RET_SUCCESS)
            << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        EXPECT_EQ(rtapi::differences(memory_rows, decodedRows(q)), "");
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, 1), ORVO_RET_SUCCESS) << q.error();
        EXPECT_NE(orvo_test::readFile(path).find("\nSTART_OF_MTSC\n"), std::string::npos);
        {
            rtapi::FreshQuenta fresh;
            EXPECT_EQ(fresh.lib().mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << fresh.lib().error();
            EXPECT_EQ(rtapi::differences(before, rtapi::decodingView(fresh.lib())), "");
        }

        blockw::Writer one_line = own_blocks;
        uint8_t& qualifiers = one_line.out[blockw::LINES * blockw::LINE];  // lines 0 and 1 of block 0
        qualifiers = static_cast<uint8_t>((qualifiers & 0x0F) | (blockw::q(1, 1) << 4));
        for (const blockw::Writer* w : {&third, &one_line}) {
            for (const quenta_decoding_mode_et mode : {QUENTA_DM_SINGLE, QUENTA_DM_RAW}) {
                EXPECT_EQ(q.decode(w->out.data(), w->num_blocks(), MCTRL_TDF_MTSC, mode),
                          ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
                EXPECT_EQ(q.error(), refused);
                EXPECT_EQ(rtapi::differences(before, rtapi::decodingView(q)), "");
            }
        }
        // The trace a save writes is still the decoding's.
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, 1), ORVO_RET_SUCCESS) << q.error();
        EXPECT_NE(orvo_test::readFile(path).find("\nSTART_OF_MTSC\n"), std::string::npos);
        std::remove(path.c_str());
    }
}

TEST(DecoderApi, VersionAndInterfaceCheck)
{
    const Quenta& q = api();
    const orvo_version_st* v = q.lib_version();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->v.major, 4);
    EXPECT_EQ(v->v.minor, 1);
    EXPECT_EQ(v->v.patch, 2);
    EXPECT_EQ(q.lib_init(3), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(q.error(), "Requested lib version not supported by lib implementation");
    EXPECT_EQ(q.get_num_msg(), q.get_num_msg());  // other functions still work
    EXPECT_EQ(q.lib_init(4), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_error(), nullptr);
}

TEST(DecoderApi, ContinuedPiecesAddUpToTheWholeRecording)
{
    const Quenta& q = api();
    const mctrl_recbuf_ctrl_st fifo = recbuf(MCTRL_RECBUF_FIFO_IFTG);
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B, &fifo);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    // Continued decoding shows messages in smart display, which looks at neighbouring
    // messages for most kinds; time stamps and bus data are judged each on its own, so the
    // pieces show what the whole shows.
    const Trace t = encoded(Gen::A2G, 99, 40000, false, {"TSU_MCX", "DTU_SPB"});
    ASSERT_GT(t.kb(), 20u);

    q.clear();
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_CONT), ORVO_RET_SUCCESS) << q.error();
    const int32_t whole = q.get_num_msg();
    EXPECT_EQ(whole, static_cast<int32_t>(t.shown));

    // Pieces of odd sizes: messages cut at a piece end are completed by the next piece.
    q.clear();
    const uint32_t sizes[] = {3, 1, 7, 2, 5};
    uint32_t at = 0, k = 0;
    int32_t sum = 0;
    while (at < t.kb()) {
        const uint32_t n = std::min(sizes[k++ % 5], t.kb() - at);
        ASSERT_EQ(q.decode(t.bytes.data() + at * 1024, n, MCTRL_TDF_TDR, QUENTA_DM_CONT), ORVO_RET_SUCCESS)
            << q.error();
        sum += q.get_num_msg();
        at += n;
    }
    EXPECT_EQ(sum, whole);
}

TEST(DecoderApi, CorruptTraceKeepsTheMessagesBeforeIt)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    Trace t = encoded(Gen::A2G, 3, 200, false);
    // A long form whose length is no multiple of 4 follows the stream at a byte border.
    t.bytes.resize(t.bytes.size() + 1024, 0);
    t.bytes[t.stream_bytes + 1] = 0x5F;
    EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_EQ(q.error(), CORRUPT_TRACE);
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
}

TEST(DecoderApi, RefusedCallsChangeNothing)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec1g = record(cfgtest::TC27X);
    const Trace t1g = encoded(Gen::A1G, 11, 800);
    const int32_t before = rawCount(rec1g, t1g);
    ASSERT_EQ(before, static_cast<int32_t>(t1g.records));

    orvo_mcdsc_st too_many = rec1g;
    too_many.hdr.num_reg = 1501;
    orvo_mcdsc_st a_step = record(cfgtest::TC39X_B);
    a_step.hdr.device_type = 0x10205083;
    orvo_mcdsc_st no_backend = rec1g;
    no_backend.hdr.device_type = 0x00218083;  // TC41x: no trace unit
    const orvo_mcdsc_st good2g = record(cfgtest::TC39X_B);
    const mctrl_recbuf_ctrl_st circ = recbuf(MCTRL_RECBUF_CIRCULAR, 16);
    const orvo_mcdsc_st circular16k = record(cfgtest::TC39X_B, &circ);

    struct SetRow {
        const char* what;
        const orvo_mcdsc_st* rec;
        float frequency;
        orvo_return_et code;
        const char* text;  // null: any text
    };
    const SetRow set_rows[] = {
        {"null record", nullptr, 0, ORVO_RET_FUNCTION_USED_WRONGLY, "Null pointer argument not allowed"},
        {"too many registers", &too_many, 0, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"A-step", &a_step, 0, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "TC39x A-step not supported anymore by this library version"},
        {"device without trace unit", &no_backend, 0, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Device not supported"},
        {"frequency 5 MHz", &good2g, 5e6f, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "MCDS frequency must be 0 or above 10 MHz"},
        {"frequency 10 MHz", &good2g, 1e7f, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "MCDS frequency must be 0 or above 10 MHz"},
        {"negative frequency", &good2g, -1e8f, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "MCDS frequency must be 0 or above 10 MHz"},
        {"frequency NaN", &good2g, std::nanf(""), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "MCDS frequency must be 0 or above 10 MHz"},
    };
    for (const SetRow& r : set_rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(q.set_mcdsconfig(r.rec, r.frequency), r.code);
        ASSERT_NE(q.get_error(), nullptr);
        if (r.text != nullptr) {
            EXPECT_EQ(q.error(), r.text);
        }
        EXPECT_EQ(q.get_num_msg(), before);
        // Still the first-generation configuration.
        ASSERT_EQ(q.decode(t1g.bytes.data(), t1g.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
        EXPECT_EQ(q.get_num_msg(), before);
    }

    static uint8_t small[1024];
    struct DecodeRow {
        const char* what;
        const uint8_t* data;
        uint32_t kb;
        mctrl_trace_data_format_et tdf;
        quenta_decoding_mode_et mode;
        orvo_return_et code;
        const char* text;
    };
    const auto bad_mode = static_cast<quenta_decoding_mode_et>(7);
    const DecodeRow decode_rows[] = {
        {"no data, continued", nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_CONT, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"no data, unknown mode", nullptr, 0, MCTRL_TDF_KEEP, bad_mode, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"data with KEEP", small, 1, MCTRL_TDF_KEEP, QUENTA_DM_RAW, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"format ERR", small, 1, MCTRL_TDF_ERR, QUENTA_DM_RAW, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"null data", nullptr, 1, MCTRL_TDF_TDR, QUENTA_DM_RAW, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Null pointer argument not allowed"},
        {"null blocks", nullptr, 1, MCTRL_TDF_MTSC, QUENTA_DM_SINGLE, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Null pointer argument not allowed"},
        {"size 0", small, 0, MCTRL_TDF_TDR, QUENTA_DM_RAW, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"unknown mode", small, 1, MCTRL_TDF_TDR, bad_mode, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"over 20 MiB", small, 20481, MCTRL_TDF_TDR, QUENTA_DM_RAW, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Maximum trace_size_kb is 20480 (20MB)"},
        {"continued without FIFO", small, 1, MCTRL_TDF_TDR, QUENTA_DM_CONT, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, nullptr},
        {"blocks continued without FIFO", small, 1, MCTRL_TDF_MTSC, QUENTA_DM_CONT, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         nullptr},
    };
    ASSERT_EQ(rawCount(rec1g, t1g), before);
    for (const DecodeRow& r : decode_rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(q.decode(r.data, r.kb, r.tdf, r.mode), r.code);
        ASSERT_NE(q.get_error(), nullptr);
        if (r.text != nullptr) {
            EXPECT_EQ(q.error(), r.text);
        }
        EXPECT_EQ(q.get_num_msg(), before);
    }

    // A circular buffer of 16 KiB cannot hold 17 KiB of trace.
    ASSERT_EQ(q.set_mcdsconfig(&circular16k, 0), ORVO_RET_SUCCESS);
    static uint8_t idle[17 * 1024];
    EXPECT_EQ(q.decode(idle, 17, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(q.error(), "More trace data than the circular record buffer holds");
    EXPECT_EQ(q.decode(idle, 16, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
}

TEST(DecoderApi, ConfigurationFiles)
{
    const Quenta& q = api();
    const std::string dir = ORVO_TEST_TMP_DIR;
    auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    };
    const std::string regs = "\nFA010004 12000000 MCDS_OCS\n";
    const std::string with_5mhz = write("f5.mcdsc", "McdsDeviceUsed=0x20205083  (TC39x)\nMcdsFrequencyMHz=5.0\n" + regs);
    const std::string no_device = write("nodev.mcdsc", "McdsToolUsed=\"x\"\n" + regs);
    const std::string no_regs = write("noregs.mcdsc", "McdsDeviceUsed=0x20205083  (TC39x)\n\n");
    const std::string a_step = write("astep.mcdsc", "McdsDeviceUsed=0x10205083  (TC39x)\n" + regs);
    const std::string wide_device = write("wide_device.mcdsc", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x120205083\n" + regs);
    const std::string wide_value = write("wide_value.mcdsc", "McdsDeviceUsed=0x20205083\n" + regs + "FA010008 112000000\n");
    const std::string letter_value = write("letter_value.mcdsc", "McdsDeviceUsed=0x20205083\n" + regs + "FA010008 1200000G\n");
    const std::string head = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n";
    // Endless input (each pipe is read once).
    orvo_test::EndlessPipe other_tool(dir + "/" + std::to_string(getpid()) + "_other_tool.mcdsc", head, "# x\n");
    orvo_test::EndlessPipe one_line(dir + "/" + std::to_string(getpid()) + "_one_line.mcdsc", head + regs, "x");
    orvo_test::EndlessPipe reg_lines(dir + "/" + std::to_string(getpid()) + "_reg_lines.mcdsc", head,
                                     "FA010004 12000000 MCDS_OCS\n");
    ASSERT_TRUE(other_tool.ready() && one_line.ready() && reg_lines.ready());
    const char* const too_large = "MCDS config file larger than 1048576 bytes";

    const orvo_mcdsc_st rec1g = record(cfgtest::TC27X);
    const Trace t1g = encoded(Gen::A1G, 23, 800);
    const int32_t before = rawCount(rec1g, t1g);
    ASSERT_EQ(before, static_cast<int32_t>(t1g.records));
    struct Row {
        const char* what;
        std::string path;
        orvo_return_et code;
        const char* text;
    };
    const Row rows[] = {
        {"missing file", dir + "/no_such.mcdsc", ORVO_RET_ERROR_MCDSC_FILE, "Could not open .mcdsc file"},
        {"no device", no_device, ORVO_RET_ERROR_MCDSC_FILE, "McdsDeviceUsed is not defined in MCDS config file"},
        {"no registers", no_regs, ORVO_RET_ERROR_MCDSC_FILE, "No registers found in MCDS config file"},
        {"A-step", a_step, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "TC39x A-step not supported anymore by this library version"},
        // Loaded as the generic second-generation device before.
        {"device type of nine digits", wide_device, ORVO_RET_ERROR_MCDSC_FILE,
         "McdsDeviceUsed wider than 32 bits in line 2 of MCDS config file"},
        {"register value of nine digits", wide_value, ORVO_RET_ERROR_MCDSC_FILE,
         "Register value wider than 32 bits in line 4 of MCDS config file"},
        // Loaded with the value 0x01200000 before.
        {"register value running into a letter", letter_value, ORVO_RET_ERROR_MCDSC_FILE,
         "Register value not a hexadecimal number in line 4 of MCDS config file"},
        {"a folder", dir, ORVO_RET_ERROR_MCDSC_FILE, "Could not read .mcdsc file"},
        // Endless input was read for ever.
        {"/dev/zero", "/dev/zero", ORVO_RET_ERROR_MCDSC_FILE, "NUL byte in line 1 of MCDS config file"},
        {"endless pipe of lines of another tool", other_tool.path(), ORVO_RET_ERROR_MCDSC_FILE, too_large},
        {"endless pipe of one line", one_line.path(), ORVO_RET_ERROR_MCDSC_FILE, too_large},
        {"endless pipe of register lines", reg_lines.path(), ORVO_RET_ERROR_MCDSC_FILE,
         "More than 1499 register lines in line 1503 of MCDS config file"},
    };
    // The damaged files both libraries refuse with the same texts.
    const std::vector<orvo_test::DamagedMcdsc> damaged = orvo_test::damagedMcdscFiles();
    std::vector<Row> all(std::begin(rows), std::end(rows));
    for (const orvo_test::DamagedMcdsc& d : damaged)
        all.push_back({d.what, write(std::string("damaged_") + std::to_string(all.size()) + ".mcdsc", d.text),
                       ORVO_RET_ERROR_MCDSC_FILE, d.refusal.c_str()});
    for (const Row& r : all) {
        SCOPED_TRACE(r.what);
        orvo_test::NoHang guard(60, r.what);
        EXPECT_EQ(q.set_mcdsconfig_with_file(r.path.c_str()), r.code);
        EXPECT_EQ(q.error(), r.text);
        EXPECT_EQ(q.get_num_msg(), before);
        ASSERT_EQ(q.decode(t1g.bytes.data(), t1g.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
        EXPECT_EQ(q.get_num_msg(), before);
    }
    // What an editor or another tool adds around the writer's lines loads.
    for (const orvo_test::EditedMcdsc& e : orvo_test::editedMcdscFiles()) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(q.set_mcdsconfig_with_file(write("edited.mcdsc", e.text).c_str()), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(q.get_num_msg(), before);
    }
    ASSERT_EQ(q.set_mcdsconfig(&rec1g, 0), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.set_mcdsconfig_with_file(nullptr), ORVO_RET_FUNCTION_USED_WRONGLY);
    // A frequency the configuration cannot take is not given. The decoding before stays until
    // the next one.
    EXPECT_EQ(q.set_mcdsconfig_with_file(with_5mhz.c_str()), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), before);
    EXPECT_EQ(q.get_error(), nullptr);
}

// quenta_set_mcdsconfig_with_file opens a named pipe as any reader does: it waits for the
// writer and takes what it writes; an anonymous pipe gives what the file gives.
TEST(DecoderApi, ConfigurationFileThroughPipes)
{
    const Quenta& q = api();
    const std::string dir = ORVO_TEST_TMP_DIR;
    const std::string text = "McdsDevice=TC2XX_ED\nMcdsDeviceUsed=0x001DA083  (TC27x)\n\nF90E8004 12000000 MCDS_OCS\n"
                             "F90E8014 08888E80 MCDS_MUX\n";
    const std::string file = dir + "/" + std::to_string(getpid()) + "_pipes.mcdsc";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    const Trace t = encoded(Gen::A1G, 29, 900);
    const orvo_mcdsc_st other = record(cfgtest::TC39X_B);
    auto decodedUnder = [&](const std::string& path) {
        EXPECT_EQ(q.set_mcdsconfig(&other, 0), ORVO_RET_SUCCESS) << q.error();
        orvo_test::NoHang guard(60, path.c_str());
        EXPECT_EQ(q.set_mcdsconfig_with_file(path.c_str()), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
        return q.get_num_msg();
    };
    const int32_t from_file = decodedUnder(file);
    ASSERT_GT(from_file, 0);
    {
        orvo_test::LateWriterPipe pipe(dir + "/" + std::to_string(getpid()) + "_late.mcdsc", text, 300);
        ASSERT_TRUE(pipe.ready());
        EXPECT_EQ(decodedUnder(pipe.path()), from_file);
    }
    {
        orvo_test::PipedText piped(text);
        ASSERT_TRUE(piped.ready());
        EXPECT_EQ(decodedUnder(piped.path()), from_file);
    }
    std::remove(file.c_str());
}

// A configuration set after a decoding leaves the decoding as it was decoded until the next
// one; showing it another way would mean analysing it under the new configuration, which is
// refused with a text. The next decoding decodes under the new configuration.
TEST(DecoderApi, AcceptedConfigurationKeepsTheDecoding)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    const Trace t = encoded(Gen::A2G, 8, 500);
    ASSERT_EQ(rawCount(rec, t), static_cast<int32_t>(t.records));
    ASSERT_EQ(q.set_mcdsconfig(&rec, 1.6e8f), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(q.error(), "Configuration set since the decoding: decode again to show the trace another way");
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    // Nothing shown: the new configuration takes over at once.
    q.clear();
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_num_msg(), 0);
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_num_msg(), 0);
}

TEST(DecoderApi, DisplaySwitchWithoutNewData)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    const Trace t = encoded(Gen::A2G, 21, 600);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);
    const int32_t smart = q.get_num_msg();
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_num_msg(), smart);
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    q.clear();
    EXPECT_EQ(q.get_num_msg(), 0);
    EXPECT_EQ(q.get_error(), nullptr);
}

namespace {

uint32_t g_device_type = 0;
uint32_t cbType() { return g_device_type; }
mcd_bool_t cbSuspended() { return 0; }
mcd_bool_t cbPorst() { return 0; }
mcd_bool_t cbRead(uint32_t, void*, uint32_t, uint32_t* ok)
{
    *ok = 0;
    return 0;
}

}  // namespace

// A device callback whose device is another than the configuration's refuses decoding; without
// a device (no record, an unusable one, a device that reports no type) the decoder goes on with
// the configuration's device, also after a device of another type was set.
TEST(DecoderApi, DeviceCallbackOfAnotherDeviceRefusesDecoding)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    const Trace t = encoded(Gen::A2G, 12, 400);
    const int32_t before = rawCount(rec, t);
    ASSERT_EQ(before, static_cast<int32_t>(t.records));

    const quenta_device_callback_st cb = {"test", cbType, cbSuspended, cbPorst, cbRead};
    quenta_device_callback_st half = cb;
    half.read_block = nullptr;
    struct Row {
        const char* what;
        uint32_t device;
        const quenta_device_callback_st* cb;
        bool decodes;
    };
    const Row rows[] = {
        {"same device", cfgtest::TC39X_B, &cb, true},
        {"another device", cfgtest::TC27X, &cb, false},
        {"no device connected", 0, &cb, true},
        {"no record", cfgtest::TC39X_B, nullptr, true},
        {"record with a null function", cfgtest::TC39X_B, &half, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_device_type = r.device;
        ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
        ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, r.cb);
        const orvo_return_et ret = q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW);
        if (r.decodes) {
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << q.error();
        } else {
            EXPECT_EQ(ret, ORVO_RET_FUNCTION_USED_WRONGLY);
            EXPECT_EQ(q.error(), "Device type of device callback and configuration differ");
            // A display switch would analyse again: refused the same way.
            EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE), ORVO_RET_FUNCTION_USED_WRONGLY);
        }
        EXPECT_EQ(q.get_num_msg(), before);
    }
    // The device of another type disconnected: decoding and a display switch go on.
    g_device_type = cfgtest::TC27X;
    q.set_device_callback(MCTRL_RCFD_ALWAYS, &cb);
    EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_FUNCTION_USED_WRONGLY);
    q.set_device_callback(MCTRL_RCFD_NEVER, nullptr);
    EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), before);
    EXPECT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    // An option outside the set changes nothing: the device model keeps the configured device.
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    g_device_type = cfgtest::TC27X;
    q.set_device_callback(static_cast<mctrl_rcfd_et>(9), &cb);
    EXPECT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
}

TEST(DecoderApi, ElfFileErrors)
{
    const Quenta& q = api();
    EXPECT_EQ(q.elf_file_load(nullptr, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
    const std::string missing = std::string(ORVO_TEST_TMP_DIR) + "/no_such_file.elf";
    EXPECT_EQ(q.elf_file_load(missing.c_str(), 0), ORVO_RET_ERROR_ELF_FILE);
    EXPECT_EQ(q.error(), "Cannot find " + missing);
    q.elf_file_unload_all();
    EXPECT_EQ(q.get_error(), nullptr);
}

TEST(DecoderApi, BothLibrariesKeepTheirOwnConfiguration)
{
    const Quenta& q = api();
    const cfgtest::Pelra& p = cfgtest::api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);  // libpelra now holds a TC39x with CPU0
    const Trace t = encoded(Gen::A2G, 30, 500);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);

    ASSERT_EQ(p.init(cfgtest::TC27X), ORVO_RET_SUCCESS);
    EXPECT_TRUE(p.active().empty());
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    // The decoder's configuration calls leave libpelra's model as it was.
    const orvo_mcdsc_st rec1g = record(cfgtest::TC27X);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st* again = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &again, nullptr), ORVO_RET_SUCCESS);
    EXPECT_EQ(again->hdr.device_type, rec1g.hdr.device_type);
    EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{MCTRL_OPOINT_CPU0});
}

TEST(DecoderApi, LargestTraceIsAccepted)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS);
    std::vector<uint8_t> idle(20480u * 1024u, 0);
    EXPECT_EQ(q.decode(idle.data(), 20480, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), 0);
}
