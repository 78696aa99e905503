# Installs a build of the libraries into a scratch prefix, moves the
# installed tree to another directory, and builds and runs a small host
# project (consumer/) against the moved tree twice: with
# find_package(ztnav CONFIG) and CMAKE_PREFIX_PATH, and with the compiler,
# CXX, and the flags of the installed ztnav.pc alone. Both package files must
# therefore follow the tree wherever it is, and neither may point back at
# the prefix configured or the one installed to.
#
#     cmake -DBUILD_DIR=<build tree> | -DLIBRARY_FLAGS=<cmake options>
#           -DSOURCE_DIR=<consumer> -DTOP_DIR=<repository> -DWORK_DIR=<scratch>
#           -DCXX=<compiler> [-DJOBS=<n>] -P run.cmake
#
# With BUILD_DIR the build tree given is installed. With LIBRARY_FLAGS the
# libraries are built first through the repository's Makefile (make build,
# as a user would) in WORK_DIR/library with CMAKE_FLAGS=LIBRARY_FLAGS; that
# make's output must be free of the nested makes' directory messages. A
# build configured with BUILD_SHARED_LIBS OFF must install static libraries
# only, and the hosts must run without any of ours loaded.
#
# Also checked: only public headers are installed and they are complete,
# the licence is installed, and the versions of the CMake package, the
# pkg-config file, the installed headers and the library agree.
cmake_minimum_required(VERSION 3.16)

