/* RC1 message decoder: the third-generation decoder for MCDS version 0x600. */
#ifndef ORVO_MCDS_DECODER_RC1_H
#define ORVO_MCDS_DECODER_RC1_H

#include "mcds_decoder_a3g.h"

class CMcdsDecoderRc1 : public CMcdsDecoderA3g {
public:
    CMcdsDecoderRc1();
    ~CMcdsDecoderRc1() override;
};

#endif /* ORVO_MCDS_DECODER_RC1_H */
