# Code image: TriCore instruction tables, instruction decoder and disassembler.
list(APPEND ORVO_QUENTA_SOURCES
  ${PROJECT_SOURCE_DIR}/elf/src/instructionblock.cpp
  ${PROJECT_SOURCE_DIR}/elf/src/instructionblock_static.cpp
  ${PROJECT_SOURCE_DIR}/elf/src/decoder.cpp
  ${PROJECT_SOURCE_DIR}/elf/src/decoder_disasm.cpp)
