# Trace settings: the encoders every generation shares (mcds_config_regs_trace_*, one file
# per concern), the first- and second-generation models (both libraries) and the
# configurator functions that carry them (libpelra only).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_range.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_checks.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_actions.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_quali.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_quali_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_data_trig.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_program.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_trace_stdsw.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g2g_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a1g_ptu.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_a2g_ptu.cpp
)
list(APPEND ORVO_PELRA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_configurator_settings.cpp
)
