/*
 * Builds the Mods page as plain data from the browser state, the user's choices and the install
 * target, and handles the page's own clicks. `glass_mods_page` settles the pane's project first,
 * then makes a row of each result; rows and pane both take their verdict from `fit_of`, which
 * weighs the source's listed versions against the jar's port check. While building, the shell is
 * only read, and the one thing written is `choices.shown`, the project the pane remembers. The
 * functions at the end change the sort, world, selection and removal state that the next build
 * reads.
 */
#include "launcher_view/mods/glass_mods.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "blocks/blocks.hpp"
#include "content/fit.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "time_labels/time_labels.hpp"

namespace launcher_view {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

using Tone = GlassModsPage::Tone;

// Modpacks, shader packs and data packs, and every kind for a Torvane
// instance, list what runs in the game itself rather than one Java game.
bool own_listing(const ModsChoices& choices, const ModsTarget& target) {
    // The numbers are those of the kind tabs: 1 modpacks, 3 shader packs, 4 data packs. A false
    // answer also means `java_minecraft` is set, which `empty_text` relies on.
    return choices.content_kind == 1 || choices.content_kind == 3 || choices.content_kind == 4 ||
           !target.java_minecraft;
}

std::string_view kind_name(installed::Kind kind) {
    switch (kind) {
    case installed::Kind::ResourcePack: return "Resource pack";
    case installed::Kind::Modpack: return "Modpack";
    case installed::Kind::Mod: return "Mod";
    case installed::Kind::Shader: return "Shader pack";
    case installed::Kind::DataPack: return "Data pack";
    }
    // Reached only by a value outside the enumerators.
    return "Mod";
}

std::optional<shell_messages::PictureFile> icon_of(const BrowserState& b, const content::ModrinthHit& hit) {
    if (!hit.icon_url) return std::nullopt;
    // The key holds the size as well as the address, so this finds a picture only if it was asked
    // for at `icon_size`, as `request_row_icons` does.
    const auto found = b.pictures.find({*hit.icon_url, icon_size});
    if (found == b.pictures.end()) return std::nullopt;
    return found->second.file;
}

// A project's fit in the game: what its source lists tells first; a Java
// mod for the game then waits on its port check, where a version that ports
// works, or partly when its check says so, a check still coming or not yet
// asked for is partly known (as is one that could not be made: nothing is
// known of how it runs), and a check that found no version doesn't run.
struct Fit {
    Tone tone = Tone::Works;
    std::optional<std::string> text;
    bool pending = false;
};

// Each sentence is looked up as its source text, then its version filled in.
std::string fit_text(const content::FitVerdict& verdict) {
    // Parts are joined by one space, so "A." and "B." give "A. B."; a verdict without parts gives
    // an empty text.
    std::string text;
    for (const auto& part : verdict.parts)
        text += (text.empty() ? "" : " ") + i18n::translate_with(part.sentence, {{"version", part.version}});
    return text;
}

// Settles the fit by the first rule that applies: Java targets, then a listed "No", then the
// verdict alone for registry projects and anything that is not a mod. Only the mods left over look
// at `port_checks`. So a Modrinth mod listed as partly fitting, with no check recorded, is Partly
// and pending, and one listed as working turns to Cannot once its check ends without a version.
Fit fit_of(const BrowserState& b, const content::ModrinthHit& hit, const ModsTarget& target) {
    // A Java Edition game takes its own mods and resource packs as they are.
    if (target.java_minecraft && (hit.kind == installed::Kind::Mod || hit.kind == installed::Kind::ResourcePack))
        return {};
    const auto verdict = content::version_fit_verdict(hit);
    // A "No" from the listed versions is final, so a port check recorded for the same mod is not
    // consulted.
    if (verdict.level == content::FitVerdict::Level::No || hit.source == content::SourceId::Torvane ||
        hit.kind != installed::Kind::Mod) {
        if (verdict.level == content::FitVerdict::Level::Works) return {};
        return {verdict.level == content::FitVerdict::Level::No ? Tone::Cannot : Tone::Partly, fit_text(verdict), false};
    }
    const auto check = b.port_checks.find({hit.source, hit.id});
    if (check == b.port_checks.end()) {
        // A mod the game's own loader lists needs no check; any other is asked for with its search's answer.
        if (verdict.level == content::FitVerdict::Level::Works) return {};
        return {Tone::Partly, tr("Checking its jar…"), true};
    }
    const auto& c = check->second;
    // Tested before the other fields, which count only once the check is done.
    if (c.pending) return {Tone::Partly, tr("Checking its jar…"), true};
    // A version that ports in part shows its summary, marked as partly.
    if (c.version) return c.partly ? Fit{Tone::Partly, c.error, false} : Fit{};
    if (c.failed) return {Tone::Partly, i18n::translate_with("Not checked: {error}", {{"error", c.error.value_or("")}}), false};
    // The check ran and found no version; its error text becomes the reason shown.
    return {Tone::Cannot, c.error, false};
}

// Muted would read "Works" too, but `fit_of` never gives it.
std::string fit_label(Tone tone) {
    return tr(tone == Tone::Partly ? "Partly" : tone == Tone::Cannot ? "Doesn't run" : "Works");
}

bool installed_here(const BrowserState& b, const content::ModrinthHit& hit) {
    return b.holds(hit.source, hit.id);
}

// Picks the pane's project: the selected result if it is still listed, else the first. With no
// results, the last one shown is kept only after a finished search without an error, and only for
// the same kind and source. Shader packs skip the source test, as their tab offers no source to
// choose.
std::optional<content::ModrinthHit> detail_project(const BrowserState& b, ModsChoices& choices) {
    if (!b.results.empty()) {
        auto at = b.results.begin();
        if (choices.selected)
            if (const auto found = std::ranges::find(b.results, *choices.selected, &content::ModrinthHit::id);
                found != b.results.end())
                at = found;
        // A copy, so it outlasts the result list it came from.
        choices.shown = *at;
        return *at;
    }
    // The last one shown stays while the same listing answers, never an old listing's.
    if (choices.shown && b.searched && !b.searching && !b.results_error && choices.shown->kind == static_cast<installed::Kind>(choices.content_kind) &&
        (choices.content_kind == 3 || choices.shown->source == static_cast<content::SourceId>(choices.source)))
        return choices.shown;
    return std::nullopt;
}

// Expects a target with a name, as the button labels put it in; `glass_mods_page` fills in
// "Torvane" when there is none.
GlassModsPage::Detail detail_of(const Shell& shell, const ModsChoices& choices, const content::ModrinthHit& hit,
                                const ModsTarget& target) {
    const auto& b = shell.browser;
    GlassModsPage::Detail d;
    d.project = hit.id;
    d.title = hit.title;
    d.initial = blocks::badge_initial(hit.title);
    d.icon = icon_of(b, hit);
    std::vector<std::string> meta;
    if (!hit.author.empty()) meta.push_back(i18n::translate_with("by {author}", {{"author", hit.author}}));
    if (const auto source = source_label(b, hit))
        meta.push_back(i18n::translate_with("from {source}", {{"source", std::string(*source)}}));
    if (!hit.license.empty()) meta.push_back(hit.license);
    for (const auto& part : meta) d.meta += (d.meta.empty() ? "" : " \u00B7 ") + part;
    d.summary = hit.description;
    if (hit.source == content::SourceId::Torvane)
        if (const auto notes = b.trust_notes.find(hit.id); notes != b.trust_notes.end() && !notes->second.empty()) {
            std::string joined;
            for (const auto& note : notes->second) joined += (joined.empty() ? "" : " \u00B7 ") + note;
            d.notes = joined;
        }
    if (hit.source == content::SourceId::Torvane) d.rating = rating_line(b, hit.id);
    const auto fit = fit_of(b, hit, target);
    d.tone = fit.tone;
    d.fit = i18n::translate_with("{support} in Torvane", {{"support", fit_label(fit.tone)}});
    if (fit.tone != Tone::Works) d.explanation = fit.text;
    d.downloads = i18n::translate_with("{count} downloads", {{"count", time_labels::group_thousands(hit.downloads)}});
    d.page_id = "mods-detail-page-" + hit.id;
    // Both halves are needed: an install must be running, and it must be this project's.
    const bool installing = b.current_install && choices.installing == hit.id;
    using Button = GlassModsPage::Detail::Button;
    // The order of the branches sets which state wins. An installed project offers removal
    // whatever its fit, so one that doesn't run can still be taken out.
    if (installed_here(b, hit)) {
        d.button = Button::Remove;
        d.button_id = "mods-detail-remove-" + hit.id;
        // Set after the first click on the button, by `arm_or_remove`; the label then asks for the
        // second.
        d.danger = choices.armed_remove == hit.id;
        d.button_label = d.danger ? tr("Remove for good")
                                  : i18n::translate_with("Remove from {instance}", {{"instance", target.name}});
    } else if (installing || fit.pending) {
        d.button = Button::Wait;
        d.button_id = "mods-detail-wait";
        // A check still pending names the button even when this project's install is running as
        // well.
        d.button_label = tr(fit.pending ? "Checking…" : "Installing…");
        d.button_enabled = false;
    } else if (fit.tone == Tone::Cannot) {
        d.button = Button::Cannot;
        d.button_id = "mods-detail-cannot";
        d.button_label = tr("Doesn't run");
        d.button_enabled = false;
    } else {
        // `button` keeps its default, Install.
        d.button_id = "mods-detail-install-" + hit.id;
        d.button_label = hit.kind == installed::Kind::Modpack
                             ? tr("Import as an instance")
                             : i18n::translate_with("Install in {instance}", {{"instance", target.name}});
        // While any install runs, no other can be started from the pane.
        d.button_enabled = !b.current_install;
    }
    return d;
}

// Says why there are no rows, from the most telling reason down: still searching, a query without
// matches, an empty registry listing, then a filter that hides the rest.
std::string empty_text(const Shell& shell, const ModsChoices& choices, const ModsTarget& target) {
    const auto& b = shell.browser;
    if (b.searching || !b.searched) return tr("Searching…");
    if (own_listing(choices, target)) {
        // A query of blanks counts as none, so it does not get the "Nothing matches" sentence.
        const auto query = base::unicode::trim(choices.query);
        if (!query.empty()) return i18n::translate_with("Nothing matches \u201C{query}\u201D.", {{"query", std::string(query)}});
        if (choices.source == 2 || choices.content_kind == 3) return tr("Nothing in Torvane's registry matches yet.");
        if (choices.show_everything) return tr("Nothing found.");
        return tr("Nothing found that runs in Torvane. Show everything lists the rest.");
    }
    // Past the branch above, `java_minecraft` is known to be set. The loader is named for mods
    // only; resource packs are listed by game version alone.
    const bool loader = choices.content_kind == 2 && target.java_loader;
    const auto game = loader ? fmt::format("Minecraft {} with {}", *target.java_minecraft, *target.java_loader)
                             : fmt::format("Minecraft {}", *target.java_minecraft);
    return i18n::translate_with("Nothing found for {target}.", {{"target", game}});
}

}  // namespace

