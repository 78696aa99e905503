# Configures, builds and runs the host project of embed/, which builds ztnav
# inside its own build (FetchContent) and checks that only the libraries
# came with it.
#
#     cmake -DTOP_DIR=<repository> -DWORK_DIR=<scratch> -DCXX=<compiler>
#           [-DJOBS=<n>] -P embed.cmake
cmake_minimum_required(VERSION 3.16)

foreach(var TOP_DIR WORK_DIR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "embed.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT JOBS)
  set(JOBS 4)
endif()
file(REMOVE_RECURSE ${WORK_DIR})
foreach(var MAKEFLAGS MFLAGS MAKELEVEL LD_LIBRARY_PATH)
  unset(ENV{${var}})
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("configuring the embedding host" ${CMAKE_COMMAND} -S ${TOP_DIR}/tests/install/embed
    -B ${WORK_DIR} -DZTNAV_SOURCE_DIR=${TOP_DIR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run("building the embedding host" ${CMAKE_COMMAND} --build ${WORK_DIR} -j${JOBS})
run("the embedding host" ${WORK_DIR}/consumer)
message(STATUS "embedding host: ${out}")
