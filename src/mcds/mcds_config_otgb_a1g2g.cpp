// Trigger-bus part of the first- and second-generation models and the miniMCDS.
#include "mcds_config_otgb_a1g2g.h"

#include <cstdio>
#include <cstring>

#include "reg_name.h"

// Entry k names the register of selector k, so the list must follow the order of
// mcds_reg_soc_sel_et. check_otgb_ctrl reports a register without an address by this text.
const char* const CMcdsConfigOtgbA1g2g::mSocRegName[RS_SOC_REG_NUM] = {
    "INT_OMISP",  "INT_OMISN",  "INT_OSSIC",  "INT_OIXTS",  "INT_OIXMS",  "INT_OIXS0",  "INT_OIXS1",
    "INT_OIT",    "DMA_OTSS",   "SMU_OCS",    "EVADC_OCS",  "PMS_OTSS",   "PMS_OTSC0",  "PMS_OTSC1",
    "CCU60_OCS",  "CCU61_OCS",  "ERAY1_OTSS", "CAN_OCS",    "ERAY0_OTSS", "CANR_OCS",   "HSSL_OCS",
    "HSCT_OCS",   "GTM_OTBU0T", "GTM_OTBU1T", "GTM_OTBU2T", "GTM_OTSS",   "GTM_OTSC0",  "GTM_OTSC1",
};

namespace {


// Trigger-set codes of the DMA (TGS of DMA_OTSS); 0 stands for no code.
uint32_t dmaTgs(mctrl_otgb_ts16_et ts)
{
    // Codes 3 to 7 are never produced. dmaTs16 must stay the exact inverse of this switch, or a
    // set written by the encoder reads back as COMPLEX.
    switch (ts) {
    case MCTRL_OTGB_TS16_DMA_PF: return 1;
    case MCTRL_OTGB_TS16_DMA_ERR: return 2;
    case MCTRL_OTGB_TS16_DMA_C15: return 8;
    case MCTRL_OTGB_TS16_DMA_C31: return 9;
    case MCTRL_OTGB_TS16_DMA_C47: return 10;
    case MCTRL_OTGB_TS16_DMA_C63: return 11;
    case MCTRL_OTGB_TS16_DMA_C79: return 12;
    case MCTRL_OTGB_TS16_DMA_C95: return 13;
    case MCTRL_OTGB_TS16_DMA_C111: return 14;
    case MCTRL_OTGB_TS16_DMA_C127: return 15;
    default: return 0;
    }
}

mctrl_otgb_ts16_et dmaTs16(uint32_t tgs)
{
    // Any field value outside 1, 2 and 8 to 15 decodes as COMPLEX; for example, a DMA_OTSS code of
    // 5 reads back as COMPLEX.
    switch (tgs) {
    case 1: return MCTRL_OTGB_TS16_DMA_PF;
    case 2: return MCTRL_OTGB_TS16_DMA_ERR;
    case 8: return MCTRL_OTGB_TS16_DMA_C15;
    case 9: return MCTRL_OTGB_TS16_DMA_C31;
    case 10: return MCTRL_OTGB_TS16_DMA_C47;
    case 11: return MCTRL_OTGB_TS16_DMA_C63;
    case 12: return MCTRL_OTGB_TS16_DMA_C79;
    case 13: return MCTRL_OTGB_TS16_DMA_C95;
    case 14: return MCTRL_OTGB_TS16_DMA_C111;
    case 15: return MCTRL_OTGB_TS16_DMA_C127;
    default: return MCTRL_OTGB_TS16_COMPLEX;
    }
}

// Whether a trigger set has an encoding for a source this part programs. Sources it
// does not program accept anything (they are ignored).
bool tsEncodable(mctrl_otgb_src_et src, mctrl_otgb_ts16_et ts, uint32_t aurix_gen)
{
    // DISABLED passes for every source, because a half without a trigger set needs no encoding.
    if (ts == MCTRL_OTGB_TS16_DISABLED) return true;
    switch (src) {
    case MCTRL_OTGB_SRC_DMA: return dmaTgs(ts) != 0;
    case MCTRL_OTGB_SRC_INT:
        return ts == MCTRL_OTGB_TS16_INT_SSI || ts == MCTRL_OTGB_TS16_INT_IS || ts == MCTRL_OTGB_TS16_INT_SPA ||
               ts == MCTRL_OTGB_TS16_INT_SP;
    case MCTRL_OTGB_SRC_SMU: return ts == MCTRL_OTGB_TS16_SMU_SMU;
    case MCTRL_OTGB_SRC_ADC: return ts == MCTRL_OTGB_TS16_VADC_SSIGC || ts == MCTRL_OTGB_TS16_VADC_SSIGF;
    case MCTRL_OTGB_SRC_PMS:
        // In the first generation mSetOtgbCtrl_PMS and mGetOtgbCtrl_PMS return at once, so every
        // PMS set passes there. Later generations accept only ADCMON and EVRCON, the two sets that
        // encoder gives a nonzero code.
        return aurix_gen == 1 || ts == MCTRL_OTGB_TS16_PMS_ADCMON || ts == MCTRL_OTGB_TS16_PMS_EVRCON;
    // set_otgb_ctrl calls no encoder for these sources, so whatever set they carry is never
    // written.
    default: return true;
    }
}

}  // namespace

