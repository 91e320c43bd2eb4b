// The setter rule of the configuration model on every back-end: a read-only model takes no
// setting, a writable one marks itself changed for what it takes. Every setter of the model
// is called with a setting it takes and with one it refuses, on a writable and on a read-only
// model; what each call leaves (its result, the changed flag, the refusal text and a hash of
// the write and cleanup sequences) is compared with setter_rule_golden.txt, recorded from the
// setters as they were written one by one. The table pins, setter by setter, where the
// changed flag is set against a refusal.
//
// Record mode: with ORVO_SETTER_RULE_RECORD=<file> the test writes what the model gives into
// that file instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hash64.h"
#include "mcds_config_regs.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_config_regs_mm.h"
#include "mcds_config_regs_rc1.h"

namespace {

// One back-end under test: its name is the first column of each golden line and the trace label of
// the read-only test, and device is what init receives before any setter runs.
struct Backend {
    const char* name;
    uint32_t device;
    uint32_t pob;  // its first processor observation block
    // Returns a new model owned by the caller. Both tests call it once per setter call, so no call
    // ever sees what an earlier call left in a model.
    std::function<std::unique_ptr<CMcdsConfigRegs>()> create;
};

// The first processor observation block of the back-end under test.
uint32_t gPob = 0;

// Built once on first use. The order of the entries fixes the order of the golden lines, so
// reordering them or inserting one in the middle shifts every later line and the line-by-line
// comparison fails even though no setter changed.
const std::vector<Backend>& backends()
{
    // The pob column is 4 for rc1 and 0 for the others. It is copied into gPob before the calls,
    // so the POB setters address that back-end's first block, while the bad-index calls use 9 on
    // every back-end.
    static const std::vector<Backend> b = {
        {"a1g", 0x001E9083, 0, [] { return std::make_unique<CMcdsConfigRegsA1g>(); }},  // TC29x
        {"a2g", 0x20205083, 0, [] { return std::make_unique<CMcdsConfigRegsA2g>(); }},  // TC39x B-step
        {"mm", 0x00206083, 0, [] { return std::make_unique<CMcdsConfigRegsMm>(); }},    // TC38x
        {"a3g", 0x0022B083, 0, [] { return std::make_unique<CMcdsConfigRegsA3g>(); }},  // TC49x
        {"rc1", 0x00333083, 4, [] { return std::make_unique<CMcdsConfigRegsRc1>(); }},  // RC1B3
    };
    return b;
}

// Fills the structure through pelra_dtu_ctrl_st_init, so the fields that dtuRange and dtuBad leave
// alone hold what that routine sets rather than stack contents.
pelra_dtu_ctrl_st dtuOff()
{
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    return d;
}

// A data trace every block takes: writes in one address range.
pelra_dtu_ctrl_st dtuRange()
{
    pelra_dtu_ctrl_st d = dtuOff();
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    // Only entry 0 of ar_data is set; the other entries keep what dtuOff gave them.
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x700000FF};
    return d;
}

// Puts the raw value 0x77, the value every "bad" call here passes, into both the trace mode and
// the trigger action. A setter can therefore refuse on either field, and the golden line records
// which refusal text it leaves.
pelra_dtu_ctrl_st dtuBad()
{
    pelra_dtu_ctrl_st d = dtuOff();
    d.tq.obdtm = static_cast<mctrl_obdtm_et>(0x77);
    d.trig.tgact = static_cast<mctrl_tgact_et>(0x77);
    return d;
}

// Zeroes the whole structure, so every field but the mode and range 0 is 0. The range always
// starts at 0x80000000: end 0x8000FFFF gives a 64 KB range, and end 0x7FFFFFFF one that ends a
// byte below its start.
pelra_ptu_ctrl_st ptu(uint32_t pobptm, uint32_t end)
{
    pelra_ptu_ctrl_st p;
    std::memset(&p, 0, sizeof(p));
    p.pobptm = static_cast<mctrl_pobptm_et>(pobptm);
    p.ar_ip[0] = {MCTRL_RANGE_IN, 0x80000000, end};
    return p;
}

// Zeroes every trigger-bus entry and sets only the source of entry 0, so the off and src 1 calls
// differ in that one field.
mctrl_otgb_ctrl_st otgb(uint32_t src)
{
    mctrl_otgb_ctrl_st o;
    std::memset(&o, 0, sizeof(o));
    o.otgb16[0].src = static_cast<mctrl_otgb_src_et>(src);
    return o;
}

