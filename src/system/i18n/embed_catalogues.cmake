# Writes one C++ source holding every catalogue's bytes, in the order of
# languages.txt (the order of the language list).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/languages.txt codes)
set(body "")
foreach(code ${codes})
  set(file ${DIR}/${code}.json)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no catalogue for ${code}: ${file}")
  endif()
  file(SIZE ${file} size)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  # Short literal pieces keep compilers and editors comfortable.
  string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){64})" "\\1\"\n\"" escaped "${escaped}")
  string(APPEND body "    std::string_view{\"${escaped}\", ${size}},\n")
endforeach()
file(WRITE ${OUT}.new "// Generated from assets/i18n: do not edit.\n#include <array>\n#include <string_view>\n\nnamespace i18n::detail {\nextern const std::array<std::string_view, 87> catalogue_bytes;\nconst std::array<std::string_view, 87> catalogue_bytes = {\n${body}};\n}  // namespace i18n::detail\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
