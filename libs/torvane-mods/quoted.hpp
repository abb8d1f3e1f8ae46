// A value shown inside a registry message, written as a string literal.
#pragma once

#include <string>
#include <string_view>

namespace torvane_mods {

// Between double quotes; backslash and double quote escaped, tab, CR, LF and
// NUL as \t \r \n \0, other control characters as \u{hex}.
std::string string_literal(std::string_view text);

}  // namespace torvane_mods
