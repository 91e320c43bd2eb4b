# Trace messages: TDR message stream, message decoders of every generation,
# decompression, message texts and the fast message finder.
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_loop.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_a1g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_a2g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_a3g_tc49a.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_rc1.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_decoder_fast.cpp)
