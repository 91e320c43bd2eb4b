// RC1 back-end of the configuration model (RC1B3, MCDS version 0x600): the shared
// third-generation core with the RC1 device list and what RC1 does otherwise: registers
// of the absent instance are stored (the generic pass never writes them), no consistency
// check before a sequence, no silicon workaround, no CBS block for the trigger bus,
// 16/32 KB trace buffers, no SPB block, and a PQ_ONLY data trace qualified by virtual
// machine 0 and protection set 0. Created only from stored configurations (records and
// files); pelra_init does not select it.
#pragma once

#include "mcds_config_regs_a3grc1.h"

class CMcdsConfigRegsRc1 : public CMcdsConfigRegsA3gRc1 {
public:
    CMcdsConfigRegsRc1() = default;
    ~CMcdsConfigRegsRc1() override = default;

    uint32_t get_num_bob_spb() override { return 0; }

protected:
    bool mDeviceAccepted(uint32_t family) const override;
    bool mAbsentInstanceRefused() const override { return false; }
    bool mCheckRegConsistency() const override { return true; }
    uint32_t mGetRecBufSizeKb() const override;
    bool mOtgbNeedsCbs() const override { return false; }
    void mPqOnlyQuali(pelra_dtu_ctrl_tq_st* tq) const override;
};
