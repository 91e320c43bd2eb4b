/* Second-generation message decoder (full MCDS 0x410 and miniMCDS 0x420). */
#ifndef ORVO_MCDS_DECODER_A2G_H
#define ORVO_MCDS_DECODER_A2G_H

#include "mcds_decoder.h"

class CMcdsDecoderA2g : public CMcdsDecoder {
public:
    CMcdsDecoderA2g();
    ~CMcdsDecoderA2g() override;

    /* Symbol lengths of the stream syntax in bits, by header nibble (0: no message
     * of that form). The fast finder walks the stream with the same table. */
    static constexpr uint8_t SymlengthTable[16] = {0, 0, 12, 16, 20, 24, 32, 40, 44, 56, 64, 76, 92, 112, 0, 0};

    void mInit() override;
    bool mIsCidOfPtu(uint16_t cid) override;

    /* CPU0..CPU5 unchanged, anything else DISABLED. */
    static mctrl_opoint_et mOpointPtufromOpointDtu(mctrl_opoint_et opoint);

    /* Observation-point slots (read access for the tests). */
    mctrl_opoint_et pob_opoint(unsigned slot) const { return mSmtOpointPOB[slot % 3]; }
    mctrl_opoint_et sri1_opoint() const { return mSmtOpointSRI1; }
    mctrl_opoint_et sri2_opoint() const { return mSmtOpointSRI2; }

protected:
    void mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) override;

    uint32_t mRvMcdsMux;
    uint32_t mRvMcdsMuxTcRc;
    mctrl_opoint_et mSmtOpointPOB[3];
    mctrl_opoint_et mSmtOpointSRI1;
    mctrl_opoint_et mSmtOpointSRI2;
};

#endif /* ORVO_MCDS_DECODER_A2G_H */
