// ".mcdsc" configuration files through libpelra.so loaded with dlopen: round trips, the exact
// text of a saved file, file names, and files the library refuses.
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <vector>

#include "damaged_mcdsc.h"
#include "endless_input.h"
#include "files_api.h"
#include "record_writer.h"
#include "tc39x_example.h"
#include "time_zone.h"

using namespace filetest;

namespace {

// Recording dates in the files are local time; the tests read them in UTC.
const bool utc = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    return true;
}();

#define CFG(call) ASSERT_EQ((call), ORVO_RET_SUCCESS) << #call << ": " << p.error()

// The example's trace (program flow of CPU0, a data trigger, a circular buffer) with time
// stamps, the reset trigger and the trigger bus (whose registers are found by their names).
void configureTc39x()
{
    const Pelra& p = api();
    CFG(p.init(TC39X_B));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPU0));
    const mctrl_recbuf_ctrl_st rc = orvo_test::tc39xExampleRecbuf();
    CFG(p.set_recbuf(&rc));
    CFG(p.set_mcx_time(MCTRL_TIME_TICKS));
    CFG(p.settings.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC));
    const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
    CFG(p.settings.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu));
    const pelra_dtu_ctrl_st dtu = orvo_test::tc39xExampleTrigger();
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu));
    CFG(p.setup_opoint(MCTRL_OPOINT_OTGB));
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
    CFG(p.set_otgb_ctrl(&c));
}

// First generation: instruction trace of CPU1 in one range, data trace of CPU0 writes.
void configureTc29x()
{
    const Pelra& p = api();
    CFG(p.init(TC29X));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPU1));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPU0));
    mctrl_recbuf_ctrl_st rc{};
    rc.addr_kb_start = 64;
    rc.size_kb = 128;
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    CFG(p.set_recbuf(&rc));
    pelra_ptu_ctrl_st ptu{};
    ptu.pobptm = MCTRL_POBPTM_INSTR;
    ptu.ar_ip[0] = {MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF};
    CFG(p.settings.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu));
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    dtu.tq.obdtm = MCTRL_OBDTM_A__W;
    dtu.tq.rqdop = MCTRL_RQDOP_IN;
    dtu.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu));
}

// A miniMCDS (its one block) on the trigger bus, with time stamps and a stop-when-full buffer.
void configureTc38x()
{
    const Pelra& p = api();
    CFG(p.init(TC38X));
    CFG(p.set_mcx_time(MCTRL_TIME_TICKS));
    mctrl_recbuf_ctrl_st rc{};
    rc.size_kb = 8;
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    CFG(p.set_recbuf(&rc));
    CFG(p.setup_opoint(MCTRL_OPOINT_OTGB));
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
    CFG(p.set_otgb_ctrl(&c));
}

// Third generation: the example's trace into the trace buffers of both instances, data trace
// of CPU1 for one virtual machine, the trigger bus.
void configureTc4dx()
{
    const Pelra& p = api();
    CFG(p.init(TC4DX));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPU0));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPU1));
    mctrl_recbuf_ctrl_st rc = orvo_test::tc39xExampleRecbuf();
    rc.size_kb = 0;
    rc.mem_type = MCTRL_RECBUF_TBUF;
    CFG(p.set_recbuf(&rc));
    CFG(p.set_mcx_time(MCTRL_TIME_TICKS));
    CFG(p.settings.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC));
    const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
    CFG(p.settings.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu));
    const pelra_dtu_ctrl_st trig = orvo_test::tc39xExampleTrigger();
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &trig));
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    dtu.tq.obdtm = MCTRL_OBDTM_A__W;
    dtu.tq.rqdop = MCTRL_RQDOP_IN;
    dtu.tq.vm = 3;
    dtu.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu));
    CFG(p.setup_opoint(MCTRL_OPOINT_OTGB));
    const mctrl_otgb_ctrl_st c = otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF);
    CFG(p.set_otgb_ctrl(&c));
}

