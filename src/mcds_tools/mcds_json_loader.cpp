// JSON configuration loader: reading, parsing, the schema check and the configurator calls.
#include "mcds_json_loader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "mcds_configuration_schema_rules.h"
#include "mcds_file_io_basic.h"
#include "mcds_json_schema.h"

using json = nlohmann::json;

const mcds_json_api_st McdsJsonApiExports = {
    pelra_init,   pelra_set_mcx_time, pelra_set_tg,    pelra_setup_opoint,  pelra_set_ptu_ctrl,
    pelra_set_dtu_ctrl, pelra_set_dcu, pelra_set_recbuf, pelra_set_trg_delay, pelra_get_error,
};

const mcds_json_busma_name_st stringToEnumMap[36] = {
    {"DISABLED", MCTRL_BUSMA_DISABLED}, {"CPU0", MCTRL_BUSMA_CPU0},   {"CPU1", MCTRL_BUSMA_CPU1},
    {"CPU2", MCTRL_BUSMA_CPU2},         {"CPU3", MCTRL_BUSMA_CPU3},   {"CPU4", MCTRL_BUSMA_CPU4},
    {"CPU5", MCTRL_BUSMA_CPU5},         {"CPUCS", MCTRL_BUSMA_CPUCS}, {"CPU_C0", MCTRL_BUSMA_CPU_C0},
    {"PPU0", MCTRL_BUSMA_PPU0},         {"DMA0", MCTRL_BUSMA_DMA0},   {"DMA1", MCTRL_BUSMA_DMA1},
    {"CBS", MCTRL_BUSMA_CBS},           {"TRIF", MCTRL_BUSMA_TRIF},   {"GETH0", MCTRL_BUSMA_GETH0},
    {"GETH1", MCTRL_BUSMA_GETH1},       {"LETH0", MCTRL_BUSMA_LETH0}, {"LETH1", MCTRL_BUSMA_LETH1},
    {"HSSL0", MCTRL_BUSMA_HSSL0},       {"HSSL1", MCTRL_BUSMA_HSSL1}, {"GTM0", MCTRL_BUSMA_GTM0},
    {"PCIE0", MCTRL_BUSMA_PCIE0},       {"PCIE1", MCTRL_BUSMA_PCIE1}, {"DRET0", MCTRL_BUSMA_DRET0},
    {"DRET1", MCTRL_BUSMA_DRET1},       {"SDMMC0", MCTRL_BUSMA_SDMMC0}, {"XSPI0", MCTRL_BUSMA_XSPI0},
    {"CIF", MCTRL_BUSMA_CIF},           {"RIF0", MCTRL_BUSMA_RIF0},   {"RIF1", MCTRL_BUSMA_RIF1},
    {"RMEM", MCTRL_BUSMA_RMEM},         {"RDMA", MCTRL_BUSMA_RDMA},   {"AMU", MCTRL_BUSMA_AMU},
    {"HSM", MCTRL_BUSMA_HSM},           {"ERR", MCTRL_BUSMA_ERR},     {"COMPLEX", MCTRL_BUSMA_COMPLEX},
};

