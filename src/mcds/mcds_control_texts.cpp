// Display texts of the control vocabulary and their conversions.
#include "mcds_control.h"

#include <cstddef>
#include <cstring>

namespace {

// One row of a text table: a 32-bit enum value and its display text. Each table below is searched
// linearly in both directions by to_text and to_value.
struct ValText {
    uint32_t value;
    const char* text;
};

// Text of a value outside its set.
constexpr const char* kUnknownText = "Unknown";

// Returns the text of the first row whose value matches. A value not listed gives "Unknown", so
// callers never get a null pointer.
template <size_t N>
const char* to_text(const ValText (&table)[N], uint32_t value) {
    for (const ValText& e : table) {
        if (e.value == value) return e.text;
    }
    return kUnknownText;
}

// Exact, case-sensitive comparison in table order; null or unknown text gives `none`.
template <size_t N>
uint32_t to_value(const ValText (&table)[N], const char* text, uint32_t none) {
    if (text == nullptr) return none;
    // The first row whose text matches wins. So if two rows shared a text, the later value could
    // never be parsed.
    for (const ValText& e : table) {
        if (std::strcmp(e.text, text) == 0) return e.value;
    }
    return none;
}

// The parser for this table falls back to COMPLEX, so unrecognised text reads as Complex rather
// than as Disabled.
constexpr ValText kDienc[] = {
    {MCTRL_DIENC_DISABLED, "Disabled"}, {MCTRL_DIENC_ENABLED, "Enabled"}, {MCTRL_DIENC_COMPLEX, "Complex"}};

constexpr ValText kAcctp[] = {{MCTRL_ACCTP_ALL, "All Accesses"},
                              {MCTRL_ACCTP_READ, "Only Read Accesses"},
                              {MCTRL_ACCTP_WRITE, "Only Write Accesses"},
                              {MCTRL_ACCTP_COMPLEX, "Complex"}};

// Unrecognised text parses as COMPLEX. The texts must match exactly, including the spaces around
// the dashes.
constexpr ValText kRecbuf[] = {{MCTRL_RECBUF_STOP_FULL, "Record until full"},
                               {MCTRL_RECBUF_CIRCULAR, "Circular stopped by trigger"},
                               {MCTRL_RECBUF_FIFO_IFTG, "FIFO - if full trace gaps"},
                               {MCTRL_RECBUF_FIFO_IFSD, "FIFO - if full suspend device"},
                               {MCTRL_RECBUF_COMPLEX, "Complex"}};

// Has no Complex row, so mctrl_delay_get_enum falls back to DIS (Disabled) for unknown or null
// text.
constexpr ValText kDelay[] = {{MCTRL_DELAYED_TRG_DIS, "Disabled"},
                              {MCTRL_DELAYED_TRG_CLK, "Delayed by MCDS ticks"},
                              {MCTRL_DELAYED_TRG_CNT, "Delayed by trigger hits"}};

// Listed by position from Start through the percentages to End. The order only affects which row a
// search meets first, not the values.
constexpr ValText kTritra[] = {{MCTRL_TRITRA_START, "Start"}, {MCTRL_TRITRA_10, "10%"}, {MCTRL_TRITRA_30, "30%"},
                               {MCTRL_TRITRA_60, "60%"},      {MCTRL_TRITRA_90, "90%"}, {MCTRL_TRITRA_END, "End"},
                               {MCTRL_TRITRA_COMPLEX, "Complex"}};

// Has no parser: mctrl_recbuf_mem_type_get_string is the only function using this table.
constexpr ValText kRecbufMemType[] = {{MCTRL_RECBUF_TCM, "TCM"},
                                      {MCTRL_RECBUF_XTM, "XTM"},
                                      {MCTRL_RECBUF_TRAM, "TRAM"},
                                      {MCTRL_RECBUF_TBUF, "TBUF"},
                                      {MCTRL_RECBUF_RAM, "RAM"}};

constexpr ValText kTime[] = {{MCTRL_TIME_DISABLED, "Disabled"},
                             {MCTRL_TIME_TICKS, "Ticks On"},
                             {MCTRL_TIME_R_AND_TICKS, "Ticks and Timestamps"},
                             {MCTRL_TIME_BY_TRIGGERS, "Timestamps by Triggers"},
                             {MCTRL_TIME_COMPLEX, "Complex"}};

// Shares its values with kRcomp but not its texts, so a text from one table does not parse with
// the other. For example, mctrl_rcomp_get_enum("In Range Qualification") finds no row and returns
// RANGE_DISABLED.
constexpr ValText kRqual[] = {{MCTRL_RANGE_DISABLED, "No Address Qualification"},
                              {MCTRL_RANGE_IN, "In Range Qualification"},
                              {MCTRL_RANGE_OO, "Out Of Range Qualification"}};

// Note "Out of" here against "Out Of" in kRqual. Because strcmp is case-sensitive, "Out Of Range
// Comparison" would not parse and would give RANGE_DISABLED.
constexpr ValText kRcomp[] = {{MCTRL_RANGE_DISABLED, "No Comparison"},
                              {MCTRL_RANGE_IN, "In Range Comparison"},
                              {MCTRL_RANGE_OO, "Out of Range Comparison"}};

// The first three texts equal those of kRqual, so a range-qualification text also parses as the
// matching rqdop value. mctrl_rqdop_get_range maps it back.
constexpr ValText kRqdop[] = {{MCTRL_RQDOP_DISABLED, "No Address Qualification"},
                              {MCTRL_RQDOP_IN, "In Range Qualification"},
                              {MCTRL_RQDOP_OO, "Out Of Range Qualification"},
                              {MCTRL_RQDOP_PQ_ONLY, "By Program Qualification"},
                              {MCTRL_RQDOP_PQ_OR_IN, "In Range or PQ"},
                              {MCTRL_RQDOP_PQ_OR_OO, "Out of Range or PQ"},
                              {MCTRL_RQDOP_COMPLEX, "Complex"}};

// Unrecognised text parses as COMPLEX. "Watchpoint" and "Watchpoint with Timestamp" are separate
// rows; exact comparison keeps the shorter one from matching the longer.
constexpr ValText kTgact[] = {{MCTRL_TGACT_DISABLED, "Disabled"},
                              {MCTRL_TGACT_TRACE_REC, "Trigger Trace Recording"},
                              {MCTRL_TGACT_WATCHPOINT, "Watchpoint"},
                              {MCTRL_TGACT_WP_WITH_TS, "Watchpoint with Timestamp"},
                              {MCTRL_TGACT_TIMESTAMP, "Timestamp only"},
                              {MCTRL_TGACT_COND_4DT, "Condition for Data Trigger"},
                              {MCTRL_TGACT_COMPLEX, "Complex"}};

// The parser falls back to COMPLEX, not to NOCO, so a misspelt state condition does not silently
// read as no condition.
constexpr ValText kStatecdtn[] = {{MCTRL_STATECDTN_NOCO, "No State Condition"},
                                  {MCTRL_STATECDTN_IN, "State active"},
                                  {MCTRL_STATECDTN_OO, "State inactive"},
                                  {MCTRL_STATECDTN_COMPLEX, "Complex"}};

// Has no Complex row; unknown or null text parses as DISABLED, which is "All Bus Masters".
constexpr ValText kDtubmq[] = {{MCTRL_DTUBMQ_DISABLED, "All Bus Masters"},
                               {MCTRL_DTUBMQ_ONLY, "Restrict to Bus Master"},
                               {MCTRL_DTUBMQ_EXCLUDE, "Exclude Bus Master"}};

// The disabled subchannel has an empty text. mctrl_bmsub_get_enum also returns DISABLED for null
// or unknown text.
constexpr ValText kBmsub[] = {{MCTRL_BMSUB_CPU_DISABLED, ""},
                              {MCTRL_BMSUB_CPU_DMI, "DMI"},
                              {MCTRL_BMSUB_CPU_DMISAFE, "DMIsafe"},
                              {MCTRL_BMSUB_CPU_PMI, "PMI"}};

// Abbreviated A (address) and D (data) forms; unrecognised text parses as COMPLEX.
constexpr ValText kObdtm[] = {{MCTRL_OBDTM_DISABLED, "Disabled"}, {MCTRL_OBDTM_A__W, "A Write"},
                              {MCTRL_OBDTM_A_R, "A Read"},        {MCTRL_OBDTM_A_RW, "A R+W"},
                              {MCTRL_OBDTM_AD_W, "A+D Write"},    {MCTRL_OBDTM_ADR, "A+D Read"},
                              {MCTRL_OBDTM_ADRW, "All"},          {MCTRL_OBDTM_COMPLEX, "Complex"}};

// Unrecognised text parses as COMPLEX.
constexpr ValText kPobptm[] = {{MCTRL_POBPTM_DISABLED, "Disabled"},
                               {MCTRL_POBPTM_INSTR, "Instruction"},
                               {MCTRL_POBPTM_FLOW, "Flow"},
                               {MCTRL_POBPTM_FUNC, "Function"},
                               {MCTRL_POBPTM_COMPLEX, "Complex"}};

// Several texts differ from the enum names: PPU0 shows "PPU", DMA0 "DMA", GETH0 "GETH", CANXL0
// "CANXL" and so on. CPUCS is spelt "CPUCS" here but "CPUcs" in the observation-point texts, so
// mctrl_busma_get_enum("CPUcs") gives COMPLEX.
constexpr ValText kBusma[] = {
    {MCTRL_BUSMA_DISABLED, ""},       {MCTRL_BUSMA_CPU0, "CPU0"},       {MCTRL_BUSMA_CPU1, "CPU1"},
    {MCTRL_BUSMA_CPU2, "CPU2"},       {MCTRL_BUSMA_CPU3, "CPU3"},       {MCTRL_BUSMA_CPU4, "CPU4"},
    {MCTRL_BUSMA_CPU5, "CPU5"},       {MCTRL_BUSMA_CPUCS, "CPUCS"},     {MCTRL_BUSMA_CPU_C0, "All CPUs"},
    {MCTRL_BUSMA_PPU0, "PPU"},        {MCTRL_BUSMA_DMA0, "DMA"},        {MCTRL_BUSMA_DMA1, "DMA1"},
    {MCTRL_BUSMA_CBS, "CBS"},         {MCTRL_BUSMA_TRIF, "TRIF"},       {MCTRL_BUSMA_GETH0, "GETH"},
    {MCTRL_BUSMA_GETH1, "GETH1"},     {MCTRL_BUSMA_LETH0, "LETH0"},     {MCTRL_BUSMA_LETH1, "LETH1"},
    {MCTRL_BUSMA_CANXL0, "CANXL"},    {MCTRL_BUSMA_HSSL0, "HSSL"},      {MCTRL_BUSMA_HSSL1, "HSSL1"},
    {MCTRL_BUSMA_GTM0, "GTM"},        {MCTRL_BUSMA_PCIE0, "PCIE0"},     {MCTRL_BUSMA_PCIE1, "PCIE1"},
    {MCTRL_BUSMA_DRET0, "DRE.T0"},    {MCTRL_BUSMA_DRET1, "DRE.T1"},    {MCTRL_BUSMA_SDMMC0, "SDMMC"},
    {MCTRL_BUSMA_XSPI0, "XSPI"},      {MCTRL_BUSMA_CIF, "CIF"},         {MCTRL_BUSMA_RIF0, "RIF0"},
    {MCTRL_BUSMA_RIF1, "RIF1"},       {MCTRL_BUSMA_RMEM, "RMEM"},       {MCTRL_BUSMA_RDMA, "RDMA"},
    {MCTRL_BUSMA_AMU, "AMU"},         {MCTRL_BUSMA_HSM, "HSM"},         {MCTRL_BUSMA_COMPLEX, "Complex"}};

// Source names shown without a TS16 suffix. mctrl_otgb_src_get_string_for_trace replaces only the
// Disabled and Complex texts.
constexpr ValText kOtgbSrc[] = {
    {MCTRL_OTGB_SRC_DISABLED, "Disabled"}, {MCTRL_OTGB_SRC_INT, "INT"},   {MCTRL_OTGB_SRC_DMA, "DMA"},
    {MCTRL_OTGB_SRC_SMU, "SMU"},           {MCTRL_OTGB_SRC_ADC, "ADC"},   {MCTRL_OTGB_SRC_PMS, "PMS"},
    {MCTRL_OTGB_SRC_ERAY, "ERAY"},         {MCTRL_OTGB_SRC_CAN, "CAN"},   {MCTRL_OTGB_SRC_HSSL, "HSSL"},
    {MCTRL_OTGB_SRC_HSCT, "HSCT"},         {MCTRL_OTGB_SRC_GTM, "GTM"},   {MCTRL_OTGB_SRC_EGTM, "EGTM"},
    {MCTRL_OTGB_SRC_SBCU, "SBCU"},         {MCTRL_OTGB_SRC_CBCU, "CBCU"}, {MCTRL_OTGB_SRC_CSS, "CSS"},
    {MCTRL_OTGB_SRC_PCIE, "PCIE"},         {MCTRL_OTGB_SRC_PPUC, "PPUC"}, {MCTRL_OTGB_SRC_COMPLEX, "Complex"}};

// DISABLED and COMPLEX come first. Every other text has the form "<source> TS16_<set>", so parsing
// needs the whole text; "TS16_SEP" alone gives COMPLEX.
constexpr ValText kOtgbTs16[] = {{MCTRL_OTGB_TS16_DISABLED, "Disabled"},
                                 {MCTRL_OTGB_TS16_COMPLEX, "Complex"},
                                 {MCTRL_OTGB_TS16_INT_SSI, "INT TS16_SSI"},
                                 {MCTRL_OTGB_TS16_INT_SP, "INT TS16_SP"},
                                 {MCTRL_OTGB_TS16_INT_IS, "INT TS16_IS"},
                                 {MCTRL_OTGB_TS16_INT_SPA, "INT TS16_SPA"},
                                 {MCTRL_OTGB_TS16_DMA_PF, "DMA TS16_PF"},
                                 {MCTRL_OTGB_TS16_DMA_ERR, "DMA TS16_ERR"},
                                 {MCTRL_OTGB_TS16_DMA_C15, "DMA TS16_C15"},
                                 {MCTRL_OTGB_TS16_DMA_C31, "DMA TS16_C31"},
                                 {MCTRL_OTGB_TS16_DMA_C47, "DMA TS16_C47"},
                                 {MCTRL_OTGB_TS16_DMA_C63, "DMA TS16_C63"},
                                 {MCTRL_OTGB_TS16_DMA_C79, "DMA TS16_C79"},
                                 {MCTRL_OTGB_TS16_DMA_C95, "DMA TS16_C95"},
                                 {MCTRL_OTGB_TS16_DMA_C111, "DMA TS16_C111"},
                                 {MCTRL_OTGB_TS16_DMA_C127, "DMA TS16_C127"},
                                 {MCTRL_OTGB_TS16_SMU_SMU, "SMU TS16_SMU"},
                                 {MCTRL_OTGB_TS16_SMU_SAFE0, "SMU TS16_SAFE0"},
                                 {MCTRL_OTGB_TS16_SMU_SAFE1, "SMU TS16_SAFE1"},
                                 {MCTRL_OTGB_TS16_SMU_CS, "SMU TS16_CS"},
                                 {MCTRL_OTGB_TS16_VADC_SSIGC, "VADC TS16_SSIGC"},
                                 {MCTRL_OTGB_TS16_VADC_SSIGF, "VADC TS16_SSIGF"},
                                 {MCTRL_OTGB_TS16_TMADC_SOC_TS1, "ADC TS16_TS1"},
                                 {MCTRL_OTGB_TS16_TMADC_SOC_TS2, "ADC TS16_TS2"},
                                 {MCTRL_OTGB_TS16_PMS_ADCMON, "PMS TS16_ADCMON"},
                                 {MCTRL_OTGB_TS16_PMS_EVRCON, "PMS TS16_EVRCON"},
                                 {MCTRL_OTGB_TS16_PMS_PMS, "PMS TS16_PMS"},
                                 {MCTRL_OTGB_TS16_PMS_EVRC, "PMS TS16_EVRC"},
                                 {MCTRL_OTGB_TS16_ERAY_SEP, "ERAY TS16_SEP"},
                                 {MCTRL_OTGB_TS16_ERAY_MC, "ERAY TS16_MC"},
                                 {MCTRL_OTGB_TS16_CAN, "CAN TS16_CAN"},
                                 {MCTRL_OTGB_TS16_HSSL_STR, "HSSL TS16_STR"},
                                 {MCTRL_OTGB_TS16_HSSL_ERR, "HSSL TS16_ERR"},
                                 {MCTRL_OTGB_TS16_HSCT, "HSCT TS16_HSCT"},
                                 {MCTRL_OTGB_TS16_GTM_IOS, "GTM TS16_IOS"},
                                 {MCTRL_OTGB_TS16_GTM_MCSI, "GTM TS16_MCSI"},
                                 {MCTRL_OTGB_TS16_GTM_MCSE, "GTM TS16_MCSE"},
                                 {MCTRL_OTGB_TS16_GTM_MCSO, "GTM TS16_MCSO"},
                                 {MCTRL_OTGB_TS16_EGTM_IOS, "eGTM TS16_IOS"},
                                 {MCTRL_OTGB_TS16_BCU_PERF_EVTS, "BCU TS16_BCU"},
                                 {MCTRL_OTGB_TS16_CSS, "CSS TS16_CSS"},
                                 {MCTRL_OTGB_TS16_PCIE_PCIE0, "PCIE TS16_PCIE0"},
                                 {MCTRL_OTGB_TS16_PCIE_PCIE1, "PCIE TS16_PCIE1"},
                                 {MCTRL_OTGB_TS16_PCIE_PCIE2, "PCIE TS16_PCIE2"},
                                 {MCTRL_OTGB_TS16_PPUC, "PPU TS16_PPU"}};
// Adding or removing a row breaks the build until this count is changed too.
static_assert(sizeof(kOtgbTs16) / sizeof(kOtgbTs16[0]) == 45, "45 trigger sets");

// Type-of-service names; a tos without a name gives kTosError.
constexpr const char* kTosError = "ERROR";
// The position in each array is the tos value, so reordering changes every name. Here tos 3 is
// "DMA".
constexpr const char* kTosA1g3Cpu[] = {"CPU0", "CPU1", "CPU2", "DMA"};
constexpr const char* kTosA1g2Cpu[] = {"CPU0", "CPU1", "DMA"};
constexpr const char* kTosA1g1Cpu[] = {"CPU0", "DMA"};
// DMA sits at index 1 between CPU0 and CPU1. So tos 1 names "DMA" here but "CPU1" in kTosA1g3Cpu.
constexpr const char* kTosA2g[] = {"CPU0", "DMA", "CPU1", "CPU2", "CPU3", "CPU4", "CPU5"};
// CPUcs is index 6, the same index mctrl_get_cpu_index reports for CPUcs on the third generation.
constexpr const char* kTosA3g[] = {"CPU0", "CPU1", "CPU2", "CPU3", "CPU4", "CPU5",
                                   "CPUcs", "DMA0", "DMA1", "GTM", "PPU"};

// The bound N comes from the array itself. For example, kTosA1g2Cpu has N = 3, so tos 2 gives
// "DMA" and tos 3 gives "ERROR".
template <size_t N>
const char* tos_name(const char* const (&names)[N], uint32_t tos) {
    return tos < N ? names[tos] : kTosError;
}

}  // namespace

