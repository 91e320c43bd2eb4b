// Stand-ins for the trigger texts of the configuration model until their source joins
// the build: weak, so the real definitions replace them as soon as they are linked.
#include "mcds_config_regs.h"

__attribute__((weak)) void CMcdsConfigRegs::mPrintCtrlTrigData(char* comment, const pelra_dtu_ctrl_trig_st*, uint8_t)
{
    comment[0] = '\0';
}

__attribute__((weak)) void CMcdsConfigRegs::mPrintCtrlTrigIp(char* comment, mctrl_statecdtn_et, const mctrl_addr_range_st*)
{
    comment[0] = '\0';
}
