// The JSON configuration loader inside the library, with a table of configurator functions
// that records every call: the order of the calls, the records the conversions build, the
// schema's verdicts, and the failures of the loader itself.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "mcds_json_loader.h"

// Reaches the conversions whose failures the schema already keeps from documents.
struct JsonConfigurationProbe {
    using json = nlohmann::json;
    // Built with its default constructor. The helpers below call its conversion methods directly
    // on hand-made values, so neither a document nor the schema stands between the test and the
    // conversion, and the conversions' own checks are reached.
    JsonConfiguration j;
    // The value is passed by address. An integer throws "State condition field must be a string",
    // and an unknown text such as "STATE_XX" gives MCTRL_STATECDTN_NOCO.
    mctrl_statecdtn_et state(const json& v) { return j.get_state_condition(&v); }
    mctrl_delayed_trg_et delay(const json& v) { return j.get_mctrl_delay(&v); }
    // Only the throw matters here: the two converted ranges land in a local array that is dropped.
    // A value that is not an array, or three entries with room for two, is refused.
    void ranges(const json& v)
    {
        mctrl_addr_range_st r[2];
        j.get_mcds_addr_ranges(&v, r, 2);
    }
    // "x" is the member name that the overflow text repeats, as in "Value of \"x\" does not fit in
    // 32 bits".
    uint32_t value(const json& v) { return j.get_value(&v, "x"); }
    // Maps a percentage to the nearest trigger position. 80 gives MCTRL_TRITRA_90, 75 lies between
    // 60 and 90 and takes the smaller one, and -5 gives MCTRL_TRITRA_START.
    mctrl_tritra_et tritra(const json& v) { return j.get_tritra(&v); }
    // A range text that does not convert keeps the other address: start "0x100" with end "zz"
    // gives 0x100..0x100.
    mctrl_addr_range_st range(const json& v) { return j.get_mcds_addr_range(&v); }
};

namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------------------
// Recording table of configurator functions
// ---------------------------------------------------------------------------

struct Call {
    // The name of the table entry that was called. A call built as {"set_tg", t, a} fills fn, a
    // and b in that order, and leaves the structures below empty.
    std::string fn;
    uint32_t a = 0;  // device type, time mode, tg type or point
    uint32_t b = 0;  // action or status trace
    // Value-initialised, so a call that carries no structure leaves zeros, and the memcmp checks
    // compare against equally empty structures.
    pelra_ptu_ctrl_st ptu{};
    pelra_dtu_ctrl_st dtu{};
    mctrl_recbuf_ctrl_st rc{};
    mctrl_trg_delay_ctrl_st delay{};
};

// Shared by every test in this file: load() empties it, and record() appends one entry per
// configurator call, in the loader's order.
std::vector<Call> calls;
// Empty means no call fails, because every table name is non-empty. FailingCallEndsTheLoad sets it
// to one name and empties it again when it ends.
std::string fail_fn;  // the call that fails, with this code and text
orvo_return_et fail_code = ORVO_RET_SUCCESS;
const char* fail_text = nullptr;
// What the table's last entry hands the loader as the configurator's text. Each recorded call sets
// it, so it is null after a call that succeeds.
const char* error_text = nullptr;

// Decides failure by comparing the name first. After the std::move, the pushed-from c.fn may
// already be empty.
orvo_return_et record(Call c)
{
    const bool fails = c.fn == fail_fn;
    calls.push_back(std::move(c));
    error_text = fails ? fail_text : nullptr;
    return fails ? fail_code : ORVO_RET_SUCCESS;
}

// The entries are positional, so their order must follow the members of mcds_json_api_st. Entries
// that take a pointer copy the pointed-to structure into the Call, so the record stays valid after
// the loader's call returns.
const mcds_json_api_st RECORDER = {
    [](uint32_t d) { return record({"init", d}); },
    [](mctrl_time_et t) { return record({"set_mcx_time", static_cast<uint32_t>(t)}); },
    [](pelra_tg_type_et t, mctrl_tgact_et a) {
        // The trigger type goes into a and the action into b; MinimalDocumentCallsInFixedOrder
        // reads these as 0, 1, 2 with TRACE_REC.
        return record({"set_tg", static_cast<uint32_t>(t), static_cast<uint32_t>(a)});
    },
    [](mctrl_opoint_et o) { return record({"setup_opoint", static_cast<uint32_t>(o)}); },
    [](mctrl_opoint_et o, const pelra_ptu_ctrl_st* p) {
        Call c{"set_ptu_ctrl", static_cast<uint32_t>(o)};
        // Copies the structure as it was at the moment of the call.
        c.ptu = *p;
        return record(c);
    },
    [](mctrl_opoint_et o, const pelra_dtu_ctrl_st* d) {
        Call c{"set_dtu_ctrl", static_cast<uint32_t>(o)};
        c.dtu = *d;
        return record(c);
    },
    [](mctrl_opoint_et o, mctrl_dienc_et d) {
        return record({"set_dcu", static_cast<uint32_t>(o), static_cast<uint32_t>(d)});
    },
    [](const mctrl_recbuf_ctrl_st* r) {
        Call c{"set_recbuf"};
        c.rc = *r;
        return record(c);
    },
    [](const mctrl_trg_delay_ctrl_st* d) {
        Call c{"set_trg_delay"};
        c.delay = *d;
        return record(c);
    },
    []() { return error_text; },
};

// What one load leaves behind: the result code, the loader's text, and the device type the
// configuration reports afterwards. After a refusal the device type is expected to be 0.
struct Loaded {
    orvo_return_et ret;
    std::string error;
    uint32_t device_type;
};

