/*
 * Builds the Mods page as a plain record from the browser's state and the player's choices, and
 * turns the page's clicks into searches and installs. flat_mods_page only reads, while the click
 * functions start jobs through search_content and install_content. What those leave in
 * shell.browser is what the next page is built from. java_case and sorted serve both the page and
 * its search, so the sort row and the sort that is sent go by one rule.
 */
#include "launcher_view/flat_mods.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell.hpp"

namespace launcher_view {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The page's numbers 0 to 4 are cast straight to installed::Kind, so the two numberings must stay
// in step; 5 and above become Mod.
installed::Kind kind_of(std::uint8_t content_kind) {
    return content_kind <= 4 ? static_cast<installed::Kind>(content_kind) : installed::Kind::Mod;
}

// The same holds for sources 0 to 2: a 7 becomes Torvane.
content::SourceId source_of(std::uint8_t source) {
    return source <= 2 ? static_cast<content::SourceId>(source) : content::SourceId::Torvane;
}

// As the content service labels a Java Edition target.
std::string game_label(const ModsTarget& target, installed::Kind kind) {
    // Both labels read java_minecraft unchecked, so it must be set; flat_mods_page calls this only
    // when java_case holds. Only mods depend on the loader: "1.20.1" and "fabric" give "Minecraft
    // 1.20.1 with fabric" for mods and "Minecraft 1.20.1" for resource packs.
    if (kind == installed::Kind::Mod && target.java_loader)
        return fmt::format("Minecraft {} with {}", *target.java_minecraft, *target.java_loader);
    return fmt::format("Minecraft {}", *target.java_minecraft);
}

// The registry's source alone sorts; shader packs come from one source.
bool sorted(const ModsChoices& choices, const ModsTarget& target) {
    return choices.source == 2 && !java_case(choices, target);
}

}  // namespace

bool java_case(const ModsChoices& choices, const ModsTarget& target) {
    // Kinds 2 and 0 are mods and resource packs. Modpacks, kind 1, get the ordinary rows even with
    // a Java Edition target.
    return target.java_minecraft && (choices.content_kind == 2 || choices.content_kind == 0);
}

FlatModsPage flat_mods_page(const Shell& shell, const ModsChoices& choices, const ModsTarget& target) {
    const auto& b = shell.browser;
    FlatModsPage page;
    page.title = tr("Mods");
    page.subtitle = tr("Mods and shader packs made for Torvane from its own reviewed registry, and resource packs from "
                       "Modrinth. Each file is checked against its source's checksum before it reaches your game folder.");
    struct Kind {
        std::string_view id;
        std::string_view label;
        std::uint8_t kind;
        std::string_view icon;
    };
    // The order here is the order of the tabs; the third value is the kind's number, so a tab can
    // move without changing what it selects.
    constexpr Kind kinds[] = {{"mods", "Mods", 2, "box"},
                              {"modpacks", "Modpacks", 1, "archive"},
                              {"resource-packs", "Resource packs", 0, "image"},
                              {"shader-packs", "Shader packs", 3, "zap"},
                              {"data-packs", "Data packs", 4, "notes"}};
    for (const auto& k : kinds)
        page.kinds.push_back({"mods-kind-" + std::string(k.id), tr(k.label), std::string(k.icon), k.kind,
                              k.kind == choices.content_kind});

    const bool java = java_case(choices, target);
    // At most one of the sort row and the everything row shows. Mods without a Java version get
    // sorting from source 2 and the everything switch from source 0; with a Java version all three
    // rows are hidden.
    page.sort_row = sorted(choices, target);
    page.everything_row = !page.sort_row && !java;
    page.source_row = !java && choices.content_kind != 3;
    if (page.source_row) {
        constexpr std::pair<std::uint8_t, std::string_view> sources[] = {{2, "Torvane"}, {0, "Modrinth"}};
        for (const auto& [value, label] : sources)
            page.sources.push_back({"mods-source-" + std::string(label), tr(label), value, value == choices.source});
        page.sources_coming = tr("CurseForge (coming soon)");
    }
    if (page.sort_row) {
        constexpr std::pair<content::SearchSort, std::string_view> orders[] = {
            {content::SearchSort::Relevance, "Best match"},
            {content::SearchSort::Downloads, "Most downloaded"},
            {content::SearchSort::Newest, "Newest"},
            {content::SearchSort::Updated, "Recently updated"}};
        for (const auto& [order, label] : orders)
            page.sorts.push_back({"mods-sort-" + std::to_string(static_cast<int>(order)), tr(label),
                                  static_cast<std::uint8_t>(order), order == choices.sort});
    }
    page.target_line = i18n::translate_with("Installs into {instance}.", {{"instance", target.name}});

    // A running install hides the outcome of the one before it.
    if (b.current_install) {
        page.progress_text = b.current_install->text;
        // A fraction that is not finite, such as 0 divided by 0, is shown as 0.
        page.progress = std::isfinite(b.current_install->fraction) ? b.current_install->fraction : 0.0f;
    } else if (b.install_result) {
        page.install_result = b.install_result->text;
        page.install_failed = b.install_result->failed;
    }

    // The order decides what wins: an error hides rows that are still held, and rows stay in view
    // while another search runs. An empty text is chosen only when there is neither.
    if (b.results_error) {
        page.error = *b.results_error;
    } else if (!b.results.empty()) {
        for (const auto& hit : b.results)
            page.rows.push_back({"mods-result-" + hit.id, hit.id, hit.title, hit.description, hit.author,
                                 "mods-install-" + hit.id});
        page.more = b.has_more;
        // The button stays in view during a search but is disabled, to match search_mods_page,
        // which ignores it then.
        page.more_enabled = !b.searching;
    } else if (b.searching || !b.searched) {
        // This also covers a page whose first search has not started, so it does not say that
        // nothing was found before there is an answer.
        page.empty_text = tr("Searching…");
    } else if (java) {
        page.empty_text = i18n::translate_with("Nothing found for {target}.",
                                               {{"target", game_label(target, kind_of(choices.content_kind))}});
    } else if (choices.source == 2) {
        page.empty_text = tr("Nothing in Torvane's registry matches yet.");
    } else if (choices.show_everything) {
        page.empty_text = tr("Nothing found.");
    } else {
        page.empty_text = tr("Nothing found that runs in Torvane. Show everything lists the rest.");
    }
    return page;
}

