# Decoder core: trigger-bus comments, device model (device memory cache, code and symbol
# sources), high-level decoder (set-up, decoding, order of the analysis passes), packaged
# decoder and the decoder library's exported functions.
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_otgb_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_a1g2g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_a3g.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_otgb_decoder_rc1.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_device_cache.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_device_in_trace.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_elf_file_loader.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_elf_file_loader_tl_func.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_device_model.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_device_model_entry.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_instr_cache.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_decode.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_analyze.cpp
  ${PROJECT_SOURCE_DIR}/src/mcds/mcds_hl_decoder_packaged.cpp
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_lib_decoder_results.cpp)
