# Configures tiny projects with the project's own module functions: a module
# whose header includes a system header fails the configure with the file and
# the header named; the platform module may include it.

function(configure_source case module source out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${module})
  file(WRITE ${root}/${module}/${module}.hpp "#pragma once\n")
  file(WRITE ${root}/${module}/reader.hpp "${source}")
  file(WRITE ${root}/${module}/CMakeLists.txt "torvane_module(${module})\n")
  file(WRITE ${root}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(os_headers_${case} NONE)\n"
                                    "include(${SOURCE_ROOT}/cmake/modules.cmake)\nadd_subdirectory(${module})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# `expected` empty: the configure passes; else its failure reads `expected`.
function(expect_configure case module source expected)
  configure_source(${case} ${module} "${source}" result error)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure failed:\n${error}")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${case}: the configure passed despite the system header")
    endif()
    string(FIND "${error}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${case}: the failure does not read \"${expected}\":\n${error}")
    endif()
  endif()
endfunction()

# The standard library's own headers, and the project's, are no system headers.
expect_configure(standard content "#include <cstdio>\n#include <csignal>\n#include \"content/content.hpp\"\n" "")
expect_configure(unistd content "#include <vector>\n#include <unistd.h>\n"
                 "content/reader.hpp includes the system header <unistd.h>")
expect_configure(sys_folder content "  #  include <sys/socket.h>\n"
                 "content/reader.hpp includes the system header <sys/socket.h>")
# The platform module is where they belong.
expect_configure(platform platform "#include <fcntl.h>\n#include <sys/stat.h>\n" "")

# A module's source sub-folders are held to the same rule, and a public header
# named with its sub-folder is linked where other modules include it.
function(configure_sub_folder case source out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/content/pages)
  file(WRITE ${root}/content/content.hpp "#pragma once\n")
  file(WRITE ${root}/content/pages/reader.hpp "${source}")
  file(WRITE ${root}/content/CMakeLists.txt
       "torvane_module(content SOURCE_FOLDERS pages PUBLIC_HEADERS pages/reader.hpp)\n"
       "if(NOT EXISTS \${TORVANE_INCLUDE_ROOT}/public/content/content/pages/reader.hpp)\n"
       "  message(FATAL_ERROR \"no public link for pages/reader.hpp\")\n"
       "endif()\n")
  file(WRITE ${root}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(os_headers_${case} NONE)\n"
                                    "include(${SOURCE_ROOT}/cmake/modules.cmake)\nadd_subdirectory(content)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()
configure_sub_folder(sub_folder_clean "#include <vector>\n" result error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sub_folder_clean: the configure failed:\n${error}")
endif()
configure_sub_folder(sub_folder_unistd "#include <unistd.h>\n" result error)
string(FIND "${error}" "content/pages/reader.hpp includes the system header <unistd.h>" found)
if(result EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "sub_folder_unistd: the sub-folder's system header went unnamed:\n${error}")
endif()
