// The entries of Modrinth's category list and project pages.
#include <algorithm>
#include <limits>

#include "content/content.hpp"

namespace content {
namespace {

std::string text_or_empty(const json::Value& element, std::string_view key) {
    const json::String* text = json::string_at(element, {key});
    return text ? *text : std::string();
}

// An integer that fits 64 signed bits; anything else (fractions, 2^63 and
// above, other kinds) counts as 0.
std::int64_t ordering_of(const json::Value& element) {
    const json::Value* member = element.find("ordering");
    if (!member) return 0;
    // A number that as_i64() doesn't give may still be held as unsigned. It is compared with the
    // signed maximum before the cast, so 9223372036854775807 is kept and one more ends as 0.
    if (auto* negative = member->as_i64()) return *negative;
    if (auto* positive = member->as_u64())
        if (*positive <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*positive);
    return 0;
}

}  // namespace

std::optional<ProjectCategory> ProjectCategory::from_value(const json::Value& element,
                                                           std::span<const std::string> leave_out) {
    const json::String* name = json::string_at(element, {"name"});
    // The comparison with `leave_out` is exact, letter case included.
    if (!name || std::ranges::find(leave_out, *name) != leave_out.end()) return std::nullopt;
    return ProjectCategory{*name, text_or_empty(element, "header")};
}

std::optional<GalleryImage> GalleryImage::from_value(const json::Value& element) {
    const json::String* url = json::string_at(element, {"url"});
    if (!url || !url->starts_with("https://")) return std::nullopt;
    const json::Value* featured = element.find("featured");
    // A "featured" that is missing or not a boolean counts as false.
    const bool* flag = featured ? featured->as_bool() : nullptr;
    return GalleryImage{ordering_of(element), *url, text_or_empty(element, "title"),
                        text_or_empty(element, "description"), flag && *flag};
}

std::optional<ProjectMember> ProjectMember::from_value(const json::Value& element) {
    const json::Value* user = element.find("user");
    const json::String* username = user ? json::string_at(*user, {"username"}) : nullptr;
    // The user name is required, while a missing role merely makes the member not an owner.
    if (!username) return std::nullopt;
    const json::String* role = json::string_at(element, {"role"});
    // True means owner here, the reverse of the flag modrinth_team_members() puts in its pairs, so
    // the two can't be swapped without negating it.
    return ProjectMember{*username, role && *role == "Owner"};
}

}  // namespace content