// The unit is picked from the exact count and then rounded to one decimal: 1234 gives "1.2k" and
// 2345678 gives "2.3M". There is no unit above M.
std::string compact_count(std::uint64_t count) {
    if (count < 1000) return std::to_string(count);
    if (count < 1000000) return fmt::format("{:.1f}k", static_cast<double>(count) / 1000.0);
    return fmt::format("{:.1f}M", static_cast<double>(count) / 1000000.0);
}

int lit_stars(float average) {
    // Written as a negation so that NaN, which fails every comparison, lights no stars either.
    // Above zero, 2.4 lights 2, 3.5 lights 4 and 0.4 none.
    if (!(average > 0)) return 0;
    return static_cast<int>(std::min(5.0f, std::round(average)));
}

// Tells three cases apart: no entry gives no line at all, an entry without a rating says there are
// none yet, and a rating gives its stars and text. An average of 4.46 from 1234 ratings lights 4
// stars beside "4.5 (1.2k)", as the stars and the text round separately.
std::optional<RatingLine> rating_line(const BrowserState& browser, const std::string& project) {
    const auto found = browser.ratings.find(project);
    if (found == browser.ratings.end()) return std::nullopt;
    if (!found->second) return RatingLine{0, tr("No ratings yet"), false};
    const auto& rating = *found->second;
    const auto average = static_cast<float>(rating.average);
    return RatingLine{lit_stars(average), fmt::format("{:.1f} ({})", average, compact_count(rating.count)), true};
}

