// Packaged decoder (the library's Mhd over Mdm): configuration set-up, preparation of the
// trace (circular buffers), decoding modes and set-up decisions, checks of what callers hand in.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_config_regs.h"
#include "library_state.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "orvo_lib_decoder_internal.h"
#include "reg_name.h"
#include "tdr_encoder.h"
#include "trace_block_writer.h"

using dctest::FakeConfigRegs;
using tdrenc::Gen;

namespace {

// Drives the packaged decoder through the library's global objects. Configuration records built
// from the library's register models are loaded with set_mcdsconfig, and encoded trace streams or
// trace blocks are passed to update_tdr or update_mtsc. The checks cover how circular buffers are
// reordered, when continued decoding sets up again, when a switch of the message display leads to
// a new analysis, which inputs are refused with which alert, and which instance's trace source
// multiplexer is reported. The fixture resets the library after each test and can replace the
// configuration model with a fake.
constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;

// An encoded stream padded to a fixed size, together with the number of records the generator
// produced.
struct Enc {
    std::vector<uint8_t> bytes;
    size_t records = 0;
};

// EXPECT_LE does not stop the test, so a stream longer than pad_to is cut by resize. A shorter
// stream is padded with zero bytes; for example, any stream under 8192 bytes fills exactly 8192.
Enc encode(Gen g, uint32_t seed, int elements, bool eot, size_t pad_to)
{
    tdrenc::Generator gen(g, seed);
    tdrenc::Stream s;
    gen.random_stream(s, elements, eot);
    Enc e{s.bytes(), s.recs.size()};
    EXPECT_LE(e.bytes.size(), pad_to);
    e.bytes.resize(pad_to, 0);
    return e;
}

// A configuration record of a second-generation TC39x with CPU0 traced.
orvo_mcdsc_st record2g(mctrl_recbuf_et mode, uint32_t size_kb = 16, const mctrl_otgb_ctrl_st* otgb = nullptr)
{
    // The model is local, so the record it hands out is copied at the end, while the model still
    // exists.
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    m.init_regs();
    EXPECT_TRUE(m.allocate_ob(MCTRL_OPOINT_CPU0));
    // The record buffer takes the caller's size in kilobytes and recording mode; the other fields
    // are the same for every caller.
    const mctrl_recbuf_ctrl_st rb = {0, size_kb, 0, mode, MCTRL_TRITRA_END, MCTRL_RECBUF_XTM};
    m.set_recbuf(&rb);
    if (otgb != nullptr) {
        // The trigger bus is part of the configuration while a block observes it.
        EXPECT_TRUE(m.allocate_ob(MCTRL_OPOINT_OTGB));
        // Register names follow TC39X_B from here on, which a caller may have to undo, as
        // RecordOfAnotherDeviceKeepsItsTriggerBus does.
        RegName.init(TC39X_B);
        m.set_otgb_ctrl(otgb);
    }
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_TRUE(m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr));
    return *r;
}

// First-generation counterpart of record2g: only CPU0 is traced, with no record buffer set and no
// trigger bus.
orvo_mcdsc_st record1g()
{
    CMcdsConfigRegsA1g m;
    m.init(TC27X);
    m.init_regs();
    EXPECT_TRUE(m.allocate_ob(MCTRL_OPOINT_CPU0));
    const orvo_mcdsc_st* r = nullptr;
    EXPECT_TRUE(m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr));
    return *r;
}

class Packaged : public testing::Test {
protected:
    // Resetting after each test keeps the state one test leaves in the global objects out of the
    // next.
    void TearDown() override { dctest::resetLibrary(); }
    // Puts a configuration model of the test's own in place of Mcr.
    FakeConfigRegs* installFake(uint32_t type)
    {
        // The model installed before is deleted here, so a pointer returned by an earlier call
        // becomes invalid. Mdm and Mhd are bound anew only after Mcr points to the fake.
        delete Mcr;
        FakeConfigRegs* f = new FakeConfigRegs(type);
        Mcr = f;
        Mdm.init(type, nullptr);
        Mhd.rebind_configuration();
        return f;
    }
    // Callers that ignore the alert get a local pointer to write into, so update_tdr always
    // receives a valid address.
    static orvo_return_et tdr(const std::vector<uint8_t>& d, quenta_decoding_mode_et mode, const char** alert = nullptr)
    {
        const char* a = nullptr;
        return Mhd.update_tdr(d.data(), static_cast<unsigned>(d.size()), alert ? alert : &a, mode);
    }
    // Message index of the first low-level decoder. It equals this call's message count after a
    // new set-up, and it keeps growing when decoding continues.
    static uint32_t msgIndex() { return Mhd.get_hl_decoder()->get_mcds_decoder(0)->msg_index(); }
};

}  // namespace

