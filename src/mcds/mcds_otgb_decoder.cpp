// Trigger-bus comments: what every generation's commentator shares.
#include "mcds_otgb_decoder.h"

void CMcdsOtgbDecoder::mReadConfig(CMcdsConfigRegs* config_regs)
{
    // A null model leaves both halves zeroed and the device type 0.
    mMcr = config_regs;
    mOtgbCtrl = {};
    mDeviceType = 0;
    if (config_regs != nullptr) {
        mDeviceType = config_regs->get_device_type();
        config_regs->get_otgb_ctrl(&mOtgbCtrl);
    }
    // If either half is configured, a disabled half with zero data adds no default text;
    // mDefaultText tests this.
    mOtgb01IsConfigured = mOtgbCtrl.otgb16[0].ts16 != MCTRL_OTGB_TS16_DISABLED ||
                          mOtgbCtrl.otgb16[1].ts16 != MCTRL_OTGB_TS16_DISABLED;
}

void CMcdsOtgbDecoder::mDefaultText(Writer& w, unsigned h, uint32_t d, bool disabled) const
{
    w.separator();
    // Example: on a bus whose half 0 has a trigger set, a disabled half 1 with data 0 adds no
    // text.
    if (disabled && mOtgb01IsConfigured && d == 0) return;
    w.piece(32).put("OTGB").dec(h).put(' ').hex(d, 4);
}

bool CMcdsOtgbDecoder::mDmaText(Writer& w, mctrl_otgb_ts16_et ts16, uint32_t d, size_t flag_bound)
{
    switch (ts16) {
    case MCTRL_OTGB_TS16_DMA_PF: {
        // ME0 is valid with bit 7 and its channel is in bits 0 to 5; ME1 is valid with bit 15 and
        // its channel is in bits 8 to 13. d = 0x8385 gives "ME0=5 ME1=3".
        const bool me0 = (d & 0x0080) != 0, me1 = (d & 0x8000) != 0;
        w.separator();
        if (me0 && me1) w.piece(32).put("DMA_TS16_PF ME0=").dec(d & 0x3F).put(" ME1=").dec((d >> 8) & 0x3F);
        else if (me0) w.piece(32).put("DMA_TS16_PF ME0=").dec(d & 0x3F);
        else if (me1) w.piece(32).put("DMA_TS16_PF ME1=").dec((d >> 8) & 0x3F);
        else w.put(32, "DMA_TS16_PF none");
        return true;
    }
    case MCTRL_OTGB_TS16_DMA_ERR:
        w.separator();
        // The error flags are bits 12 to 15. When none is set, the LEC in bits 0 to 5 is not
        // shown.
        if ((d & 0xF000) == 0) {
            w.put(32, "DMA_TS16_ERR none");
            return true;
        }
        w.piece(32).put("DMA_TS16_ERR LEC=").dec(d & 0x3F);
        if (d & 0x1000) w.put(flag_bound, " ME0SE");
        if (d & 0x2000) w.put(flag_bound, " ME0DE");
        if (d & 0x4000) w.put(flag_bound, " ME1SE");
        if (d & 0x8000) w.put(flag_bound, " ME1DE");
        return true;
    case MCTRL_OTGB_TS16_DMA_C15:
    case MCTRL_OTGB_TS16_DMA_C31:
    case MCTRL_OTGB_TS16_DMA_C47:
    case MCTRL_OTGB_TS16_DMA_C63:
    case MCTRL_OTGB_TS16_DMA_C79:
    case MCTRL_OTGB_TS16_DMA_C95:
    case MCTRL_OTGB_TS16_DMA_C111:
    case MCTRL_OTGB_TS16_DMA_C127: {
        // The eight C sets are treated as consecutive enumerators. DMA_C31 gives top 31, so data
        // bit 3 names channel C19.
        const unsigned top = 15 + 16 * (static_cast<unsigned>(ts16) - MCTRL_OTGB_TS16_DMA_C15);
        w.separator();
        if (d == 0) {
            w.piece(32).put("DMA_TS16_C").dec(top).put(" none");
            return true;
        }
        w.piece(32).put("DMA_TS16_C").dec(top);
        for (int i = 15; i >= 0; --i)
            if (d & (1u << i)) w.piece(32).put(" C").dec(top - 15 + static_cast<unsigned>(i));
        return true;
    }
    default:
        // Returning false makes the caller write the default text.
        return false;
    }
}