// clang-format off
ORVO_API const char* mctrl_dienc_get_string(mctrl_dienc_et v) { return to_text(kDienc, v); }
// Every parser below uses the same pattern: to_value with a per-table fallback for null or unknown
// text, then a cast back to the enum.
ORVO_API mctrl_dienc_et mctrl_dienc_get_enum(const char* s) {
    return static_cast<mctrl_dienc_et>(to_value(kDienc, s, MCTRL_DIENC_COMPLEX));
}
ORVO_API const char* mctrl_acctp_get_string(mctrl_acctp_et v) { return to_text(kAcctp, v); }
ORVO_API mctrl_acctp_et mctrl_acctp_get_enum(const char* s) {
    return static_cast<mctrl_acctp_et>(to_value(kAcctp, s, MCTRL_ACCTP_COMPLEX));
}
ORVO_API const char* mctrl_recbuf_get_string(mctrl_recbuf_et v) { return to_text(kRecbuf, v); }
ORVO_API mctrl_recbuf_et mctrl_recbuf_get_enum(const char* s) {
    return static_cast<mctrl_recbuf_et>(to_value(kRecbuf, s, MCTRL_RECBUF_COMPLEX));
}
ORVO_API const char* mctrl_delay_get_string(mctrl_delayed_trg_et v) { return to_text(kDelay, v); }
// Falls back to DIS rather than to a Complex value, since kDelay has none.
ORVO_API mctrl_delayed_trg_et mctrl_delay_get_enum(const char* s) {
    return static_cast<mctrl_delayed_trg_et>(to_value(kDelay, s, MCTRL_DELAYED_TRG_DIS));
}
ORVO_API const char* mctrl_tritra_get_string(mctrl_tritra_et v) { return to_text(kTritra, v); }
ORVO_API mctrl_tritra_et mctrl_tritra_get_enum(const char* s) {
    return static_cast<mctrl_tritra_et>(to_value(kTritra, s, MCTRL_TRITRA_COMPLEX));
}
// Display only; this vocabulary has no text-to-enum direction.
ORVO_API const char* mctrl_recbuf_mem_type_get_string(mctrl_recbuf_mem_type_et v) {
    return to_text(kRecbufMemType, v);
}
ORVO_API const char* mctrl_time_get_string(mctrl_time_et v) { return to_text(kTime, v); }
ORVO_API mctrl_time_et mctrl_time_get_enum(const char* s) {
    return static_cast<mctrl_time_et>(to_value(kTime, s, MCTRL_TIME_COMPLEX));
}
ORVO_API const char* mctrl_rqual_get_string(mctrl_range_et v) { return to_text(kRqual, v); }
ORVO_API mctrl_range_et mctrl_rqual_get_enum(const char* s) {
    // Unknown or null text gives RANGE_DISABLED, which is the same result as the text "No Address
    // Qualification".
    return static_cast<mctrl_range_et>(to_value(kRqual, s, MCTRL_RANGE_DISABLED));
}
ORVO_API const char* mctrl_rcomp_get_string(mctrl_range_et v) { return to_text(kRcomp, v); }
ORVO_API mctrl_range_et mctrl_rcomp_get_enum(const char* s) {
    return static_cast<mctrl_range_et>(to_value(kRcomp, s, MCTRL_RANGE_DISABLED));
}
ORVO_API const char* mctrl_rqdop_get_string(mctrl_rqdop_et v) { return to_text(kRqdop, v); }
ORVO_API mctrl_rqdop_et mctrl_rqdop_get_enum(const char* s) {
    return static_cast<mctrl_rqdop_et>(to_value(kRqdop, s, MCTRL_RQDOP_COMPLEX));
}
ORVO_API const char* mctrl_tgact_get_string(mctrl_tgact_et v) { return to_text(kTgact, v); }
ORVO_API mctrl_tgact_et mctrl_tgact_get_enum(const char* s) {
    return static_cast<mctrl_tgact_et>(to_value(kTgact, s, MCTRL_TGACT_COMPLEX));
}
ORVO_API const char* mctrl_statecdtn_get_string(mctrl_statecdtn_et v) { return to_text(kStatecdtn, v); }
ORVO_API mctrl_statecdtn_et mctrl_statecdtn_get_enum(const char* s) {
    return static_cast<mctrl_statecdtn_et>(to_value(kStatecdtn, s, MCTRL_STATECDTN_COMPLEX));
}
ORVO_API const char* mctrl_dtubmq_get_string(mctrl_dtubmq_et v) { return to_text(kDtubmq, v); }
ORVO_API mctrl_dtubmq_et mctrl_dtubmq_get_enum(const char* s) {
    // Unknown or null text means all bus masters, not a restriction.
    return static_cast<mctrl_dtubmq_et>(to_value(kDtubmq, s, MCTRL_DTUBMQ_DISABLED));
}
ORVO_API const char* mctrl_busma_get_string(mctrl_busma_et v) { return to_text(kBusma, v); }
ORVO_API mctrl_busma_et mctrl_busma_get_enum(const char* s) {
    // An empty text returns DISABLED before the search. A null pointer still goes to to_value and
    // yields COMPLEX, unlike mctrl_bmsub_get_enum, where null gives DISABLED.
    if (s != nullptr && s[0] == '\0') return MCTRL_BUSMA_DISABLED;
    return static_cast<mctrl_busma_et>(to_value(kBusma, s, MCTRL_BUSMA_COMPLEX));
}
ORVO_API const char* mctrl_bmsub_get_string(mctrl_bmsub_et v) { return to_text(kBmsub, v); }
ORVO_API mctrl_bmsub_et mctrl_bmsub_get_enum(const char* s) {
    // Here null, empty and unknown text all end at CPU_DISABLED.
    if (s != nullptr && s[0] == '\0') return MCTRL_BMSUB_CPU_DISABLED;
    return static_cast<mctrl_bmsub_et>(to_value(kBmsub, s, MCTRL_BMSUB_CPU_DISABLED));
}
ORVO_API const char* mctrl_obdtm_get_string(mctrl_obdtm_et v) { return to_text(kObdtm, v); }
ORVO_API mctrl_obdtm_et mctrl_obdtm_get_enum(const char* s) {
    return static_cast<mctrl_obdtm_et>(to_value(kObdtm, s, MCTRL_OBDTM_COMPLEX));
}
ORVO_API const char* mctrl_pobptm_get_string(mctrl_pobptm_et v) { return to_text(kPobptm, v); }
ORVO_API mctrl_pobptm_et mctrl_pobptm_get_enum(const char* s) {
    return static_cast<mctrl_pobptm_et>(to_value(kPobptm, s, MCTRL_POBPTM_COMPLEX));
}
ORVO_API const char* mctrl_otgb_src_get_string(mctrl_otgb_src_et v) { return to_text(kOtgbSrc, v); }
ORVO_API mctrl_otgb_src_et mctrl_otgb_src_get_enum(const char* s) {
    return static_cast<mctrl_otgb_src_et>(to_value(kOtgbSrc, s, MCTRL_OTGB_SRC_COMPLEX));
}
ORVO_API const char* mctrl_otgb_ts16_get_string(mctrl_otgb_ts16_et v) { return to_text(kOtgbTs16, v); }
ORVO_API mctrl_otgb_ts16_et mctrl_otgb_ts16_get_enum(const char* s) {
    // The text must include the source prefix. For example, "DMA TS16_C15" parses, but "TS16_C15"
    // gives COMPLEX.
    return static_cast<mctrl_otgb_ts16_et>(to_value(kOtgbTs16, s, MCTRL_OTGB_TS16_COMPLEX));
}
// clang-format on

