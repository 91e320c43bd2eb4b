# Third-generation back-end on the core it shares with RC1, with its per-CPU trace part
# and trigger-bus part (both libraries: the decoder rebuilds configurations from records).
list(APPEND ORVO_COMMON_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_otgb_a3g.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_soc_a3g.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_seq.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_recbuf.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_ob.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_trace.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_ptu.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_derived.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_otgb.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_config_regs_a3g.cpp
)