TEST_F(Packaged, FullCircularBufferIsDecodedOldestFirst)
{
    // A circular buffer of 16 KB, which matches the two 8192-byte streams below.
    const orvo_mcdsc_st rec = record2g(MCTRL_RECBUF_CIRCULAR, 16);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec, 0, 0, nullptr), ORVO_RET_SUCCESS);
    // The newest trace (with the end of the recording) lies before the older trace.
    const Enc older = encode(Gen::A2G, 1, 2000, false, 8192);
    const Enc newer = encode(Gen::A2G, 2, 1500, true, 8192);
    // Newer first, then older: 8192 + 8192 bytes fill the 16 KB buffer exactly, so the recording
    // is taken as wrapped and both streams are decoded.
    std::vector<uint8_t> buf = newer.bytes;
    buf.insert(buf.end(), older.bytes.begin(), older.bytes.end());
    const std::vector<uint8_t> copy = buf;
    ASSERT_EQ(tdr(buf, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    EXPECT_EQ(Mhd.get_num_ll_msg(), older.records + newer.records);
    // Reordering leaves the caller's bytes unchanged, and the decoder keeps pointing at the
    // caller's buffer.
    EXPECT_EQ(buf, copy);
    EXPECT_EQ(Mhd.get_trace_data(), buf.data());
    EXPECT_EQ(Mhd.get_trace_data_num_bytes_effective(), 16384u);
    // Less than the whole buffer did not wrap: decoded as it stands, up to the end of trace.
    buf.resize(15 * 1024);
    ASSERT_EQ(tdr(buf, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    EXPECT_EQ(Mhd.get_num_ll_msg(), newer.records);
}

TEST_F(Packaged, ContinuedDecodingSetsUpOnlyAfterAClear)
{
    const orvo_mcdsc_st rec = record2g(MCTRL_RECBUF_FIFO_IFTG);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec, 0, 0, nullptr), ORVO_RET_SUCCESS);
    // Padded to exactly 16384 bytes, the stream splits into four 4096-byte pieces, the last ending
    // at the buffer's end.
    const Enc e = encode(Gen::A2G, 3, 4000, false, 16384);
    std::vector<std::vector<uint8_t>> piece;
    for (size_t at = 0; at < e.bytes.size(); at += 4096)
        piece.emplace_back(e.bytes.begin() + static_cast<long>(at), e.bytes.begin() + static_cast<long>(at + 4096));

    // Clearing first makes the next continued call set up anew.
    Mhd.clear();
    ASSERT_EQ(tdr(piece[0], QUENTA_DM_CONT), ORVO_RET_SUCCESS);
    uint32_t total = Mhd.get_num_ll_msg();
    EXPECT_EQ(msgIndex(), total);
    ASSERT_EQ(tdr(piece[1], QUENTA_DM_CONT), ORVO_RET_SUCCESS);  // continues
    total += Mhd.get_num_ll_msg();
    EXPECT_EQ(msgIndex(), total);
    EXPECT_TRUE(Mhd.get_smart_msg_display());
    tdr(piece[2], QUENTA_DM_SINGLE);  // sets up anew
    total = Mhd.get_num_ll_msg();
    EXPECT_EQ(msgIndex(), total);
    tdr(piece[3], QUENTA_DM_CONT);  // continues from the single call
    total += Mhd.get_num_ll_msg();
    EXPECT_EQ(msgIndex(), total);
    Mhd.clear();
    tdr(piece[3], QUENTA_DM_CONT);  // the first continued call after a clear sets up
    EXPECT_EQ(msgIndex(), Mhd.get_num_ll_msg());
}

TEST_F(Packaged, DisplaySwitchAnalysesAgainOnlyOnAChange)
{
    const orvo_mcdsc_st rec = record2g(MCTRL_RECBUF_STOP_FULL);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec, 0, 0, nullptr), ORVO_RET_SUCCESS);
    const Enc e = encode(Gen::A2G, 4, 300, true, 4096);
    ASSERT_EQ(tdr(e.bytes, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);
    const uint32_t n = msgIndex();
    ASSERT_GT(n, 0u);
    // alert starts non-null so the test can see that set_smart_msg_display clears it.
    const char* alert = "x";
    EXPECT_EQ(Mhd.set_smart_msg_display(true, &alert), ORVO_RET_SUCCESS);
    EXPECT_EQ(alert, nullptr);
    // The display is already on after decoding, so switching it on is no change.
    EXPECT_EQ(msgIndex(), n);  // no analysis, no new set-up
    EXPECT_EQ(Mhd.set_smart_msg_display(false, &alert), ORVO_RET_SUCCESS);
    // Switching off is a change: the decoder sets up again, its index restarts at 0, and the
    // message count equals the generator's record count.
    EXPECT_EQ(msgIndex(), 0u);  // analysed again after a new set-up
    EXPECT_EQ(Mhd.get_num_msg(), e.records);
    Mhd.clear();
    // After a clear, the switch is still accepted and its new value reads back.
    EXPECT_EQ(Mhd.set_smart_msg_display(true, &alert), ORVO_RET_SUCCESS);
    EXPECT_TRUE(Mhd.get_smart_msg_display());
}

