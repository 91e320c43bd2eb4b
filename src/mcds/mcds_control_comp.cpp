// Comparator and task texts.
#include "mcds_control.h"

#include <cstring>

ORVO_API void mctrl_data_comp_string_printf(char* cs, uint8_t, const mctrl_data_range_st*, uint8_t str_len, uint8_t) {
    if (cs != nullptr && str_len > 0) cs[0] = '\0';
}
ORVO_API void mctrl_data_comp_string_scanf(const char*, uint8_t, mctrl_data_range_st* dr) {
    if (dr != nullptr) std::memset(dr, 0, sizeof(*dr));
}
ORVO_API bool mctrl_stdsw_task_string_scanf(const char*, mctrl_stdsw_task_st* task) {
    if (task != nullptr) std::memset(task, 0, sizeof(*task));
    return false;
}
ORVO_API void mctrl_data_comp_string_test(void) {}
