# Message texts: comments on data written into the OLDA range (print channel, ARTI words).
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_mgms_olda.cpp)
