// Records and files that hold a register of an MCDS instance the device lacks (instance 0 of
// the RC1B3, TC45x and TC4Ex; instance 1 of the TC44x, TC46x and TC48x). The model of such a
// device keeps those registers in its image, but none of its sequences, records or files
// writes them: taken from a record, they would be read back and used by the decoder but lost
// by the next save. So every way a record reaches a model refuses them, through libpelra.so
// and libquenta.so as a host loads them: pelra_set_mcdsconfig, quenta_set_mcdsconfig (the
// record's code and text), pelra_load_mcdsc_file and quenta_set_mcdsconfig_with_file (a
// ".mcdsc" file or the head of a ".mcds" file) and quenta_mcds_file_load (their file codes).
// A refusal changes neither the configurator's model nor the decoder's configuration and
// decoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "decoder_api_util.h"
#include "file_bytes.h"
#include "record_writer.h"
#include "round_trip_api.h"
#include "trace_block_writer.h"

using orvo_test::readFile;
using orvo_test::RegWrite;
using orvo_test::writeFile;
using rtapi::FreshQuenta;
using rtapi::QuentaLib;

namespace {

constexpr uint32_t MCDS = 0xFA000000;
constexpr uint32_t T_CTRL = MCDS + 0x101010;
constexpr uint32_t RC1B3 = 0x00333083;
constexpr uint32_t TC45X = 0x0021B083;
constexpr uint32_t TC48X = 0x0021D083;
const char* const TEXT = "Register of an MCDS instance the device does not have";

std::string tmpPath(const std::string& name)
{
    return std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_lacking_" + name;
}

// A register line of a configuration file.
struct Line {
    RegWrite reg;
    const char* name;
};

std::string text(const Line& l)
{
    char b[80];
    std::snprintf(b, sizeof b, "%08X %08X %s\n", l.reg.addr, l.reg.value, l.name);
    return b;
}

// Lines of instance-0 registers as a file of another tool held them for an RC1B3 (OCS, MUX,
// MUXTCRC), and a POB register.
const std::vector<Line> kInstance0 = {
    {{MCDS + 0x04, 0x12000000}, "MCDS4P_OCS"},
    {{MCDS + 0x14, 0x0000000C}, "MCDS4P_MUX"},
    {{MCDS + 0x20, 0x08808000}, "MCDS4P_MUXTCRC"},
    {{MCDS + 0x2888, 0xC6}, "MCDS4P_TCXACT2"},
};
const std::vector<Line> kInstance1 = {
    {{MCDS + 0x40004, 0x12000000}, "MCDS2P_OCS"},
    {{MCDS + 0x40014, 0x0000000C}, "MCDS2P_MUX"},
    {{MCDS + 0x40020, 0x08808000}, "MCDS2P_MUXTCRC"},
    {{MCDS + 0x42888, 0xC6}, "MCDS2P_TCXACT2"},
};

// The record of a device as the configurator writes it (NO_FRILLS): CPU0 traced on the third
// generation; the trace interface in plain trace-buffer mode on the RC1B3, which only a record
// configures.
orvo_mcdsc_st libraryRecord(uint32_t device)
{
    if (device != RC1B3) return dapi::record(device);
    const cfgtest::Pelra& p = cfgtest::api();
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{T_CTRL, 2}});
    EXPECT_EQ(p.init(0x00225083), ORVO_RET_SUCCESS);  // pelra_set_mcdsconfig replaces a model
    EXPECT_EQ(p.set_mcdsconfig(&rec), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
    return r != nullptr ? *r : rec;
}

// A record with registers put in after its first one.
orvo_mcdsc_st withRegs(const orvo_mcdsc_st& rec, const std::vector<Line>& lines)
{
    orvo_test::RecordWriter w(rec.hdr.mcds_device, rec.hdr.device_type, static_cast<orvo_crsv_et>(rec.hdr.crsv));
    const std::vector<orvo_test::Entry> e = orvo_test::entries(&rec);
    for (size_t i = 0; i < e.size(); ++i) {
        w.add(e[i].addr, e[i].value);
        if (i == 0)
            for (const Line& l : lines) w.add(l.reg.addr, l.reg.value);
    }
    return w.record();
}

