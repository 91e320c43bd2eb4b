// JSON configurations through libpelra.so loaded with dlopen: the shipped example, files
// that cannot be read, and what stays of the configuration when a load fails.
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
        {"schema violation", document(FLOW, "{}"), nullptr, ORVO_RET_ERROR_JSON_FILE,
         "<root>[general]: Missing required property 'rec_buf'."},
        {"long device type", document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x" + std::string(100000, '1')), nullptr,
         ORVO_RET_ERROR_JSON_FILE, "Value of \"device_type\" longer than 256 characters"},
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

// A failure after pelra_init keeps the new model with what was applied before it: the same
// point twice fails at its second setup.
TEST(JsonApi, FailureAfterInitKeepsWhatWasApplied)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    const std::string path = tmpPath("twice.json");
    writeFile(path, document(FLOW + "," + FLOW));
    EXPECT_EQ(p.load_json_file(path.c_str()), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Setup function was already called for this opoint");
    EXPECT_EQ(p.record().hdr.device_type, TC39X_B);
    pelra_ptu_ctrl_st ptu;
    ASSERT_EQ(p.settings.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    EXPECT_EQ(ptu.pobptm, MCTRL_POBPTM_FLOW);

    // A device the configurator refuses: its text, and no model any more.
    writeFile(path, document(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x10205083"));
    EXPECT_EQ(p.load_json_file(path.c_str()), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(p.error(), "TC39x A-step not supported anymore by this library version");
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_FUNCTION_USED_WRONGLY);

    // A loader failure after the calls began: the bus-master names of schema and loader differ.
    writeFile(path, document(R"({"opoint": "CPU0", "dt_config": {"trace": {"mode": "ADR", "bus_master": "CPUAll"}}})"));
    EXPECT_EQ(p.load_json_file(path.c_str()), ORVO_RET_ERROR_JSON_FILE);
    EXPECT_EQ(p.error(), "Invalid string value: CPUAll");
    EXPECT_EQ(p.record().hdr.device_type, TC39X_B);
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

}  // namespace
