/*
 * Builds the flat layout's Mods page as plain data and carries out the clicks made on it.
 * flat_mods_page reads the shell, the user's choices and the target game and returns a
 * FlatModsPage; it changes none of them. The functions that take a mutable Shell do the rest: they
 * change shell.mods, then start searches, downloads, checks or installs, whose state the next page
 * is built from. search_source and java_case settle where a search goes, and both the page and the
 * search code ask them, so the controls shown match the listing searched.
 */
#include "launcher_view/mods/flat_mods.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "blocks/blocks.hpp"
#include "content/registry_client.hpp"
#include "github_mods/links.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/mods/selections.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "list_steps/list_steps.hpp"
#include "list_steps/selections.hpp"
#include "time_labels/time_labels.hpp"

namespace launcher_view {
namespace {

// Makes an owned string of the translation, so a page field can keep it without depending on what
// i18n handed back.
std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The numbers 0 to 4 are cast straight to the enum, so its order must stay in step with the
// content_kind numbers used throughout. A larger number, say 7, becomes Mod instead of an enum
// value nobody declared.
installed::Kind kind_of(std::uint8_t content_kind) {
    return content_kind <= 4 ? static_cast<installed::Kind>(content_kind) : installed::Kind::Mod;
}

// The same guard for the source picker: 0 to 2 are cast, and 3 or more falls back to Torvane.
content::SourceId source_of(std::uint8_t source) {
    return source <= 2 ? static_cast<content::SourceId>(source) : content::SourceId::Torvane;
}

// As the content service labels a Java Edition target.
std::string game_label(const ModsTarget& target, installed::Kind kind) {
    // java_minecraft is dereferenced without a test, so call this for a Java target only;
    // fill_results does so after java_case has held. Only mods name the loader: with "1.21" and
    // "fabric" a mod search reads "Minecraft 1.21 with fabric", a resource pack search "Minecraft
    // 1.21".
    if (kind == installed::Kind::Mod && target.java_loader)
        return fmt::format("Minecraft {} with {}", *target.java_minecraft, *target.java_loader);
    return fmt::format("Minecraft {}", *target.java_minecraft);
}

// The registry's listing, which "Show everything" does not widen; shader packs come from one source.
bool registry_listing(const ModsChoices& choices, const ModsTarget& target) {
    // The picker may still hold 2 while a Java target sends the search for mods or resource packs
    // to Modrinth, so the picked source alone does not decide this.
    return choices.source == 2 && !java_case(choices, target);
}


std::string install_label(installed::Kind kind) { return tr(kind == installed::Kind::Modpack ? "Import" : "Install"); }

// The filters panel's own mode for the registry: categories and tags only.
bool registry_mode(const ModsChoices& choices, const ModsTarget& target) {
    // Kinds 0 and 2 drop out when the target is a Java game, because their search then goes to
    // Modrinth, which offers loaders, versions and sides too. For kinds 0 to 4 the result equals
    // that of registry_listing.
    return choices.source == 2 &&
           (choices.content_kind == 1 || choices.content_kind == 3 || choices.content_kind == 4 || !target.java_minecraft);
}

content::SourceId page_source(const ModsChoices& choices) {
    // Shader packs have one source, whatever the picker last held.
    return choices.content_kind == 3 ? content::SourceId::Torvane : source_of(choices.source);
}

// The action and value are the words click_filter compares against. A new action needs a branch
// there as well, since an unknown one makes it return without searching.
FilterButton choice(std::string id, std::string label, std::string action, std::string value, bool picked) {
    return {std::move(id), std::move(label), std::move(action), std::move(value), picked};
}

bool holds(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}

// Knows two sides, 0 and 1. The value 2 means no side is picked and would read "Server" here, so
// callers test for it first.
std::string side_label(std::uint8_t side) { return tr(side == 0 ? "Client" : "Server"); }

// Fills one of two shapes: with the panel closed, a chip for each picked filter; with it open,
// sections of buttons for what the source offers. The label with the count is set in both.
void fill_filters(FlatModsPage& page, const Shell& shell, const ModsChoices& choices, const ModsTarget& target) {
    const auto& f = choices.filters;
    const auto count = active_filters(f);
    page.filters_label = count == 0 ? tr("Filters") : i18n::translate_with("Filters ({count})", {{"count", std::to_string(count)}});
    page.filters_open = choices.filters_open;
    if (!choices.filters_open) {
        if (count == 0) return;
        for (const auto& id : f.categories)
            page.chips.push_back(choice("mods-picked-cat-" + id, category_label(id), "cat", id, true));
        for (const auto& tag : f.tags) page.chips.push_back(choice("mods-picked-tag-" + tag, "#" + tag, "tag", tag, true));
        if (f.loader) page.chips.push_back(choice("mods-picked-loader", *f.loader, "loader", *f.loader, true));
        if (f.game_version)
            page.chips.push_back(choice("mods-picked-version", *f.game_version, "version", *f.game_version, true));
        // Side 2 stands for no side picked, as in active_filters, so it gets no chip.
        if (f.side != 2)
            page.chips.push_back(choice("mods-picked-env", side_label(f.side), "side", std::to_string(f.side), true));
        // This chip sends "clear-picks", which leaves the chosen sort order alone; the open
        // panel's button sends "clear", which resets the sort as well.
        page.chips.push_back(choice("mods-picked-clear", tr("Clear filters"), "clear-picks", "", false));
        return;
    }
    // The choices of the source the search goes to: Modrinth's for a Java target.
    const auto found = shell.browser.facets.find({search_source(choices, target), kind_of(choices.content_kind)});
    // The key is the pair of source and kind that ask_filter_choices asks with; if the two were
    // built differently, choices that had arrived would not be found. An entry without choices is
    // treated like no entry.
    if (found == shell.browser.facets.end() || !found->second.choices) {
        // A source whose choices failed keeps this line until the next run.
        page.filters_loading = tr("Loading filters");
        return;
    }
    const auto& offered = *found->second.choices;
    FlatModsPage::Section categories{tr("Categories"), {}};
    for (const auto& c : offered.categories)
        categories.buttons.push_back(
            choice("mods-cat-" + c.name, category_label(c.name), "cat", c.name, holds(f.categories, c.name)));
    if (!registry_mode(choices, target)) {
        FlatModsPage::Section loaders{tr("Loader"), {}};
        // f.loader is an optional: with nothing picked it equals no loader, so no button is
        // marked. The game versions below work the same way.
        for (const auto& l : offered.loaders)
            loaders.buttons.push_back(choice("mods-loader-" + l, l, "loader", l, f.loader == l));
        FlatModsPage::Section versions{tr("Game version"), {}};
        // At most the first 12 versions get a button, in the order the source lists them.
        for (std::size_t i = 0; i < offered.game_versions.size() && i < 12; ++i) {
            const auto& v = offered.game_versions[i];
            versions.buttons.push_back(choice("mods-version-" + v, v, "version", v, f.game_version == v));
        }
        FlatModsPage::Section sides{tr("Environment"), {}};
        sides.buttons.push_back(choice("mods-env-Client", side_label(0), "side", "0", f.side == 0));
        sides.buttons.push_back(choice("mods-env-Server", side_label(1), "side", "1", f.side == 1));
        // Categories come last here, after the shorter sections, while the registry's panel starts
        // with them.
        page.filter_sections = {std::move(loaders), std::move(versions), std::move(sides), std::move(categories)};
    } else {
        page.filter_sections.push_back(std::move(categories));
        if (!offered.tags.empty()) {
            FlatModsPage::Section tags{tr("Tags"), {}};
            for (const auto& t : offered.tags)
                tags.buttons.push_back(choice("mods-tag-" + t, "#" + t, "tag", t, holds(f.tags, t)));
            page.filter_sections.push_back(std::move(tags));
        }
    }
    if (count != 0) page.filters_clear = choice("mods-clear", tr("Clear filters"), "clear", "", false);
}

std::string_view source_name(content::SourceId source) {
    switch (source) {
    case content::SourceId::Modrinth: return "Modrinth";
    case content::SourceId::CurseForge: return "CurseForge";
    case content::SourceId::Torvane: return "Torvane";
    }
    // Reached only by a value outside the enum; it gets the same fallback as source_of.
    return "Torvane";
}

// Empty parts are dropped together with their separator: "a", "", "b" joined with " · " gives "a ·
// b". Callers rely on this to pass a licence that may be empty without testing it.
std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += between;
        out += part;
    }
    return out;
}

}  // namespace

