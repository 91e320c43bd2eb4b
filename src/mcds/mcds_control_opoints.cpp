// Observation points: texts, predicates and the observation-point matrices
// of the third-generation and RC1 devices.
#include "mcds_control_internal.h"

#include <array>
#include <cstring>

namespace {

// Pairs an observation-point value that fits in 8 bits with its display text. kOpointTexts uses it
// for both directions: it builds the by-value table and is scanned linearly for text-to-value
// lookups.
struct OpointText {
    uint8_t value;
    const char* text;
};

// Every named point, in the order text lookups compare them.
constexpr OpointText kOpointTexts[] = {
    {MCTRL_OPOINT_DISABLED, "Disabled"},
    {MCTRL_OPOINT_MCDS, "MCDS"},
    {MCTRL_OPOINT_OTGB, "OTGB"},
    {MCTRL_OPOINT_OTGBM, "OTGBM"},
    {MCTRL_OPOINT_DMA, "DMA"},
    {MCTRL_OPOINT_DMA0M0, "DMA0.M0"},
    {MCTRL_OPOINT_DMA0M1, "DMA0.M1"},
    {MCTRL_OPOINT_DMA1M0, "DMA1.M0"},
    {MCTRL_OPOINT_DMA1M1, "DMA1.M1"},
    {MCTRL_OPOINT_RDMA, "RDMA"},
    {MCTRL_OPOINT_SPU0, "SPU0"},
    {MCTRL_OPOINT_SPU1, "SPU1"},
    {MCTRL_OPOINT_RIF, "RIF"},
    {MCTRL_OPOINT_PPU, "PPU"},
    {MCTRL_OPOINT_PPUIIM, "PPU.IIM"},
    {MCTRL_OPOINT_SPB, "SPB"},
    {MCTRL_OPOINT_CPB, "CPB"},
    {MCTRL_OPOINT_COMPB, "COMPB"},
    {MCTRL_OPOINT_OLDA, "OLDA"},
    {MCTRL_OPOINT_CPU0, "CPU0"},
    {MCTRL_OPOINT_CPU1, "CPU1"},
    {MCTRL_OPOINT_CPU2, "CPU2"},
    {MCTRL_OPOINT_CPU3, "CPU3"},
    {MCTRL_OPOINT_CPU4, "CPU4"},
    {MCTRL_OPOINT_CPU5, "CPU5"},
    {MCTRL_OPOINT_CPUCS, "CPUcs"},
    {MCTRL_OPOINT_SRICPU0, "SRI.CPU0"},
    {MCTRL_OPOINT_SRICPU1, "SRI.CPU1"},
    {MCTRL_OPOINT_SRICPU2, "SRI.CPU2"},
    {MCTRL_OPOINT_SRICPU3, "SRI.CPU3"},
    {MCTRL_OPOINT_SRICPU4, "SRI.CPU4"},
    {MCTRL_OPOINT_SRICPU5, "SRI.CPU5"},
    {MCTRL_OPOINT_SRICPUCS, "SRI.CPUcs"},
    {MCTRL_OPOINT_IIMCPU0, "CPU0.IIM"},
    {MCTRL_OPOINT_IIMCPU1, "CPU1.IIM"},
    {MCTRL_OPOINT_IIMCPU2, "CPU2.IIM"},
    {MCTRL_OPOINT_IIMCPU3, "CPU3.IIM"},
    {MCTRL_OPOINT_IIMCPU4, "CPU4.IIM"},
    {MCTRL_OPOINT_IIMCPU5, "CPU5.IIM"},
    {MCTRL_OPOINT_IIMCPUCS, "CPUcs.IIM"},
    {MCTRL_OPOINT_PMU_PF0, "SRI.PMU.PF0"},
    {MCTRL_OPOINT_PMU_PF01, "SRI.PMU.PF01"},
    {MCTRL_OPOINT_PMU_PF1, "SRI.PMU.PF1"},
    {MCTRL_OPOINT_PMU_PF23, "SRI.PMU.PF23"},
    {MCTRL_OPOINT_PMU_DF, "SRI.PMU.DF"},
    {MCTRL_OPOINT_XBAR, "SRI.XBAR"},
    {MCTRL_OPOINT_SRI_LMU, "SRI.LMU"},
    {MCTRL_OPOINT_SRI, "SRI"},
    {MCTRL_OPOINT_LMU0, "LMU0"},
    {MCTRL_OPOINT_COMPLEX, "Complex"},
};

// Text of a value outside the set.
constexpr const char* kOpointUnknown = "Unknown";

// Text by value for all 256 values of the 8-bit set (the decoder names the
// origin of every message with it: one index, no search).
constexpr std::array<const char*, 256> make_opoint_text_by_value() {
    // The array starts with null pointers, and the next loop replaces every slot with
    // kOpointUnknown. No index of the finished table can therefore yield a null text.
    std::array<const char*, 256> t{};
    for (auto& e : t) e = kOpointUnknown;
    // Entries are written in table order over the "Unknown" default. If two entries shared a
    // value, the later text would win here. The text search in mctrl_opoint_get_enum would still
    // find each text on its own.
    for (const OpointText& e : kOpointTexts) t[e.value] = e.text;
    return t;
}
// Built by a constexpr function at namespace scope, so the table is constant-initialised. Lookups
// need no run-time setup and cannot run before it is filled.
constexpr std::array<const char*, 256> kOpointTextByValue = make_opoint_text_by_value();

// CPU index of a CPU point within its family (CPUcs 15); -1 outside 192..239.
int cpu_instance(uint8_t v) {
    // The CPU points form three blocks of 16 values each, and the result is the offset within its
    // block. For example, 211 gives 3, the same as 195 and 227. This is how
    // mctrl_opoint_cpu_same_instance sees one CPU across its pipeline and bus points.
    if (v >= 192 && v <= 207) return v - 192;
    if (v >= 208 && v <= 223) return v - 208;
    if (v >= 224 && v <= 239) return v - 224;
    return -1;
}

// Short aliases let each matrix row read as a grid of six cells. The underscore marks a cell with
// no observation point, which is the disabled value.
constexpr mctrl_opoint_et _ = MCTRL_OPOINT_DISABLED;
constexpr mctrl_opoint_et CPU0 = MCTRL_OPOINT_CPU0;
constexpr mctrl_opoint_et CPU1 = MCTRL_OPOINT_CPU1;
constexpr mctrl_opoint_et CPU2 = MCTRL_OPOINT_CPU2;
constexpr mctrl_opoint_et CPU3 = MCTRL_OPOINT_CPU3;
constexpr mctrl_opoint_et CPU4 = MCTRL_OPOINT_CPU4;
constexpr mctrl_opoint_et CPU5 = MCTRL_OPOINT_CPU5;
constexpr mctrl_opoint_et CPUCS = MCTRL_OPOINT_CPUCS;
constexpr mctrl_opoint_et OTGB = MCTRL_OPOINT_OTGB;
constexpr mctrl_opoint_et OTGBM = MCTRL_OPOINT_OTGBM;
constexpr mctrl_opoint_et OLDA = MCTRL_OPOINT_OLDA;
constexpr mctrl_opoint_et D0M0 = MCTRL_OPOINT_DMA0M0;
constexpr mctrl_opoint_et D0M1 = MCTRL_OPOINT_DMA0M1;
constexpr mctrl_opoint_et D1M0 = MCTRL_OPOINT_DMA1M0;
constexpr mctrl_opoint_et D1M1 = MCTRL_OPOINT_DMA1M1;
constexpr mctrl_opoint_et CPB = MCTRL_OPOINT_CPB;
constexpr mctrl_opoint_et SPB = MCTRL_OPOINT_SPB;
constexpr mctrl_opoint_et COMPB = MCTRL_OPOINT_COMPB;
constexpr mctrl_opoint_et PPU = MCTRL_OPOINT_PPU;
constexpr mctrl_opoint_et RDMA = MCTRL_OPOINT_RDMA;
constexpr mctrl_opoint_et RIF = MCTRL_OPOINT_RIF;

}  // namespace

