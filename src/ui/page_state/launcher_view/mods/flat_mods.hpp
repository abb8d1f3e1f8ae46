// The flat look's Mods page as plain data: which blocks show for the kind,
// source and target, the result rows and the text when there are none, and
// the page's clicks, which start the browser's jobs.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "content/sources.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "shell_messages/call_message.hpp"
#include "settings/record.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;
struct BrowserState;

// A registry project's ratings line: how many of the five stars are lit and
// "4.5 (12.3k)", or "No ratings yet" with none lit; none while the ratings
// could not be loaded.
struct RatingLine {
    int lit = 0;
    std::string text;
    bool rated = false;
    bool operator==(const RatingLine&) const = default;
};
std::optional<RatingLine> rating_line(const BrowserState& browser, const std::string& project);

// What the player picked on the page. Kinds: 0 resource packs, 1 modpacks,
// 2 mods, 3 shader packs, 4 data packs; sources: 0 Modrinth, 2 the registry.
struct ModsChoices {
    std::uint8_t content_kind = 2;
    std::uint8_t source = 2;
    bool show_everything = false;
    // None: the source's best match.
    std::optional<content::SearchSort> sort = std::nullopt;
    // The glass look offers its sort for every source, the flat one only
    // for the registry's own listing.
    bool glass = false;
    std::string query = {};
    // The filters panel: the picks, whether it is open, and which sources'
    // choices were asked for (once a run each).
    struct Filters {
        std::vector<std::string> categories;
        std::vector<std::string> tags;
        std::optional<std::string> loader;
        std::optional<std::string> game_version;
        std::uint8_t side = 2;  // 0 client, 1 server, 2 any
        bool operator==(const Filters&) const = default;
    };
    Filters filters = {};
    bool filters_open = false;
    std::set<std::pair<content::SourceId, installed::Kind>> facets_asked = {};
    // The open project's tab: 0 description, 1 gallery, 2 versions; and its picture.
    std::uint8_t project_tab = 0;
    std::size_t gallery_index = 0;
    // The project page's result as the list had it when opened, and the
    // project whose install this page started.
    std::optional<content::ModrinthHit> project_hit = {};
    std::optional<std::string> installing = {};
    // The GitHub card's link box.
    std::string github_link = {};
    // The target whose updates and revoked content were last checked (the
    // outer none: never).
    std::optional<std::optional<std::string>> checked_target = {};
    // The target the page last searched for: its instance, Minecraft version
    // and loader (none: never opened).
    using Searched = std::tuple<std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>;
    std::optional<Searched> searched_for = {};
    // The glass pane: the row picked for it, the project it showed last (kept
    // while a new search has no answer yet), the removal armed by a first click.
    std::optional<std::string> selected = {};
    std::optional<content::ModrinthHit> shown = {};
    std::optional<std::string> armed_remove = {};
    // The target's worlds for data packs (folder and name), the instance they
    // were read for (the outer none: not read), and the one installs go into.
    std::vector<std::pair<std::string, std::string>> worlds = {};
    std::optional<std::optional<std::string>> worlds_of = {};
    std::optional<std::string> world = {};
    // The target's native mods as last read, with the stamp they were read at.
    std::optional<NativeFacts> native_facts = {};
};

// The instance the page installs into, as the page reads it.
struct ModsTarget {
    std::optional<std::string> instance;  // its id; none: the game's own folder
    std::string name;
    // A Java Edition instance: its Minecraft version and loader ("fabric", ...).
    std::optional<std::string> java_minecraft;
    std::optional<std::string> java_loader;
};

// A choice of the filters panel: a pick, a removable chip or a clear button.
// `action` says what a click does: "loader", "version", "side", "cat", "tag"
// (flip `value`), "clear" (filters and sort), "clear-picks" (filters only).
struct FilterButton {
    std::string id;
    std::string label;
    std::string action;
    std::string value;
    bool picked = false;
};

