// Seeds of the configuration round trip: for every device with a back-end of this build a
// few programs of setting calls in the call language of config_calls.h - observation
// points, record buffers of every kind (the small circular one, a suspending FIFO stopped by
// a delayed trigger, trace buffers and RAM), program and data trace, fixed triggers, the MCX
// trace enable switched off by register, the trigger bus, and points no block takes.
#include <cstring>
#include <stdexcept>

#include "config_calls.h"
#include "config_devices.h"
#include "seed_writer.h"

namespace seeds {

namespace {

using namespace orvo_fuzz;

// Writes calls the way the target reads them.
class Program {
public:
    Program& call(Call c)
    {
        m_bytes.push_back(c);
        ++m_calls;
        return *this;
    }
    Program& u8(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    Program& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Program& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    template <size_t N>
    Program& pick(const uint32_t (&set)[N], uint32_t value)
    {
        for (size_t i = 0; i < N; ++i)
            if (set[i] == value) return u8(uint8_t(i));
        throw std::logic_error("seed value not in its list");
    }
    Program& point(mctrl_opoint_et op)
    {
        for (size_t i = 0; i < sizeof kOpoints / sizeof kOpoints[0]; ++i)
            if (kOpoints[i] == op) return u8(uint8_t(i));
        throw std::logic_error("seed point not in the list");
    }
    Program& range(mctrl_range_et ctrl, uint32_t base, uint16_t words, uint16_t length)
    {
        return pick(kRanges, ctrl).pick(kAddrBases, base).u16(words).u16(length);
    }
    Program& recbuf(uint16_t start_kb, uint16_t size_kb, uint32_t base, mctrl_recbuf_et mode, mctrl_tritra_et pos,
                    mctrl_recbuf_mem_type_et mem)
    {
        return u16(start_kb).u16(size_kb).pick(kBases, base).pick(kRecbufModes, mode).pick(kTritras, pos).pick(
            kMemTypes, mem);
    }
    Program& delay(mctrl_delayed_trg_et kind, uint32_t count) { return pick(kDelays, kind).u32(count); }

    Bytes bytes(uint8_t device, uint8_t flags, uint8_t other) const
    {
        return concat({device, flags, other, uint8_t(m_calls)}, m_bytes);
    }

private:
    Bytes m_bytes;
    uint32_t m_calls = 0;
};

Program points()
{
    Program p;
    for (mctrl_opoint_et op : {MCTRL_OPOINT_CPU0, MCTRL_OPOINT_CPU1, MCTRL_OPOINT_SRICPU0, MCTRL_OPOINT_OTGB,
                               MCTRL_OPOINT_DMA, MCTRL_OPOINT_CPUCS, MCTRL_OPOINT_DMA1M0})
        p.call(kSetupOpoint).point(op);
    p.call(kReleaseOpoint).point(MCTRL_OPOINT_CPU1);
    // Points that no block of most devices takes.
    for (mctrl_opoint_et op : {MCTRL_OPOINT_OLDA, MCTRL_OPOINT_LMU0, MCTRL_OPOINT_SPU1})
        p.call(kSetupOpoint).point(op);
    return p;
}

Program small_circular()
{
    Program p;
    p.call(kSetRecbuf).recbuf(0, 8, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_10, MCTRL_RECBUF_TCM);
    p.call(kSetMcxTime).pick(kTimes, MCTRL_TIME_TICKS);
    return p;
}

Program suspend_with_delay()
{
    Program p;
    p.call(kSetRecbufWithDelay)
        .recbuf(0, 0, 0, MCTRL_RECBUF_FIFO_IFSD, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED)
        .delay(MCTRL_DELAYED_TRG_CLK, 100);
    p.call(kSetTg).pick(kTgTypes, 1).pick(kTgacts, MCTRL_TGACT_TRACE_REC);
    return p;
}

Program trace_buffers(mctrl_recbuf_et mode, mctrl_recbuf_mem_type_et mem)
{
    Program p;
    p.call(kSetRecbuf).recbuf(0, 64, mem == MCTRL_RECBUF_RAM ? 0x90000000 : 0, mode, MCTRL_TRITRA_30, mem);
    return p;
}

Program flow_and_trigger()
{
    Program p;
    p.call(kSetupOpoint).point(MCTRL_OPOINT_CPU0);
    p.call(kSetPtuCtrl)
        .point(MCTRL_OPOINT_CPU0)
        .pick(kPobptms, MCTRL_POBPTM_FLOW)
        .u8(0)
        .pick(kTgacts, MCTRL_TGACT_DISABLED)
        .pick(kStatecdtns, MCTRL_STATECDTN_NOCO)
        .pick(kStatecdtns, MCTRL_STATECDTN_NOCO)
        .range(MCTRL_RANGE_DISABLED, 0x80000000, 0, 0)
        .range(MCTRL_RANGE_DISABLED, 0x80000000, 0, 0)
        .range(MCTRL_RANGE_DISABLED, 0x80000000, 0, 0);
    // A trigger on writes of one word whose value leaves 0..99, and data trace of a range.
    p.call(kSetDtuCtrl)
        .point(MCTRL_OPOINT_CPU0)
        .pick(kStatecdtns, MCTRL_STATECDTN_NOCO)
        .pick(kObdtms, MCTRL_OBDTM_A__W)
        .pick(kDtubmqs, MCTRL_DTUBMQ_DISABLED)
        .pick(kBusmas, MCTRL_BUSMA_DISABLED)
        .u8(0xFF)
        .u8(0xFF)
        .u8(0xFF)
        .pick(kRqdops, MCTRL_RQDOP_IN)
        .range(MCTRL_RANGE_IN, 0x70000000, 0, 0xFFFF)
        .range(MCTRL_RANGE_DISABLED, 0x70000000, 0, 0)
        .pick(kStatecdtns, MCTRL_STATECDTN_NOCO)
        .pick(kRanges, MCTRL_RANGE_DISABLED)
        .pick(kTgacts, MCTRL_TGACT_TRACE_REC)
        .range(MCTRL_RANGE_IN, 0x70000000, 0x400, 3)
        .pick(kRanges, MCTRL_RANGE_OO)
        .pick(kDreps, MCTRL_DREP_DEC)
        .u8(0)
        .u32(0)
        .u32(99)
        .pick(kMasks, 0xFFFFFFFF)
        .pick(kAcctps, MCTRL_ACCTP_WRITE);
    p.call(kSetTg).pick(kTgTypes, 0).pick(kTgacts, MCTRL_TGACT_TRACE_REC);
    return p;
}

// MCXEVT1 (of every instance) switched off by register.
Program trace_enable_off(const mcds_device_des_t* des)
{
    Program p;
    if (mcds_version_is_minimcds(des->mcds_version)) return p;
    if (des->aurix_gen == MKDT_A3G || des->aurix_gen == MKDT_RC1) {
        p.call(kSetReg).u8(0).u16(RS_TM_M0_MCXEVT1).u8(1);
        p.call(kSetReg).u8(0).u16(RS_TM_M1_MCXEVT1).u8(1);
    } else {
        p.call(kSetReg).u8(0).u16(RS_MCDS_MCXEVT1).u8(1);
    }
    return p;
}

Program trigger_bus()
{
    Program p;
    p.call(kSetupOpoint).point(MCTRL_OPOINT_OTGB);
    p.call(kSetOtgbCtrl);
    for (uint32_t ts : {uint32_t(MCTRL_OTGB_TS16_DMA_PF), uint32_t(MCTRL_OTGB_TS16_SMU_SMU)})
        p.pick(kTs16s, ts).u8(0).u8(0).u8(0).u32(0).u32(0).u32(0).u32(0);
    return p;
}

}  // namespace

void config_roundtrip_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_config_roundtrip");
    const auto& devices = orvo_fuzz::modelled_devices();
    for (size_t i = 0; i < devices.size(); ++i) {
        const mcds_device_des_t* des = devices[i];
        const uint8_t d = uint8_t(i);
        // The model from pelra_init, or from an empty record where pelra_init makes another one
        // (RC1, the miniMCDS beside a full MCDS); loads into the device after it in the list.
        const uint8_t flags = des->aurix_gen == MKDT_RC1 || mcds_version_is_minimcds(des->mcds_version)
                                  ? orvo_fuzz::kFlagFromRecord
                                  : 0;
        const uint8_t other = uint8_t((i + 1) % devices.size());
        const std::string name = std::to_string(i) + "_" + des->name;
        const struct {
            const char* what;
            Program program;
        } programs[] = {
            {"fresh", Program()},
            {"points", points()},
            {"small_circular", small_circular()},
            {"suspend_with_delay", suspend_with_delay()},
            {"tbuf_circular", trace_buffers(MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_TBUF)},
            {"tbuf_ifsd", trace_buffers(MCTRL_RECBUF_FIFO_IFSD, MCTRL_RECBUF_TBUF)},
            {"ram", trace_buffers(MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_RAM)},
            {"flow_and_trigger", flow_and_trigger()},
            {"trace_enable_off", trace_enable_off(des)},
            {"trigger_bus", trigger_bus()},
        };
        for (const auto& p : programs) s.add(name + "_" + p.what, {}, p.program.bytes(d, flags, other));
    }
}

}  // namespace seeds