std::string short_checksum(std::string_view text) {
    const auto colon = text.find(':');
    const auto algorithm = colon == std::string_view::npos ? std::string_view() : text.substr(0, colon);
    // Without a colon the whole text is taken as the digest.
    const auto digest = colon == std::string_view::npos ? text : text.substr(colon + 1);
    // Counted in characters, so a digest is never cut inside one.
    std::vector<std::string_view> chars;
    for (std::string_view rest = digest; !rest.empty();) {
        // `take_code_point` shortens `rest` from the front; the bytes it took are the difference
        // between the two views, and they still point into `text`.
        const auto before = rest;
        base::take_code_point(rest);
        chars.push_back(before.substr(0, before.size() - rest.size()));
    }
    // 20 is the 12 leading and 8 trailing characters kept below. A longer digest therefore never
    // shows a character twice, and the subtraction of 8 cannot wrap. With 24 characters, 0 to 11
    // and 16 to 23 are shown and four are left out.
    if (chars.size() <= 20) return std::string(text);
    std::string out = std::string(algorithm) + " ";
    for (std::size_t i = 0; i < 12; ++i) out += chars[i];
    out += "\u2026";
    for (std::size_t i = chars.size() - 8; i < chars.size(); ++i) out += chars[i];
    return out;
}

ResultFit result_fit(const BrowserState& browser, const content::ModrinthHit& hit, const ModsTarget& target) {
    auto fit = fit_of(browser, hit, target);
    return {fit.tone, std::move(fit.text), fit.pending};
}

