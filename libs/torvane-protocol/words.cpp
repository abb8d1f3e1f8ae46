/*
 * Builds the shared message texts and command words, and cuts a reference name out of a longer
 * text, refusing it whole when one character is not allowed.
 */
#include "torvane-protocol/words.hpp"

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/unicode.hpp"

namespace torvane_protocol {
namespace {

// Tested byte by byte against a fixed ASCII set, so a space, `%`, `#` or a byte of a multi-byte
// UTF-8 character refuses the name.
bool allowed_in_ref(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    static constexpr std::string_view signs = "!\"$&'()+,-./;<=>]_`{|}";
    return signs.find(c) != std::string_view::npos;
}

}  // namespace

std::string describe_zip_error(const std::filesystem::path& path, std::string_view reason) {
    return fmt::format("{}: {}", base::display(path), reason);
}

std::string not_a_github_link_text(std::string_view link) {
    return fmt::format("{} is not a GitHub link: use {}/<owner>/<repo>, or .../releases/tag/<tag>, .../tree/<ref> or "
                       ".../commit/<sha>.",
                       base::unicode::trim(link), github_site);
}

std::optional<std::string> ref_after_prefix(std::string_view text, std::string_view prefix) {
    // Equal sizes mean an empty rest, which must be refused before `front()` and `back()` below.
    // With the prefix `tree/`, `tree/main` gives `main`, while `tree//x` leaves `/x` and is
    // refused.
    if (!text.starts_with(prefix) || text.size() == prefix.size()) return std::nullopt;
    std::string_view rest = text.substr(prefix.size());
    if (rest.find("..") != std::string_view::npos || rest.front() == '/' || rest.back() == '/') return std::nullopt;
    for (char c : rest)
        if (!allowed_in_ref(c)) return std::nullopt;
    return std::string(rest);
}

std::vector<std::string> agent_command_words(const std::vector<std::string>& words, std::string_view program) {
    std::vector<std::string> out(words);
    out.emplace_back(program);
    out.emplace_back("mcp");
    return out;
}

}  // namespace torvane_protocol
