# Device and register model: control vocabulary, device descriptors and identification.
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_control_devices.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_control_texts.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_control_opoints.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_control_comp.cpp)