// Rows: TMUX 8 .. 15; columns: POB0 .. POB5.
// clang-format off
const mctrl_opoint_matrix_st mctrlOpointsTc44x = {{
    {CPU0,  CPU1,  CPU2,  _,     _,     _},      // 8
    {_,     OTGB,  _,     OTGB,  _,     _},      // 9
    {_,     _,     _,     _,     _,     _},      // 10
    {_,     OLDA,  _,     OLDA,  _,     _},      // 11
    {D0M0,  D0M0,  _,     _,     _,     _},      // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {CPB,   SPB,   SPB,   CPB,   _,     _},      // 14
    {_,     _,     _,     CPUCS, _,     _},      // 15
}};

// Only the POB4 and POB5 columns carry points; POB0 to POB3 are disabled in every row. Row 15
// splits RIF on POB4 from CPUcs on POB5.
const mctrl_opoint_matrix_st mctrlOpointsTc45x = {{
    {_,     _,     _,     _,     CPU0,  CPU1},   // 8
    {_,     _,     _,     _,     OTGB,  OTGB},   // 9
    {_,     _,     _,     _,     PPU,   PPU},    // 10
    {_,     _,     _,     _,     OLDA,  OLDA},   // 11
    {_,     _,     _,     _,     D0M0,  D0M0},   // 12
    {_,     _,     _,     _,     RDMA,  RDMA},   // 13
    {_,     _,     _,     _,     SPB,   SPB},    // 14
    {_,     _,     _,     _,     RIF,   CPUCS},  // 15
}};

