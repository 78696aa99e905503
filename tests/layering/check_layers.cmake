# Reads the #include lines of every unit below the roots of a layer table and
# fails when a unit includes one of a higher layer.
#
#     cmake -DLAYERS=<table> [-DSOURCE_DIR=<tree>] -P check_layers.cmake
#
# The table (see layers.txt beside this script) has three kinds of line:
#   roots <dir>...           directories below SOURCE_DIR (by default the
#                            table's own tree, two levels up) that hold the
#                            units and against which #include paths resolve
#   layer <name> <unit>...   one layer, lowest first; a unit is a path below
#                            a root without its extension (ztnav/ZtNvCamera
#                            stands for ZtNvCamera.h and ZtNvCamera.cpp), and
#                            a trailing * stands for any rest of the path
#   pending <unit> <unit>    an upward include known and being removed
# '#' starts a comment.
#
# A unit may include units of its own layer and of lower layers. Every
# header and source below a root must belong to exactly one layer, so that a
# new file cannot slip past the table. A pending line that no longer matches
# an upward include is an error too, so that the table does not go stale.
# Includes that resolve to no file below a root (the standard library,
# third-party headers) are not units and are ignored.
cmake_minimum_required(VERSION 3.16)

if(NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DLAYERS=<table> [-DSOURCE_DIR=<tree>] -P check_layers.cmake")
endif()
get_filename_component(LAYERS "${LAYERS}" ABSOLUTE)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${LAYERS}" DIRECTORY)
  get_filename_component(SOURCE_DIR "${SOURCE_DIR}/../.." ABSOLUTE)
endif()

# ---------------------------------------------------------------------------
# The table
# ---------------------------------------------------------------------------
set(roots "")
set(layer_names "")
set(pending "")
set(errors "")
file(STRINGS "${LAYERS}" table_lines)
foreach(line IN LISTS table_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words kind)
  if(kind STREQUAL "roots")
    foreach(dir IN LISTS words)
      list(APPEND roots "${SOURCE_DIR}/${dir}")
    endforeach()
  elseif(kind STREQUAL "layer")
    list(POP_FRONT words name)
    list(LENGTH layer_names index)
    list(APPEND layer_names "${name}")
    set(layer_${index}_patterns "")
    foreach(unit IN LISTS words)
      string(REGEX REPLACE "([.+?^$()])" "\\\\\\1" pattern "${unit}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      list(APPEND layer_${index}_patterns "^${pattern}$")
    endforeach()
  elseif(kind STREQUAL "pending")
    list(LENGTH words count)
    if(NOT count EQUAL 2)
      message(FATAL_ERROR "${LAYERS}: a pending line names two units: ${line}")
    endif()
    list(JOIN words " -> " edge)
    list(APPEND pending "${edge}")
  else()
    message(FATAL_ERROR "${LAYERS}: unknown line: ${line}")
  endif()
endforeach()
if(NOT roots OR NOT layer_names)
  message(FATAL_ERROR "${LAYERS}: the table names no roots or no layers")
endif()
list(LENGTH layer_names layer_count)
math(EXPR last_layer "${layer_count} - 1")

# The unit of a file below a root ("ztnav/ZtNvCamera" for
# <root>/ztnav/ZtNvCamera.cpp), or "" when the file lies below no root.
function(unit_of path out)
  set(result "")
  foreach(root IN LISTS roots)
    file(RELATIVE_PATH rel "${root}" "${path}")
    if(NOT rel MATCHES "^\\.\\.(/|$)")
      string(REGEX REPLACE "\\.[^./]*$" "" result "${rel}")
      break()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The index of the layer holding `unit`, or -1 when none does; more than one
# is an error of the table.
function(layer_of unit out)
  set(found "")
  foreach(index RANGE ${last_layer})
    foreach(pattern IN LISTS layer_${index}_patterns)
      if(unit MATCHES "${pattern}")
        list(APPEND found ${index})
        break()
      endif()
    endforeach()
  endforeach()
  list(LENGTH found count)
  if(count EQUAL 0)
    set(${out} -1 PARENT_SCOPE)
  elseif(count EQUAL 1)
    set(${out} ${found} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${LAYERS}: ${unit} is in more than one layer")
  endif()
endfunction()

# ---------------------------------------------------------------------------
# The units
# ---------------------------------------------------------------------------
set(files "")
foreach(root IN LISTS roots)
  if(NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "${LAYERS}: no directory ${root}")
  endif()
  file(GLOB_RECURSE found "${root}/*.h" "${root}/*.hpp" "${root}/*.inl" "${root}/*.cpp" "${root}/*.cc")
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(seen_pending "")
set(include_count 0)
foreach(path IN LISTS files)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
  unit_of("${path}" unit)
  layer_of("${unit}" layer)
  if(layer EQUAL -1)
    list(APPEND errors "${shown}: the unit ${unit} is in no layer of ${LAYERS}")
    continue()
  endif()
  list(GET layer_names ${layer} layer_name)

  # One list element per line. The characters CMake's list syntax would read
  # (;, \, [ and ]) are replaced first; an #include path holds none of them.
  file(READ "${path}" text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  get_filename_component(dir "${path}" DIRECTORY)
  set(number 0)
  foreach(line IN LISTS text)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(quote STREQUAL "<")
      set(written "<${name}>")
    else()
      set(written "\"${name}\"")
    endif()
    math(EXPR include_count "${include_count} + 1")
    # As the compiler looks: beside the including file for "...", then the
    # roots.
    set(target "")
    set(candidates "")
    if(quote STREQUAL "\"")
      list(APPEND candidates "${dir}/${name}")
    endif()
    foreach(root IN LISTS roots)
      list(APPEND candidates "${root}/${name}")
    endforeach()
    foreach(candidate IN LISTS candidates)
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        get_filename_component(target "${candidate}" ABSOLUTE)
        break()
      endif()
    endforeach()
    if(target STREQUAL "")
      continue()
    endif()
    unit_of("${target}" target_unit)
    if(target_unit STREQUAL "")
      continue()
    endif()
    # A unit in no layer is reported once, at its own file.
    layer_of("${target_unit}" target_layer)
    if(target_layer GREATER layer)
      set(edge "${unit} -> ${target_unit}")
      if(edge IN_LIST pending)
        list(APPEND seen_pending "${edge}")
      else()
        list(GET layer_names ${target_layer} target_name)
        list(APPEND errors
             "${shown}:${number}: includes ${written}: layer ${target_name} is above ${unit}'s layer ${layer_name}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(edge IN LISTS pending)
  if(NOT edge IN_LIST seen_pending)
    list(APPEND errors "${LAYERS}: the pending include ${edge} no longer occurs: remove its line")
  endif()
endforeach()

list(LENGTH files file_count)
if(file_count EQUAL 0 OR include_count EQUAL 0)
  list(APPEND errors "no units or no #include lines found below ${roots}")
endif()

if(errors)
  list(LENGTH errors error_count)
  list(JOIN errors "\n" report)
  message("${report}")
  message(FATAL_ERROR "layering: ${error_count} error(s) in ${file_count} files")
endif()
list(REMOVE_DUPLICATES seen_pending)
list(LENGTH seen_pending pending_count)
message(STATUS "layering: ${file_count} files, ${include_count} #include lines, "
               "${layer_count} layers, no upward include (${pending_count} pending)")
