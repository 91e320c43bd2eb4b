# Install rules: the two libraries with their version links, the public headers and
# orvo_version.h in include/orvo, a pkg-config file per library, the CMake package orvo with
# the targets orvo::pelra and orvo::quenta, and the documents (README, LICENSE, docs/ with
# docs/perf/, fuzz/README.md) in share/doc/orvo with the example hosts decode_file.c,
# configure_tc39x.c and configure_tc4dx.c (the guide links them) and the JSON configuration
# tc39x_trace.json in share/doc/orvo/examples.
# The other examples, tests, benchmarks and tools stay out.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/orvo)
set(ORVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvo)
# share/doc/orvo, also when a project that includes this one names another doc folder.
set(ORVO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvo)

# A host includes <orvo_lib_decoder.h> or <orvo/orvo_lib_decoder.h>: both folders.
install(TARGETS pelra quenta EXPORT orvoTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${ORVO_INSTALL_INCLUDEDIR} ${CMAKE_INSTALL_INCLUDEDIR})

# The public headers (cmake/public_headers.cmake, which checks that they lie below src), each
# at its place below src.
foreach(h IN LISTS ORVO_PUBLIC_HEADERS)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${h})
  get_filename_component(reldir ${rel} DIRECTORY)
  install(FILES ${h} DESTINATION ${ORVO_INSTALL_INCLUDEDIR}/${reldir})
endforeach()
# The version numbers as macros, for hosts that check them when they are compiled.
install(FILES ${ORVO_VERSION_INCLUDE_DIR}/orvo_version.h DESTINATION ${ORVO_INSTALL_INCLUDEDIR})

# Documents, at their places relative to each other, so that their links hold in the install
# tree: the pages the README and the notes link (the speed figures of docs/perf and the
# fuzzing notes) go with them.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${ORVO_INSTALL_DOCDIR})
file(GLOB ORVO_DOCS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md")
install(FILES ${ORVO_DOCS} DESTINATION ${ORVO_INSTALL_DOCDIR}/docs)
file(GLOB ORVO_PERF_DOCS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/perf/*.md")
install(FILES ${ORVO_PERF_DOCS} DESTINATION ${ORVO_INSTALL_DOCDIR}/docs/perf)
install(FILES ${PROJECT_SOURCE_DIR}/fuzz/README.md DESTINATION ${ORVO_INSTALL_DOCDIR}/fuzz)
# The example hosts the guide links (they need the installed headers alone: decode_file.c
# links libquenta, the two configure examples load libpelra with dlopen), and the JSON
# configuration the guide and configure_tc39x.c load beside them.
install(FILES ${PROJECT_SOURCE_DIR}/examples/decode_file.c ${PROJECT_SOURCE_DIR}/examples/configure_tc39x.c
  ${PROJECT_SOURCE_DIR}/examples/configure_tc4dx.c ${PROJECT_SOURCE_DIR}/examples/tc39x_trace.json
  DESTINATION ${ORVO_INSTALL_DOCDIR}/examples)

# pkg-config: the prefix is written when installing, so that
# `cmake --install <build> --prefix <dir>` gives files that point into <dir>.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ORVO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(ORVO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ORVO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(ORVO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(ORVO_PC_PREFIX "@ORVO_PC_PREFIX@")
foreach(lib pelra quenta)
  set(ORVO_PC_NAME ${lib})
  if(lib STREQUAL "pelra")
    set(ORVO_PC_VERSION ${ORVO_PELRA_VERSION})
    set(ORVO_PC_DESCRIPTION "MCDS trace configurator for TriCore microcontrollers")
  else()
    set(ORVO_PC_VERSION ${ORVO_QUENTA_VERSION})
    set(ORVO_PC_DESCRIPTION "MCDS trace decoder for TriCore microcontrollers")
  endif()
  set(pc ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/orvo.pc.in ${pc}.in @ONLY)
  install(CODE "set(ORVO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${pc}.in\" \"${pc}\" @ONLY)")
  install(FILES ${pc} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# CMake package: find_package(orvo CONFIG) gives orvo::pelra and orvo::quenta.
install(EXPORT orvoTargets NAMESPACE orvo:: DESTINATION ${ORVO_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/orvoConfig.cmake INSTALL_DESTINATION ${ORVO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orvoConfig.cmake ${PROJECT_BINARY_DIR}/orvoConfigVersion.cmake
  DESTINATION ${ORVO_INSTALL_CMAKEDIR})
