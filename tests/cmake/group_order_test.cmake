# Configures tiny projects of made-up groups with the project's own module
# functions: a module using its own group or a group below passes; an include,
# a link or HEADERS_FROM reaching a group above, or a group the order leaves
# out, fails the configure naming the file and what it uses.

include(${CMAKE_CURRENT_LIST_DIR}/configure_case.cmake)

cmake_policy(SET CMP0007 NEW) # a module's empty fields stay in its list

# Modules are "path|file text|arguments" lines (path: src/<group>/<name> or
# libs/<name>); the order is torvane_group_order's list.
function(configure_groups case order modules out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  foreach(line ${modules})
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    list(GET parts 2 arguments)
    get_filename_component(name ${path} NAME)
    file(MAKE_DIRECTORY ${root}/${path})
    file(WRITE ${root}/${path}/${name}.hpp "#pragma once\n${text}\n")
    file(WRITE ${root}/${path}/CMakeLists.txt "torvane_module(${name} ${arguments})\n")
    get_filename_component(parent ${path} DIRECTORY)
    file(WRITE ${root}/${parent}/CMakeLists.txt "torvane_add_children()\n")
  endforeach()
  file(WRITE ${root}/src/CMakeLists.txt "torvane_group_order(${order})\ntorvane_add_children()\n")
  set(lists "cmake_minimum_required(VERSION 3.25)\nproject(group_order_${case} NONE)\n")
  string(APPEND lists "include(${SOURCE_ROOT}/cmake/modules.cmake)\n")
  if(EXISTS ${root}/libs)
    string(APPEND lists "add_subdirectory(libs)\n")
  endif()
  string(APPEND lists "add_subdirectory(src)\n")
  file(WRITE ${root}/CMakeLists.txt "${lists}")
  configure_case(${root} result error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

function(expect_configure case order modules expected)
  configure_groups(${case} "${order}" "${modules}" result error)
  expect_outcome(${case} "${result}" "${error}" "${expected}")
endfunction()

set(base "libs/base||")
set(order "low;high")

# Downward uses of every kind, within a group and across groups.
expect_configure(down "${order}"
  "${base};src/low/a|#include \"base/base.hpp\"|DEPS base;src/low/b|#include \"a/a.hpp\"|DEPS a;src/high/c|#include \"b/b.hpp\"\n#include \"a/a.hpp\"|DEPS b HEADERS_FROM a"
  "")
# An include that reaches up, though no link does: named with its file.
expect_configure(include_up "${order}"
  "${base};src/low/a|#include \"c/c.hpp\"|DEPS base;src/high/c||DEPS base"
  "src/low/a/a.hpp includes \"c/c.hpp\" of the group high, above its own group low")
# A link and a header use that reach up: named with the module's list file.
expect_configure(link_up "${order}"
  "${base};src/low/a||DEPS c;src/high/c||DEPS base"
  "src/low/a/CMakeLists.txt: a builds on c of the group high, above its own group low")
expect_configure(headers_up "${order}"
  "${base};src/low/a||HEADERS_FROM c;src/high/c||DEPS base"
  "src/low/a/CMakeLists.txt: a builds on c of the group high, above its own group low")
# libs stand below every group.
expect_configure(libs_up "${order}"
  "${base};libs/tools|#include \"a/a.hpp\"|DEPS base;src/low/a||DEPS base"
  "libs/tools/tools.hpp includes \"a/a.hpp\" of the group low, above its own group libs")
# A group the order does not name.
expect_configure(unplaced "${order}"
  "${base};src/low/a||DEPS base;src/side/s||DEPS base"
  "src/side/s is in the group side, which torvane_group_order does not name")
