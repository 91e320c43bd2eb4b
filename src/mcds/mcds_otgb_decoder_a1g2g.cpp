// Trigger-bus comments of the first and second generation (full MCDS and miniMCDS).
#include <cstring>

#include "mcds_otgb_decoder.h"

namespace {

// A type of service the device does not have gets no name: its half shows the default text.
const char* tosName(const char* name)
{
    // A lookup result of "ERROR" counts as having no name.
    return name != nullptr && std::strcmp(name, "ERROR") != 0 ? name : nullptr;
}

}  // namespace

void CMcdsOtgbDecoderA1g2g::init(CMcdsConfigRegs* config_regs)
{
    // mReadConfig must run first, because mDeviceType and mOtgbCtrl used below come from it.
    mReadConfig(config_regs);
    mIsA1g = mkdt_check_if_a1g(mDeviceType);
    mNumCpu = config_regs != nullptr ? config_regs->get_num_cpu() : 0;
    for (int h = 0; h < 2; ++h) {
        mOtgb16Ts16SpAsr[h] = nullptr;
        if (mOtgbCtrl.otgb16[h].ts16 != MCTRL_OTGB_TS16_INT_SP) continue;
        const uint32_t tos = mOtgbCtrl.otgb16[h].param.a1g2g.int_sp.tos;
        // Names are looked up once here rather than for each message. The first generation's
        // lookup also takes the device type; the second generation's takes only the type of
        // service.
        mOtgb16Ts16SpAsr[h] = tosName(mIsA1g ? mctrl_otgb_get_tos_string_a1g(mDeviceType, tos)
                                             : mctrl_otgb_get_tos_string_a2g(tos));
    }
}

void CMcdsOtgbDecoderA1g2g::get_otgb_trace_comment(const mcds_msg_st* msg, char* comment)
{
    mComment(msg, comment, [this](Writer& w, unsigned h, uint32_t d) { return mHalfText(w, h, d); });
}

bool CMcdsOtgbDecoderA1g2g::mHalfText(Writer& w, unsigned h, uint32_t d) const
{
    switch (mOtgbCtrl.otgb16[h].src) {
    case MCTRL_OTGB_SRC_INT: return mIntText(w, h, d);
    // A flag bound of 8 leaves room for each 6-character error flag.
    case MCTRL_OTGB_SRC_DMA: return mDmaText(w, mOtgbCtrl.otgb16[h].ts16, d, 8);
    case MCTRL_OTGB_SRC_SMU:
    case MCTRL_OTGB_SRC_PMS:
    case MCTRL_OTGB_SRC_ADC: return mSmuPmsAdcText(w, h, d);
    default: return false;
    }
}

bool CMcdsOtgbDecoderA1g2g::mIntText(Writer& w, unsigned h, uint32_t d) const
{
    const mctrl_otgb16_ctrl_st& half = mOtgbCtrl.otgb16[h];
    switch (half.ts16) {
    case MCTRL_OTGB_TS16_INT_SSI:
        w.separator();
        if (d == 0) {
            w.put(32, "INT_TS16_SSI none");
            return true;
        }
        w.put(32, "INT_TS16_SSI");
        // Bit 0 is SPB. Bit 1 is SRI on the first generation and BBB on the second.
        if (d & 1) w.put(32, " SPB");
        if (d & 2) w.put(32, mIsA1g ? " SRI" : " BBB");
        return true;
    case MCTRL_OTGB_TS16_INT_SP: {
        const char* tos = mOtgb16Ts16SpAsr[h];
        // With no name for the type of service, this half keeps the default text.
        if (tos == nullptr) return false;
        w.separator();
        if (d == 0) w.put(32, "INT_TS16_SP none");
        else if (d & 0x8000) w.piece(64).put("INT_TS16_SP ").put(tos, 8).put('=').dec(d & 0xFFF).put(" SIP");
        else w.piece(64).put("INT_TS16_SP ").put(tos, 8).put('=').dec(d & 0xFFF);
        return true;
    }
    case MCTRL_OTGB_TS16_INT_IS: {
        // An 8-bit set: the upper byte is not defined.
        d &= 0xFF;
        const mctrl_otgb_param_int_is_st& p = half.param.a1g2g.int_is;
        w.separator();
        if (d == 0) {
            w.put(32, "INT_TS8_IS none");
            return true;
        }
        w.put(32, "INT_TS8_IS");
        if (d & 0x01) w.put(32, " AIL");
        // Each bit prints the interrupt number configured for it in p, not its own bit position.
        if (d & 0x02) w.piece(32).put(" SIL").dec(p.mirq);
        if (d & 0x04) w.piece(32).put(" SI").dec(p.irq0);
        if (d & 0x08) w.piece(32).put(" SI").dec(p.irq1);
        if (d & 0x10) w.piece(32).put(" SI").dec(p.irq2);
        if (d & 0x20) w.piece(32).put(" SI").dec(p.irq3);
        return true;
    }
    case MCTRL_OTGB_TS16_INT_SPA:
        d &= 0xFF;
        w.separator();
        if (d == 0) {
            w.put(32, "INT_TS8_SPA none");
            return true;
        }
        w.put(32, "INT_TS8_SPA");
        // On the second generation the bits are printed in the table's order, not in bit order: d
        // = 0x83 gives "INT_TS8_SPA DMA PDMA CPU0".
        if (!mIsA1g) {
            static const struct {
                uint32_t bit;
                const char* name;
            } order[] = {{1, " DMA"},  {7, " PDMA"}, {0, " CPU0"}, {2, " CPU1"},
                         {3, " CPU2"}, {4, " CPU3"}, {5, " CPU4"}, {6, " CPU5"}};
            for (const auto& o : order)
                if (d & (1u << o.bit)) w.put(32, o.name);
        } else {
            // The service providers after the CPUs are numbered by the device's CPU count.
            if (d & 0x01) w.put(32, " AIL");
            if (d & 0x02) w.put(32, " CPU0");
            // With one CPU, bit 2 is DMA; with two CPUs, bit 3 is. Example: mNumCpu 1 and d = 0x06
            // give " CPU0 DMA".
            if (d & 0x04) w.put(32, mNumCpu == 1 ? " DMA" : " CPU1");
            if (d & 0x08) w.put(32, mNumCpu == 2 ? " DMA" : " CPU2");
            if (d & 0x10) w.put(32, " DMA");
        }
        return true;
    default:
        return false;
    }
}

