# Device and register model: MCDS register maps, address ranges, chip register names.
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_regs_a1g2g_mcds.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_regs_a1g2g_mm.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_regs_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_device_addr_range_des.cpp
  ${PROJECT_SOURCE_DIR}/src/generated/reg_name.cpp)

# Device data tables, generated at build time from data/ into the build tree.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "python3 is needed to generate the device data tables (apt-get install python3)")
endif()
set(ORVO_DEVICE_DATA_OUT ${PROJECT_BINARY_DIR}/generated/device_data)

set(_orvo_rn_outputs ${ORVO_DEVICE_DATA_OUT}/reg_name_names.cpp)
foreach(s tc22x tc23x tc26xb tc27xd tc29xb tc33x tc33xext tc35x tc36x tc37x tc37xext tc38x tc39x
          tc3ex tc49aa tc49x tc4dx)
  list(APPEND _orvo_rn_outputs ${ORVO_DEVICE_DATA_OUT}/reg_name_${s}.cpp)
endforeach()
file(GLOB _orvo_rn_csv CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/regnames/*.csv)
add_custom_command(
  OUTPUT ${_orvo_rn_outputs}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_reg_names.py
          ${PROJECT_SOURCE_DIR}/data/regnames ${ORVO_DEVICE_DATA_OUT}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_reg_names.py ${_orvo_rn_csv}
  COMMENT "Generating the chip register-name tables"
  VERBATIM)

file(GLOB _orvo_ar_csv CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/addrranges/mdar_*.csv)
add_custom_command(
  OUTPUT ${ORVO_DEVICE_DATA_OUT}/mdar_tables.cpp
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_addr_ranges.py
          ${PROJECT_SOURCE_DIR}/data/addrranges ${ORVO_DEVICE_DATA_OUT}/mdar_tables.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_addr_ranges.py ${_orvo_ar_csv}
  COMMENT "Generating the address-range tables"
  VERBATIM)

list(APPEND ORVO_COMMON_SOURCES ${_orvo_rn_outputs} ${ORVO_DEVICE_DATA_OUT}/mdar_tables.cpp)