// A fresh JsonConfiguration per document, so nothing the loader holds carries over between
// documents; only the globals above do. The document comes from a string stream, not a file.
Loaded load(const std::string& doc)
{
    // Emptied before the load, so calls holds this document's calls only.
    calls.clear();
    JsonConfiguration j(RECORDER);
    std::istringstream in(doc);
    const orvo_return_et ret = j.load_configuration_stream(in);
    return {ret, j.get_error(), j.get_device_type()};
}

// Returns the first call with that name, or null when there is none. The pointer points into calls
// and is invalid once the next load() clears it.
const Call* find(const std::string& fn)
{
    for (const Call& c : calls)
        if (c.fn == fn) return &c;
    return nullptr;
}

// A document with one observation point and a "general" member.
std::string doc(const std::string& opoint, const std::string& general = R"({"rec_buf": "CIRCULAR"})",
                const std::string& device = "0x20205083")
{
    // The defaults give a document that loads: 0x20205083 is the device type that
    // MinimalDocumentCallsInFixedOrder expects back in the init call.
    return R"({"device_type": ")" + device + R"(", "opoints": [)" + opoint + R"(], "general": )" + general + "}";
}

// One CPU0 point with program flow trace. Most documents here use it as their single point.
const std::string FLOW = R"({"opoint": "CPU0", "pt_config": {"trace": {"mode": "FLOW"}}})";

// A data-trace point of CPU0 with the given "dt_config".
std::string dt(const std::string& dt_config, const std::string& extra = "")
{
    // extra is pasted straight after the dt_config object and before the closing brace, so it must
    // begin with a comma.
    return R"({"opoint": "CPU0", "dt_config": )" + dt_config + extra + "}";
}

// ---------------------------------------------------------------------------
// Call order and conversions
// ---------------------------------------------------------------------------

TEST(JsonLoader, MinimalDocumentCallsInFixedOrder)
{
    // The smallest document: one point and a "general" with only "rec_buf".
    const Loaded l = load(doc(FLOW));
    ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.device_type, 0x20205083u);
    std::vector<std::string> order;
    for (const Call& c : calls) order.push_back(c.fn);
    // Fixed head: init, the time stamp mode, and the three trigger types. Then setup, conversion
    // and status trace for each point, and the record buffer last.
    EXPECT_EQ(order, (std::vector<std::string>{"init", "set_mcx_time", "set_tg", "set_tg", "set_tg", "setup_opoint",
                                               "set_ptu_ctrl", "set_dcu", "set_recbuf"}));
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].a, 0x20205083u);
    // The document names no time stamps, yet the call passes MCTRL_TIME_TICKS.
    EXPECT_EQ(calls[1].a, static_cast<uint32_t>(MCTRL_TIME_TICKS));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[2 + i].a, i);  // RESET, OCDS_SUS, BUS_ERR
        EXPECT_EQ(calls[2 + i].b, static_cast<uint32_t>(MCTRL_TGACT_TRACE_REC));
    }
    // The value the loader passes for the document's "CPU0" point. set_dcu carries the same value
    // below.
    EXPECT_EQ(calls[5].a, 192u);
    pelra_ptu_ctrl_st ptu{};
    ptu.pobptm = MCTRL_POBPTM_FLOW;
    // Comparing the whole structure means every field other than pobptm must be zero.
    EXPECT_EQ(std::memcmp(&calls[6].ptu, &ptu, sizeof(ptu)), 0);
    EXPECT_EQ(calls[7].a, 192u);
    EXPECT_EQ(calls[7].b, static_cast<uint32_t>(MCTRL_DIENC_ENABLED));
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    EXPECT_EQ(std::memcmp(&calls[8].rc, &rc, sizeof(rc)), 0);
}

// Number members take either a number or a hexadecimal text. Offset "0x40" becomes 64 while the
// number 40 stays 40, and tritra picks the nearest position: 20 gives 10, 45 lies midway between
// 30 and 60 and gives 30, 95 gives 90, and 100 gives END.
TEST(JsonLoader, RecordBuffer)
{
    struct Row {
        const char* general;
        uint32_t offset_kb, size_kb, base;
        mctrl_recbuf_et mode;
        mctrl_tritra_et tritra;
        mctrl_recbuf_mem_type_et mem;
    };
    const Row rows[] = {
        {R"({"rec_buf": "STOP_FULL", "offset": "0x40", "size": 16, "address": "0xB0000000"})", 64, 16, 0xB0000000,
         MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_START, MCTRL_RECBUF_UNDEFINED},
        {R"({"rec_buf": "FIFO_IFSD", "offset": 40, "address": 4096, "mem": "RAM"})", 40, 0, 4096,
         MCTRL_RECBUF_FIFO_IFSD, MCTRL_TRITRA_START, MCTRL_RECBUF_RAM},
        {R"({"rec_buf": "CIRCULAR", "tritra": 20, "mem": "XTM"})", 0, 0, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_10,
         MCTRL_RECBUF_XTM},
        {R"({"rec_buf": "CIRCULAR", "tritra": 45, "mem": "TBUF"})", 0, 0, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_30,
         MCTRL_RECBUF_TBUF},
        {R"({"rec_buf": "CIRCULAR", "tritra": 95, "mem": "UNDEFINED"})", 0, 0, 0, MCTRL_RECBUF_CIRCULAR,
         MCTRL_TRITRA_90, MCTRL_RECBUF_UNDEFINED},
        {R"({"rec_buf": "CIRCULAR", "tritra": 100})", 0, 0, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_END,
         MCTRL_RECBUF_UNDEFINED},
        // 5.0 and 4e3 are integers in draft-07.
        {R"({"rec_buf": "FIFO_IFTG", "size": 5.0, "offset": 4e3})", 4000, 5, 0, MCTRL_RECBUF_FIFO_IFTG,
         MCTRL_TRITRA_START, MCTRL_RECBUF_UNDEFINED},
    };
    // Every row also shows that set_trg_delay is not called when "delayed_trigger" is absent.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.general);
        const Loaded l = load(doc(FLOW, r.general));
        ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        const Call* c = find("set_recbuf");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->rc.addr_kb_start, r.offset_kb);
        EXPECT_EQ(c->rc.size_kb, r.size_kb);
        EXPECT_EQ(c->rc.base_addr, r.base);
        EXPECT_EQ(c->rc.mctrl_recbuf, r.mode);
        EXPECT_EQ(c->rc.mctrl_tritra, r.tritra);
        EXPECT_EQ(c->rc.mem_type, r.mem);
        EXPECT_EQ(find("set_trg_delay"), nullptr);
    }
    // A "delayed_trigger" adds set_trg_delay as the last call, after set_recbuf.
    const Loaded l = load(doc(FLOW, R"({"rec_buf": "CIRCULAR", "delayed_trigger": {"type": "CNT", "value": 100}})"));
    ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    ASSERT_EQ(calls.back().fn, "set_trg_delay");
    EXPECT_EQ(calls.back().delay.mctrl_delay, MCTRL_DELAYED_TRG_CNT);
    EXPECT_EQ(calls.back().delay.delay, 100u);
}

