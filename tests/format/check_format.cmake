# Fails when a C++ file of the repository is not laid out as .clang-format
# says: runs `clang-format --dry-run -Werror` over every .cpp and .h under
# the source folders and lists the files it would change.
#   cmake -DSOURCE_DIR=<repository> [-DCLANG_FORMAT=<program>] [-DEXCLUDE=<folder>;...]
#         -P check_format.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT NAMES clang-format clang-format-14 REQUIRED)
endif()

set(files)
foreach(dir src kits tests bench fuzz examples)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
foreach(dir ${EXCLUDE})
  list(FILTER files EXCLUDE REGEX "^${SOURCE_DIR}/${dir}/")
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()

set(bad)
foreach(f ${files})
  execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${f}
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    list(APPEND bad ${rel})
  endif()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "not formatted (run `make format`):\n  ${text}")
endif()
message(STATUS "${count} files formatted as .clang-format says")
