# miniMCDS back-end and the trigger-bus part of the first and second generation (both
# libraries), and the configurator's trigger-bus functions (libpelra only).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_otgb_core.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_otgb_a1g2g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_mm.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_mm_ob.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_mm_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_mm_recbuf.cpp
)
list(APPEND ORVO_PELRA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_configurator_otgb.cpp
)
