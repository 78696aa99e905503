# The layering check run on scratch trees whose verdict is known: it must
# fail on an upward include (naming file and line), on a file in no layer
# and on a stale pending line, and pass on a clean tree and on a known
# upward include marked pending.
#
#     cmake -DCHECKER=<check_layers.cmake> -DWORK_DIR=<scratch> -P selftest.cmake
cmake_minimum_required(VERSION 3.16)

set(tree ${WORK_DIR}/tree)
set(table ${WORK_DIR}/layers.txt)
set(failures "")

# A two-layer tree: low/A (header and source), high/B. `upward` puts an
# include of the higher layer at line 3 of low/A.h.
function(write_tree upward)
  file(REMOVE_RECURSE ${tree})
  set(a_header "#pragma once\n#include <vector>\n")
  if(upward)
    string(APPEND a_header "#include \"high/B.h\"\n")
  endif()
  file(WRITE ${tree}/lib/low/A.h "${a_header}")
  file(WRITE ${tree}/lib/low/A.cpp "#include \"low/A.h\"\n// #include \"high/B.h\" in a comment is no include\n")
  file(WRITE ${tree}/lib/high/B.h "#pragma once\n#include \"low/A.h\"\n")
  file(WRITE ${tree}/lib/high/B.cpp "#include \"B.h\"\n#include <low/A.h>\n")
endfunction()

# Runs the checker with `extra` table lines; `expect` is PASS or a text the
# failure must print.
function(check label extra expect)
  set(problem "")
  file(WRITE ${table} "roots lib\nlayer low low/*\nlayer high high/*\n${extra}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${table} -DSOURCE_DIR=${tree}
                          -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(expect STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      set(problem "expected to pass, failed:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    set(problem "expected to fail, passed:\n${out}")
  else()
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      set(problem "failed without \"${expect}\":\n${out}")
    endif()
  endif()
  if(problem)
    set(failures "${failures}${label}: ${problem}\n" PARENT_SCOPE)
  endif()
endfunction()

write_tree(OFF)
check("clean tree" "" PASS)
check("stale pending line" "pending low/A high/B\n" "pending include low/A -> high/B no longer occurs")

write_tree(ON)
check("upward include" ""
      "lib/low/A.h:3: includes \"high/B.h\": layer high is above low/A's layer low")
check("upward include marked pending" "pending low/A high/B\n" PASS)

file(WRITE ${tree}/lib/other/C.h "#pragma once\n")
check("file in no layer" "pending low/A high/B\n" "lib/other/C.h: the unit other/C is in no layer")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "layering self-test: every verdict as expected")