// One setter call of the table; name is the second column of its golden line.
struct Call {
    const char* name;
    // Void setters are called as "m.set_x(...), 0" through the comma operator, so they still
    // return 0. Setters that return a value are widened to int64_t, so bool and integer results
    // share the ret column.
    std::function<int64_t(CMcdsConfigRegs&)> run;  // the setter's result, 0 for none
};

// Casts a plain number to an enum type, so the calls can hand setters values such as 0x77 that are
// written as numbers rather than enumerators.
template <class T>
T as(uint32_t v)
{
    return static_cast<T>(v);
}

// Built once. Each entry runs on a writable and on a read-only model for each back-end, so the
// golden file holds back-ends × calls × 2 lines, in this order.
const std::vector<Call>& calls()
{
    static const std::vector<Call> c = {
        {"init_regs", [](CMcdsConfigRegs& m) { return m.init_regs(), 0; }},
        {"set_recbuf circular",
         [](CMcdsConfigRegs& m) {
             // Starts from the model's present buffer settings and changes only the mode, so
             // acceptance or refusal turns on the mode alone. Value-initialising rc keeps every
             // field defined even where get_recbuf writes nothing.
             mctrl_recbuf_ctrl_st rc{};
             m.get_recbuf(&rc);
             rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
             return m.set_recbuf(&rc), 0;
         }},
        {"set_recbuf bad mode",
         [](CMcdsConfigRegs& m) {
             mctrl_recbuf_ctrl_st rc{};
             m.get_recbuf(&rc);
             rc.mctrl_recbuf = as<mctrl_recbuf_et>(0x77);
             return m.set_recbuf(&rc), 0;
         }},
        {"set_bob_spb_dcu on", [](CMcdsConfigRegs& m) { return m.set_bob_spb_dcu(MCTRL_DIENC_ENABLED), 0; }},
        {"set_bob_spb_dcu bad", [](CMcdsConfigRegs& m) { return m.set_bob_spb_dcu(as<mctrl_dienc_et>(0x77)), 0; }},
        {"set_bob_spb_tg_bus_err wp",
         [](CMcdsConfigRegs& m) { return m.set_bob_spb_tg_bus_err(MCTRL_TGACT_WATCHPOINT), 0; }},
        {"set_bob_spb_tg_bus_err bad",
         [](CMcdsConfigRegs& m) { return m.set_bob_spb_tg_bus_err(as<mctrl_tgact_et>(0x77)), 0; }},
        {"set_bob_spb_dtu_ctrl off",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuOff();
             return m.set_bob_spb_dtu_ctrl(&d), 0;
         }},
        {"set_bob_spb_dtu_ctrl range",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuRange();
             return m.set_bob_spb_dtu_ctrl(&d), 0;
         }},
        {"set_bob_spb_dtu_ctrl bad",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuBad();
             return m.set_bob_spb_dtu_ctrl(&d), 0;
         }},
        {"set_bob_sri_opoint lmu", [](CMcdsConfigRegs& m) { return m.set_bob_sri_opoint(0, MCTRL_OPOINT_LMU0), 0; }},
        {"set_bob_sri_opoint same",
         [](CMcdsConfigRegs& m) {
             // cur starts as COMPLEX so that, if the getter writes nothing, the setter still gets
             // a defined value. Otherwise the call sets the point the block already has, and the
             // line records whether an unchanged setting marks the model changed.
             mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
             m.get_bob_sri_opoint(0, &cur);
             return m.set_bob_sri_opoint(0, cur), 0;
         }},
        {"set_bob_sri_opoint bad index",
         [](CMcdsConfigRegs& m) { return m.set_bob_sri_opoint(7, MCTRL_OPOINT_LMU0), 0; }},
        {"set_bob_sri_dcu on", [](CMcdsConfigRegs& m) { return m.set_bob_sri_dcu(MCTRL_DIENC_ENABLED), 0; }},
        {"set_bob_sri_dcu bad", [](CMcdsConfigRegs& m) { return m.set_bob_sri_dcu(as<mctrl_dienc_et>(0x77)), 0; }},
        {"set_bob_sri_tg_bus_err wp",
         [](CMcdsConfigRegs& m) { return m.set_bob_sri_tg_bus_err(MCTRL_TGACT_WATCHPOINT), 0; }},
        {"set_bob_sri_tg_bus_err bad",
         [](CMcdsConfigRegs& m) { return m.set_bob_sri_tg_bus_err(as<mctrl_tgact_et>(0x77)), 0; }},
        {"set_bob_sri_dtu_ctrl range",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuRange();
             return m.set_bob_sri_dtu_ctrl(0, &d), 0;
         }},
        {"set_bob_sri_dtu_ctrl bad",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuBad();
             return m.set_bob_sri_dtu_ctrl(0, &d), 0;
         }},
        {"set_bob_dtu_ctrl_stdsw task",
         [](CMcdsConfigRegs& m) {
             // Zeroed first, so the fields not copied or set below are 0. tq and trig come from
             // dtuRange, so this call differs from the range calls only in its task part and its
             // setter.
             mcr_dtu_ctrl_stdsw_st s;
             std::memset(&s, 0, sizeof(s));
             const pelra_dtu_ctrl_st d = dtuRange();
             s.tq = d.tq;
             s.trig = d.trig;
             s.task = {1, 0, 0, 0, 5};
             return m.set_bob_dtu_ctrl_stdsw(0, &s), 0;
         }},
        {"set_bob_dtu_ctrl_stdsw bad index",
         [](CMcdsConfigRegs& m) {
             mcr_dtu_ctrl_stdsw_st s;
             std::memset(&s, 0, sizeof(s));
             return m.set_bob_dtu_ctrl_stdsw(1, &s), 0;
         }},
        {"set_mcx_time ticks", [](CMcdsConfigRegs& m) { return m.set_mcx_time(MCTRL_TIME_TICKS), 0; }},
        {"set_mcx_time bad", [](CMcdsConfigRegs& m) { return m.set_mcx_time(as<mctrl_time_et>(0x77)), 0; }},
        {"allocate_ob cpu0", [](CMcdsConfigRegs& m) { return int64_t{m.allocate_ob(MCTRL_OPOINT_CPU0)}; }},
        {"allocate_ob spb", [](CMcdsConfigRegs& m) { return int64_t{m.allocate_ob(MCTRL_OPOINT_SPB)}; }},
        {"allocate_ob disabled", [](CMcdsConfigRegs& m) { return int64_t{m.allocate_ob(MCTRL_OPOINT_DISABLED)}; }},
        {"set_pob_opoint cpu0", [](CMcdsConfigRegs& m) { return m.set_pob_opoint(gPob, MCTRL_OPOINT_CPU0), 0; }},
        {"set_pob_opoint off", [](CMcdsConfigRegs& m) { return m.set_pob_opoint(gPob, MCTRL_OPOINT_DISABLED), 0; }},
        {"set_pob_opoint bad index", [](CMcdsConfigRegs& m) { return m.set_pob_opoint(9, MCTRL_OPOINT_CPU0), 0; }},
        {"set_pob_ptu_ctrl range",
         [](CMcdsConfigRegs& m) {
             const pelra_ptu_ctrl_st p = ptu(1, 0x8000FFFF);
             return m.set_pob_ptu_ctrl(gPob, &p), 0;
         }},
        {"set_pob_ptu_ctrl end below start",
         [](CMcdsConfigRegs& m) {
             const pelra_ptu_ctrl_st p = ptu(1, 0x7FFFFFFF);
             return m.set_pob_ptu_ctrl(gPob, &p), 0;
         }},
        {"set_pob_ptu_ctrl bad index",
         [](CMcdsConfigRegs& m) {
             const pelra_ptu_ctrl_st p = ptu(1, 0x8000FFFF);
             return m.set_pob_ptu_ctrl(9, &p), 0;
         }},
        {"set_pob_dcu on", [](CMcdsConfigRegs& m) { return m.set_pob_dcu(gPob, MCTRL_DIENC_ENABLED), 0; }},
        {"set_pob_dcu bad", [](CMcdsConfigRegs& m) { return m.set_pob_dcu(gPob, as<mctrl_dienc_et>(0x77)), 0; }},
        {"set_pob_dcu bad index", [](CMcdsConfigRegs& m) { return m.set_pob_dcu(9, MCTRL_DIENC_ENABLED), 0; }},
        {"set_pob_dtu_ctrl range",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuRange();
             return m.set_pob_dtu_ctrl(gPob, &d), 0;
         }},
        {"set_pob_dtu_ctrl bad",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuBad();
             return m.set_pob_dtu_ctrl(gPob, &d), 0;
         }},
        {"set_pob_dtu_ctrl bad index",
         [](CMcdsConfigRegs& m) {
             const pelra_dtu_ctrl_st d = dtuRange();
             return m.set_pob_dtu_ctrl(9, &d), 0;
         }},
        {"set_pob_dtu_exclude_csa",
         [](CMcdsConfigRegs& m) {
             const mctrl_addr_range_st r = {MCTRL_RANGE_OO, 0, 0};
             return m.set_pob_dtu_exclude_csa(MCTRL_OPOINT_CPU0, &r), 0;
         }},
        {"set_mcx_delay_trigger clk",
         [](CMcdsConfigRegs& m) {
             // The setting is built in place from its mode and a delay of 100; the setter's
             // result, widened, becomes the ret column.
             return int64_t{m.set_mcx_delay_trigger({MCTRL_DELAYED_TRG_CLK, 100})};
         }},
        {"set_mcx_delay_trigger bad",
         [](CMcdsConfigRegs& m) {
             return int64_t{m.set_mcx_delay_trigger({as<mctrl_delayed_trg_et>(0x77), 100})};
         }},
        {"set_performance_counters off",
         [](CMcdsConfigRegs& m) {
             mctrl_perf_cnt_st p;
             std::memset(&p, 0, sizeof(p));
             return int64_t{m.set_performance_counters(p)};
         }},
        {"set_otgb_ctrl off",
         [](CMcdsConfigRegs& m) {
             const mctrl_otgb_ctrl_st o = otgb(0);
             return m.set_otgb_ctrl(&o), 0;
         }},
        {"set_otgb_ctrl src 1",
         [](CMcdsConfigRegs& m) {
             const mctrl_otgb_ctrl_st o = otgb(1);
             return m.set_otgb_ctrl(&o), 0;
         }},
        {"set_tg_reset wp", [](CMcdsConfigRegs& m) { return m.set_tg_reset(MCTRL_TGACT_WATCHPOINT), 0; }},
        {"set_tg_reset bad", [](CMcdsConfigRegs& m) { return m.set_tg_reset(as<mctrl_tgact_et>(0x77)), 0; }},
        {"set_tg_ocds_sus wp", [](CMcdsConfigRegs& m) { return m.set_tg_ocds_sus(MCTRL_TGACT_WATCHPOINT), 0; }},
        {"set_tg_ocds_sus bad", [](CMcdsConfigRegs& m) { return m.set_tg_ocds_sus(as<mctrl_tgact_et>(0x77)), 0; }},
        {"set_reg module offset", [](CMcdsConfigRegs& m) { return int64_t{m.set_reg(0x14, 5)}; }},
        {"set_reg first cleanup register",
         [](CMcdsConfigRegs& m) {
             // Reads the back-end's cleanup sequence and writes its first register back with bit 0
             // flipped, so the value differs from the one the cleanup holds. A back-end with an
             // empty cleanup gives ret -1 without calling set_reg.
             uint32_t addr[MCDS_MAX_NUM_REGS], value[MCDS_MAX_NUM_REGS];
             uint32_t num = MCDS_MAX_NUM_REGS;
             m.get_cleanup_sequence(addr, value, &num);
             if (num == 0) return int64_t{-1};
             return int64_t{m.set_reg(addr[0], value[0] ^ 1u)};
         }},
        {"set_regs two",
         [](CMcdsConfigRegs& m) {
             const uint32_t addr[2] = {0x14, 0x18};
             const uint32_t value[2] = {1, 2};
             uint16_t num_set = 0;
             const bool all = m.set_regs(addr, value, 2, &num_set);
             // Packs both results into ret: all true with two registers set gives 1002; all false
             // with one register set gives 1.
             return int64_t{all} * 1000 + num_set;
         }},
    };
    return c;
}

