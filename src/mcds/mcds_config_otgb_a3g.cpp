// Trigger-bus part of the third-generation and RC1 models: the implementation both
// classes share, and the third generation's own question whether the bus is in use.
#include "mcds_config_otgb_a3g.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Entry k names the register of selector k, so the order must follow the selector enum.
// check_otgb_ctrl reports a register without an address by this text.
const char* const CMcdsConfigOtgbA3gRc1::mSocRegName[RS_SOC_REG_NUM] = {
    "CBS_OMISP",        "CBS_OMISN",        "INT_OCS",          "INT_OIXMS",        "INT_OIXS0",
    "INT_OIXS1",        "INT_OIT",          "DMA0_OTSS",        "DMA1_OTSS",        "SMU_OCS",
    "ADC_OCSTM",        "PMS_OTSS",         "PMS_OTSC0",        "PMS_OTSC1",        "ERAY0_OTSS",
    "ERAY1_OTSS",       "CAN0_OCS",         "CAN1_OCS",         "CAN2_OCS",         "CAN3_OCS",
    "CAN4_OCS",         "HSSL0_OCS",        "HSSL1_OCS",        "HSCT0_OCS",        "HSCT1_OCS",
    "GTM_OCDS_OTBU0T",  "GTM_OCDS_OTBU1T",  "GTM_OCDS_OTBU2T",  "GTM_OCDS_OTBU3T",  "GTM_OCDS_OTSS",
    "GTM_OCDS_OTSC0",   "GTM_OCDS_OTSC1",   "EGTM_OCDS_OTBU0T", "EGTM_OCDS_OTBU1T", "EGTM_OCDS_OTBU2T",
    "EGTM_OCDS_OTBU3T", "EGTM_OCDS_OTSS",   "EGTM_OCDS_OTSC0",  "SBCU_OCS",         "CBCU_OCS",
    "CSS0_DBGCFG",      "PCIE0_DSP_OTSS",   "PPUC_OSTBC",
};

