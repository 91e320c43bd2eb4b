// A model and its reloaded record or file give the same sequences: for every device the
// configurator takes (and the RC1B3, which only a record configures), for a table of set-ups,
// a record of each start variant handed back (pelra_get_mcdsconfig, pelra_set_mcdsconfig) and
// a file of each start variant saved and loaded (pelra_save_mcdsc_file, pelra_load_mcdsc_file)
// leave every start variant's record as the model gave it before, the NO_FRILLS record
// included. The round trips start from a model of another generation, so that nothing of the
// model before carries over. No record of a variant nor the cleanup record holds a register of
// an MCDS instance the device lacks (which a record must not hold), and the cleanup record is
// taken back too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "otgb_ctrl.h"
#include "pelra_api.h"
#include "record_writer.h"
#include "tc39x_example.h"
#include "written_records.h"

using namespace cfgtest;

namespace {

constexpr uint32_t RC1B3 = 0x00333083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA = 0x0021E083;
constexpr uint32_t TRIF_CTRL = 0xFA101010;

// Family codes of the devices the configurator takes, the generic codes, the TC49aa A-step
// (whose trace unit differs from its family's) and the TC45x A-step of the example.
const uint32_t kDeviceCodes[] = {
    0x0A00ED83, 0x0A00DD83, 0x001E9083, 0x001DA083, 0x001E8083, 0x00200083, 0x0A20ED83, 0x0A20DD83, 0x0000DA9E,
    TC39X_B,    0x00206083, 0x00207083, 0x00215083, 0x00208083, 0x0020A083, 0x0020C083, 0x0A30ED83, TC49AA,
    0x1021E083, TC49X,      0x0021D083, 0x0021C083, 0x1021B083, 0x0021A083, TC4DX,      0x00231083, 0x00230083,
};

const orvo_crsv_et kVariants[] = {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS,
                                  ORVO_CRSV_DAPEA2G};
const orvo_crsv_et kRoundTripVariants[] = {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS};

std::string hex(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "0x%X", v);
    return b;
}

// A fresh model of a device: pelra_init, or for the RC1B3 a record that sets its trace
// interface to plain trace buffers over a model of another device.
bool fresh(const Pelra& p, uint32_t device)
{
    if (device != RC1B3) return p.init(device) == ORVO_RET_SUCCESS;
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{TRIF_CTRL, 2}});
    return p.init(TC4DX) == ORVO_RET_SUCCESS && p.set_mcdsconfig(&rec) == ORVO_RET_SUCCESS;
}

// The record of every start variant as bytes of its used part; empty where the model gives none.
using Records = std::vector<std::vector<uint8_t>>;

Records records(const Pelra& p)
{
    Records out;
    for (orvo_crsv_et crsv : kVariants) {
        const orvo_mcdsc_st* r = nullptr;
        std::vector<uint8_t> bytes;
        if (p.get_mcdsconfig(crsv, &r, nullptr) == ORVO_RET_SUCCESS && r != nullptr) {
            const uint8_t* b = reinterpret_cast<const uint8_t*>(r);
            bytes.assign(b, b + p.mcdsc_size(r));
        }
        out.push_back(std::move(bytes));
    }
    return out;
}

// Every write that differs between two records, in the order of the first: "address: value"
// for each write only one of them holds.
std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    auto writes = [](const std::vector<uint8_t>& r) {
        std::vector<Entry> e;
        if (!r.empty()) e = entries(reinterpret_cast<const orvo_mcdsc_st*>(r.data()));
        return e;
    };
    std::vector<Entry> x = writes(a), y = writes(b);
    if (a.empty() != b.empty()) return a.empty() ? "no record before" : "no record after";
    std::ostringstream s;
    for (const Entry& e : x) {
        auto it = std::find(y.begin(), y.end(), e);
        if (it != y.end()) {
            y.erase(it);
            continue;
        }
        s << "before only " << hex(e.addr) << ": " << hex(e.value) << "; ";
    }
    for (const Entry& e : y) s << "after only " << hex(e.addr) << ": " << hex(e.value) << "; ";
    if (s.str().empty() && a != b) s << "the same writes in another order, or another header";
    return s.str();
}

// A set-up: the calls after the fresh model. False when the device refuses one of them (the
// row is then left out for that device); the devices in must_take have to take it.
struct Case {
    const char* name;
    std::function<bool(const Pelra&)> calls;
    std::vector<uint32_t> must_take;
};

bool ok(orvo_return_et r) { return r == ORVO_RET_SUCCESS; }