// A file's text with lines put in after its first register line (the line after the
// configuration marker of a ".mcds" head, after the empty line that ends a ".mcdsc" header).
std::string withLines(const std::string& file, const std::vector<Line>& lines)
{
    const std::string marker = "START_OF_MCDS_CONFIG\n";
    size_t at = file.find(marker);
    at = at != std::string::npos ? at + marker.size() : file.find("\n\n") + 2;
    at = file.find('\n', at) + 1;
    std::string add;
    for (const Line& l : lines) add += text(l);
    return file.substr(0, at) + add + file.substr(at);
}

// The number of the line of a file that holds the register line l.
uint32_t lineOf(const std::string& file, const Line& l)
{
    const size_t at = file.find(text(l));
    return at == std::string::npos ? 0 : static_cast<uint32_t>(std::count(file.begin(), file.begin() + long(at), '\n')) + 1;
}

// The trace blocks of a recording of a device: one random stream of its generation.
std::vector<uint8_t> blocksOf(tdrenc::Gen gen, uint32_t seed, int elements)
{
    const dapi::Trace t = dapi::encoded(gen, seed, elements);
    blockw::Writer w;
    w.streams(t.bytes);
    return w.out;
}

// What the host sees of the two libraries: the configurator's record and the decoder's
// decoding, decoded once more under the decoder's configuration.
struct HostState {
    std::vector<uint8_t> record;
    std::vector<std::string> decoding;
    std::vector<std::string> decoded_again;
};

const std::vector<uint8_t>& hostTrace()
{
    static const std::vector<uint8_t> t = dapi::encoded(tdrenc::Gen::A2G, 3, 300).bytes;
    return t;
}

HostState hostState(const QuentaLib& q)
{
    const cfgtest::Pelra& p = cfgtest::api();
    HostState s;
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
    if (r != nullptr) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(r);
        s.record.assign(b, b + p.mcdsc_size(r));
    }
    s.decoding = rtapi::decodingView(q);
    const uint32_t kb = static_cast<uint32_t>(hostTrace().size() / 1024);
    EXPECT_EQ(q.decode(hostTrace().data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    s.decoded_again = rtapi::decodingView(q);
    return s;
}

// The host's libraries: the configurator with a TC4Dx set up, the decoder with a TC39x
// recording decoded.
void setUpHost(const QuentaLib& q)
{
    const cfgtest::Pelra& p = cfgtest::api();
    const orvo_mcdsc_st tc39 = dapi::record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&tc39, 0), ORVO_RET_SUCCESS) << q.error();
    const uint32_t kb = static_cast<uint32_t>(hostTrace().size() / 1024);
    ASSERT_EQ(q.decode(hostTrace().data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(p.init(0x00225083), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS) << p.error();
    const mctrl_recbuf_ctrl_st rb = dapi::recbuf(MCTRL_RECBUF_CIRCULAR);
    ASSERT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS) << p.error();
}

// A device with the lines of the instance it lacks.
struct Device {
    const char* name;
    uint32_t type;
    tdrenc::Gen gen;
    const std::vector<Line>* lacking;
};
const Device kDevices[] = {
    {"RC1B3", RC1B3, tdrenc::Gen::RC1, &kInstance0},
    {"TC45x", TC45X, tdrenc::Gen::A3G, &kInstance0},
    {"TC48x", TC48X, tdrenc::Gen::A3G, &kInstance1},
};

// The files of a device: its ".mcdsc" file as the configurator saves it, and a ".mcds" file
// of a recording decoded under the same record.
struct Files {
    orvo_mcdsc_st record;
    std::string mcdsc;
    std::string mcds;
    std::vector<std::string> decoding;  // the recording's decoding
};

Files filesOf(const Device& d, const std::string& stem)
{
    const cfgtest::Pelra& p = cfgtest::api();
    Files f;
    f.record = libraryRecord(d.type);
    EXPECT_EQ(p.set_mcdsconfig(&f.record), ORVO_RET_SUCCESS) << p.error();
    const std::string mcdsc = tmpPath(stem);
    EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
    f.mcdsc = readFile(mcdsc + ".mcdsc");
    std::remove((mcdsc + ".mcdsc").c_str());

    FreshQuenta fresh;
    const QuentaLib& q = fresh.lib();
    EXPECT_EQ(q.set_mcdsconfig(&f.record, 0), ORVO_RET_SUCCESS) << q.error();
    const std::vector<uint8_t> blocks = blocksOf(d.gen, 21, 400);
    const orvo_return_et decoded =
        q.decode(blocks.data(), static_cast<uint32_t>(blocks.size() / 1024), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE);
    EXPECT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    f.decoding = rtapi::decodingView(q);
    EXPECT_GT(f.decoding.size(), 0u);
    const std::string mcds = tmpPath(stem + ".mcds");
    EXPECT_EQ(q.mcds_file_save(mcds.c_str(), 0, 1), ORVO_RET_SUCCESS) << q.error();
    f.mcds = readFile(mcds);
    std::remove(mcds.c_str());
    return f;
}

