# The public headers: the library headers and every header they include, found by following
# their quoted includes from the including header's folder, so that a header that a library
# header starts to include is published with it. Each keeps its place below src (the register
# maps stay in mcds/). The install rules copy them into include/orvo; a build tree gets the
# same names below ORVO_INTERFACE_INCLUDE_DIR/orvo, so that a project that adds this one as a
# sub-project includes <orvo/orvo_lib_decoder.h> as an installed host does.
function(orvo_public_headers out)
  set(todo ${ARGN})
  set(found "")
  while(todo)
    list(POP_FRONT todo h)
    if(h IN_LIST found)
      continue()
    endif()
    list(APPEND found ${h})
    get_filename_component(dir ${h} DIRECTORY)
    file(STRINGS ${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      get_filename_component(p "${dir}/${inc}" ABSOLUTE)
      if(NOT EXISTS ${p})
        message(FATAL_ERROR "${h} includes \"${inc}\", which is not beside it: a public header "
                            "may include only headers that are found from its own folder")
      endif()
      list(APPEND todo ${p})
    endforeach()
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${found})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# mcds_tools/mcds_file_handler.h declares the one class libquenta exports (C++ hosts only).
orvo_public_headers(ORVO_PUBLIC_HEADERS
  ${PROJECT_SOURCE_DIR}/src/orvo_lib.h
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_configurator.h
  ${PROJECT_SOURCE_DIR}/src/orvo_lib_decoder.h
  ${PROJECT_SOURCE_DIR}/src/mcds_tools/mcds_file_handler.h)

# <orvo/NAME> in the build tree: a header per public header (and orvo_version.h) that includes
# the real one by its full path. The real header is the only copy, so an edit needs no new
# configuration, and a host that mixes <orvo/NAME> and <NAME> reads each header once.
set(ORVO_INTERFACE_INCLUDE_DIR ${PROJECT_BINARY_DIR}/interface)
function(orvo_forward_header rel header)
  file(CONFIGURE OUTPUT ${ORVO_INTERFACE_INCLUDE_DIR}/orvo/${rel}
    CONTENT "/* <orvo/${rel}> of the build tree: generated, includes the header itself. */\n#include \"${header}\"\n")
endfunction()
foreach(h IN LISTS ORVO_PUBLIC_HEADERS)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${h})
  if(rel MATCHES "^\\.\\./")
    message(FATAL_ERROR "public header ${h} lies outside src")
  endif()
  orvo_forward_header(${rel} ${h})
endforeach()
orvo_forward_header(orvo_version.h ${ORVO_VERSION_INCLUDE_DIR}/orvo_version.h)