namespace {

// Members whose strings the schema matches against a pattern.
constexpr const char* PATTERN_MEMBERS[] = {"device_type", "start", "end", "mask", "offset", "address"};

template <class T>
struct TextCode {
    const char* text;
    T code;
};

// Code of a text in a table; fallback for any other text.
template <class T, size_t N>
T lookup(const TextCode<T> (&table)[N], const std::string& s, T fallback)
{
    for (const TextCode<T>& e : table)
        if (s == e.text) return e.code;
    return fallback;
}

constexpr TextCode<mctrl_opoint_et> OPOINTS[] = {
    {"CPU0", MCTRL_OPOINT_CPU0},       {"CPU1", MCTRL_OPOINT_CPU1},       {"CPU2", MCTRL_OPOINT_CPU2},
    {"CPU3", MCTRL_OPOINT_CPU3},       {"CPU4", MCTRL_OPOINT_CPU4},       {"CPU5", MCTRL_OPOINT_CPU5},
    {"CPUCS", MCTRL_OPOINT_CPUCS},     {"SPB", MCTRL_OPOINT_SPB},         {"SRICPU0", MCTRL_OPOINT_SRICPU0},
    {"SRICPU1", MCTRL_OPOINT_SRICPU1}, {"SRICPU2", MCTRL_OPOINT_SRICPU2}, {"SRICPU3", MCTRL_OPOINT_SRICPU3},
    {"SRICPU4", MCTRL_OPOINT_SRICPU4}, {"SRICPU5", MCTRL_OPOINT_SRICPU5}, {"OLDA", MCTRL_OPOINT_OLDA},
};
constexpr TextCode<mctrl_dienc_et> DIENCS[] = {
    {"ENABLED", MCTRL_DIENC_ENABLED}, {"DISABLED", MCTRL_DIENC_DISABLED}, {"COMPLEX", MCTRL_DIENC_COMPLEX}};
constexpr TextCode<mctrl_statecdtn_et> STATES[] = {{"STATE_IN", MCTRL_STATECDTN_IN}, {"STATE_OO", MCTRL_STATECDTN_OO}};
constexpr TextCode<mctrl_acctp_et> ACCEPTS[] = {{"W", MCTRL_ACCTP_WRITE}, {"R", MCTRL_ACCTP_READ}};
constexpr TextCode<mctrl_range_et> RANGE_TYPES[] = {{"IN", MCTRL_RANGE_IN}, {"OO", MCTRL_RANGE_OO}};
constexpr TextCode<mctrl_obdtm_et> DTU_MODES[] = {
    {"ADRW", MCTRL_OBDTM_ADRW}, {"A_RW", MCTRL_OBDTM_A_RW}, {"A__W", MCTRL_OBDTM_A__W},
    {"A_R", MCTRL_OBDTM_A_R},   {"AD_W", MCTRL_OBDTM_AD_W}, {"ADR", MCTRL_OBDTM_ADR},
};
constexpr TextCode<mctrl_pobptm_et> PTU_MODES[] = {
    {"INSTR", MCTRL_POBPTM_INSTR}, {"FLOW", MCTRL_POBPTM_FLOW}, {"FUNC", MCTRL_POBPTM_FUNC}};
constexpr TextCode<int16_t> CPU_SUBCHANNELS[] = {{"DMI", 1}, {"DMIsafe", 2}, {"PMI", 3}};
constexpr TextCode<mctrl_recbuf_et> RECBUFS[] = {
    {"STOP_FULL", MCTRL_RECBUF_STOP_FULL}, {"CIRCULAR", MCTRL_RECBUF_CIRCULAR},
    {"FIFO_IFTG", MCTRL_RECBUF_FIFO_IFTG}, {"FIFO_IFSD", MCTRL_RECBUF_FIFO_IFSD}};
constexpr TextCode<mctrl_recbuf_mem_type_et> MEMS[] = {
    {"TCM", MCTRL_RECBUF_TCM},   {"XTM", MCTRL_RECBUF_XTM}, {"TRAM", MCTRL_RECBUF_TRAM},
    {"TBUF", MCTRL_RECBUF_TBUF}, {"RAM", MCTRL_RECBUF_RAM}};
constexpr TextCode<mctrl_delayed_trg_et> DELAYS[] = {{"CLK", MCTRL_DELAYED_TRG_CLK}, {"CNT", MCTRL_DELAYED_TRG_CNT}};
constexpr mctrl_tritra_et TRIGGER_POSITIONS[] = {MCTRL_TRITRA_START, MCTRL_TRITRA_10, MCTRL_TRITRA_30,
                                                 MCTRL_TRITRA_60,    MCTRL_TRITRA_90, MCTRL_TRITRA_END};

// A member of an object; null when the value is no object or the member is missing or null.
const json* member(const json& obj, const char* name)
{
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

const json* member(const json* obj, const char* name) { return obj ? member(*obj, name) : nullptr; }

// String and boolean values; an absent member or another type fails with the JSON library's
// type error.
std::string str(const json* v)
{
    static const json absent;
    return (v ? *v : absent).get<std::string>();
}

bool boolean(const json* v)
{
    static const json absent;
    return (v ? *v : absent).get<bool>();
}

std::string tooLong(const char* member)
{
    return std::string("Value of \"") + member + "\" longer than " + std::to_string(MCDS_JSON_MAX_PATTERN_STRING) +
           " characters";
}

bool startsWithHexDigit(const std::string& s) { return !s.empty() && std::isxdigit(static_cast<unsigned char>(s[0])); }

std::string tooWide(const char* member) { return std::string("Value of \"") + member + "\" does not fit in 32 bits"; }

const char* const TXT_TOO_LARGE = "JSON configuration larger than 1048576 bytes";
const char* const TXT_READ = "Could not read .json file";
const char* const TXT_OPEN = "Could not open .json file for reading";
const char* const TXT_TOO_DEEP = "JSON configuration nested deeper than 64 levels";
static_assert(MCDS_JSON_MAX_DOCUMENT_SIZE == 1048576 && MCDS_JSON_MAX_DEPTH == 64, "the texts name the limits");

// Refuses a text whose objects and arrays nest deeper than the limit before its byte `end`,
// before the parser builds anything of it: brackets outside strings are counted.
void checkNesting(const std::string& text, size_t end)
{
    size_t depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < std::min(end, text.size()); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;  // the escaped character
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MCDS_JSON_MAX_DEPTH) throw McdsError(ORVO_RET_ERROR_JSON_FILE, TXT_TOO_DEEP);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

// The schema check takes a JSON number as integer only when the parser stored it as one,
// while draft-07 counts every number with a zero fraction as integer (5.0, 4e3). Such
// numbers become integers when they fit 64 bits; others keep failing the integer types, so
// the conversions meet integers only. Strings that the schema matches against a pattern are
// refused when they are long (MCDS_JSON_MAX_PATTERN_STRING). The walk keeps its own stack.
void prepareForValidation(json& doc)
{
    std::vector<json*> stack{&doc};
    while (!stack.empty()) {
        json* v = stack.back();
        stack.pop_back();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (it->is_string() && it->get_ref<const std::string&>().size() > MCDS_JSON_MAX_PATTERN_STRING) {
                    for (const char* name : PATTERN_MEMBERS)
                        if (it.key() == name) throw McdsError(ORVO_RET_ERROR_JSON_FILE, tooLong(name));
                }
                stack.push_back(&*it);
            }
        } else if (v->is_array()) {
            for (json& e : *v) stack.push_back(&e);
        } else if (v->is_number_float()) {
            const double d = v->get<double>();
            if (!std::isfinite(d) || std::trunc(d) != d) continue;
            if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
                *v = static_cast<int64_t>(d);
            else if (d >= 0.0 && d < 18446744073709551616.0)
                *v = static_cast<uint64_t>(d);
        }
    }
}

