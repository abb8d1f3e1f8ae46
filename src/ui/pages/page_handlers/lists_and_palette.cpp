/*
 * Keeps the pages' lists and the command palette's search answers current. A list reload hands one
 * callback per step to the shared reload routine, with `lists_loaded` as its mark. A palette
 * search takes a new generation number, and its answer comes back later through
 * `take_palette_answer`, which matches it against that number.
 */
#include <algorithm>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "cull/reload.hpp"
#include "page_handlers/page_handlers.hpp"

namespace page_handlers {
namespace {

// Counts code points, not bytes: "é" takes two bytes in UTF-8 but counts as one, so it stays below
// the palette's two-character minimum.
std::size_t line_chars(std::string_view text) {
    std::size_t n = 0;
    for (; !text.empty(); ++n) base::take_code_point(text);
    return n;
}

}  // namespace

void reload_lists(PageState& s, const ListReaders& readers) {
    cull::reload_lists(s.lists_loaded,
                       {
                           .clear_row_heights = [&] { s.clear_row_heights(); },
                           .read_ports = [&] { if (readers.ports) s.ports = readers.ports(); },
                           .read_home_packs = [&] { if (readers.home_packs) s.home_packs = readers.home_packs(); },
                           .read_instances = [&] { if (readers.instances) s.instances = readers.instances(); },
                           .forget_pictures = [&](std::string_view prefix) { s.forget_pictures(prefix); },
                           .select_first_pack =
                               [&] {
                                   // A pack already selected is kept, even when the fresh list no
                                   // longer holds it.
                                   if (!s.selected_pack && !s.ports.empty()) s.selected_pack = s.ports.front().name;
                               },
                       });
}

// The pointer goes into `listed`, so it holds only until that vector is changed or read again.
const instances::ListedInstance* target_instance(const std::vector<instances::ListedInstance>& listed,
                                                 const std::optional<std::string>& selected) {
    if (listed.empty()) return nullptr;
    const std::string_view wanted = selected ? std::string_view(*selected) : instances::home_id;
    const auto named = std::ranges::find_if(listed, [&](const auto& entry) { return entry.id == wanted; });
    return named != listed.end() ? &*named : &listed.front();
}

void palette_search_mods(PageState& s, PageOperations& ops, const PaletteSearch& search) {
    if (!s.palette) return;
    auto& p = *s.palette;
    const std::string query = base::unicode::to_lower(base::unicode::trim(p.query));
    if (line_chars(query) < 2 || query == p.last_searched) return;
    p.last_searched = query;
    // Raised before the Java check, so even a query that starts no search makes answers still
    // under way too old to be taken.
    const auto generation = ++p.generation;
    ops.rescan_target_instance();
    if (s.target_java || !search) return;
    search(generation, query);
}

void take_palette_answer(PageState& s, std::uint64_t generation, std::vector<content::ModrinthHit> hits) {
    if (s.palette && s.palette->generation == generation) s.palette->results = std::move(hits);
}

}  // namespace page_handlers
