/*
 * Picks the records that a page or command works on, in input order. Most selections return
 * pointers into the caller's span, so that storage must neither move nor be freed while the result
 * is used. The pack listing by kinds is the exception: it reads the instance's folders and returns
 * rows of its own.
 */
#include "list_steps/selections.hpp"

#include <algorithm>

#include "content/fit.hpp"
#include "packs/pack_folders.hpp"

namespace list_steps {

std::vector<const imports::FoundInstance*> entries_named(std::span<const imports::FoundInstance> found,
                                                         std::string_view name) {
    std::vector<const imports::FoundInstance*> named;
    for (const auto& f : found)
        if (f.name == name) named.push_back(&f);
    return named;
}

std::vector<const content::ModrinthHit*> new_search_hits(std::span<const content::ModrinthHit> hits,
                                                         const std::set<SearchHitKey>& listed) {
    std::vector<const content::ModrinthHit*> kept;
    for (const auto& hit : hits) {
        if (hit.kind != installed::Kind::Mod || hit.source == content::SourceId::Torvane) continue;
        if (content::version_fit_verdict(hit).level == content::FitVerdict::Level::No) continue;
        if (listed.contains({hit.source, hit.id})) continue;
        // The caller's set does not change during this walk, so a repeat within the page has to be
        // looked for among the hits already kept. The first one wins.
        if (std::ranges::any_of(kept, [&](const content::ModrinthHit* k) { return k->source == hit.source && k->id == hit.id; }))
            continue;
        kept.push_back(&hit);
    }
    return kept;
}

// Rows come grouped by kind in the order asked for. A kind given twice is listed twice.
std::vector<packs::PackRow> packs_by_kinds(const std::filesystem::path& instance, std::span<const packs::PackKind> kinds) {
    std::vector<packs::PackRow> rows;
    for (const auto kind : kinds)
        for (auto& row : packs::list_packs(instance, kind)) rows.push_back(std::move(row));
    return rows;
}

std::vector<const packs::PackRow*> packs_of_kind(std::span<const packs::PackRow> rows, packs::PackKind kind) {
    std::vector<const packs::PackRow*> kept;
    for (const auto& row : rows)
        if (row.kind == kind) kept.push_back(&row);
    return kept;
}

std::vector<const installed::Entry*> installed_matching(std::span<const installed::Entry> entries,
                                                        const std::optional<std::string>& text) {
    std::vector<const installed::Entry*> kept;
    for (const auto& e : entries)
        if (!text || e.project == *text || e.slug == *text) kept.push_back(&e);
    return kept;
}

std::string_view project_tab_label(ProjectTab tab) {
    switch (tab) {
    case ProjectTab::Description: return "Description";
    case ProjectTab::Gallery: return "Gallery";
    case ProjectTab::Versions: return "Versions";
    }
    return "Description";
}

std::vector<ProjectTab> project_tabs(std::optional<std::size_t> gallery_pictures) {
    std::vector<ProjectTab> tabs{ProjectTab::Description};
    // A missing count differs from zero, so the tab shows for an unknown count and for 1 or more,
    // and is left out only for a known 0.
    if (gallery_pictures != std::size_t{0}) tabs.push_back(ProjectTab::Gallery);
    tabs.push_back(ProjectTab::Versions);
    return tabs;
}

}  // namespace list_steps
