# Configures tiny projects of made-up modules with the project's own module
# functions: a front end building on services, records, views, foundations and
# other front ends passes; one that links a subsystem or uses its headers fails
# the configure with the pair named, unless the call is listed as an exception.

include(${CMAKE_CURRENT_LIST_DIR}/configure_case.cmake)

# A project whose modules are "name|ROLE ...|DEPS ..." lines; `extra` is added
# to its top-level list file.
function(configure_modules case modules extra out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  set(lists "cmake_minimum_required(VERSION 3.25)\nproject(front_ends_${case} NONE)\n")
  string(APPEND lists "include(${SOURCE_ROOT}/cmake/modules.cmake)\n${extra}\n")
  foreach(line ${modules})
    string(REPLACE "|" ";" parts "${line}")
    list(POP_FRONT parts name)
    file(MAKE_DIRECTORY ${root}/${name})
    file(WRITE ${root}/${name}/${name}.hpp "#pragma once\n")
    list(JOIN parts " " arguments)
    file(WRITE ${root}/${name}/CMakeLists.txt "torvane_module(${name} ${arguments})\n")
    string(APPEND lists "add_subdirectory(${name})\n")
  endforeach()
  file(WRITE ${root}/CMakeLists.txt "${lists}")
  configure_case(${root} result error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

function(expect_configure case modules extra expected)
  configure_modules(${case} "${modules}" "${extra}" result error)
  expect_outcome(${case} "${result}" "${error}" "${expected}")
endfunction()

# The layers below a front end: a service over a subsystem, and what anyone may use.
set(below "play|ROLE service|DEPS worlds records;worlds|DEPS records base;records|ROLE record|DEPS base"
          "kit|ROLE view;base|ROLE foundation")
set(unserved "the front end cli builds on the subsystem worlds without its service")

# Services, records, views, foundations, another front end and a target that
# is not a module: allowed. A service may build on its subsystem.
expect_configure(served "cli|ROLE front|DEPS play records kit base fmt::fmt;tools|ROLE front|DEPS cli;${below}" "" "")
# A subsystem reached directly, by a link or by its headers.
expect_configure(linked "cli|ROLE front|DEPS play worlds;${below}" "" "${unserved}")
expect_configure(headers "cli|ROLE front|DEPS play|HEADERS_FROM worlds;${below}" "" "${unserved}")
# A listed exception lets that one call through, and no other.
expect_configure(excepted "cli|ROLE front|DEPS play worlds;${below}" "torvane_front_exception(cli worlds)" "")
expect_configure(other_front "cli|ROLE front|DEPS play;mcp|ROLE front|DEPS worlds;${below}"
                 "torvane_front_exception(cli worlds)" "the front end mcp builds on the subsystem worlds")
# A misspelt role would leave the module a subsystem unnoticed.
expect_configure(bad_role "cli|ROLE frontend|DEPS play;${below}" "" "cli: the role frontend is none of")
