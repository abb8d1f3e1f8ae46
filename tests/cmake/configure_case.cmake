# What the configure-check scripts share: configure a made-up project and hold
# its outcome against the text its failure must name.

# Configures the project at `root`; its error text comes back with the line
# breaks and indents gone, since CMake wraps long messages.
function(configure_case root out_result out_error)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# `expected`: empty when the configure must pass, else a text its failure names.
function(expect_outcome case result error expected)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure failed:\n${error}")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure passed, though it should fail with: ${expected}")
    endif()
    string(FIND "${error}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${case}: the failure does not say: ${expected}\n${error}")
    endif()
  endif()
endfunction()