// RC1 (from records only, pelra_init refuses the device): an RC1B3 record over a TC4Dx model,
// then program and data trace of CPUcs on POB 5, status and data trace of DMA1M0 on POB 4, a
// circular buffer, time stamps and a delayed trigger.
void configureRc1b3()
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(RC1B3), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    CFG(p.init(TC4DX));
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    CFG(p.set_mcdsconfig(&rec));
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_60;
    CFG(p.set_recbuf(&rc));
    CFG(p.set_mcx_time(MCTRL_TIME_TICKS));
    CFG(p.setup_opoint(MCTRL_OPOINT_CPUCS));
    CFG(p.setup_opoint(MCTRL_OPOINT_DMA1M0));
    const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
    CFG(p.settings.set_ptu_ctrl(MCTRL_OPOINT_CPUCS, &ptu));
    const pelra_dtu_ctrl_st trig = orvo_test::tc39xExampleTrigger();
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_CPUCS, &trig));
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    dtu.tq.obdtm = MCTRL_OBDTM_A_RW;
    dtu.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    dtu.tq.busma = MCTRL_BUSMA_DMA1;
    dtu.tq.busma_sub = 7;
    CFG(p.settings.set_dtu_ctrl(MCTRL_OPOINT_DMA1M0, &dtu));
    CFG(p.settings.set_dcu(MCTRL_OPOINT_DMA1M0, MCTRL_DIENC_ENABLED));
    const mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CNT, 0x10000};
    CFG(p.settings.set_trg_delay(&delay));
}

// A fresh model of a device with a few settings.
std::function<void()> fresh(uint32_t device, std::function<void(const Pelra&)> settings)
{
    return [device, settings] {
        const Pelra& p = api();
        CFG(p.init(device));
        settings(p);
    };
}

// A record buffer from the start of its memory (a buffer in RAM at 0x90000000).
mctrl_recbuf_ctrl_st recbuf(mctrl_recbuf_et mode, uint32_t size_kb, mctrl_recbuf_mem_type_et mem,
                            mctrl_tritra_et pos = MCTRL_TRITRA_END)
{
    mctrl_recbuf_ctrl_st rc = cfgtest::recbuf(0, size_kb, mem, mode, pos);
    if (mem == MCTRL_RECBUF_RAM) rc.base_addr = 0x90000000;
    return rc;
}

std::function<void(const Pelra&)> setRecbuf(mctrl_recbuf_ctrl_st rc)
{
    return [rc](const Pelra& p) { CFG(p.set_recbuf(&rc)); };
}

// A suspending FIFO whose recording a delayed trigger stops: the delay rewrites the mode
// byte, the suspend set-up stays.
std::function<void(const Pelra&)> suspendWithDelay(mctrl_delayed_trg_et kind)
{
    return [kind](const Pelra& p) {
        const mctrl_recbuf_ctrl_st rc = recbuf(MCTRL_RECBUF_FIFO_IFSD, 0, MCTRL_RECBUF_UNDEFINED);
        const mctrl_trg_delay_ctrl_st delay{kind, 100};
        CFG(p.settings.set_recbuf_with_delay(&rc, &delay));
    };
}

// The MCX trace enable (MCXEVT1) of the instances at these addresses switched off: its reset
// value, which a new model does not start with.
std::function<void(const Pelra&)> traceEnableOff(std::vector<uint32_t> addrs)
{
    return [addrs](const Pelra& p) {
        for (uint32_t a : addrs) CFG(p.set_reg(a, 0));
    };
}

constexpr uint32_t TC27X = cfgtest::TC27X;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA = 0x0021E083;

// One row per configuration: how to set it up, and the device the library is switched to
// before the file is loaded back. The rows below the first five are settings whose files
// once came back different.
struct RoundTrip {
    const char* name;
    std::function<void()> configure;
    uint32_t other_device;
};