CMcdsConfigOtgbA1g2g::CMcdsConfigOtgbA1g2g()
    : CMcdsConfigOtgbCore(mSocRegName, RS_SOC_REG_NUM, RS_SOC_INT_OMISP, RS_SOC_INT_OMISN)
{
    // The name table, its length and the selectors of OMISP and OMISN go to the core. The core
    // finds register addresses and names through these.
    mDeviceDes = mcds_get_device_des(0);
}

// Every selector resets to 0. So a reset request for INT_IS writes zeros to OIXMS, OIXS0 and
// OIXS1.
uint32_t CMcdsConfigOtgbA1g2g::mGetSocRegResetValue(uint16_t /*sel*/) { return 0; }

uint32_t CMcdsConfigOtgbA1g2g::mGetWriteProtectionMask(const char* reg_name) const
{
    const size_t n = std::strlen(reg_name);
    // Only names ending in "_OCS" get a mask. For example, "SMU_OCS" and "EVADC_OCS" give 0x8,
    // while "DMA_OTSS" and "PMS_OTSC0" give 0. The length check keeps the pointer arithmetic
    // inside the string for names shorter than four characters.
    return (n >= 4 && std::strcmp(reg_name + n - 4, "_OCS") == 0) ? 0x8u : 0u;
}

void CMcdsConfigOtgbA1g2g::mGetModName(const char* reg_name, char* mod_name, size_t len) const
{
    // The base class fills mod_name first. Only afterwards is a first-generation name beginning
    // with "EVAD" replaced, so the test sees the base's result.
    CMcdsConfigOtgbCore::mGetModName(reg_name, mod_name, len);
    // The first generation calls the ADC module VADC.
    if (mGeneration() == 1 && std::strncmp(mod_name, "EVAD", 4) == 0) std::snprintf(mod_name, len, "VADC");
}

// ---------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------

void CMcdsConfigOtgbA1g2g::mSetOtgbCtrl_DMA(const mctrl_otgb_ctrl_st* oc)
{
    // A result above 1 means no half carries DMA, and nothing is written. The field position 7
    // must match the 7 that mGetOtgbCtrl_DMA passes to mGetModuleHalf, or the set will not read
    // back.
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, MCTRL_OTGB_SRC_DMA);
    if (h <= 1) mSetModuleReg(RS_SOC_DMA_OTSS, h, 7, dmaTgs(oc->otgb16[h].ts16));
}