// Builds the line from date, loaders, game versions and file, in that order. The separators of the
// first three are written even around an empty fact: without a date or loaders the line starts " ·
// · ".
std::string version_facts(const content::ModrinthVersion& version) {
    // Every fact keeps its place, an empty one too.
    const auto& date = version.date_published;
    // Takes the first 10 bytes as the date. In UTF-8 a byte of the form 10xxxxxx continues a
    // character, so if the eleventh byte is one, the cut would split a character and the date is
    // left empty. A text of exactly 10 bytes has no eleventh byte to look at, hence the length
    // test before it.
    std::string line = date.size() >= 10 && (date.size() == 10 || (static_cast<unsigned char>(date[10]) & 0xC0) != 0x80)
                           ? date.substr(0, 10)
                           : std::string();
    std::string loaders;
    for (const auto& loader : version.loaders) loaders += (loaders.empty() ? "" : ", ") + loader;
    line += " \u00B7 " + loaders;
    // The newest game versions, the last listed first.
    std::string games;
    const auto newest = list_steps::last_texts_newest_first(version.game_versions, 4);
    for (std::size_t i = 0; i < newest.size(); ++i) games.append(i ? ", " : "").append(newest[i]);
    line += " \u00B7 " + games;
    // Without a primary file this part is left out altogether. Sizes are in decimal megabytes:
    // 2,345,678 bytes reads "2.3 MB".
    if (const auto* file = version.primary_file())
        line += fmt::format(" \u00B7 {} \u00B7 {:.1f} MB", file->filename, static_cast<double>(file->size) / 1'000'000.0);
    return line;
}