TEST_F(Packaged, TraceTheConfigurationCannotHaveIsRefused)
{
    const orvo_mcdsc_st rec = record2g(MCTRL_RECBUF_STOP_FULL);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec, 0, 0, nullptr), ORVO_RET_SUCCESS);
    const Enc e = encode(Gen::A2G, 5, 300, true, 4096);
    ASSERT_EQ(tdr(e.bytes, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    const uint32_t before = Mhd.get_num_msg();

    // Blocks of a second trace source: a second-generation device has one MCDS instance.
    blockw::Writer w, second;
    // Blocks of 31 bytes; q1 holds q(1, 1) as its second byte where q has zero.
    const uint8_t q[31] = {blockw::q(2, 0)};
    const uint8_t q1[31] = {blockw::q(2, 0), blockw::q(1, 1)};
    // Counters 4, 5, 2, 3 are out of order, which gives w the wrapped recording used further down.
    // second writes the same four blocks, except that the third carries q1.
    for (uint16_t c : {4, 5, 2, 3}) {
        w.counter = c;
        w.block(q);
        second.block(c == 2 ? q1 : q);
    }
    const char* alert = nullptr;
    EXPECT_EQ(Mhd.update_mtsc(second.out.data(), 4, &alert, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_STREQ(alert, "Trace blocks name a trace source the device does not have");
    // A refused call leaves the decoded messages as they were.
    EXPECT_EQ(Mhd.get_num_msg(), before);
    // A null pointer and an empty trace-memory image give different return codes, and neither
    // changes the decoded messages.
    EXPECT_EQ(Mhd.update_mtsc(nullptr, 4, &alert, QUENTA_DM_RAW), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(Mhd.update_tdr(e.bytes.data(), 0, &alert, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(Mhd.get_num_msg(), before);

    // Blocks of a wrapped recording without a circular buffer in RAM.
    FakeConfigRegs* f = installFake(TC49X);
    // A 4 KB buffer in RAM that stops when full.
    f->recbuf = {0, 4, 0, MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_END, MCTRL_RECBUF_RAM};
    EXPECT_EQ(Mhd.update_mtsc(w.out.data(), 4, &alert, QUENTA_DM_RAW), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_STREQ(alert, "Trace blocks of a wrapped recording, but the record buffer is not a circular buffer in RAM");

    // With one: the blocks are decoded oldest first.
    f->recbuf = {0, 4, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_END, MCTRL_RECBUF_RAM};
    // With the same size but a circular buffer, the effective trace is 4096 bytes, the whole
    // buffer.
    EXPECT_EQ(Mhd.update_mtsc(w.out.data(), 4, &alert, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    EXPECT_EQ(Mhd.get_trace_data_num_bytes_effective(), 4096u);
    // Trace-memory images of a device with two MCDS instances.
    EXPECT_EQ(tdr(e.bytes, QUENTA_DM_RAW, &alert), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_NE(alert, nullptr);
}

TEST_F(Packaged, RefusedRecordKeepsRegisterNames)
{
    const uint32_t addr = 0xF02481E0;  // PMS_OTSS: the second generation has it, the first not
    ASSERT_EQ(RegName.get_regname_from_addr(addr), std::string("PMS_OTSS"));
    // Changing only the header's device type gives a record the library refuses.
    orvo_mcdsc_st other = record1g();
    other.hdr.device_type = 0x00218083;  // TC41x: no trace unit
    const char* why = nullptr;
    EXPECT_EQ(Mhd.set_mcdsconfig(&other, 0, 0, &why), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_STREQ(why, "Device not supported");
    // The refusal leaves the register name table as it was before the call: the address still
    // resolves to the same name.
    ASSERT_NE(RegName.get_regname_from_addr(addr), nullptr);
    EXPECT_STREQ(RegName.get_regname_from_addr(addr), "PMS_OTSS");
}

TEST_F(Packaged, RecordOfAnotherDeviceKeepsItsTriggerBus)
{
    // The library holds a first-generation device; the record's trigger-bus registers are
    // those of the second generation.
    const orvo_mcdsc_st rec1 = record1g();
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec1, 0, 0, nullptr), ORVO_RET_SUCCESS);
    mctrl_otgb_ctrl_st oc{};
    oc.otgb16[0].src = MCTRL_OTGB_SRC_PMS;
    oc.otgb16[0].ts16 = MCTRL_OTGB_TS16_PMS_ADCMON;
    oc.otgb16[0].param.a1g2g.pms_adcmon = {1, 2};
    // record2g switches the register names to TC39X_B while building rec2. The next line puts them
    // back to the first-generation device the library holds, so the names differ from the record's
    // generation when set_mcdsconfig runs.
    const orvo_mcdsc_st rec2 = record2g(MCTRL_RECBUF_STOP_FULL, 16, &oc);
    RegName.init(TC27X);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec2, 0, 0, nullptr), ORVO_RET_SUCCESS);
    mctrl_otgb_ctrl_st got{};
    // The trigger-bus source and set read back from the model are those of rec2, so loading a
    // record of another generation did not drop its trigger bus.
    Mcr->get_otgb_ctrl(&got);
    EXPECT_EQ(got.otgb16[0].src, MCTRL_OTGB_SRC_PMS);
    EXPECT_EQ(got.otgb16[0].ts16, MCTRL_OTGB_TS16_PMS_ADCMON);
}

TEST_F(Packaged, RawViewOfShownMessages)
{
    const orvo_mcdsc_st rec = record2g(MCTRL_RECBUF_STOP_FULL);
    ASSERT_EQ(Mhd.set_mcdsconfig(&rec, 0, 0, nullptr), ORVO_RET_SUCCESS);
    const Enc e = encode(Gen::A2G, 6, 100, true, 1024);
    ASSERT_EQ(tdr(e.bytes, QUENTA_DM_RAW), ORVO_RET_SUCCESS);
    mcds_tdr_msg_str_st tms{};
    Mhd.get_tdr_msg_str(0, &tms);
    EXPECT_NE(tms.tdr_msg[0], '\0');
    // Filling with 'x' shows which bytes the call writes. Index get_num_msg() is one past the last
    // message, yet both the text and byte 15 of the raw field are still expected to be NUL.
    std::memset(&tms, 'x', sizeof tms);
    Mhd.get_tdr_msg_str(Mhd.get_num_msg(), &tms);
    EXPECT_EQ(tms.tdr_msg[0], '\0');
    EXPECT_EQ(tms.tdr_raw[15], '\0');
}

// Nothing in the library asks which instance's trace source multiplexer is programmed.
struct PackagedDecoderProbe {
    // Gives the tests access to mGetTlqTraceSource of a given decoder, which returns an instance
    // number, or -1 with a reason in why.
    static int tlqTraceSource(const CMcdsHlDecoderPackaged& p, const char** why) { return p.mGetTlqTraceSource(why); }
};

TEST_F(Packaged, TraceSourceOfADeviceWithTraceBlocks)
{
    constexpr uint32_t RC1B3 = 0x00333083;
    constexpr uint32_t MUX0 = 0x14, MUX1 = 0x40014;  // MCDS4P_MUX, MCDS2P_MUX
    // Each row starts from the reset values of both multiplexer registers and flips one bit to
    // mark a multiplexer as programmed.
    const uint32_t reset0 = mcdsxp_reg_mod_reset_value[mcdsxp_reg_mod_get_sel(MUX0)];
    const uint32_t reset1 = mcdsxp_reg_mod_reset_value[mcdsxp_reg_mod_get_sel(MUX1)];
    struct Row {
        const char* what;
        uint32_t device;
        uint32_t mux0, mux1;
        int instance;
        const char* why;
    };
    // When both multiplexers are programmed, instance 0 is returned. The second-generation row is
    // refused even with a programmed MUX0, and every -1 comes with a reason.
    const Row rows[] = {
        {"first instance", TC49X, reset0 ^ 0x8, reset1, 0, nullptr},
        {"second instance", TC49X, reset0, reset1 ^ 0x800, 1, nullptr},
        {"both: the first answers", TC49X, reset0 ^ 0x8, reset1 ^ 0x8, 0, nullptr},
        {"RC1", RC1B3, reset0, reset1 ^ 0x8, 1, nullptr},
        {"none programmed", TC49X, reset0, reset1, -1, "No trace source multiplexer programmed"},
        {"second generation", TC39X_B, reset0 ^ 0x8, reset1, -1, "No trace source multiplexer on this device"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh fake per row keeps one row's register values out of the next.
        FakeConfigRegs* f = installFake(r.device);
        f->regs[MUX0] = r.mux0;
        f->regs[MUX1] = r.mux1;
        // why starts as "x" so the rows that succeed show that it is set to nullptr.
        const char* why = "x";
        EXPECT_EQ(PackagedDecoderProbe::tlqTraceSource(Mhd, &why), r.instance);
        if (r.why == nullptr) {
            EXPECT_EQ(why, nullptr);
        } else {
            EXPECT_STREQ(why, r.why);
        }
    }
}
