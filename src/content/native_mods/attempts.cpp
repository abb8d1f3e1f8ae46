/*
 * Words the message that a failed native build ends with.
 */
#include "native_mods/attempts.hpp"

#include "i18n/i18n.hpp"

namespace native_mods {

std::string build_failure_text(std::span<const LeftOut> left_out, std::string_view text) {
    if (left_out.empty()) return std::string(text);
    std::string out;
    for (const auto& entry : left_out) {
        out += entry.message();
        out += '\n';
    }
    // Each sentence has already ended its line, so this second newline makes the empty line:
    // "A\nB\n\nfailure".
    out += '\n';
    out += text;
    return out;
}

std::string no_mod_left_text() { return std::string(i18n::translate("No native mod is left to build.")); }

}  // namespace native_mods