namespace {

// One trigger set of a source and the field code that encodes it.
struct TsCode {
    mctrl_otgb_ts16_et ts;
    uint32_t tgs;
};
// A source's row. Only the first num entries of codes are used, and max_instance is the highest
// instance check_otgb_ctrl accepts; 0xFFFF lets any instance through.
struct SourceRow {
    mctrl_otgb_src_et src;
    TsCode codes[10];
    uint32_t num;
    uint16_t max_instance;
};
// Trigger sets of each source and their field codes (the same in both directions).
const SourceRow SOURCES[] = {
    {MCTRL_OTGB_SRC_INT, {{MCTRL_OTGB_TS16_INT_IS, 1}, {MCTRL_OTGB_TS16_INT_SPA, 2}, {MCTRL_OTGB_TS16_INT_SP, 3}}, 3, 0xFFFF},
    {MCTRL_OTGB_SRC_DMA,
     {{MCTRL_OTGB_TS16_DMA_PF, 1}, {MCTRL_OTGB_TS16_DMA_ERR, 2}, {MCTRL_OTGB_TS16_DMA_C15, 8},
      {MCTRL_OTGB_TS16_DMA_C31, 9}, {MCTRL_OTGB_TS16_DMA_C47, 10}, {MCTRL_OTGB_TS16_DMA_C63, 11},
      {MCTRL_OTGB_TS16_DMA_C79, 12}, {MCTRL_OTGB_TS16_DMA_C95, 13}, {MCTRL_OTGB_TS16_DMA_C111, 14},
      {MCTRL_OTGB_TS16_DMA_C127, 15}},
     10, 0xFFFF},
    {MCTRL_OTGB_SRC_SMU, {{MCTRL_OTGB_TS16_SMU_SAFE0, 1}, {MCTRL_OTGB_TS16_SMU_SAFE1, 2}, {MCTRL_OTGB_TS16_SMU_CS, 3}}, 3, 0xFFFF},
    {MCTRL_OTGB_SRC_ADC, {{MCTRL_OTGB_TS16_TMADC_SOC_TS1, 1}, {MCTRL_OTGB_TS16_TMADC_SOC_TS2, 2}}, 2, 0xFFFF},
    {MCTRL_OTGB_SRC_PMS, {{MCTRL_OTGB_TS16_PMS_PMS, 1}, {MCTRL_OTGB_TS16_PMS_EVRC, 2}}, 2, 0xFFFF},
    {MCTRL_OTGB_SRC_ERAY, {{MCTRL_OTGB_TS16_ERAY_SEP, 1}, {MCTRL_OTGB_TS16_ERAY_MC, 2}}, 2, 1},
    {MCTRL_OTGB_SRC_CAN, {{MCTRL_OTGB_TS16_CAN, 1}}, 1, 4},
    {MCTRL_OTGB_SRC_HSSL, {{MCTRL_OTGB_TS16_HSSL_STR, 1}, {MCTRL_OTGB_TS16_HSSL_ERR, 2}}, 2, 1},
    {MCTRL_OTGB_SRC_HSCT, {{MCTRL_OTGB_TS16_HSCT, 1}}, 1, 1},
    {MCTRL_OTGB_SRC_GTM,
     {{MCTRL_OTGB_TS16_GTM_IOS, 1}, {MCTRL_OTGB_TS16_GTM_MCSI, 2}, {MCTRL_OTGB_TS16_GTM_MCSE, 3},
      {MCTRL_OTGB_TS16_GTM_MCSO, 4}},
     4, 0xFFFF},
    {MCTRL_OTGB_SRC_EGTM, {{MCTRL_OTGB_TS16_EGTM_IOS, 1}}, 1, 0xFFFF},
    {MCTRL_OTGB_SRC_SBCU, {{MCTRL_OTGB_TS16_BCU_PERF_EVTS, 1}}, 1, 0xFFFF},
    {MCTRL_OTGB_SRC_CBCU, {{MCTRL_OTGB_TS16_BCU_PERF_EVTS, 1}}, 1, 0xFFFF},
    {MCTRL_OTGB_SRC_CSS, {{MCTRL_OTGB_TS16_CSS, 1}}, 1, 0xFFFF},
    {MCTRL_OTGB_SRC_PCIE, {{MCTRL_OTGB_TS16_PCIE_PCIE0, 1}, {MCTRL_OTGB_TS16_PCIE_PCIE1, 2}, {MCTRL_OTGB_TS16_PCIE_PCIE2, 3}},
     3, 0xFFFF},
    {MCTRL_OTGB_SRC_PPUC, {{MCTRL_OTGB_TS16_PPUC, 1}}, 1, 0xFFFF},
};

// A linear search over SOURCES. Null for a source without a row, which check_otgb_ctrl rejects as
// unsupported.
const SourceRow* sourceRow(mctrl_otgb_src_et src)
{
    for (const auto& row : SOURCES)
        if (row.src == src) return &row;
    return nullptr;
}

// Field code of a trigger set of a source; 0 for DISABLED and sets outside the row.
uint32_t tgsOf(mctrl_otgb_src_et src, mctrl_otgb_ts16_et ts)
{
    const SourceRow* row = sourceRow(src);
    if (row == nullptr) return 0;
    // Codes in a row are unique and nonzero, so tsOf inverts this lookup exactly. SBCU and CBCU
    // both use BCU_PERF_EVTS with code 1, and their rows keep them apart.
    for (uint32_t i = 0; i < row->num; ++i)
        if (row->codes[i].ts == ts) return row->codes[i].tgs;
    return 0;
}

// Trigger set of a field code; COMPLEX for codes outside the row.
mctrl_otgb_ts16_et tsOf(mctrl_otgb_src_et src, uint32_t tgs)
{
    const SourceRow* row = sourceRow(src);
    if (row == nullptr) return MCTRL_OTGB_TS16_COMPLEX;
    // Any code not in the row, such as 3 for PMS, reads back as COMPLEX. This matches the a1g2g
    // decoders.
    for (uint32_t i = 0; i < row->num; ++i)
        if (row->codes[i].tgs == tgs) return row->codes[i].ts;
    return MCTRL_OTGB_TS16_COMPLEX;
}

// These wrappers fix the source, so tsOf fits the function-pointer parameter of mGetPerHalf.
mctrl_otgb_ts16_et tsPms(uint32_t t) { return tsOf(MCTRL_OTGB_SRC_PMS, t); }
mctrl_otgb_ts16_et tsEray(uint32_t t) { return tsOf(MCTRL_OTGB_SRC_ERAY, t); }
mctrl_otgb_ts16_et tsGtm(uint32_t t) { return tsOf(MCTRL_OTGB_SRC_GTM, t); }
mctrl_otgb_ts16_et tsEgtm(uint32_t t) { return tsOf(MCTRL_OTGB_SRC_EGTM, t); }
mctrl_otgb_ts16_et tsPcie(uint32_t t) { return tsOf(MCTRL_OTGB_SRC_PCIE, t); }

bool endsWith(const char* s, const char* tail)
{
    // The length test keeps s + n - m from pointing before the start of s when tail is longer.
    const size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::strcmp(s + n - m, tail) == 0;
}

// mGeneration() is compared with this value, so PMS is encoded and decoded only when the
// generation is exactly 3.
constexpr uint32_t AURIX_GEN_A3G = 3;
}  // namespace

// The name table, its length and the selectors of CBS_OMISP and CBS_OMISN go to the core.
CMcdsConfigOtgbA3gRc1::CMcdsConfigOtgbA3gRc1() : CMcdsConfigOtgbCore(mSocRegName, RS_SOC_REG_NUM, RS_SOC_CBS_OMISP, RS_SOC_CBS_OMISN) {}

uint32_t CMcdsConfigOtgbA3gRc1::mGetWriteProtectionMask(const char* reg_name) const
{
    // This test comes first, so for example "SMU_OCS" and "SBCU_OCS" give 0x8. "ADC_OCSTM" does
    // not end in "_OCS" and falls through to the OCSTM test, giving 0x80.
    if (endsWith(reg_name, "_OCS")) return 0x8;
    // An _OTSS register of PMS, ERAY, GTM, EGTM or PCIE gets no mask. Any other, for example
    // "DMA0_OTSS", gets 0x8000; "GTM_OCDS_OTSS" and "PCIE0_DSP_OTSS" give 0.
    if (endsWith(reg_name, "_OTSS")) {
        for (const char* m : {"PMS", "ERAY", "GTM", "EGTM", "PCIE"})
            if (std::strstr(reg_name, m) != nullptr) return 0;
        return 0x8000;
    }
    if (std::strstr(reg_name, "OCSTM") != nullptr) return 0x80;
    return 0;
}

