/*
 * Shapes one search hit into a JSON object. search_hit_members lays down the fields taken from the
 * hit itself, and search_hit_json starts from that object and appends the fit verdict and the
 * notes, so both listings share the same leading fields.
 */
#include "content/search_hits.hpp"

#include "content/registry_trust.hpp"

namespace content {

std::string_view support_label(FitVerdict::Level level) {
    switch (level) {
    case FitVerdict::Level::Works: return "Works";
    case FitVerdict::Level::Note: return "Partly";
    case FitVerdict::Level::No: return "Doesn't run";
    }
    // Reached only by a level that no case names.
    return "Works";
}

json::Object search_hit_members(const ModrinthHit& hit) {
    json::Object o;
    o.emplace_back("id", hit.id);
    o.emplace_back("slug", hit.slug);
    o.emplace_back("title", hit.title);
    o.emplace_back("summary", hit.description);
    o.emplace_back("author", hit.author);
    o.emplace_back("downloads", hit.downloads);
    o.emplace_back("page", hit.page);
    o.emplace_back("license", hit.license);
    return o;
}

json::Object search_hit_json(const ModrinthHit& hit, const FitVerdict& verdict, std::span<const std::string> about) {
    json::Array notes;
    for (const auto& note : about) notes.emplace_back(note);
    json::Object o = search_hit_members(hit);
    o.emplace_back("support", support_label(verdict.level));
    // A hit that works keeps the key but loses the verdict's text, so readers can rely on "reason"
    // being present.
    o.emplace_back("reason", verdict.level == FitVerdict::Level::Works ? json::Value() : json::Value(verdict.text));
    o.emplace_back("about", std::move(notes));
    return o;
}

}  // namespace content