// Status trace: a point with program trace always gets it, whatever "dcu" says.
TEST(JsonLoader, StatusTrace)
{
    // A data trigger just complete enough for the schema, so that a point can carry data trace
    // without program trace.
    const std::string trig = R"({"trigger": {"range": {"in_range": true, "start": 0}, "accept": "W"}})";
    struct Row {
        std::string point;
        mctrl_dienc_et dienc;
    };
    // First row: a point with "pt_config" gets ENABLED despite "dcu": "DISABLED". Last row:
    // without "dcu" the default is ENABLED.
    const Row rows[] = {
        {R"({"opoint": "CPU1", "dcu": "DISABLED", "pt_config": {"trace": {"mode": "INSTR"}}})", MCTRL_DIENC_ENABLED},
        {R"({"opoint": "CPU1", "dcu": "DISABLED", "dt_config": )" + trig + "}", MCTRL_DIENC_DISABLED},
        {R"({"opoint": "CPU1", "dcu": "COMPLEX", "dt_config": )" + trig + "}", MCTRL_DIENC_COMPLEX},
        {R"({"opoint": "CPU1", "dt_config": )" + trig + "}", MCTRL_DIENC_ENABLED},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.point);
        ASSERT_EQ(load(doc(r.point)).ret, ORVO_RET_SUCCESS);
        const Call* c = find("set_dcu");
        ASSERT_NE(c, nullptr);
        // The value passed for the "CPU1" point of every row.
        EXPECT_EQ(c->a, 193u);
        EXPECT_EQ(c->b, static_cast<uint32_t>(r.dienc));
    }
}

TEST(JsonLoader, ProgramTrace)
{
    const Loaded l = load(doc(R"({"opoint": "CPUCS", "pt_config": {
        "trigger": {"status": true, "state": "STATE_OO",
                    "range": {"in_range": false, "start": "0x80000000", "end": 2147487743}},
        "trace": {"mode": "FUNC", "state": "STATE_IN",
                  "ranges": [{"in_range": true, "start": "0xA0000000"},
                             {"in_range": true, "start": 16, "end": "0x20"}]}}})"));
    ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    const Call* c = find("set_ptu_ctrl");
    ASSERT_NE(c, nullptr);
    // The value passed for the "CPUCS" point.
    EXPECT_EQ(c->a, 207u);
    EXPECT_EQ(c->ptu.pobptm, MCTRL_POBPTM_FUNC);
    // "status": true in the trigger becomes the action TRACE_REC.
    EXPECT_EQ(c->ptu.tgact, MCTRL_TGACT_TRACE_REC);
    EXPECT_EQ(c->ptu.statecdtn_ip_tg, MCTRL_STATECDTN_OO);
    EXPECT_EQ(c->ptu.statecdtn_ip, MCTRL_STATECDTN_IN);
    EXPECT_EQ(c->ptu.ar_ip_tg.ctrl, MCTRL_RANGE_OO);
    EXPECT_EQ(c->ptu.ar_ip_tg.start, 0x80000000u);
    EXPECT_EQ(c->ptu.ar_ip_tg.end, 0x80000FFFu);
    // A range without "end" ends where it starts.
    EXPECT_EQ(c->ptu.ar_ip[0].ctrl, MCTRL_RANGE_IN);
    EXPECT_EQ(c->ptu.ar_ip[0].start, 0xA0000000u);
    EXPECT_EQ(c->ptu.ar_ip[0].end, 0xA0000000u);
    EXPECT_EQ(c->ptu.ar_ip[1].start, 16u);
    EXPECT_EQ(c->ptu.ar_ip[1].end, 32u);

    // A trigger with only its range: action and state condition 0.
    const std::string only_range =
        R"({"opoint": "CPU0", "pt_config": {"trigger": {"range": {"in_range": true, "start": 4}}}})";
    // Without "status" and "state" the trigger has no action and no state condition, and without a
    // "trace" member the mode stays DISABLED.
    ASSERT_EQ(load(doc(only_range)).ret, ORVO_RET_SUCCESS);
    c = find("set_ptu_ctrl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ptu.pobptm, MCTRL_POBPTM_DISABLED);
    EXPECT_EQ(c->ptu.tgact, MCTRL_TGACT_DISABLED);
    EXPECT_EQ(c->ptu.statecdtn_ip_tg, MCTRL_STATECDTN_NOCO);
    EXPECT_EQ(c->ptu.ar_ip_tg.start, 4u);
}

