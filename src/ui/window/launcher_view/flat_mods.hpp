// The flat look's Mods page as plain data: which blocks show for the kind,
// source and target, the result rows and the text when there are none, and
// the page's clicks, which start the browser's jobs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/sources.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// What the player picked on the page. Kinds: 0 resource packs, 1 modpacks,
// 2 mods, 3 shader packs, 4 data packs; sources: 0 Modrinth, 2 the registry.
struct ModsChoices {
    std::uint8_t content_kind = 2;
    std::uint8_t source = 2;
    bool show_everything = false;
    content::SearchSort sort = content::SearchSort::Relevance;
    std::string query = {};
};

// The instance the page installs into, as the page reads it.
struct ModsTarget {
    std::optional<std::string> instance;  // its id; none: the game's own folder
    std::string name;
    // A Java Edition instance: its Minecraft version and loader ("fabric", ...).
    std::optional<std::string> java_minecraft;
    std::optional<std::string> java_loader;
};

struct FlatModsPage {
    std::string title;
    std::string subtitle;
    struct Tab {
        std::string id;
        std::string label;
        std::string icon;
        std::uint8_t kind = 0;
        bool selected = false;
    };
    std::vector<Tab> kinds;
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
    std::vector<Option> sorts;
    std::string target_line;
    // The install in flight ("{text}" and its fraction), or the last one's end.
    std::optional<std::string> progress_text;
    std::optional<float> progress;
    std::optional<std::string> install_result;
    bool install_failed = false;
    std::optional<std::string> error;
    struct Row {
        std::string id;  // "mods-result-" + the project id
        std::string project;
        std::string title;
        std::string description;
        std::string author;
        std::string install_id;  // "mods-install-" + the project id
    };
    std::vector<Row> rows;
    bool more = false;
    bool more_enabled = false;
    std::optional<std::string> empty_text;
};

// A Java Edition target limits mods and resource packs to what it plays.
bool java_case(const ModsChoices& choices, const ModsTarget& target);
FlatModsPage flat_mods_page(const Shell& shell, const ModsChoices& choices, const ModsTarget& target);

// The search the page's choices make, from `offset`.
content::ModSearch mods_search(const ModsChoices& choices, const ModsTarget& target, std::uint64_t offset);
// A new search from the first result, or the next page after the rows shown.
void search_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, bool more);
// The first visit searches once.
void open_mods_page(Shell& shell, const ShellHooks& hooks, const ModsTarget& target);
// A result row's install; a refusal is the page's result line.
void install_result_row(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, const std::string& project);

}  // namespace launcher_view
