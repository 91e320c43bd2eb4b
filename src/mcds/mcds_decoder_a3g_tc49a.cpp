/* Message decoder of the TC49aa A-step. */
#include "mcds_decoder_a3g_tc49a.h"

CMcdsDecoderA3gTc49a::CMcdsDecoderA3gTc49a() : CMcdsDecoderA3g(VARIANT_TC49A) {}

CMcdsDecoderA3gTc49a::~CMcdsDecoderA3gTc49a() {}

void CMcdsDecoderA3gTc49a::mAdaptSidebandValidToMaster(mcds_msg_st* msg) {
    if (msg->sideband_valid != 19) return; /* only the 19-bit data trace sideband names a master */
    const unsigned master = (msg->sideband >> 1) & 0x1F;
    static const uint8_t kValid[32] = {
        19, 19, 19, 19, 19, 19, 19, 0,  /* 0..7 */
        19, 19, 0,  0,  13, 13, 13, 13, /* 8..15 */
        0,  0,  0,  0,  13, 0,  0,  0,  /* 16..23 */
        0,  13, 13, 13, 0,  13, 13, 0}; /* 24..31 */
    msg->sideband_valid = kValid[master];
    /* Trace that names a master without sideband is not accepted when the
     * caller allows no syntax errors. */
    if (msg->sideband_valid == 0 && !mSyntaxErrorsAllowed) mSyntaxError = true;
}
