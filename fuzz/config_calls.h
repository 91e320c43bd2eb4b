// The setting calls of the configurator as fuzz_config_roundtrip reads them from its
// input, shared with the seed writer: the call numbers and the value lists a pick byte
// indexes. A pick byte b takes list[b % size], except 0xFF, which takes the next four
// bytes (the next one for 8-bit fields) as a raw value, inside the set or not.
#pragma once

#include <cstdint>

#include "mcds_control.h"

namespace orvo_fuzz {

// Control bytes before the calls.
struct RoundTripHead {
    uint8_t device;       // index into modelled_devices()
    uint8_t flags;        // bits 1..0 device step; bit 2 the model from an empty record
    uint8_t other;        // device of the pelra_init before each load (index as above)
    uint8_t num_calls;    // modulo kMaxCalls + 1
};
constexpr uint32_t kMaxCalls = 48;
constexpr uint8_t kFlagFromRecord = 0x04;

// One call: its number (modulo kNumCalls), then its arguments in the order the target
// reads them (listed beside each number).
enum Call : uint8_t {
    kSetupOpoint = 0,     // point
    kReleaseOpoint,       // point
    kSetRecbuf,           // recbuf
    kSetRecbufWithDelay,  // recbuf, delay
    kSetTrgDelay,         // delay
    kSetMcxTime,          // pick kTimes
    kSetTg,               // pick kTgTypes, pick kTgacts
    kSetDcu,              // point, pick kDiencs
    kSetDtuCtrl,          // point, dtu
    kSetDtuExcludeCsa,    // point, range
    kSetPtuCtrl,          // point, ptu
    kSetPerformanceCounters,  // 3 bytes, 10 flag bytes, u32, 8 x pick kEvents
    kSetOtgbCtrl,         // 2 x (pick kTs16, source byte, instance byte, reset byte, 4 x u32)
    kSetReg,              // register byte, u16 selector, value pick
    kNumCalls
};

// A point: a byte below 0xC0 picks kOpoints, 0xC0..0xFE an observed point (the list of
// pelra_get_active_opoints, when it has one), 0xFF a raw byte.
inline constexpr mctrl_opoint_et kOpoints[] = {
    MCTRL_OPOINT_CPU0,    MCTRL_OPOINT_CPU1,    MCTRL_OPOINT_CPU2,     MCTRL_OPOINT_CPU3,    MCTRL_OPOINT_CPU4,
    MCTRL_OPOINT_CPU5,    MCTRL_OPOINT_CPUCS,   MCTRL_OPOINT_SRICPU0,  MCTRL_OPOINT_SRICPU1, MCTRL_OPOINT_SRICPU2,
    MCTRL_OPOINT_SRICPU3, MCTRL_OPOINT_SRICPU4, MCTRL_OPOINT_SRICPU5,  MCTRL_OPOINT_SRICPUCS, MCTRL_OPOINT_IIMCPU0,
    MCTRL_OPOINT_OTGB,    MCTRL_OPOINT_OTGBM,   MCTRL_OPOINT_DMA,      MCTRL_OPOINT_DMA0M0,  MCTRL_OPOINT_DMA0M1,
    MCTRL_OPOINT_DMA1M0,  MCTRL_OPOINT_DMA1M1,  MCTRL_OPOINT_SPU0,     MCTRL_OPOINT_SPU1,    MCTRL_OPOINT_SPB,
    MCTRL_OPOINT_OLDA,    MCTRL_OPOINT_LMU0,    MCTRL_OPOINT_SRI_LMU,  MCTRL_OPOINT_XBAR,    MCTRL_OPOINT_PMU_PF0,
    MCTRL_OPOINT_PMU_PF01, MCTRL_OPOINT_PMU_PF1, MCTRL_OPOINT_PMU_PF23, MCTRL_OPOINT_PMU_DF, MCTRL_OPOINT_SRI,
    MCTRL_OPOINT_MCDS,    MCTRL_OPOINT_DISABLED, MCTRL_OPOINT_COMPLEX,
};

// recbuf: u16 start (KB), u16 size (KB), pick kBases, pick kRecbufModes, pick kTritras, pick kMemTypes.
inline constexpr uint32_t kBases[] = {0, 0x90000000, 0xB0000000, 0x70000000};
inline constexpr uint32_t kRecbufModes[] = {MCTRL_RECBUF_STOP_FULL, MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_FIFO_IFTG,
                                            MCTRL_RECBUF_FIFO_IFSD, MCTRL_RECBUF_COMPLEX};
inline constexpr uint32_t kTritras[] = {MCTRL_TRITRA_START, MCTRL_TRITRA_10, MCTRL_TRITRA_30, MCTRL_TRITRA_60,
                                        MCTRL_TRITRA_90,    MCTRL_TRITRA_END, MCTRL_TRITRA_COMPLEX};
inline constexpr uint32_t kMemTypes[] = {MCTRL_RECBUF_UNDEFINED, MCTRL_RECBUF_TCM, MCTRL_RECBUF_XTM,
                                         MCTRL_RECBUF_TRAM,      MCTRL_RECBUF_TBUF, MCTRL_RECBUF_RAM};
// delay: pick kDelays (16 bits raw), u32 count.
inline constexpr uint32_t kDelays[] = {MCTRL_DELAYED_TRG_DIS, MCTRL_DELAYED_TRG_CLK, MCTRL_DELAYED_TRG_CNT};
inline constexpr uint32_t kTimes[] = {MCTRL_TIME_DISABLED, MCTRL_TIME_TICKS, MCTRL_TIME_R_AND_TICKS,
                                      MCTRL_TIME_BY_TRIGGERS, MCTRL_TIME_COMPLEX};
inline constexpr uint32_t kTgTypes[] = {0, 1, 2};
inline constexpr uint32_t kTgacts[] = {MCTRL_TGACT_DISABLED, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_WATCHPOINT,
                                       MCTRL_TGACT_WP_WITH_TS, MCTRL_TGACT_TIMESTAMP, MCTRL_TGACT_COND_4DT,
                                       MCTRL_TGACT_COMPLEX};
inline constexpr uint32_t kDiencs[] = {MCTRL_DIENC_DISABLED, MCTRL_DIENC_ENABLED, MCTRL_DIENC_COMPLEX};
// range: pick kRanges, pick kAddrBases, u16 (start = base + 4 x u16), u16 (end = start + u16).
inline constexpr uint32_t kRanges[] = {MCTRL_RANGE_DISABLED, MCTRL_RANGE_IN, MCTRL_RANGE_OO};
inline constexpr uint32_t kAddrBases[] = {0x70000000, 0x80000000, 0x90000000, 0xA0000000,
                                          0xB0000000, 0xC0000000, 0xD0000000, 0xF0000000};
inline constexpr uint32_t kStatecdtns[] = {MCTRL_STATECDTN_NOCO, MCTRL_STATECDTN_IN, MCTRL_STATECDTN_OO,
                                           MCTRL_STATECDTN_COMPLEX};
// dtu: tq: pick kStatecdtns, pick kObdtms, pick kDtubmqs, pick kBusmas (16 bits raw), sub byte
// (0xFF: -1), vm byte (0xFF: -1), prs byte (0xFF: -1), pick kRqdops, 2 x range; trig: pick
// kStatecdtns, pick kRanges, pick kTgacts, range, data range, pick kAcctps (8 bits raw).
inline constexpr uint32_t kObdtms[] = {MCTRL_OBDTM_DISABLED, MCTRL_OBDTM_A__W, MCTRL_OBDTM_A_R, MCTRL_OBDTM_A_RW,
                                       MCTRL_OBDTM_AD_W, MCTRL_OBDTM_ADR, MCTRL_OBDTM_ADRW, MCTRL_OBDTM_COMPLEX};
inline constexpr uint32_t kDtubmqs[] = {MCTRL_DTUBMQ_DISABLED, MCTRL_DTUBMQ_ONLY, MCTRL_DTUBMQ_EXCLUDE};
inline constexpr uint32_t kBusmas[] = {MCTRL_BUSMA_DISABLED, MCTRL_BUSMA_CPU0,  MCTRL_BUSMA_CPU1,  MCTRL_BUSMA_CPU2,
                                       MCTRL_BUSMA_CPU3,     MCTRL_BUSMA_CPUCS, MCTRL_BUSMA_CPU_C0, MCTRL_BUSMA_DMA0,
                                       MCTRL_BUSMA_DMA1,     MCTRL_BUSMA_HSM,   MCTRL_BUSMA_GTM0,  MCTRL_BUSMA_COMPLEX};
inline constexpr uint32_t kRqdops[] = {MCTRL_RQDOP_DISABLED, MCTRL_RQDOP_IN,       MCTRL_RQDOP_OO,
                                       MCTRL_RQDOP_PQ_ONLY,  MCTRL_RQDOP_PQ_OR_IN, MCTRL_RQDOP_PQ_OR_OO,
                                       MCTRL_RQDOP_COMPLEX};
// data range: pick kRanges, pick kDreps, sign byte, u32 start, u32 end, pick kMasks.
inline constexpr uint32_t kDreps[] = {MCTRL_DREP_HEX, MCTRL_DREP_DEC};
inline constexpr uint32_t kMasks[] = {0xFFFFFFFF, 0xFF, 0xFFFF, 0xFFFF0000};
inline constexpr uint32_t kAcctps[] = {MCTRL_ACCTP_ALL, MCTRL_ACCTP_READ, MCTRL_ACCTP_WRITE, MCTRL_ACCTP_COMPLEX};
// ptu: pick kPobptms, vmeft byte, pick kTgacts, pick kStatecdtns, pick kStatecdtns, 3 x range.
inline constexpr uint32_t kPobptms[] = {MCTRL_POBPTM_DISABLED, MCTRL_POBPTM_INSTR, MCTRL_POBPTM_FLOW,
                                        MCTRL_POBPTM_FUNC, MCTRL_POBPTM_COMPLEX};
inline constexpr uint32_t kEvents[] = {0, 24, 30, 35, 46, 57, 58, 64, 70, 72};
inline constexpr uint32_t kTs16s[] = {MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_TS16_INT_SSI, MCTRL_OTGB_TS16_INT_SP,
                                      MCTRL_OTGB_TS16_INT_IS,   MCTRL_OTGB_TS16_DMA_PF,  MCTRL_OTGB_TS16_DMA_C15,
                                      MCTRL_OTGB_TS16_SMU_SMU,  MCTRL_OTGB_TS16_VADC_SSIGC, MCTRL_OTGB_TS16_PMS_ADCMON,
                                      MCTRL_OTGB_TS16_PMS_PMS,  MCTRL_OTGB_TS16_GTM_IOS, MCTRL_OTGB_TS16_EGTM_IOS,
                                      MCTRL_OTGB_TS16_CAN,      MCTRL_OTGB_TS16_HSSL_STR, MCTRL_OTGB_TS16_PPUC};
// kSetReg: register byte b: b < 0xC0 a register of the trace unit by selector (u16 modulo
// the map), 0xC0..0xFE one of kOutside (u16 ignored), 0xFF the u16 and two more bytes as a raw
// address. Value pick: 0 the register's value with bit (u8 % 32) flipped, 1 zero, 2 all ones,
// 3 the reset value, other picks a raw u32.
inline constexpr uint32_t kOutside[] = {0xF0000478, 0xF000043C, 0xF881FD4C, 0xFA180068, 0xFA1801A0,
                                        0xF881F000, 0xFA010000, 0xFA053000, 0xF0036028, 0xF0001000};

}  // namespace orvo_fuzz