// ---------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_SDMA(const mctrl_otgb_ctrl_st* oc)
{
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, MCTRL_OTGB_SRC_DMA);
    if (h > 1) return;
    // tgsOf gives 0 for sets outside the DMA row. Such a half leaves both DMA registers untouched
    // instead of writing a zero code.
    const uint32_t tgs = tgsOf(MCTRL_OTGB_SRC_DMA, oc->otgb16[h].ts16);
    if (tgs == 0) return;
    // Instance 0 selects the first DMA register and every other instance the second. The field
    // sits at position 14, matching mGetOtgbCtrl_SDMA.
    mSetModuleReg(oc->otgb16[h].instance == 0 ? RS_SOC_SDMA0_OTSS : RS_SOC_SDMA1_OTSS, h, 14, tgs);
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_INT(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_INT) continue;
        const mctrl_otgb_param_a3g_st& p = half.param.a3g;
        switch (half.ts16) {
        case MCTRL_OTGB_TS16_INT_IS:
            // One INT_OCS register carries the code in its low two bits and the half in bit 2. For
            // example, IS on h = 1 writes 0x5, and a later INT half overwrites it.
            mSetValid(RS_SOC_INT_OCS, h << 2 | 1);
            if (half.param.reset) {
                mSetValid(RS_SOC_INT_OIXMS, 0);
                mSetValid(RS_SOC_INT_OIXS0, 0);
                mSetValid(RS_SOC_INT_OIXS1, 0);
            } else {
                mSetValid(RS_SOC_INT_OIXMS, p.int_is.mirq & 0xFFF);
                mSetValid(RS_SOC_INT_OIXS0, (p.int_is.irq0 & 0xFFF) | (p.int_is.irq1 & 0xFFF) << 16);
                mSetValid(RS_SOC_INT_OIXS1, (p.int_is.irq2 & 0xFFF) | (p.int_is.irq3 & 0xFFF) << 16);
            }
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        case MCTRL_OTGB_TS16_INT_SPA:
            mSetValid(RS_SOC_INT_OCS, h << 2 | 2);
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        case MCTRL_OTGB_TS16_INT_SP: {
            // The SP code 3 carries no half bit. OIT's per-half enable bits tell the decoder which
            // halves use SP.
            mSetValid(RS_SOC_INT_OCS, 3);
            uint32_t v = mSocReg[RS_SOC_INT_OIT] | 1u << (8 * h + 7);
            // The TOS field is 4 bits wide here, so a tos of 0x12 is written as 2. The enable bit
            // 8h+7 is ORed in so the other half survives.
            if (!half.param.reset) v |= (p.int_sp.tos & 0xF) << (8 * h);
            mSetValid(RS_SOC_INT_OIT, v);
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        }
        default:
            break;
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_SMU(const mctrl_otgb_ctrl_st* oc) { mSetOtgbCtrl_SingleHalf(oc, MCTRL_OTGB_SRC_SMU, RS_SOC_SMU_OCS); }

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_SingleHalf(const mctrl_otgb_ctrl_st* oc, mctrl_otgb_src_et src, uint16_t sel)
{
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, src);
    // Field position 2 is shared by SMU, SBCU, CBCU, CSS and PPUC, and each decoder reads that
    // position back. A set outside the source's row writes code 0.
    if (h <= 1) mSetModuleReg(sel, h, 2, tgsOf(src, oc->otgb16[h].ts16));
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_PMS(const mctrl_otgb_ctrl_st* oc)
{
    // The generation must be exactly 3. On any other generation PMS halves are ignored, even
    // though check_otgb_ctrl accepts PMS sets.
    if (mGeneration() != AURIX_GEN_A3G) return;
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_PMS) continue;
        const uint32_t tgs = tgsOf(MCTRL_OTGB_SRC_PMS, half.ts16);
        // The half's code is ORed in at bit 8h, so two PMS halves share OTSS. For example, EVRC on
        // h = 1 adds 0x200. Code 0 marks OTSS valid but leaves the OTSC registers alone.
        mSetValid(RS_SOC_PMS_OTSS, mSocReg[RS_SOC_PMS_OTSS] | tgs << (8 * h));
        if (tgs == 0) continue;
        const mctrl_otgb_param_a3g_st& p = half.param.a3g;
        if (half.param.reset) {
            mSetValid(RS_SOC_PMS_OTSC0, 0);
            mSetValid(RS_SOC_PMS_OTSC1, 0);
        } else if (tgs == 1) {
            // Only this half's 16 bits of OTSC0 are replaced; the other half's 16 bits are kept.
            // For example, h = 1 with bxpms = 6 keeps the low 16 bits and puts 0x60000 above them.
            const uint32_t keep = h == 0 ? 0xFFFF0000u : 0x0000FFFFu;
            mSetValid(RS_SOC_PMS_OTSC0, (mSocReg[RS_SOC_PMS_OTSC0] & keep) | (p.pms_pms.bxpms & 0xF) << (16 * h));
        } else {
            // Each half has its own field; the other half's survives. evrcout exists once.
            const uint32_t other = mSocReg[RS_SOC_PMS_OTSC1] & (0xFu << (8 * (1 - h)));
            // evrcout is limited to 5 bits at bit 16. For example, evrcout = 0x25 contributes
            // 0x50000.
            mSetValid(RS_SOC_PMS_OTSC1,
                      other | (p.pms_evrc.bxevrc & 0xF) << (8 * h) | ((p.pms_evrc.evrcout << 16) & 0x1F0000));
        }
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_ADC(const mctrl_otgb_ctrl_st* oc)
{
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, MCTRL_OTGB_SRC_ADC);
    if (h > 1) return;
    const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
    const uint32_t tgs = tgsOf(MCTRL_OTGB_SRC_ADC, half.ts16);
    // Bit 2 selects the half and the low two bits hold the code. The register is marked valid even
    // when the code is 0.
    uint32_t v = h << 2 | tgs;
    if (!half.param.reset) {
        // trig1sel goes to bits 3-4 and trig2sel to bits 5-6, and only the selector of the chosen
        // set is written. For example, h = 1, tgs = 2 and trig2sel = 3 give 0x66.
        if (tgs == 1) v |= (half.param.a3g.tmadc_ts.trig1sel << 3) & 0x18;
        if (tgs == 2) v |= (half.param.a3g.tmadc_ts.trig2sel << 5) & 0x60;
    }
    mSetValid(RS_SOC_TMADC_OCSTM, v);
    // The half is routed only when a real code was written, so a set outside the ADC row leaves it
    // untouched.
    if (tgs != 0) mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_ERAY(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        // Instances above 1 have no register and are skipped, and so is their routing.
        if (half.src != MCTRL_OTGB_SRC_ERAY || half.instance > 1) continue;
        // The whole register is written with this half's code at bit 8h. If both halves name the
        // same instance, the later half's value replaces the earlier one.
        mSetValid(half.instance == 0 ? RS_SOC_ERAY0_OTSS : RS_SOC_ERAY1_OTSS,
                  tgsOf(MCTRL_OTGB_SRC_ERAY, half.ts16) << (8 * h));
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_CAN(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_CAN || half.instance > 4) continue;
        // The selector is CAN0 plus the instance, so the five CAN selectors must stay consecutive
        // in the enum. Instance 3 addresses CAN3_OCS.
        mSetValid(static_cast<uint16_t>(RS_SOC_CAN0_OCS + half.instance), h << 2 | tgsOf(MCTRL_OTGB_SRC_CAN, half.ts16));
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_HSSL(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_HSSL || half.instance > 1) continue;
        // The same consecutive-selector rule applies to HSSL0 and HSSL1. A set outside the row
        // writes code 0 but still routes the half.
        mSetValid(static_cast<uint16_t>(RS_SOC_HSSL0_OCS + half.instance), h << 2 | tgsOf(MCTRL_OTGB_SRC_HSSL, half.ts16));
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_HSCT(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        // HSCT has a single set, so anything else skips the half entirely.
        if (half.src != MCTRL_OTGB_SRC_HSCT || half.instance > 1 || half.ts16 != MCTRL_OTGB_TS16_HSCT) continue;
        mSetValid(static_cast<uint16_t>(RS_SOC_HSCT0_OCS + half.instance), h << 2 | 1);
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetIos(const mctrl_otgb16_ctrl_st& half, uint16_t sel_otbu0, uint16_t sel_otsc0)
{
    const mctrl_otgb_param_ios_st& p = half.param.a3g.gtm_ios;
    if (half.param.reset) {
        // A reset zeroes all four OTBU registers, which requires OTBU0T to OTBU3T to be
        // consecutive selectors, and OTSC0 too.
        for (uint16_t i = 0; i < 4; ++i) mSetValid(static_cast<uint16_t>(sel_otbu0 + i), 0);
        mSetValid(sel_otsc0, 0);
        return;
    }
    // TBU0 has a 2-bit mode at bit 28 and a 27-bit compare value. Values wider than these fields
    // are cut, not reported.
    mSetValid(sel_otbu0, ((p.tbu0_cm << 28) & 0x30000000) | (p.tbu0_cv & 0x07FFFFFF));
    const uint32_t en[3] = {p.tbu1_en, p.tbu2_en, p.tbu3_en};
    const uint32_t cv[3] = {p.tbu1_cv, p.tbu2_cv, p.tbu3_cv};
    // TBU1 to TBU3 each take an enable bit at 28 and a 24-bit compare value. For example, en = 1
    // and cv = 0x123456 give 0x10123456.
    for (uint16_t i = 0; i < 3; ++i)
        mSetValid(static_cast<uint16_t>(sel_otbu0 + 1 + i), ((en[i] << 28) & 0x10000000) | (cv[i] & 0x00FFFFFF));
    // Eight fields sit at 4-bit strides, with 3-bit limit fields at even positions and 4-bit
    // interval fields at odd ones. For example, b0lmt = 5 and b0lmi = 9 give 0x95. mGetIos reads
    // them with the same layout.
    mSetValid(sel_otsc0, (p.b0lmt & 7) | ((p.b0lmi << 4) & 0xF0) | ((p.b0hmt << 8) & 0x700) | ((p.b0hmi << 12) & 0xF000) |
                             ((p.b1lmt << 16) & 0x70000) | ((p.b1lmi << 20) & 0xF00000) | ((p.b1hmt << 24) & 0x7000000) |
                             (p.b1hmi << 28));
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_GTM(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_GTM) continue;
        // The whole OTSS is written with this half's code at bit 8h, so a GTM on the other half
        // written earlier is replaced.
        mSetValid(RS_SOC_GTM_OTSS, tgsOf(MCTRL_OTGB_SRC_GTM, half.ts16) << (8 * h));
        // Only the IOS set carries parameters. The other GTM sets write OTSS alone.
        if (half.ts16 == MCTRL_OTGB_TS16_GTM_IOS) mSetIos(half, RS_SOC_GTM_OTBU0T, RS_SOC_GTM_OTSC0);
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_EGTM(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_EGTM) continue;
        mSetValid(RS_SOC_EGTM_OTSS, tgsOf(MCTRL_OTGB_SRC_EGTM, half.ts16) << (8 * h));
        if (half.ts16 == MCTRL_OTGB_TS16_EGTM_IOS) mSetIos(half, RS_SOC_EGTM_OTBU0T, RS_SOC_EGTM_OTSC0);
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::mSetOtgbCtrl_PCI(const mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_PCIE) continue;
        // Only instance 0 has a register, but the half is routed whatever its instance.
        if (half.instance == 0) mSetValid(RS_SOC_PCIE0_OTSS, tgsOf(MCTRL_OTGB_SRC_PCIE, half.ts16) << (8 * h));
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA3gRc1::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    // The image is cleared before the null test, so a null control leaves an empty configuration.
    mClearForSet();
    if (otgb_ctrl == nullptr) return;
    mSetOtgbCtrl_SDMA(otgb_ctrl);
    mSetOtgbCtrl_INT(otgb_ctrl);
    mSetOtgbCtrl_SMU(otgb_ctrl);
    mSetOtgbCtrl_PMS(otgb_ctrl);
    mSetOtgbCtrl_ADC(otgb_ctrl);
    mSetOtgbCtrl_ERAY(otgb_ctrl);
    mSetOtgbCtrl_CAN(otgb_ctrl);
    mSetOtgbCtrl_HSSL(otgb_ctrl);
    mSetOtgbCtrl_HSCT(otgb_ctrl);
    mSetOtgbCtrl_GTM(otgb_ctrl);
    mSetOtgbCtrl_EGTM(otgb_ctrl);
    mSetOtgbCtrl_SingleHalf(otgb_ctrl, MCTRL_OTGB_SRC_SBCU, RS_SOC_SBCU_OCS);
    mSetOtgbCtrl_SingleHalf(otgb_ctrl, MCTRL_OTGB_SRC_CBCU, RS_SOC_CBCU_OCS);
    mSetOtgbCtrl_SingleHalf(otgb_ctrl, MCTRL_OTGB_SRC_CSS, RS_SOC_CSS_OCS);
    mSetOtgbCtrl_PCI(otgb_ctrl);
    mSetOtgbCtrl_SingleHalf(otgb_ctrl, MCTRL_OTGB_SRC_PPUC, RS_SOC_PPUC0_OSTBC);
}

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_INT(mctrl_otgb_ctrl_st* oc) const
{
    // An INT_OCS never written means no INT half. OIT is then ignored too, because SP is
    // recognised only through code 3 here.
    if (!mSocRegValid[RS_SOC_INT_OCS]) return;
    const uint32_t v = mSocReg[RS_SOC_INT_OCS];
    const uint32_t tgs = v & 3;
    // Codes 1 and 2 take the half from bit 2. Code 3 fills every half whose OIT enable bit is set.
    if (tgs == 1 || tgs == 2) {
        mctrl_otgb16_ctrl_st& half = oc->otgb16[(v >> 2) & 1];
        half.src = MCTRL_OTGB_SRC_INT;
        half.ts16 = tgs == 1 ? MCTRL_OTGB_TS16_INT_IS : MCTRL_OTGB_TS16_INT_SPA;
        if (tgs == 1) {
            half.param.num_param = 5;
            mctrl_otgb_param_int_is_st& is = half.param.a3g.int_is;
            is.irq0 = mSocReg[RS_SOC_INT_OIXS0] & 0xFFF;
            is.irq1 = (mSocReg[RS_SOC_INT_OIXS0] >> 16) & 0xFFF;
            is.irq2 = mSocReg[RS_SOC_INT_OIXS1] & 0xFFF;
            is.irq3 = (mSocReg[RS_SOC_INT_OIXS1] >> 16) & 0xFFF;
            is.mirq = mSocReg[RS_SOC_INT_OIXMS] & 0xFFF;
        }
    } else if (tgs == 3) {
        const uint32_t oit = mSocReg[RS_SOC_INT_OIT];
        for (uint32_t h = 0; h < 2; ++h) {
            // The enable bit 8h+7 decides the half, and TOS is read as 4 bits at 8h, as the
            // encoder wrote it.
            if ((oit & 1u << (8 * h + 7)) == 0) continue;
            mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
            half.src = MCTRL_OTGB_SRC_INT;
            half.ts16 = MCTRL_OTGB_TS16_INT_SP;
            half.param.num_param = 1;
            half.param.a3g.int_sp.tos = (oit >> (8 * h)) & 0xF;
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SDMA(mctrl_otgb_ctrl_st* oc) const
{
    for (uint16_t i = 0; i < 2; ++i) {
        uint32_t tgs = 0;
        // Mask 0xF at position 14 mirrors mSetOtgbCtrl_SDMA. The loop index becomes the instance,
        // so DMA1 reads back as instance 1.
        if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, static_cast<uint16_t>(RS_SOC_SDMA0_OTSS + i), 0xF, 14,
                                                        MCTRL_OTGB_SRC_DMA, &tgs)) {
            half->instance = i;
            half->ts16 = tsOf(MCTRL_OTGB_SRC_DMA, tgs);
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SMU(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_SMU_OCS, 3, 2, MCTRL_OTGB_SRC_SMU, &tgs))
        half->ts16 = tsOf(MCTRL_OTGB_SRC_SMU, tgs);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_TMADC(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    // A null result means the register yields no ADC half, and the trigger selectors are not read.
    mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_TMADC_OCSTM, 3, 2, MCTRL_OTGB_SRC_ADC, &tgs);
    if (half == nullptr) return;
    half->ts16 = tsOf(MCTRL_OTGB_SRC_ADC, tgs);
    const uint32_t v = mSocReg[RS_SOC_TMADC_OCSTM];
    if (tgs == 1) {
        half->param.num_param = 1;
        // Only the selector of the decoded set is filled, and num_param counts that one parameter.
        half->param.a3g.tmadc_ts.trig1sel = (v >> 3) & 3;
    } else if (tgs == 2) {
        half->param.num_param = 1;
        half->param.a3g.tmadc_ts.trig2sel = (v >> 5) & 3;
    }
}

void CMcdsConfigOtgbA3gRc1::mGetPerHalf(mctrl_otgb_ctrl_st* oc, uint16_t sel, uint32_t width_mask, mctrl_otgb_src_et src,
                                     uint16_t instance, mctrl_otgb_ts16_et (*ts)(uint32_t)) const
{
    // A register never written yields nothing. Each half's code is then read from its own byte at
    // 8h through width_mask.
    if (!mSocRegValid[sel]) return;
    for (uint32_t h = 0; h < 2; ++h) {
        const uint32_t tgs = (mSocReg[sel] >> (8 * h)) & width_mask;
        if (tgs == 0) continue;
        mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        // The half is cleared before it is filled. If two instances decoded into the same scratch
        // (for example ERAY0 and ERAY1 on one half), the later call wins.
        std::memset(&half, 0, sizeof(half));
        half.src = src;
        half.instance = instance;
        half.ts16 = ts(tgs);
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PMS(mctrl_otgb_ctrl_st* oc) const
{
    if (mGeneration() != AURIX_GEN_A3G) return;
    // Each half's code comes from OTSS through tsPms. The loop below then adds the parameters of
    // the set found.
    mGetPerHalf(oc, RS_SOC_PMS_OTSS, 0xF, MCTRL_OTGB_SRC_PMS, 0, tsPms);
    for (uint32_t h = 0; h < 2; ++h) {
        mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_PMS) continue;
        if (half.ts16 == MCTRL_OTGB_TS16_PMS_PMS) {
            half.param.num_param = 1;
            // bxpms is read as 8 bits at 16h, while mSetOtgbCtrl_PMS wrote only 4 bits there.
            half.param.a3g.pms_pms.bxpms = (mSocReg[RS_SOC_PMS_OTSC0] >> (16 * h)) & 0xFF;
        } else if (half.ts16 == MCTRL_OTGB_TS16_PMS_EVRC) {
            half.param.num_param = 2;
            half.param.a3g.pms_evrc.bxevrc = (mSocReg[RS_SOC_PMS_OTSC1] >> (8 * h)) & 0xF;
            half.param.a3g.pms_evrc.evrcout = (mSocReg[RS_SOC_PMS_OTSC1] >> 16) & 0x1F;
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_ERAY(mctrl_otgb_ctrl_st* oc) const
{
    // Instance 0 is read before instance 1, so instance 1 replaces instance 0 when both claim a
    // half.
    mGetPerHalf(oc, RS_SOC_ERAY0_OTSS, 3, MCTRL_OTGB_SRC_ERAY, 0, tsEray);
    mGetPerHalf(oc, RS_SOC_ERAY1_OTSS, 3, MCTRL_OTGB_SRC_ERAY, 1, tsEray);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CAN(mctrl_otgb_ctrl_st* oc) const
{
    // Five CAN registers are read, matching the five consecutive selectors the encoder addresses.
    for (uint16_t i = 0; i < 5; ++i) {
        uint32_t tgs = 0;
        if (mctrl_otgb16_ctrl_st* half =
                mGetModuleHalf(oc, static_cast<uint16_t>(RS_SOC_CAN0_OCS + i), 3, 2, MCTRL_OTGB_SRC_CAN, &tgs)) {
            half->instance = i;
            half->ts16 = tsOf(MCTRL_OTGB_SRC_CAN, tgs);
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_HSSL(mctrl_otgb_ctrl_st* oc) const
{
    for (uint16_t i = 0; i < 2; ++i) {
        uint32_t tgs = 0;
        if (mctrl_otgb16_ctrl_st* half =
                mGetModuleHalf(oc, static_cast<uint16_t>(RS_SOC_HSSL0_OCS + i), 3, 2, MCTRL_OTGB_SRC_HSSL, &tgs)) {
            half->instance = i;
            half->ts16 = tsOf(MCTRL_OTGB_SRC_HSSL, tgs);
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_HSCT(mctrl_otgb_ctrl_st* oc) const
{
    for (uint16_t i = 0; i < 2; ++i) {
        uint32_t tgs = 0;
        if (mctrl_otgb16_ctrl_st* half =
                mGetModuleHalf(oc, static_cast<uint16_t>(RS_SOC_HSCT0_OCS + i), 3, 2, MCTRL_OTGB_SRC_HSCT, &tgs)) {
            half->instance = i;
            half->ts16 = tsOf(MCTRL_OTGB_SRC_HSCT, tgs);
        }
    }
}

void CMcdsConfigOtgbA3gRc1::mGetIos(mctrl_otgb16_ctrl_st* half, uint16_t sel_otbu0, uint16_t sel_otsc0) const
{
    mctrl_otgb_param_ios_st& p = half->param.a3g.gtm_ios;
    // The 16 parameters are the 2 TBU0 fields, 2 fields for each of TBU1 to TBU3, and the 8 OTSC0
    // fields.
    half->param.num_param = 16;
    p.tbu0_cm = (mSocReg[sel_otbu0] >> 28) & 3;
    p.tbu0_cv = mSocReg[sel_otbu0] & 0x7FFFFFF;
    uint32_t* en[3] = {&p.tbu1_en, &p.tbu2_en, &p.tbu3_en};
    uint32_t* cv[3] = {&p.tbu1_cv, &p.tbu2_cv, &p.tbu3_cv};
    for (uint16_t i = 0; i < 3; ++i) {
        *en[i] = (mSocReg[sel_otbu0 + 1 + i] >> 28) & 1;
        *cv[i] = mSocReg[sel_otbu0 + 1 + i] & 0xFFFFFF;
    }
    // The limit fields have three bits, the interval fields four (as the setter writes them).
    const uint32_t v = mSocReg[sel_otsc0];
    uint32_t* f[8] = {&p.b0lmt, &p.b0lmi, &p.b0hmt, &p.b0hmi, &p.b1lmt, &p.b1lmi, &p.b1hmt, &p.b1hmi};
    // An even k gets a 3-bit mask and an odd k a 4-bit mask, at shift 4k. For example, 0x95 gives
    // b0lmt = 5 and b0lmi = 9.
    for (uint32_t k = 0; k < 8; ++k) *f[k] = (v >> (4 * k)) & ((k & 1) ? 0xFu : 7u);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_GTM(mctrl_otgb_ctrl_st* oc) const
{
    // The set comes from OTSS first, and only an IOS half then reads the OTBU and OTSC registers.
    mGetPerHalf(oc, RS_SOC_GTM_OTSS, 0xF, MCTRL_OTGB_SRC_GTM, 0, tsGtm);
    for (auto& half : oc->otgb16)
        if (half.src == MCTRL_OTGB_SRC_GTM && half.ts16 == MCTRL_OTGB_TS16_GTM_IOS)
            mGetIos(&half, RS_SOC_GTM_OTBU0T, RS_SOC_GTM_OTSC0);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_EGTM(mctrl_otgb_ctrl_st* oc) const
{
    mGetPerHalf(oc, RS_SOC_EGTM_OTSS, 0xF, MCTRL_OTGB_SRC_EGTM, 0, tsEgtm);
    for (auto& half : oc->otgb16)
        if (half.src == MCTRL_OTGB_SRC_EGTM && half.ts16 == MCTRL_OTGB_TS16_EGTM_IOS)
            mGetIos(&half, RS_SOC_EGTM_OTBU0T, RS_SOC_EGTM_OTSC0);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SBCU(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_SBCU_OCS, 3, 2, MCTRL_OTGB_SRC_SBCU, &tgs))
        half->ts16 = tsOf(MCTRL_OTGB_SRC_SBCU, tgs);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CBCU(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_CBCU_OCS, 3, 2, MCTRL_OTGB_SRC_CBCU, &tgs))
        half->ts16 = tsOf(MCTRL_OTGB_SRC_CBCU, tgs);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CSS(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    // With mask 1 only the lowest code bit counts, and any half returned is reported as CSS.
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_CSS_OCS, 1, 2, MCTRL_OTGB_SRC_CSS, &tgs))
        half->ts16 = MCTRL_OTGB_TS16_CSS;
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PCIE(mctrl_otgb_ctrl_st* oc) const
{
    // PCIE has one register, so every decoded PCIE half is reported as instance 0.
    mGetPerHalf(oc, RS_SOC_PCIE0_OTSS, 3, MCTRL_OTGB_SRC_PCIE, 0, tsPcie);
}

void CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PPUC(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_PPUC0_OSTBC, 3, 2, MCTRL_OTGB_SRC_PPUC, &tgs))
        half->ts16 = tsOf(MCTRL_OTGB_SRC_PPUC, tgs);
}

void CMcdsConfigOtgbA3gRc1::mDecode(mctrl_otgb_ctrl_st* otgb_ctrl) const
{
    // The output is zeroed, so halves that no module decodes stay empty. INT is decoded first
    // here, unlike the encoding order.
    std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
    void (CMcdsConfigOtgbA3gRc1::*const modules[])(mctrl_otgb_ctrl_st*) const = {
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_INT,  &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SDMA,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SMU,  &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_TMADC,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PMS,  &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_ERAY,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CAN,  &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_HSSL,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_HSCT, &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_GTM,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_EGTM, &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_SBCU,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CBCU, &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_CSS,
        &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PCIE, &CMcdsConfigOtgbA3gRc1::mGetOtgbCtrl_PPUC};
    mctrl_otgb_ctrl_st scratch;
    for (auto module : modules) {
        // Scratch is zeroed before each module, so each module decodes only its own registers
        // before mOtgbCtrlFusion merges them.
        std::memset(&scratch, 0, sizeof(scratch));
        (this->*module)(&scratch);
        mOtgbCtrlFusion(&scratch, otgb_ctrl);
    }
}

void CMcdsConfigOtgbA3gRc1::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    // Decoding is split from caching so that is_used can decode without touching the cached
    // sources.
    mDecode(otgb_ctrl);
    mCacheSources(otgb_ctrl);
}

bool CMcdsConfigOtgbA3g::is_used() const
{
    // Nonzero routing in OMISP or OMISN counts as use even when no source decodes.
    for (uint16_t sel : {RS_SOC_CBS_OMISP, RS_SOC_CBS_OMISN})
        if (mSocRegValid[sel] && mSocReg[sel] != 0) return true;
    mctrl_otgb_ctrl_st oc;
    // mDecode is const and skips mCacheSources, so this question leaves the object unchanged.
    mDecode(&oc);
    return oc.otgb16[0].src != MCTRL_OTGB_SRC_DISABLED || oc.otgb16[1].src != MCTRL_OTGB_SRC_DISABLED;
}

// ---------------------------------------------------------------------------
// Check of a control from outside
// ---------------------------------------------------------------------------

const char* CMcdsConfigOtgbA3gRc1::check_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl, uint32_t device_type)
{
    // The buffer is shared by every call, so a returned message is overwritten by the next failing
    // check.
    static char text[128];
    if (otgb_ctrl == nullptr) return "No trigger-bus control given";
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = otgb_ctrl->otgb16[h];
        // A disabled half needs nothing, so whatever set or instance it carries is not checked.
        if (half.src == MCTRL_OTGB_SRC_DISABLED) continue;
        const SourceRow* row = sourceRow(half.src);
        // A source without a row in SOURCES cannot be encoded by any setter here.
        if (row == nullptr) {
            std::snprintf(text, sizeof(text), "Trigger-bus source %u not supported", static_cast<unsigned>(half.src));
            return text;
        }
        // HSSL takes any trigger set: one outside its row selects nothing.
        if (half.ts16 != MCTRL_OTGB_TS16_DISABLED && half.src != MCTRL_OTGB_SRC_HSSL && tgsOf(half.src, half.ts16) == 0) {
            std::snprintf(text, sizeof(text), "Trigger set %u not supported for trigger-bus source %u",
                          static_cast<unsigned>(half.ts16), static_cast<unsigned>(half.src));
            return text;
        }
        // max_instance bounds the instance. For example, CAN instance 5 fails against the row's
        // limit of 4, while 0xFFFF rows accept any instance.
        if (half.instance > row->max_instance) {
            std::snprintf(text, sizeof(text), "Instance %u not supported for trigger-bus source %u",
                          static_cast<unsigned>(half.instance), static_cast<unsigned>(half.src));
            return text;
        }
    }
    // A separate object set up for device_type is used, so the image being configured is not
    // touched.
    CMcdsConfigOtgbA3gRc1 scratch;
    scratch.init(device_type);
    scratch.set_otgb_ctrl(otgb_ctrl);
    // Every register the encoding marked valid must resolve to an address for the loaded device,
    // or its name is reported.
    for (uint16_t sel = 0; sel < RS_SOC_REG_NUM; ++sel) {
        if (scratch.mSocRegValid[sel] && scratch.mGetAddr(sel) == 0) {
            std::snprintf(text, sizeof(text), "Trigger-bus register %s not known for this device", mSocRegName[sel]);
            return text;
        }
    }
    return nullptr;
}
