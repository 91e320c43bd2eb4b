// Trigger-bus comments of RC1: only disabled and COMPLEX halves get a (default) text.
#include "mcds_otgb_decoder.h"

void CMcdsOtgbDecoderRc1::init(CMcdsConfigRegs* config_regs) { mReadConfig(config_regs); }

void CMcdsOtgbDecoderRc1::get_otgb_trace_comment(const mcds_msg_st* msg, char* comment)
{
    mComment(msg, comment, [](Writer& w, unsigned, uint32_t) {
        w.separator();
        return true;
    });
}