const RoundTrip ROUND_TRIPS[] = {
    {"TC39x B-step", configureTc39x, TC29X},
    {"TC29x", configureTc29x, TC39X_B},
    {"TC38x miniMCDS", configureTc38x, TC39X_B},
    {"TC4Dx", configureTc4dx, TC29X},
    {"RC1B3 set by record", configureRc1b3, TC39X_B},
    // SRI BOB 1 selects SRI.CPU0 with selection 0, which is also the selection of a block
    // never written.
    {"TC27x SRI.CPU0", fresh(TC27X, [](const Pelra& p) { CFG(p.setup_opoint(MCTRL_OPOINT_SRICPU0)); }), TC39X_B},
    {"TC29x SRI.CPU0 and CPU1",
     fresh(TC29X,
           [](const Pelra& p) {
               CFG(p.setup_opoint(MCTRL_OPOINT_SRICPU0));
               CFG(p.setup_opoint(MCTRL_OPOINT_CPU1));
           }),
     TC4DX},
    // In 8 KB one paragraph (the smallest trigger offset) lies above the 60 % threshold.
    {"TC27x circular 8 KB, trigger at 10 %",
     fresh(TC27X, setRecbuf(recbuf(MCTRL_RECBUF_CIRCULAR, 8, MCTRL_RECBUF_TCM, MCTRL_TRITRA_10))), TC39X_B},
    {"TC29x circular 4 KB (taken as 8) in the TCM, trigger at 30 %",
     fresh(TC29X, setRecbuf(recbuf(MCTRL_RECBUF_CIRCULAR, 4, MCTRL_RECBUF_TCM, MCTRL_TRITRA_30))), TC39X_B},
    {"TC29x circular 8 KB, trigger at 60 %",
     fresh(TC29X, setRecbuf(recbuf(MCTRL_RECBUF_CIRCULAR, 8, MCTRL_RECBUF_TCM, MCTRL_TRITRA_60))), TC39X_B},
    {"TC39x suspend with a delay in ticks", fresh(TC39X_B, suspendWithDelay(MCTRL_DELAYED_TRG_CLK)), TC29X},
    {"TC4Dx suspend with a delay in ticks", fresh(TC4DX, suspendWithDelay(MCTRL_DELAYED_TRG_CLK)), TC29X},
    {"TC49x suspend with a counted delay", fresh(TC49X, suspendWithDelay(MCTRL_DELAYED_TRG_CNT)), TC39X_B},
    {"TC49aa suspend with a delay in ticks", fresh(TC49AA, suspendWithDelay(MCTRL_DELAYED_TRG_CLK)), TC38X},
    {"TC29x trace enable off", fresh(TC29X, traceEnableOff({cfgtest::A1G_MCDS + 0x804})), TC4DX},
    {"TC39x trace enable off", fresh(TC39X_B, traceEnableOff({cfgtest::A2G_MCDS + 0x804})), TC4DX},
    {"TC4Dx trace enable of both instances off", fresh(TC4DX, traceEnableOff({0xFA000804, 0xFA040804})), TC39X_B},
    // The trace buffers of the third generation, whose operation mode NO_START leaves out.
    {"TC4Dx suspending trace buffer", fresh(TC4DX, setRecbuf(recbuf(MCTRL_RECBUF_FIFO_IFSD, 0, MCTRL_RECBUF_TBUF))),
     TC29X},
    {"TC49x gap-leaving trace buffer", fresh(TC49X, setRecbuf(recbuf(MCTRL_RECBUF_FIFO_IFTG, 0, MCTRL_RECBUF_TBUF))),
     TC29X},
    {"TC49x stop-when-full trace buffer of 8 KB",
     fresh(TC49X, setRecbuf(recbuf(MCTRL_RECBUF_STOP_FULL, 8, MCTRL_RECBUF_TBUF))), TC29X},
    {"TC4Dx circular buffer in RAM",
     fresh(TC4DX, setRecbuf(recbuf(MCTRL_RECBUF_CIRCULAR, 64, MCTRL_RECBUF_RAM, MCTRL_TRITRA_30))), TC39X_B},
    // A COMPLEX setting writes plain trace buffers and leaves the suspend registers and the
    // mode byte of the suspending FIFO before it.
    {"TC46x COMPLEX trace buffers after a suspending FIFO",
     fresh(0x0021C083,
           [](const Pelra& p) {
               setRecbuf(recbuf(MCTRL_RECBUF_FIFO_IFSD, 0, MCTRL_RECBUF_TBUF))(p);
               setRecbuf(recbuf(MCTRL_RECBUF_COMPLEX, 0, MCTRL_RECBUF_TBUF))(p);
           }),
     TC39X_B},
    // A window whose bottom a register write put off a word: the fill words of the trace memory
    // are written at word addresses.
    {"TC35x window off a word",
     fresh(0x0020A083,
           [](const Pelra& p) {
               setRecbuf(recbuf(MCTRL_RECBUF_STOP_FULL, 8, MCTRL_RECBUF_TCM))(p);
               CFG(p.set_reg(cfgtest::A2G_MCDS + 0x204, 0x1001));
           }),
     TC29X},
    // A RAM register written by hand beside a suspending FIFO in the trace buffers.
    {"TC4Zx suspending trace buffers and TMEBASE written",
     fresh(0x00230083,
           [](const Pelra& p) {
               setRecbuf(recbuf(MCTRL_RECBUF_FIFO_IFSD, 0, MCTRL_RECBUF_TBUF))(p);
               CFG(p.set_reg(0xFA101044, 0x90000000));
           }),
     TC39X_B},
};

// What the model answers about the settings the rows make.
struct Answers {
    std::vector<mctrl_opoint_et> active;
    mctrl_recbuf_ctrl_st recbuf;
    mctrl_trg_delay_ctrl_st delay;
};

