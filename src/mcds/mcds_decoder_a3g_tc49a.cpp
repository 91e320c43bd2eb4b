/* Message decoder of the TC49aa A-step. */
#include "mcds_decoder_a3g_tc49a.h"

/* Sideband width of a data trace message by its bus master (sideband bits
 * 1..5); only the 19-bit data trace sideband names a master. */
static const uint8_t kSidebandValidOfMaster[32] = {
    19, 19, 19, 19, 19, 19, 19, 0,  /* 0..7 */
    19, 19, 0,  0,  13, 13, 13, 13, /* 8..15 */
    0,  0,  0,  0,  13, 0,  0,  0,  /* 16..23 */
    0,  13, 13, 13, 0,  13, 13, 0}; /* 24..31 */

CMcdsDecoderA3gTc49a::CMcdsDecoderA3gTc49a() : CMcdsDecoderA3g(VARIANT_TC49A) {
    mSidebandValidOfMaster = kSidebandValidOfMaster;
    /* A decoded message that names a master without sideband is not accepted
     * when the caller allows no syntax errors (error records, such as a
     * compressed message without reference, carry no usable master). */
    mMasterWithoutSidebandIsSyntax = true;
}

CMcdsDecoderA3gTc49a::~CMcdsDecoderA3gTc49a() {}
