# Analysis passes of the high-level decoder, one file per pass (called by analyze in the
# order of mcds_hl_decoder_analyze.cpp).
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_time.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_flow.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_isr_csa.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_stack.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_smart.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_pass_marker.cpp)
