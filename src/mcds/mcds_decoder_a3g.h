/*
 * Third-generation message decoder. RC1 (mcds_decoder_rc1.h) and the TC49aa
 * A-step (mcds_decoder_a3g_tc49a.h) use the same implementation.
 */
#ifndef ORVO_MCDS_DECODER_A3G_H
#define ORVO_MCDS_DECODER_A3G_H

#include "mcds_decoder.h"

class CMcdsDecoderA3g : public CMcdsDecoder {
public:
    CMcdsDecoderA3g();
    ~CMcdsDecoderA3g() override;

    /* Symbol lengths of the stream syntax in bits, by header nibble (0: no message
     * of that form). The fast finder walks the stream with the same table. */
    static constexpr uint8_t SymlengthTable[16] = {0, 0, 12, 16, 20, 24, 32, 40, 48, 60, 68, 80, 96, 112, 0, 0};

    void mInit() override;
    bool mIsCidOfPtu(uint16_t cid) override;

    /* Observation-point slots (read access for the tests). */
    mctrl_opoint_et pob_opoint(unsigned slot) const { return mSmtOpointPOB[slot & 3]; }
    mctrl_opoint_et pob_dtu_opoint(unsigned slot) const { return mSmtOpointPOBdtu[slot & 3]; }

protected:
    void mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) override;

    /* Variant of the shared implementation. */
    enum variant_et { VARIANT_A3G, VARIANT_RC1, VARIANT_TC49A };
    explicit CMcdsDecoderA3g(variant_et variant);

    uint32_t mRvMcdsMux;
    uint32_t mRvMcdsMuxTcRc;
    mctrl_opoint_et mSmtOpointPOB[4];
    mctrl_opoint_et mSmtOpointPOBdtu[4];
    variant_et mVariant;
};

#endif /* ORVO_MCDS_DECODER_A3G_H */