namespace {

// The header's text column: the title, the badge's picture, the author line,
// the stats line and the categories.
void fill_project_header(FlatProjectPage& page, const BrowserState& b, const content::ModrinthHit& hit,
                         const content::ModrinthDetails* details) {
    page.title = hit.title;
    // Pictures are kept by address and size, and ask_project_pictures requests the badge with this
    // same icon_size. Until the picture is held, the page's icon stays unset.
    if (hit.icon_url)
        if (const auto held = b.pictures.find({*hit.icon_url, icon_size}); held != b.pictures.end())
            page.icon = held->second.file;
    // The search result names one author, the details may name several. The result's author stands
    // in until the details arrive, and also when they list nobody.
    const std::string author = details && !details->authors.empty() ? joined(details->authors, ", ") : hit.author;
    page.author_line = author.empty() ? hit.description
                                      : fmt::format("{} \u00B7 {}", i18n::translate_with("by {author}", {{"author", author}}),
                                                    hit.description);
    std::vector<std::string> stats{
        i18n::translate_with("{count} downloads", {{"count", time_labels::group_thousands(hit.downloads)}})};
    // These facts need the project's details, which arrive after the page opens. Until then the
    // line holds the downloads, the licence and the source.
    if (details) {
        // The repository is a pair of address and star count. Followers stand in for stars when
        // there is no repository, except for a Torvane project, which then shows neither.
        if (details->repository)
            stats.push_back(i18n::translate_with("{count} stars on GitHub",
                                                 {{"count", time_labels::group_thousands(details->repository->second)}}));
        else if (hit.source != content::SourceId::Torvane)
            stats.push_back(i18n::translate_with("{count} followers", {{"count", time_labels::group_thousands(details->followers)}}));
        // The date of a date-time; a shorter text, or one cut inside a character, adds nothing.
        const auto& updated = details->updated;
        if (updated.size() >= 10 && (updated.size() == 10 || (static_cast<unsigned char>(updated[10]) & 0xC0) != 0x80))
            stats.push_back(i18n::translate_with("updated {date}", {{"date", updated.substr(0, 10)}}));
        for (const auto& c : details->categories) page.categories.push_back(category_label(c));
    }
    stats.push_back(hit.license);
    if (const auto source = source_label(b, hit))
        stats.push_back(i18n::translate_with("from {source}", {{"source", std::string(*source)}}));
    page.stats_line = joined(stats, " \u00B7 ");
}

// What the page's verdict leaves to the install control and the versions.
struct ProjectVerdict {
    // Either of these two being true keeps fill_install_control from offering the install button.
    bool checking = false;
    bool doesnt_run = false;
    // The port check's verdict on the version it ports; empty without one.
    std::string version_verdict;
};

// The verdict word, its tone and message, and the port check's lists: from
// the project's port check when there is one, else from what its source lists.
ProjectVerdict fill_project_verdict(FlatProjectPage& page, const BrowserState& b, const content::ModrinthHit& hit,
                                    const ModsTarget& target) {
    ProjectVerdict verdict;
    // References into the returned struct, so both branches below fill it in directly.
    bool& checking = verdict.checking;
    bool& doesnt_run = verdict.doesnt_run;
    // A port check is looked up by source and id together, since two sources may use the same id.
    // When one is held it takes precedence over result_fit, even while it is pending.
    if (const auto check = b.port_checks.find({hit.source, hit.id}); check != b.port_checks.end()) {
        const auto& c = check->second;
        checking = c.pending;
        // A check that could not be made says nothing of how it runs: Install stays.
        doesnt_run = !c.pending && !c.version && !c.failed;
        const bool partly = !checking && !doesnt_run && !c.failed && c.partly;
        // A check that could not be made is only partly known, its failure the reason.
        page.verdict = tr(checking     ? "Checking"
                          : doesnt_run ? "Doesn't run"
                          : c.failed || partly ? "Partly"
                                               : "Works");
        // The page's tones are 0 works, 1 checking, 2 doesn't run, 3 partly. The result rows
        // number theirs differently (1 is partly there), so the two must not be mixed. The tests
        // run in the same order as for the word above, which keeps word and colour in agreement.
        page.verdict_tone = checking ? 1 : doesnt_run ? 2 : c.failed || partly ? 3 : 0;
        if (checking)
            page.verdict_message = tr("Checking its jar…");
        else if (c.failed)
            page.verdict_message = i18n::translate_with("Not checked: {error}", {{"error", c.error.value_or("")}});
        else if ((doesnt_run || partly) && c.error)
            page.verdict_message = *c.error;
        // The lists come from a finished check that could be made, so a project that doesn't run
        // still shows what was skipped.
        if (!checking && !c.failed) {
            if (!c.ports.empty()) page.port_lists.push_back({tr("Ports"), c.ports});
            if (!c.skipped.empty()) page.port_lists.push_back({tr("Doesn't port"), c.skipped});
        }
        // Handed on to fill_project_versions, which puts the word beside the version the check
        // ported.
        if (!checking && c.version) verdict.version_verdict = tr(partly ? "Partly" : "Works");
    } else {
        // No port check: what its source lists tells, as on its row.
        const auto fit = result_fit(b, hit, target);
        checking = fit.pending;
        doesnt_run = fit.tone == GlassModsPage::Tone::Cannot;
        const bool partly = fit.tone == GlassModsPage::Tone::Partly;
        page.verdict = tr(checking ? "Checking" : doesnt_run ? "Doesn't run" : partly ? "Partly" : "Works");
        page.verdict_tone = checking ? 1 : doesnt_run ? 2 : partly ? 3 : 0;
        // The reason accompanies any tone but Works, a check still pending included if its tone is
        // another.
        if (fit.tone != GlassModsPage::Tone::Works && fit.text) page.verdict_message = fit.text;
    }
    return verdict;
}

// "Installing", "Installed", or the install button (none while the verdict
// is coming or says it doesn't run).
void fill_install_control(FlatProjectPage& page, const BrowserState& b, const ModsChoices& choices,
                          const content::ModrinthHit& hit, const ProjectVerdict& verdict) {
    const bool installed = b.holds(hit.source, hit.id);
    // A running install is tested before an installed copy, so a project that is already held
    // reads "Installing" while it is being updated. choices.installing holds one project's id, or
    // "all" during update_all_installed.
    if (b.current_install && choices.installing == hit.id) {
        page.install_word = tr("Installing");
    } else if (installed) {
        page.install_word = tr("Installed");
    } else if (!verdict.checking && !verdict.doesnt_run) {
        page.install_button = true;
        page.install_label = install_label(hit.kind);
        // While another install runs the button stays in its place but cannot be pressed;
        // install_open_project refuses in the same state.
        page.install_enabled = !b.current_install;
    }
}

// The registry's row and the links row.
void fill_project_links(FlatProjectPage& page, const BrowserState& b, const content::ModrinthHit& hit,
                        const content::ModrinthDetails* details) {
    // The addresses come from the content sources: only secure web pages get a button.
    const auto secure = [](std::string_view url) { return url.starts_with("https://") && url.size() > 8; };
    if (hit.source == content::SourceId::Torvane) {
        page.registry_row = true;
        page.rating = rating_line(b, hit.id);
        page.rate_url = content::registry_login_link(hit.id);
        if (details && details->repository && secure(details->repository->first))
            page.star_url = details->repository->first;
    }
    if (details) {
        // The project's own page address comes from the search result, yet it waits for the
        // details like the other links, so the row appears in one go.
        if (secure(hit.page))
            page.links.push_back({"mods-link-page",
                                  i18n::translate_with("{source} page", {{"source", std::string(source_name(hit.source))}}),
                                  hit.page});
        // The id carries the link's place in the full list, not among the buttons shown. If the
        // second of three links is not secure, the ids are mods-link-0 and mods-link-2.
        for (std::size_t i = 0; i < details->links.size(); ++i)
            if (secure(details->links[i].second))
                page.links.push_back({"mods-link-" + std::to_string(i), tr(details->links[i].first), details->links[i].second});
    }
}

// The Versions tab's body: the failure, "Loading…", or the first 50 versions
// with the verdict of each one a check speaks for.
void fill_project_versions(FlatProjectPage& page, const BrowserState& b, const std::string& version_verdict) {
    // A failure is shown before anything else, then the wait, then the list. An empty list that
    // did arrive shows neither a line nor rows.
    if (b.project_versions_error) page.error = *b.project_versions_error;
    else if (!b.project_versions) page.loading = tr("Loading…");
    else
        for (std::size_t i = 0; i < b.project_versions->size() && i < 50; ++i) {
            const auto& v = (*b.project_versions)[i];
            // The check's verdict stands on the version it ports.
            const bool ported = b.version_ports.contains(v.version_number);
            // A version the checks cache holds a check for shows that check's verdict.
            std::string verdict = ported ? (version_verdict.empty() ? tr("Works") : version_verdict) : std::string();
            // project_verdicts runs parallel to project_versions by index, but may be shorter or
            // have empty slots, hence both tests. A verdict found here replaces the one worked out
            // from the port check.
            if (i < b.project_verdicts.size() && b.project_verdicts[i]) {
                using enum shared_enums::CheckVerdict;
                const auto stored = *b.project_verdicts[i];
                // Whatever is neither Works nor Partly reads "Doesn't run".
                verdict = tr(stored == Works ? "Works" : stored == Partly ? "Partly" : "Doesn't run");
            }
            page.versions.push_back({"mods-version-row-" + std::to_string(i), v.version_number, version_facts(v),
                                     std::move(verdict)});
        }
}

// The gallery of pictures the details hold (at least one): the shown one
// large with its caption and counter, and, with more than one, every thumbnail.
void fill_project_gallery(FlatProjectPage& page, const BrowserState& b, const ModsChoices& choices,
                          const content::ModrinthDetails& details) {
    // With an empty gallery, n - 1 would wrap to a huge number and the read below would go out of
    // bounds. project_page tests for an empty gallery before it calls this.
    const auto n = details.gallery.size();
    // The index is the user's and may lie past the end of this gallery: 5 with 3 pictures shows
    // the last one, index 2. ask_project_pictures limits it the same way, so the picture shown is
    // the one fetched first.
    const auto i = std::min(choices.gallery_index, n - 1);
    const auto& shot = details.gallery[i];
    // The last two fields are the previous and next index, going round at both ends. With 3
    // pictures and the first shown, previous is (3 + 0 - 1) % 3 = 2 and next is 1; n is added
    // first so that the unsigned sum never drops below zero. The caption falls back to the
    // description, and a lone picture gets no counter.
    page.picture = FlatProjectPage::Picture{shot.url, shot.title.empty() ? shot.description : shot.title,
                                            n > 1 ? fmt::format("{} / {}", i + 1, n) : std::string(),
                                            (n + i - 1) % n, (i + 1) % n};
    // The picture once fetched; until then, or when it cannot be had, an empty card.
    const auto file_of = [&](const std::string& url) {
        const auto held = b.pictures.find({url, gallery_picture_size});
        return held == b.pictures.end() ? std::nullopt : held->second.file;
    };
    page.picture->file = file_of(shot.url);
    // The shown picture has a thumbnail too, marked as picked, so thumbnail k is gallery picture
    // k.
    if (n > 1)
        for (std::size_t k = 0; k < n; ++k)
            page.picture->thumbnails.push_back({"mods-shot-" + std::to_string(k), file_of(details.gallery[k].url), k == i});
}

// Needs choices.project_hit to be set, since it is dereferenced at once; flat_mods_page tests it
// first. The verdict is filled before the install control and the versions because both take their
// answer from it.
FlatProjectPage project_page(const Shell& shell, const ModsChoices& choices, const ModsTarget& target) {
    const auto& b = shell.browser;
    const auto& hit = *choices.project_hit;
    // Points into the shell, or is null until the project's text arrives. It holds for this call
    // because the shell is const here and nothing replaces the text meanwhile.
    const content::ModrinthDetails* details = b.project_text ? &*b.project_text : nullptr;
    FlatProjectPage page;
    fill_project_header(page, b, hit, details);
    const ProjectVerdict verdict = fill_project_verdict(page, b, hit, target);
    fill_install_control(page, b, choices, hit, verdict);
    fill_project_links(page, b, hit, details);

    // The tabs depend on the number of pictures, and nullopt tells that the number is not known
    // yet, which differs from a known zero.
    for (const auto tab : list_steps::project_tabs(details ? std::optional(details->gallery.size()) : std::nullopt)) {
        const auto label = list_steps::project_tab_label(tab);
        const auto value = static_cast<std::uint8_t>(tab);
        // The id is made from the untranslated label, so it stays the same in another language;
        // only the visible text is translated.
        page.tabs.push_back({"mods-tab-" + std::string(label), tr(label), value, value == choices.project_tab});
    }

    // Versions are loaded apart from the project's text and have an error of their own, so this
    // tab comes first: a text that failed or is still on its way does not hide them. Of the rest,
    // tab 1 is the gallery and any other shows the body.
    if (choices.project_tab == 2) {
        fill_project_versions(page, b, verdict.version_verdict);
    } else if (b.project_text_error) {
        page.error = *b.project_text_error;
    } else if (!details) {
        page.loading = tr("Loading…");
    } else if (choices.project_tab != 1) {
        page.body = details->body;
    } else if (details->gallery.empty()) {
        page.gallery_empty = tr("No gallery images.");
    } else {
        fill_project_gallery(page, b, choices, *details);
    }
    return page;
}

// The owner and the repository of a GitHub link as asked, for the line shown while GitHub is asked.
std::pair<std::string, std::string> owner_and_repo(std::string_view link) {
    // A link that parses gives both names. Otherwise they are cut out by hand, so the busy line
    // has something to show.
    if (auto parsed = github_mods::parse_github_link(link)) return {parsed->owner, parsed->repo};
    link = base::unicode::trim(link);
    for (std::string_view prefix : {"https://", "http://"})
        if (link.starts_with(prefix)) link.remove_prefix(prefix.size());
    for (std::string_view host : {"www.github.com/", "github.com/"})
        if (link.starts_with(host)) link.remove_prefix(host.size());
    const auto slash = link.find('/');
    // Without a slash the whole text counts as the owner and the repository is empty.
    if (slash == std::string_view::npos) return {std::string(link), ""};
    auto repo = link.substr(slash + 1);
    repo = repo.substr(0, repo.find('/'));
    // Done after the cut at the next slash, so ".git" is found even when a longer path followed
    // it.
    if (repo.ends_with(".git")) repo.remove_suffix(4);
    return {std::string(link.substr(0, slash)), std::string(repo)};
}

// Turns the GitHub state into one card: the busy line, the trust prompt or the choice of mods.
// Busy is tested first, because the step keeps its value while work runs and its prompt must not
// be offered again meanwhile.
FlatGithubCard github_card(const Shell& shell) {
    const auto& g = shell.github;
    FlatGithubCard card;
    card.busy = g.busy;
    if (g.busy) {
        // The asked link, not the box: a row's update check asks of its own repository.
        if (g.asking) {
            const auto [owner, repo] = owner_and_repo(*g.asking);
            card.busy_text = i18n::translate_with("Asking GitHub about {owner}/{repo}…", {{"owner", owner}, {"repo", repo}});
        } else if (g.step == GithubState::Step::ChooseMods)
            card.busy_text = tr("Installing…");  // the choice's source is downloaded already
        else if (g.repo)
            card.busy_text = i18n::translate_with("Downloading {source}…", {{"source", g.repo->label}});
    } else if (g.step == GithubState::Step::TrustPrompt && g.repo) {
        const auto& r = *g.repo;
        card.prompt = true;
        // Three things may be installed: a release file, the source of a repository whose release
        // ships a content mod, or the source at a commit. The text names which, so the user knows
        // what they agree to.
        if (r.asset)
            card.what = i18n::translate_with("The release file {file} ({source}).", {{"file", r.asset->name}, {"source", r.label}});
        else if (r.content_mod)
            card.what = i18n::translate_with(
                "The source of {source}. Its release ships {file}, a content mod: installing those from GitHub is not "
                "supported yet.",
                {{"source", r.label}, {"file", *r.content_mod}});
        else
            card.what = i18n::translate_with("The source at commit {commit}.", {{"commit", r.commit}});
        card.tree_url = r.tree_url;
    } else if (g.step == GithubState::Step::ChooseMods && g.repo) {
        card.choose_text = i18n::translate_with(
            "{name} holds {count} mods. Install which?",
            {{"name", g.repo->owner + "/" + g.repo->repo}, {"count", std::to_string(g.choices.size())}});
        for (std::size_t i = 0; i < g.choices.size(); ++i)
            card.picks.push_back({"github-pick-" + std::to_string(i),
                                  g.choices[i].id + " " + g.choices[i].version, g.choices[i].id});
    }
    // Stands outside the branches above, so the last outcome shows along with whichever step the
    // card is at. The conditional picks the field to assign to, so problem and done are never both
    // set.
    if (g.result) (g.result->failed ? card.problem : card.done) = g.result->text;
    return card;
}

}  // namespace

