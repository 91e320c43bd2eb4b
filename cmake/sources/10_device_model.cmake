# Device and register model: control vocabulary, device descriptors and identification.
list(APPEND ORVO_COMMON_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_control_devices.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_control_texts.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_control_opoints.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_control_comp.cpp)
