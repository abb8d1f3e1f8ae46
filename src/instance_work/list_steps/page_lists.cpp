/*
 * Decides what the pickers, dialogs, set thumbnails and palette show, from plain values and
 * without keeping state. A version row has to pass the kind test and then the search before it is
 * built. Both text searches lower-case the text they look in but not the query, so callers must
 * pass the query already lower-cased.
 */
#include "list_steps/page_lists.hpp"

#include <array>

#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "instances/checks.hpp"

namespace list_steps {

using minecraft_versions::VersionKind;

bool passes_kind(VersionKind kind, bool snapshots, bool old) {
    switch (kind) {
    case VersionKind::release: return true;
    case VersionKind::snapshot: return snapshots;
    case VersionKind::old_beta:
    case VersionKind::old_alpha: return old;
    }
    // Reached only by a value outside the four kinds, which is then not listed.
    return false;
}

namespace {

std::string_view kind_label(VersionKind kind) {
    switch (kind) {
    case VersionKind::release: return "Release";
    case VersionKind::snapshot: return "Snapshot";
    case VersionKind::old_beta: return "Beta";
    case VersionKind::old_alpha: return "Alpha";
    }
    return "Release";
}

}  // namespace

std::vector<VersionRow> version_rows(std::span<const minecraft_versions::ManifestVersion> versions,
                                     const VersionRowRequest& request) {
    std::vector<VersionRow> rows;
    for (const auto& v : versions) {
        // The limit counts rows kept, not versions looked at, so filtered versions use none of it.
        // A limit of 0 gives no rows.
        if (rows.size() >= request.limit) break;
        if (!passes_kind(v.kind, request.snapshots, request.old)) continue;
        // Just the id is searched, not the kind label or the date shown in the row.
        if (!request.search.empty() && base::unicode::to_lower(v.id).find(request.search) == std::string::npos) continue;
        VersionRow row;
        row.element_id = "mc-" + v.id;
        row.title = v.id;
        row.detail = std::string(i18n::translate(kind_label(v.kind))) + " \u00b7 " + std::string(minecraft_versions::release_day(v.released));
        row.selected = request.chosen && *request.chosen == v.id;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<shared_enums::LoaderKind> offered_loaders() {
    // The dialogs' table; liteloader is no loader kind of ours and drops out.
    static constexpr std::string_view names[] = {"fabric", "quilt", "neoforge", "forge", "liteloader"};
    std::vector<shared_enums::LoaderKind> kinds;
    for (const auto name : names)
        if (auto kind = instances::parse_loader_kind(name)) kinds.push_back(*kind);
    return kinds;
}

std::vector<ItemPlace> set_thumbnail_places(std::size_t items) {
    std::vector<ItemPlace> places;
    // The centre may fall between two items. Three items have middle 1 and x of -1.5, 0 and 1.5;
    // two have middle 0.5 and x of -0.75 and 0.75.
    const double middle = (static_cast<double>(items) - 1) / 2;
    for (std::size_t i = 0; i < items; ++i) {
        const double b = static_cast<double>(i) - middle;
        // The strict bounds matter for even counts, where the two inner items sit at exactly -0.5
        // and 0.5 and both keep z at 0.
        places.push_back({static_cast<float>(1.5 * b), 0, b > -0.5 && b < 0.5 ? -0.4F : 0.0F});
    }
    return places;
}

bool palette_entry_matches(std::string_view label, std::string_view detail, std::string_view lowered_query) {
    if (lowered_query.empty()) return true;
    if (base::unicode::to_lower(label).find(lowered_query) != std::string::npos) return true;
    return base::unicode::to_lower(detail).find(lowered_query) != std::string::npos;
}

}  // namespace list_steps