WorldTarget world_target(const ModsChoices& choices, const ModsTarget& target) {
    WorldTarget out;
    // A target without a name is called Torvane in both sentences below.
    const std::string name = target.name.empty() ? std::string("Torvane") : target.name;
    if (choices.worlds.empty()) {
        out.line = i18n::translate_with(
            "A data pack goes into a world, and {instance} has none yet: create one in the game, then come back.",
            {{"instance", name}});
        return out;
    }
    out.line = i18n::translate_with("Installs into a world of {instance}; the game turns the pack on when the world opens.",
                                    {{"instance", name}});
    // Each world is a pair: the first part is what choices.world is compared with, the second the
    // label shown.
    for (std::size_t i = 0; i < choices.worlds.size(); ++i)
        out.worlds.push_back({"mods-world-" + std::to_string(i), choices.worlds[i].second,
                              choices.world == choices.worlds[i].first});
    return out;
}

// True for mods (2) and resource packs (0) when the target has a Java game version. Modpacks,
// shader packs and data packs keep the ordinary sources even then. The source, the rows of
// controls and the line for an empty result all hang on this answer.
bool java_case(const ModsChoices& choices, const ModsTarget& target) {
    return target.java_minecraft && (choices.content_kind == 2 || choices.content_kind == 0);
}