std::function<bool(const Pelra&)> withDelay(mctrl_recbuf_et mode, mctrl_recbuf_mem_type_et mem,
                                            mctrl_delayed_trg_et kind, uint32_t delay)
{
    return [=](const Pelra& p) {
        mctrl_recbuf_ctrl_st rc = recbuf(0, 16, mem, mode, MCTRL_TRITRA_END);
        const mctrl_trg_delay_ctrl_st d{kind, delay};
        return ok(p.set_recbuf_with_delay(&rc, &d));
    };
}

std::function<bool(const Pelra&)> recbufOnly(mctrl_recbuf_ctrl_st rc)
{
    return [=](const Pelra& p) { return ok(p.set_recbuf(&rc)); };
}

bool triggerBus(const Pelra& p)
{
    const mctrl_otgb_ctrl_st c = orvo_test::otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF);
    return ok(p.setup_opoint(MCTRL_OPOINT_OTGB)) && ok(p.set_otgb_ctrl(&c));
}

// The devices that must take a set-up: the third generation with a register-name table
// (trigger-bus registers are found by name) and, for the record buffer, every third
// generation part and the RC1B3.
const std::vector<uint32_t> kA3gWithNames = {TC49AA, 0x1021E083, TC49X, TC4DX};
const std::vector<uint32_t> kA3gAndRc1 = {TC49AA,     0x1021E083, TC49X,      0x0021D083, 0x0021C083, 0x1021B083,
                                          0x0021A083, TC4DX,      0x00231083, 0x00230083, RC1B3};

std::vector<Case> cases()
{
    std::vector<Case> s;
    s.push_back({"fresh", [](const Pelra&) { return true; }, {}});
    s.push_back({"program trace of CPU0, a data trigger, a circular buffer, time stamps",
                 [](const Pelra& p) {
                     const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
                     const pelra_dtu_ctrl_st dtu = orvo_test::tc39xExampleTrigger();
                     const mctrl_recbuf_ctrl_st rc =
                         recbuf(0, 0, MCTRL_RECBUF_UNDEFINED, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_60);
                     return ok(p.setup_opoint(MCTRL_OPOINT_CPU0)) && ok(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu)) &&
                            ok(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu)) && ok(p.set_recbuf(&rc)) &&
                            ok(p.set_mcx_time(MCTRL_TIME_TICKS));
                 },
                 {TC39X_B, TC4DX}});
    s.push_back({"gap-leaving FIFO", recbufOnly(recbuf(0, 0, MCTRL_RECBUF_TBUF, MCTRL_RECBUF_FIFO_IFTG)), kA3gAndRc1});
    // The example: a delayed trigger rewrites the mode byte of the FIFO.
    s.push_back({"gap-leaving FIFO stopped by a delay in clocks",
                 withDelay(MCTRL_RECBUF_FIFO_IFTG, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CLK, 65536), kA3gAndRc1});
    s.push_back({"gap-leaving FIFO stopped by a counted delay",
                 withDelay(MCTRL_RECBUF_FIFO_IFTG, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CNT, 100), kA3gAndRc1});
    // Its twin: the same mode byte over plain trace buffers.
    s.push_back({"circular buffer, trigger at the end, stopped by a delay in clocks",
                 withDelay(MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CLK, 65536), kA3gAndRc1});
    s.push_back({"suspending FIFO stopped by a counted delay",
                 withDelay(MCTRL_RECBUF_FIFO_IFSD, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CNT, 100), kA3gAndRc1});
    s.push_back({"circular buffer in RAM stopped by a delay in clocks",
                 [](const Pelra& p) {
                     mctrl_recbuf_ctrl_st rc = recbuf(0, 64, MCTRL_RECBUF_RAM, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_30);
                     rc.base_addr = 0x90000000;
                     const mctrl_trg_delay_ctrl_st d{MCTRL_DELAYED_TRG_CLK, 100};
                     return ok(p.set_recbuf_with_delay(&rc, &d));
                 },
                 kA3gAndRc1});
    s.push_back({"trace recorded on an OCDS suspend",
                 [](const Pelra& p) { return ok(p.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC)); },
                 {TC4DX}});
    s.push_back({"trigger bus", triggerBus, kA3gWithNames});
    // The second case: the bus stays set in the model, its point is gone.
    s.push_back({"trigger bus released",
                 [](const Pelra& p) { return triggerBus(p) && ok(p.release_opoint(MCTRL_OPOINT_OTGB)); },
                 kA3gWithNames});
    s.push_back({"trigger bus loaded from a HOT record, then released",
                 [](const Pelra& p) {
                     const orvo_mcdsc_st* r = nullptr;
                     if (!triggerBus(p) || !ok(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr))) return false;
                     std::vector<uint8_t> copy(sizeof(orvo_mcdsc_st));
                     std::memcpy(copy.data(), r, p.mcdsc_size(r));
                     return ok(p.set_mcdsconfig(reinterpret_cast<const orvo_mcdsc_st*>(copy.data()))) &&
                            ok(p.release_opoint(MCTRL_OPOINT_OTGB));
                 },
                 kA3gWithNames});
    s.push_back({"trigger bus loaded from a HOT file, then released",
                 [](const Pelra& p) {
                     const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/record_round_trip_otgb_hot";
                     return triggerBus(p) && ok(p.save_mcdsc_file(ORVO_CRSV_HOT, path.c_str())) &&
                            ok(p.load_mcdsc_file((path + ".mcdsc").c_str())) && ok(p.release_opoint(MCTRL_OPOINT_OTGB));
                 },
                 {TC4DX}});
    return s;
}

