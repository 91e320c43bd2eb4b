// JSON configurations through libpelra.so loaded with dlopen: the shipped example, files
// that cannot be read (a folder, endless input), and a load that fails leaving the
// configuration as it was.
#include "endless_input.h"
#include "files_api.h"

using namespace filetest;

namespace {

const std::string EXAMPLE = std::string(ORVO_SOURCE_DIR) + "/examples/tc39x_trace.json";

std::string document(const std::string& opoints, const std::string& general = R"({"rec_buf": "CIRCULAR"})",
                     const std::string& device = "0x20205083")
{
    return R"({"device_type": ")" + device + R"(", "opoints": [)" + opoints + R"(], "general": )" + general + "}";
}

const std::string FLOW = R"({"opoint": "CPU0", "pt_config": {"trace": {"mode": "FLOW"}}})";

// The example configures a TC39x: program flow of CPU0, a data trigger on its writes to one
// variable whose value leaves 0..99, a circular buffer in the trace memory.
TEST(JsonApi, ShippedExample)
{
    const Pelra& p = api();
    ASSERT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.get_error(), nullptr);
    pelra_ptu_ctrl_st ptu;
    ASSERT_EQ(p.settings.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    EXPECT_EQ(ptu.pobptm, MCTRL_POBPTM_FLOW);
    pelra_dtu_ctrl_st dtu;
    ASSERT_EQ(p.settings.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu), ORVO_RET_SUCCESS);
    EXPECT_EQ(dtu.trig.tgact, MCTRL_TGACT_TRACE_REC);
    EXPECT_EQ(dtu.trig.acctp, MCTRL_ACCTP_WRITE);
    EXPECT_EQ(dtu.trig.ar.start, 0x70001000u);
    EXPECT_EQ(dtu.trig.ar.end, 0x70001003u);
    EXPECT_EQ(dtu.trig.dr.ctrl, MCTRL_RANGE_OO);
    EXPECT_EQ(dtu.trig.dr.end, 99u);
    mctrl_recbuf_ctrl_st rc;
    ASSERT_EQ(p.get_recbuf(&rc), ORVO_RET_SUCCESS);
    EXPECT_EQ(rc.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
    EXPECT_EQ(rc.mctrl_tritra, MCTRL_TRITRA_90);
    EXPECT_EQ(rc.size_kb, 256u);
    mctrl_time_et t;
    ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
    EXPECT_EQ(t, MCTRL_TIME_TICKS);
    mctrl_tgact_et tg;
    ASSERT_EQ(p.settings.get_tg(PELRA_TGT_RESET, &tg), ORVO_RET_SUCCESS);
    EXPECT_EQ(tg, MCTRL_TGACT_TRACE_REC);
    mctrl_dienc_et dcu;
    ASSERT_EQ(p.settings.get_dcu(MCTRL_OPOINT_CPU0, &dcu), ORVO_RET_SUCCESS);
    EXPECT_EQ(dcu, MCTRL_DIENC_ENABLED);
    EXPECT_EQ(p.record(ORVO_CRSV_HOT).hdr.device_type, TC39X_B);
}

// Files that cannot be read, and documents refused before the configurator is called: the
// previous configuration stays whole.
TEST(JsonApi, RefusedBeforeInitKeepsThePreviousModel)
{
    const Pelra& p = api();
    const std::string bad = tmpPath("bad.json");
    struct Row {
        const char* what;
        std::string text;  // file content; empty: no file
        const char* name;  // given instead of the file's name
        orvo_return_et ret;
        std::string error;
    };
    const Row rows[] = {
        {"missing file", "", nullptr, ORVO_RET_ERROR_JSON_FILE, "Could not open .json file for reading"},
        {"null name", "", "", ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Null pointer argument not allowed"},
        // Read as an empty document before ("unexpected end of input").
        {"a folder", "", ORVO_TEST_TMP_DIR, ORVO_RET_ERROR_JSON_FILE, "Could not read .json file"},
        {"/dev/zero", "", "/dev/zero", ORVO_RET_ERROR_JSON_FILE, "JSON configuration larger than 1048576 bytes"},
        {"schema violation", document(FLOW, "{}"), nullptr, ORVO_RET_ERROR_JSON_FILE,
         "<root>[general]: Missing required property 'rec_buf'."},
        {"long device type", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x" + std::string(100000, '1')), nullptr,
         ORVO_RET_ERROR_JSON_FILE, "Value of \"device_type\" longer than 256 characters"},
        {"file above the size limit", document(FLOW) + std::string(1 << 20, ' '), nullptr, ORVO_RET_ERROR_JSON_FILE,
         "JSON configuration larger than 1048576 bytes"},
        {"device type above 32 bits", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x120205083"), nullptr,
         ORVO_RET_ERROR_JSON_FILE, "Value of \"device_type\" does not fit in 32 bits"},
        // It loaded before, the parser taking the NUL byte for the end of the text.
        {"NUL byte behind the example", readFile(EXAMPLE) + std::string("\0 this is not json {{{", 22), nullptr,
         ORVO_RET_ERROR_JSON_FILE, "NUL byte in line 27 of .json file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS);
        const orvo_mcdsc_st before = p.record();
        std::remove(bad.c_str());
        if (!r.text.empty()) writeFile(bad, r.text);
        const char* name = r.name == nullptr ? bad.c_str() : (*r.name ? r.name : nullptr);
        EXPECT_EQ(p.load_json_file(name), r.ret);
        EXPECT_EQ(p.error(), r.error);
        EXPECT_EQ(p.error(), r.error);  // stays until the next call
        EXPECT_TRUE(sameRecord(p.record(), before));
        EXPECT_EQ(p.get_error(), nullptr);
    }
}

// A document that fails anywhere (at pelra_init, at a point, in the loader's conversions after
// some points were applied, at the record buffer after all of them) leaves the configuration
// as it was: model, settings, register names, and the record the host holds.
TEST(JsonApi, FailedLoadKeepsThePreviousConfiguration)
{
    const Pelra& p = api();
    const std::string path = tmpPath("failing.json");
    const std::string CPU2 = R"({"opoint": "CPU2", "dt_config": {"trace": {"mode": "ADR"}}})";
    struct Row {
        const char* what;
        std::string doc;
        orvo_return_et ret;
        const char* text;
    };
    const Row rows[] = {
        {"unknown device", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x12345678"),
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Device not supported"},
        {"TC39x A-step", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x10205083"),
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "TC39x A-step not supported anymore by this library version"},
        {"RC1B3", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x00333083"), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Device not supported"},
        {"a point the device lacks", document(FLOW + R"(, {"opoint": "CPUCS", "dt_config": {"trace": {"mode": "ADR"}}})"),
         ORVO_RET_FUNCTION_FAILED, "No unused observation block available for this opoint"},
        {"the same point twice", document(FLOW + "," + CPU2 + "," + FLOW), ORVO_RET_FUNCTION_USED_WRONGLY,
         "Setup function was already called for this opoint"},
        {"a bus master the loader lacks",
         document(FLOW + R"(, {"opoint": "CPU1", "dt_config": {"trace": {"mode": "ADR", "bus_master": "CPUAll"}}})"),
         ORVO_RET_ERROR_JSON_FILE, "Invalid string value: CPUAll"},
        {"a record buffer the device refuses", document(FLOW + "," + CPU2, R"({"rec_buf": "STOP_FULL", "size": 3})", "0x00225083"),
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "size_kb: a trace buffer that stops when full needs at least 5 KB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        configureTc29x();
        if (::testing::Test::HasFatalFailure()) return;
        const orvo_mcdsc_st* held = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &held, nullptr), ORVO_RET_SUCCESS);
        const orvo_mcdsc_st hot = *held;
        const orvo_mcdsc_st har = p.record(ORVO_CRSV_HAR);
        const std::vector<mctrl_opoint_et> active = p.active();
        mctrl_recbuf_ctrl_st rc_before{};
        ASSERT_EQ(p.get_recbuf(&rc_before), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &held, nullptr), ORVO_RET_SUCCESS);

        writeFile(path, r.doc);
        EXPECT_EQ(p.load_json_file(path.c_str()), r.ret);
        EXPECT_EQ(p.error(), r.text);

        EXPECT_TRUE(sameRecord(*held, hot));
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), hot));
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HAR), har));
        EXPECT_EQ(p.active(), active);
        mctrl_recbuf_ctrl_st rc_after{};
        ASSERT_EQ(p.get_recbuf(&rc_after), ORVO_RET_SUCCESS);
        EXPECT_EQ(std::memcmp(&rc_after, &rc_before, sizeof(rc_after)), 0);
        mctrl_time_et t = MCTRL_TIME_TICKS;
        ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TIME_DISABLED);  // the document's tick time stamps did not stay
    }
}

