// Sign-in secrets in a log: the game prints its session and launchers print
// its command line, so tokens and account ids turn up in plain text. They are
// found by where they stand (after an option, "token:" or "Bearer") and by
// their shape (a JWT), since a log gives no other hint.
#include <array>

#include "game_log/game_log.hpp"

namespace game_log {
namespace {

constexpr std::string_view token_mask = "<token>";

bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool base64url(char c) { return ascii_alnum(c) || c == '-' || c == '_'; }
// The characters of an RFC 6750 bearer token (token68).
bool token68(char c) { return base64url(c) || c == '.' || c == '~' || c == '+' || c == '/' || c == '='; }
// Where a logged value ends: white space, list and bracket punctuation, quotes.
bool value_end(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ']' || c == ')' || c == '}' ||
           c == '"' || c == '\'' || c == ';';
}

std::size_t run_of(std::string_view text, std::size_t at, bool (*in)(char)) {
    std::size_t end = at;
    while (end < text.size() && in(text[end])) ++end;
    return end - at;
}

bool lower_equal(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

struct Found {
    std::size_t keep;    // bytes copied as they are (the option, "Bearer ")
    std::size_t length;  // bytes replaced by the mask after them
    std::string_view mask;
};

// "--accessToken VALUE" and its relatives, as a command line or its logged
// list ("--uuid, VALUE", "--xuid=VALUE").
std::optional<Found> option_value(std::string_view text, std::size_t at) {
    struct Option {
        std::string_view name;
        std::string_view mask;
    };
    static constexpr std::array options{Option{"--accessToken", token_mask}, Option{"--uuid", "<uuid>"},
                                        Option{"--xuid", "<xuid>"}};
    for (const auto& option : options) {
        if (!text.substr(at).starts_with(option.name)) continue;
        std::size_t value = at + option.name.size();
        if (value < text.size() && (ascii_alnum(text[value]) || text[value] == '-' || text[value] == '_')) continue;
        while (value < text.size() && (text[value] == ' ' || text[value] == '\t' || text[value] == ',' ||
                                       text[value] == '=' || text[value] == '"' || text[value] == '\''))
            ++value;
        std::size_t end = value;
        while (end < text.size() && !value_end(text[end])) ++end;
        if (end == value) return std::nullopt;
        return Found{value - at, end - value, option.mask};
    }
    return std::nullopt;
}

// The game's "(Session ID is token:ACCESS:UUID)".
std::optional<Found> session_token(std::string_view text, std::size_t at) {
    constexpr std::string_view prefix = "token:";
    if (!text.substr(at).starts_with(prefix) || (at > 0 && base64url(text[at - 1]))) return std::nullopt;
    const std::size_t value = at + prefix.size();
    std::size_t end = value;
    while (end < text.size() && !value_end(text[end])) ++end;
    if (end == value) return std::nullopt;
    return Found{prefix.size(), end - value, token_mask};
}

// "Bearer TOKEN" in any letter case; a short word after it is prose, not a token.
std::optional<Found> bearer_token(std::string_view text, std::size_t at) {
    constexpr std::string_view word = "bearer";
    constexpr std::size_t shortest = 16;
    if (!lower_equal(text, at, word) || (at > 0 && ascii_alnum(text[at - 1]))) return std::nullopt;
    std::size_t value = at + word.size();
    const std::size_t spaces = run_of(text, value, [](char c) { return c == ' ' || c == '\t'; });
    if (spaces == 0) return std::nullopt;
    value += spaces;
    const std::size_t length = run_of(text, value, token68);
    if (length < shortest) return std::nullopt;
    return Found{value - at, length, token_mask};
}

// Three base64url parts joined by dots, the first a JSON object's ("eyJ").
std::optional<Found> jwt(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with("eyJ") || (at > 0 && base64url(text[at - 1]))) return std::nullopt;
    std::size_t end = at;
    for (int part = 0; part < 3; ++part) {
        const std::size_t length = run_of(text, end, base64url);
        if (part < 2 && length == 0) return std::nullopt;
        end += length;
        if (part == 2) break;
        if (end >= text.size() || text[end] != '.') return std::nullopt;
        ++end;
    }
    return Found{0, end - at, token_mask};
}

}  // namespace

std::string scrub_secrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::optional<Found> found;
        switch (text[at]) {
            case '-': found = option_value(text, at); break;
            case 't': found = session_token(text, at); break;
            case 'b':
            case 'B': found = bearer_token(text, at); break;
            case 'e': found = jwt(text, at); break;
            default: break;
        }
        if (!found) {
            ++at;
            continue;
        }
        out.append(text, copied, at - copied + found->keep);
        out.append(found->mask);
        at += found->keep + found->length;
        copied = at;
    }
    out.append(text, copied);
    return out;
}

}  // namespace game_log
