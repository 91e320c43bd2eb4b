# Trace input: raw trace file reader and trace-block utilities.
list(APPEND ORVO_QUENTA_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_raw_file_reader.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds_tools/mcds_mtsc.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds_tools/mcds_mtsc_circular.cpp)
