/*
 * Turns JSON text components into plain text and a pack description into one trimmed line.
 * flatten_text_component appends to the caller's string in reading order, and
 * pack_description_line then walks the result by code point to drop formatting pairs.
 */
#include "packs/text_component.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace packs {

void flatten_text_component(const json::Value& value, std::string& out) {
    const json::Value* at = &value;
    while (at) {
        if (const auto* text = at->as_string()) {
            out += *text;
            return;
        }
        if (const auto* items = at->as_array()) {
            for (const auto& item : *items) flatten_text_component(item, out);
            return;
        }
        if (!at->is_object()) return;
        if (const auto* text = at->find("text")) flatten_text_component(*text, out);
        else if (const auto* key = at->find("translate")) flatten_text_component(*key, out);
        // Followed by the loop instead of a call; an object without `extra` gives null and ends
        // it.
        at = at->find("extra");
    }
}

std::string pack_description_line(const json::Value& description) {
    std::string flat;
    flatten_text_component(description, flat);
    std::string line;
    std::string_view rest = flat;
    while (!rest.empty()) {
        const char32_t c = base::take_code_point(rest);
        if (c == U'\u00a7') {
            // A "§" at the very end has no partner to drop.
            if (!rest.empty()) (void)base::take_code_point(rest);
            continue;
        }
        if (c == U'\n') line += ' ';
        else base::append_utf8(line, c);
    }
    return std::string(base::unicode::trim(line));
}

}  // namespace packs
