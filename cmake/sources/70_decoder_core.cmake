# Decoder core: trigger-bus comments, device model (device memory cache, code and symbol
# sources), high-level decoder (set-up, decoding, order of the analysis passes), packaged
# decoder and the decoder library's exported functions.
list(APPEND ORVO_QUENTA_SOURCES
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_otgb_decoder.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_a1g2g.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_a3g.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_rc1.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_device_cache.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds_tools/mcds_elf_file_loader.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_device_model.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_device_model_entry.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_decoder.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_decoder_decode.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_decoder_analyze.cpp
  ${CMAKE_SOURCE_DIR}/src/mcds/mcds_hl_decoder_packaged.cpp
  ${CMAKE_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_decoder.cpp)