Answers answers()
{
    const Pelra& p = api();
    Answers a;
    a.active = p.active();
    std::memset(&a.recbuf, 0, sizeof(a.recbuf));
    std::memset(&a.delay, 0, sizeof(a.delay));
    EXPECT_EQ(p.settings.get_recbuf_with_delay(&a.recbuf, &a.delay), ORVO_RET_SUCCESS);
    return a;
}

// Configure, take the record, save the variant, switch device, load: the record of the same
// variant is byte for byte the one taken before saving, and the model answers the same
// points, record buffer and delay.
TEST(McdscRoundTrip, LoadedFileGivesTheRecordTakenBeforeSaving)
{
    const Pelra& p = api();
    for (const RoundTrip& row : ROUND_TRIPS) {
        for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS}) {
            SCOPED_TRACE(std::string(row.name) + " variant " + std::to_string(crsv));
            row.configure();
            if (::testing::Test::HasFatalFailure()) return;
            const orvo_mcdsc_st before = p.record(crsv);
            const Answers answered = answers();
            const std::string path = tmpPath(std::string(row.name) + "_" + std::to_string(crsv));
            ASSERT_EQ(p.save_mcdsc_file(crsv, path.c_str()), ORVO_RET_SUCCESS) << p.error();
            EXPECT_EQ(p.get_error(), nullptr);
            ASSERT_EQ(p.init(row.other_device), ORVO_RET_SUCCESS);
            ASSERT_EQ(p.load_mcdsc_file((path + ".mcdsc").c_str()), ORVO_RET_SUCCESS) << p.error();
            EXPECT_EQ(p.get_error(), nullptr);
            const orvo_mcdsc_st after = p.record(crsv);
            EXPECT_EQ(after.hdr.num_reg, before.hdr.num_reg);
            EXPECT_TRUE(sameRecord(after, before));
            const Answers loaded = answers();
            EXPECT_EQ(loaded.active, answered.active);
            EXPECT_EQ(std::memcmp(&loaded.recbuf, &answered.recbuf, sizeof(loaded.recbuf)), 0);
            EXPECT_EQ(std::memcmp(&loaded.delay, &answered.delay, sizeof(loaded.delay)), 0);
        }
    }
}

// The whole text of a fresh TC39x saved for NO_FRILLS.
TEST(McdscText, FreshTc39xNoFrills)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    const std::string path = tmpPath("fresh");
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, path.c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(readFile(path + ".mcdsc"),
        "McdsDevice=TC3XX_ED\n"
        "McdsConfigVariantUsed=NO_FRILLS (no full configuration sequence)\n"
        "McdsDeviceUsed=0x20205083  (TC39x)\n"
        "McdsToolUsed=\"Orvo library C3.5.3\"\n"
        "\n"
        "FA010004 12000000 MCDS_OCS\n"
        "FA010020 08008000 MCDS_MUX_TC_RC\n"
        "FA010014 C0808080 MCDS_MUX\n"
        "FA01020C EFEFEFEF MCDS_FIFOTOP\n"
        "FA010804 FFDDDDFD MCDS_MCXEVT1\n"
        "FA012508 00000000 MCDS_TCXACMSK0\n"
        "FA012518 00000000 MCDS_TCXACMSK1\n"
        "FA012818 FFCFFFFF MCDS_TCXEVT6\n"
        "FA012820 F7FFFFFF MCDS_TCXEVT8\n"
        "FA013034 00000000 MCDS_TCXIPRNG3\n"
        "FA014508 00000000 MCDS_TCYACMSK0\n"
        "FA014518 00000000 MCDS_TCYACMSK1\n"
        "FA014818 FFCFFFFF MCDS_TCYEVT6\n"
        "FA014820 F7FFFFFF MCDS_TCYEVT8\n"
        "FA015034 00000000 MCDS_TCYIPRNG3\n"
        "FA018508 00000000 MCDS_TCZACMSK0\n"
        "FA018518 00000000 MCDS_TCZACMSK1\n"
        "FA018818 FFCFFFFF MCDS_TCZEVT6\n"
        "FA018820 F7FFFFFF MCDS_TCZEVT8\n"
        "FA019034 00000000 MCDS_TCZIPRNG3\n");
}

