# The one build-info header, generated from the project version into the build
# tree; every module that names the version links `build_info`.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.hpp.in
               ${PROJECT_BINARY_DIR}/generated/build_info/build_info.hpp @ONLY)
add_library(build_info INTERFACE)
target_include_directories(build_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
