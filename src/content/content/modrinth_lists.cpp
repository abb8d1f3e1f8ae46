/*
 * Walks the arrays inside Modrinth's replies and passes their elements to converters, keeping what
 * converts in reply order. The array readers loop over elements(), which turns a null pointer or a
 * value that isn't an array into an empty list, so the loops need no checks of their own. Members
 * that must be text are read with string_of(), where an absent member and one of another kind look
 * the same. No state is kept between calls, and the texts are copied out because the pointers lead
 * into the caller's document.
 */
#include "content/modrinth_lists.hpp"

#include <fmt/format.h>

#include "content/modrinth.hpp"

namespace content {
namespace {

// The empty fallback is static because a reference to it is returned and has to outlive the call.
const json::Array& elements(const json::Value* array) {
    static const json::Array none;
    const auto* list = array ? array->as_array() : nullptr;
    return list ? *list : none;
}

const json::String* string_of(const json::Value& v, std::string_view key) {
    const auto* member = v.find(key);
    return member ? member->as_string() : nullptr;
}

}  // namespace

std::vector<ModrinthHit> modrinth_search_hits(const json::Value* hits, const ModSearch& search) {
    std::vector<ModrinthHit> out;
    // The reader already gives a data-pack search's hit its data-pack page.
    for (const auto& element : elements(hits))
        if (auto hit = modrinth_hit(element, search.kind)) out.push_back(std::move(*hit));
    return out;
}

std::vector<ModrinthVersion> modrinth_listed_versions(const json::Value* versions) {
    std::vector<ModrinthVersion> out;
    for (const auto& element : elements(versions)) {
        const auto* status = string_of(element, "status");
        // The test is exact and runs before conversion: "archived" or "Listed" drops the version,
        // a missing status doesn't.
        if (status && *status != "listed") continue;
        if (auto v = modrinth_version(element)) out.push_back(std::move(*v));
    }
    return out;
}

std::vector<ProjectCategory> modrinth_categories_of_type(const json::Value* categories, std::string_view type,
                                                         std::span<const std::string> leave_out) {
    std::vector<ProjectCategory> out;
    for (const auto& element : elements(categories)) {
        const auto* project_type = string_of(element, "project_type");
        if (!project_type || *project_type != type) continue;
        // The converter also refuses elements without a text "name" and names found in
        // `leave_out`.
        if (auto category = ProjectCategory::from_value(element, leave_out)) out.push_back(std::move(*category));
    }
    return out;
}

std::vector<std::pair<bool, std::string>> modrinth_team_members(const json::Value* members) {
    std::vector<std::pair<bool, std::string>> out;
    for (const auto& element : elements(members)) {
        const auto* user = element.find("user");
        const auto* name = user ? string_of(*user, "username") : nullptr;
        if (!name) continue;
        const auto* role = string_of(element, "role");
        // A missing role counts as not an owner, giving true. As false sorts before true, an
        // ascending sort of these pairs puts owners first.
        out.emplace_back(!(role && *role == "Owner"), *name);
    }
    return out;
}

std::vector<std::string> loader_category_facets(std::span<const std::string_view> loaders) {
    std::vector<std::string> out;
    out.reserve(loaders.size());
    for (auto loader : loaders) out.push_back(fmt::format("categories:{}", loader));
    return out;
}

std::vector<std::pair<std::string, std::string>> modrinth_icon_pairs(const json::Value* projects) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& element : elements(projects)) {
        // A pair without its project or its picture has nothing to show.
        const auto* icon = string_of(element, "icon_url");
        const auto* id = string_of(element, "id");
        // Empty texts are dropped like missing ones, so both halves of a returned pair hold
        // something.
        if (!icon || !id || icon->empty() || id->empty()) continue;
        out.emplace_back(std::string(*id), std::string(*icon));
    }
    return out;
}

}  // namespace content
