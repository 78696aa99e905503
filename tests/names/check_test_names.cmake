# Lists the tests of a build tree with ctest and fails when a name is not
# readable and stable:
#
#     cmake -DCTEST=<ctest> -DBUILD_DIR=<build tree> -P check_test_names.cmake
#
# A name is letters, digits, '_' and '-', in parts joined by '.' or '/'
# (Suite.Test, Instance/Suite.Test/case, area.some-check), at most MAX_LENGTH
# characters, and no two tests share one. A parameter printed as bytes (with
# the address of a string in it) or anything else outside that set fails, so
# a name cannot change from one build to the next and `ctest -R` can select
# it.
cmake_minimum_required(VERSION 3.16)

if(NOT CTEST OR NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DCTEST=<ctest> -DBUILD_DIR=<build tree> -P check_test_names.cmake")
endif()
set(MAX_LENGTH 120)

# Appends to `problems` in the caller a line for each bad name of `names`.
function(check_names names)
  foreach(name IN LISTS names)
    string(LENGTH "${name}" length)
    if(NOT name MATCHES "^[A-Za-z0-9_-]+([./][A-Za-z0-9_-]+)*$")
      list(APPEND problems "not letters, digits, _ and - in parts joined by . or /: ${name}")
    elseif(length GREATER MAX_LENGTH)
      list(APPEND problems "${length} characters (at most ${MAX_LENGTH}): ${name}")
    endif()
  endforeach()
  # Repeated names: neighbours once sorted.
  list(SORT names)
  set(previous "")
  foreach(name IN LISTS names)
    if(name STREQUAL previous)
      list(APPEND problems "twice: ${name}")
    endif()
    set(previous "${name}")
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The rules themselves: what a parameter without a printer gave, a long name
# and a repeated one fail; the forms in use pass.
set(problems "")
check_names("Table/Suite.Test/case  # GetParam() = 16-byte object <9B-F0 FA-AE 10-56 00-00>")
list(LENGTH problems bad)
string(REPEAT "x" 121 long)
check_names("Suite.${long};area.check;area.check")
list(LENGTH problems bad_too)
set(problems "")
check_names("Table/Suite.Test/a_case_2;Suite.Test;area.check;area.some-check")
if(NOT bad EQUAL 1 OR NOT bad_too EQUAL 3 OR problems)
  message(FATAL_ERROR "the name rules do not hold on their own samples: ${problems}")
endif()

execute_process(COMMAND ${CTEST} -N
                WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc
                OUTPUT_VARIABLE listing)
if(rc)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
# Semicolons would split the list; keep them as a character the rules reject.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Test +#[0-9]+: (.*)$")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no tests in ${BUILD_DIR}")
endif()
check_names("${names}")
if(problems)
  list(LENGTH problems n)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "${n} of ${count} test names are not readable and stable:\n  ${problems}")
endif()
message(STATUS "${count} test names, all readable")
