# Message texts: texts of the high-level decoder and its instruction listing, the basic columns
# of a listing row (times, point, origin, operation, address, data, trace state), comments on
# data written into the OLDA range (print channel, ARTI words), the texts of a row
# (quenta_get_msg_str).
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_msg_str.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_msg_listing.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_packaged_tab.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_mgms_basic.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_mgms_olda.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_mgms_msg_str.cpp
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_decoder_texts.cpp)