content::SourceId search_source(const ModsChoices& choices, const ModsTarget& target) {
    // Torvane's registry holds nothing a Java Edition game runs.
    return java_case(choices, target) ? content::SourceId::Modrinth : page_source(choices);
}

// Changing the kind also resets the source: mods and shader packs start at Torvane's registry (2),
// the others at Modrinth (0). Kind 1 gives source 0; an unknown kind such as 9 becomes 2, and so
// source 2.
void choose_mods_kind(ModsChoices& choices, std::uint8_t kind) {
    choices.content_kind = kind <= 4 ? kind : 2;
    choices.source = choices.content_kind == 2 || choices.content_kind == 3 ? 2 : 0;
}

void start_mods_kind(ModsChoices& choices, std::optional<std::string_view> page) {
    constexpr std::pair<std::string_view, std::uint8_t> kind_pages[] = {
        {"shaders", 3}, {"modpacks", 1}, {"datapacks", 4}, {"resourcepacks", 0}};
    std::uint8_t kind = 2;
    // No page, or a name that is not in the table, leaves the kind at 2, mods.
    for (const auto& [name, value] : kind_pages)
        if (page == name) kind = value;
    choose_mods_kind(choices, kind);
}

namespace {

// The controls' rows: "Show everything", the sources and the sort menu.
void fill_choice_rows(FlatModsPage& page, const Shell& shell, const ModsChoices& choices, const ModsTarget& target,
                      bool java) {
    // The registry's own listing alone sorts, under the card; "Show everything" widens all the others.
    page.sort_row = registry_listing(choices, target);
    // For a Java target neither this row nor the sort row shows. Otherwise exactly one does: the
    // sort row for the registry, this one for another source.
    page.everything_row = !registry_listing(choices, target) && !java;
    page.source_row = !java && choices.content_kind != 3;
    if (page.source_row) {
        constexpr std::pair<std::uint8_t, std::string_view> sources[] = {{2, "Torvane"}, {0, "Modrinth"}};
        // The id is built from the plain label and the value is the number choices.source holds,
        // so what marks the picked button is the number and not its text.
        for (const auto& [value, label] : sources)
            page.sources.push_back({"mods-source-" + std::string(label), tr(label), value, value == choices.source});
        page.sources_coming = tr("CurseForge (coming soon)");
    }
    auto menu = sort_menu(choices, registry_mode(choices, target));
    page.sort_label = std::move(menu.label);
    page.sort_open = shell.sort_menu_open;
    for (auto& o : menu.choices) page.sorts.push_back({std::move(o.id), std::move(o.label), o.value, o.selected});
}

// Where an install goes and, for a data pack, the worlds it may go into.
void fill_install_targets(FlatModsPage& page, const ModsChoices& choices, const ModsTarget& target, std::size_t instances) {
    // With no instance listed there is nowhere to install into, and a modpack
    // installs as its own instance: no line says where.
    if (instances > 0 && choices.content_kind != 1 && choices.content_kind != 4)
        page.target_line = install_target_line(target, instances);
    // Data packs are left out of the general line above because theirs speaks of worlds. Without
    // worlds the line says to create one, and the list stays empty.
    if (instances > 0 && choices.content_kind == 4) {
        auto worlds = world_target(choices, target);
        page.target_line = std::move(worlds.line);
        for (std::size_t i = 0; i < worlds.worlds.size(); ++i)
            page.worlds.push_back({std::move(worlds.worlds[i].id), std::move(worlds.worlds[i].label),
                                   static_cast<std::uint8_t>(std::min<std::size_t>(i, 255)), worlds.worlds[i].picked});
    }
}

// The rows' words, translated once for every row.
struct RowWords {
    std::string installing = tr("Installing"), installed = tr("Installed"), checking = tr("Checking"),
                works = tr("Works"), partly = tr("Partly"), doesnt_run = tr("Doesn't run");
};

// One result's row: its verdict and reason, its install control, its
// badge, its detail line, its web page and its trust notes.
FlatModsPage::Row result_row(const BrowserState& b, const ModsChoices& choices, const ModsTarget& target,
                             const content::ModrinthHit& hit, const RowWords& words) {
    FlatModsPage::Row row{"mods-result-" + hit.id, hit.id, hit.title, hit.description, hit.author,
                          "mods-install-" + hit.id, install_label(hit.kind), std::nullopt, true, std::nullopt};
    // The jar check's line, read as the glass rows and the project page read
    // it: its verdict is the pill, its text (the check's caption while it is
    // coming or could not be made) the reason.
    const auto fit = result_fit(b, hit, target);
    const bool checking = fit.pending;
    const bool doesnt_run = fit.tone == GlassModsPage::Tone::Cannot;
    // A row has three tones, 0 works, 1 partly and 2 doesn't run, with none for checking; a
    // pending check shows through the install word instead.
    row.tone = doesnt_run ? 2 : fit.tone == GlassModsPage::Tone::Partly ? 1 : 0;
    row.verdict = row.tone == 2 ? words.doesnt_run : row.tone == 1 ? words.partly : words.works;
    if (row.tone != 0 && fit.text) row.reason = fit.text;
    // The first that applies wins: installing, installed, then checking. Any of these words takes
    // the button's place, and so does a verdict of not running.
    if (b.current_install && choices.installing == hit.id) row.install_word = words.installing;
    else if (b.holds(hit.source, hit.id))
        row.install_word = words.installed;
    else if (checking) row.install_word = words.checking;
    row.install_button = !row.install_word && !doesnt_run;
    if (hit.source == content::SourceId::Torvane) row.rating = rating_line(b, hit.id);
    if (hit.icon_url)
        if (const auto held = b.pictures.find({*hit.icon_url, icon_size}); held != b.pictures.end())
            row.icon = held->second.file;
    // Filled in whether or not an icon is held, so the badge has a letter to show while the
    // picture is missing.
    row.initial = blocks::badge_initial(hit.title);
    std::vector<std::string> detail;
    if (!hit.author.empty()) detail.push_back(i18n::translate_with("by {author}", {{"author", hit.author}}));
    detail.push_back(i18n::translate_with("{count} downloads", {{"count", compact_count(hit.downloads)}}));
    if (const auto source = source_label(b, hit))
        detail.push_back(i18n::translate_with("from {source}", {{"source", std::string(*source)}}));
    detail.push_back(hit.license);
    row.detail = joined(detail, " \u00B7 ");
    if (!hit.page.empty()) {
        row.page_id = "mods-page-" + hit.id;
        row.page_url = hit.page;
    }
    // Trust notes are looked up by id alone, so the source is tested first: another source's
    // project with the same id must not show them.
    if (hit.source == content::SourceId::Torvane)
        if (const auto notes = b.trust_notes.find(hit.id); notes != b.trust_notes.end() && !notes->second.empty())
            row.trust = joined(notes->second, " \u00B7 ");
    return row;
}

// The results: the search's failure, its rows with "More", or the line that
// says why there are none.
void fill_results(FlatModsPage& page, const BrowserState& b, const ModsChoices& choices, const ModsTarget& target,
                  bool java) {
    // A failure hides any rows still held. Rows already found stay up while a further search runs,
    // with "More" disabled, and the lines below apply only when there are no rows.
    if (b.results_error) {
        page.error = *b.results_error;
    } else if (!b.results.empty()) {
        const RowWords words;
        for (const auto& hit : b.results) page.rows.push_back(result_row(b, choices, target, hit, words));
        page.more = b.has_more;
        page.more_enabled = !b.searching;
    } else if (b.searching || !b.searched) {
        page.empty_text = tr("Searching…");
    } else if (java) {
        // Tested before the registry's line because choices.source may still be 2 for a Java
        // target, although the search went to Modrinth.
        page.empty_text = i18n::translate_with("Nothing found for {target}.",
                                               {{"target", game_label(target, kind_of(choices.content_kind))}});
    } else if (choices.source == 2) {
        page.empty_text = tr("Nothing in Torvane's registry matches yet.");
    } else if (choices.show_everything) {
        page.empty_text = tr("Nothing found.");
    } else {
        page.empty_text = tr("Nothing found that runs in Torvane. Show everything lists the rest.");
    }
}

}  // namespace

