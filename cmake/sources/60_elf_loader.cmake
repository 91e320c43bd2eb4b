# Code image: ELF32 loader and target integer conversion (decoder only).
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/elf/src/elf_loader.cpp
  ${PROJECT_SOURCE_DIR}/elf/src/large_array.cpp
  ${PROJECT_SOURCE_DIR}/elf/src/lib_endian.cpp)
