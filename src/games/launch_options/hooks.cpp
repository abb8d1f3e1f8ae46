/*
 * Splits a command line into words by shell-like quoting, and separately builds the name and value
 * pairs that describe an instance. The splitter walks the text one code point at a time through a
 * small decoder, so blanks outside ASCII are recognised and a multi-byte character is copied
 * whole. Between steps it carries the open quote, the word so far and whether a word has begun.
 */
#include "launch_options/hooks.hpp"

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace launch_options {
namespace {

// The next code point of valid UTF-8 and its length; an invalid byte stands
// for itself so it is kept as it is.
std::pair<char32_t, std::size_t> next_char(std::string_view text, std::size_t at) {
    auto c = static_cast<unsigned char>(text[at]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no case and counts as one.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (at + len > text.size()) len = 1;
    if (len == 1) return {c, 1};
    // Keeps the payload bits of the first byte. For 0xC3 0xA9 the mask is 0x1f, leaving 3, and the
    // loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = c & (0x7f >> len);
    for (std::size_t i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xc0) != 0x80) return {c, 1};
        cp = (cp << 6) | (b & 0x3f);
    }
    return {cp, len};
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's text so that "" yields an empty word while a run of blanks yields
    // none.
    bool started = false;
    char quote = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto [c, len] = next_char(text, at);
        std::string_view piece = text.substr(at, len);
        at += len;
        if (quote == '\'') {
            if (c == '\'') quote = 0;
            else word += piece;
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else if (c == '\\') {
                if (at >= text.size()) {
                    word += '\\';
                } else if (text[at] == '"' || text[at] == '\\') {
                    word += text[at];
                    ++at;
                } else {
                    // Only the backslash is added here; the character after it is read by the next
                    // pass as ordinary quoted text.
                    word += '\\';
                }
            } else {
                word += piece;
            }
        } else if (base::unicode::is_whitespace(c)) {
            if (started) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word.
            word.clear();
            started = false;
        } else if (c == '"' || c == '\'') {
            quote = static_cast<char>(c);
            started = true;
        } else if (c == '\\') {
            if (at < text.size()) {
                auto [next, next_len] = next_char(text, at);
                (void)next;
                word += text.substr(at, next_len);
                at += next_len;
                started = true;
            }
        } else {
            word += piece;
            started = true;
        }
    }
    if (started) words.push_back(std::move(word));
    return words;
}

HookVariables hook_env_pairs(std::string_view name, std::string_view id, const std::filesystem::path& folder,
                             const std::optional<std::filesystem::path>& java) {
    HookVariables pairs = {{"INST_NAME", std::string(name)},
                           {"INST_ID", std::string(id)},
                           {"INST_DIR", folder.string()},
                           {"INST_MC_DIR", folder.string()}};
    if (java) pairs.emplace_back("INST_JAVA", java->string());
    return pairs;
}

}  // namespace launch_options
