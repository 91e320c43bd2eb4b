/* The library headers compiled as C: the layout checks of the headers run
 * at compile time, and the sizes and offsets seen from C are handed to the
 * C++ test, which compares them with its own view. */
#include <stddef.h>

#include "mcds_control.h"
#include "mcds_kvx_devices_tools.h"
#include "orvo_lib.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_decoder.h"

/* Compilation stops here if C lays these enumeration types out at other than one and two bytes. A
   size mismatch with the C++ view is then caught before any test runs. */
_Static_assert(sizeof(mctrl_opoint_et) == 1, "8-bit observation point in C");
_Static_assert(sizeof(mctrl_busma_et) == 2, "16-bit bus master in C");

/* Each selector returns one size or offset as the C compiler computes it, and the C++ test asks
   with the same numbers. Existing case numbers must therefore keep their meaning, and new entries
   belong at the end. Unknown selectors return 0. */
size_t orvo_c_layout(int what) {
    switch (what) {
        case 0: return sizeof(orvo_version_st);
        case 1: return sizeof(mcds_device_des_t);
        case 2: return offsetof(mcds_device_des_t, mcds_version);
        case 3: return offsetof(mcds_device_des_t, addr_olda_end);
        /* offsetof takes a member path here, so the result is measured from the start of the whole
           quenta_msg_st, not from the inner union member. */
        case 4: return sizeof(mctrl_data_range_st);
        case 5: return offsetof(mctrl_data_range_st, mask);
        case 6: return sizeof(mctrl_otgb_ctrl_st);
        case 7: return offsetof(mctrl_otgb16_ctrl_st, ts16);
        case 8: return offsetof(mctrl_otgb16_ctrl_st, param);
        case 9: return sizeof(mctrl_trg_delay_ctrl_st);
        case 10: return sizeof(mctrl_recbuf_ctrl_st);
        case 11: return sizeof(mctrl_stdsw_task_st);
        case 12: return sizeof(mctrl_opoint_matrix_st);
        case 13: return sizeof(orvo_return_et);
        case 14: return sizeof(mctrl_otgb_ts16_et);
        case 15: return sizeof(quenta_device_callback_st);
        case 16: return offsetof(quenta_device_callback_st, read_block);
        case 17: return sizeof(quenta_error_counter_st);
        case 18: return sizeof(quenta_trace_marker_st);
        case 19: return sizeof(quenta_decoding_mode_et);
        case 20: return sizeof(quenta_msg_st);
        case 21: return offsetof(quenta_msg_st, msg_type);
        case 22: return offsetof(quenta_msg_st, mt_ptu.mstp_sequence.last);
        case 23: return offsetof(quenta_msg_st, mt_otgb.otgb_src);
        case 24: return offsetof(quenta_trace_marker_st, mi_trigger_trace);
        case 25: return sizeof(quenta_flow_instr_type_et);
        case 26: return sizeof(quenta_msg_str_st);
        case 27: return offsetof(quenta_msg_str_st, tdr_msg_head);
        case 28: return sizeof(quenta_msg_str_option_et);
        default: return 0;
    }
}

/* Enumeration constants are usable as C values. */
unsigned long orvo_c_constant(int what) {
    /* Each selector yields one header constant as an unsigned long. Unknown selectors return 0. */
    switch (what) {
        /* Converting to uint32_t first keeps a negative enumerator, if this is one, at its 32-bit
           pattern instead of sign-extending it when unsigned long is 64 bits wide. */
        case 0: return (uint32_t)ORVO_RET_UNKNOWN_ERROR;
        case 1: return MCTRL_OTGB_TS16_COMPLEX;
        case 2: return MKDT_DEVICE_TYPE_TC39X_A;
        case 3: return MCDS_VERSION_MACONF_MASK;
        case 4: return QUENTA_DM_RAW;
        case 5: return QUENTA_FIT_RFH;
        case 6: return QUENTA_MSO_BSCMAT;
        /* Gives 1 only when the helper accepts the CFT-sample kind and rejects the sequence kind.
           The helper must therefore also be usable from C. */
        case 7: return mctrl_mstp_is_cft(MCTRL_MSTP_CFT_SAMPLE) && !mctrl_mstp_is_cft(MCTRL_MSTP_SEQUENCE);
        default: return 0;
    }
}
