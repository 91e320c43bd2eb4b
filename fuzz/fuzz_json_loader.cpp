// JSON configurations through pelra_load_json_file (the document in an in-memory file loaded
// by name, as a host's file is), over a model configured before each load. The first byte
// chooses how the input becomes the document:
//   below 0x80, or 0xEF (the UTF-8 byte order mark): the whole input is the document's text;
//   0x80 and above: a document of the schema's shape built from the bytes after it (bit 0:
//     only forms the schema admits; otherwise also missing members, other types, members
//     of no meaning, deep nesting), with numbers pushed to their limits (0, the 32-bit
//     bounds and one beyond, 64-bit values, hex texts with many leading zeros or beyond
//     64 bits) and every device code of the descriptors.
// The model before the load: in the text mode a TC29x observing CPU1; in the built mode
// the device of the second byte, observing CPU0 and the trigger bus.
// Laws: success and a null error text go together, and a text with a NUL byte never loads;
// a refused load leaves the model (the same object), its HOT record and the chip register
// names as they were and names its reason; the texts of the JSON library are those of a text
// it does not parse, and no refusal has a text of the standard library (single words:
// "stoull", "map::at"): a document that parses is refused with texts of the loader, the
// schema check or the configurator; a loaded model builds its record.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_input.h"
#include "memory_file.h"
#include "mcds_config_regs.h"
#include "mcds_control_internal.h"
#include "mcds_json_loader.h"
#include "orvo_lib_configurator.h"
#include "otgb_ctrl.h"
#include "reg_name.h"

namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------------------
// Documents of the schema's shape
// ---------------------------------------------------------------------------

const char* const OPOINTS[] = {"CPU0",    "CPU1",    "CPU2",    "CPU3",    "CPU4",    "CPU5",    "CPUCS", "SPB",
                               "SRICPU0", "SRICPU1", "SRICPU2", "SRICPU3", "SRICPU4", "SRICPU5", "OLDA"};
const char* const STATES[] = {"STATE_IN", "STATE_OO", "STATE_NOCO"};
const char* const DCUS[] = {"DISABLED", "ENABLED", "COMPLEX"};
const char* const PT_MODES[] = {"INSTR", "FLOW", "FUNC", "DISABLED"};
const char* const DT_MODES[] = {"ADRW", "A_RW", "A__W", "A_R", "AD_W", "ADR", "DISABLED"};
const char* const ACCEPTS[] = {"W", "R", "ALL"};
const char* const RANGE_TYPES[] = {"IN", "OO", "ALL"};
const char* const SUBCHANNELS[] = {"DISABLED", "DMI", "DMIsafe", "PMI"};
const char* const REC_BUFS[] = {"STOP_FULL", "CIRCULAR", "FIFO_IFTG", "FIFO_IFSD"};
const char* const MEMS[] = {"TCM", "XTM", "TRAM", "TBUF", "RAM", "UNDEFINED"};
const char* const DELAYS[] = {"CLK", "CNT"};
// The schema's bus masters, then names only the loader knows.
const char* const BUS_MASTERS[] = {
    "DISABLED", "CPU0",  "CPU1",  "CPU2",  "CPU3",  "CPU4", "CPU5", "CPUCS",   "CPUAll", "PPU",  "DMA0",  "DMA1",
    "CBS",      "TRIF",  "GETH0", "GETH1", "LETH0", "LETH1", "MCXCAN0", "HSSL0", "HSSL1", "GTM",  "PCIE0", "PCIE1",
    "DRET0",    "DRET1", "SDMMC", "XSPI",  "CIF",   "RIF0", "RIF1", "RMEM",    "RDMA",   "AMU",  "HSM",   "COMPLEX",
    "CPU_C0",   "PPU0",  "GTM0",  "SDMMC0", "XSPI0", "ERR"};
constexpr size_t SCHEMA_BUS_MASTERS = 36;

// Numbers at the edges of what the loader and the model take.
const uint64_t EDGES[] = {0,          1,           3,           4,           5,
                          7,          8,           16,          99,          100,
                          101,        255,         256,         4096,        0xFFFF,
                          0x10000,    0x70001000,  0x7FFFFFFF,  0x80000000,  0xB0000000,
                          0xFFFFFFFF, 0x100000000, 0x170001000, 0x10000000000ull, 0x7FFFFFFFFFFFFFFFull,
                          0xFFFFFFFFFFFFFFFFull};
