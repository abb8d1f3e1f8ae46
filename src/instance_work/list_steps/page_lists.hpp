// The small list rules the window's pages and the command line share: which
// Java Edition versions a picker or `instance versions` lists and how a
// picker row reads, the loaders the dialogs offer, a report's frame samples,
// where a set's items stand in its thumbnail and which palette entries a
// query keeps.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "shared_enums/shared_enums.hpp"

namespace list_steps {

// A release always; a snapshot with `snapshots`; an old beta or alpha with `old`.
bool passes_kind(minecraft_versions::VersionKind kind, bool snapshots, bool old);

struct VersionRowRequest {
    std::optional<std::string> chosen;
    std::string search;  // trimmed and lower-cased by the dialog
    bool snapshots = false;
    bool old = false;
    std::size_t limit = 60;
};
struct VersionRow {
    std::string element_id;  // "mc-{id}"
    std::string title;       // the id
    std::string detail;      // "{kind} · {date}"
    bool selected = false;
    bool operator==(const VersionRow&) const = default;
};
// The picker's rows in the list's order: the kind test, then the id (lower-cased)
// holding the search; at most `limit` rows.
std::vector<VersionRow> version_rows(std::span<const minecraft_versions::ManifestVersion> versions,
                                     const VersionRowRequest& request);

// The loaders the instance dialogs offer, in their order: fabric, quilt, neoforge, forge.
std::vector<shared_enums::LoaderKind> offered_loaders();

// Where item i of n stands in a set's thumbnail: 1.5 apart along x, centred,
// the middle item of an odd count 0.4 nearer (z).
struct ItemPlace {
    float x = 0, y = 0, z = 0;
    bool operator==(const ItemPlace&) const = default;
};
std::vector<ItemPlace> set_thumbnail_places(std::size_t items);

// The query is lower-cased by the palette; empty keeps every entry.
bool palette_entry_matches(std::string_view label, std::string_view detail, std::string_view lowered_query);

}  // namespace list_steps
