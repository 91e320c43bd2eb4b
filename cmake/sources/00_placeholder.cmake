# Keeps every object library non-empty while an area has no sources yet.
list(APPEND ORVO_COMMON_SOURCES ${PROJECT_SOURCE_DIR}/src/orvo_build_anchor.cpp)
list(APPEND ORVO_PELRA_SOURCES ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_pelra_anchor.cpp)
list(APPEND ORVO_QUENTA_SOURCES ${PROJECT_SOURCE_DIR}/src/orvo_lib_impl/orvo_quenta_anchor.cpp)