foreach(var SOURCE_DIR TOP_DIR WORK_DIR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "run.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT JOBS)
  set(JOBS 4)
endif()
find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is not installed (scripts/deps.sh installs it)")
endif()
find_program(READELF readelf)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Nothing of the environment that ctest may run in (under `make test`, say)
# reaches the builds below or finds libraries for the hosts.
foreach(var MAKEFLAGS MFLAGS MAKELEVEL LD_LIBRARY_PATH PKG_CONFIG_PATH)
  unset(ENV{${var}})
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# ----------------------------------------------------------------------------
# The libraries, built through the Makefile when asked for
# ----------------------------------------------------------------------------
if(LIBRARY_FLAGS)
  set(BUILD_DIR ${WORK_DIR}/library)
  find_program(MAKE_PROGRAM NAMES gmake make REQUIRED)
  string(TIMESTAMP start "%s")
  # -o deps: the package check is not what is tested here.
  execute_process(COMMAND ${MAKE_PROGRAM} -o deps build BUILD=${BUILD_DIR} JOBS=${JOBS}
                          "CMAKE_FLAGS=${LIBRARY_FLAGS}"
                  WORKING_DIRECTORY ${TOP_DIR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  if(rc)
    message(FATAL_ERROR "make build CMAKE_FLAGS=\"${LIBRARY_FLAGS}\" failed:\n${out}")
  endif()
  if(out MATCHES "(Entering|Leaving) directory")
    message(FATAL_ERROR "make build prints the nested makes' directory messages:\n${out}")
  endif()
  if(NOT out MATCHES "Built target ztnav")
    message(FATAL_ERROR "make build shows no CMake progress:\n${out}")
  endif()
  message(STATUS "make build CMAKE_FLAGS=\"${LIBRARY_FLAGS}\" -j${JOBS}: ${seconds} s")
endif()
if(NOT BUILD_DIR)
  message(FATAL_ERROR "run.cmake needs -DBUILD_DIR=... or -DLIBRARY_FLAGS=...")
endif()
# Static or shared, as the build tree was configured.
file(STRINGS ${BUILD_DIR}/CMakeCache.txt shared REGEX "^BUILD_SHARED_LIBS:")
string(REGEX REPLACE "^[^=]*=" "" shared "${shared}")
set(static OFF)
if(NOT shared STREQUAL "" AND NOT shared)
  set(static ON)
endif()

# ----------------------------------------------------------------------------
# Install, then move the installed tree
# ----------------------------------------------------------------------------
set(staged ${WORK_DIR}/staged)
set(prefix ${WORK_DIR}/moved/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staged})
file(MAKE_DIRECTORY ${WORK_DIR}/moved)
file(RENAME ${staged} ${prefix})

file(GLOB_RECURSE pcs ${prefix}/*/ztnav.pc)
file(GLOB_RECURSE configs ${prefix}/*/ztnavConfig.cmake)
if(NOT pcs OR NOT configs)
  message(FATAL_ERROR "ztnav.pc or ztnavConfig.cmake was not installed")
endif()
list(GET pcs 0 pc)
get_filename_component(pcdir ${pc} DIRECTORY)
get_filename_component(libdir ${pcdir} DIRECTORY)

# The libraries are of the kind asked for, and a shared one finds its
# siblings in its own directory ($ORIGIN), whatever the host's search path.
file(GLOB shared_libs ${libdir}/libzt*.so*)
file(GLOB static_libs ${libdir}/libzt*.a)
foreach(name ztnav ztlinear ztutil)
  if(static)
    set(expected ${libdir}/lib${name}.a)
  else()
    set(expected ${libdir}/lib${name}.so)
  endif()
  if(NOT EXISTS ${expected})
    message(FATAL_ERROR "lib${name} was not installed as ${expected}")
  endif()
endforeach()
if(static AND shared_libs)
  message(FATAL_ERROR "a static build installed shared libraries: ${shared_libs}")
endif()
if(NOT static AND static_libs)
  message(FATAL_ERROR "a shared build installed static libraries: ${static_libs}")
endif()
if(NOT static AND READELF)
  run("readelf" ${READELF} -d ${libdir}/libztnav.so)
  if(NOT out MATCHES "R(UN)?PATH[^\n]*\\[\\$ORIGIN\\]")
    message(FATAL_ERROR "the installed libztnav.so does not look for the kits in $ORIGIN:\n${out}")
  endif()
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

# No installed package file names the directory installed to or the
# configured prefix: the tree was moved, so such a path would be stale.
file(STRINGS ${BUILD_DIR}/CMakeCache.txt configured REGEX "^CMAKE_INSTALL_PREFIX:")
string(REGEX REPLACE "^[^=]*=" "" configured "${configured}")
file(GLOB_RECURSE package_files ${prefix}/*.pc ${prefix}/*.cmake)
foreach(file IN LISTS package_files)
  file(READ ${file} text)
  foreach(path ${staged} ${configured})
    foreach(end "/" "\n" "\"" " " ";" ")")
      string(FIND "${text}" "${path}${end}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} holds the path ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()

# ----------------------------------------------------------------------------
# The host, through the CMake package
# ----------------------------------------------------------------------------
# CMake gives the host an RPATH to the libraries it linked, so it runs
# without LD_LIBRARY_PATH.
run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-host
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-host)
run("the consumer built with find_package" ${WORK_DIR}/cmake-host/consumer)
message(STATUS "find_package host: ${out}")

# ----------------------------------------------------------------------------
# The host, through ztnav.pc
# ----------------------------------------------------------------------------
# Only the moved tree's pkg-config directory is searched; the file's paths
# must lead into the moved tree. The host gets an RPATH to the libraries'
# directory (from the file's libdir), as the README tells a host to.
set(ENV{PKG_CONFIG_PATH} ${pcdir})
set(pc_options "")
if(static)
  set(pc_options --static)
endif()
run("pkg-config --variable=libdir" ${PKG_CONFIG} --variable=libdir ztnav)
string(STRIP "${out}" pc_libdir)
get_filename_component(pc_libdir "${pc_libdir}" REALPATH)
get_filename_component(real_libdir "${libdir}" REALPATH)
if(NOT pc_libdir STREQUAL real_libdir)
  message(FATAL_ERROR "ztnav.pc's libdir is ${pc_libdir}, not the moved tree's ${real_libdir}")
endif()
run("pkg-config --modversion" ${PKG_CONFIG} --modversion ztnav)
string(STRIP "${out}" pc_version)
run("pkg-config --cflags --libs" ${PKG_CONFIG} ${pc_options} --cflags --libs ztnav)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("building the consumer with pkg-config's flags"
    ${CXX} -std=c++17 "-DZTNAV_PACKAGE_VERSION=\"${pc_version}\"" ${SOURCE_DIR}/main.cpp ${flags}
    -Wl,-rpath,${pc_libdir} -o ${WORK_DIR}/pc-host)
run("the consumer built with pkg-config's flags" ${WORK_DIR}/pc-host)
message(STATUS "pkg-config host: ${out}")

# A static build's hosts load none of our libraries.
if(static AND READELF)
  foreach(host ${WORK_DIR}/cmake-host/consumer ${WORK_DIR}/pc-host)
    run("readelf" ${READELF} -d ${host})
    if(out MATCHES "NEEDED[^\n]*libzt")
      message(FATAL_ERROR "${host}, built against static libraries, needs a shared one:\n${out}")
    endif()
  endforeach()
endif()