// One way a record or file reaches a model: its answer for the given record or file, taken
// by the configurator (p) or the host's decoder (q).
struct Way {
    const char* name;
    orvo_return_et refused;  // the code of a refusal
    // Behind the record's text of a file loader: " in line N" and this (empty: the record's
    // own text).
    const char* of_file;
    std::function<std::pair<orvo_return_et, std::string>(const QuentaLib& q, const orvo_mcdsc_st& rec,
                                                         const std::string& mcdsc, const std::string& mcds)>
        call;
};

std::vector<Way> ways()
{
    const cfgtest::Pelra& p = cfgtest::api();
    auto file = [](const std::string& name, const std::string& content) {
        const std::string path = tmpPath(name);
        writeFile(path, content);
        return path;
    };
    return {
        {"pelra_set_mcdsconfig", ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "",
         [&p](const QuentaLib&, const orvo_mcdsc_st& rec, const std::string&, const std::string&) {
             const orvo_return_et r = p.set_mcdsconfig(&rec);
             return std::make_pair(r, p.error());
         }},
        {"quenta_set_mcdsconfig", ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "",
         [](const QuentaLib& q, const orvo_mcdsc_st& rec, const std::string&, const std::string&) {
             const orvo_return_et r = q.set_mcdsconfig(&rec, 0);
             return std::make_pair(r, q.error());
         }},
        {"pelra_load_mcdsc_file", ORVO_RET_ERROR_MCDSC_FILE, " of MCDS config file",
         [&p, file](const QuentaLib&, const orvo_mcdsc_st&, const std::string& mcdsc, const std::string&) {
             const std::string path = file("way.mcdsc", mcdsc);
             const orvo_return_et r = p.load_mcdsc_file(path.c_str());
             std::remove(path.c_str());
             return std::make_pair(r, p.error());
         }},
        {"pelra_load_mcdsc_file, .mcds head", ORVO_RET_ERROR_MCDSC_FILE, " of MCDS config file",
         [&p, file](const QuentaLib&, const orvo_mcdsc_st&, const std::string&, const std::string& mcds) {
             const std::string path = file("way_head.mcds", mcds);
             const orvo_return_et r = p.load_mcdsc_file(path.c_str());
             std::remove(path.c_str());
             return std::make_pair(r, p.error());
         }},
        {"quenta_set_mcdsconfig_with_file", ORVO_RET_ERROR_MCDSC_FILE, " of MCDS config file",
         [file](const QuentaLib& q, const orvo_mcdsc_st&, const std::string& mcdsc, const std::string&) {
             const std::string path = file("way_q.mcdsc", mcdsc);
             const orvo_return_et r = q.set_mcdsconfig_with_file(path.c_str());
             std::remove(path.c_str());
             return std::make_pair(r, q.error());
         }},
        {"quenta_set_mcdsconfig_with_file, .mcds head", ORVO_RET_ERROR_MCDSC_FILE, " of MCDS config file",
         [file](const QuentaLib& q, const orvo_mcdsc_st&, const std::string&, const std::string& mcds) {
             const std::string path = file("way_q_head.mcds", mcds);
             const orvo_return_et r = q.set_mcdsconfig_with_file(path.c_str());
             std::remove(path.c_str());
             return std::make_pair(r, q.error());
         }},
        {"quenta_mcds_file_load", ORVO_RET_ERROR_TRACE_FILE, " of .mcds file",
         [file](const QuentaLib& q, const orvo_mcdsc_st&, const std::string&, const std::string& mcds) {
             const std::string path = file("way_load.mcds", mcds);
             const orvo_return_et r = q.mcds_file_load(path.c_str());
             std::remove(path.c_str());
             return std::make_pair(r, q.error());
         }},
    };
}

}  // namespace