struct FlatProjectPage {
    // The header's badge: the project's picture once fetched, else the kit's
    // badge draws the title's initial.
    std::optional<shell_messages::PictureFile> icon;
    std::string title;
    std::string author_line;
    std::string stats_line;
    std::vector<std::string> categories;
    // A Java mod's port check as the project's verdict: "Checking", "Works"
    // or "Doesn't run" with why; none for content that needs no check.
    std::optional<std::string> verdict;
    std::uint8_t verdict_tone = 0;  // 0 works, 1 checking or not checked, 2 doesn't run, 3 partly
    std::optional<std::string> verdict_message;
    // What the check found carries over and what does not, each with its label.
    struct Lines {
        std::string label;
        std::vector<std::string> lines;
    };
    std::vector<Lines> port_lists;
    // "Installing" while this project installs, "Installed" once the target
    // holds it; else the install button, dimmed while another install runs,
    // and none while the verdict is still coming or says it doesn't run.
    std::optional<std::string> install_word;
    bool install_button = false;
    std::string install_label;
    bool install_enabled = false;
    struct Link {
        std::string id;
        std::string label;
        std::string url;
    };
    std::vector<Link> links;
    struct Tab {
        std::string id;
        std::string label;
        std::uint8_t tab = 0;
        bool selected = false;
    };
    std::vector<Tab> tabs;
    // The tab's body: still loading, the failure, or what it shows.
    std::optional<std::string> loading;
    std::optional<std::string> error;
    std::string body;  // Markdown
    std::optional<std::string> gallery_empty;
    struct Picture {
        std::string url;
        std::string caption;
        std::string counter;  // "{i} / {n}" with more than one picture
        std::size_t back = 0;
        std::size_t next = 0;
        // The cached PNG once fetched; none leaves the card empty.
        std::optional<shell_messages::PictureFile> file = {};
        // One thumbnail per picture, with more than one: its file once fetched.
        struct Thumbnail {
            std::string id;
            std::optional<shell_messages::PictureFile> file;
            bool shown = false;
        };
        std::vector<Thumbnail> thumbnails = {};
    };
    std::optional<Picture> picture;
    struct Version {
        std::string id;
        std::string number;
        std::string facts;
        std::string verdict = {};  // "Works" or "Partly" on the version the check ports; empty elsewhere
    };
    std::vector<Version> versions;
    // Registry projects only: their ratings line (none while the ratings
    // could not be loaded), the sign-in that rates it and its repository's
    // page ("Star on GitHub") once the details name one.
    bool registry_row = false;
    std::optional<RatingLine> rating;
    std::string rate_url;
    std::optional<std::string> star_url;
};

// The section that adds a native mod from GitHub.
struct FlatGithubCard {
    bool busy = false;
    std::optional<std::string> busy_text;
    // The trust prompt: what goes in, and the code to read first.
    bool prompt = false;
    std::string what;
    std::string tree_url;
    // The repository's mods to pick from.
    std::optional<std::string> choose_text;
    struct Pick {
        std::string id;
        std::string label;
        std::string mod;
    };
    std::vector<Pick> picks;
    std::optional<std::string> done;
    std::optional<std::string> problem;
};

struct FlatModsPage {
    std::string title;
    std::string subtitle;
    bool everything_row = false;
    bool source_row = false;
    bool sort_row = false;
    struct Option {
        std::string id;
        std::string label;
        std::uint8_t value = 0;
        bool selected = false;
    };
    std::vector<Option> sources;
    std::string sources_coming;  // the announced source, dimmed
    // The sort menu: "Sort by: {order}" and, while open, its orders; the
    // registry's own listing offers four of the six.
    std::string sort_label;
    bool sort_open = false;
    std::vector<Option> sorts;
    std::string target_line;
    // Modpacks only, under the installed packs: "Browse modpacks" heads the results.
    std::optional<std::string> browse_heading;
    // A data pack's world ("mods-world-{index}"), the chosen one marked.
    std::vector<Option> worlds;
    // The status line: the install or update in flight ("Installing" or
    // "Updating", then its step and the share done), and the last content
    // action's result, a problem when `notice_failed`.
    std::optional<std::string> status_label;
    std::optional<std::string> status_step;
    std::optional<std::string> notice;
    bool notice_failed = false;
    std::optional<std::string> error;
    struct Row {
        std::string id;  // "mods-result-" + the project id
        std::string project;
        std::string title;
        std::string description;
        std::string author;
        std::string install_id;  // "mods-install-" + the project id
        std::string install_label;
        // In place of the Install button: "Installing", "Installed" (the
        // searched instance holds it) or "Checking" (its port check is still
        // coming); a mod that doesn't run has neither.
        std::optional<std::string> install_word;
        bool install_button = true;
        std::optional<RatingLine> rating;  // registry projects only
        // The badge: the project's cached icon, else its initial.
        std::optional<shell_messages::PictureFile> icon = {};
        std::string initial = {};
        // The verdict pill: "Works", "Partly" or "Doesn't run" (tone 0, 1, 2),
        // and why it is not Works where the port line does not say.
        std::string verdict = {};
        std::uint8_t tone = 0;
        std::optional<std::string> reason = {};
        // "by {author} · {count} downloads · from {source} · {license}".
        std::string detail = {};
        // "Page" ("mods-page-" + the project id) when the project has a web page.
        std::string page_id = {};
        std::string page_url = {};
        // The registry's trust notes, joined by " · ".
        std::optional<std::string> trust = {};
    };
    std::vector<Row> rows;
    bool more = false;
    bool more_enabled = false;
    std::optional<std::string> empty_text;
    // The filters panel: its button, the open panel's sections (or the
    // loading line, or a clear button), the closed panel's chips.
    std::string filters_label;
    bool filters_open = false;
    std::optional<std::string> filters_loading;
    struct Section {
        std::string title;
        std::vector<FilterButton> buttons;
    };
    std::vector<Section> filter_sections;
    std::optional<FilterButton> filters_clear;
    std::vector<FilterButton> chips;
    // The open project, drawn instead of the results.
    std::optional<FlatProjectPage> project;
    std::optional<FlatGithubCard> github;
    // The warning that holds back the first install of a native mod, under
    // the card, with Install and Cancel.
    std::optional<std::string> native_notice;
    // "Update all ({count})", dimmed while an install runs.
    std::optional<std::string> update_all;
    bool update_all_enabled = false;
};