void request_row_icons(Shell& shell, const ShellHooks& hooks) {
    // Copied first: a refused request changes the picture map, not the results.
    std::vector<std::string> addresses;
    for (const auto& hit : shell.browser.results)
        if (hit.icon_url) addresses.push_back(*hit.icon_url);
    // The size must be the one `icon_of` looks up, or the fetched icons would never be found.
    for (const auto& address : addresses) request_project_picture(shell, hooks, address, icon_size);
}

std::string install_target_line(const ModsTarget& target, std::size_t instances) {
    return i18n::translate_with(instances > 1 ? "Installs into {instance}: pick another instance on the left."
                                              : "Installs into {instance}.",
                                {{"instance", target.name}});
}

// Each call builds the whole page anew. The pane's project is settled before the rows, because
// each row compares itself with it to know whether it is selected.
GlassModsPage glass_mods_page(const Shell& shell, ModsChoices& choices, const ModsTarget& target, double width,
                              std::size_t instances) {
    const auto& b = shell.browser;
    GlassModsPage page;
    page.wide = width >= 1200;
    page.title = tr("Mods");
    page.subtitle = i18n::translate_with(
        "Everything you install goes into {instance}. Pick another instance on the left to fill that one.",
        {{"instance", target.name.empty() ? std::string("Torvane") : target.name}});
    // The order here is the order of the tabs. The values are compared with `content_kind`, which
    // `detail_project` casts to `installed::Kind`, so they must match that enum.
    constexpr std::pair<std::string_view, std::uint8_t> kinds[] = {
        {"Mods", 2}, {"Modpacks", 1}, {"Resource packs", 0}, {"Shader packs", 3}, {"Data packs", 4}};
    // Ids are made from the untranslated label, so they stay the same in every language.
    for (const auto& [label, kind] : kinds)
        page.kinds.push_back({"mods-tab-" + std::string(label), tr(label), kind, kind == choices.content_kind});

    const bool own = own_listing(choices, target);
    // The registry's own listing (source 2) has no such switch.
    page.everything_row = own && choices.source != 2;
    page.everything_on = choices.show_everything;
    page.source_row = own && choices.content_kind != 3;
    if (page.source_row) {
        constexpr std::pair<std::uint8_t, std::string_view> sources[] = {{2, "Torvane"}, {0, "Modrinth"}};
        for (const auto& [value, label] : sources)
            page.sources.push_back({"mods-source-" + std::string(label), tr(label), value, value == choices.source});
        // Only words, with no value to pick, so it is kept out of `sources`.
        page.coming = tr("CurseForge");
        page.coming_word = tr("soon");
    }

    // The registry's count is known once its whole list came in one page.
    const bool registry_mods = choices.source == 2 && choices.content_kind == 2 && !target.java_minecraft;
    // A registry that did not load has no count to give, only that it is missing.
    if (registry_mods && b.searched && b.results_error)
        page.placeholder = tr("Torvane's registry is unavailable");
    else if (registry_mods && b.searched && choices.query.empty())
        page.placeholder = b.has_more ? tr("Search Torvane mods")
                                      : i18n::translate_with("Search {count} Torvane mods",
                                                             {{"count", std::to_string(b.results.size())}});
    else if (choices.source == 0 && (choices.content_kind == 0 || choices.content_kind == 1))
        page.placeholder = tr("Search resource packs and modpacks");
    else
        page.placeholder = tr("Search, then Enter");

    // The shorter list of orders applies only when the registry itself is being listed, not when
    // source 2 is merely left over while a Java game's listing is shown.
    auto menu = sort_menu(choices, choices.source == 2 && own);
    page.sort_label = std::move(menu.label);
    page.sort_choices = std::move(menu.choices);
    page.sort_open = shell.sort_menu_open;
    // With no instance listed there is nothing to name as the target.
    if (instances > 0 && choices.content_kind == 4) {
        // Data packs go into a world rather than the instance as a whole, so the line and its
        // buttons come from the target's worlds.
        auto worlds = world_target(choices, target);
        page.target_line = std::move(worlds.line);
        for (auto& w : worlds.worlds) page.worlds.push_back({std::move(w.id), std::move(w.label), w.picked});
    } else if (instances > 0 && choices.content_kind != 1) {
        // A modpack installs as its own instance.
        page.target_line = install_target_line(target, instances);
    }

    fill_status_line(page, install_progress_line(shell), b);

    const auto shown = detail_project(b, choices);
    // An error takes the place of the rows even if older results are still held; the pane may then
    // go on showing a project from them.
    if (b.results_error) {
        page.message = *b.results_error;
    } else if (b.results.empty()) {
        page.message = empty_text(shell, choices, target);
    } else {
        // Translated once here, not again for every row.
        const std::string installed_word = tr("Installed"), checking_word = tr("Checking…"),
                          installing_word = tr("Installing…");
        for (const auto& hit : b.results) {
            GlassModsPage::Row row;
            row.id = "mods-row-" + hit.id;
            row.project = hit.id;
            row.title = hit.title;
            row.byline = hit.kind == installed::Kind::Mod || hit.kind == installed::Kind::Shader
                             ? hit.author
                             : tr(kind_name(hit.kind));
            row.summary = hit.description;
            row.initial = blocks::badge_initial(hit.title);
            row.icon = icon_of(b, hit);
            const auto fit = fit_of(b, hit, target);
            if (hit.source == content::SourceId::Torvane) {
                // Registry rows show their downloads in the default muted tone; their verdict is
                // left to the pane.
                row.status = compact_count(hit.downloads);
            } else {
                row.status = fit_label(fit.tone);
                row.tone = fit.tone;
            }
            row.action_id = "mods-row-install-" + hit.id;
            // The same ranking as the pane's button: installed, then waiting, then a project that
            // doesn't run, then install. Row and pane so agree on what can be done with a project.
            if (installed_here(b, hit)) {
                row.action_label = installed_word;
                row.action = GlassModsPage::Action::Disabled;
            } else if (fit.pending) {
                row.action_label = checking_word;
                row.action = GlassModsPage::Action::Disabled;
            } else if (b.current_install && choices.installing == hit.id) {
                row.action_label = installing_word;
                row.action = GlassModsPage::Action::Disabled;
            } else if (fit.tone == Tone::Cannot) {
                // No label is set, as there is no button to carry one.
                row.action = GlassModsPage::Action::None;
            } else {
                row.action_label = tr(hit.kind == installed::Kind::Modpack ? "Import as an instance" : "Install");
                row.action = b.current_install ? GlassModsPage::Action::Disabled : GlassModsPage::Action::Enabled;
            }
            row.selected = shown && shown->id == hit.id;
            page.rows.push_back(std::move(row));
        }
        page.more = b.has_more;
        // Held back while a search runs, so a further page is not asked for on top of it.
        page.more_enabled = !b.searching;
    }
    if (shown) {
        // The pane names the target as the subtitle does, "Torvane" with no instance to name.
        auto named = target;
        // Changed on a copy: the target line above is made from the target as given.
        if (named.name.empty()) named.name = "Torvane";
        page.detail = detail_of(shell, choices, *shown, named);
    }
    return page;
}

