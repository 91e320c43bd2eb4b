# Configuration model of the first and second generation (both libraries: the decoder
# rebuilds the configuration from records) and the configurator frame (libpelra only).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_seq.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_recbuf.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_ob.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_derived.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_otgb.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g2g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_seq.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_recbuf.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_ob.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_derived.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_otgb.cpp
)
list(APPEND ORVO_PELRA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_configurator.cpp
)