// A load that succeeds replaces the whole configuration, register names included.
TEST(JsonApi, LoadReplacesTheConfiguration)
{
    const Pelra& p = api();
    configureTc29x();
    const std::string path = tmpPath("flow.json");
    writeFile(path, document(FLOW));
    ASSERT_EQ(p.load_json_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.record().hdr.device_type, TC39X_B);
    EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{MCTRL_OPOINT_CPU0});
    // The same document on a fresh model gives the same record.
    const orvo_mcdsc_st loaded = p.record(ORVO_CRSV_HAR);
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.load_json_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HAR), loaded));
}

// A JSON configuration and a ".mcdsc" file of it give the same records.
TEST(JsonApi, ExampleSavedAsMcdscLoadsBack)
{
    const Pelra& p = api();
    ASSERT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st before = p.record();
    const std::string path = tmpPath("example");
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, path.c_str()), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.load_mcdsc_file((path + ".mcdsc").c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_TRUE(sameRecord(p.record(), before));
}

// The JSON loader opens a file once, as every loader does: a named pipe waits for its writer,
// and the document through a named or an anonymous pipe configures as the file does.
TEST(JsonApi, PipesLoadAsTheFile)
{
    const Pelra& p = api();
    ASSERT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st want = p.record(ORVO_CRSV_HOT);
    std::ifstream in(EXAMPLE);
    std::stringstream text;
    text << in.rdbuf();
    const std::string other = tmpPath("other.json");
    writeFile(other, document(FLOW));
    {
        orvo_test::NoHang guard(60, "named pipe of a JSON file");
        ASSERT_EQ(p.load_json_file(other.c_str()), ORVO_RET_SUCCESS) << p.error();
        orvo_test::LateWriterPipe pipe(tmpPath("late.json"), text.str(), 300);
        ASSERT_TRUE(pipe.ready());
        ASSERT_EQ(p.load_json_file(pipe.path().c_str()), ORVO_RET_SUCCESS) << p.error();
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), want));
    }
    {
        orvo_test::NoHang guard(60, "anonymous pipe of a JSON file");
        ASSERT_EQ(p.load_json_file(other.c_str()), ORVO_RET_SUCCESS) << p.error();
        orvo_test::PipedText piped(text.str());
        ASSERT_TRUE(piped.ready());
        ASSERT_EQ(p.load_json_file(piped.path().c_str()), ORVO_RET_SUCCESS) << p.error();
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), want));
    }
}

}  // namespace
