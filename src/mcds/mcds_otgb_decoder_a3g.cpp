// Trigger-bus comments of the third generation.
#include <cstring>

#include "mcds_otgb_decoder.h"

void CMcdsOtgbDecoderA3g::init(CMcdsConfigRegs* config_regs)
{
    // This must run first, because the type-of-service names below read mOtgbCtrl.
    mReadConfig(config_regs);
    for (int h = 0; h < 2; ++h) {
        mOtgb16Ts16SpAsr[h] = nullptr;
        if (mOtgbCtrl.otgb16[h].ts16 != MCTRL_OTGB_TS16_INT_SP) continue;
        const char* name = mctrl_otgb_get_tos_string_a3g(mOtgbCtrl.otgb16[h].param.a3g.int_sp.tos);
        // A type of service without a name: its half shows the default text.
        mOtgb16Ts16SpAsr[h] = name != nullptr && std::strcmp(name, "ERROR") != 0 ? name : nullptr;
    }
}

void CMcdsOtgbDecoderA3g::get_otgb_trace_comment(const mcds_msg_st* msg, char* comment)
{
    mComment(msg, comment, [this](Writer& w, unsigned h, uint32_t d) { return mHalfText(w, h, d); });
}

bool CMcdsOtgbDecoderA3g::mHalfText(Writer& w, unsigned h, uint32_t d) const
{
    const mctrl_otgb16_ctrl_st& half = mOtgbCtrl.otgb16[h];
    switch (half.src) {
    case MCTRL_OTGB_SRC_INT: return mIntText(w, h, d);
    // A bound of 32 gives the error flags the same room as other pieces; the earlier generations
    // use 8.
    case MCTRL_OTGB_SRC_DMA: return mDmaText(w, half.ts16, d, 32);
    case MCTRL_OTGB_SRC_SMU: {
        // Only these three SMU sets have a text; any other SMU set returns false and gets the
        // default text.
        const char* name = half.ts16 == MCTRL_OTGB_TS16_SMU_SAFE0   ? "SMU_TS16_SAFE0"
                           : half.ts16 == MCTRL_OTGB_TS16_SMU_SAFE1 ? "SMU_TS16_SAFE1"
                           : half.ts16 == MCTRL_OTGB_TS16_SMU_CS    ? "SMU_TS16_CS"
                                                                    : nullptr;
        if (name == nullptr) return false;
        w.separator();
        if ((d & 1) == 0) {
            w.piece(32).put(name).put(" none");
        } else if (d == 1) {
            w.piece(32).put(name).put(" AA");
        } else {
            w.put(32, name);
            // CS takes the group from bits 3 to 5, and SAFE0 and SAFE1 from bits 1 to 5. The index
            // is bits 6 to 7 and the alarms bits 8 to 15. SAFE0 with d = 0x0145 gives group 2,
            // index 1 and bit 8: "SMU_TS16_SAFE0 ALM2[8]".
            const uint32_t group = half.ts16 == MCTRL_OTGB_TS16_SMU_CS ? (d >> 3) & 0x7 : (d >> 1) & 0x1F;
            const uint32_t index = (d >> 6) & 0x3;
            for (uint32_t a = 0; a < 8; ++a)
                if (d & (0x100u << a)) w.piece(32).put(" ALM").dec(group).put('[').dec(index * 8 + a).put(']');
        }
        return true;
    }
    case MCTRL_OTGB_SRC_PMS:
        // PMS and ADC halves show only the set's name; their data is not decoded.
        if (half.ts16 == MCTRL_OTGB_TS16_PMS_PMS) {
            w.separator();
            w.put(32, "PMS_TS16_PMS");
            return true;
        }
        if (half.ts16 == MCTRL_OTGB_TS16_PMS_EVRC) {
            w.separator();
            w.put(32, "PMS_TS16_EVRC");
            return true;
        }
        return false;
    case MCTRL_OTGB_SRC_ADC:
        w.separator();
        w.put(32, "ADC_TS16");
        return true;
    case MCTRL_OTGB_SRC_SBCU:
    case MCTRL_OTGB_SRC_CBCU:
        // Bus-control-unit events carry no text of their own.
        w.separator();
        return true;
    default:
        return false;
    }
}

bool CMcdsOtgbDecoderA3g::mIntText(Writer& w, unsigned h, uint32_t d) const
{
    const mctrl_otgb16_ctrl_st& half = mOtgbCtrl.otgb16[h];
    switch (half.ts16) {
    case MCTRL_OTGB_TS16_INT_SP: {
        const char* tos = mOtgb16Ts16SpAsr[h];
        if (tos == nullptr) return false;
        w.separator();
        // Bit 15 adds " AIL" to both non-zero forms.
        const char* ail = (d & 0x8000) ? " AIL" : "";
        if (d == 0) {
            w.put(32, "INT_TS16_SP none");
        } else if (d & 0x3) {
            // sp is a single piece written over two statements, with its room counted once. The
            // running offset moves only when sp is destroyed at the end of this case's block.
            Writer::Piece sp = w.piece(64);
            sp.put("INT_TS16_SP ").put(tos, 8).put('=').dec((d >> 4) & 0x3FF);
            sp.put((d & 2) ? " wait" : "").put((d & 1) ? " ack" : "").put(ail);
        } else {
            // Non-zero data with bits 0 and 1 both clear prints "=none".
            w.piece(64).put("INT_TS16_SP ").put(tos, 8).put("=none").put(ail);
        }
        return true;
    }
    case MCTRL_OTGB_TS16_INT_IS: {
        const mctrl_otgb_param_int_is_st& p = half.param.a3g.int_is;
        w.separator();
        if (d == 0) {
            w.put(32, "INT_TS16_IS none");
            return true;
        }
        w.put(32, "INT_TS16_IS");
        // Bits 0 to 3 print the configured interrupt numbers, bit 14 the configured mirq and bit
        // 15 AIL, each in a piece of at most 15 characters.
        if (d & 0x0001) w.piece(16).put(" SI").dec(p.irq0);
        if (d & 0x0002) w.piece(16).put(" SI").dec(p.irq1);
        if (d & 0x0004) w.piece(16).put(" SI").dec(p.irq2);
        if (d & 0x0008) w.piece(16).put(" SI").dec(p.irq3);
        if (d & 0x4000) w.piece(16).put(" SIL").dec(p.mirq);
        if (d & 0x8000) w.put(16, " AIL");
        return true;
    }
    case MCTRL_OTGB_TS16_INT_SPA: {
        w.separator();
        if (d == 0) {
            w.put(32, "INT_TS16_SPA none");
            return true;
        }
        // Service providers in the third generation's type-of-service numbering.
        static const char* const names[11] = {" CPU0", " CPU1", " CPU2",  " CPU3", " CPU4", " CPU5",
                                              " CPUcs", " DMA0", " DMA1", " GTM",  " PPU"};
        w.put(32, "INT_TS16_SPA");
        // Bits 0 to 10 each name the entry at that position in names: d = 0x8081 gives " CPU0 DMA0
        // AIL".
        for (unsigned i = 0; i < 11; ++i)
            if (d & (1u << i)) w.put(16, names[i]);
        if (d & 0x8000) w.put(16, " AIL");
        return true;
    }
    default:
        return false;
    }
}