void CMcdsConfigOtgbA1g2g::mSetOtgbCtrl_INT(const mctrl_otgb_ctrl_st* oc)
{
    // The first generation keeps a 2-bit TOS field and later ones a 3-bit field. mGetOtgbCtrl_INT
    // uses the same mask, so a tos of 5 is written as 1 in generation 1 and as 5 otherwise.
    const uint32_t tos_mask = mGeneration() == 1 ? 3u : 7u;
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_INT) continue;
        const mctrl_otgb_param_a1g2g_st& p = half.param.a1g2g;
        switch (half.ts16) {
        case MCTRL_OTGB_TS16_INT_SSI:
            // Bit 2 selects the half and the low bits hold code 1. For example, h = 1 gives 0x5,
            // and the decoder reads the half back from (v >> 2) & 1.
            mSetValid(RS_SOC_INT_OSSIC, h << 2 | 1);
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        case MCTRL_OTGB_TS16_INT_IS:
            // Bit 9 selects the half and the low two bits carry code 1 (IS). For example, h = 1
            // gives 0x201. The decoder treats bit 8 as a COMPLEX marker, and it is never set here.
            mSetValid(RS_SOC_INT_OIXTS, h << 9 | 1);
            if (half.param.reset) {
                mSetValid(RS_SOC_INT_OIXMS, mGetSocRegResetValue(RS_SOC_INT_OIXMS));
                mSetValid(RS_SOC_INT_OIXS0, mGetSocRegResetValue(RS_SOC_INT_OIXS0));
                mSetValid(RS_SOC_INT_OIXS1, mGetSocRegResetValue(RS_SOC_INT_OIXS1));
            } else {
                mSetValid(RS_SOC_INT_OIXMS, p.int_is.mirq & 0xFFF);
                // Each IRQ number is cut to 12 bits, and two numbers share one register at bit 0
                // and bit 16. For example, irq0 = 0x123 and irq1 = 0x45 give 0x00450123.
                mSetValid(RS_SOC_INT_OIXS0, (p.int_is.irq0 & 0xFFF) | (p.int_is.irq1 & 0xFFF) << 16);
                mSetValid(RS_SOC_INT_OIXS1, (p.int_is.irq2 & 0xFFF) | (p.int_is.irq3 & 0xFFF) << 16);
            }
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        case MCTRL_OTGB_TS16_INT_SPA:
            mSetValid(RS_SOC_INT_OIXTS, h << 9 | 2);
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        case MCTRL_OTGB_TS16_INT_SP: {
            // The value is ORed into the current OIT image so that an SP on the other half
            // survives. Bit 8h+7 enables the half and TOS sits at 8h. For example, h = 1 with tos
            // = 5 in a later generation adds 0x8500.
            uint32_t v = mSocReg[RS_SOC_INT_OIT] | 1u << (8 * h + 7);
            if (!half.param.reset) v |= (p.int_sp.tos & tos_mask) << (8 * h);
            mSetValid(RS_SOC_INT_OIT, v);
            mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
            break;
        }
        default:
            break;
        }
    }
}

void CMcdsConfigOtgbA1g2g::mSetOtgbCtrl_SMU(const mctrl_otgb_ctrl_st* oc)
{
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, MCTRL_OTGB_SRC_SMU);
    // SMU_SMU is the only set with a code (1) at field position 2. mGetOtgbCtrl_SMU reads the same
    // position with mask 3.
    if (h <= 1) mSetModuleReg(RS_SOC_SMU_OCS, h, 2, oc->otgb16[h].ts16 == MCTRL_OTGB_TS16_SMU_SMU ? 1u : 0u);
}