// A project version's facts line on its page: the date, the loaders, the last
// four game versions listed (the last first), the primary file and its size.
std::string version_facts(const content::ModrinthVersion& version);
// A category or tag id as the panel and the project page show it.
std::string category_label(std::string_view id);
// How many filters are picked.
std::size_t active_filters(const ModsChoices::Filters& filters);

// A Java Edition target limits mods and resource packs to what it plays.
bool java_case(const ModsChoices& choices, const ModsTarget& target);
// The source a search goes to: Modrinth for a Java Edition target's mods and
// resource packs, whatever the picker holds; the registry for shader packs.
content::SourceId search_source(const ModsChoices& choices, const ModsTarget& target);
// A data pack's target: the line naming the target's worlds (or saying it has
// none) and a button for each world, the picked one marked.
struct WorldTarget {
    struct World {
        std::string id, label;
        bool picked = false;
    };
    std::string line;
    std::vector<World> worlds;
};
WorldTarget world_target(const ModsChoices& choices, const ModsTarget& target);
// A kind chosen, its source following: mods and shader packs list the
// registry, resource packs, modpacks and data packs Modrinth.
void choose_mods_kind(ModsChoices& choices, std::uint8_t kind);
// The kind the browser starts on, by the window's start page name:
// "shaders", "modpacks", "datapacks", "resourcepacks"; anything else, mods.
void start_mods_kind(ModsChoices& choices, std::optional<std::string_view> page);
// `instances`: how many the side list holds; with more than one the install
// line names the choice on the left.
FlatModsPage flat_mods_page(const Shell& shell, const ModsChoices& choices, const ModsTarget& target,
                            std::size_t instances = 1);

// The search the page's choices make, from `offset`.
content::ModSearch mods_search(const ModsChoices& choices, const ModsTarget& target, std::uint64_t offset);
// How a search of the page starts: from the first result with the old rows
// gone at once, so the list shows it searching (a new query, kind, source or
// target); from the first result with the old rows shown until it answers (a
// filter or sort change); or the next page after the rows shown.
enum class PageSearch { Fresh, KeepRows, More };
void search_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, PageSearch how);
// A gallery picture is fetched at 960 px, beyond its 760 px box, so it stays
// sharp; its thumbnail is the same picture, one cached file for both.
inline constexpr std::uint32_t gallery_picture_size = 960;
// The open project's badge, and on the gallery tab its pictures, asked for once each.
void ask_project_pictures(Shell& shell, const ShellHooks& hooks);
// The first visit searches once.
void open_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target);
// The updates and revoked content of `instance` (none: the game's own
// folder), asked once for each target the Mods page or the home page's Mods
// tab shows; true when it was another target than the last one asked for.
bool check_mods_target(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance);
// The page turned to its modpacks listing with a clean search (no query,
// filters or results), so its next visit searches afresh; already there,
// nothing changes.
void show_modpacks(Shell& shell);
// A result row's install; a refusal is the page's result line.
struct InstallAsk;
// The page's install started (a row then reads "Installing"), held for the
// native-mod notice, or refused with the page's result line.
void start_page_install(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                        const InstallAsk& ask);
void install_result_row(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                        const ModsTarget& target, const std::string& project);

// The filters panel opened or closed; opened, the choices of the page's
// source and kind are asked for once a run.
void toggle_filters(Shell& shell, const ShellHooks& hooks, const ModsTarget& target);
// Asks the open filters panel's choices of the source a search goes to, once.
void ask_filter_choices(Shell& shell, const ShellHooks& hooks, const ModsTarget& target);
// A filter button's click (see FilterButton); a search from the first result follows.
void click_filter(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, const std::string& action,
                  const std::string& value);

// A result row's project page, and back to the results.
void open_result_project(Shell& shell, const ShellHooks& hooks, const std::string& project);
void close_result_project(Shell& shell);
// The open project's install button.
void install_open_project(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                          const ModsTarget& target);
// The native-mod notice's Install (the held install starts) and Cancel.
void install_past_native_notice(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);

// The GitHub card: the link asked about, the trust prompt's install (a
// picked mod, or all of them), Cancel. A refusal is the card's problem line.
void add_from_github(Shell& shell, const ShellHooks& hooks, const ModsTarget& target);
// The install goes into the page's target as it is when the player confirms.
void trust_github(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& mod_id,
                  const ModsTarget& target);
// After the pump: an install that went in empties the link box.
void settle_github_card(Shell& shell);

// Every installed item with a newer version, updated: the installed rows name
// them, so the job's lines carry each item's title.
void update_all_installed(Shell& shell, const ShellHooks& hooks, const ModsTarget& target,
                          const std::vector<shell_messages::ModRow>& installed);

}  // namespace launcher_view
