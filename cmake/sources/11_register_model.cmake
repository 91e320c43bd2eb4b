# Device and register model: MCDS register maps, address ranges, chip register names.
list(APPEND ORVO_COMMON_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_regs_a1g2g_mcds.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_regs_a1g2g_mm.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_regs_a3g.cpp)