// A file's recording date and time (local time) come back in the next saved file; its
// frequency is kept by the model but a ".mcdsc" file does not carry it.
TEST(McdscText, RecordingTimeIsKeptFrequencyLineIsNotWritten)
{
    const Pelra& p = api();
    const std::string in = tmpPath("in.mcdsc");
    writeFile(in,
              "McdsDevice=TC3XX_ED\n"
              "McdsDeviceUsed=0x20205083  (TC39x)\n"
              "McdsFrequencyMHz=160.0\n"
              "RecordingDate=2024-02-30\n"
              "RecordingTime=24:00:00\n"
              "\n"
              "F0000478 000000A1 CBS_OEC\n");
    ASSERT_EQ(p.load_mcdsc_file(in.c_str()), ORVO_RET_SUCCESS) << p.error();
    const std::string out = tmpPath("out");
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, out.c_str()), ORVO_RET_SUCCESS) << p.error();
    const std::string text = readFile(out + ".mcdsc");
    EXPECT_NE(text.find("\nRecordingDate=2024-03-02\nRecordingTime=00:00:00\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("McdsFrequencyMHz"), std::string::npos) << text;
}

// A saved file loaded and saved again holds the same recording time under zones with daylight
// saving, summer and winter (it came back an hour later with every save in summer), and loads
// to the same records.
TEST(McdscText, RecordingTimeKeptUnderDaylightSaving)
{
    const Pelra& p = api();
    configureTc39x();
    const std::string first = tmpPath("dst_first");
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, first.c_str()), ORVO_RET_SUCCESS) << p.error();
    const std::string saved = readFile(first + ".mcdsc");
    const size_t empty_line = saved.find("\n\n");
    ASSERT_NE(empty_line, std::string::npos);
    const std::string in = tmpPath("dst_in.mcdsc");
    const std::string out = tmpPath("dst_out");
    for (const orvo_test::DstZone& zone : orvo_test::DST_ZONES) {
        for (const char* date : {"2024-07-01", "2024-01-15"}) {
            SCOPED_TRACE(std::string(zone.name) + " " + date);
            orvo_test::TimeZoneScope in_zone(zone);
            const std::string text = saved.substr(0, empty_line + 1) + "RecordingDate=" + date +
                                     "\nRecordingTime=12:00:00" + saved.substr(empty_line);
            writeFile(in, text);
            ASSERT_EQ(p.load_mcdsc_file(in.c_str()), ORVO_RET_SUCCESS) << p.error();
            const orvo_mcdsc_st loaded = p.record(ORVO_CRSV_HOT);
            ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, out.c_str()), ORVO_RET_SUCCESS) << p.error();
            EXPECT_EQ(readFile(out + ".mcdsc"), text);
            ASSERT_EQ(p.load_mcdsc_file((out + ".mcdsc").c_str()), ORVO_RET_SUCCESS) << p.error();
            EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), loaded));
        }
    }
    for (const std::string& path : {first + ".mcdsc", in, out + ".mcdsc"}) std::remove(path.c_str());
}

TEST(McdscNames, SaveAddsTheExtensionUnlessTheNameEndsInItLoadAddsNothing)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    struct Row {
        const char* given;
        const char* written;
    };
    const Row rows[] = {
        {"plain", "plain.mcdsc"},
        {"text.txt", "text.txt.mcdsc"},
        {"ready.mcdsc", "ready.mcdsc"},
        {"upper.MCDSC", "upper.MCDSC.mcdsc"},
        {"dotted.mcdsc.bak", "dotted.mcdsc.bak.mcdsc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.given);
        const std::string given = tmpPath(r.given);
        const std::string written = tmpPath(r.written);
        std::remove(written.c_str());
        ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, given.c_str()), ORVO_RET_SUCCESS) << p.error();
        EXPECT_TRUE(exists(written));
    }
    // "plain" itself does not exist: loading takes the name as it stands.
    EXPECT_EQ(p.load_mcdsc_file(tmpPath("plain").c_str()), ORVO_RET_ERROR_MCDSC_FILE);
    EXPECT_EQ(p.error(), "Could not open .mcdsc file for reading");
    EXPECT_EQ(p.load_mcdsc_file(tmpPath("plain.mcdsc").c_str()), ORVO_RET_SUCCESS) << p.error();
}