ORVO_API mctrl_range_et mctrl_rqdop_get_range(mctrl_rqdop_et rqdop) {
    // Keeps only the range part of a qualification. PQ_OR_IN gives RANGE_IN and PQ_OR_OO gives
    // RANGE_OO, while PQ_ONLY has no range part and gives RANGE_DISABLED.
    switch (rqdop) {
        case MCTRL_RQDOP_IN:
        case MCTRL_RQDOP_PQ_OR_IN: return MCTRL_RANGE_IN;
        case MCTRL_RQDOP_OO:
        case MCTRL_RQDOP_PQ_OR_OO: return MCTRL_RANGE_OO;
        default: return MCTRL_RANGE_DISABLED;  // DISABLED, PQ_ONLY, COMPLEX
    }
}

// Index 0 gives the O0 forms and any non-zero index the O1 forms. For example, index 2 with a
// disabled source gives "noO1". Every other source uses its display text, so a value outside
// kOtgbSrc gives "Unknown".
ORVO_API const char* mctrl_otgb_src_get_string_for_trace(mctrl_otgb_src_et otgb_src, uint8_t otgb_index) {
    const bool upper = otgb_index != 0;
    if (otgb_src == MCTRL_OTGB_SRC_DISABLED) return upper ? "noO1" : "noO0";
    if (otgb_src == MCTRL_OTGB_SRC_COMPLEX) return upper ? "O1" : "O0";
    return mctrl_otgb_src_get_string(otgb_src);
}