const int64_t NEGATIVE_EDGES[] = {-1, -26, INT32_MIN, int64_t{INT32_MIN} - 1, INT64_MIN};
constexpr uint32_t SPECIAL_DEVICES[] = {0,          0x10205083, 0x101DA083, 0x00333083, 0x0A00ED83, 0x0A20ED83,
                                        0x0A30ED83, 0x0A00DD83, 0x0A20DD83, 0x0000DA9E, 0x20205083};

class DocumentBuilder {
public:
    DocumentBuilder(orvo_fuzz::Input& in, bool strict) : mIn(in), mStrict(strict) {}

    json document()
    {
        json doc = json::object();
        if (keep("device_type")) doc["device_type"] = deviceType();
        json opoints = json::array();
        size_t n = mIn.u8() % 9;
        if (n == 0 && mStrict) n = 1;
        for (size_t i = 0; i < n; ++i) opoints.push_back(opoint());
        if (keep("opoints")) doc["opoints"] = opoints;
        if (keep("general")) doc["general"] = general();
        if (!mStrict && (mIn.u8() & 7) == 0) doc[mIn.u8() & 1 ? "x" : "general"] = nested(mIn.u8() % 80);
        return doc;
    }

private:
    // Whether a member the schema requires is written (always in the strict form).
    bool keep(const char*) { return mStrict || (mIn.u8() & 15) != 0; }
    bool bit() { return mIn.u8() & 1; }

    template <size_t N>
    json pick(const char* const (&names)[N], size_t schema_count = N)
    {
        const uint8_t b = mIn.u8();
        if (!mStrict && b == 0xFF) return json(static_cast<int>(mIn.u8()));  // another type
        return json(names[b % (mStrict ? schema_count : N)]);
    }

    // A hexadecimal text of value v: leading zeros, a 17th digit, upper or lower case.
    json hexText(uint64_t v)
    {
        const uint8_t form = mIn.u8();
        char digits[32];
        std::snprintf(digits, sizeof(digits), form & 1 ? "%llX" : "%llx", static_cast<unsigned long long>(v));
        std::string s = "0x";
        if (form & 2) s.append(mIn.u8() % 24, '0');
        if ((form & 0x1C) == 0x1C) s += "1";  // beyond 64 bits
        s += digits;
        // Zeros behind: beyond 64 bits, up to the length the loader takes or beyond it.
        if ((form & 0xE0) == 0xE0) s.append(mStrict ? MCDS_JSON_MAX_PATTERN_STRING - std::min<size_t>(s.size(), 256) : 240, '0');
        return json(s);
    }

    uint64_t edge()
    {
        const uint8_t b = mIn.u8();
        if (b < 200) return EDGES[b % (sizeof(EDGES) / sizeof(EDGES[0]))];
        if (b < 230) return mIn.u32();
        return static_cast<uint64_t>(mIn.u32()) << 32 | mIn.u32();
    }

    // A number member: texts only where the schema allows them, negative numbers only where
    // it allows them (data comparisons).
    json number(bool texts, bool negative)
    {
        const uint8_t form = mIn.u8();
        if (negative && (form & 7) == 0) return json(NEGATIVE_EDGES[mIn.u8() % 5]);
        uint64_t v = edge();
        if (texts && (form & 7) < 3) return hexText(v);
        if (!mStrict && (form & 0xF8) == 0xF8) return json(static_cast<double>(v) + (form & 1 ? 0.5 : 0.0));
        // The schema check counts no number above 2^63 - 1 as an integer.
        if (mStrict) v &= static_cast<uint64_t>(INT64_MAX);
        // A zero fraction ("5.0") is an integer too, where the double holds the value exactly.
        if (v < (uint64_t{1} << 53) && (form & 0x18) == 0x18) return json(static_cast<double>(v));
        return json(v);
    }

    json deviceType()
    {
        const uint8_t b = mIn.u8();
        uint64_t v;
        constexpr size_t specials = sizeof(SPECIAL_DEVICES) / sizeof(SPECIAL_DEVICES[0]);
        if (b < specials) v = SPECIAL_DEVICES[b];
        else if (b < 240) v = mdd_all[b % mdd_all_num]->device_type | static_cast<uint64_t>(mIn.u8() & 3) << 28;
        else v = edge();
        if (!mStrict && b == 0xFF) return json(v);  // a number: the schema wants a text
        json t = hexText(v);
        return t;
    }

