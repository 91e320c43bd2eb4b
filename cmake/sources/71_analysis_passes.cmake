# Analysis passes of the high-level decoder, one file per pass (called by analyze in the
# order of mcds_hl_decoder_analyze.cpp).
list(APPEND ORVO_QUENTA_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_time.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_flow.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_isr_csa.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_stack.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_smart.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_pass_marker.cpp)
