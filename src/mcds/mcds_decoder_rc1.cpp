/* RC1 message decoder. */
#include "mcds_decoder_rc1.h"

CMcdsDecoderRc1::CMcdsDecoderRc1() : CMcdsDecoderA3g(VARIANT_RC1) {}

CMcdsDecoderRc1::~CMcdsDecoderRc1() {}
