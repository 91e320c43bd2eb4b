/*
 * Message decoder of the TC49aa A-step (device type 0x1021E083): the
 * third-generation decoder with the second generation's message lengths, a
 * 15-bit status message and its own sideband widths per bus master.
 */
#ifndef ORVO_MCDS_DECODER_A3G_TC49A_H
#define ORVO_MCDS_DECODER_A3G_TC49A_H

#include "mcds_decoder_a3g.h"

class CMcdsDecoderA3gTc49a : public CMcdsDecoderA3g {
public:
    CMcdsDecoderA3gTc49a();
    ~CMcdsDecoderA3gTc49a() override;
};

#endif /* ORVO_MCDS_DECODER_A3G_TC49A_H */
