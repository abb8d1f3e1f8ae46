/*
 * Escapes text for the formats shortcuts are written in; Exec arguments pass through two layers,
 * the second being the plain string escape.
 */
#include "shortcut/shortcut.hpp"
#include "base/quoting.hpp"

namespace shortcut {

std::optional<std::string> desktop_string_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
            out += c;
        }
    }
    return out;
}

std::optional<std::string> desktop_exec_quote(std::string_view text) {
    // The quoting rule of Exec arguments first...
    std::string quoted = "\"";
    for (char c : text) {
        // Both layers add up: a$b ends as "a\\$b", and a single backslash as four. The percent
        // sign is doubled because Exec gives a lone one a meaning of its own.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // ...then the string escapes of every value, which a reader undoes first.
    return desktop_string_escape(quoted);
}

std::string windows_quote(std::string_view text) { return base::windows_quoted(text); }

// Apostrophes stay as they are, so an attribute value needs double quotes around it.
std::string xml_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string shell_quote(std::string_view text) { return base::shell_quoted(text); }

}  // namespace shortcut
