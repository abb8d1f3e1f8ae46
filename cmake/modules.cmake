# Modules and their headers. A module's public header is the one beside its
# sources named after its folder; PUBLIC_HEADERS names any others that other
# modules may include. Every other header is private: another module sees the
# module only through a generated folder holding links to its public headers,
# so including a private header of another module fails to compile.
set(TORVANE_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# The module's own folder, with every header, under its name ("cli/tree.hpp").
function(torvane_own_include_dir folder out)
  set(own ${TORVANE_INCLUDE_ROOT}/own/${folder})
  file(REMOVE_RECURSE ${own})
  file(MAKE_DIRECTORY ${own})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${own}/${folder} SYMBOLIC)
  set_property(GLOBAL PROPERTY TORVANE_OWN_${folder} ${own})
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# The checks below run once every module is known, at the end of the configure
# step (torvane_check_modules): the operating system only in the platform, no
# loop, front ends through services, and the groups' order.

# The module graph: what each module links (DEPS) and whose headers it uses
# (HEADERS_FROM, by folder) are both edges. At the end of the configure step the
# graph must have no loop, so no module can reach, even through others, one that
# builds on it.
function(torvane_record_module name folder deps headers_from)
  set_property(GLOBAL APPEND PROPERTY TORVANE_MODULES ${name})
  set_property(GLOBAL PROPERTY TORVANE_MODULE_OF_FOLDER_${folder} ${name})
  set_property(GLOBAL PROPERTY TORVANE_MODULE_DEPS_${name} "${deps}")
  set_property(GLOBAL PROPERTY TORVANE_MODULE_HEADERS_FROM_${name} "${headers_from}")
  set_property(GLOBAL PROPERTY TORVANE_MODULE_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# A target made without torvane_module (the window's shared library, the
# program, the window's own static libraries) goes through the same checks:
# its links are read from the target when the checks run, and every source of
# its folder belongs to it but for the modules nested there.
# FOLDER: the name other files include its headers by ("window/window.hpp").
function(torvane_checked_target target)
  cmake_parse_arguments(T "" "ROLE;FOLDER" "" ${ARGN})
  torvane_check_role(${target} "${T_ROLE}")
  set_property(GLOBAL APPEND PROPERTY TORVANE_MODULES ${target})
  if(T_FOLDER)
    set_property(GLOBAL PROPERTY TORVANE_MODULE_OF_FOLDER_${T_FOLDER} ${target})
  endif()
  set_property(GLOBAL PROPERTY TORVANE_MODULE_DIR_${target} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY TORVANE_MODULE_ROLE_${target} "${T_ROLE}")
  set_property(GLOBAL PROPERTY TORVANE_MODULE_LINKS_FROM_TARGET_${target} TRUE)
endfunction()

# The links of a target checked with torvane_checked_target, as DEPS: a
# feature's list ("$<LINK_LIBRARY:WHOLE_ARCHIVE,qt_kit>") counts as its libraries.
function(torvane_read_target_links)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  foreach(module ${modules})
    get_property(from_target GLOBAL PROPERTY TORVANE_MODULE_LINKS_FROM_TARGET_${module})
    if(NOT from_target)
      continue()
    endif()
    get_target_property(kind ${module} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${module} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${module} LINK_LIBRARIES)
    endif()
    set(deps "")
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_LIBRARY:[^,>]+,(.+)>$" OR link MATCHES "^\\$<LINK_ONLY:(.+)>$")
        string(REPLACE "," ";" named "${CMAKE_MATCH_1}")
        list(APPEND deps ${named})
      elseif(link AND NOT link MATCHES "^\\$<")
        list(APPEND deps ${link})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY TORVANE_MODULE_DEPS_${module} "${deps}")
  endforeach()
endfunction()

# The modules `name` builds on directly; links to targets that are not
# modules (system libraries, fmt) do not count.
function(torvane_module_edges name out)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  get_property(deps GLOBAL PROPERTY TORVANE_MODULE_DEPS_${name})
  get_property(headers_from GLOBAL PROPERTY TORVANE_MODULE_HEADERS_FROM_${name})
  foreach(folder ${headers_from})
    get_property(other GLOBAL PROPERTY TORVANE_MODULE_OF_FOLDER_${folder})
    list(APPEND deps ${other})
  endforeach()
  set(edges "")
  foreach(dep ${deps})
    if(dep IN_LIST modules AND NOT dep IN_LIST edges)
      list(APPEND edges ${dep})
    endif()
  endforeach()
  set(${out} "${edges}" PARENT_SCOPE)
