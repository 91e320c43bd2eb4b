// The support table of the user guide (docs/guide.md, "What each device supports") against
// what the built libraries answer, asked as a host asks them (dlopen): for the device type
// code of each row, whether pelra_init takes it (and makes a miniMCDS model), whether the
// configurator takes a record of it and saves and loads its ".mcdsc" file, whether the
// decoder takes that record and decodes trace in the device's layout, and whether the
// decoder names a chip register and a memory range of the device. A failure prints the
// table as the libraries answer it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pelra_api.h"
#include "quenta_api.h"
#include "record_writer.h"

namespace {

constexpr const char* TABLE_MARK = "<!-- support table";
constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC4DX = 0x00225083;
// TRIF_CTRL of the RC1 trace module: operation mode 2 gives a record buffer.
constexpr uint32_t RC1_TRIF_CTRL = 0xFA101010;

struct Row {
    int line = 0;
    std::string family;
    uint32_t code = 0;
    std::vector<std::string> cells;  // pelra_init, records and files, decode, register names, address ranges
};

std::vector<std::string> splitCells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
        const size_t a = cell.find_first_not_of(' ');
        const size_t b = cell.find_last_not_of(' ');
        cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// The rows of the table behind the mark (after its header and separator lines).
std::vector<Row> guideTable()
{
    std::ifstream in(ORVO_GUIDE_PATH);
    EXPECT_TRUE(in.good()) << ORVO_GUIDE_PATH;
    std::vector<Row> rows;
    std::string line;
    int n = 0, table_line = -1;
    while (std::getline(in, line)) {
        ++n;
        if (table_line < 0) {
            if (line.find(TABLE_MARK) != std::string::npos) table_line = 0;
            continue;
        }
        if (line.empty() && table_line == 0) continue;
        if (line.empty() || line[0] != '|') break;
        if (table_line++ < 2) continue;  // header and separator
        const std::vector<std::string> c = splitCells(line);
        Row r;
        r.line = n;
        if (c.size() != 7 || c[1].size() < 3 || c[1].front() != '`' || c[1].back() != '`') {
            ADD_FAILURE() << "guide line " << n << ": a row is | family | `code` | and five answers |: " << line;
            continue;
        }
        r.family = c[0];
        r.code = static_cast<uint32_t>(std::stoul(c[1].substr(1, c[1].size() - 2), nullptr, 16));
        r.cells.assign(c.begin() + 2, c.end());
        rows.push_back(r);
    }
    EXPECT_GT(table_line, 2) << "no support table behind \"" << TABLE_MARK << "\" in " << ORVO_GUIDE_PATH;
    return rows;
}

// The device the decoder's device model is set to through a device callback.
uint32_t connectedType = 0;
uint32_t connectedDeviceType() { return connectedType; }
mcd_bool_t noFlag() { return 0; }
mcd_bool_t noRead(uint32_t, void*, uint32_t, uint32_t* ok)
{
    *ok = 0;
    return 0;
}
const quenta_device_callback_st connectedDevice = {"support table", connectedDeviceType, noFlag, noFlag, noRead};

const char* yesNo(bool b) { return b ? "yes" : "no"; }

// The NO_FRILLS record of a fresh model of a device, with a record buffer set (the third
// generation needs one for a sequence); false when pelra_init refuses the device.
bool pelraRecord(uint32_t device, orvo_mcdsc_st* out)
{
    const cfgtest::Pelra& p = cfgtest::api();
    if (p.init(device) != ORVO_RET_SUCCESS) return false;
    mctrl_recbuf_ctrl_st rb{};
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_recbuf(&rb), ORVO_RET_SUCCESS);
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    if (rb.size_kb < 16) rb.size_kb = 16;  // the third generation starts without a buffer
    EXPECT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << std::hex << device << ": "
                                                                                     << p.error();
    if (r != nullptr) *out = *r;
    return true;
}