// Identical to the TC48x matrix except row 9, where PPU also appears on POB0 and POB2.
const mctrl_opoint_matrix_st mctrlOpointsTc46x = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  _,     _},      // 8
    {PPU,   OTGB,  PPU,   OTGB,  _,     _},      // 9
    {_,     _,     _,     _,     _,     _},      // 10
    {_,     OLDA,  _,     OLDA,  _,     _},      // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  _,     _},      // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {COMPB, SPB,   SPB,   COMPB, _,     _},      // 14
    {_,     _,     _,     CPUCS, _,     _},      // 15
}};

// Four CPUs on POB0 to POB3, with the DMA0 masters paired on POB0/1 (M0) and POB2/3 (M1). POB4 and
// POB5 are unused in every row.
const mctrl_opoint_matrix_st mctrlOpointsTc48x = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  _,     _},      // 8
    {_,     OTGB,  _,     OTGB,  _,     _},      // 9
    {_,     _,     _,     _,     _,     _},      // 10
    {_,     OLDA,  _,     OLDA,  _,     _},      // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  _,     _},      // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {COMPB, SPB,   SPB,   COMPB, _,     _},      // 14
    {_,     _,     _,     CPUCS, _,     _},      // 15
}};

// The only matrix here with row 14 empty and OTGBM on row 15 (POB0 and POB1). All six CPUs sit in
// row 8, while CPUcs takes POB5 of row 15.
const mctrl_opoint_matrix_st mctrlOpointsTc49xA = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  CPU4,  CPU5},   // 8
    {PPU,   OTGB,  PPU,   OTGB,  _,     _},      // 9
    {_,     _,     _,     _,     _,     _},      // 10
    {_,     OLDA,  _,     OLDA,  _,     _},      // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  D1M0,  D1M0},   // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {_,     _,     _,     _,     _,     _},      // 14
    {OTGBM, OTGBM, _,     _,     _,     CPUCS},  // 15
}};

// Row 8 leaves POB5 without a CPU. OTGB moves to POB4/5 of row 9, OTGBM appears on POB5 of row 10,
// and DMA1.M1 fills row 11 on POB4/5.
const mctrl_opoint_matrix_st mctrlOpointsTc49x = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  CPU4,  _},      // 8
    {PPU,   _,     PPU,   _,     OTGB,  OTGB},   // 9
    {_,     _,     _,     _,     _,     OTGBM},  // 10
    {_,     OLDA,  _,     OLDA,  D1M1,  D1M1},   // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  D1M0,  D1M0},   // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {CPB,   SPB,   SPB,   CPB,   _,     _},      // 14
    {_,     _,     _,     _,     _,     CPUCS},  // 15
}};

