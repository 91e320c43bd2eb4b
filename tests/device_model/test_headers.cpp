// The library headers seen from C and from C++ describe the same records.
#include <gtest/gtest.h>

#include <cstddef>

#include "mcds_control.h"
#include "mcds_kvx_devices_tools.h"
#include "orvo_lib.h"
#include "orvo_lib_decoder.h"

// Both functions have C linkage and are built from the same headers compiled as C. The index
// selects one measurement, so the C side must answer index i with the same record size or field
// offset as item i of the cpp array below.
extern "C" size_t orvo_c_layout(int what);
extern "C" unsigned long orvo_c_constant(int what);

TEST(Headers, CAndCppAgreeOnRecords) {
    // Each entry is a size or offset as the C++ compiler lays it out. Inserting, removing or
    // reordering an entry here needs the same change on the C side, because items are matched by
    // position only.
    const size_t cpp[] = {sizeof(orvo_version_st),
                          sizeof(mcds_device_des_t),
                          offsetof(mcds_device_des_t, mcds_version),
                          offsetof(mcds_device_des_t, addr_olda_end),
                          sizeof(mctrl_data_range_st),
                          offsetof(mctrl_data_range_st, mask),
                          sizeof(mctrl_otgb_ctrl_st),
                          offsetof(mctrl_otgb16_ctrl_st, ts16),
                          offsetof(mctrl_otgb16_ctrl_st, param),
                          sizeof(mctrl_trg_delay_ctrl_st),
                          sizeof(mctrl_recbuf_ctrl_st),
                          sizeof(mctrl_stdsw_task_st),
                          sizeof(mctrl_opoint_matrix_st),
                          sizeof(orvo_return_et),
                          sizeof(mctrl_otgb_ts16_et),
                          sizeof(quenta_device_callback_st),
                          offsetof(quenta_device_callback_st, read_block),
                          sizeof(quenta_error_counter_st),
                          sizeof(quenta_trace_marker_st),
                          sizeof(quenta_decoding_mode_et),
                          sizeof(quenta_msg_st),
                          offsetof(quenta_msg_st, msg_type),
                          offsetof(quenta_msg_st, mt_ptu.mstp_sequence.last),
                          offsetof(quenta_msg_st, mt_otgb.otgb_src),
                          offsetof(quenta_trace_marker_st, mi_trigger_trace),
                          sizeof(quenta_flow_instr_type_et),
                          sizeof(quenta_msg_str_st),
                          offsetof(quenta_msg_str_st, tdr_msg_head),
                          sizeof(quenta_msg_str_option_et)};
    // The bound is the element count of cpp, so the C side must answer every index up to it.
    for (int i = 0; i < static_cast<int>(sizeof cpp / sizeof cpp[0]); ++i) {
        EXPECT_EQ(orvo_c_layout(i), cpp[i]) << "item " << i;
    }
    // Only equality between the two compilations is tested here; the numbers are copied as they
    // stand, and index k must keep meaning the same constant on both sides.
    EXPECT_EQ(orvo_c_constant(0), 0x80000000ul);
    EXPECT_EQ(orvo_c_constant(1), 0xC000ul);
    EXPECT_EQ(orvo_c_constant(2), 0x10205083ul);
    EXPECT_EQ(orvo_c_constant(3), 0xFFF0ul);
    EXPECT_EQ(orvo_c_constant(4), 240ul);
    EXPECT_EQ(orvo_c_constant(5), 9ul);
    EXPECT_EQ(orvo_c_constant(6), 175ul);
    EXPECT_EQ(orvo_c_constant(7), 1ul);
}

TEST(Headers, VersionRecordReadsAsOneWord) {
    orvo_version_st v;
    // The fields are written through the v member and read back through version32. 0x03040201 only
    // comes out with major in the lowest byte, minor in the next and patch in the upper 16 bits.
    v.v.major = 1;
    v.v.minor = 2;
    v.v.patch = 0x0304;
    EXPECT_EQ(v.version32, 0x03040201u);
    // These compile-time checks pin the aliases: each pair of return codes shares one value, and
    // the no-error string constant is a null pointer.
    static_assert(ORVO_RET_FUNCTION_FAILED == ORVO_RET_DEVICE_DATA);
    static_assert(ORVO_RET_ERROR_MCDSC_FILE == ORVO_RET_ERROR_JSON_FILE);
    static_assert(ORVO_RET_NO_ERROR_STR == nullptr);
}
