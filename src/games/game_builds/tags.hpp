// Game, Nightly and launcher tags: their kinds, labels and order.
// Everything here is a pure function of its texts.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game_builds {

// "v" and a digit, except the two earliest tags v1.0.0 and v1.0.1.
bool is_game_release_tag(std::string_view tag);
// "nightly", or "nightly-" and at least one more character.
bool is_nightly_tag(std::string_view tag);
// Whether a release tag names a game build: a numbered release or a Nightly.
bool is_game_build_tag(std::string_view tag);
// The YYYY-MM-DD after "nightly-".
std::optional<std::string> nightly_date(std::string_view tag);
// "Nightly", or "Nightly · {commit}" when a commit follows the date.
std::optional<std::string> nightly_label(std::string_view tag);
// The version after "launcher@" or "launcher-v" when it starts with a digit.
std::optional<std::string> launcher_tag_version(std::string_view tag);
bool is_launcher_tag(std::string_view tag);
// The tag is a launcher tag whose version is not newer than `version`.
bool launcher_tag_not_newer(std::optional<std::string_view> version, std::string_view tag);

// The comparable form of a tag; kinds rank in this order, Dotted lowest.
struct DottedKey {
    std::vector<std::uint64_t> numbers;  // without trailing zeros
    bool operator==(const DottedKey&) const = default;
};
struct SemanticKey {
    std::uint64_t major = 0, minor = 0, patch = 0, fourth = 0;
    std::vector<std::variant<std::uint64_t, std::string>> pre_release;
    bool operator==(const SemanticKey&) const = default;
};
struct NightlyKey {
    std::string date;
    bool operator==(const NightlyKey&) const = default;
};
using VersionKey = std::variant<DottedKey, SemanticKey, NightlyKey>;

VersionKey version_key(std::string_view tag);
std::strong_ordering compare_versions(std::string_view a, std::string_view b);

}  // namespace game_builds