TEST(JsonLoader, DataTrace)
{
    // Modes qualify by ranges, so that the CPU rule of the configurator is met.
    ASSERT_EQ(load(doc(dt(R"({"trace": {"mode": "ADRW", "state": "STATE_IN",
        "ranges": [{"in_range": true, "start": "0x70000000", "end": "0x7000FFFF"}]}})"))).ret,
              ORVO_RET_SUCCESS);
    const Call* c = find("set_dtu_ctrl");
    ASSERT_NE(c, nullptr);
    // "ADRW" is converted to MCTRL_OBDTM_ADRW, and the range's "in_range" true becomes
    // MCTRL_RQDOP_IN.
    EXPECT_EQ(c->dtu.tq.obdtm, MCTRL_OBDTM_ADRW);
    EXPECT_EQ(c->dtu.tq.rqdop, MCTRL_RQDOP_IN);
    EXPECT_EQ(c->dtu.tq.statecdtn, MCTRL_STATECDTN_IN);
    EXPECT_EQ(c->dtu.tq.ar_data[0].end, 0x7000FFFFu);
    EXPECT_EQ(c->dtu.tq.dtubmq, MCTRL_DTUBMQ_DISABLED);
    // Without a bus master, the qualifier is DISABLED and sub-channel, vm and prs stay -1.
    EXPECT_EQ(c->dtu.tq.busma_sub, -1);
    EXPECT_EQ(c->dtu.tq.vm, -1);
    EXPECT_EQ(c->dtu.tq.prs, -1);

    struct Master {
        const char* trace;
        mctrl_dtubmq_et q;
        mctrl_busma_et busma;
        int16_t sub;
    };
    // "bus_master" gives ONLY and "exclude_bus_master" gives EXCLUDE. "dma_channel" 5 lands in
    // busma_sub, "cpu_subchannel" "PMI" lands there as 3, and "DISABLED" or no sub-channel leaves
    // -1.
    const Master masters[] = {
        {R"({"mode": "A__W", "bus_master": "DMA0", "dma_channel": 5})", MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_DMA0, 5},
        {R"({"mode": "A_R", "exclude_bus_master": "CPU1", "cpu_subchannel": "PMI"})", MCTRL_DTUBMQ_EXCLUDE,
         MCTRL_BUSMA_CPU1, 3},
        {R"({"mode": "AD_W", "bus_master": "HSM"})", MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_HSM, -1},
        {R"({"mode": "ADR", "bus_master": "CPU2", "cpu_subchannel": "DISABLED"})", MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_CPU2,
         -1},
    };
    for (const Master& m : masters) {
        SCOPED_TRACE(m.trace);
        const Loaded l = load(doc(dt(std::string(R"({"trace": )") + m.trace + "}")));
        ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        c = find("set_dtu_ctrl");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->dtu.tq.dtubmq, m.q);
        EXPECT_EQ(c->dtu.tq.busma, m.busma);
        EXPECT_EQ(c->dtu.tq.busma_sub, m.sub);
    }

    // Virtual machine and PRS exist on the third generation only.
    const std::string vm = dt(R"({"trace": {"mode": "A_RW", "vm": 3, "prs": 5}})");
    // Only 0x00225083 keeps the document's vm 3 and prs 5; for 0x20205083 both become -1. Either
    // way the load succeeds.
    for (const char* device : {"0x00225083", "0x20205083"}) {
        SCOPED_TRACE(device);
        ASSERT_EQ(load(doc(vm, R"({"rec_buf": "CIRCULAR"})", device)).ret, ORVO_RET_SUCCESS);
        c = find("set_dtu_ctrl");
        ASSERT_NE(c, nullptr);
        const bool a3g = std::string(device) == "0x00225083";
        EXPECT_EQ(c->dtu.tq.vm, a3g ? 3 : -1);
        EXPECT_EQ(c->dtu.tq.prs, a3g ? 5 : -1);
    }
}