// The image as a host reads it: the write sequence of a running device and the cleanup.
uint64_t imageHash(CMcdsConfigRegs& m)
{
    // Static, so the two arrays of MCDS_MAX_NUM_REGS entries are not on the stack. They are
    // refilled on each call: first by the write sequence, then by the cleanup, which reuses addr
    // and value.
    static uint32_t addr[MCDS_MAX_NUM_REGS], value[MCDS_MAX_NUM_REGS];
    static const char* name[MCDS_MAX_NUM_REGS];
    orvo_test::Hash64 h;
    // On entry the capacity of the arrays; on return the number of entries the getter filled,
    // which the loop then reads.
    uint16_t num = MCDS_MAX_NUM_REGS;
    m.get_config_reg_sequence(addr, value, name, &num, ORVO_CRSV_HOT);
    // The count is mixed in before the entries. Each entry packs its address above its value in
    // one 64-bit word: address 0x14 with value 5 mixes 0x0000001400000005.
    h.mix(num);
    for (uint16_t i = 0; i < num; ++i) h.mix(uint64_t{addr[i]} << 32 | value[i]);
    uint32_t num_cleanup = MCDS_MAX_NUM_REGS;
    m.get_cleanup_sequence(addr, value, &num_cleanup);
    h.mix(num_cleanup);
    for (uint32_t i = 0; i < num_cleanup; ++i) h.mix(uint64_t{addr[i]} << 32 | value[i]);
    return h.h;
}