// The one entry that builds the whole page. It starts no work, so it can be called again whenever
// the state changes.
FlatModsPage flat_mods_page(const Shell& shell, const ModsChoices& choices, const ModsTarget& target,
                            std::size_t instances) {
    const auto& b = shell.browser;
    FlatModsPage page;
    page.title = tr("Mods");
    page.subtitle = tr("Mods and shader packs made for Torvane from its own reviewed registry, and resource packs from "
                       "Modrinth. Each file is checked against its source's checksum before it reaches your game folder.");
    const bool java = java_case(choices, target);
    // java is worked out once and handed on, so the controls and the results agree on which case
    // this is.
    fill_choice_rows(page, shell, choices, target, java);
    fill_install_targets(page, choices, target, instances);

    fill_status_line(page, install_progress_line(shell), b);
    fill_results(page, b, choices, target, java);

    fill_filters(page, shell, choices, target);
    // Both are needed: b.project tells that a project is open, and project_page dereferences the
    // hit. The heading on the next line reads page.project, so it must come after.
    if (b.project && choices.project_hit) page.project = project_page(shell, choices, target);
    if (choices.content_kind == 1 && !page.project) page.browse_heading = tr("Browse modpacks");
    // The GitHub card belongs to mods for a target without a Java game version; elsewhere the page
    // leaves it unset.
    if (choices.content_kind == 2 && !target.java_minecraft) page.github = github_card(shell);
    if (b.pending_native_install)
        page.native_notice = std::string(i18n::translate(
            "Native mods aren't sandboxed: they run with full access to your computer, like any program. Install "
            "only mods whose authors you trust. To play with one, build the game on the Mods page; the first build "
            "downloads Rust and takes 20 to 30 minutes."));
    if (!b.updates.empty()) {
        page.update_all = i18n::translate_with("Update all ({count})", {{"count", std::to_string(b.updates.size())}});
        // The button stays visible during an install but is disabled, in step with
        // update_all_installed, which returns at once in that state.
        page.update_all_enabled = !b.current_install;
    }
    return page;
}

// Collects the choices into one search request. The source is not part of it: search_mods_page
// passes that separately, from search_source. The target goes unused here.
content::ModSearch mods_search(const ModsChoices& choices, const ModsTarget&, std::uint64_t offset) {
    // As content::new_mod_search makes it; a Java Edition instance's job adds its game and loader.
    content::ModSearch search;
    // Blanks around the text are dropped for the search alone: "  sky  " is searched as "sky",
    // while the box keeps what was typed.
    search.query = std::string(base::unicode::trim(choices.query));
    search.kind = kind_of(choices.content_kind);
    search.offset = offset;
    search.limit = search_page_rows;
    search.show_everything = choices.show_everything;
    search.categories = choices.filters.categories;
    search.tags = choices.filters.tags;
    search.loader = choices.filters.loader;
    search.game_version = choices.filters.game_version;
    search.side = choices.filters.side;
    search.sort = choices.sort;
    return search;
}

void ask_filter_choices(Shell& shell, const ShellHooks& hooks, const ModsTarget& target) {
    auto& m = shell.mods;
    // A closed panel asks for nothing; toggle_filters calls again when it opens.
    if (!m.filters_open) return;
    // Each source's choices once per kind; an open panel follows a kind or target that moves the source.
    const std::pair key{search_source(m, target), kind_of(m.content_kind)};
    // insert tells whether the key was new, and only then is a request made. A second search for
    // the same source and kind finds the key present and asks nothing.
    if (m.facets_asked.insert(key).second) load_facets(hooks, key.first, key.second);
}