TEST(JsonLoader, DataTrigger)
{
    struct Row {
        const char* trigger;
        mctrl_acctp_et acctp;
        mctrl_tgact_et tgact;
        mctrl_range_et dr_ctrl;
        uint8_t sign_bit;
        uint64_t start, end, mask;
    };
    // With "unsigned" false, sign_bit is 31 and -26 is cut to 32 bits as 0xFFFFFFE6. The mask
    // text's leading zeros do not count against the 32 bits.
    const Row rows[] = {
        {R"({"range": {"in_range": true, "start": "0x70001000", "end": "0x70001003"}, "accept": "W",
             "data_range": {"range_type": "OO", "start": 0, "end": 99, "mask": "0xFFFFFFFF", "unsigned": true}})",
         MCTRL_ACCTP_WRITE, MCTRL_TGACT_DISABLED, MCTRL_RANGE_OO, 0, 0, 99, 0xFFFFFFFF},
        // A signed comparison carries its sign in bit 31; negative numbers are cut to 32 bits.
        {R"({"range": {"in_range": true, "start": 0}, "accept": "R", "status": true,
             "data_range": {"range_type": "IN", "start": -26, "end": "0xC7", "mask": 255, "unsigned": false}})",
         MCTRL_ACCTP_READ, MCTRL_TGACT_TRACE_REC, MCTRL_RANGE_IN, 31, 0xFFFFFFE6, 0xC7, 0xFF},
        {R"({"range": {"in_range": false, "start": 0}, "accept": "ALL", "status": false})", MCTRL_ACCTP_ALL,
         MCTRL_TGACT_DISABLED, MCTRL_RANGE_DISABLED, 0, 0, 0, 0},
        // "unsigned" takes the schema's default (true); "mask" and "end" are 0 when absent.
        {R"({"range": {"in_range": true, "start": 0}, "accept": "W", "data_range": {"range_type": "IN", "start": 5}})",
         MCTRL_ACCTP_WRITE, MCTRL_TGACT_DISABLED, MCTRL_RANGE_IN, 0, 5, 0, 0},
        // The 32-bit limits: the largest unsigned and the smallest signed value.
        {R"({"range": {"in_range": true, "start": 0}, "accept": "W", "data_range": {"range_type": "IN",
             "start": -2147483648, "end": 4294967295, "mask": "0x0000000000000000000000FFFFFFFF", "unsigned": false}})",
         MCTRL_ACCTP_WRITE, MCTRL_TGACT_DISABLED, MCTRL_RANGE_IN, 31, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.trigger);
        const Loaded l = load(doc(dt(std::string(R"({"trigger": )") + r.trigger + "}")));
        ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        const Call* c = find("set_dtu_ctrl");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->dtu.tq.obdtm, MCTRL_OBDTM_DISABLED);
        EXPECT_EQ(c->dtu.trig.acctp, r.acctp);
        EXPECT_EQ(c->dtu.trig.tgact, r.tgact);
        // None of these triggers sets a condition on the instruction pointer.
        EXPECT_EQ(c->dtu.trig.ip_trig_condition, MCTRL_RANGE_DISABLED);
        EXPECT_EQ(c->dtu.trig.dr.ctrl, r.dr_ctrl);
        // A data range switches the representation to decimal; without one it stays hexadecimal.
        EXPECT_EQ(c->dtu.trig.dr.drep, r.dr_ctrl == MCTRL_RANGE_DISABLED ? MCTRL_DREP_HEX : MCTRL_DREP_DEC);
        EXPECT_EQ(c->dtu.trig.dr.sign_bit, r.sign_bit);
        EXPECT_EQ(c->dtu.trig.dr.start, r.start);
        EXPECT_EQ(c->dtu.trig.dr.end, r.end);
        EXPECT_EQ(c->dtu.trig.dr.mask, r.mask);
    }
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

struct Refusal {
    const char* what;
    std::string doc;
    orvo_return_et ret;
    // With prefix, only the start is pinned, because the rest of a parser or schema text is not
    // this file's to fix.
    std::string text;       // the whole text, or its start when prefix is set
    bool prefix;
    // Shows where the load stopped. 0 means before init, 6 means after setup_opoint and before the
    // point's conversion is applied, and 8 means after set_dcu and before set_recbuf.
    size_t calls_made;      // calls before the failure
};

