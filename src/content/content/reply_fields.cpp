// Single fields picked from Modrinth's and GitHub's list replies.
#include <algorithm>

#include "content/content.hpp"
#include "game_builds/releases.hpp"
#include "game_builds/tags.hpp"

namespace content {
namespace {

// Takes a pointer so a lookup's result can be passed in directly. Null, a value that isn't an
// array and elements that aren't strings all count as no match.
bool holds_string(const json::Value* list, std::string_view wanted) {
    const json::Array* items = list ? list->as_array() : nullptr;
    if (!items) return false;
    return std::ranges::any_of(*items, [&](const json::Value& item) {
        const json::String* text = item.as_string();
        return text && *text == wanted;
    });
}

// The `take` key of every element whose `test` key is the string `wanted`.
std::vector<std::string> where_equal(const json::Value& list, std::string_view test, std::string_view wanted,
                                     std::string_view take) {
    // Replies come from outside, so the shape is tested at each step: anything but an array gives
    // an empty list, and an element where either key is missing or isn't a string is skipped
    // without failing the rest.
    std::vector<std::string> out;
    const json::Array* elements = list.as_array();
    if (!elements) return out;
    for (const auto& element : *elements) {
        const json::String* value = json::string_at(element, {test});
        if (!value || *value != wanted) continue;
        if (const json::String* taken = json::string_at(element, {take})) out.push_back(*taken);
    }
    return out;
}

}  // namespace

// A loader listing "mod" and "modpack" is returned for either type. One without a list of types,
// or without a name, is left out.
std::vector<std::string> loaders_for_project_type(const json::Value& loaders, std::string_view project_type) {
    std::vector<std::string> out;
    const json::Array* elements = loaders.as_array();
    if (!elements) return out;
    for (const auto& loader : *elements) {
        if (!holds_string(loader.find("supported_project_types"), project_type)) continue;
        if (const json::String* name = json::string_at(loader, {"name"})) out.push_back(*name);
    }
    return out;
}

std::vector<std::string> release_game_versions(const json::Value& game_versions) {
    // Of {"1.21", release} and {"24w14a", snapshot} only "1.21" is returned, in the reply's order.
    return where_equal(game_versions, "version_type", "release", "version");
}

std::vector<std::string> required_dependencies(const json::Value& dependencies) {
    // Optional or incompatible dependencies don't match, and a required one whose project_id is
    // null is left out.
    return where_equal(dependencies, "dependency_type", "required", "project_id");
}

std::vector<std::string> tags_without_v2_signature(const json::Value& releases) {
    return game_builds::tags_without_v2_signature(releases);
}

bool is_game_build_tag(std::string_view tag) { return game_builds::is_game_build_tag(tag); }

}  // namespace content