// Only the family bits choose the name list. A family without a case here gives "ERROR" for every
// tos. For example, TC26x with tos 2 gives "DMA", while TC27x with tos 2 gives "CPU2".
ORVO_API const char* mctrl_otgb_get_tos_string_a1g(uint32_t device_type, uint32_t tos) {
    switch (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) {
        case MKDT_DEVICE_TYPE_TC27X:
        case MKDT_DEVICE_TYPE_TC29X: return tos_name(kTosA1g3Cpu, tos);
        case MKDT_DEVICE_TYPE_TC26X: return tos_name(kTosA1g2Cpu, tos);
        case MKDT_DEVICE_TYPE_TC23X:
        case MKDT_DEVICE_TYPE_TC22X:
        case MKDT_DEVICE_TYPE_TC21X: return tos_name(kTosA1g1Cpu, tos);
        default: return kTosError;
    }
}

// Not keyed by device; tos 7 or above gives "ERROR".
ORVO_API const char* mctrl_otgb_get_tos_string_a2g(uint32_t tos) { return tos_name(kTosA2g, tos); }

// Not keyed by device; tos 11 or above gives "ERROR".
ORVO_API const char* mctrl_otgb_get_tos_string_a3g(uint32_t tos) { return tos_name(kTosA3g, tos); }