bool CMcdsOtgbDecoderA1g2g::mSmuPmsAdcText(Writer& w, unsigned h, uint32_t d) const
{
    switch (mOtgbCtrl.otgb16[h].ts16) {
    case MCTRL_OTGB_TS16_SMU_SMU:
        // Each set is decoded only when the half's source matches it; otherwise false leaves the
        // default text.
        if (mOtgbCtrl.otgb16[h].src != MCTRL_OTGB_SRC_SMU) return false;
        w.separator();
        // Bit 0 clear means no alarm, and d equal to exactly 1 is AA.
        if ((d & 1) == 0) {
            w.put(32, "SMU_TS16 none");
        } else if (d == 1) {
            w.put(32, "SMU_TS16 AA");
        } else {
            w.put(32, "SMU_TS16");
            // The group is in bits 4 to 6, the index in bits 2 to 3, and the alarms in bits 8 to
            // 15, numbered index*8 + a. d = 0x0315 gives group 1 and index 1: " ALM1[8] ALM1[9]".
            const uint32_t group = (d >> 4) & 0x7, index = (d >> 2) & 0x3;
            for (uint32_t a = 0; a < 8; ++a)
                if (d & (0x100u << a)) w.piece(32).put(" ALM").dec(group).put('[').dec(index * 8 + a).put(']');
        }
        return true;
    case MCTRL_OTGB_TS16_PMS_ADCMON:
        if (mOtgbCtrl.otgb16[h].src != MCTRL_OTGB_SRC_PMS) return false;
        w.separator();
        // SG1 is the upper byte of the data and SG0 the lower byte.
        w.piece(32).put("PMS_TS16_ADCMON SG1 ").dec(d >> 8).put(" SG0 ").dec(d & 0xFF);
        return true;
    case MCTRL_OTGB_TS16_PMS_EVRCON:
        if (mOtgbCtrl.otgb16[h].src != MCTRL_OTGB_SRC_PMS) return false;
        w.separator();
        w.piece(32).put("PMS_TS16_EVRCON ").dec(d);
        return true;
    case MCTRL_OTGB_TS16_VADC_SSIGC:
    case MCTRL_OTGB_TS16_VADC_SSIGF: {
        if (mOtgbCtrl.otgb16[h].src != MCTRL_OTGB_SRC_ADC) return false;
        const bool ssigc = mOtgbCtrl.otgb16[h].ts16 == MCTRL_OTGB_TS16_VADC_SSIGC;
        w.separator();
        w.put(32, ssigc ? "ADC_TS16_SSIGC" : "ADC_TS16_SSIGF");
        // SSIGC lists bits 0 to 11 and SSIGF bits 0 to 7, each set bit shown as its number.
        const unsigned bits = ssigc ? 12 : 8;
        for (unsigned i = 0; i < bits; ++i)
            if (d & (1u << i)) w.piece(32).put(' ').dec(i);
        return true;
    }
    default:
        return false;
    }
}