// A NUL byte in a JSON file: the file is no text, and the parser would take the byte for the
// end of the document (passing over what follows it). The file is refused naming the line of
// its first NUL byte, unless a fault before that byte refuses it first.
McdsError nulByte(const std::string& text, size_t at)
{
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    return McdsError(ORVO_RET_ERROR_JSON_FILE, "NUL byte in line " + std::to_string(line) + " of .json file");
}

// Empties a value from its innermost members out. The JSON library flattens a value that
// still holds arrays or objects into a list of its own when it is destroyed, and that list
// needs memory, which a destructor cannot report: a document taken apart this way is
// destroyed without any. The depth is bounded by the nesting check.
void dismantle(json& v) noexcept
{
    if (v.is_object()) {
        for (auto& member : v.items()) dismantle(member.value());
        v.get_ref<json::object_t&>().clear();
    } else if (v.is_array()) {
        for (json& e : v) dismantle(e);
        v.get_ref<json::array_t&>().clear();
    }
}

// A document parsed from a text, destroyed without memory whatever happened to it.
class Document {
public:
    Document() = default;
    ~Document() { dismantle(root); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    json root;
};

// Builds the document as the JSON library's own parser does (the last of equal member names
// wins), taking apart a value that a later equal member name replaces. A syntax error is
// refused with the parser's text, or as a NUL byte where the parser read up to the text's
// first NUL byte (at `nul`) when it met the error.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    DocumentBuilder(json& root, const std::string& text, size_t nul) : mRoot(root), mText(text), mNul(nul) {}

