# RC1 back-end on the core it shares with the third generation, and the RC1 variant of
# the trigger-bus part (both libraries: the decoder rebuilds configurations from records).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_regs_rc1.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_config_otgb_rc1.cpp
)
