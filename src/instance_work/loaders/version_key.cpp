// Ordering of loader version texts, and the readers of the services' lists.
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "loaders/loaders.hpp"

namespace loaders {
namespace {

// A leading plus is dropped, and whatever is then not purely digits counts as 0, as do an empty
// piece and a number too big for 64 bits. So "+12" gives 12, while "beta" and "12a" both give 0,
// and an odd version text still gets a key instead of an error.
std::uint64_t piece_number(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return 0;
    for (char c : piece)
        if (c < '0' || c > '9') return 0;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return ec == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

// Empty pieces are passed on too: "1..2" gives "1", "" and "2", and an empty text gives one empty
// piece. The loop runs one step past the last character so that the end of the text closes the
// final piece as a separator would.
template <class F>
void split(std::string_view text, std::string_view separators, F each) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            each(text.substr(start, i - start));
            start = i + 1;
        }
}

}  // namespace

std::string_view loader_display_name(LoaderKind kind) {
    // Indexed by the enum's numeric value, so the order here must follow LoaderKind's, and a new
    // kind needs an entry here and in loader_word.
    static constexpr std::string_view names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    return names[static_cast<std::size_t>(kind)];
}

std::string_view loader_word(LoaderKind kind) {
    static constexpr std::string_view names[] = {"fabric", "quilt", "forge", "neoforge"};
    return names[static_cast<std::size_t>(kind)];
}

// Release numbers decide first. A list that is the start of a longer one is the smaller, so "1.2"
// sorts below "1.2.0". With equal numbers a release beats a pre-release, so "1.0-beta" sorts below
// "1.0".
std::strong_ordering VersionKey::operator<=>(const VersionKey& other) const {
    if (auto c = std::lexicographical_compare_three_way(release.begin(), release.end(), other.release.begin(),
                                                        other.release.end());
        c != 0)
        return c;
    if (is_release != other.is_release) return is_release ? std::strong_ordering::greater : std::strong_ordering::less;
    // Each pair compares its number before its text, so "beta.2" sorts below "beta.10", which
    // plain text order would reverse. Words all carry the number 0 and fall back to text order.
    return std::lexicographical_compare_three_way(identifiers.begin(), identifiers.end(), other.identifiers.begin(),
                                                  other.identifiers.end());
}

// No part gives no identifiers, but a present, empty part gives one empty identifier. Hence
// version_sort_key takes "1.0-" for a pre-release, although nothing follows the hyphen.
std::vector<std::pair<std::uint64_t, std::string>> prerelease_identifiers(std::optional<std::string_view> part) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    if (!part) return out;
    split(*part, ".-+", [&](std::string_view piece) { out.emplace_back(piece_number(piece), std::string(piece)); });
    return out;
}

VersionKey version_sort_key(std::string_view version) {
    VersionKey key;
    std::string_view release = version;
    std::optional<std::string_view> pre;
    // The hyphen is looked for first, so in "1.0-beta+3" the plus only separates the identifiers
    // "beta" and "3". Without a hyphen the text after the plus is dropped: "0.15.0+build.1" and
    // "0.15.0+build.2" get equal keys.
    if (auto dash = version.find('-'); dash != std::string_view::npos) {
        release = version.substr(0, dash);
        pre = version.substr(dash + 1);
    } else if (auto plus = version.find('+'); plus != std::string_view::npos) {
        release = version.substr(0, plus);
    }
    split(release, ".", [&](std::string_view piece) { key.release.push_back(piece_number(piece)); });
    key.identifiers = prerelease_identifiers(pre);
    key.is_release = key.identifiers.empty();
    return key;
}

std::vector<std::pair<VersionKey, std::size_t>> version_sort_keys(const std::vector<LoaderVersion>& list) {
    std::vector<std::pair<VersionKey, std::size_t>> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) keys.emplace_back(version_sort_key(list[i].version), i);
    return keys;
}

void sort_newest_first(std::vector<LoaderVersion>& list) {
    auto keys = version_sort_keys(list);
    // Only the keys are compared, not the indexes beside them, and the sort is stable, so versions
    // with equal keys stay in the order they came in.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<LoaderVersion> sorted;
    sorted.reserve(list.size());
    // Each index occurs once in the keys, so no element is moved from twice.
    for (const auto& [key, at] : keys) sorted.push_back(std::move(list[at]));
    list = std::move(sorted);
}