// Also returned for RC1B3 devices by mctrl_get_opoint_matrix. It matches the TC4Zx matrix except
// that row 9 adds PPU on POB0 and POB2, and row 10 has no OTGBM.
const mctrl_opoint_matrix_st mctrlOpointsTc4Dx = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  CPU4,  CPU5},   // 8
    {PPU,   _,     PPU,   _,     OTGB,  OTGB},   // 9
    {_,     _,     _,     _,     _,     _},      // 10
    {_,     OLDA,  _,     OLDA,  D1M1,  D1M1},   // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  D1M0,  D1M0},   // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {COMPB, SPB,   SPB,   COMPB, _,     _},      // 14
    {_,     _,     _,     _,     _,     CPUCS},  // 15
}};

// Like TC45x, only POB4 and POB5 are used. This is the only matrix here with a CPU in row 15 (CPU2
// on POB4), and row 14 splits SPB on POB4 from CPB on POB5.
const mctrl_opoint_matrix_st mctrlOpointsTc4Ex = {{
    {_,     _,     _,     _,     CPU0,  CPU1},   // 8
    {_,     _,     _,     _,     OTGB,  OTGB},   // 9
    {_,     _,     _,     _,     PPU,   PPU},    // 10
    {_,     _,     _,     _,     OLDA,  OLDA},   // 11
    {_,     _,     _,     _,     D0M0,  D0M0},   // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {_,     _,     _,     _,     SPB,   CPB},    // 14
    {_,     _,     _,     _,     CPU2,  CPUCS},  // 15
}};

// Six CPUs in row 8, OTGBM on POB5 of row 10, and no PPU cell. Row 14 pairs COMPB on the outer
// columns POB0/POB3 with SPB on POB1/POB2.
const mctrl_opoint_matrix_st mctrlOpointsTc4Zx = {{
    {CPU0,  CPU1,  CPU2,  CPU3,  CPU4,  CPU5},   // 8
    {_,     _,     _,     _,     OTGB,  OTGB},   // 9
    {_,     _,     _,     _,     _,     OTGBM},  // 10
    {_,     OLDA,  _,     OLDA,  D1M1,  D1M1},   // 11
    {D0M0,  D0M0,  D0M1,  D0M1,  D1M0,  D1M0},   // 12
    {_,     _,     _,     _,     _,     _},      // 13
    {COMPB, SPB,   SPB,   COMPB, _,     _},      // 14
    {_,     _,     _,     _,     _,     CPUCS},  // 15
}};
// clang-format on

ORVO_API const char* mctrl_opoint_get_string(mctrl_opoint_et opoint) {
    // The cast to uint8_t keeps the index within the 256 entries. Values without a named entry
    // give "Unknown".
    return kOpointTextByValue[static_cast<uint8_t>(opoint)];
}

ORVO_API const char* mctrl_opoint_get_string_for_trace(mctrl_opoint_et opoint) {
    if (opoint == MCTRL_OPOINT_DISABLED) return "??";
    return kOpointTextByValue[static_cast<uint8_t>(opoint)];
}

// Runs an exact, case-sensitive strcmp over kOpointTexts in table order. A null pointer or any
// text not in the table, including "Unknown", gives COMPLEX, the same value the text "Complex"
// itself yields.
ORVO_API mctrl_opoint_et mctrl_opoint_get_enum(const char* s) {
    if (s == nullptr) return MCTRL_OPOINT_COMPLEX;
    for (const OpointText& e : kOpointTexts) {
        if (std::strcmp(e.text, s) == 0) return static_cast<mctrl_opoint_et>(e.value);
    }
    return MCTRL_OPOINT_COMPLEX;
}

// Uses the same 192..239 span that cpu_instance accepts, so every point this accepts has an
// instance number.
ORVO_API bool mctrl_opoint_is_cpu(mctrl_opoint_et opoint) { return opoint >= 192 && opoint <= 239; }

// Only the first block of the three CPU blocks counts as pipeline.
ORVO_API bool mctrl_opoint_is_cpu_pipeline(mctrl_opoint_et opoint) { return opoint >= 192 && opoint <= 207; }