SortMenu sort_menu(const ModsChoices& choices, bool registry_orders) {
    struct Order {
        std::uint8_t value;
        std::string_view label;
    };
    constexpr Order orders[] = {{best_match_sort, "Best match"}, {0, "Relevance"}, {1, "Downloads"},
                                {2, "Follows"},                  {3, "Newest"},    {4, "Updated"}};
    SortMenu menu;
    // An unset sort stands for best match, the one entry whose value is not a `SearchSort`.
    const std::uint8_t current = choices.sort ? static_cast<std::uint8_t>(*choices.sort) : best_match_sort;
    for (const auto& o : orders) {
        // Relevance and Follows are left out for the registry's listing.
        if (registry_orders && (o.value == 0 || o.value == 2)) continue;
        menu.choices.push_back({"mods-sort-pick-" + std::string(o.label), tr(o.label), o.value, false});
    }
    // No orders leaves nothing to mark or name: the empty menu, not a read past its end.
    if (menu.choices.empty()) return menu;
    auto chosen = std::ranges::find(menu.choices, current, &GlassModsPage::Pill::value);
    // An order the list lacks falls back to its first entry. With Follows chosen and the
    // registry's list, the label reads "Sort by: Best match", while `choices.sort` keeps Follows
    // for a listing that has it.
    if (chosen == menu.choices.end()) chosen = menu.choices.begin();
    chosen->selected = true;
    menu.label = i18n::translate_with("Sort by: {order}", {{"order", chosen->label}});
    return menu;
}