void CMcdsConfigOtgbA1g2g::mSetOtgbCtrl_PMS(const mctrl_otgb_ctrl_st* oc)
{
    // The first generation programs no PMS trigger. tsEncodable accepts any PMS set there for this
    // reason.
    if (mGeneration() == 1) return;
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        if (half.src != MCTRL_OTGB_SRC_PMS) continue;
        uint32_t f = 0;
        if (half.ts16 == MCTRL_OTGB_TS16_PMS_ADCMON) f = 1;
        else if (half.ts16 == MCTRL_OTGB_TS16_PMS_EVRCON) f = 2;
        // The code of this half is ORed into OTSS at bit 8h, so both halves can be kept in one
        // register. For example, EVRCON on h = 1 adds 0x200. With f = 0 the register is still
        // marked valid but is not changed.
        mSetValid(RS_SOC_PMS_OTSS, mSocReg[RS_SOC_PMS_OTSS] | f << (8 * h));
        if (f == 0) continue;
        const mctrl_otgb_param_a1g2g_st& p = half.param.a1g2g;
        uint32_t otsc0 = mSocReg[RS_SOC_PMS_OTSC0];
        uint32_t otsc1 = mSocReg[RS_SOC_PMS_OTSC1];
        if (half.param.reset) {
            // Clears both registers, also the fields of the other half.
            otsc0 = 0;
            otsc1 = 0;
        } else if (f == 1) {
            const uint32_t shift = 16 * h;
            // Only this half's 16-bit window of OTSC0 is replaced: lam goes at bit 16h and ham at
            // bit 16h+8. For example, h = 1, lam = 3 and ham = 5 give 0x05030000, and the low 16
            // bits stay as they were.
            otsc0 = (otsc0 & ~(0xFFFFu << shift)) |
                    ((p.pms_adcmon.lam & 0xF) | (p.pms_adcmon.ham & 0xF) << 8) << shift;
        } else {
            // The ec field of this half is kept apart from the other half's; dmonad and
            // smcdbg exist once and come from the half written last.
            const uint32_t shift = 8 * h;
            // Only the other half's 4-bit ec field is carried over. Everything else in OTSC1 is
            // rebuilt from this half's parameters.
            const uint32_t other_ec = otsc1 & (0xFu << (8 * (1 - h)));
            otsc1 = other_ec | (p.pms_evrcon.ec & 0xF) << shift | (p.pms_evrcon.dmonad & 0xFF) << 16 |
                    (p.pms_evrcon.smcdbg & 0xFF) << 24;
        }
        mSetValid(RS_SOC_PMS_OTSC0, otsc0);
        mSetValid(RS_SOC_PMS_OTSC1, otsc1);
        mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
    }
}

void CMcdsConfigOtgbA1g2g::mSetOtgbCtrl_VADC(const mctrl_otgb_ctrl_st* oc)
{
    const uint32_t h = mcr_otgb_ctrl_find_tgs16(oc, MCTRL_OTGB_SRC_ADC);
    // No half carries the ADC source, so EVADC_OCS is left untouched.
    if (h > 1) return;
    uint32_t tgs = 0;
    if (oc->otgb16[h].ts16 == MCTRL_OTGB_TS16_VADC_SSIGC) tgs = 1;
    else if (oc->otgb16[h].ts16 == MCTRL_OTGB_TS16_VADC_SSIGF) tgs = 2;
    // SSIGC maps to 1, SSIGF to 2 and any other set to 0, at position 2. This position and these
    // codes must match mGetOtgbCtrl_VADC.
    mSetModuleReg(RS_SOC_EVADC_OCS, h, 2, tgs);
}

void CMcdsConfigOtgbA1g2g::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    // The image is cleared before the null test, so a null control leaves an empty configuration
    // rather than the previous one.
    mClearForSet();
    if (otgb_ctrl == nullptr) return;
    mSetOtgbCtrl_DMA(otgb_ctrl);
    mSetOtgbCtrl_INT(otgb_ctrl);
    mSetOtgbCtrl_SMU(otgb_ctrl);
    mSetOtgbCtrl_PMS(otgb_ctrl);
    mSetOtgbCtrl_VADC(otgb_ctrl);
}

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

void CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_DMA(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    // The mask 0xF and position 7 mirror the encoder. When a half comes back, tgs holds the field
    // code, and dmaTs16 turns it into a trigger set.
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_DMA_OTSS, 0xF, 7, MCTRL_OTGB_SRC_DMA, &tgs))
        half->ts16 = dmaTs16(tgs);
}

void CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_INT(mctrl_otgb_ctrl_st* oc) const
{
    // Code 0 in the low two bits means OIXTS selects nothing, so an all-zero register yields no
    // half.
    if (mSocRegValid[RS_SOC_INT_OIXTS] && (mSocReg[RS_SOC_INT_OIXTS] & 3) != 0) {
        const uint32_t v = mSocReg[RS_SOC_INT_OIXTS];
        mctrl_otgb16_ctrl_st& half = oc->otgb16[(v >> 9) & 1];
        half.src = MCTRL_OTGB_SRC_INT;
        half.instance = 0;
        const uint32_t tgs = v & 3;
        // Bit 8 is never set by the encoder, so a register with it set is reported as COMPLEX
        // instead of being guessed.
        if (v & 0x100) {
            half.ts16 = MCTRL_OTGB_TS16_COMPLEX;
        } else if (tgs == 1) {
            half.ts16 = MCTRL_OTGB_TS16_INT_IS;
            half.param.num_param = 5;
            mctrl_otgb_param_int_is_st& is = half.param.a1g2g.int_is;
            const uint32_t s0 = mSocReg[RS_SOC_INT_OIXS0];
            const uint32_t s1 = mSocReg[RS_SOC_INT_OIXS1];
            is.irq0 = s0 & 0xFFF;
            is.irq1 = (s0 >> 16) & 0xFFF;
            is.irq2 = s1 & 0xFFF;
            is.irq3 = (s1 >> 16) & 0xFFF;
            is.mirq = mSocReg[RS_SOC_INT_OIXMS] & 0xFFF;
        } else if (tgs == 2) {
            half.ts16 = MCTRL_OTGB_TS16_INT_SPA;
        } else {
            half.ts16 = MCTRL_OTGB_TS16_COMPLEX;
        }
    }
    // OSSIC is read after OIXTS. A half that OIXTS already filled within this call becomes
    // COMPLEX, because two INT registers claim it.
    if (mSocRegValid[RS_SOC_INT_OSSIC] && (mSocReg[RS_SOC_INT_OSSIC] & 3) != 0) {
        const uint32_t v = mSocReg[RS_SOC_INT_OSSIC];
        mctrl_otgb16_ctrl_st& half = oc->otgb16[(v >> 2) & 1];
        const bool taken = half.ts16 != MCTRL_OTGB_TS16_DISABLED;
        half.src = MCTRL_OTGB_SRC_INT;
        half.instance = 0;
        // A code other than 1 also gives COMPLEX, since the encoder writes only 1 to OSSIC.
        half.ts16 = (taken || (v & 3) != 1) ? MCTRL_OTGB_TS16_COMPLEX : MCTRL_OTGB_TS16_INT_SSI;
    }
    if (mSocRegValid[RS_SOC_INT_OIT]) {
        const uint32_t v = mSocReg[RS_SOC_INT_OIT];
        const uint32_t tos_mask = mGeneration() == 1 ? 3u : 7u;
        for (uint32_t h = 0; h < 2; ++h) {
            // Only halves whose enable bit 8h+7 is set are decoded. Their TOS is read with the
            // same generation mask the encoder used.
            if ((v & 1u << (8 * h + 7)) == 0) continue;
            mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
            const bool taken = half.ts16 != MCTRL_OTGB_TS16_DISABLED;
            half.src = MCTRL_OTGB_SRC_INT;
            half.instance = 0;
            if (taken) {
                half.ts16 = MCTRL_OTGB_TS16_COMPLEX;
            } else {
                half.ts16 = MCTRL_OTGB_TS16_INT_SP;
                half.param.num_param = 1;
                half.param.a1g2g.int_sp.tos = (v >> (8 * h)) & tos_mask;
            }
        }
    }
}

void CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_SMU(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_SMU_OCS, 3, 2, MCTRL_OTGB_SRC_SMU, &tgs))
        half->ts16 = tgs == 1 ? MCTRL_OTGB_TS16_SMU_SMU : MCTRL_OTGB_TS16_COMPLEX;
}

void CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_PMS(mctrl_otgb_ctrl_st* oc) const
{
    // The first generation, or an OTSS never written, yields no PMS half. The OTSC registers are
    // then ignored as well.
    if (mGeneration() == 1 || !mSocRegValid[RS_SOC_PMS_OTSS]) return;
    const uint32_t otss = mSocReg[RS_SOC_PMS_OTSS];
    const uint32_t otsc0 = mSocReg[RS_SOC_PMS_OTSC0];
    const uint32_t otsc1 = mSocReg[RS_SOC_PMS_OTSC1];
    for (uint32_t h = 0; h < 2; ++h) {
        // The 4-bit code of each half sits at bit 8h, matching the OR done in mSetOtgbCtrl_PMS.
        const uint32_t f = (otss >> (8 * h)) & 0xF;
        if (f == 0) continue;
        mctrl_otgb16_ctrl_st& half = oc->otgb16[h];
        half.src = MCTRL_OTGB_SRC_PMS;
        half.instance = 0;
        if (f == 1) {
            half.ts16 = MCTRL_OTGB_TS16_PMS_ADCMON;
            half.param.num_param = 2;
            half.param.a1g2g.pms_adcmon.lam = (otsc0 >> (16 * h)) & 0xF;
            half.param.a1g2g.pms_adcmon.ham = (otsc0 >> (16 * h + 8)) & 0xF;
        } else if (f == 2) {
            half.ts16 = MCTRL_OTGB_TS16_PMS_EVRCON;
            half.param.num_param = 3;
            half.param.a1g2g.pms_evrcon.ec = (otsc1 >> (8 * h)) & 0xF;
            half.param.a1g2g.pms_evrcon.dmonad = (otsc1 >> 16) & 0xFF;
            // smcdbg occupies the top byte and is shared by both halves. An EVRCON on each half
            // therefore reports the same value.
            half.param.a1g2g.pms_evrcon.smcdbg = otsc1 >> 24;
        } else {
            half.ts16 = MCTRL_OTGB_TS16_COMPLEX;
        }
    }
}

void CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_VADC(mctrl_otgb_ctrl_st* oc) const
{
    uint32_t tgs = 0;
    // Codes 1 and 2 map back to SSIGC and SSIGF, and any other returned code to COMPLEX.
    if (mctrl_otgb16_ctrl_st* half = mGetModuleHalf(oc, RS_SOC_EVADC_OCS, 3, 2, MCTRL_OTGB_SRC_ADC, &tgs))
        half->ts16 = tgs == 1   ? MCTRL_OTGB_TS16_VADC_SSIGC
                     : tgs == 2 ? MCTRL_OTGB_TS16_VADC_SSIGF
                                : MCTRL_OTGB_TS16_COMPLEX;
}

void CMcdsConfigOtgbA1g2g::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    // The output is zeroed first, so a half that no module decodes stays empty.
    std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
    mctrl_otgb_ctrl_st scratch;
    void (CMcdsConfigOtgbA1g2g::*const modules[])(mctrl_otgb_ctrl_st*) const = {
        &CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_DMA, &CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_INT,
        &CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_SMU, &CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_PMS,
        &CMcdsConfigOtgbA1g2g::mGetOtgbCtrl_VADC};
    for (auto module : modules) {
        // Scratch is zeroed before each module, so the "taken" tests in mGetOtgbCtrl_INT see only
        // what INT itself decoded, not what DMA put there.
        std::memset(&scratch, 0, sizeof(scratch));
        (this->*module)(&scratch);
        // Each module's result is merged into the output by mOtgbCtrlFusion. The merge happens
        // after every module, not once at the end.
        mOtgbCtrlFusion(&scratch, otgb_ctrl);
    }
    // Runs on the merged result, after all modules have contributed.
    mCacheSources(otgb_ctrl);
}

// ---------------------------------------------------------------------------
// Check of a control from outside
// ---------------------------------------------------------------------------

const char* CMcdsConfigOtgbA1g2g::check_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl, uint32_t device_type)
{
    // The buffer is shared by every call, so a returned message is overwritten by the next failing
    // check.
    static char text[128];
    if (otgb_ctrl == nullptr) return "No trigger-bus control given";
    // A separate object set up for device_type is used, so the check never touches the image of
    // the object being configured.
    CMcdsConfigOtgbA1g2g scratch;
    scratch.init(device_type);
    for (uint32_t h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& half = otgb_ctrl->otgb16[h];
        // The generation comes from the scratch object after init, so PMS is judged by the device
        // being checked.
        if (!tsEncodable(half.src, half.ts16, scratch.mGeneration())) {
            std::snprintf(text, sizeof(text), "Trigger set %u not supported for trigger-bus source %u",
                          static_cast<unsigned>(half.ts16), static_cast<unsigned>(half.src));
            return text;
        }
    }
    // The control is encoded for real. Every register it marks valid must then resolve to an
    // address for the loaded device, or its name is reported.
    scratch.set_otgb_ctrl(otgb_ctrl);
    for (uint16_t sel = 0; sel < RS_SOC_REG_NUM; ++sel) {
        if (scratch.mSocRegValid[sel] && scratch.mGetAddr(sel) == 0) {
            std::snprintf(text, sizeof(text), "Trigger-bus register %s not known for this device", mSocRegName[sel]);
            return text;
        }
    }
    // Null means the control passed both the encoding test and the address test.
    return nullptr;
}