    bool null() override { return value(nullptr); }
    bool boolean(bool b) override { return value(b); }
    bool number_integer(number_integer_t n) override { return value(n); }
    bool number_unsigned(number_unsigned_t n) override { return value(n); }
    bool number_float(number_float_t n, const string_t&) override { return value(n); }
    bool string(string_t& s) override { return value(std::move(s)); }
    bool binary(binary_t& b) override { return value(std::move(b)); }
    bool start_object(std::size_t) override
    {
        mOpen.push_back(place());
        *mOpen.back() = json::object();
        return true;
    }
    bool key(string_t& name) override
    {
        mMember = &mOpen.back()->get_ref<json::object_t&>()[name];
        dismantle(*mMember);
        return true;
    }
    bool end_object() override
    {
        mOpen.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        mOpen.push_back(place());
        *mOpen.back() = json::array();
        return true;
    }
    bool end_array() override
    {
        mOpen.pop_back();
        return true;
    }
    bool parse_error(std::size_t read, const std::string&, const json::exception& e) override
    {
        if (read > mNul) throw nulByte(mText, mNul);
        throw McdsError(ORVO_RET_ERROR_JSON_FILE, e.what());
    }

private:
    // Where the next value goes: the root, the next element, or the member named last.
    json* place()
    {
        if (mOpen.empty()) return &mRoot;
        json* open = mOpen.back();
        if (open->is_array()) {
            json::array_t& a = open->get_ref<json::array_t&>();
            a.emplace_back();
            return &a.back();
        }
        return mMember;
    }

    template <class T>
    bool value(T&& v)
    {
        *place() = json(std::forward<T>(v));
        return true;
    }

    json& mRoot;
    const std::string& mText;
    const size_t mNul;
    std::vector<json*> mOpen;
    json* mMember = nullptr;
};

// Parses the text as json::parse does (a whole document, nothing but white space behind it);
// a NUL byte (at `nul`, npos for none) that the parser reached refuses the text.
void parseDocument(const std::string& text, size_t nul, Document& doc)
{
    DocumentBuilder builder(doc.root, text, nul);
    json::sax_parse(text, &builder);
    if (nul != std::string::npos) throw nulByte(text, nul);
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

JsonConfiguration::JsonConfiguration(const mcds_json_api_st& api)
    : error_msg(), elf_file_loaded(false), config_loaded(false), device_type(0), mApi(api)
{
}

orvo_return_et JsonConfiguration::load_configuration_file(const std::string& file_name)
{
    auto refuse = [this](const char* text) {
        error_msg = text;
        device_type = 0;
        config_loaded = false;
        return ORVO_RET_ERROR_JSON_FILE;
    };
    // Opened once, as every file of the libraries (a named pipe waits for its writer); a file
    // above the limit is refused before it is read, a stream that goes on behind it at the limit.
    mfio_read_bound_st bound;
    bound.max_bytes = MCDS_JSON_MAX_DOCUMENT_SIZE;
    errno = 0;
    FILE* f = mfio_fopen_read(file_name.c_str(), &bound);
    if (f == nullptr && errno == ENOMEM) throw std::bad_alloc();
    if (f == nullptr) return refuse(bound.exceeded ? TXT_TOO_LARGE : bound.interrupted ? MFIO_TXT_WAIT_ENDED : TXT_OPEN);
    std::string text;
    bool failed = false;
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> closed(f, std::fclose);
        char chunk[16384];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
        failed = std::ferror(f) != 0;
    }
    if (bound.exceeded) return refuse(TXT_TOO_LARGE);
    // A read error (a folder, a failing disk) is no end of the document.
    if (failed) return refuse(bound.interrupted ? MFIO_TXT_WAIT_ENDED : TXT_READ);
    return mLoadGuarded([&] { mLoadText(text); });
}

orvo_return_et JsonConfiguration::load_configuration_stream(std::istream& in)
{
    return mLoadGuarded([&] { mLoadText(mReadLimited(in)); });
}

