# ============================================================================
# ztnav_build_flags: how every target of this project is compiled and linked
# ============================================================================
# An INTERFACE target that each of our targets (libraries, kits, tests,
# benchmarks, examples, fuzzers) links PRIVATE; the libraries link it as
# $<BUILD_INTERFACE:ztnav_build_flags>, since a static library's private
# links are part of its installed package otherwise. Nothing of it reaches a
# host: the installed targets carry no compile options, only their include
# directories, the language standard and, when static, the define that
# empties the export macros.
add_library(ztnav_build_flags INTERFACE)

# Warnings, none allowed.
target_compile_options(ztnav_build_flags INTERFACE -Wall -Wextra)

# Calls between functions of one shared library bind inside it: nothing of
# ours is meant to be interposed, and the compiler may then inline across
# exported functions of the same library.
# Nothing here reads errno after a math function, so square roots compile
# to the instruction alone (results are the same).
# (The WebAssembly target has no symbol interposition to turn off.)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT EMSCRIPTEN)
  target_compile_options(ztnav_build_flags INTERFACE -fno-semantic-interposition -fno-math-errno)
endif()

# Sanitizers (ZTNAV_SANITIZE, e.g. address,undefined): compiled into every
# target and linked into every shared library and executable, so that the
# runtime is there wherever instrumented code runs.
if(ZTNAV_SANITIZE)
  target_compile_options(ztnav_build_flags INTERFACE
      -fsanitize=${ZTNAV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(ztnav_build_flags INTERFACE -fsanitize=${ZTNAV_SANITIZE})
endif()

# Fails the configuration when a target built below `dir` does not link
# ztnav_build_flags: a target without it would build without the warnings
# and, in a sanitizer build, without the instrumentation.
function(ztnav_check_build_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "ztnav_build_flags" IN_LIST libraries AND
         NOT "$<BUILD_INTERFACE:ztnav_build_flags>" IN_LIST libraries)
        message(FATAL_ERROR "${target} (${dir}) does not link ztnav_build_flags: "
                            "add target_link_libraries(${target} PRIVATE ztnav_build_flags)")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    ztnav_check_build_flags(${subdir})
  endforeach()
endfunction()
