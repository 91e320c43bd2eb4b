// Third-generation back-end of the configuration model (TC4xx, MCDS version 0x500): the
// shared third-generation core with the device list of the TC4xx parts, absent-instance
// registers refused, the consistency check before a sequence, the TC4Dx A-step
// time-stamp workaround, the SPB block of the TC49aa A-step, 16/32/48 KB trace buffers
// and the CBS block for a trigger bus in use.
#pragma once

#include "mcds_config_regs_a3grc1.h"

class CMcdsConfigRegsA3g : public CMcdsConfigRegsA3gRc1 {
public:
    CMcdsConfigRegsA3g() = default;
    ~CMcdsConfigRegsA3g() override = default;

    uint32_t get_num_bob_spb() override;
    // Status trace of the SPB block: none to set; answers DISABLED.
    void get_bob_spb_dcu(mctrl_dienc_et* dienc_status_trace) override;
    void set_bob_spb_dcu(mctrl_dienc_et dienc_status_trace) override;

    // The TC4Dx A-step workaround for time stamps (public for tests).
    void mTC4dBugWorkarounds(orvo_crsv_et crsv);

protected:
    bool mDeviceAccepted(uint32_t family) const override;
    bool mAbsentInstanceRefused() const override { return true; }
    bool mCheckRegConsistency() const override;
    void mApplyWorkarounds(orvo_crsv_et crsv) override { mTC4dBugWorkarounds(crsv); }
    uint32_t mGetRecBufSizeKb() const override;
    bool mOtgbNeedsCbs() const override { return true; }
    void mPqOnlyQuali(pelra_dtu_ctrl_tq_st* tq) const override;
};
