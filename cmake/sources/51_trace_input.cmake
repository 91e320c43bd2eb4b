# Trace input: raw trace file reader and trace-block utilities.
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_raw_file_reader.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_mtsc.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_mtsc_circular.cpp)