// What one call leaves, as a line of the golden file.
std::string outcome(const Backend& b, const Call& c, bool read_only)
{
    // Set before the call runs, because the call lambdas read gPob rather than receiving the
    // back-end.
    gPob = b.pob;
    std::unique_ptr<CMcdsConfigRegs> m = b.create();
    // init with the device, then init_regs, so each call starts from the register image init_regs
    // sets up for that device.
    m->init(b.device);
    m->init_regs();
    // A refusal before the call shows which setters clear it.
    m->set_pob_dcu(gPob, as<mctrl_dienc_et>(0x66));
    // Read-only is switched on only after the earlier refusal, so that refusal is made the same
    // way on both kinds of line.
    m->set_read_only(read_only);
    // Cleared after the earlier refusal and after the switch to read-only, so the flag shows only
    // what c.run did.
    m->reset_flag_has_changed();
    const int64_t ret = c.run(*m);
    const bool changed = m->get_flag_has_changed();
    const char* refusal = m->get_setting_refusal();
    // Back to writable before the image is read, so both kinds of line hash a model in the same
    // mode.
    m->set_read_only(false);
    // 16 hex digits plus the terminating null.
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(imageHash(*m)));
    std::ostringstream line;
    // Example: "rc1 | set_tg_reset wp | read-only | ret 0 | changed 0 | refusal - | image "
    // followed by 16 hex digits. The flag prints as 0 or 1, and a null refusal prints as "-".
    line << b.name << " | " << c.name << " | " << (read_only ? "read-only" : "writable") << " | ret " << ret
         << " | changed " << changed << " | refusal " << (refusal ? refusal : "-") << " | image " << hash;
    return line.str();
}