    json range()
    {
        json r = json::object();
        if (keep("in_range")) r["in_range"] = bit();
        if (keep("start")) r["start"] = number(true, false);
        if (bit()) r["end"] = number(true, false);
        return r;
    }

    json ranges()
    {
        json a = json::array();
        size_t n = 1 + mIn.u8() % 2;
        if (!mStrict && (mIn.u8() & 7) == 0) n = mIn.u8() % 4;
        for (size_t i = 0; i < n; ++i) a.push_back(range());
        return a;
    }

    // A trigger: the base trigger, for data trace with access and data comparison.
    json trigger(bool data)
    {
        json t = json::object();
        if (bit()) t["status"] = bit();
        if (bit()) t["state"] = pick(STATES);
        if (keep("range")) t["range"] = range();
        if (data && keep("accept")) t["accept"] = pick(ACCEPTS);
        if (data && bit()) t["data_range"] = dataRange();
        return t;
    }

    json dataRange()
    {
        json d = json::object();
        if (keep("start")) d["start"] = number(true, true);
        if (bit()) d["end"] = number(true, true);
        if (bit()) d["mask"] = number(true, true);
        if (bit()) d["unsigned"] = bit();
        const uint8_t rt = mIn.u8();
        if (rt & 1) d["range_type"] = rt & 2 ? json(RANGE_TYPES[rt % 3]) : json(rt >> 2);
        return d;
    }

    // The bus-master members of a data trace.
    void busMaster(json& t)
    {
        const uint8_t master = mIn.u8();
        const size_t names = mStrict ? SCHEMA_BUS_MASTERS : sizeof(BUS_MASTERS) / sizeof(BUS_MASTERS[0]);
        if (master & 1) t["bus_master"] = BUS_MASTERS[mIn.u8() % names];
        if ((master & 2) && (!mStrict || !(master & 1))) t["exclude_bus_master"] = BUS_MASTERS[mIn.u8() % names];
        if (master & 4) t["cpu_subchannel"] = pick(SUBCHANNELS);
        if ((master & 8) && (!mStrict || !(master & 4))) t["dma_channel"] = number(false, false);
        if (master & 16) t["vm"] = mStrict ? json(mIn.u8() % 8) : number(false, true);
        if (master & 32) t["prs"] = mStrict ? json(mIn.u8() % 8) : number(false, true);
        if (!mStrict && (master & 0xC0) == 0xC0) t["range_type"] = "IN";  // a member it does not allow
    }

    // "pt_config" or "dt_config": a trigger, a trace or both (neither only in the loose form).
    json config(bool data)
    {
        json c = json::object();
        const uint8_t parts = mIn.u8() % (mStrict ? 3 : 4);
        if (parts == 0 || parts == 2) c["trigger"] = trigger(data);
        if (parts == 1 || parts == 2) {
            json t = json::object();
            if (keep("mode")) t["mode"] = data ? pick(DT_MODES) : pick(PT_MODES);
            if (bit()) t["state"] = pick(STATES);
            if (bit()) t["ranges"] = ranges();
            if (data) busMaster(t);
            c["trace"] = t;
        }
        return c;
    }

    json opoint()
    {
        json o = json::object();
        if (keep("opoint")) o["opoint"] = pick(OPOINTS);
        uint8_t parts = mIn.u8() % 4;
        if (mStrict && parts == 0) parts = 1;
        if (parts & 1) o["pt_config"] = config(false);
        if (parts & 2) o["dt_config"] = config(true);
        if (bit()) o["dcu"] = pick(DCUS);
        return o;
    }

    json general()
    {
        json g = json::object();
        const uint8_t mode = mIn.u8();
        const char* rec_buf = REC_BUFS[mode % 4];
        if (keep("rec_buf")) g["rec_buf"] = rec_buf;
        if (mode & 4) g["offset"] = number(true, false);
        if (mode & 8) g["address"] = number(true, false);
        if (mode & 16) g["size"] = number(false, false);
        if ((mode & 32) && (!mStrict || std::strcmp(rec_buf, "CIRCULAR") == 0))
            g["tritra"] = mStrict ? json(mIn.u8() % 101) : number(false, true);
        if (mode & 64) g["mem"] = pick(MEMS);
        if (mode & 128) {
            json d = json::object();
            if (keep("type")) d["type"] = pick(DELAYS);
            if (keep("value")) d["value"] = number(false, false);
            g["delayed_trigger"] = d;
        }
        return g;
    }