TEST(JsonLoader, RefusedDocuments)
{
    const orvo_return_et JSON = ORVO_RET_ERROR_JSON_FILE;
    const std::string trig_range = R"({"in_range": true, "start": 0})";
    auto trig_dr = [&](const std::string& dr) {
        return doc(dt(R"({"trigger": {"range": )" + trig_range + R"(, "accept": "W", "data_range": )" + dr + "}}"));
    };
    // Parse and schema refusals come before any call. The loader's own refusals come during the
    // conversions, so the calls before them stay made.
    const Refusal rows[] = {
        {"not JSON", "{\"device_type\": ", JSON, "[json.exception.parse_error.101]", true, 0},
        {"comments are not JSON", "/* c */" + doc(FLOW), JSON, "[json.exception.parse_error.101]", true, 0},
        {"no general", R"({"device_type": "0x20205083", "opoints": [)" + FLOW + "]}", JSON,
         "<root>: Missing required property 'general'.", false, 0},
        {"no rec_buf", doc(FLOW, "{}"), JSON, "<root>[general]: Missing required property 'rec_buf'.", false, 0},
        {"point without configuration", doc(R"({"opoint": "CPU0", "dcu": "ENABLED"})"), JSON, "<root>[opoints][0]",
         true, 0},
        {"program trace without mode", doc(R"({"opoint": "CPU0", "pt_config": {"trace": {}}})"), JSON,
         "<root>[opoints][0][pt_config][trace]: Missing required property 'mode'.", false, 0},
        {"three ranges",
         doc(R"({"opoint": "CPU0", "pt_config": {"trace": {"mode": "FLOW", "ranges": [)" + trig_range + "," +
             trig_range + "," + trig_range + "]}}}"),
         JSON, "<root>[opoints][0][pt_config][trace][ranges]", true, 0},
        {"tritra with STOP_FULL", doc(FLOW, R"({"rec_buf": "STOP_FULL", "tritra": 10})"), JSON, "<root>[general]",
         true, 0},
        {"both bus-master members",
         doc(dt(R"({"trace": {"mode": "ADR", "bus_master": "CPU0", "exclude_bus_master": "CPU1"}})")), JSON,
         "<root>[opoints][0][dt_config][trace]", true, 0},
        {"extra member in the data trace", doc(dt(R"({"trace": {"mode": "ADR", "range_type": "IN"}})")), JSON,
         "<root>[opoints][0][dt_config][trace]", true, 0},
        {"start as a decimal string", doc(FLOW, R"({"rec_buf": "CIRCULAR", "offset": "1000"})"), JSON,
         "<root>[general][offset]", true, 0},
        {"integer as a string", doc(FLOW, R"({"rec_buf": "CIRCULAR", "size": "1000"})"), JSON,
         "<root>[general][size]", true, 0},
        {"fraction", doc(FLOW, R"({"rec_buf": "CIRCULAR", "size": 5.5})"), JSON, "<root>[general][size]", true, 0},
        {"integral number beyond 64 bits", doc(FLOW, R"({"rec_buf": "CIRCULAR", "size": 1e30})"), JSON,
         "<root>[general][size]", true, 0},
        {"device type as number",
         R"({"device_type": 2, "opoints": [)" + FLOW + R"(], "general": {"rec_buf": "CIRCULAR"}})", JSON,
         "<root>[device_type]", true, 0},
        {"long device type", doc(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x" + std::string(100000, '0')), JSON,
         "Value of \"device_type\" longer than 256 characters", false, 0},
        {"long start", doc(dt(R"({"trigger": {"range": {"in_range": true, "start": "0x)" + std::string(300, '1') +
                                R"("}, "accept": "W"}})")),
         JSON, "Value of \"start\" longer than 256 characters", false, 0},
        // What the schema lets through and the loader refuses, with texts of its own.
        {"data range without range_type", trig_dr(R"({"start": 1, "unsigned": true})"), JSON,
         "Member \"range_type\" missing in \"data_range\"", false, 6},
        {"range_type not a text", trig_dr(R"({"start": 1, "range_type": 1})"), JSON,
         "Member \"range_type\" of \"data_range\" must be a string", false, 6},
        {"offset too long for 64 bits", doc(FLOW, R"({"rec_buf": "CIRCULAR", "offset": "0x10000000000000000"})"), JSON,
         "Value of \"offset\" does not fit in 32 bits", false, 8},
        // A NUL byte ends the text for the parser: refused with its line where the parser
        // reaches it, behind the document too; a fault before it is answered first.
        {"NUL byte behind the document", doc(FLOW) + std::string("\0 this is not json {{{", 22), JSON,
         "NUL byte in line 1 of .json file", false, 0},
        {"NUL byte in a text", "{\n\"device_type\": \"0x2020" + std::string(1, '\0') + "5083\"}", JSON,
         "NUL byte in line 2 of .json file", false, 0},
        {"NUL byte alone", std::string(1, '\0'), JSON, "NUL byte in line 1 of .json file", false, 0},
        {"nesting behind a NUL byte", doc(FLOW) + "\n\n" + std::string(1, '\0') + std::string(70, '['), JSON,
         "NUL byte in line 3 of .json file", false, 0},
        {"syntax error before a NUL byte", "{\"device_type\" 5" + std::string(1, '\0'), JSON,
         "[json.exception.parse_error.101] parse error at line 1, column 16: syntax error while parsing object separator", true, 0},
        {"nesting before a NUL byte", std::string(70, '[') + std::string(1, '\0'), JSON,
         "JSON configuration nested deeper than 64 levels", false, 0},
    };
    // A refused document leaves device type 0 in every row, however far the calls got.
    for (const Refusal& r : rows) {
        SCOPED_TRACE(r.what);
        const Loaded l = load(r.doc);
        EXPECT_EQ(l.ret, r.ret);
        if (r.prefix)
            EXPECT_EQ(l.error.substr(0, r.text.size()), r.text) << l.error;
        else
            EXPECT_EQ(l.error, r.text);
        EXPECT_EQ(calls.size(), r.calls_made);
        EXPECT_EQ(l.device_type, 0u);
    }
}

