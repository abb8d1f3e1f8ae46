// The glass look's Mods page as plain data: the heading and its kind tabs,
// the search box's placeholder, the sort menu, the result rows with their
// counts or verdicts, the detail pane of one project and the status of the
// running install. Its clicks are the flat page's starters and a few of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/mods/flat_mods.hpp"

namespace launcher_view {

// A short download count for a row: 999, 1.5k, 2.3M.
std::string compact_count(std::uint64_t count);
// How many of five stars an average rating lights: the nearest whole number,
// halves away from zero, between 0 and 5.
int lit_stars(float average);
// A checksum shortened for a row: "sha512 0123456789ab…89abcdef" once the
// digest after the first ":" is longer than 20 characters.
std::string short_checksum(std::string_view text);

// The sort menu's "Best match", which asks the source for no order.
inline constexpr std::uint8_t best_match_sort = 0xFF;

struct GlassModsPage {
    std::string title;
    std::string subtitle;
    // 1200 px and wider: heading and tabs side by side, the pane beside the rows.
    bool wide = true;
    struct Pill {
        std::string id;
        std::string label;
        std::uint8_t value = 0;
        bool selected = false;
    };
    std::vector<Pill> kinds;
    bool everything_row = false;
    bool everything_on = false;
    bool source_row = false;
    std::vector<Pill> sources;
    std::string coming;       // "CurseForge", inert
    std::string coming_word;  // "soon"
    std::string placeholder;
    std::string sort_label;  // "Sort by: {order}"
    bool sort_open = false;
    std::vector<Pill> sort_choices;
    // Where installs go; for data packs, the world buttons ("mods-world-{index}").
    std::string target_line;
    struct World {
        std::string id;
        std::string label;
        bool selected = false;
    };
    std::vector<World> worlds;
    // The running install ("Installing" or "Updating", then its step and
    // percentage) and the last content action's result.
    std::optional<std::string> status_label;
    std::optional<std::string> status_step;
    std::optional<std::string> notice;
    bool notice_failed = false;
    // In place of the rows: the search's error, or why there are none.
    std::optional<std::string> message;
    enum class Tone : std::uint8_t { Muted, Works, Partly, Cannot };
    enum class Action : std::uint8_t { Enabled, Disabled, None };
    struct Row {
        std::string id;  // "mods-row-" + the project id
        std::string project;
        std::string title;
        std::string byline;  // the author of a mod or shader pack, else the kind
        std::string summary;
        std::string initial;
        // The project's icon as the picture cache holds it; none: the initial badge.
        std::optional<shell_messages::PictureFile> icon;
        std::string status;
        Tone tone = Tone::Muted;
        std::string action_id;  // "mods-row-install-" + the project id
        std::string action_label;
        Action action = Action::Enabled;
        bool selected = false;
    };
    std::vector<Row> rows;
    bool more = false;
    bool more_enabled = false;
    struct Detail {
        std::string project;
        std::string title;
        std::string initial;
        std::optional<shell_messages::PictureFile> icon;
        std::string meta;
        std::string summary;
        std::optional<std::string> notes;
        std::optional<RatingLine> rating;  // registry projects only
        std::string fit;  // "{support} in Torvane"
        Tone tone = Tone::Works;
        std::optional<std::string> explanation;
        std::string downloads;
        enum class Button : std::uint8_t { Install, Remove, Wait, Cannot };
        Button button = Button::Install;
        std::string button_id;
        std::string button_label;
        bool button_enabled = true;
        bool danger = false;
        std::string page_id;  // "mods-detail-page-" + the project id
    };
    std::optional<Detail> detail;
};

// The page for a window `width` px wide among `instances` instances. The
// pane's project is kept in `choices` so it stays while a new search runs.
GlassModsPage glass_mods_page(const Shell& shell, ModsChoices& choices, const ModsTarget& target, double width,
                              std::size_t instances);

// The size project icons are fetched and cached at.
inline constexpr std::uint32_t icon_size = 128;
// A result's fit in the game, as its row's verdict: the tone, why it is not
// Works, and whether its jar check is still to come.
struct ResultFit {
    GlassModsPage::Tone tone = GlassModsPage::Tone::Works;
    std::optional<std::string> text;
    bool pending = false;
};
ResultFit result_fit(const BrowserState& browser, const content::ModrinthHit& hit, const ModsTarget& target);
// Asks the picture cache once for the icon of every result row (two rows of
// one address make one request).
void request_row_icons(Shell& shell, const ShellHooks& hooks);

// Where an install goes, by how many instances there are to pick from.
std::string install_target_line(const ModsTarget& target, std::size_t instances);

// The sort menu's orders ("mods-sort-pick-{label}", the chosen one marked)
// and its "Sort by: {order}": the full list, or the registry's own listing's
// Best match, Downloads, Newest and Updated. An order the list lacks names
// Best match.
struct SortMenu {
    std::string label;
    std::vector<GlassModsPage::Pill> choices;
};
SortMenu sort_menu(const ModsChoices& choices, bool registry_orders);
// A sort choice of the glass menu: best match or an order; a new search
// from the first result follows.
void pick_glass_sort(Shell& shell, const ShellHooks& hooks, const ModsTarget& target, std::uint8_t order);
// The target's worlds as read: the chosen one stays while it is there, else the first.
void keep_worlds(ModsChoices& choices, std::vector<std::pair<std::string, std::string>> worlds);
// A world button's click.
void pick_world(ModsChoices& choices, std::size_t index);
// A result row picked for the pane; it disarms a removal.
void select_result(Shell& shell, const std::string& project);
// The pane's remove button: the first click arms it, the second on the same
// project says to remove it (true).
bool arm_or_remove(Shell& shell, const std::string& project);
// The installed registry project gone from the searched instance.
void forget_installed(Shell& shell, const std::string& project);

}  // namespace launcher_view
