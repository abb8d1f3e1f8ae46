# Writes one C++ source holding the reviewed-mods table's bytes as they are
# (CRLF line ends included).
file(SIZE ${CSV} size)
file(READ ${CSV} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){64})" "\\1\"\n\"" escaped "${escaped}")
file(WRITE ${OUT}.new "// Generated from data/reviewed-mods.csv: do not edit.\n#include <string_view>\n\nnamespace torvane_port_pack::detail {\nextern const std::string_view reviewed_mods_csv;\nconst std::string_view reviewed_mods_csv{\"${escaped}\", ${size}};\n}  // namespace torvane_port_pack::detail\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
