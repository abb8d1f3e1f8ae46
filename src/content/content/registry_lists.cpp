/*
 * Turns registry data into the lists that the search and project pages show. A search first
 * narrows the index to pointers at matching projects, then makes a date key for each, and
 * newer_key orders those keys; a key's position leads back to its project after sorting. The other
 * functions each sift or convert one list. Results made of pointers or string views borrow from
 * the index or the caller's strings, so these must outlive the results and stay unchanged.
 */
#include "content/registry_lists.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "content/image_cache.hpp"
#include "content/registry_source.hpp"
#include "content/registry_trust.hpp"
#include "run_context/folders.hpp"

namespace content {
namespace {

using torvane_mods::Project;

// Tests bytes against ASCII ranges, so the locale has no effect and capitals, hyphens and accented
// letters are refused: "my_mod2" passes, "My-Mod" doesn't.
bool is_mod_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::ranges::all_of(id, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// A JSON number can be held as a double or as either integer type, so an average of 4 has to be
// accepted as well as 4.5. Other kinds of value give nullopt, which the caller treats like a
// missing average.
std::optional<double> number_of(const json::Value& value) {
    if (auto* f = value.as_f64()) return *f;
    if (auto* u = value.as_u64()) return static_cast<double>(*u);
    if (auto* i = value.as_i64()) return static_cast<double>(*i);
    return std::nullopt;
}

bool holds(const std::vector<std::string>& list, std::string_view text) {
    return std::ranges::find(list, text) != list.end();
}

// Both tests must hold for the same version: the right game in one and a pass from
// game_runs_version in another don't add up. A project without versions gives false.
bool loadable_here(const Project& project) {
    return std::ranges::any_of(project.versions, [](const torvane_mods::Version& v) {
        return v.game == run_context::game_minecraft_version && game_runs_version(v);
    });
}

template <class Pick>
std::vector<PublishedKey> published_keys(std::span<const Project* const> projects, Pick pick) {
    std::vector<PublishedKey> keys;
    keys.reserve(projects.size());
    for (std::size_t at = 0; at < projects.size(); ++at) {
        const Project& p = *projects[at];
        std::string_view text;
        // An empty list would make pick return the end iterator, which must not be read. The text
        // then stays empty, and newer_key puts such a project last.
        if (!p.versions.empty()) text = pick(p.versions, {}, &torvane_mods::Version::published)->published;
        keys.push_back({text, p.downloads, at});
    }
    return keys;
}

}  // namespace

void fold_registry_ratings(const json::Object& projects, RatingTable& table) {
    for (const auto& [id, member] : projects) {
        const json::Value* average = member.find("average");
        const auto value = average ? number_of(*average) : std::nullopt;
        // Written as a negated range test so that NaN, which fails every such comparison, is
        // skipped too; testing for below 1 or above 5 would let it in.
        if (!value || !(*value >= 1.0 && *value <= 5.0)) continue;
        const json::Value* count = member.find("count");
        const auto* n = count ? count->as_u64() : nullptr;
        if (!n || *n == 0) continue;
        if (!is_mod_id(id)) continue;
        table.insert_or_assign(std::string(id), Rating{*n, static_cast<float>(*value)});
    }
}

std::vector<const Project*> filter_registry_projects(const SearchableIndex& searchable, const ModSearch& search) {
    std::vector<std::string> words;
    // Words match as substrings in any order, so "map mini" finds a text with "minimap". An empty
    // query gives no words, and all_of over nothing is true, so it excludes nothing; the same goes
    // for empty categories and tags.
    for (auto word : base::unicode::split_whitespace(search.query)) words.push_back(base::unicode::to_lower(word));
    std::vector<const Project*> found;
    const auto& projects = searchable.index->projects;
    for (std::size_t at = 0; at < projects.size(); ++at) {
        const Project& p = projects[at];
        if (registry_kind(p.kind) != search.kind) continue;
        // The texts run parallel to the projects, so both lists need the same length and order.
        const std::string& text = searchable.texts[at];
        if (!std::ranges::all_of(words, [&](const std::string& w) { return text.find(w) != std::string::npos; }))
            continue;
        if (!std::ranges::all_of(search.categories, [&](const std::string& c) { return holds(p.categories, c); }))
            continue;
        if (!std::ranges::all_of(search.tags, [&](const std::string& t) { return holds(p.tags, t); })) continue;
        if (!loadable_here(p)) continue;
        found.push_back(&p);
    }
    return found;
}

std::vector<PublishedKey> first_published_keys(std::span<const Project* const> projects) {
    return published_keys(projects, std::ranges::min_element);
}

std::vector<PublishedKey> last_published_keys(std::span<const Project* const> projects) {
    return published_keys(projects, std::ranges::max_element);
}

// Positions in one selection differ, so no two of its keys tie and even an unstable sort gives one
// fixed result. With equal dates, 50 downloads go before 20; with equal downloads too, position 0
// goes before 3.
bool newer_key(const PublishedKey& a, const PublishedKey& b) {
    if (a.published != b.published) return a.published > b.published;
    if (a.downloads != b.downloads) return a.downloads > b.downloads;
    return a.position < b.position;
}

std::vector<std::string_view> valid_registry_tags(std::span<const std::string> tags) {
    std::vector<std::string_view> out;
    for (const auto& tag : tags) {
        // The empty test must stay first, because front() on an empty string is undefined.
        if (tag.empty() || tag.size() > 24 || tag.front() == '-') continue;
        if (std::ranges::all_of(tag, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }))
            out.push_back(tag);
    }
    return out;
}

// The name goes into the address without escaping, which is why it is checked first. An owner
// "octo" adds the label "@octo" and an address ending in "/octo".
std::vector<Link> registry_project_links(std::vector<Link> fixed, std::span<const std::string> owners) {
    for (const auto& owner : owners)
        if (is_github_account_name(owner))
            fixed.emplace_back(fmt::format("@{}", owner), fmt::format("{}/{}", registry_addresses().github, owner));
    return fixed;
}

std::vector<GalleryImage> registry_gallery(std::span<const std::string> screenshots) {
    std::vector<GalleryImage> gallery;
    for (const auto& shot : screenshots) {
        if (!check_image_url(shot)) continue;
        GalleryImage image;
        image.url = shot;
        gallery.push_back(std::move(image));
    }
    return gallery;
}

std::vector<std::string> requirement_ids(std::span<const torvane_mods::Requirement> requires_) {
    std::vector<std::string> ids;
    ids.reserve(requires_.size());
    for (const auto& r : requires_) ids.push_back(r.id);
    return ids;
}

std::vector<std::string> version_games(std::span<const torvane_mods::Version> versions) {
    std::vector<std::string> games;
    games.reserve(versions.size());
    for (const auto& v : versions) games.push_back(v.game);
    return games;
}

// Appends, so lines the caller has already collected stay in front.
void capability_lines(std::vector<std::string>& lines, std::span<const torvane_mods::Capability> capabilities) {
    for (auto capability : capabilities) lines.push_back(fmt::format("May {}", capability_sentence(capability)));
}

}  // namespace content