orvo_return_et JsonConfiguration::mLoadGuarded(const std::function<void()>& load)
{
    error_msg.clear();
    device_type = 0;
    config_loaded = false;
    try {
        load();
    } catch (const McdsError& e) {
        error_msg = e.what();
        return e.get_error();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        error_msg = e.what();
        return ORVO_RET_ERROR_JSON_FILE;
    }
    config_loaded = true;
    error_msg.clear();
    return ORVO_RET_SUCCESS;
}

void JsonConfiguration::mLoadText(const std::string& text)
{
    if (text.size() > MCDS_JSON_MAX_DOCUMENT_SIZE) throw McdsError(ORVO_RET_ERROR_JSON_FILE, TXT_TOO_LARGE);
    // What a reader meets first refuses the text: nesting and syntax up to a NUL byte, then it.
    const size_t nul = text.find('\0');
    checkNesting(text, nul);
    Document parsed;
    parseDocument(text, nul, parsed);
    json& doc = parsed.root;
    prepareForValidation(doc);
    std::string violation;
    if (!mjs_check(MCDS_CONFIGURATION_SCHEMA, doc, &violation))
        throw McdsError(ORVO_RET_ERROR_JSON_FILE,
                        violation.empty() ? "JSON configuration does not match the schema" : std::move(violation));

    device_type = get_value(member(doc, "device_type"), "device_type");
    mcds_error_check(mApi.init(device_type));
    mcds_error_check(mApi.set_mcx_time(MCTRL_TIME_TICKS));
    mcds_error_check(mApi.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC));
    mcds_error_check(mApi.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC));
    mcds_error_check(mApi.set_tg(PELRA_TGT_BUS_ERR, MCTRL_TGACT_TRACE_REC));

    if (const json* opoints = member(doc, "opoints"); opoints && opoints->is_array()) {
        for (const json& op : *opoints) {
            const mctrl_opoint_et point = get_opoint(str(member(op, "opoint")));
            mcds_error_check(mApi.setup_opoint(point));
            const json* pt_config = member(op, "pt_config");
            if (pt_config) get_ptu_config(point, *pt_config);
            if (const json* dt_config = member(op, "dt_config")) get_dtu_config(point, *dt_config);
            // A point with program trace always gets status trace, whatever "dcu" says.
            const json* dcu = member(op, "dcu");
            const mctrl_dienc_et dienc = dcu && !pt_config ? get_dcu(str(dcu)) : MCTRL_DIENC_ENABLED;
            mcds_error_check(mApi.set_dcu(point, dienc));
        }
    }
    if (const json* general = member(doc, "general")) configure_buffer(*general);
}

std::string JsonConfiguration::mReadLimited(std::istream& in) const
{
    std::string text;
    char chunk[16384];
    while (in) {
        in.read(chunk, sizeof(chunk));
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > MCDS_JSON_MAX_DOCUMENT_SIZE) throw McdsError(ORVO_RET_ERROR_JSON_FILE, TXT_TOO_LARGE);
    }
    // A stream that fails (a folder) is no empty document.
    if (in.bad()) throw McdsError(ORVO_RET_ERROR_JSON_FILE, TXT_READ);
    return text;
}