TEST(SetterRule, EverySetterOfEveryBackendAsRecorded)
{
    // Back-end outermost, call next, writable before read-only, so each consecutive pair of lines
    // is one call on a writable and then on a read-only model.
    std::vector<std::string> lines;
    for (const Backend& b : backends())
        for (const Call& c : calls())
            for (bool read_only : {false, true}) lines.push_back(outcome(b, c, read_only));

    // With the variable set, the lines are written and the test is skipped, so a recording run
    // never compares and never fails on a difference.
    if (const char* record = std::getenv("ORVO_SETTER_RULE_RECORD")) {
        std::ofstream out(record);
        for (const std::string& l : lines) out << l << '\n';
        GTEST_SKIP() << "recorded into " << record;
    }
    std::ifstream in(ORVO_SETTER_RULE_GOLDEN_FILE);
    // ORVO_SETTER_RULE_GOLDEN_FILE is a macro the build must supply as the file's path; without a
    // readable file the test stops here.
    ASSERT_TRUE(in) << ORVO_SETTER_RULE_GOLDEN_FILE;
    std::vector<std::string> golden;
    for (std::string l; std::getline(in, l);) golden.push_back(l);
    // ASSERT, so a table with more or fewer lines stops before the loop could read past the end of
    // golden.
    ASSERT_EQ(golden.size(), lines.size());
    // EXPECT, so every differing line is reported, each naming its back-end, call and mode.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], golden[i]);
}

// A read-only model takes nothing: the flag stays clear and the image as it was, whatever
// the setter. The second generation's delayed trigger and performance counters write their
// registers also into a read-only model without marking it changed; the recorded table keeps
// that as it is, this test names them.
TEST(SetterRule, ReadOnlyModelTakesNothing)
{
    for (const Backend& b : backends()) {
        SCOPED_TRACE(b.name);
        gPob = b.pob;
        for (const Call& c : calls()) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<CMcdsConfigRegs> m = b.create();
            m->init(b.device);
            m->init_regs();
            // Hashed while still writable, before read-only is set, so the comparison below covers
            // anything the call writes into the image.
            const uint64_t before = imageHash(*m);
            m->set_read_only(true);
            m->reset_flag_has_changed();
            c.run(*m);
            // Checked for every back-end and call, the two exempt calls included.
            EXPECT_FALSE(m->get_flag_has_changed());
            m->set_read_only(false);
            // Only two calls, both on a2g, are exempt.
            const bool exempt =
                std::strcmp(b.name, "a2g") == 0 && (std::strcmp(c.name, "set_mcx_delay_trigger clk") == 0 ||
                                                    std::strcmp(c.name, "set_performance_counters off") == 0);
            // For an exempt call the hash must differ. If those setters ever stop writing into a
            // read-only model, this expectation fails too, and the exemption has to be removed.
            EXPECT_EQ(imageHash(*m) == before, !exempt);
        }
    }
}

}  // namespace
