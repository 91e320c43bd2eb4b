# Configuration files: the ".mcdsc" text format, the ".mcds" head and the save of every file
# the libraries write (both libraries).
list(APPEND ORVO_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_basic.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_lines.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_mcr.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_save.cpp)

# JSON configurations (libpelra only): the loader, the checker of its schema with the schema's
# rules (turned into constant tables at build time) and the configurator's file functions.
set(ORVO_SCHEMA_RULES_HEADER ${PROJECT_BINARY_DIR}/generated/mcds_configuration_schema_rules.h)
add_custom_command(
  OUTPUT ${ORVO_SCHEMA_RULES_HEADER}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_json_schema_rules.py
          ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_configuration_schema.json ${ORVO_SCHEMA_RULES_HEADER}
          MCDS_CONFIGURATION_SCHEMA
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_json_schema_rules.py
          ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_configuration_schema.json
  COMMENT "Turning the JSON configuration schema into the rules of its checker"
  VERBATIM)
list(APPEND ORVO_PELRA_SOURCES
  ${ORVO_SCHEMA_RULES_HEADER}
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_json_schema.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_json_loader.cpp
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_configurator_files.cpp)
