# Configuration files: the ".mcdsc" text format and the ".mcds" head (both libraries).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_basic.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_lines.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_mcr.cpp)

# JSON configurations (libpelra only): the loader, its schema (turned into a header at build
# time) and the configurator's file functions. The validator is header-only (valijson, found
# by the top CMakeLists.txt).
list(APPEND ORVO_EXTRA_INCLUDE_DIRS ${ORVO_VALIJSON_INCLUDE_DIR})
set(ORVO_SCHEMA_HEADER ${PROJECT_BINARY_DIR}/generated/mcds_configuration_schema_text.h)
add_custom_command(
  OUTPUT ${ORVO_SCHEMA_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_text_header.py
          ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_configuration_schema.json ${ORVO_SCHEMA_HEADER}
          mcds_configuration_schema_text
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_text_header.py ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_configuration_schema.json
  COMMENT "Embedding the JSON configuration schema"
  VERBATIM)
list(APPEND ORVO_PELRA_SOURCES
  ${ORVO_SCHEMA_HEADER}
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_json_loader.cpp
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_configurator_files.cpp)
# g++ 12 at -O3 reports a std::string replace inlined from the validator's JSON-pointer code
# as an overlapping copy (-Wrestrict, a false report of that compiler); it is silenced for
# this one file only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_json_loader.cpp
    PROPERTIES COMPILE_OPTIONS "-Wno-restrict")
endif()
