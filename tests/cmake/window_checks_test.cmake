# Configures tiny projects laid out like the launcher's window with the
# project's own module functions: the window, a target of its own held to the
# module checks, may build on the kit, the pages' state and the pages; a window
# file that includes a header of a group above, a system header or a
# subsystem's header fails the configure, naming the file. Inside `ui` the kit
# stands below the pages' state, which stands below the pages, and a module
# there without a role is refused.

include(${CMAKE_CURRENT_LIST_DIR}/configure_case.cmake)

cmake_policy(SET CMP0007 NEW) # a module's empty fields stay in its list

# Modules are "path|file text|arguments" lines (a header named after the
# module, in src/<group...>/<name>); `window` is "file|text" lines of the
# window's own folder; `links` what the window links.
function(configure_window case modules window links out_result out_error)
  set(root ${WORK}/${case})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/libs/base/base.hpp "#pragma once\n")
  file(WRITE ${root}/libs/base/CMakeLists.txt "torvane_module(base ROLE foundation)\n")
  file(WRITE ${root}/libs/CMakeLists.txt "torvane_add_children()\n")
  foreach(line ${modules})
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    list(GET parts 2 arguments)
    get_filename_component(name ${path} NAME)
    file(WRITE ${root}/${path}/${name}.hpp "#pragma once\n${text}\n")
    file(WRITE ${root}/${path}/CMakeLists.txt "torvane_module(${name} ${arguments})\n")
    # Every folder between src and the module only adds its children.
    get_filename_component(parent ${path} DIRECTORY)
    while(NOT parent STREQUAL "src")
      if(NOT EXISTS ${root}/${parent}/CMakeLists.txt)
        file(WRITE ${root}/${parent}/CMakeLists.txt "torvane_add_children()\n")
      endif()
      get_filename_component(parent ${parent} DIRECTORY)
    endwhile()
  endforeach()
  foreach(line ${window})
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 file)
    list(GET parts 1 text)
    file(WRITE ${root}/src/ui/window/${file} "${text}\n")
  endforeach()
  # As the real one: its modules first, then the window as a target of its own.
  file(WRITE ${root}/src/ui/window/CMakeLists.txt
       "torvane_add_children()\nadd_library(torvane-window INTERFACE)\n"
       "target_link_libraries(torvane-window INTERFACE ${links})\n"
       "torvane_checked_target(torvane-window ROLE front FOLDER window)\n")
  file(WRITE ${root}/src/CMakeLists.txt
       "torvane_group_order(domain FRONT_ENDS ui/kit ui/page_state ui/window/inner ui/pages ui/window app)\n"
       "torvane_add_children()\n")
  file(WRITE ${root}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(window_checks_${case} NONE)\n"
                                    "include(${SOURCE_ROOT}/cmake/modules.cmake)\n"
                                    "add_subdirectory(libs)\nadd_subdirectory(src)\n")
  configure_case(${root} result error)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

function(expect_window case modules window links expected)
  configure_window(${case} "${modules}" "${window}" "${links}" result error)
  expect_outcome(${case} "${result}" "${error}" "${expected}")
endfunction()

# A record and a subsystem among the domains, one module of each part of
# `ui` (a part of the pages' state nested in the window's folder, as
# launcher_view is), and the program's side above.
set(records "src/domain/records||ROLE record DEPS base")
set(worlds "src/domain/worlds||DEPS records")
set(kit "src/ui/kit/kit|#include \"base/base.hpp\"|ROLE view DEPS base")
set(state "src/ui/page_state/state|#include \"kit/kit.hpp\"|ROLE view DEPS kit worlds")
set(inner "src/ui/window/inner|#include \"state/state.hpp\"|ROLE view DEPS state")
set(page "src/ui/pages/page|#include \"inner/inner.hpp\"\n#include \"worlds/worlds.hpp\"|ROLE view DEPS inner worlds")
set(tool "src/app/tool||ROLE front DEPS base")
set(below "${records};${worlds};${kit};${state};${inner};${page};${tool}")
set(view_text "#include \"window/home/view.hpp\"\n#include \"page/page.hpp\"\n#include \"inner/inner.hpp\"\n#include \"records/records.hpp\"\n#include <vector>")

# The window's files including its own headers, the parts of `ui` below it and
# a record, and linking the pages through a feature: allowed.
expect_window(clean "${below}" "home/view.hpp|#pragma once;home/view.cpp|${view_text}"
              "$<LINK_LIBRARY:WHOLE_ARCHIVE,page> kit" "")
# A window file that includes a header of a group above, or a system header.
expect_window(include_up "${below}" "home/view.cpp|${view_text}\n#include \"tool/tool.hpp\"" "page"
              "src/ui/window/home/view.cpp includes \"tool/tool.hpp\" of the group app, above its own group ui/window")
foreach(header xcb/xcb pthread signal unistd)
  expect_window(system_${header} "${below}" "start/pointer.cpp|#include <QGuiApplication>\n#include <${header}.h>" "page"
                "src/ui/window/start/pointer.cpp includes the system header <${header}.h>: only libs/platform")
endforeach()
# A subsystem's header reached past the pages that build on it, and a link up.
expect_window(subsystem "${below}" "home/view.cpp|${view_text}\n#include \"worlds/worlds.hpp\"" "page"
              "src/ui/window/home/view.cpp includes \"worlds/worlds.hpp\": the front end torvane-window builds on the subsystem worlds without its service")
expect_window(link_up "${below}" "home/view.cpp|${view_text}" "page tool"
              "src/ui/window/CMakeLists.txt: torvane-window builds on tool of the group app, above its own group ui/window")

# Inside `ui`: the kit below the pages' state, the state below the pages, the
# deepest group holding a module deciding its place.
set(kit_up "src/ui/kit/kit|#include \"state/state.hpp\"|ROLE view DEPS base")
expect_window(kit_up "${records};${worlds};${kit_up};${state};${inner};${page};${tool}" "" "page"
              "src/ui/kit/kit/kit.hpp includes \"state/state.hpp\" of the group ui/page_state, above its own group ui/kit")
set(inner_up "src/ui/window/inner|#include \"page/page.hpp\"|ROLE view DEPS state")
expect_window(inner_up "${records};${worlds};${kit};${state};${inner_up};${page};${tool}" "" "page"
              "src/ui/window/inner/inner.hpp includes \"page/page.hpp\" of the group ui/pages, above its own group ui/window/inner")
# A module nested in the window's folder owns its files: a view may include the
# subsystem's header the window, a front end, may not.
expect_window(nested_own "${below}" "inner/extra.hpp|#include \"worlds/worlds.hpp\"" "page" "")

# A module of the front ends' groups without a role would be a subsystem above
# the domains, which the front ends' rule never reads.
set(roleless_page "src/ui/pages/page|#include \"worlds/worlds.hpp\"|DEPS inner worlds")
expect_window(roleless "${records};${worlds};${kit};${state};${inner};${roleless_page};${tool}" "" "page"
              "src/ui/pages/page/CMakeLists.txt: page of the group ui/pages")