    // Arrays in arrays, depth levels deep.
    json nested(size_t depth)
    {
        json v = json::array();
        for (size_t i = 0; i < depth; ++i) v = json::array({v});
        return v;
    }

    orvo_fuzz::Input& mIn;
    bool mStrict;
};

// ---------------------------------------------------------------------------
// The model before the load
// ---------------------------------------------------------------------------

constexpr uint32_t PRIOR_DEVICES[] = {0x001E9083 /* TC29x */, 0x20205083 /* TC39x */, 0x00206083 /* TC38x */,
                                      0x00225083 /* TC4Dx */};

void configure_prior(uint32_t device, mctrl_opoint_et point, bool trigger_bus)
{
    if (pelra_init(device) != ORVO_RET_SUCCESS) orvo_fuzz::fail("prior pelra_init");
    (void)pelra_setup_opoint(point);
    // The trigger bus's registers are found by name: the record shows the names loaded.
    if (trigger_bus && pelra_setup_opoint(MCTRL_OPOINT_OTGB) == ORVO_RET_SUCCESS) {
        const mctrl_otgb_ctrl_st c = orvo_test::otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF,
                                                         MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
        (void)pelra_set_otgb_ctrl(&c);
    }
}

bool hot_record(orvo_mcdsc_st* copy)
{
    const orvo_mcdsc_st* rec = nullptr;
    if (pelra_get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr) != ORVO_RET_SUCCESS || rec == nullptr) return false;
    std::memcpy(copy, rec, sizeof(*copy));
    return true;
}

// A text that names no reason: the JSON library's own (but for a text it does not parse), or
// the standard library's single word.
bool foreign_text(const char* error, const std::string& text)
{
    if (std::strncmp(error, "[json.exception.", 16) == 0) return json::accept(text);
    return std::strchr(error, ' ') == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool built = size > 0 && data[0] >= 0x80 && data[0] != 0xEF;
    std::string text;
    if (built) {
        orvo_fuzz::Input in(data + 1, size - 1);
        const uint8_t prior = in.u8();
        configure_prior(PRIOR_DEVICES[prior % 4], MCTRL_OPOINT_CPU0, true);
        text = DocumentBuilder(in, data[0] & 1).document().dump(prior & 0x80 ? 2 : -1);
    } else {
        configure_prior(PRIOR_DEVICES[0], MCTRL_OPOINT_CPU1, false);
        text.assign(reinterpret_cast<const char*>(data), size);
    }
    static orvo_mcdsc_st before;
    static orvo_mcdsc_st after;
    if (!hot_record(&before)) orvo_fuzz::fail("prior record");
    const CMcdsConfigRegs* const model_before = Mcr;
    const rn_table_st* const names_before = RegName.loaded_table();

    std::string path;
    if (!orvo_fuzz::write_memory_file(text.data(), text.size(), &path)) return 0;
    const orvo_return_et ret = pelra_load_json_file(path.c_str());
    const char* error = pelra_get_error();

    if (ret == ORVO_RET_SUCCESS) {
        if (error != nullptr) orvo_fuzz::fail("success with an error text");
        if (text.find('\0') != std::string::npos) orvo_fuzz::fail("a text with a NUL byte loaded");
        if (Mcr == nullptr) orvo_fuzz::fail("success without model");
        const orvo_mcdsc_st* rec = nullptr;
        if (pelra_get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr) == ORVO_RET_SUCCESS && orvo_mcdsc_size(rec) == 0)
            orvo_fuzz::fail("loaded model without record");
        return 0;
    }
    if (error == nullptr || error[0] == '\0') orvo_fuzz::fail("refusal without reason");
    if (foreign_text(error, text)) {
        std::fprintf(stderr, "text: %s\n", error);
        orvo_fuzz::fail("refusal with a library's text");
    }
    if (Mcr != model_before) orvo_fuzz::fail("refusal replaced the model");
    if (RegName.loaded_table() != names_before) orvo_fuzz::fail("refusal changed the register names");
    if (!hot_record(&after) || std::memcmp(&before, &after, sizeof(before)) != 0)
        orvo_fuzz::fail("refusal changed the record");
    return 0;
}