// Fresh empties the list first, KeepRows leaves the old rows up while the new search runs, and
// More asks for the rows after those shown.
void search_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, PageSearch how) {
    const bool more = how == PageSearch::More;
    // "More" does nothing while a search runs.
    if (more && shell.browser.searching) return;
    if (!more) ask_filter_choices(shell, hooks, target);
    // With 40 rows listed, More asks from offset 40; the other two start at 0. This holds because
    // the rows are kept in one list from the first result on.
    const std::uint64_t offset = more ? shell.browser.results.size() : 0;
    // Emptying the list lets the page show "Searching…" instead of rows that belong to another
    // target.
    if (how == PageSearch::Fresh) {
        shell.browser.results.clear();
        shell.browser.has_more = false;
    }
    search_content(shell, hooks, mods_search(shell.mods, target, offset), search_source(shell.mods, target),
                   target.instance);
}

void ask_project_pictures(Shell& shell, const ShellHooks& hooks) {
    const auto& b = shell.browser;
    // The header's badge on every tab.
    if (shell.mods.project_hit && shell.mods.project_hit->icon_url) {
        // Copied for the same reason as the addresses below: the request is given the whole shell,
        // and the hit lives in it.
        const auto icon = *shell.mods.project_hit->icon_url;
        request_project_picture(shell, hooks, icon, icon_size);
    }
    // Gallery pictures are fetched when the gallery tab is open and the details are there, so
    // looking at a description costs no more than the badge.
    if (!shell.mods.project_hit || !b.project || shell.mods.project_tab != 1 || !b.project_text) return;
    const auto& gallery = b.project_text->gallery;
    if (gallery.empty()) return;
    const auto i = std::min(shell.mods.gallery_index, gallery.size() - 1);
    // The shown one first; with more than one, every other one as its
    // thumbnail, at the same size. Copied first: each request takes the whole shell.
    std::vector<std::string> urls{gallery[i].url};
    // With three pictures and the second shown, the order asked is 1, 0, 2.
    if (gallery.size() > 1)
        for (std::size_t k = 0; k < gallery.size(); ++k)
            if (k != i) urls.push_back(gallery[k].url);
    for (const auto& url : urls) request_project_picture(shell, hooks, url, gallery_picture_size);
}

bool check_mods_target(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance) {
    // Compared as a target, never as the value inside: the game's own folder is none.
    if (shell.mods.checked_target && *shell.mods.checked_target == instance) return false;
    // checked_target is an optional around an optional: the outer one empty means nothing was
    // checked yet, the inner one empty means the game's own folder. The first call for that folder
    // therefore still runs a check, and a second one does not.
    shell.mods.checked_target = instance;
    // The updates listed belong to the former target, so they go before the new check starts;
    // otherwise "Update all" would offer them for this one.
    shell.browser.updates.clear();
    check_target(hooks, instance);
    return true;
}

// Brings the page up to date with the target. Calling it again with nothing changed starts neither
// a check nor, once a search has run or is running, another search.
void open_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target) {
    if (!shell.browser.searched && !shell.browser.searching) search_mods_page(shell, hooks, target, PageSearch::Fresh);
    // A removal waiting to be confirmed was meant for the former target, so it is dropped when the
    // target changes.
    if (check_mods_target(shell, hooks, target.instance)) shell.mods.armed_remove.reset();
    // Another target, or its game or loader changed: what it holds and what
    // runs in it are another answer, searched for at once.
    ModsChoices::Searched searched{target.instance, target.java_minecraft, target.java_loader};
    if (shell.mods.searched_for != searched) {
        // Read before the assignment below fills searched_for. The first time, the target is
        // merely recorded, because the first line of this function has already seen to a search; a
        // second one would repeat it.
        const bool first = !shell.mods.searched_for;
        shell.mods.searched_for = std::move(searched);
        if (!first) search_mods_page(shell, hooks, target, PageSearch::Fresh);
    }
}

void show_modpacks(Shell& shell) {
    // Returning early keeps the filters, rows and open project of someone already looking at
    // modpacks.
    if (shell.mods.content_kind == 1) return;
    choose_mods_kind(shell.mods, 1);
    // The search box keeps its text for the whole run: the modpacks are searched for it.
    shell.mods.filters = {};
    shell.mods.sort.reset();
    shell.mods.selected.reset();
    shell.mods.armed_remove.reset();
    shell.mods.worlds_of.reset();
    shell.sort_menu_open = false;
    // The open project came from the former listing, so it is closed with it.
    close_result_project(shell);
    // A search still running was for the last listing: the next one outnumbers it.
    auto& b = shell.browser;
    b.results.clear();
    b.results_error.reset();
    b.has_more = false;
    // With searched and searching both false, open_mods_page takes the page for one never searched
    // and starts a fresh search.
    b.searched = false;
    b.searching = false;
    shell.packs.loaded = false;
}

namespace {

}  // namespace

// Handles the three answers of install_content: an error becomes the failed outcome the page
// shows, true records the project as the one installing, and false changes nothing here.
void start_page_install(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                        const InstallAsk& ask) {
    auto started = install_content(shell, settings, hooks, ask);
    if (!started) shell.browser.install_result = BrowserState::Outcome{true, started.error().message()};
    else if (*started) shell.mods.installing = ask.project;
}

void install_result_row(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                        const ModsTarget& target, const std::string& project) {
    const auto& results = shell.browser.results;
    const auto hit = std::ranges::find(results, project, &content::ModrinthHit::id);
    // The list may have changed since the row was drawn; a project no longer in it is ignored.
    if (hit == results.end()) return;
    InstallAsk ask{.project = hit->id, .title = hit->title, .source = hit->source, .kind = hit->kind,
                   .instance = target.instance};
    // The picked world goes along for data packs only, so a world chosen earlier does not travel
    // with a mod or a resource pack.
    if (hit->kind == installed::Kind::DataPack) ask.world = shell.mods.world;
    start_page_install(shell, settings, hooks, ask);
}

// Looks up the id with its hyphens turned into spaces, so "game-mechanics" is translated as "game
// mechanics". Text that comes back unchanged counts as untranslated, and the id in its own
// spelling goes to the content service's naming.
std::string category_label(std::string_view id) {
    std::string spaced(id);
    std::ranges::replace(spaced, '-', ' ');
    const auto translated = i18n::translate(spaced);
    if (translated != spaced) {
        // A translation starts with a capital.
        std::string_view rest = translated;
        // Moves rest past one whole code point, so first is the length of that character in bytes.
        // For "épée", 6 bytes, rest is left with 4 and first is 2; raising the first byte alone
        // would break the letter.
        base::take_code_point(rest);
        const auto first = translated.size() - rest.size();
        return base::unicode::to_upper(translated.substr(0, first)) + std::string(rest);
    }
    // As the content service names categories it has no translation for.
    return content::category_label(id);
}