// The menu closes on any pick. Best match clears the stored order, 0 to 4 set it, and any other
// value returns without a new search.
void pick_glass_sort(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, std::uint8_t order) {
    shell.sort_menu_open = false;
    if (order == best_match_sort) shell.mods.sort.reset();
    else if (order <= 4) shell.mods.sort = static_cast<content::SearchSort>(order);
    else return;
    search_mods_page(shell, hooks, target, PageSearch::KeepRows);
}

void keep_worlds(ModsChoices& choices, std::vector<std::pair<std::string, std::string>> worlds) {
    choices.worlds = std::move(worlds);
    // Compared by the first of each pair, and against the new list, so a world that has gone is
    // noticed. With "B" chosen and "A" and "C" read, the choice moves to "A"; an empty list clears
    // it.
    const bool still = choices.world && std::ranges::any_of(choices.worlds, [&](const auto& w) { return w.first == *choices.world; });
    if (!still) choices.world = choices.worlds.empty() ? std::nullopt : std::optional<std::string>(choices.worlds.front().first);
}

void pick_world(ModsChoices& choices, std::size_t index) {
    // An index past the end, as from a button of a longer earlier list, changes nothing.
    if (index < choices.worlds.size()) choices.world = choices.worlds[index].first;
}

void select_result(Shell& shell, const std::string& project) {
    shell.mods.selected = project;
    // Without this, a project armed earlier would still be armed on coming back to it, and one
    // click would remove it.
    shell.mods.armed_remove.reset();
}

bool arm_or_remove(Shell& shell, const std::string& project) {
    if (shell.mods.armed_remove == project) {
        // Disarmed before saying yes, so the next click on the same project has to arm it again. A
        // click on another project moves the arming there and removes nothing.
        shell.mods.armed_remove.reset();
        return true;
    }
    shell.mods.armed_remove = project;
    return false;
}

void forget_installed(Shell& shell, const std::string& project) {
    // The key is a pair and only its second half, the project id, is compared, so an entry goes
    // whatever its first half holds.
    std::erase_if(shell.browser.installed_state, [&](const auto& held) { return held.first.second == project; });
    // Marks what is left as out of date as well, since it was recorded before the removal.
    shell.browser.installed_stale = true;
}

}  // namespace launcher_view
