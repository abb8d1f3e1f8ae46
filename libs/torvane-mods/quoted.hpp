// A value shown inside a registry message, written as a string literal.
#pragma once

#include <string>
#include <string_view>

namespace torvane_mods {

// Between double quotes; backslash and double quote escaped, tab, CR, LF and
// NUL as \t \r \n \0, and what does not print (controls, format characters,
// separators other than the space, private-use and unassigned code points)
// as \u{hex}.
std::string string_literal(std::string_view text);

}  // namespace torvane_mods