// Numbers beyond 32 bits are refused with a text naming the member, as numbers and as texts,
// wherever they stand; the members whose field is narrower keep their cut.
TEST(JsonLoader, NumbersAbove32Bits)
{
    // 6174019584 is 0x100000000 + 0x70001000, that is the text "0x170001000" as a number, so both
    // spellings of that start are refused alike.
    const std::string range = R"({"in_range": true, "start": 0})";
    auto trig = [&](const std::string& range_json, const std::string& dr = "") {
        return doc(dt(R"({"trigger": {"range": )" + range_json + R"(, "accept": "W")" +
                      (dr.empty() ? "" : R"(, "data_range": )" + dr) + "}}"));
    };
    struct Row {
        const char* member;
        std::string doc;
        size_t calls_made;
    };
    // The counts place each conversion: trigger members stop after the 6 head calls, and
    // record-buffer members after set_dcu at 8. The delay "value" stops at 9, after set_recbuf and
    // before set_trg_delay.
    const Row rows[] = {
        {"device_type", doc(FLOW, R"({"rec_buf": "CIRCULAR"})", "0x120205083"), 0},
        {"start", trig(R"({"in_range": true, "start": 6174019584})"), 6},
        {"start", trig(R"({"in_range": true, "start": "0x170001000"})"), 6},
        {"end", trig(R"({"in_range": true, "start": 0, "end": "0x100000000"})"), 6},
        {"end", doc(R"({"opoint": "CPU0", "pt_config": {"trace": {"mode": "FLOW",
             "ranges": [{"in_range": true, "start": 0}, {"in_range": true, "start": 0, "end": 9223372036854775807}]}}})"),
         6},
        {"start", trig(range, R"({"range_type": "IN", "start": 4294967296})"), 6},
        {"start", trig(range, R"({"range_type": "IN", "start": -2147483649})"), 6},
        {"end", trig(range, R"({"range_type": "IN", "start": 0, "end": "0x1FFFFFFFF"})"), 6},
        {"mask", trig(range, R"({"range_type": "IN", "start": 0, "mask": -9223372036854775808})"), 6},
        {"offset", doc(FLOW, R"({"rec_buf": "CIRCULAR", "offset": 4294967296})"), 8},
        {"address", doc(FLOW, R"({"rec_buf": "CIRCULAR", "address": "0x1B0000000"})"), 8},
        {"size", doc(FLOW, R"({"rec_buf": "CIRCULAR", "size": 4294967552})"), 8},
        {"value", doc(FLOW, R"({"rec_buf": "CIRCULAR", "delayed_trigger": {"type": "CLK", "value": 4294967296}})"), 9},
    };
    // The text names the offending member whether it was written as a number or as a text.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.doc);
        const Loaded l = load(r.doc);
        EXPECT_EQ(l.ret, ORVO_RET_ERROR_JSON_FILE);
        EXPECT_EQ(l.error, std::string("Value of \"") + r.member + "\" does not fit in 32 bits");
        EXPECT_EQ(calls.size(), r.calls_made);
    }

    // The largest values load unchanged.
    Loaded l = load(doc(FLOW, R"({"rec_buf": "CIRCULAR", "offset": "0xFFFFFFFF", "size": 4294967295,
        "address": 4294967295, "delayed_trigger": {"type": "CLK", "value": 4294967295}})",
                        "0x00000000000000000000020205083"));
    ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    EXPECT_EQ(calls[0].a, 0x20205083u);
    const Call* c = find("set_recbuf");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rc.addr_kb_start, 0xFFFFFFFFu);
    EXPECT_EQ(c->rc.size_kb, 0xFFFFFFFFu);
    EXPECT_EQ(c->rc.base_addr, 0xFFFFFFFFu);
    EXPECT_EQ(calls.back().delay.delay, 0xFFFFFFFFu);
    l = load(trig(R"({"in_range": true, "start": "0xFFFFFFFF", "end": 4294967295})"));
    ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    c = find("set_dtu_ctrl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dtu.trig.ar.start, 0xFFFFFFFFu);
    EXPECT_EQ(c->dtu.trig.ar.end, 0xFFFFFFFFu);

    // The DMA channel is cut to its 16 bits, as before.
    for (const char* channel : {"65541", "4294967301"}) {
        SCOPED_TRACE(channel);
        l = load(doc(dt(std::string(R"({"trace": {"mode": "A__W", "bus_master": "DMA0", "dma_channel": )") + channel +
                        "}}")));
        ASSERT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        c = find("set_dtu_ctrl");
        ASSERT_NE(c, nullptr);
        // 65541 is 65536 + 5, and 4294967301 is 2^32 + 5. Both are cut to the low 16 bits and give
        // 5, with no refusal.
        EXPECT_EQ(c->dtu.tq.busma_sub, 5);
    }
}

// Bus-master names of the schema that the loader does not know, and names it knows that the
// schema does not offer.
TEST(JsonLoader, BusMasterNamesOfSchemaAndLoaderDiffer)
{
    // Names the schema accepts and the loader does not know. The point is set up first, then the
    // conversion refuses with "Invalid string value" before set_dtu_ctrl.
    for (const char* name : {"CPUAll", "PPU", "MCXCAN0", "GTM", "SDMMC", "XSPI"}) {
        SCOPED_TRACE(name);
        const Loaded l = load(doc(dt(std::string(R"({"trace": {"mode": "ADR", "bus_master": ")") + name + "\"}}")));
        EXPECT_EQ(l.ret, ORVO_RET_ERROR_JSON_FILE);
        EXPECT_EQ(l.error, std::string("Invalid string value: ") + name);
        EXPECT_EQ(find("set_dtu_ctrl"), nullptr);
        EXPECT_NE(find("setup_opoint"), nullptr);
    }
    // Names the loader knows and the schema refuses. The first 38 characters are the path up to
    // the start of "[bus_master]", so only the schema's path is pinned.
    for (const char* name : {"CPU_C0", "PPU0", "GTM0", "SDMMC0", "XSPI0"}) {
        SCOPED_TRACE(name);
        const Loaded l = load(doc(dt(std::string(R"({"trace": {"mode": "ADR", "bus_master": ")") + name + "\"}}")));
        EXPECT_EQ(l.ret, ORVO_RET_ERROR_JSON_FILE);
        EXPECT_EQ(l.error.substr(0, 38), "<root>[opoints][0][dt_config][trace][b") << l.error;
    }
    // Pins the size of the loader's name table, so a name added or removed shows up here.
    EXPECT_EQ(sizeof(stringToEnumMap) / sizeof(stringToEnumMap[0]), 36u);
}

// A configurator call that fails ends the load with its code and text (a null text read as
// empty); the calls before it stay made.
TEST(JsonLoader, FailingCallEndsTheLoad)
{
    struct Row {
        const char* fn;
        const char* text;
        size_t calls_made;
    };
    // init is the first call, set_dcu the 8th and set_recbuf the 9th of the minimal document. A
    // null text must read as "".
    const Row rows[] = {{"init", "Device not supported", 1}, {"set_dcu", nullptr, 8}, {"set_recbuf", "X", 9}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fn);
        fail_fn = r.fn;
        fail_code = ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
        fail_text = r.text;
        const Loaded l = load(doc(FLOW));
        EXPECT_EQ(l.ret, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(l.error, r.text ? r.text : "");
        EXPECT_EQ(calls.size(), r.calls_made);
        EXPECT_EQ(l.device_type, 0u);
    }
    // Restores "no call fails" for the tests that run after this one in the same process.
    fail_fn.clear();
}