endfunction()

# Depth first from `name`; `path` is the walk so far. Fails naming the loop
# ("a -> b -> a") when an edge returns to a module on the path.
function(torvane_walk_modules name path)
  list(APPEND path ${name})
  torvane_module_edges(${name} edges)
  foreach(next ${edges})
    list(FIND path ${next} at)
    if(NOT at EQUAL -1)
      list(SUBLIST path ${at} -1 loop)
      list(APPEND loop ${next})
      list(JOIN loop " -> " shown)
      message(FATAL_ERROR "The modules' dependencies form a loop: ${shown}")
    endif()
    get_property(done GLOBAL PROPERTY TORVANE_MODULE_DONE_${next})
    if(NOT done)
      torvane_walk_modules(${next} "${path}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY TORVANE_MODULE_DONE_${name} TRUE)
endfunction()

function(torvane_check_module_graph)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  foreach(module ${modules})
    get_property(done GLOBAL PROPERTY TORVANE_MODULE_DONE_${module})
    if(NOT done)
      torvane_walk_modules(${module} "")
    endif()
  endforeach()
endfunction()

# What a module is, for the front ends' rule (ROLE of torvane_module):
#   front       the command line, the MCP server, the window and the
#               program side it calls
#   service     holds command services, the one way a front end acts: a module
#               of services above several subsystems, or a subsystem whose own
#               module offers its commands' services
#   record      stored records and plain data any layer may read
#   view        the window's plain view models
#   foundation  below the subsystems: errors, JSON, the OS, the run's context
# A module without a ROLE is a subsystem, which only the domains' groups hold:
# in a group of the front ends (after FRONT_ENDS in torvane_group_order) every
# module says what it is. A front end builds only on fronts, services,
# records, views and foundations: one that links a subsystem, uses its headers
# or includes one of them fails the configure unless the call is listed with
# torvane_front_exception (cmake/front_exceptions.cmake for the project).
set(TORVANE_ROLES front service record view foundation)

function(torvane_check_role name role)
  if(role AND NOT role IN_LIST TORVANE_ROLES)
    message(FATAL_ERROR "${name}: the role ${role} is none of ${TORVANE_ROLES}")
  endif()
endfunction()

# Lets the front end `front` build on the subsystems that follow, as a known
# call that has no service yet.
function(torvane_front_exception front)
  foreach(module ${ARGN})
    set_property(GLOBAL APPEND PROPERTY TORVANE_FRONT_EXCEPTIONS "${front}>${module}")
  endforeach()
endfunction()

function(torvane_check_front_ends)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  get_property(excepted GLOBAL PROPERTY TORVANE_FRONT_EXCEPTIONS)
  get_property(front_groups GLOBAL PROPERTY TORVANE_FRONT_END_GROUPS)
  set(roleless "")
  set(unserved "")
  set(used "")
  foreach(module ${modules})
    get_property(role GLOBAL PROPERTY TORVANE_MODULE_ROLE_${module})
    if(role STREQUAL "")
      torvane_module_rank(${module} group rank)
      if(group IN_LIST front_groups)
        get_property(dir GLOBAL PROPERTY TORVANE_MODULE_DIR_${module})
        file(RELATIVE_PATH shown_dir ${PROJECT_SOURCE_DIR} ${dir})
        list(APPEND roleless "${shown_dir}/CMakeLists.txt: ${module} of the group ${group}")
      endif()
    endif()
    if(NOT role STREQUAL "front")
      continue()
    endif()
    torvane_module_edges(${module} edges)
    foreach(next ${edges})
      get_property(next_role GLOBAL PROPERTY TORVANE_MODULE_ROLE_${next})
      if(NOT next_role STREQUAL "")
        continue()
      endif()
      if("${module}>${next}" IN_LIST excepted)
        list(APPEND used "${module}>${next}")
      else()
        list(APPEND unserved "the front end ${module} builds on the subsystem ${next} without its service")
      endif()
    endforeach()
    # An include reaches a subsystem as surely as a link does.
    get_property(includes GLOBAL PROPERTY TORVANE_MODULE_INCLUDES_${module})
    foreach(use ${includes})
      string(REPLACE "|" ";" parts "${use}")
      list(GET parts 0 next)
      list(GET parts 1 shown)
      list(GET parts 2 include)
      get_property(next_role GLOBAL PROPERTY TORVANE_MODULE_ROLE_${next})
      if(NOT next_role STREQUAL "" OR next IN_LIST edges)
        continue()
      endif()
      if("${module}>${next}" IN_LIST excepted)
        list(APPEND used "${module}>${next}")
      else()
        list(APPEND unserved "${shown} includes \"${include}\": the front end ${module} builds on the subsystem ${next} without its service")
      endif()
    endforeach()
  endforeach()
  if(roleless)
    list(JOIN roleless "\n  " shown)
    list(JOIN TORVANE_ROLES ", " roles)
    message(FATAL_ERROR "A module of the front ends' groups says what it is with ROLE (${roles}): "
                        "only the domains' groups hold subsystems, so a module without one would pass the "
                        "front ends' rule unchecked:\n  ${shown}")
  endif()
  if(unserved)
    list(REMOVE_DUPLICATES unserved)
    list(JOIN unserved "\n  " shown)
    message(FATAL_ERROR "Front ends reach subsystems only through their services: call the subsystem's "
                        "service (a module of ROLE service), give the module its ROLE when it is a record, a "
                        "view or a foundation, or list the call with torvane_front_exception.\n  ${shown}")
  endif()
  # An exception the front end no longer needs should go with its call.
  foreach(pair ${excepted})
    if(NOT pair IN_LIST used)
      string(REPLACE ">" ";" parts "${pair}")
      list(GET parts 0 front)
      list(GET parts 1 module)
      message(WARNING "${front} no longer builds on the subsystem ${module}: remove its front-end exception")
    endif()
  endforeach()
endfunction()

# The operating system is reached through libs/platform only: any other
# module including one of its headers fails the configure, naming the file.
# Threads, signals and the display server are the operating system's too.
set(TORVANE_OS_HEADERS "unistd|fcntl|dlfcn|poll|termios|pwd|grp|dirent|spawn|netdb|ifaddrs|sched|syslog|pthread|signal|sys/[a-z_]+|netinet/[a-z_]+|arpa/[a-z_]+|linux/[a-z_]+|xcb/[a-z_]+|X11/[A-Za-z_]+")

# A module's files: every source and header under its folder but those of the
# modules nested in it, which are theirs.
function(torvane_module_files module out)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  get_property(dir GLOBAL PROPERTY TORVANE_MODULE_DIR_${module})
  file(GLOB_RECURSE files ${dir}/*.cpp ${dir}/*.hpp ${dir}/*.h)
  set(nested "")
  foreach(other ${modules})
    get_property(other_dir GLOBAL PROPERTY TORVANE_MODULE_DIR_${other})
    string(FIND "${other_dir}" "${dir}/" at)
    if(at EQUAL 0)
      list(APPEND nested "${other_dir}/")
    endif()
  endforeach()
  set(own "")
  foreach(file ${files})
    set(theirs FALSE)
    foreach(other_dir ${nested})
      string(FIND "${file}" "${other_dir}" at)
      if(at EQUAL 0)
        set(theirs TRUE)
        break()
      endif()
    endforeach()
    if(NOT theirs)
      list(APPEND own ${file})
    endif()
  endforeach()
  set(${out} "${own}" PARENT_SCOPE)
endfunction()

# Reads every module's files once: a system header outside the platform fails
# the configure; the other modules' headers each file includes are kept, as
# "module|file|include", for the front ends' rule and the groups' order.
function(torvane_read_module_files)
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  foreach(module ${modules})
    torvane_module_files(${module} files)
    set(includes "")
    foreach(file ${files})
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
      if(NOT module STREQUAL "platform")
        file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<(${TORVANE_OS_HEADERS})\\.h>")
        if(hits)
          list(GET hits 0 hit)
          string(REGEX REPLACE "^[^<]*(<[^>]*>).*" "\\1" header "${hit}")
          message(FATAL_ERROR "${shown} includes the system header ${header}: only libs/platform reaches the operating system")
        endif()
      endif()
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/[^\"]*\"")
      get_filename_component(file_dir ${file} DIRECTORY)
      foreach(line ${lines})
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" include "${line}")
        # A path beside the file is the module's own.
        if(EXISTS ${file_dir}/${include})
          continue()
        endif()
        string(REGEX REPLACE "/.*" "" folder "${include}")
        get_property(other GLOBAL PROPERTY TORVANE_MODULE_OF_FOLDER_${folder})
        if(other AND NOT other STREQUAL module)
          list(APPEND includes "${other}|${shown}|${include}")
        endif()
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY TORVANE_MODULE_INCLUDES_${module} "${includes}")
  endforeach()
endfunction()

# The groups' order. A module lives in a group: src/<group>/<module> (nested
# modules in their parent's group) or libs/<name> (the group "libs", below every
# other). src/CMakeLists.txt names the groups bottom to top with
# torvane_group_order; a module uses only modules of its own group or of groups
# below it: by a link (DEPS), by HEADERS_FROM, or by including their headers.
# A use that reaches up fails the configure, naming the file and what it uses.
# A group may be a folder inside another ("ui/kit"): a module stands in the
# deepest group that holds it. The groups after FRONT_ENDS are the front ends'.
function(torvane_group_order)
  set(order libs)
  set(front_groups "")
  set(fronts FALSE)
  foreach(group ${ARGN})
    if(group STREQUAL "FRONT_ENDS")
      set(fronts TRUE)
      continue()
    endif()
    list(APPEND order ${group})
    if(fronts)
      list(APPEND front_groups ${group})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY TORVANE_GROUP_ORDER ${order})
  set_property(GLOBAL PROPERTY TORVANE_FRONT_END_GROUPS "${front_groups}")
endfunction()

# The deepest group of the order holding `dir`; else the folder below src
# (or libs), which the order does not name.
function(torvane_group_of dir out)
  get_property(order GLOBAL PROPERTY TORVANE_GROUP_ORDER)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "^src/" "" rel "${rel}")
  string(REGEX REPLACE "/.*" "" group "${rel}")
  set(found "")
  foreach(candidate ${order})
    string(LENGTH "${candidate}" length)
    string(LENGTH "${found}" found_length)
    if((rel STREQUAL candidate OR rel MATCHES "^${candidate}/") AND length GREATER found_length)
      set(found ${candidate})
    endif()
  endforeach()
  if(found)
    set(group ${found})
  endif()
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# The rank of `module`'s group in the order (-1: no module, or a group the order leaves out).
function(torvane_module_rank module out_group out_rank)
  get_property(dir GLOBAL PROPERTY TORVANE_MODULE_DIR_${module})
  get_property(order GLOBAL PROPERTY TORVANE_GROUP_ORDER)
  set(group "")
  set(rank -1)
  if(dir)
    torvane_group_of(${dir} group)
    list(FIND order ${group} rank)
  endif()
  set(${out_group} "${group}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

function(torvane_check_group_order)
  get_property(order GLOBAL PROPERTY TORVANE_GROUP_ORDER)
  if(NOT order)
    return()
  endif()
  get_property(modules GLOBAL PROPERTY TORVANE_MODULES)
  set(problems "")
  foreach(module ${modules})
    get_property(dir GLOBAL PROPERTY TORVANE_MODULE_DIR_${module})
    torvane_module_rank(${module} group rank)
    file(RELATIVE_PATH shown_dir ${PROJECT_SOURCE_DIR} ${dir})
    if(rank EQUAL -1)
      list(APPEND problems "${shown_dir} is in the group ${group}, which torvane_group_order does not name")
      continue()
    endif()
    get_property(deps GLOBAL PROPERTY TORVANE_MODULE_DEPS_${module})
    get_property(headers_from GLOBAL PROPERTY TORVANE_MODULE_HEADERS_FROM_${module})
    foreach(folder ${headers_from})
      get_property(other GLOBAL PROPERTY TORVANE_MODULE_OF_FOLDER_${folder})
      list(APPEND deps ${other})
    endforeach()
    foreach(dep ${deps})
      if(NOT dep IN_LIST modules)
        continue()
      endif()
      torvane_module_rank(${dep} other_group other_rank)
      if(other_rank GREATER rank)
        list(APPEND problems "${shown_dir}/CMakeLists.txt: ${module} builds on ${dep} of the group ${other_group}, above its own group ${group}")
      endif()
    endforeach()
    get_property(includes GLOBAL PROPERTY TORVANE_MODULE_INCLUDES_${module})
    foreach(use ${includes})
      string(REPLACE "|" ";" parts "${use}")
      list(GET parts 0 other)
      list(GET parts 1 shown)
      list(GET parts 2 include)
      torvane_module_rank(${other} other_group other_rank)
      if(other_rank GREATER rank)
        list(APPEND problems "${shown} includes \"${include}\" of the group ${other_group}, above its own group ${group}")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(REMOVE_DUPLICATES problems)
    list(JOIN problems "\n  " shown)
    list(JOIN order " < " ranks)
    message(FATAL_ERROR "A group uses only its own modules and those of the groups below it "
                        "(torvane_group_order, bottom to top: ${ranks}):\n  ${shown}")
  endif()
endfunction()

function(torvane_check_modules)
  torvane_read_target_links()
  torvane_read_module_files()
  torvane_check_module_graph()
  torvane_check_front_ends()
  torvane_check_group_order()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL torvane_check_modules)


# One static library per module (an interface library when it is only headers).
# DEPS: what it links; PUBLIC_HEADERS: its headers besides the one named after it;
# EXCLUDE: sources of the folder that belong to another target (an executable's main);
# ROLE: what it is for the front ends' rule (above; none: a subsystem);
# SOURCE_FOLDERS: sub-folders whose sources and headers are the module's too
# (its headers named with their sub-folder: "view/pages/page.hpp").
function(torvane_module name)
  cmake_parse_arguments(M "" "ROLE" "DEPS;PUBLIC_HEADERS;HEADERS_FROM;EXCLUDE;SOURCE_FOLDERS" ${ARGN})
  torvane_check_role(${name} "${M_ROLE}")
  set_property(GLOBAL PROPERTY TORVANE_MODULE_ROLE_${name} "${M_ROLE}")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(public ${TORVANE_INCLUDE_ROOT}/public/${folder})
  file(REMOVE_RECURSE ${public})
  file(MAKE_DIRECTORY ${public}/${folder})
  set(headers ${M_PUBLIC_HEADERS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}.hpp)
    list(APPEND headers ${folder}.hpp)
  endif()
  foreach(header ${headers})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${folder}: the public header ${header} does not exist")
    endif()
    get_filename_component(link_dir ${public}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${link_dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${public}/${folder}/${header} SYMBOLIC)
  endforeach()
  torvane_own_include_dir(${folder} own)
  # HEADERS_FROM: modules whose public headers are used without linking them
  # (header-only parts of a module that itself links this one).
  foreach(other ${M_HEADERS_FROM})
    list(APPEND public ${TORVANE_INCLUDE_ROOT}/public/${other})
  endforeach()
  torvane_record_module(${name} ${folder} "${M_DEPS}" "${M_HEADERS_FROM}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${M_SOURCE_FOLDERS})
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  foreach(excluded ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE ${own} PUBLIC ${public})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${public})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test binary per module, every .cpp in the test folder; it sees the
# private headers of the module its folder is named after.
# PROCESSORS: the slots of ctest's -j each of its tests takes (1 when not
# given); a test that starts a window under the sanitizers holds well over a
# gigabyte, so more of them at once than the memory holds is not allowed.
function(torvane_test name)
  cmake_parse_arguments(T "" "PROCESSORS" "DEPS" ${ARGN})
  if(NOT T_PROCESSORS)
    set(T_PROCESSORS 1)
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  get_property(own GLOBAL PROPERTY TORVANE_OWN_${folder})
  target_include_directories(${name} PRIVATE ${own} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  # Modules the program opens from beside itself are found from here by name:
  # an old-style run path, which the loader also searches when the sanitizers'
  # dlopen wrapper is the caller.
  set_property(TARGET ${name} APPEND PROPERTY BUILD_RPATH ${TORVANE_PROGRAM_DIR})
  target_link_options(${name} PRIVATE LINKER:--disable-new-dtags)
  # Listed when ctest starts rather than after each link: the binary is not a
  # step of its own build, so the target graph has no edge back to itself.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TORVANE_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}"
                                  PROCESSORS ${T_PROCESSORS})
endfunction()

# Every sub-folder with a CMakeLists.txt is a module; targets link by name, so order is free.
function(torvane_add_children)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
