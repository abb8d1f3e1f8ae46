# Writes one C++ source holding both icon tables, (name, SVG text) in the
# order of pixel.txt and glass.txt.
function(icon_table list folder out)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/${list} names)
  set(body "")
  foreach(name ${names})
    set(file ${folder}/${name}.svg)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "no icon ${name}: ${file}")
    endif()
    file(SIZE ${file} size)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){64})" "\\1\"\n\"" escaped "${escaped}")
    string(APPEND body "    Icon{\"${name}\", std::string_view{\"${escaped}\", ${size}}},\n")
  endforeach()
  list(LENGTH names count)
  set(${out} "${body}" PARENT_SCOPE)
  set(${out}_count ${count} PARENT_SCOPE)
endfunction()
icon_table(pixel.txt ${DIR} pixel)
icon_table(glass.txt ${DIR}/glass glass)
file(WRITE ${OUT}.new "// Generated from assets/icons: do not edit.
#include \"icons/table.hpp\"

namespace icons::detail {
const std::array<Icon, ${pixel_count}> pixel_icons = {{
${pixel}}};
const std::array<Icon, ${glass_count}> glass_icons = {{
${glass}}};
}  // namespace icons::detail
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