void JsonConfiguration::mcds_error_check(orvo_return_et code)
{
    if (code == ORVO_RET_SUCCESS) return;
    const char* text = mApi.get_error();
    error_msg += text ? text : "";
    throw McdsError(code, error_msg);
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void JsonConfiguration::get_ptu_config(mctrl_opoint_et opoint, const json& pt_config)
{
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    if (const json* trigger = member(pt_config, "trigger")) {
        if (const json* status = member(trigger, "status")) ptu.tgact = get_trigger_mode(boolean(status));
        if (const json* state = member(trigger, "state")) ptu.statecdtn_ip_tg = get_state_condition(state);
        ptu.ar_ip_tg = get_mcds_addr_range(member(trigger, "range"));
    }
    if (const json* trace = member(pt_config, "trace")) {
        ptu.pobptm = get_mcds_ptu_trace_mode(str(member(trace, "mode")));
        if (const json* state = member(trace, "state")) ptu.statecdtn_ip = get_state_condition(state);
        if (const json* ranges = member(trace, "ranges")) get_mcds_addr_ranges(ranges, ptu.ar_ip, 2);
    }
    mcds_error_check(mApi.set_ptu_ctrl(opoint, &ptu));
}

void JsonConfiguration::get_dtu_config(mctrl_opoint_et opoint, const json& dt_config)
{
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    if (const json* trace = member(dt_config, "trace")) {
        dtu.tq.obdtm = get_mcds_dtu_trace_mode(str(member(trace, "mode")));
        // Traced accesses are qualified by the ranges, so that the rule of CPU points
        // (no data trace without range qualification) is always met.
        if (dtu.tq.obdtm != MCTRL_OBDTM_DISABLED) dtu.tq.rqdop = MCTRL_RQDOP_IN;
        if (const json* state = member(trace, "state")) dtu.tq.statecdtn = get_state_condition(state);
        if (const json* ranges = member(trace, "ranges")) get_mcds_addr_ranges(ranges, dtu.tq.ar_data, 2);
        if (const json* bm = member(trace, "bus_master")) {
            dtu.tq.busma = get_mcds_dtu_busma(str(bm));
            dtu.tq.busma_sub = get_mcds_dtu_busma_sub(*trace);
            dtu.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
        }
        // After "bus_master", so that the exclusion wins when a document gives both.
        if (const json* bm = member(trace, "exclude_bus_master")) {
            dtu.tq.busma = get_mcds_dtu_busma(str(bm));
            dtu.tq.busma_sub = get_mcds_dtu_busma_sub(*trace);
            dtu.tq.dtubmq = MCTRL_DTUBMQ_EXCLUDE;
        }
        // Virtual machines and PRS exist from the third generation on.
        if (mcds_get_version(device_type, false) == MCDS_VERSION_A3G) {
            if (const json* vm = member(trace, "vm")) dtu.tq.vm = static_cast<int8_t>(get_field(vm, "vm", 0xFF));
            if (const json* prs = member(trace, "prs")) dtu.tq.prs = static_cast<int8_t>(get_field(prs, "prs", 0xFF));
        }
    }
    if (const json* trigger = member(dt_config, "trigger")) {
        dtu.trig.ar = get_mcds_addr_range(member(trigger, "range"));
        dtu.trig.acctp = get_dtu_trig_accept(str(member(trigger, "accept")));
        if (const json* status = member(trigger, "status")) dtu.trig.tgact = get_trigger_mode(boolean(status));
        if (const json* state = member(trigger, "state")) dtu.trig.statecdtn = get_state_condition(state);
        if (const json* dr = member(trigger, "data_range")) dtu.trig.dr = get_data_range(dr);
    }
    mcds_error_check(mApi.set_dtu_ctrl(opoint, &dtu));
}

void JsonConfiguration::configure_buffer(const json& general)
{
    mctrl_recbuf_ctrl_st rc;
    std::memset(&rc, 0, sizeof(rc));
    rc.addr_kb_start = get_value(member(general, "offset"), "offset");
    rc.size_kb = get_value(member(general, "size"), "size");
    rc.base_addr = get_value(member(general, "address"), "address");
    rc.mctrl_recbuf = get_recbuf(str(member(general, "rec_buf")));
    rc.mctrl_tritra = MCTRL_TRITRA_START;
    if (const json* tritra = member(general, "tritra")) rc.mctrl_tritra = get_tritra(tritra);
    rc.mem_type = MCTRL_RECBUF_UNDEFINED;
    if (const json* mem = member(general, "mem")) rc.mem_type = get_memtype(str(mem));
    mcds_error_check(mApi.set_recbuf(&rc));

    if (const json* delayed = member(general, "delayed_trigger")) {
        mctrl_trg_delay_ctrl_st d;
        std::memset(&d, 0, sizeof(d));
        d.mctrl_delay = get_mctrl_delay(member(delayed, "type"));
        d.delay = get_value(member(delayed, "value"), "value");
        mcds_error_check(mApi.set_trg_delay(&d));
    }
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

uint32_t JsonConfiguration::get_value(const json* v, const char* name) const
{
    if (v == nullptr) return 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        if (!startsWithHexDigit(s)) return 0;
        uint32_t value = 0;
        const char* p = s.c_str();
        if (!mfio_scan_hex32(p, &value)) throw McdsError(ORVO_RET_ERROR_JSON_FILE, tooWide(name));
        return value;
    }
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        if (u > std::numeric_limits<uint32_t>::max()) throw McdsError(ORVO_RET_ERROR_JSON_FILE, tooWide(name));
        return static_cast<uint32_t>(u);
    }
    if (v->is_number_integer()) {
        // Only the data comparisons admit negative numbers: 32-bit two's complement.
        const int64_t i = v->get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
            throw McdsError(ORVO_RET_ERROR_JSON_FILE, tooWide(name));
        return static_cast<uint32_t>(i);
    }
    return 0;  // fractions never get here: the schema check refuses them where an integer is asked
}