// What the libraries answer for a device type code, in the table's words.
std::vector<std::string> answers(uint32_t code)
{
    const cfgtest::Pelra& p = cfgtest::api();
    const dapi::Quenta& q = dapi::api();
    const auto save = p.save_mcdsc_file;
    const auto load = p.load_mcdsc_file;
    static const auto device_des = ORVO_SYM(orvo_test::quenta(), mcds_get_device_des);
    std::vector<std::string> a;

    orvo_mcdsc_st rec{};
    const bool init = pelraRecord(code, &rec);
    const bool mini = init && (rec.hdr.mcds_device == MCDS_DEVICE_TYPE_A1G_MM || rec.hdr.mcds_device == MCDS_DEVICE_TYPE_A2G_MM);
    a.push_back(!init ? "no" : mini ? "yes, miniMCDS" : "yes");

    // Without a model of its own, the record of a device of the same generation that has one,
    // named for this device (an RC1 record is written here: no pelra_init makes one).
    if (!init) {
        const mkdt_aurix_gen_t gen = device_des(code)->aurix_gen;
        if (gen == MKDT_RC1 || code == MCDS_DEVICE_TYPE_RC1) {
            rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, code, {{RC1_TRIF_CTRL, 2}});
        } else {
            EXPECT_TRUE(pelraRecord(gen == MKDT_A1G ? TC27X : gen == MKDT_A3G ? TC4DX : TC39X_B, &rec));
            rec.hdr.device_type = code;
        }
    }

    // Records and files: the configurator takes the record (over any model) and saves and
    // loads its ".mcdsc" file.
    const std::string file = std::string(ORVO_TEST_TMP_DIR) + "/support_table_" + std::to_string(getpid());
    EXPECT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    const bool records = p.set_mcdsconfig(&rec) == ORVO_RET_SUCCESS &&
                         save(ORVO_CRSV_NO_FRILLS, file.c_str()) == ORVO_RET_SUCCESS &&
                         load((file + ".mcdsc").c_str()) == ORVO_RET_SUCCESS;
    std::remove((file + ".mcdsc").c_str());
    a.push_back(yesNo(records));

    // Decode: the decoder takes the record and decodes a KiB (a block) of idle trace in the
    // layout the device records in.
    static const uint8_t idle[1024] = {};
    const mctrl_trace_data_format_et layout = device_des(code)->trace_data_format;
    const bool decodes = (layout == MCTRL_TDF_TDR || layout == MCTRL_TDF_MTSC) &&
                         q.set_mcdsconfig(&rec, 0) == ORVO_RET_SUCCESS &&
                         q.decode(idle, 1, layout, QUENTA_DM_SINGLE) == ORVO_RET_SUCCESS;
    a.push_back(!decodes ? "no" : layout == MCTRL_TDF_TDR ? "trace-memory image" : "trace blocks");

    // Register names and memory ranges of the device, as the decoder's symbol queries find
    // them for the device a callback reports (every code can be reported, configured or not).
    connectedType = code;
    q.set_device_callback(MCTRL_RCFD_NEVER, &connectedDevice);
    uint32_t start = 0, size = 0;
    a.push_back(yesNo(q.get_data_symbol_addr(MCTRL_OPOINT_DISABLED, "CBS_OEC", &start, &size) != 0));
    a.push_back(yesNo(q.get_data_symbol_addr(MCTRL_OPOINT_DISABLED, ".CPU0.DSPR", &start, &size) != 0));
    q.set_device_callback(MCTRL_RCFD_NEVER, nullptr);
    return a;
}

std::string tableRow(const std::string& family, uint32_t code, const std::vector<std::string>& cells)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", code);
    std::string s = "| " + family + " | `" + hex + "` |";
    for (const std::string& c : cells) s += " " + c + " |";
    return s;
}

}  // namespace

TEST(GuideSupportTable, EveryRowIsWhatTheLibrariesAnswer)
{
    const std::vector<Row> rows = guideTable();
    ASSERT_FALSE(rows.empty());
    std::string answered;
    bool differs = false;
    for (const Row& r : rows) {
        const std::vector<std::string> a = answers(r.code);
        answered += tableRow(r.family, r.code, a) + "\n";
        if (a != r.cells) {
            differs = true;
            ADD_FAILURE() << "guide line " << r.line << " (" << r.family << "):\n  guide:     "
                          << tableRow(r.family, r.code, r.cells) << "\n  libraries: " << tableRow(r.family, r.code, a);
        }
    }
    if (differs) std::printf("The table as the libraries answer it:\n%s", answered.c_str());
}

// Every device family of the device type codes has its row (steps answer as their family, but
// for the TC39x A-step and the TC2D5ED, which have rows of their own).
TEST(GuideSupportTable, EveryFamilyHasARow)
{
    const uint32_t families[] = {
        MKDT_DEVICE_TYPE_TC21X,  MKDT_DEVICE_TYPE_TC22X, MKDT_DEVICE_TYPE_TC23X,  MKDT_DEVICE_TYPE_TC26X,
        MKDT_DEVICE_TYPE_TC27X,  MKDT_DEVICE_TYPE_TC2D5ED, MKDT_DEVICE_TYPE_TC29X, MKDT_DEVICE_TYPE_TC33X,
        MKDT_DEVICE_TYPE_TC33XE, MKDT_DEVICE_TYPE_TC35X, MKDT_DEVICE_TYPE_TC36X,  MKDT_DEVICE_TYPE_TC37X,
        MKDT_DEVICE_TYPE_TC37XE, MKDT_DEVICE_TYPE_TC38X, MKDT_DEVICE_TYPE_TC39X,  MKDT_DEVICE_TYPE_TC39X_A,
        MKDT_DEVICE_TYPE_TC3EX,  MKDT_DEVICE_TYPE_DAPEA2G, MKDT_DEVICE_TYPE_TC41X, MKDT_DEVICE_TYPE_TC42X,
        MKDT_DEVICE_TYPE_TC44X,  MKDT_DEVICE_TYPE_TC45X, MKDT_DEVICE_TYPE_TC46X,  MKDT_DEVICE_TYPE_TC48X,
        MKDT_DEVICE_TYPE_TC49AA, MKDT_DEVICE_TYPE_TC49X, MKDT_DEVICE_TYPE_TC4DX,  MKDT_DEVICE_TYPE_TC4EX,
        MKDT_DEVICE_TYPE_TC4PX,  MKDT_DEVICE_TYPE_TC4ZX, MKDT_DEVICE_TYPE_RC1B3,  MCDS_DEVICE_TYPE_A1G_ED,
        MCDS_DEVICE_TYPE_A1G_MM, MCDS_DEVICE_TYPE_A2G_ED, MCDS_DEVICE_TYPE_A2G_MM, MCDS_DEVICE_TYPE_A3G,
        MCDS_DEVICE_TYPE_RC1,
    };
    std::set<uint32_t> in_table;
    for (const Row& r : guideTable()) EXPECT_TRUE(in_table.insert(r.code).second) << "two rows of 0x" << std::hex << r.code;
    for (uint32_t f : families) EXPECT_EQ(in_table.count(f), 1u) << "no row of 0x" << std::hex << f;
}
