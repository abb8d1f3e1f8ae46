# Configures tiny projects of made-up modules with the project's own module
# functions: without a loop the configure succeeds; a loop through DEPS, or
# through HEADERS_FROM, fails it with the loop named.

# A project whose modules are given as "name|DEPS ...|HEADERS_FROM ..." lines.
function(configure_modules case modules out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  set(lists "cmake_minimum_required(VERSION 3.25)\nproject(module_graph_${case} NONE)\n")
  string(APPEND lists "include(${SOURCE_ROOT}/cmake/modules.cmake)\n")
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
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

function(expect_configure case modules loop)
  configure_modules(${case} "${modules}" result error)
  if(loop STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure failed without a loop:\n${error}")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure passed despite the loop ${loop}")
    endif()
    string(FIND "${error}" "The modules' dependencies form a loop: ${loop}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${case}: the failure does not name the loop ${loop}:\n${error}")
    endif()
  endif()
endfunction()

# A chain, a shared base and a link to a target that is not a module: no loop.
expect_configure(chain "alpha|DEPS beta gamma fmt::fmt;beta|DEPS gamma;gamma|HEADERS_FROM delta;delta" "")
# The back edge added to the same chain, as links or as header use.
expect_configure(back_link "alpha|DEPS beta;beta|DEPS alpha" "alpha -> beta -> alpha")
expect_configure(back_headers "alpha|DEPS beta gamma;beta|DEPS gamma;gamma|HEADERS_FROM alpha"
                 "alpha -> beta -> gamma -> alpha")
