// Texts quoted for the formats that quote them: a program's debug output,
// the POSIX shell, a Windows command line, a plain backslash-escaped string.
#pragma once

#include <string>
#include <string_view>

namespace base {

// How `debug_quoted` writes the characters it escapes.
struct DebugQuoting {
    // NUL as "\0" rather than "\u{0}".
    bool short_nul = true;
    // Read as UTF-8: the C1 controls (U+0080 to U+009F) escaped too, and each
    // byte of a bad sequence shown as U+FFFD. Otherwise bytes at and beyond
    // 0x80 are kept as they are.
    bool code_points = true;
    // Read as UTF-8, every character that does not print (`is_unprintable`)
    // escaped, not only the controls.
    bool all_unprintable = false;
};

// In double quotes as a program's debug output writes a string: \" \\ \n \r \t,
// the other control characters as \u{hex}.
std::string debug_quoted(std::string_view text, DebugQuoting how = {});

// What a quoted value shows as \u{hex} because it does not print: controls,
// format characters, separators other than the space, surrogates, private-use
// and unassigned code points (a table generated from the character database).
bool is_unprintable(char32_t c);

// In single quotes for a POSIX shell, each ' written '\''.
std::string shell_quoted(std::string_view text);

// In double quotes as a Windows program splits its command line: backslashes
// doubled before a quote and at the end, each quote after a backslash.
std::string windows_quoted(std::string_view text);

// In double quotes with each " and \ after a backslash, nothing else escaped.
std::string backslash_quoted(std::string_view text);

}  // namespace base
