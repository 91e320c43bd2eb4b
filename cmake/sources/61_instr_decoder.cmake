# Code image: TriCore instruction tables, instruction decoder and disassembler.
list(APPEND ORVO_QUENTA_SOURCES
  ${CMAKE_SOURCE_DIR}/elf/src/instructionblock.cpp
  ${CMAKE_SOURCE_DIR}/elf/src/instructionblock_static.cpp
  ${CMAKE_SOURCE_DIR}/elf/src/decoder.cpp
  ${CMAKE_SOURCE_DIR}/elf/src/decoder_disasm.cpp)