// Each category and tag counts by itself, the loader, the version and the side as one each. Two
// categories, a tag and a side make 2 + 1 + 0 + 0 + 1 = 4.
std::size_t active_filters(const ModsChoices::Filters& filters) {
    return filters.categories.size() + filters.tags.size() + (filters.loader ? 1 : 0) + (filters.game_version ? 1 : 0) +
           (filters.side != 2 ? 1 : 0);
}

void toggle_filters(Shell& shell, const ShellHooks& hooks, const ModsTarget& target) {
    shell.mods.filters_open = !shell.mods.filters_open;
    // Called after the flag is turned, because it reads filters_open: opening asks for the
    // choices, closing returns at once.
    ask_filter_choices(shell, hooks, target);
}

void click_filter(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, const std::string& action,
                  const std::string& value) {
    auto& f = shell.mods.filters;
    // Categories and tags can be picked together, so a click adds the value or takes it out again.
    const auto flip = [&](std::vector<std::string>& list) {
        if (const auto at = std::ranges::find(list, value); at != list.end()) list.erase(at);
        else list.push_back(value);
    };
    // Loader and version hold one value: a click on the picked one clears it, a click on another
    // replaces it.
    const auto swap = [&](std::optional<std::string>& picked) {
        if (picked == value) picked.reset();
        else picked = value;
    };
    if (action == "cat") flip(f.categories);
    else if (action == "tag") flip(f.tags);
    else if (action == "loader") swap(f.loader);
    else if (action == "version") swap(f.game_version);
    else if (action == "side") {
        const std::uint8_t side = value == "0" ? 0 : value == "1" ? 1 : 2;
        // A second click on the same side takes it back to 2, no side. With side 1 picked, "1"
        // gives 2 and "0" gives 0.
        f.side = f.side == side ? 2 : side;
    } else if (action == "clear") {
        f = {};
        shell.mods.sort.reset();
    } else if (action == "clear-picks") {
        f = {};
    } else {
        return;
    }
    // The old rows stay up until the answer comes, so the list does not blink empty at each click.
    search_mods_page(shell, hooks, target, PageSearch::KeepRows);
}

void open_result_project(Shell& shell, const ShellHooks& hooks, const std::string& project) {
    const auto& results = shell.browser.results;
    const auto hit = std::ranges::find(results, project, &content::ModrinthHit::id);
    if (hit == results.end()) return;
    // Kept as a copy, so the project page still has its data after a later search replaces the
    // results. Tab and picture start from the beginning, as the last project's index means nothing
    // here.
    shell.mods.project_hit = *hit;
    shell.mods.project_tab = 0;
    shell.mods.gallery_index = 0;
    open_project(shell, hooks, *hit);
}

// Undoes both halves of open_result_project, the browser's project and the page's copy of the hit;
// the page shows a project only while both are there.
void close_result_project(Shell& shell) {
    close_project(shell);
    shell.mods.project_hit.reset();
}

void install_open_project(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                          const ModsTarget& target) {
    // The same test that disables the button, repeated because a click may arrive after an install
    // has begun.
    if (!shell.mods.project_hit || shell.browser.current_install) return;
    const auto& hit = *shell.mods.project_hit;
    InstallAsk ask{.project = hit.id, .title = hit.title, .source = hit.source, .kind = hit.kind,
                   .instance = target.instance};
    if (hit.kind == installed::Kind::DataPack) ask.world = shell.mods.world;
    start_page_install(shell, settings, hooks, ask);
}

void install_past_native_notice(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    // Copied before the call, since the project's id is needed afterwards and the call below is
    // given the whole shell, the pending install included.
    const auto held = shell.browser.pending_native_install;
    auto started = confirm_native_notice(shell, settings, hooks);
    if (!started) shell.browser.install_result = BrowserState::Outcome{true, started.error().message()};
    else if (*started && held) shell.mods.installing = held->project;
}

// Starts asking GitHub about the link in the box. Failures end up in github.result, which
// github_card shows whatever step it is at.
void add_from_github(Shell& shell, const ShellHooks& hooks, const ModsTarget& target) {
    // A second click while GitHub is asked changes nothing.
    if (shell.github.busy) return;
    const auto link = std::string(base::unicode::trim(shell.mods.github_link));
    // A text that is no GitHub link is told at once: no question starts and what the card shows stays.
    if (auto parsed = github_mods::parse_github_link(link); !parsed) {
        shell.github.result = GithubState::Outcome{true, parsed.error().message()};
        return;
    }
    if (auto asked = ask_github(shell, hooks, link, std::nullopt, target.instance); !asked)
        shell.github.result = GithubState::Outcome{true, asked.error().message()};
}

void trust_github(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& mod_id,
                  const ModsTarget& target) {
    if (shell.github.busy) return;
    // install_github takes no target, so it is written into the shell before the call; set later,
    // the install would begin with the target of an earlier question.
    shell.github.target_instance = target.instance;
    if (auto started = install_github(shell, hooks, mod_id); !started)
        shell.github.result = GithubState::Outcome{true, started.error().message()};
}

// Empties the link box when the GitHub state asks for it. The flag is lowered at once, so a link
// typed afterwards is not wiped by the next call.
void settle_github_card(Shell& shell) {
    if (!shell.github.clear_repo_field) return;
    shell.github.clear_repo_field = false;
    shell.mods.github_link.clear();
}

void update_all_installed(Shell& shell, const ShellHooks& hooks, const ModsTarget& target,
                          const std::vector<shell_messages::ModRow>& installed) {
    auto& b = shell.browser;
    if (b.current_install || b.updates.empty()) return;
    auto items = entries_to_update(installed, b.updates);
    // One project's entries side by side are one update: it is installed once.
    const auto same = [](const UpdateAsk& x, const UpdateAsk& y) { return x.source == y.source && x.project == y.project; };
    // unique compares neighbours only: A, A, B becomes A, B, while A, B, A stays as it is. The
    // entries must therefore already stand together by project.
    items.erase(std::ranges::unique(items, same).begin(), items.end());
    // On failure the list of updates is kept, so the button remains and can be pressed again.
    if (auto started = update_all_content(shell, hooks, items, target.instance); !started) {
        b.install_result = BrowserState::Outcome{true, started.error().message()};
        return;
    }
    // Stands for the whole batch in the field that otherwise holds one project's id.
    shell.mods.installing = "all";
    // With the list empty, flat_mods_page no longer offers "Update all" for the updates just
    // started.
    b.updates.clear();
}

}  // namespace launcher_view