// Maps a point in 208..239 to the first block, keeping its low nibble, when that nibble is 0..5 or
// 15. For example, 211 (nibble 3) becomes 195, and 239 (nibble 15) becomes 207. A nibble such as
// 10 (value 218), or any value below 208, is returned unchanged.
ORVO_API mctrl_opoint_et mctrl_get_pobopoint_cpu(mctrl_opoint_et opoint) {
    const uint8_t v = opoint;
    const bool named_cpu = (v & 0x0F) <= 5 || (v & 0x0F) == 15;
    if (v >= 208 && v <= 239 && named_cpu) return static_cast<mctrl_opoint_et>(192 + (v & 0x0F));
    return opoint;
}

// False when the first point is not a CPU point. If only the second is outside the blocks, its -1
// cannot equal a non-negative c0. For example, 196 and 228 both give instance 4, so the result is
// true.
ORVO_API bool mctrl_opoint_cpu_same_instance(mctrl_opoint_et opoint0, mctrl_opoint_et opoint1) {
    const int c0 = cpu_instance(opoint0);
    return c0 >= 0 && c0 == cpu_instance(opoint1);
}

// Both the first and second CPU blocks (192..223) count as having a subchannel by range. Every
// other value needs its own case in the switch.
ORVO_API bool mctrl_opoint_has_subchannel(mctrl_opoint_et opoint) {
    if (opoint >= 192 && opoint <= 223) return true;
    switch (opoint) {
        case MCTRL_OPOINT_SPB:
        case MCTRL_OPOINT_CPB:
        case MCTRL_OPOINT_COMPB:
        case MCTRL_OPOINT_OLDA:
        case MCTRL_OPOINT_LMU0:
        case MCTRL_OPOINT_PMU_PF0:
        case MCTRL_OPOINT_PMU_PF01:
        case MCTRL_OPOINT_PMU_PF1:
        case MCTRL_OPOINT_PMU_PF23:
        case MCTRL_OPOINT_PMU_DF:
        case MCTRL_OPOINT_XBAR:
        case MCTRL_OPOINT_SRI_LMU: return true;
        default: return false;
    }
}

// CPU0 to CPU5 are treated as a contiguous run, so the index is the distance from CPU0. CPUcs gets
// index 6 only on the generations named below; everything else falls through to 0xFF.
ORVO_API uint8_t mctrl_get_cpu_index(mkdt_aurix_gen_t aurix_gen, mctrl_opoint_et opoint) {
    if (opoint >= MCTRL_OPOINT_CPU0 && opoint <= MCTRL_OPOINT_CPU5) {
        return static_cast<uint8_t>(opoint - MCTRL_OPOINT_CPU0);
    }
    // CPUcs: the third generation, and RC1, whose devices share the TC4Dx
    // matrix and so report CPUcs on POB5.
    if (opoint == MCTRL_OPOINT_CPUCS && (aurix_gen == MKDT_A3G || aurix_gen == MKDT_RC1)) return 6;
    return 0xFF;  // no CPU index
}

// Only the family bits of device_type choose the matrix. A family without a case here gets
// nullptr, which callers must check before indexing rows.
ORVO_API const mctrl_opoint_matrix_st* mctrl_get_opoint_matrix(uint32_t device_type) {
    switch (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) {
        case MKDT_DEVICE_TYPE_TC44X: return &mctrlOpointsTc44x;
        case MKDT_DEVICE_TYPE_TC45X: return &mctrlOpointsTc45x;
        case MKDT_DEVICE_TYPE_TC46X: return &mctrlOpointsTc46x;
        case MKDT_DEVICE_TYPE_TC48X: return &mctrlOpointsTc48x;
        case MKDT_DEVICE_TYPE_TC49AA: return &mctrlOpointsTc49xA;
        case MKDT_DEVICE_TYPE_TC49X: return &mctrlOpointsTc49x;
        case MKDT_DEVICE_TYPE_TC4DX:
        case MKDT_DEVICE_TYPE_RC1B3: return &mctrlOpointsTc4Dx;
        case MKDT_DEVICE_TYPE_TC4ZX: return &mctrlOpointsTc4Zx;
        case MKDT_DEVICE_TYPE_TC4EX: return &mctrlOpointsTc4Ex;
        default: return nullptr;
    }
}
