// The reading side of an Exec line, as the Desktop Entry format defines it:
// string escapes first, then quoting; %% is a percent sign.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_exec {

// Undoes the string level of escaping, which has to come before the quoting is read: four
// backslashes become two here and one in split_exec.
inline std::string unescape_string(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        char c = value[++i];
        // An unlisted escape yields the character itself, which also covers the doubled backslash.
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

inline std::vector<std::string> split_exec(std::string_view value) {
    const std::string text = unescape_string(value);
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps onto the escaped character or the second percent sign, so that the line
                // below adds that one alone.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
                arg += text[i];
            }
            // Skips the closing quote. If it is absent, the index merely passes the end and the
            // outer loop stops.
            ++i;
        } else {
            for (; i < text.size() && text[i] != ' '; ++i) {
                if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
                arg += text[i];
            }
        }
        args.push_back(arg);
    }
    return args;
}

}  // namespace test_exec
