# Installs the build tree into a scratch prefix, then configures, builds and
# runs a small host project against it with find_package(ztnav CONFIG), and
# again with the flags of the pkg-config file (when pkg-config and the
# compiler, CXX, are given). The installed headers must be the public ones,
# complete.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${prefix}
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message(STATUS "${out}")
if(rc)
  message(FATAL_ERROR "the consumer failed: ${rc}")
endif()
# Only public headers are installed, and they are complete: no internal
# header, and every header of ours that an installed one includes is
# installed too.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT headers)
  message(FATAL_ERROR "no headers were installed")
endif()
foreach(header IN LISTS headers)
  if(header MATCHES "(^|/)internal/")
    message(FATAL_ERROR "an internal header was installed: include/${header}")
  endif()
  file(STRINGS ${prefix}/include/${header} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "[<\"]((ztnav|ztlinear|ztutil)/[^>\"]+)[>\"]"
       AND NOT EXISTS ${prefix}/include/${CMAKE_MATCH_1})
      message(FATAL_ERROR "include/${header} includes ${CMAKE_MATCH_1}, which is not installed")
    endif()
  endforeach()
endforeach()

# The licence and the copyright line are installed as they are in the tree.
foreach(file LICENSE NOTICE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TOP_DIR}/${file}
                          ${prefix}/share/doc/ztnav/${file}
                  RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "share/doc/ztnav/${file} is missing or differs from the tree's")
  endif()
endforeach()

# The pkg-config file is enough to build the same host by hand.
file(GLOB_RECURSE pcs ${prefix}/*ztnav.pc)
if(NOT pcs)
  message(FATAL_ERROR "ztnav.pc was not installed")
endif()
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG AND CXX)
  list(GET pcs 0 pc)
  get_filename_component(pcdir ${pc} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pcdir})
  # The file holds the configured prefix; its paths follow the scratch one.
  execute_process(COMMAND ${PKG_CONFIG} --define-variable=prefix=${prefix} --cflags --libs ztnav
                  RESULT_VARIABLE rc OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc)
    message(FATAL_ERROR "pkg-config does not find ztnav")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  execute_process(COMMAND ${CXX} -std=c++17 ${SOURCE_DIR}/main.cpp ${flags}
                          -o ${WORK_DIR}/consumer-pc
                  RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "building the consumer with pkg-config's flags failed")
  endif()
  get_filename_component(libdir ${pcdir} DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} ${libdir})
  execute_process(COMMAND ${WORK_DIR}/consumer-pc RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "the consumer built with pkg-config's flags failed: ${rc}")
  endif()
endif()
