/*
 * Sorts release tags into kinds and gives them one order across numbered releases, Nightlies and
 * launcher tags. compare_versions turns both texts into keys through version_key, which tries a
 * dated Nightly first, then the strict semantic form, then the dotted form, which accepts whatever
 * leading numbers it finds. Keys of different kinds are ranked by kind alone, keys of one kind by
 * their content. No state is kept and no error is reported: a tag that does not fit gives false,
 * none or a low-ranking key.
 */
#include "game_builds/tags.hpp"

#include <algorithm>
#include <charconv>

namespace game_builds {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    // Release tooling writes numbers as Rust reads them: one "+" may lead.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without an error, so the end check is what rejects
    // "3a"; a value too large for 64 bits comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Gives at least one part, with empty parts for an empty text or neighbouring separators. The
// parts are views into `text`.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t cut = text.find(at);
        parts.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return parts;
        text.remove_prefix(cut + 1);
    }
}

std::optional<SemanticKey> semantic_key(std::string_view tag) {
    std::string_view rest;
    if (tag.starts_with("launcher@")) rest = tag.substr(9);
    else if (tag.starts_with("v")) rest = tag.substr(1);
    else return std::nullopt;
    const size_t dash = rest.find('-');
    const auto core = split(rest.substr(0, dash), '.');
    if (core.size() != 3 && core.size() != 4) return std::nullopt;
    std::uint64_t parts[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < core.size(); ++i) {
        auto value = number(core[i]);
        if (!value) return std::nullopt;
        parts[i] = *value;
    }
    // A larger first number, as in "v2024.1.2", sends the tag to the dotted form, which ranks
    // below every semantic key.
    if (parts[0] > 999) return std::nullopt;
    SemanticKey key{parts[0], parts[1], parts[2], parts[3], {}};
    // A dash with nothing after it still adds one empty identifier, so "v1.2.3-" ranks below
    // "v1.2.3".
    if (dash != std::string_view::npos)
        for (auto identifier : split(rest.substr(dash + 1), '.')) {
            if (auto value = number(identifier)) key.pre_release.emplace_back(*value);
            else key.pre_release.emplace_back(std::string(identifier));
        }
    return key;
}

// Cannot fail: reading stops at the first part that is no number. "launcher-v1.2.0" gives {1, 2},
// the same key as "v1.2", and "nightly" gives an empty key, the lowest of all.
DottedKey dotted_key(std::string_view tag) {
    if (tag.starts_with("launcher-v")) tag.remove_prefix(10);
    else if (tag.starts_with("launcher@")) tag.remove_prefix(9);
    if (tag.starts_with("v")) tag.remove_prefix(1);
    DottedKey key;
    for (auto part : split(tag.substr(0, tag.find('-')), '.')) {
        auto value = number(part);
        if (!value) break;
        key.numbers.push_back(*value);
    }
    while (!key.numbers.empty() && key.numbers.back() == 0) key.numbers.pop_back();
    return key;
}

template <class T>
std::strong_ordering lexicographic(const std::vector<T>& a, const std::vector<T>& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}

// Orders v1.2.0-rc.2 < v1.2.0-rc.10 < v1.2.0: identifiers made of digits compare as numbers, and
// where one list begins the other, the shorter is lower.
std::strong_ordering compare(const SemanticKey& a, const SemanticKey& b) {
    for (auto order : {a.major <=> b.major, a.minor <=> b.minor, a.patch <=> b.patch, a.fourth <=> b.fourth})
        if (order != 0) return order;
    // A release is newer than any of its pre-releases.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // A number ranks below a text, which is the variant's own order.
    return lexicographic(a.pre_release, b.pre_release);
}

}  // namespace

bool is_game_release_tag(std::string_view tag) {
    if (tag == "v1.0.0" || tag == "v1.0.1") return false;
    return tag.size() >= 2 && tag[0] == 'v' && is_digit(tag[1]);
}

bool is_nightly_tag(std::string_view tag) {
    return tag == "nightly" || (tag.starts_with("nightly-") && tag.size() > 8);
}

bool is_game_build_tag(std::string_view tag) { return is_game_release_tag(tag) || is_nightly_tag(tag); }

std::optional<std::string> nightly_date(std::string_view tag) {
    // 18 is the 8 bytes of "nightly-" and the 10 of the date. Only the shape is checked, so month
    // 99 passes.
    if (!tag.starts_with("nightly-") || tag.size() < 18) return std::nullopt;
    const std::string_view date = tag.substr(8, 10);
    for (size_t i = 0; i < date.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? date[i] != '-' : !is_digit(date[i])) return std::nullopt;
    }
    return std::string(date);
}

std::optional<std::string> nightly_label(std::string_view tag) {
    if (!nightly_date(tag)) return std::nullopt;
    // Index 18 holds the separator and the commit starts at 19, so a tag that ends at the date or
    // the separator gets the plain label.
    if (tag.size() < 20) return std::string("Nightly");
    return "Nightly · " + std::string(tag.substr(19));
}

std::optional<std::string> launcher_tag_version(std::string_view tag) {
    std::string_view rest;
    if (tag.starts_with("launcher@")) rest = tag.substr(9);
    else if (tag.starts_with("launcher-v")) rest = tag.substr(10);
    else return std::nullopt;
    if (rest.empty() || !is_digit(rest[0])) return std::nullopt;
    return std::string(rest);
}

bool is_launcher_tag(std::string_view tag) { return launcher_tag_version(tag).has_value(); }

bool launcher_tag_not_newer(std::optional<std::string_view> version, std::string_view tag) {
    auto tagged = launcher_tag_version(tag);
    if (!tagged || !version) return false;
    // The tagged version starts with a digit and so gets a dotted key: 1.10.0 against 1.9.0
    // compares 10 with 9, not text. Equal versions count as not newer.
    return compare_versions(*version, *tagged) != std::strong_ordering::less;
}

VersionKey version_key(std::string_view tag) {
    if (auto date = nightly_date(tag)) return NightlyKey{*date};
    if (auto key = semantic_key(tag)) return *key;
    return dotted_key(tag);
}

std::strong_ordering compare_versions(std::string_view a, std::string_view b) {
    const VersionKey left = version_key(a), right = version_key(b);
    // The variant's index is the rank of the kind, so a dated Nightly is above every numbered
    // release.
    if (left.index() != right.index()) return left.index() <=> right.index();
    // Fixed-width dates sort as text in calendar order. Two Nightlies of one date compare equal
    // even when their commits differ, so equal does not mean the same tag.
    if (auto* x = std::get_if<NightlyKey>(&left)) return x->date <=> std::get<NightlyKey>(right).date;
    if (auto* x = std::get_if<SemanticKey>(&left)) return compare(*x, std::get<SemanticKey>(right));
    return lexicographic(std::get<DottedKey>(left).numbers, std::get<DottedKey>(right).numbers);
}

}  // namespace game_builds
