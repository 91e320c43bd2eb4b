# Third-generation back-end on the core it shares with RC1, with its per-CPU trace part
# and trigger-bus part (both libraries: the decoder rebuilds configurations from records).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_otgb_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_soc_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_seq.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_recbuf.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_ob.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_ptu.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_derived.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3grc1_otgb.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a3g.cpp
)