content::ModSearch mods_search(const ModsChoices& choices, const ModsTarget& target, std::uint64_t offset) {
    // As content::new_mod_search makes it; a Java Edition instance's job adds its game and loader.
    content::ModSearch search;
    // Space around the words is dropped, so a query of spaces alone searches like an empty one.
    search.query = std::string(base::unicode::trim(choices.query));
    search.kind = kind_of(choices.content_kind);
    search.offset = offset;
    search.limit = search_page_rows;
    search.show_everything = choices.show_everything;
    // A sort picked for the registry stays in the choices when the source changes, so it is sent
    // only where the sort row shows. Relevance leaves the field as ModSearch makes it.
    if (sorted(choices, target) && choices.sort != content::SearchSort::Relevance) search.sort = choices.sort;
    return search;
}

void search_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, bool more) {
    // "More" does nothing while a search runs.
    if (more && shell.browser.searching) return;
    // With 40 rows held the next page starts at offset 40; a new search starts at 0.
    const std::uint64_t offset = more ? shell.browser.results.size() : 0;
    // Shader packs have one source, whatever the picker last held.
    const auto source = shell.mods.content_kind == 3 ? content::SourceId::Torvane : source_of(shell.mods.source);
    search_content(shell, hooks, mods_search(shell.mods, target, offset), source, target.instance);
}

void open_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target) {
    // A search that is running or already done is enough, so coming back to the page starts no
    // other.
    if (!shell.browser.searched && !shell.browser.searching) search_mods_page(shell, hooks, target, false);
}

void install_result_row(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, const std::string& project) {
    const auto& results = shell.browser.results;
    // The click brings only the project id. Title, source and kind come from the row itself, since
    // the pickers may have changed after the search. An id that is not among the results does
    // nothing.
    const auto hit = std::ranges::find(results, project, &content::ContentHit::id);
    if (hit == results.end()) return;
    InstallAsk ask{.project = hit->id, .title = hit->title, .source = hit->source, .kind = hit->kind,
                   .instance = target.instance, .everything = shell.mods.show_everything};
    if (auto started = install_content(shell, hooks, ask); !started)
        shell.browser.install_result = BrowserState::Outcome{true, started.error().message()};
}

}  // namespace launcher_view