// A model of another generation, which the round trip starts from.
uint32_t otherDevice(uint32_t device)
{
    const bool first_generation = device == 0x0A00ED83 || device == 0x0A00DD83 || device == 0x001E9083 ||
                                  device == 0x001DA083 || device == 0x001E8083 || device == 0x00200083;
    return first_generation ? TC39X_B : TC29X;
}

// Hands the record of one start variant back to the library.
orvo_return_et recordRoundTrip(const Pelra& p, uint32_t other, orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* r = nullptr;
    const orvo_return_et got = p.get_mcdsconfig(crsv, &r, nullptr);
    if (got != ORVO_RET_SUCCESS) return got;
    std::vector<uint8_t> copy(sizeof(orvo_mcdsc_st));
    std::memcpy(copy.data(), r, p.mcdsc_size(r));
    const orvo_return_et init = p.init(other);
    if (init != ORVO_RET_SUCCESS) return init;
    return p.set_mcdsconfig(reinterpret_cast<const orvo_mcdsc_st*>(copy.data()));
}

// Saves the file of one start variant and loads it again.
orvo_return_et fileRoundTrip(const Pelra& p, uint32_t other, orvo_crsv_et crsv)
{
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/record_round_trip_" + std::to_string(crsv);
    const orvo_return_et saved = p.save_mcdsc_file(crsv, path.c_str());
    if (saved != ORVO_RET_SUCCESS) return saved;
    const orvo_return_et init = p.init(other);
    if (init != ORVO_RET_SUCCESS) return init;
    return p.load_mcdsc_file((path + ".mcdsc").c_str());
}

TEST(RecordRoundTrip, ReloadedModelGivesTheSameRecordsOfEveryStartVariant)
{
    const Pelra& p = api();
    std::vector<uint32_t> devices;
    for (uint32_t d : kDeviceCodes)
        if (p.init(d) == ORVO_RET_SUCCESS) devices.push_back(d);
    devices.push_back(RC1B3);
    for (uint32_t must : kA3gAndRc1)
        ASSERT_NE(std::find(devices.begin(), devices.end(), must), devices.end()) << hex(must);

    for (const Case& s : cases()) {
        for (uint32_t device : devices) {
            const bool must = std::find(s.must_take.begin(), s.must_take.end(), device) != s.must_take.end();
            ASSERT_TRUE(fresh(p, device)) << hex(device) << ": " << p.error();
            if (!s.calls(p)) {
                EXPECT_FALSE(must) << s.name << " refused on " << hex(device) << ": " << p.error();
                continue;
            }
            const Records before = records(p);
            EXPECT_EQ(orvo_test::writtenRecordFaults(p), "") << s.name << " on " << hex(device);
            for (bool file : {false, true}) {
                for (orvo_crsv_et crsv : kRoundTripVariants) {
                    SCOPED_TRACE(std::string(s.name) + " on " + hex(device) + ", " + (file ? "file" : "record") +
                                 " of variant " + std::to_string(crsv));
                    ASSERT_TRUE(fresh(p, device) && s.calls(p)) << p.error();
                    const uint32_t other = otherDevice(device);
                    const orvo_return_et ret = file ? fileRoundTrip(p, other, crsv) : recordRoundTrip(p, other, crsv);
                    ASSERT_EQ(ret, ORVO_RET_SUCCESS) << p.error();
                    const Records after = records(p);
                    for (size_t v = 0; v < before.size(); ++v)
                        EXPECT_TRUE(after[v] == before[v])
                            << "record of variant " << kVariants[v] << ": " << difference(before[v], after[v]);
                }
            }
        }
    }
}

}  // namespace

