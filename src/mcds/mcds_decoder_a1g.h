/* First-generation message decoder (full MCDS 0x310 and miniMCDS 0x320). */
#ifndef ORVO_MCDS_DECODER_A1G_H
#define ORVO_MCDS_DECODER_A1G_H

#include "mcds_decoder.h"

class CMcdsDecoderA1g : public CMcdsDecoder {
public:
    CMcdsDecoderA1g();
    ~CMcdsDecoderA1g() override;

    /* Symbol lengths of the stream syntax in bits, by header nibble (0: no message
     * of that form). The fast finder walks the stream with the same table. */
    static constexpr uint8_t SymlengthTable[16] = {0, 0, 12, 16, 20, 24, 32, 40, 44, 52, 64, 76, 88, 108, 0, 0};

    void mInit() override;
    bool mIsCidOfPtu(uint16_t cid) override;

    /* Observation-point slots (read access for the tests). */
    mctrl_opoint_et pob_opoint(unsigned slot) const { return mSmtOpointPOB[slot & 1]; }
    mctrl_opoint_et sri1_opoint() const { return mSmtOpointSRI1; }
    mctrl_opoint_et sri2_opoint() const { return mSmtOpointSRI2; }

protected:
    void mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) override;

    uint32_t mRvMcdsMux;
    mctrl_opoint_et mSmtOpointPOB[2];
    mctrl_opoint_et mSmtOpointSRI1;
    mctrl_opoint_et mSmtOpointSRI2;
};

#endif /* ORVO_MCDS_DECODER_A1G_H */