// For each device, each register of the instance it lacks, put into the record and the files
// the libraries wrote for it, is refused by every way, and the host's libraries stay as they
// were. The same record and files without the register are taken by every way.
TEST(LackingInstance, RecordsAndFilesAreRefusedByEveryWayAndChangeNothing)
{
    const QuentaLib& q = rtapi::main_lib();
    for (const Device& d : kDevices) {
        SCOPED_TRACE(d.name);
        const Files f = filesOf(d, d.name);
        for (const Way& w : ways()) {
            SCOPED_TRACE(std::string(w.name) + ", as the libraries wrote it");
            ASSERT_NO_FATAL_FAILURE(setUpHost(q));
            const auto [ret, error] = w.call(q, f.record, f.mcdsc, f.mcds);
            EXPECT_TRUE(ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS) << ret << ": " << error;
        }
        for (const Line& l : *d.lacking) {
            const orvo_mcdsc_st rec = withRegs(f.record, {l});
            const std::string mcdsc = withLines(f.mcdsc, {l});
            const std::string mcds = withLines(f.mcds, {l});
            for (const Way& w : ways()) {
                SCOPED_TRACE(std::string(w.name) + " with " + l.name);
                ASSERT_NO_FATAL_FAILURE(setUpHost(q));
                const HostState before = hostState(q);
                const auto [ret, error] = w.call(q, rec, mcdsc, mcds);
                EXPECT_EQ(ret, w.refused) << error;
                const std::string& file = std::string(w.name).find(".mcds head") != std::string::npos ||
                                                  std::string(w.name) == "quenta_mcds_file_load"
                                              ? mcds
                                              : mcdsc;
                const std::string in_line = *w.of_file == '\0' ? "" : " in line " + std::to_string(lineOf(file, l)) + w.of_file;
                EXPECT_EQ(error, TEXT + in_line);
                const HostState after = hostState(q);
                EXPECT_TRUE(after.record == before.record) << "the configurator's model changed";
                EXPECT_EQ(rtapi::differences(before.decoding, after.decoding), "");
                EXPECT_EQ(rtapi::differences(before.decoded_again, after.decoded_again), "");
            }
        }
    }
}

// A recording of an RC1B3 saved as a ".mcds" file, with the instance-0 lines
// FA000004, FA000014 and FA000020 put into its head. Taken, the lines would change what its
// trace decodes to, and the next save of the loaded decoding would lose them, so that the file
// and its save would decode to different messages. The file is refused, in a fresh library as
// in one that holds a decoding, and the save without the lines loads to the recording's
// decoding.
TEST(LackingInstance, Rc1RecordingWithInstance0LinesIsRefusedAndItsSaveLoadsAsRecorded)
{
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{T_CTRL, 2}});
    const std::vector<uint8_t> blocks = blocksOf(tdrenc::Gen::RC1, 9, 2000);
    FreshQuenta recorder;
    const QuentaLib& r = recorder.lib();
    ASSERT_EQ(r.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << r.error();
    ASSERT_EQ(r.decode(blocks.data(), static_cast<uint32_t>(blocks.size() / 1024), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << r.error();
    const std::vector<std::string> recorded = rtapi::decodingView(r);
    ASSERT_GT(recorded.size(), 100u);
    const std::string saved = tmpPath("rc1_saved.mcds");
    ASSERT_EQ(r.mcds_file_save(saved.c_str(), 0, 1), ORVO_RET_SUCCESS) << r.error();
    const std::string with_lines = tmpPath("rc1_with_lines.mcds");
    writeFile(with_lines, withLines(readFile(saved), {kInstance0[0], kInstance0[1], kInstance0[2]}));

    {
        FreshQuenta fresh;
        const QuentaLib& q = fresh.lib();
        EXPECT_EQ(q.mcds_file_load(with_lines.c_str()), ORVO_RET_ERROR_TRACE_FILE);
        EXPECT_NE(q.error().find(TEXT), std::string::npos) << q.error();
        EXPECT_EQ(q.get_num_msg(), 0);
        EXPECT_EQ(q.mcds_file_load(saved.c_str()), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(rtapi::differences(recorded, rtapi::decodingView(q)), "");
    }
    // The recorder keeps its decoding.
    EXPECT_EQ(r.mcds_file_load(with_lines.c_str()), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_EQ(rtapi::differences(recorded, rtapi::decodingView(r)), "");
    // The configurator refuses the head as well.
    const cfgtest::Pelra& p = cfgtest::api();
    EXPECT_EQ(p.load_mcdsc_file(with_lines.c_str()), ORVO_RET_ERROR_MCDSC_FILE);
    EXPECT_NE(p.error().find(TEXT), std::string::npos) << p.error();
    std::remove(saved.c_str());
    std::remove(with_lines.c_str());
}
