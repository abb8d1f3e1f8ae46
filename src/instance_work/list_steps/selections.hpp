// The sub-lists the pages and commands take of their records, one rule each:
// each walks its input once and keeps its order; references point into the
// input, which must outlive them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/sources.hpp"
#include "import/others.hpp"
#include "installed/entries.hpp"
#include "packs/pack_records.hpp"

namespace list_steps {

// Another launcher's instances named exactly `name` (letter case counts).
std::vector<const imports::FoundInstance*> entries_named(std::span<const imports::FoundInstance> found,
                                                         std::string_view name);

// The kinds a listing that names none shows, in its order.
inline constexpr packs::PackKind every_pack_kind[] = {packs::PackKind::Resource, packs::PackKind::Shader};
// The instance's packs of each kind in `kinds`' order, as its folders list them.
std::vector<packs::PackRow> packs_by_kinds(const std::filesystem::path& instance, std::span<const packs::PackKind> kinds);
std::vector<const packs::PackRow*> packs_of_kind(std::span<const packs::PackRow> rows, packs::PackKind kind);

// Entries whose project id or slug is exactly `text`; every entry without one.
std::vector<const installed::Entry*> installed_matching(std::span<const installed::Entry> entries,
                                                        const std::optional<std::string>& text);

// A search hit by its source and project id.
using SearchHitKey = std::pair<content::SourceId, std::string>;
// The hits of a search page that a jar check settles and `listed` does not
// hold yet: mods from a source other than the registry whose fit does not
// rule them out (those that work and those that port pass). A key repeated
// within the page is kept once. The caller then adds the keys to `listed`.
std::vector<const content::ModrinthHit*> new_search_hits(std::span<const content::ModrinthHit> hits,
                                                         const std::set<SearchHitKey>& listed);

enum class ProjectTab : std::uint8_t { Description = 0, Gallery = 1, Versions = 2 };
std::string_view project_tab_label(ProjectTab tab);
// `gallery_pictures` none while the project's details have not arrived: the
// Gallery tab stays until they say there is nothing to show.
std::vector<ProjectTab> project_tabs(std::optional<std::size_t> gallery_pictures);

}  // namespace list_steps