uint32_t JsonConfiguration::get_field(const json* v, const char* name, uint32_t mask) const
{
    if (v != nullptr && v->is_number_unsigned()) return static_cast<uint32_t>(v->get<uint64_t>()) & mask;
    if (v != nullptr && v->is_number_integer()) return static_cast<uint32_t>(v->get<int64_t>()) & mask;
    return get_value(v, name) & mask;
}

mctrl_opoint_et JsonConfiguration::get_opoint(const std::string& s) const
{
    return lookup(OPOINTS, s, MCTRL_OPOINT_DISABLED);
}

mctrl_dienc_et JsonConfiguration::get_dcu(const std::string& s) const { return lookup(DIENCS, s, MCTRL_DIENC_ENABLED); }

mctrl_tgact_et JsonConfiguration::get_trigger_mode(bool status) const
{
    return status ? MCTRL_TGACT_TRACE_REC : MCTRL_TGACT_DISABLED;
}

mctrl_statecdtn_et JsonConfiguration::get_state_condition(const json* v) const
{
    if (v == nullptr || !v->is_string())
        throw McdsError(ORVO_RET_ERROR_JSON_FILE, "State condition field must be a string");
    return lookup(STATES, v->get_ref<const std::string&>(), MCTRL_STATECDTN_NOCO);
}

mctrl_acctp_et JsonConfiguration::get_dtu_trig_accept(const std::string& s) const
{
    return lookup(ACCEPTS, s, MCTRL_ACCTP_ALL);
}

mctrl_range_et JsonConfiguration::get_range_type(const std::string& s) const
{
    return lookup(RANGE_TYPES, s, MCTRL_RANGE_DISABLED);
}

mctrl_data_range_st JsonConfiguration::get_data_range(const json* v) const
{
    mctrl_data_range_st dr;
    std::memset(&dr, 0, sizeof(dr));
    // The schema does not know the member and so gives it no default.
    const json* range_type = member(v, "range_type");
    if (range_type == nullptr) throw McdsError(ORVO_RET_ERROR_JSON_FILE, "Member \"range_type\" missing in \"data_range\"");
    if (!range_type->is_string())
        throw McdsError(ORVO_RET_ERROR_JSON_FILE, "Member \"range_type\" of \"data_range\" must be a string");
    dr.ctrl = get_range_type(range_type->get_ref<const std::string&>());
    dr.drep = MCTRL_DREP_DEC;
    dr.mask = get_value(member(v, "mask"), "mask");
    dr.start = get_value(member(v, "start"), "start");
    dr.end = get_value(member(v, "end"), "end");
    // A signed value carries its sign in bit 31 of the 32-bit comparison; without "unsigned"
    // the value is unsigned, the schema's default.
    const json* is_unsigned = member(v, "unsigned");
    dr.sign_bit = is_unsigned == nullptr || boolean(is_unsigned) ? 0 : 31;
    return dr;
}