// Every refused call answers its code and text and leaves the configuration as it was: the
// model (its records), the chip register names (the trigger-bus registers of the record are
// found by name) and no file created.
TEST(McdscRefusals, CodeTextAndNothingChanged)
{
    const Pelra& p = api();
    std::string lines1500 = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n";
    for (int i = 0; i < 1500; ++i) lines1500 += "F0000478 000000A1 CBS_OEC\n";
    const std::string header29 = "McdsDevice=TC2XX_ED\nMcdsDeviceUsed=0x001E9083  (TC29xED)\n\n";
    const std::string full = tmpPath("full.mcdsc");
    std::remove(full.c_str());
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);

    struct Row {
        const char* what;
        std::string file_text;  // written to the file that is loaded; empty: no file
        std::function<orvo_return_et(const std::string& path)> call;
        orvo_return_et ret;
        const char* text;
    };
    auto load = [&](const std::string& path) { return p.load_mcdsc_file(path.c_str()); };
    // Endless input: a pipe whose writer writes the start and then the pattern for as long as
    // the load reads.
    auto endless = [&](const std::string& start, const std::string& pattern) {
        return [&p, start, pattern](const std::string& path) {
            orvo_test::EndlessPipe pipe(path, start, pattern);
            EXPECT_TRUE(pipe.ready());
            return p.load_mcdsc_file(path.c_str());
        };
    };
    const std::string too_large = "MCDS config file larger than 1048576 bytes";
    const Row rows[] = {
        {"missing file", "", load, ORVO_RET_ERROR_MCDSC_FILE, "Could not open .mcdsc file for reading"},
        {"no device", "McdsToolUsed=\"x\"\n\nF0000478 000000A1 CBS_OEC\n", load, ORVO_RET_ERROR_MCDSC_FILE,
         "McdsDeviceUsed is not defined in MCDS config file"},
        {"device without trace unit", "McdsDeviceUsed=0x00209083\nF0000478 000000A1\n", load,
         ORVO_RET_ERROR_MCDSC_FILE, "McdsDeviceUsed is not defined in MCDS config file"},
        {"no registers", header29, load, ORVO_RET_ERROR_MCDSC_FILE, "No registers found in MCDS config file"},
        {"unaligned address", header29 + "F90E8004 00000001 A\nF90E8001 00000001 B\n", load,
         ORVO_RET_ERROR_MCDSC_FILE, "Register address not a multiple of 4 in line 5 of MCDS config file"},
        {"1500 register lines", lines1500, load, ORVO_RET_ERROR_MCDSC_FILE,
         "More than 1499 register lines in line 1503 of MCDS config file"},
        // A number wider than 32 bits was cut to its first eight digits (0x11200000 here).
        {"value of nine digits", header29 + "F90E8004 00000001 A\nF90E8014 112000000 B\n", load,
         ORVO_RET_ERROR_MCDSC_FILE, "Register value wider than 32 bits in line 5 of MCDS config file"},
        // A first number wider than 32 bits starts no register line but another tool's line (a
        // time stamp, a commit hash): a file of such lines alone holds no register.
        {"address of nine digits", header29 + "F90E80041 00000001 A\n", load, ORVO_RET_ERROR_MCDSC_FILE,
         "No registers found in MCDS config file"},
        {"address and value without a blank", header29 + "F90E800412000000 A\n", load, ORVO_RET_ERROR_MCDSC_FILE,
         "No registers found in MCDS config file"},
        // The value was taken as far as its digits went (0x01200000 here).
        {"value running into a letter", header29 + "F90E8004 00000001 A\nF90E8014 1200000G B\n", load,
         ORVO_RET_ERROR_MCDSC_FILE, "Register value not a hexadecimal number in line 5 of MCDS config file"},
        {"a folder", "",
         [&](const std::string& path) {
             EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
             const orvo_return_et ret = p.load_mcdsc_file(path.c_str());
             rmdir(path.c_str());
             return ret;
         },
         ORVO_RET_ERROR_MCDSC_FILE, "Could not read .mcdsc file"},
        // Endless input was read for ever.
        {"/dev/zero", "", [&](const std::string&) { return p.load_mcdsc_file("/dev/zero"); },
         ORVO_RET_ERROR_MCDSC_FILE, "NUL byte in line 1 of MCDS config file"},
        {"endless pipe of lines of another tool", "", endless(header29, "# another tool\n"),
         ORVO_RET_ERROR_MCDSC_FILE, too_large.c_str()},
        {"endless pipe of one line", "", endless(header29 + "F90E8004 00000001 A\n", "x"),
         ORVO_RET_ERROR_MCDSC_FILE, too_large.c_str()},
        {"endless pipe of NUL bytes", "", endless(header29, std::string(1, '\0')), ORVO_RET_ERROR_MCDSC_FILE,
         "NUL byte in line 4 of MCDS config file"},
        {"endless pipe of register lines", "", endless(header29, "F90E8004 00000001 A\n"),
         ORVO_RET_ERROR_MCDSC_FILE, "More than 1499 register lines in line 1503 of MCDS config file"},
        // The device type was passed over for the generic code of the MCDS device line.
        {"device type of nine digits", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x120205083  (TC39x)\n\nF0000478 000000A1\n",
         load, ORVO_RET_ERROR_MCDSC_FILE, "McdsDeviceUsed wider than 32 bits in line 2 of MCDS config file"},
        {"TC39x A-step", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x10205083\n\nF0000478 000000A1\n", load,
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "TC39x A-step not supported anymore by this library version"},
        {"null name to load", "", [&](const std::string&) { return p.load_mcdsc_file(nullptr); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Null pointer argument not allowed"},
        {"refused variant", "",
         [&](const std::string& path) { return p.save_mcdsc_file(ORVO_CRSV_CLEANUP, path.c_str()); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "crsv value not supported"},
        {"variant outside the set", "",
         [&](const std::string& path) { return p.save_mcdsc_file(static_cast<orvo_crsv_et>(77), path.c_str()); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "crsv value not supported"},
        {"null name to save", "", [&](const std::string&) { return p.save_mcdsc_file(ORVO_CRSV_HOT, nullptr); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Null pointer argument not allowed"},
        {"folder that does not exist", "",
         [&](const std::string& path) { return p.save_mcdsc_file(ORVO_CRSV_HOT, (path + "/no/such").c_str()); },
         ORVO_RET_ERROR_MCDSC_FILE, "Could not open .mcdsc file for writing"},
        {"full disk", "", [&](const std::string&) { return p.save_mcdsc_file(ORVO_CRSV_HOT, full.c_str()); },
         ORVO_RET_ERROR_MCDSC_FILE, "Could not write .mcdsc file"},
    };
    // The damaged files both libraries refuse with the same texts.
    const std::vector<orvo_test::DamagedMcdsc> damaged = orvo_test::damagedMcdscFiles();
    std::vector<Row> all(std::begin(rows), std::end(rows));
    for (const orvo_test::DamagedMcdsc& d : damaged)
        all.push_back({d.what, d.text, load, ORVO_RET_ERROR_MCDSC_FILE, d.refusal.c_str()});
    for (const Row& r : all) {
        SCOPED_TRACE(r.what);
        configureTc39x();
        if (::testing::Test::HasFatalFailure()) return;
        const orvo_mcdsc_st before = p.record(ORVO_CRSV_HOT);
        mctrl_otgb_ctrl_st otgb_before;
        ASSERT_EQ(p.get_otgb_ctrl(&otgb_before), ORVO_RET_SUCCESS);
        const std::string path = tmpPath(std::string("refused_") + r.what);
        std::remove(path.c_str());
        std::remove((path + ".mcdsc").c_str());
        if (!r.file_text.empty()) writeFile(path, r.file_text);

        {
            orvo_test::NoHang guard(60, r.what);
            EXPECT_EQ(r.call(path), r.ret);
        }
        EXPECT_EQ(p.error(), r.text);

        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), before));
        mctrl_otgb_ctrl_st otgb_after;
        ASSERT_EQ(p.get_otgb_ctrl(&otgb_after), ORVO_RET_SUCCESS);
        EXPECT_EQ(std::memcmp(&otgb_after, &otgb_before, sizeof(otgb_after)), 0);
        EXPECT_EQ(exists(path), !r.file_text.empty());
        EXPECT_FALSE(exists(path + ".mcdsc"));
    }
    // The full disk's link is still a link.
    struct stat st;
    ASSERT_EQ(lstat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Without a model the file functions that need one answer the frame's text; loading builds a
// model. A refused pelra_init leaves no model, also where there was one.
TEST(McdscRefusals, SaveWithoutModelLoadWithout)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.init(0x12345678), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    const std::string path = tmpPath("x");
    std::remove((path + ".mcdsc").c_str());
    EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, path.c_str()), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Call pelra_init() first");
    EXPECT_FALSE(exists(path + ".mcdsc"));

    writeFile(path, "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nFA010014 10000000 MCDS_MUX\n");
    ASSERT_EQ(p.load_mcdsc_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st r = p.record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(r.hdr.device_type, TC39X_B);
    EXPECT_EQ(r.hdr.mcds_device, 0x0A20ED83u);
}

// Files of the forms saved before: without the MCX trace enable line (a model saved with
// it switched on writes it, one with it switched off now too), and an 8 KB circular
// buffer whose trigger position had moved on once. They load to what they loaded before.
TEST(McdscLoad, OlderFilesLoadAsBefore)
{
    const Pelra& p = api();
    struct Row {
        const char* what;
        const char* text;
        uint32_t addr;  // register read after the load
        uint32_t value;
        mctrl_tritra_et tritra;
    };
    const Row rows[] = {
        {"TC39x without MCXEVT1",
         "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n"
         "FA010004 12000000 MCDS_OCS\nFA010014 C0808080 MCDS_MUX\nFA01020C EFEFEFEF MCDS_FIFOTOP\n",
         cfgtest::A2G_MCDS + 0x804, 0xFFDDDDFD, MCTRL_TRITRA_COMPLEX},
        {"TC27x circular 8 KB at 60 %",
         "McdsDevice=TC2XX_ED\nMcdsDeviceUsed=0x001DA083  (TC27x)\n\n"
         "F90E8004 12000000 MCDS_OCS\nF90E8014 08888E80 MCDS_MUX\nF90E8208 00001340 MCDS_FIFOPRE\n"
         "F90E820C 00001FFF MCDS_FIFOTOP\nF90E8804 FDFDFDFD MCDS_MCXEVT1\nF90E88F4 000000A1 MCDS_MCXACT29\n",
         cfgtest::A1G_MCDS + 0x208, 0x1CE0, MCTRL_TRITRA_90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string path = tmpPath("old.mcdsc");
        writeFile(path, r.text);
        ASSERT_EQ(p.load_mcdsc_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
        mctrl_recbuf_ctrl_st rc{};
        ASSERT_EQ(p.get_recbuf(&rc), ORVO_RET_SUCCESS);
        EXPECT_EQ(rc.mctrl_tritra, r.tritra);
        p.record(ORVO_CRSV_HOT);  // the first generation settles its record buffer here
        EXPECT_EQ(p.reg(r.addr), r.value);
    }
}

// A file without "McdsDeviceUsed" takes the generic code of its MCDS device and loads
// without chip register names.
TEST(McdscLoad, GenericDeviceFromMcdsDeviceLine)
{
    const Pelra& p = api();
    const std::string path = tmpPath("generic");
    writeFile(path, "McdsDevice=A2G_ED\n\nFA010014 10000000 MCDS_MUX\n");
    ASSERT_EQ(p.load_mcdsc_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st r = p.record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(r.hdr.device_type, 0x0A20ED83u);
}

// What an editor or another tool adds around the writer's lines loads as the writer's file:
// the same record as the plain file, with the chip's device type.
TEST(McdscLoad, EditedFilesLoadAsTheWritersFile)
{
    const Pelra& p = api();
    for (const orvo_test::EditedMcdsc& e : orvo_test::editedMcdscFiles()) {
        SCOPED_TRACE(e.what);
        char plain_text[160];
        std::snprintf(plain_text, sizeof plain_text,
                      "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nFA010004 %08X\n", e.value);
        const std::string plain = tmpPath("plain.mcdsc");
        writeFile(plain, plain_text);
        ASSERT_EQ(p.load_mcdsc_file(plain.c_str()), ORVO_RET_SUCCESS) << p.error();
        const orvo_mcdsc_st want = p.record(ORVO_CRSV_NO_FRILLS);
        const std::string edited = tmpPath("edited.mcdsc");
        writeFile(edited, e.text);
        ASSERT_EQ(p.load_mcdsc_file(edited.c_str()), ORVO_RET_SUCCESS) << p.error();
        const orvo_mcdsc_st got = p.record(ORVO_CRSV_NO_FRILLS);
        EXPECT_EQ(got.hdr.device_type, TC39X_B);
        EXPECT_EQ(p.reg(0xFA010004), e.value);
        EXPECT_TRUE(sameRecord(got, want));
    }
}

// A loader opens a named pipe as any reader does: it waits for the writer and loads what it
// writes. An anonymous pipe (a shell's `cat file |`) loads as the file.
TEST(McdscLoad, PipesLoadAsTheFile)
{
    const Pelra& p = api();
    const std::string text = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nFA010004 12345678\n";
    {
        orvo_test::NoHang guard(60, "named pipe of a .mcdsc file");
        orvo_test::LateWriterPipe pipe(tmpPath("late.mcdsc"), text, 300);
        ASSERT_TRUE(pipe.ready());
        ASSERT_EQ(p.load_mcdsc_file(pipe.path().c_str()), ORVO_RET_SUCCESS) << p.error();
        EXPECT_EQ(p.reg(0xFA010004), 0x12345678u);
    }
    {
        orvo_test::NoHang guard(60, "anonymous pipe of a .mcdsc file");
        orvo_test::PipedText piped(text);
        ASSERT_TRUE(piped.ready());
        writeFile(tmpPath("other.mcdsc"), "McdsDeviceUsed=0x20205083\nFA010004 1\n");
        ASSERT_EQ(p.load_mcdsc_file(tmpPath("other.mcdsc").c_str()), ORVO_RET_SUCCESS);  // another value first
        ASSERT_EQ(p.load_mcdsc_file(piped.path().c_str()), ORVO_RET_SUCCESS) << p.error();
        EXPECT_EQ(p.reg(0xFA010004), 0x12345678u);
    }
}

}  // namespace