// Texts of conversions that validated documents never reach keep their wording.
TEST(JsonLoader, ConversionsTheSchemaGuards)
{
    JsonConfigurationProbe p;
    // Returns what() of the McdsError and checks its code. A conversion that does not throw
    // returns "no failure", so it shows as a text mismatch; any other exception escapes and fails
    // the test.
    auto text = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const McdsError& e) {
            EXPECT_EQ(e.get_error(), ORVO_RET_ERROR_JSON_FILE);
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(text([&] { p.state(json(1)); }), "State condition field must be a string");
    EXPECT_EQ(text([&] { p.delay(json(true)); }), "Delayed trigger must be string type in the configuration file");
    EXPECT_EQ(text([&] { p.ranges(json::object()); }), "Ranges field must be an array");
    EXPECT_EQ(text([&] { p.ranges(json::parse(R"([{"in_range": true}, {"in_range": true}, {"in_range": true}])")); }),
              "More ranges than allowed");
    EXPECT_EQ(p.state(json("STATE_XX")), MCTRL_STATECDTN_NOCO);
    EXPECT_EQ(p.delay(json("SLOW")), MCTRL_DELAYED_TRG_DIS);
    // Number texts are hexadecimal, with or without "0x"; a text not starting with a
    // hexadecimal digit is 0.
    EXPECT_EQ(p.value(json("10")), 16u);
    EXPECT_EQ(p.value(json("0X12345678")), 0x12345678u);
    // Reading stops at the first non-hexadecimal character, so "12zz" gives 0x12.
    EXPECT_EQ(p.value(json("12zz")), 0x12u);
    // Forty bits: refused rather than cut.
    EXPECT_EQ(text([&] { p.value(json("0x1234567890")); }), "Value of \"x\" does not fit in 32 bits");
    EXPECT_EQ(p.value(json("x10")), 0u);
    EXPECT_EQ(p.value(json(true)), 0u);
    // Equal distance: the smaller position.
    EXPECT_EQ(p.tritra(json(80)), MCTRL_TRITRA_90);
    EXPECT_EQ(p.tritra(json(75)), MCTRL_TRITRA_60);
    EXPECT_EQ(p.tritra(json(-5)), MCTRL_TRITRA_START);
    // A text that does not convert keeps the last address of its range.
    const mctrl_addr_range_st r = p.range(json::parse(R"({"in_range": true, "start": "0x100", "end": "zz"})"));
    EXPECT_EQ(r.start, 0x100u);
    EXPECT_EQ(r.end, 0x100u);
    // "in_range" false gives MCTRL_RANGE_OO, and a start text that does not convert is 0.
    const mctrl_addr_range_st r2 = p.range(json::parse(R"({"in_range": false, "start": "zz", "end": 7})"));
    EXPECT_EQ(r2.ctrl, MCTRL_RANGE_OO);
    EXPECT_EQ(r2.start, 0u);
    EXPECT_EQ(r2.end, 7u);
}

// Documents above the size or nesting limit are refused before they are parsed; the real
// configurations nest 7 levels deep (root, "opoints", a point, "pt_config", "trace", "ranges",
// a range) and stay far below the size.
TEST(JsonLoader, SizeAndNestingLimits)
{
    const std::string too_deep = "JSON configuration nested deeper than 64 levels";
    // Builds depth arrays nested in one another, e.g. nested(2) is "[[]]".
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Levels: the root, "general" and the unknown member's arrays.
    const std::string at_limit = doc(FLOW, R"({"rec_buf": "CIRCULAR", "x": )" + nested(62) + "}");
    // Root, "general" and 63 arrays make 65 levels, one above the limit.
    const std::string beyond = doc(FLOW, R"({"rec_buf": "CIRCULAR", "x": )" + nested(63) + "}");
    // Brackets in texts and escaped quotes do not nest.
    const std::string in_texts =
        doc(FLOW, R"({"rec_buf": "CIRCULAR", "x": "\"[[{)" + std::string(100, '[') + R"(", "y": [{"z": "]]"}]})");
    std::string padded = doc(FLOW);
    // Filled with spaces to exactly MCDS_JSON_MAX_DOCUMENT_SIZE bytes. It must still load, while
    // one byte more is refused with the 1048576-byte text.
    padded.resize(MCDS_JSON_MAX_DOCUMENT_SIZE, ' ');
    struct Row {
        const char* what;
        std::string doc;
        orvo_return_et ret;
        std::string text;
    };
    const Row rows[] = {
        {"64 levels", at_limit, ORVO_RET_SUCCESS, ""},
        {"65 levels", beyond, ORVO_RET_ERROR_JSON_FILE, too_deep},
        {"400000 levels", doc(FLOW, R"({"rec_buf": "CIRCULAR", "x": )" + nested(400000) + "}"),
         ORVO_RET_ERROR_JSON_FILE, too_deep},
        {"a million unclosed levels", std::string(1000000, '{'), ORVO_RET_ERROR_JSON_FILE, too_deep},
        {"brackets in texts", in_texts, ORVO_RET_SUCCESS, ""},
        {"at the size limit", padded, ORVO_RET_SUCCESS, ""},
        {"one byte more", padded + " ", ORVO_RET_ERROR_JSON_FILE, "JSON configuration larger than 1048576 bytes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Loaded l = load(r.doc);
        EXPECT_EQ(l.ret, r.ret);
        EXPECT_EQ(l.error, r.text);
        // A size or nesting refusal comes before init, so no configurator call is made.
        if (r.ret != ORVO_RET_SUCCESS) {
            EXPECT_TRUE(calls.empty());
        }
    }
}

}  // namespace