std::vector<LoaderVersion> fabric_loader_versions(const json::Array& elements) {
    std::vector<LoaderVersion> out;
    for (const auto& element : elements) {
        const json::Value* loader = element.find("loader");
        const json::Value* version = loader ? loader->find("version") : nullptr;
        // An element without a textual version is skipped and does not fail the list.
        if (!version || !version->is_string()) continue;
        const json::Value* stable = loader->find("stable");
        const std::string& text = *version->as_string();
        // The service's own flag wins when it is a boolean; otherwise a version counts as stable
        // when it has no hyphen.
        out.push_back({text, stable && stable->is_bool() ? *stable->as_bool() : text.find('-') == std::string::npos});
    }
    return out;
}

std::vector<std::string> neoforge_legacy_versions(const json::Array& elements) {
    std::vector<std::string> out;
    for (const auto& element : elements)
        if (const auto* text = element.as_string(); text && text->starts_with("1.20.1-")) out.push_back(text->substr(7));
    return out;
}

std::vector<std::string> versions_with_prefix(const json::Array& elements, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& element : elements)
        if (const auto* text = element.as_string(); text && text->starts_with(prefix)) out.push_back(*text);
    return out;
}

// "1.21" gives "21.0.", as a missing third number counts as 0. A version that doesn't start with
// "1" keeps its first number: "26.1" gives "26.1.0.". The closing dot matters to prefix matching,
// since "21.1" alone would also match "21.10.4".
std::optional<std::string> neoforge_prefix(std::string_view minecraft) {
    std::vector<std::string_view> pieces;
    bool numeric = true;
    split(minecraft, ".", [&](std::string_view piece) {
        pieces.push_back(piece);
        std::string_view digits = piece.starts_with('+') ? piece.substr(1) : piece;
        std::uint32_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) numeric = false;
    });
    if (!numeric) return std::nullopt;
    bool first_is_one = !pieces.empty() && pieces[0] == "1";
    if (pieces.size() == 2) return first_is_one ? fmt::format("{}.0.", pieces[1]) : fmt::format("{}.{}.0.", pieces[0], pieces[1]);
    if (pieces.size() == 3)
        return first_is_one ? fmt::format("{}.{}.", pieces[1], pieces[2])
                            : fmt::format("{}.{}.{}.", pieces[0], pieces[1], pieces[2]);
    return std::nullopt;
}

std::vector<LoaderVersion> loader_versions_by_hyphen(const std::vector<std::string>& versions) {
    std::vector<LoaderVersion> out;
    for (const auto& v : versions) out.push_back({v, v.find('-') == std::string::npos});
    return out;
}

std::vector<std::string_view> maven_metadata_versions(std::string_view document) {
    std::vector<std::string_view> out;
    constexpr std::string_view open = "<version>", close = "</version>";
    auto at = document.find(open);
    while (at != std::string_view::npos) {
        auto start = at + open.size();
        auto next = document.find(open, start);
        // The piece stops at the next opening tag, so an unclosed tag can't borrow the closing tag
        // of the version after it. The results are views into the document, which must outlive
        // them.
        auto piece = document.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        // A piece that never closes holds no version.
        if (auto end = piece.find(close); end != std::string_view::npos)
            out.push_back(base::unicode::trim(piece.substr(0, end)));
        at = next;
    }
    return out;
}

std::vector<LoaderVersion> forge_versions(const std::vector<std::string_view>& versions, std::string_view prefix,
                                          const std::optional<VersionKey>& recommended) {
    std::vector<LoaderVersion> out;
    for (auto text : versions) {
        if (!text.starts_with(prefix)) continue;
        std::string version(text.substr(prefix.size()));
        // Without a recommended version all count as stable; otherwise those up to and including
        // it do. With 47.2.0 recommended, 47.1.3 is stable and 47.2.20 is not. This has to be
        // worked out before the text is moved into the list.
        bool stable = !recommended || version_sort_key(version) <= *recommended;
        out.push_back({std::move(version), stable});
    }
    sort_newest_first(out);
    return out;
}

}  // namespace loaders