// Returns which of the two otgb16 halves (0 or 1) carries otgb_src. Half 0 wins when it holds the
// source, unless its ts16 is disabled while half 1 holds the same source with an enabled ts16. For
// example, half 0 {DMA, disabled} and half 1 {DMA, DMA TS16_PF} give 1. A null record, or neither
// half matching, gives 0xFFFF.
ORVO_API uint32_t mcr_otgb_ctrl_find_tgs16(const mctrl_otgb_ctrl_st* oc, mctrl_otgb_src_et otgb_src) {
    if (oc == nullptr) return 0xFFFF;
    const mctrl_otgb16_ctrl_st& h0 = oc->otgb16[0];
    const mctrl_otgb16_ctrl_st& h1 = oc->otgb16[1];
    if (h0.src == otgb_src) {
        if (h0.ts16 == MCTRL_OTGB_TS16_DISABLED && h1.src == otgb_src && h1.ts16 != MCTRL_OTGB_TS16_DISABLED) {
            return 1;
        }
        return 0;
    }
    if (h1.src == otgb_src) return 1;
    return 0xFFFF;
}

// True only when both halves have a disabled source, whatever their ts16 fields hold.
ORVO_API bool mctrl_otgb_ctrl_is_disabled(const mctrl_otgb_ctrl_st* otgb_ctrl) {
    if (otgb_ctrl == nullptr) return true;  // no record: no source
    return otgb_ctrl->otgb16[0].src == MCTRL_OTGB_SRC_DISABLED && otgb_ctrl->otgb16[1].src == MCTRL_OTGB_SRC_DISABLED;
}
