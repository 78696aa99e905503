# ============================================================================
# ztnav_build_flags: how every target of this project is compiled and linked
# ============================================================================
# An INTERFACE target that each of our targets (libraries, kits, tests,
# benchmarks, examples, fuzzers) links PRIVATE. Nothing of it reaches a host:
# the installed targets carry no compile options, only their include
# directories and the language standard.
add_library(ztnav_build_flags INTERFACE)

# Warnings, none allowed.
target_compile_options(ztnav_build_flags INTERFACE -Wall -Wextra)

# Calls between functions of one shared library bind inside it: nothing of
# ours is meant to be interposed, and the compiler may then inline across
# exported functions of the same library.
# Nothing here reads errno after a math function, so square roots compile
# to the instruction alone (results are the same).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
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
