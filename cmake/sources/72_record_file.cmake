# Trace record files (".mcds"): the sections behind the head, the packaged decoder's saving
# and loading, and the file handler.
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_io_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_handler.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_packaged_file.cpp)
