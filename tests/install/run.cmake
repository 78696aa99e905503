# Installs the build tree into a scratch prefix, then configures, builds and
# runs a small host project against it with find_package(ztnav CONFIG).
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
# The pkg-config file names the library.
if(NOT EXISTS ${prefix}/lib/pkgconfig/ztnav.pc AND NOT EXISTS ${prefix}/lib/x86_64-linux-gnu/pkgconfig/ztnav.pc)
  file(GLOB_RECURSE pcs ${prefix}/*ztnav.pc)
  if(NOT pcs)
    message(FATAL_ERROR "ztnav.pc was not installed")
  endif()
endif()
