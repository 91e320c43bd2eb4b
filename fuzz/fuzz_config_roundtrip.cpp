// Configuration round trips through the configurator's exported functions. The input is
// four control bytes (config_calls.h, RoundTripHead: the device, its step and how the model
// is made, the device the library switches to before each load, the number of calls up to
// 48), then the setting calls, each a call number and its arguments as config_calls.h lists
// them. The model of a device with a back-end of this build comes from pelra_init or, for
// the devices pelra_init does not take (RC1, the miniMCDS beside a full MCDS), from an empty
// record of the device through pelra_set_mcdsconfig.
// Laws:
// - a refused call (any answer but success) names its reason and leaves the records of
//   HOT (configuration and cleanup) as they were;
// - for every start variant the model serves, pelra_save_mcdsc_file writes a file that
//   pelra_load_mcdsc_file takes (the first one after pelra_init of the other device, each
//   later one over the model the file before left), and the loaded model gives the same
//   configuration and cleanup records of that variant, byte for byte.
// Each input runs in one of the time zones of orvo_fuzz::ZONES (by its size): the files are
// written and read in local time.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config_calls.h"
#include "config_devices.h"
#include "fuzz_input.h"
#include "orvo_lib_configurator.h"

namespace {

using orvo_fuzz::Input;

// The records of a start variant, copied (the library rewrites its own), or the refusal.
struct Records {
    bool served = false;
    orvo_mcdsc_st config;
    orvo_mcdsc_st cleanup;
};

void records_of(orvo_crsv_et crsv, Records* out)
{
    const orvo_mcdsc_st* r = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    out->served = pelra_get_mcdsconfig(crsv, &r, &c) == ORVO_RET_SUCCESS;
    if (!out->served) return;
    if (r == nullptr || c == nullptr || orvo_mcdsc_size(r) == 0 || orvo_mcdsc_size(c) == 0)
        orvo_fuzz::fail("records out of bounds");
    std::memcpy(&out->config, r, sizeof(out->config));
    std::memcpy(&out->cleanup, c, sizeof(out->cleanup));
}

bool same(const Records& a, const Records& b)
{
    if (a.served != b.served) return false;
    return !a.served || (std::memcmp(&a.config, &b.config, sizeof(a.config)) == 0 &&
                         std::memcmp(&a.cleanup, &b.cleanup, sizeof(a.cleanup)) == 0);
}

// What the input did, printed when a law breaks: the calls with their answers, and the
// writes of two records that differ.
struct Log {
    uint32_t device = 0;
    uint32_t num = 0;
    uint8_t call[orvo_fuzz::kMaxCalls];
    orvo_return_et ret[orvo_fuzz::kMaxCalls];
} CallLog;

void print_calls()
{
    std::fprintf(stderr, "device 0x%08X, calls (number: answer):", CallLog.device);
    for (uint32_t i = 0; i < CallLog.num; ++i) std::fprintf(stderr, " %u:%d", CallLog.call[i], int(CallLog.ret[i]));
    std::fprintf(stderr, "\n");
}

void print_writes(const char* what, const orvo_mcdsc_st& r, const orvo_mcdsc_st& other)
{
    for (uint32_t i = 0; i < r.hdr.num_reg && i < ORVO_MCDSC_MAX_NUM_REG; ++i) {
        const bool differs = i >= other.hdr.num_reg || other.d[i] != r.d[i] ||
                             other.d[other.hdr.vsi + i] != r.d[r.hdr.vsi + i];
        if (differs) std::fprintf(stderr, "  %s %4u: %08X %08X\n", what, i, r.d[i], r.d[r.hdr.vsi + i]);
    }
}

[[noreturn]] void broken(const char* law, const Records& a, const Records& b)
{
    print_calls();
    std::fprintf(stderr, "served %d / %d\n", int(a.served), int(b.served));
    if (a.served && b.served) {
        print_writes("before", a.config, b.config);
        print_writes("after ", b.config, a.config);
        print_writes("cleanup before", a.cleanup, b.cleanup);
        print_writes("cleanup after ", b.cleanup, a.cleanup);
    }
    orvo_fuzz::fail(law);
}

// Path of the saved file of a start variant, in a folder of this process that is removed
// at exit (kept in plain arrays, which outlive the exit handler).
char ScratchDir[512];

std::string saved_file(orvo_crsv_et crsv)
{
    if (ScratchDir[0] == '\0') {
        const char* tmp = std::getenv("TMPDIR");
        std::snprintf(ScratchDir, sizeof(ScratchDir), "%s/orvo_fuzz_roundtrip.XXXXXX",
                      tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
        if (mkdtemp(ScratchDir) == nullptr) orvo_fuzz::fail("no scratch folder");
        std::atexit([] {
            char path[600];
            for (int v = 0; v <= int(ORVO_CRSV_CLEANUP); ++v) {
                std::snprintf(path, sizeof(path), "%s/v%d.mcdsc", ScratchDir, v);
                std::remove(path);
            }
            rmdir(ScratchDir);
        });
    }
    return std::string(ScratchDir) + "/v" + std::to_string(crsv);
}

// Reads the arguments of the calls from the input (config_calls.h).
class Args {
public:
    explicit Args(Input& in) : m_in(in) {}

    uint8_t u8() { return m_in.u8(); }
    uint16_t u16() { return m_in.u16(); }
    uint32_t u32() { return m_in.u32(); }

    template <size_t N>
    uint32_t pick(const uint32_t (&set)[N])
    {
        const uint8_t b = u8();
        return b == 0xFF ? u32() : set[b % N];
    }
    template <size_t N>
    uint8_t pick8(const uint32_t (&set)[N])
    {
        const uint8_t b = u8();
        return b == 0xFF ? u8() : static_cast<uint8_t>(set[b % N]);
    }
    template <size_t N>
    uint16_t pick16(const uint32_t (&set)[N])
    {
        const uint8_t b = u8();
        return b == 0xFF ? u16() : static_cast<uint16_t>(set[b % N]);
    }

    mctrl_opoint_et point()
    {
        const uint8_t b = u8();
        if (b == 0xFF) return static_cast<mctrl_opoint_et>(u8());
        if (b >= 0xC0) {
            const mctrl_opoint_et* active = nullptr;
            const uint32_t n = pelra_get_active_opoints(&active);
            if (n > 0) return active[(b - 0xC0u) % n];
        }
        return orvo_fuzz::kOpoints[b % (sizeof orvo_fuzz::kOpoints / sizeof orvo_fuzz::kOpoints[0])];
    }

    mctrl_addr_range_st range()
    {
        mctrl_addr_range_st r;
        r.ctrl = static_cast<mctrl_range_et>(pick(orvo_fuzz::kRanges));
        r.start = pick(orvo_fuzz::kAddrBases) + 4u * u16();
        r.end = r.start + u16();
        return r;
    }

    mctrl_data_range_st data_range()
    {
        mctrl_data_range_st d;
        std::memset(&d, 0, sizeof(d));
        d.ctrl = static_cast<mctrl_range_et>(pick(orvo_fuzz::kRanges));
        d.drep = static_cast<mctrl_drep_et>(pick(orvo_fuzz::kDreps));
        d.sign_bit = u8();
        d.start = u32();
        d.end = u32();
        d.mask = pick(orvo_fuzz::kMasks);
        return d;
    }

    mctrl_recbuf_ctrl_st recbuf()
    {
        mctrl_recbuf_ctrl_st rc;
        std::memset(&rc, 0, sizeof(rc));
        rc.addr_kb_start = u16();
        rc.size_kb = u16();
        rc.base_addr = pick(orvo_fuzz::kBases);
        rc.mctrl_recbuf = static_cast<mctrl_recbuf_et>(pick(orvo_fuzz::kRecbufModes));
        rc.mctrl_tritra = static_cast<mctrl_tritra_et>(pick(orvo_fuzz::kTritras));
        rc.mem_type = static_cast<mctrl_recbuf_mem_type_et>(pick(orvo_fuzz::kMemTypes));
        return rc;
    }

    mctrl_trg_delay_ctrl_st delay()
    {
        mctrl_trg_delay_ctrl_st d;
        std::memset(&d, 0, sizeof(d));
        d.mctrl_delay = static_cast<mctrl_delayed_trg_et>(pick16(orvo_fuzz::kDelays));
        d.delay = u32();
        return d;
    }

    pelra_dtu_ctrl_st dtu()
    {
        pelra_dtu_ctrl_st d;
        pelra_dtu_ctrl_st_init(&d);
        d.tq.statecdtn = static_cast<mctrl_statecdtn_et>(pick(orvo_fuzz::kStatecdtns));
        d.tq.obdtm = static_cast<mctrl_obdtm_et>(pick(orvo_fuzz::kObdtms));
        d.tq.dtubmq = static_cast<mctrl_dtubmq_et>(pick(orvo_fuzz::kDtubmqs));
        d.tq.busma = static_cast<mctrl_busma_et>(pick16(orvo_fuzz::kBusmas));
        d.tq.busma_sub = none_or(u8());
        d.tq.vm = static_cast<int8_t>(none_or(u8()));
        d.tq.prs = static_cast<int8_t>(none_or(u8()));
        d.tq.rqdop = static_cast<mctrl_rqdop_et>(pick(orvo_fuzz::kRqdops));
        d.tq.ar_data[0] = range();
        d.tq.ar_data[1] = range();
        d.trig.statecdtn = static_cast<mctrl_statecdtn_et>(pick(orvo_fuzz::kStatecdtns));
        d.trig.ip_trig_condition = static_cast<mctrl_range_et>(pick(orvo_fuzz::kRanges));
        d.trig.tgact = static_cast<mctrl_tgact_et>(pick(orvo_fuzz::kTgacts));
        d.trig.ar = range();
        d.trig.dr = data_range();
        d.trig.acctp = static_cast<mctrl_acctp_et>(pick8(orvo_fuzz::kAcctps));
        return d;
    }

    pelra_ptu_ctrl_st ptu()
    {
        pelra_ptu_ctrl_st p;
        std::memset(&p, 0, sizeof(p));
        p.pobptm = static_cast<mctrl_pobptm_et>(pick(orvo_fuzz::kPobptms));
        p.vmeft = u8();
        p.tgact = static_cast<mctrl_tgact_et>(pick(orvo_fuzz::kTgacts));
        p.statecdtn_ip = static_cast<mctrl_statecdtn_et>(pick(orvo_fuzz::kStatecdtns));
        p.statecdtn_ip_tg = static_cast<mctrl_statecdtn_et>(pick(orvo_fuzz::kStatecdtns));
        p.ar_ip[0] = range();
        p.ar_ip[1] = range();
        p.ar_ip_tg = range();
        return p;
    }

    mctrl_perf_cnt_st perf()
    {
        mctrl_perf_cnt_st pc;
        std::memset(&pc, 0, sizeof(pc));
        pc.per_config.master_cpu = u8();
        pc.per_config.master_dflash = u8();
        pc.per_config.master_pflash = u8();
        // The flags as the bytes a C host passes (anything but 0 and 1 is refused).
        auto* flags = reinterpret_cast<uint8_t*>(&pc.per_config.dlmu_hit);
        for (size_t i = 0; i < 10; ++i) {
            const uint8_t b = u8();
            flags[i] = b < 0xF0 ? b & 1 : b;
        }
        pc.num_inst = u32();
        for (auto& e : pc.event_list) e = static_cast<PerformanceEvent>(pick(orvo_fuzz::kEvents));
        return pc;
    }

    mctrl_otgb_ctrl_st otgb()
    {
        mctrl_otgb_ctrl_st c;
        std::memset(&c, 0, sizeof(c));
        for (auto& half : c.otgb16) {
            half.ts16 = static_cast<mctrl_otgb_ts16_et>(pick16(orvo_fuzz::kTs16s));
            // The source of the trigger set mostly (its hundreds), sometimes another one.
            const uint8_t s = u8();
            half.src = static_cast<mctrl_otgb_src_et>(s < 0xC0 ? half.ts16 / 100 : s);
            half.instance = u8();
            half.param.reset = u8() & 1;
            for (int i = 0; i < 4; ++i) half.param.a3g.value[i] = u32();
        }
        return c;
    }

    // A register of the device (config_calls.h, kSetReg).
    uint32_t reg_addr(const mcds_device_des_t* des)
    {
        const uint8_t b = u8();
        const uint16_t w = u16();
        if (b == 0xFF) return static_cast<uint32_t>(w) | static_cast<uint32_t>(u16()) << 16;
        if (b >= 0xC0) return orvo_fuzz::kOutside[b % (sizeof orvo_fuzz::kOutside / sizeof orvo_fuzz::kOutside[0])];
        if (des->aurix_gen == MKDT_A3G || des->aurix_gen == MKDT_RC1)
            return des->addr_mcds + mcdsxp_reg_mod_get_addr(static_cast<uint16_t>(w % RS_TM_REG_NUM));
        if (mcds_version_is_minimcds(des->mcds_version))
            return des->addr_mcds + mm_reg_mod_get_addr(static_cast<uint16_t>(w % RS_MINIMCDS_REG_NUM));
        return des->addr_mcds + mcds_reg_mod_get_addr(static_cast<uint16_t>(w % RS_MCDS_REG_NUM));
    }

    uint32_t reg_value(uint32_t addr)
    {
        const uint8_t b = u8();
        uint32_t now = 0;
        (void)pelra_get_reg(addr, &now);
        switch (b % 8) {
        case 0: return now ^ (1u << (u8() % 32));
        case 1: return 0;
        case 2: return 0xFFFFFFFF;
        case 3: return now;
        default: return u32();
        }
    }

private:
    static int16_t none_or(uint8_t b) { return b == 0xFF ? -1 : static_cast<int16_t>(b % 16); }
    Input& m_in;
};

// One setting call; its answer.
orvo_return_et call(Args& a, const mcds_device_des_t* des)
{
    using namespace orvo_fuzz;
    const uint8_t number = a.u8() % kNumCalls;
    CallLog.call[CallLog.num] = number;
    switch (number) {
    case kSetupOpoint: return pelra_setup_opoint(a.point());
    case kReleaseOpoint: return pelra_release_opoint(a.point());
    case kSetRecbuf: {
        const mctrl_recbuf_ctrl_st rc = a.recbuf();
        return pelra_set_recbuf(&rc);
    }
    case kSetRecbufWithDelay: {
        const mctrl_recbuf_ctrl_st rc = a.recbuf();
        const mctrl_trg_delay_ctrl_st d = a.delay();
        return pelra_set_recbuf_with_delay(&rc, &d);
    }
    case kSetTrgDelay: {
        const mctrl_trg_delay_ctrl_st d = a.delay();
        return pelra_set_trg_delay(&d);
    }
    case kSetMcxTime: return pelra_set_mcx_time(static_cast<mctrl_time_et>(a.pick(kTimes)));
    case kSetTg: {
        const auto type = static_cast<pelra_tg_type_et>(a.pick(kTgTypes));
        return pelra_set_tg(type, static_cast<mctrl_tgact_et>(a.pick(kTgacts)));
    }
    case kSetDcu: {
        const mctrl_opoint_et op = a.point();
        return pelra_set_dcu(op, static_cast<mctrl_dienc_et>(a.pick(kDiencs)));
    }
    case kSetDtuCtrl: {
        const mctrl_opoint_et op = a.point();
        const pelra_dtu_ctrl_st d = a.dtu();
        return pelra_set_dtu_ctrl(op, &d);
    }
    case kSetDtuExcludeCsa: {
        const mctrl_opoint_et op = a.point();
        const mctrl_addr_range_st r = a.range();
        return pelra_set_dtu_exclude_csa(op, &r);
    }
    case kSetPtuCtrl: {
        const mctrl_opoint_et op = a.point();
        const pelra_ptu_ctrl_st p = a.ptu();
        return pelra_set_ptu_ctrl(op, &p);
    }
    case kSetPerformanceCounters: {
        const mctrl_perf_cnt_st pc = a.perf();
        return pelra_set_performance_counters(&pc);
    }
    case kSetOtgbCtrl: {
        const mctrl_otgb_ctrl_st c = a.otgb();
        return pelra_set_otgb_ctrl(&c);
    }
    default: {
        const uint32_t addr = a.reg_addr(des);
        return pelra_set_reg(addr, a.reg_value(addr));
    }
    }
}

// The device's model: pelra_init, or an empty record of the device.
bool make_model(const mcds_device_des_t* des, uint8_t flags)
{
    orvo_mcdsc_st empty;
    std::memset(&empty, 0, sizeof(empty));
    orvo_fuzz::name_device(empty.hdr, des, flags & 3);
    if ((flags & orvo_fuzz::kFlagFromRecord) == 0 && pelra_init(empty.hdr.device_type) == ORVO_RET_SUCCESS) {
        // pelra_init takes the full MCDS of a device that has a miniMCDS too: the record
        // below makes the miniMCDS one.
        const orvo_mcdsc_st* r = nullptr;
        if (pelra_get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr) == ORVO_RET_SUCCESS &&
            r->hdr.mcds_device == empty.hdr.mcds_device)
            return true;
    }
    // pelra_set_mcdsconfig replaces a model: a TC39x one (every build has the back-end).
    if (pelra_init(0x20205083) != ORVO_RET_SUCCESS) return false;
    return pelra_set_mcdsconfig(&empty) == ORVO_RET_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& devices = orvo_fuzz::modelled_devices();
    if (devices.empty()) return 0;
    orvo_fuzz::use_zone(static_cast<unsigned>(size));
    Input in(data, size);
    orvo_fuzz::RoundTripHead head;
    head.device = in.u8();
    head.flags = in.u8();
    head.other = in.u8();
    head.num_calls = in.u8();
    const mcds_device_des_t* des = devices[head.device % devices.size()];
    if (!make_model(des, head.flags)) return 0;

    Args args(in);
    const uint32_t num_calls = head.num_calls % (orvo_fuzz::kMaxCalls + 1);
    CallLog.device = des->device_type;
    CallLog.num = 0;
    static Records before, after;
    for (uint32_t i = 0; i < num_calls; ++i) {
        records_of(ORVO_CRSV_HOT, &before);
        const orvo_return_et ret = call(args, des);
        CallLog.ret[CallLog.num++] = ret;
        if (ret == ORVO_RET_SUCCESS) continue;
        const char* why = pelra_get_error();
        if (why == nullptr || why[0] == '\0') broken("a refused call gives no reason", before, before);
        records_of(ORVO_CRSV_HOT, &after);
        if (!same(before, after)) {
            std::fprintf(stderr, "refused: %s\n", why);
            broken("a refused call changed the records", before, after);
        }
    }

    // Every start variant the model serves: save from the model (the saves change nothing
    // that a record shows), then load each into the other device and compare.
    static Records saved[ORVO_CRSV_CLEANUP + 1];
    const orvo_crsv_et variants[] = {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS,
                                     ORVO_CRSV_DAPEA2G};
    for (orvo_crsv_et v : variants) {
        records_of(v, &saved[v]);
        const orvo_return_et ret = pelra_save_mcdsc_file(v, saved_file(v).c_str());
        if ((ret == ORVO_RET_SUCCESS) != saved[v].served)
            broken("save and record disagree on the variant", saved[v], saved[v]);
    }
    // The first file loads into a model of the other device (or into none, where pelra_init
    // refuses that device and releases the model: a load needs none), each later one into the
    // model the file before left (switching the register names of the whole chip takes most
    // of the time of an input).
    (void)pelra_init(devices[head.other % devices.size()]->device_type);
    for (orvo_crsv_et v : variants) {
        if (!saved[v].served) continue;
        const std::string path = saved_file(v) + ".mcdsc";
        if (pelra_load_mcdsc_file(path.c_str()) != ORVO_RET_SUCCESS) {
            std::fprintf(stderr, "load of variant %d: %s\n", int(v), pelra_get_error());
            broken("a saved file is refused", saved[v], saved[v]);
        }
        records_of(v, &after);
        if (!same(saved[v], after)) {
            std::fprintf(stderr, "variant %d\n", int(v));
            broken("a loaded file gives other records", saved[v], after);
        }
    }
    return 0;
}
