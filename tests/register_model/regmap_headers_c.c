/* The register-map headers compile as C; the test calls this through the exported names. */
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "mcds/mcds_regs_a1g2g_mm.h"
#include "mcds/mcds_regs_a3g.h"

_Static_assert(RS_MCDS_REG_NUM == 863 && RS_MINIMCDS_REG_NUM == 124 && RS_TM_REG_NUM == 1425, "map sizes");

/* Selector of the last register of each map, seen from C. */
unsigned regmap_c_last_selectors(void) {
    mcds_reg_mod_sel_et a = RS_MCDS_TCZIPRNG5;
    _mm_reg_mod_sel_et b = RS_MINIMCDS_TCXIPRNG1;
    mcdsxp_reg_mod_sel_et c = RS_TM_T_RSTSTAT;
    return (unsigned)a + (unsigned)b + (unsigned)c;
}