namespace {

// NO_START records and files written before NO_START carried the operation mode of the trace
// interface still load: the model takes the mode that the buffer fills and the record-buffer
// registers describe, which is the mode they were written with but for a gap-leaving FIFO
// stopped by a delayed trigger (its registers are those of a circular buffer).
TEST(RecordRoundTrip, NoStartRecordsWithoutOperationModeLoadAsBefore)
{
    const Pelra& p = api();
    struct Row {
        const char* name;
        std::function<bool(const Pelra&)> calls;
        uint32_t mode;   // the mode the record was written with
        uint32_t loads;  // the mode the loaded model takes
    };
    mctrl_recbuf_ctrl_st ram = recbuf(0, 64, MCTRL_RECBUF_RAM, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_30);
    ram.base_addr = 0x90000000;
    const Row rows[] = {
        {"stop when full", recbufOnly(recbuf(0, 8, MCTRL_RECBUF_TBUF, MCTRL_RECBUF_STOP_FULL)), 2, 2},
        {"circular", recbufOnly(recbuf(0, 0, MCTRL_RECBUF_TBUF, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_60)), 2, 2},
        {"circular in RAM", recbufOnly(ram), 3, 3},
        {"gap-leaving FIFO", recbufOnly(recbuf(0, 0, MCTRL_RECBUF_TBUF, MCTRL_RECBUF_FIFO_IFTG)), 6, 6},
        {"suspending FIFO", recbufOnly(recbuf(0, 0, MCTRL_RECBUF_TBUF, MCTRL_RECBUF_FIFO_IFSD)), 6, 6},
        {"suspending FIFO stopped by a delay",
         withDelay(MCTRL_RECBUF_FIFO_IFSD, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CLK, 100), 6, 6},
        {"gap-leaving FIFO stopped by a delay",
         withDelay(MCTRL_RECBUF_FIFO_IFTG, MCTRL_RECBUF_TBUF, MCTRL_DELAYED_TRG_CLK, 100), 6, 2},
    };
    for (uint32_t device : {TC4DX, 0x1021B083u, RC1B3}) {
        for (const Row& r : rows) {
            for (bool file : {false, true}) {
                SCOPED_TRACE(std::string(r.name) + " on " + hex(device) + (file ? ", file" : ", record"));
                ASSERT_TRUE(fresh(p, device) && r.calls(p)) << p.error();
                ASSERT_EQ(p.reg(TRIF_CTRL), r.mode);
                const Records before = records(p);
                // The NO_START record as it was written before: without its TRIF_CTRL entry.
                const orvo_mcdsc_st* got = nullptr;
                ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_START, &got, nullptr), ORVO_RET_SUCCESS);
                std::vector<Entry> writes = entries(got);
                ASSERT_EQ(writes.back(), (Entry{TRIF_CTRL, r.mode}));
                writes.pop_back();
                orvo_test::RecordWriter w(got->hdr.mcds_device, got->hdr.device_type, ORVO_CRSV_NO_START);
                for (const Entry& e : writes) w.add(e.addr, e.value);
                const orvo_mcdsc_st old = w.record();
                if (file) {
                    // Saved from the model the old record gives, whose file lacks the entry too.
                    ASSERT_EQ(p.set_mcdsconfig(&old), ORVO_RET_SUCCESS) << p.error();
                    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/record_round_trip_old_no_start";
                    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_START, path.c_str()), ORVO_RET_SUCCESS);
                    std::string text;
                    int dropped = 0;
                    {
                        std::ifstream in(path + ".mcdsc");
                        for (std::string line; std::getline(in, line);) {
                            if (line.rfind("FA101010 ", 0) == 0) ++dropped;
                            else text += line + "\n";
                        }
                    }
                    ASSERT_EQ(dropped, 1);
                    std::ofstream(path + ".mcdsc", std::ios::trunc) << text;
                    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
                    ASSERT_EQ(p.load_mcdsc_file((path + ".mcdsc").c_str()), ORVO_RET_SUCCESS) << p.error();
                } else {
                    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
                    ASSERT_EQ(p.set_mcdsconfig(&old), ORVO_RET_SUCCESS) << p.error();
                }
                EXPECT_EQ(p.reg(TRIF_CTRL), r.loads);
                if (r.loads == r.mode) {
                    const Records after = records(p);
                    for (size_t v = 0; v < before.size(); ++v)
                        EXPECT_TRUE(after[v] == before[v])
                            << "record of variant " << kVariants[v] << ": " << difference(before[v], after[v]);
                }
            }
        }
    }
}

}  // namespace