mctrl_addr_range_st JsonConfiguration::get_mcds_addr_range(const json* v) const
{
    mctrl_addr_range_st r;
    std::memset(&r, 0, sizeof(r));
    r.ctrl = boolean(member(v, "in_range")) ? MCTRL_RANGE_IN : MCTRL_RANGE_OO;
    // A text that does not convert keeps the address of the last conversion of this range.
    uint32_t addr = 0;
    uint32_t size = 0;
    if (const json* start = member(v, "start")) {
        if (start->is_string()) symbol_2_address(start->get_ref<const std::string&>(), "start", &addr, &size);
        else if (start->is_number()) addr = get_value(start, "start");
    }
    r.start = addr;
    const json* end = member(v, "end");
    if (end == nullptr) {
        addr = r.start + size;
    } else if (end->is_string()) {
        symbol_2_address(end->get_ref<const std::string&>(), "end", &addr, &size);
    } else if (end->is_number()) {
        addr = get_value(end, "end");
    }
    r.end = addr;
    return r;
}

void JsonConfiguration::get_mcds_addr_ranges(const json* v, mctrl_addr_range_st* ranges, size_t num_ranges) const
{
    if (v == nullptr || !v->is_array()) throw McdsError(ORVO_RET_ERROR_JSON_FILE, "Ranges field must be an array");
    if (v->size() > num_ranges) throw McdsError(ORVO_RET_ERROR_JSON_FILE, "More ranges than allowed");
    size_t i = 0;
    for (const json& r : *v) ranges[i++] = get_mcds_addr_range(&r);
}

bool JsonConfiguration::symbol_2_address(const std::string& s, const char* name, uint32_t* addr, uint32_t* size) const
{
    if (!startsWithHexDigit(s)) return false;
    const char* p = s.c_str();
    if (!mfio_scan_hex32(p, addr)) throw McdsError(ORVO_RET_ERROR_JSON_FILE, tooWide(name));
    *size = 0;
    return true;
}

mctrl_obdtm_et JsonConfiguration::get_mcds_dtu_trace_mode(const std::string& s) const
{
    return lookup(DTU_MODES, s, MCTRL_OBDTM_DISABLED);
}

mctrl_pobptm_et JsonConfiguration::get_mcds_ptu_trace_mode(const std::string& s) const
{
    return lookup(PTU_MODES, s, MCTRL_POBPTM_DISABLED);
}

mctrl_busma_et JsonConfiguration::get_mcds_dtu_busma(const std::string& s) const
{
    for (const mcds_json_busma_name_st& e : stringToEnumMap)
        if (s == e.name) return e.code;
    throw McdsError(ORVO_RET_ERROR_JSON_FILE, "Invalid string value: " + s);
}

int16_t JsonConfiguration::get_mcds_dtu_busma_sub(const json& trace) const
{
    if (const json* cpu = member(trace, "cpu_subchannel")) return get_mcds_dtu_busma_sub_cpu(str(cpu));
    if (const json* dma = member(trace, "dma_channel")) return static_cast<int16_t>(get_field(dma, "dma_channel", 0xFFFF));
    return -1;
}

int16_t JsonConfiguration::get_mcds_dtu_busma_sub_cpu(const std::string& s) const
{
    return lookup(CPU_SUBCHANNELS, s, int16_t{-1});
}

mctrl_recbuf_et JsonConfiguration::get_recbuf(const std::string& s) const
{
    return lookup(RECBUFS, s, MCTRL_RECBUF_STOP_FULL);
}

mctrl_tritra_et JsonConfiguration::get_tritra(const json* v) const
{
    static const json absent;
    const double percent = (v ? *v : absent).get<double>();
    // The nearest position; on equal distance the smaller one.
    mctrl_tritra_et best = MCTRL_TRITRA_START;
    double best_distance = INFINITY;
    for (mctrl_tritra_et t : TRIGGER_POSITIONS) {
        const double distance = std::fabs(percent - static_cast<double>(t));
        if (distance < best_distance) {
            best = t;
            best_distance = distance;
        }
    }
    return best;
}

mctrl_recbuf_mem_type_et JsonConfiguration::get_memtype(const std::string& s) const
{
    return lookup(MEMS, s, MCTRL_RECBUF_UNDEFINED);
}

mctrl_delayed_trg_et JsonConfiguration::get_mctrl_delay(const json* v) const
{
    if (v == nullptr || !v->is_string())
        throw McdsError(ORVO_RET_ERROR_JSON_FILE, "Delayed trigger must be string type in the configuration file");
    return lookup(DELAYS, v->get_ref<const std::string&>(), MCTRL_DELAYED_TRG_DIS);
}
