// The home page's lower half as plain data: which tabs the selected instance
// has, with their counts, which one shows, how the strip sizes itself by the
// window's width, and the rows of instance settings the Overview tab holds
// (the game data's preparation, the Minecraft folder and jar, the game, and
// playing offline).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher_view/shell/shell_state.hpp"
#include "time_labels/time_labels.hpp"

namespace home {

using launcher_view::HomeTab;

// "Overview", "Mods", …: the tab's id after "home-tab-" and its English label.
std::string_view tab_name(HomeTab tab);
// The glass look's icon; none for Packs and Screenshots.
std::optional<std::string_view> tab_icon(HomeTab tab);

struct TabFacts {
    bool instance = false;
    // A game instance, or a Java Edition one with a loader.
    bool modded = false;
    // None until read.
    std::optional<std::uint64_t> mods = {};
    // The mods are being read again: their last count is kept, not shown.
    bool mods_reading = false;
    std::optional<std::uint64_t> worlds = {};
    std::optional<std::uint64_t> servers = {};
    std::optional<std::uint64_t> packs = {};
    std::uint64_t screenshots = 0;
    // The game log holds a line or a game runs.
    bool console = false;
};

struct TabEntry {
    HomeTab tab = HomeTab::Overview;
    std::optional<std::uint64_t> count = {};
    // False while the count is of what was there before a change.
    bool has_count = true;
    bool operator==(const TabEntry&) const = default;
};
std::vector<TabEntry> tab_entries(const TabFacts& facts);
// The chosen tab while the instance has it, else Overview; the choice itself
// is kept, so it comes back once the tab does.
HomeTab shown_tab(std::span<const TabEntry> entries, HomeTab chosen);

struct StripSizes {
    bool compact = false;
    float gap = 4;
    // The compact pills' left and right padding; none: the pill's own.
    std::optional<float> side_padding = {};
    bool icons = true;
};
StripSizes strip_sizes(float width);

// The pill's count: none for a count of 0 or one not to be shown; the flat
// tab's label: "Mods 12".
std::optional<std::uint64_t> pill_count(const TabEntry& entry);
std::string flat_tab_label(const TabEntry& entry);

struct OverviewFacts {
    bool flat = false;
    // A Java Edition instance, with its Minecraft version.
    bool java = false;
    std::string java_minecraft = {};
    bool preparing = false;
    bool signed_in_this_run = false;
    bool prepared = false;
    bool sounds = true;
    // The Minecraft version the build is made from.
    std::string pin = {};
    // The chosen Minecraft folder and jar as the player reads them.
    std::optional<std::string> minecraft_dir = {};
    std::optional<std::string> minecraft_jar = {};
    bool microsoft_selected = false;
    bool sign_in_available = false;
};

struct RowButton {
    std::string id = {};
    std::string label = {};
    // 1 secondary, 2 text only.
    std::uint8_t kind = 1;
    bool enabled = true;
    bool operator==(const RowButton&) const = default;
};

struct SettingRow {
    std::string id = {};
    std::string title = {};
    std::string description = {};
    // The description is a path, set in the monospaced face.
    bool mono = false;
    std::vector<RowButton> buttons = {};
};
// In the order shown: Resources, Minecraft folder and jar (a game instance in
// the flat look), or Game (a Java Edition one), then Playing offline (flat).
std::vector<SettingRow> overview_rows(const OverviewFacts& facts);

// The flat look's "Instance" row: the name and time played, the last
// shortcut's outcome, the instance's buttons and the question before Delete.
struct InstanceCardFacts {
    std::string name = {};
    std::string play_time = {};
    // The last shortcut action's sentence, and whether it failed.
    std::optional<std::pair<std::string, bool>> notice = {};
    bool has_shortcut = false;
    // An instance in a folder of its own, which Delete may move to the trash.
    bool own_folder = false;
    // A game runs or starts, or an instance is being moved to the trash.
    bool busy = false;
    bool trashing = false;
    bool confirming = false;
    // The export panel is open: its button closes it.
    bool exporting = false;
    // Shown in place of the question: the move under way, or its failure.
    std::optional<std::string> delete_error = {};
    // The launch-hooks panel is open for this instance.
    bool launch_open = false;
};

struct InstanceCard {
    std::string name = {};
    std::string play_time = {};
    std::optional<std::pair<std::string, bool>> notice = {};
    std::vector<RowButton> buttons = {};
    // While Delete waits for its answer: the question, or the last attempt's failure.
    std::optional<std::string> question = {};
    std::vector<RowButton> answers = {};
};
InstanceCard instance_card(const InstanceCardFacts& facts);

// The Screenshots tab: the count, the grid's columns by the window's width,
// the first eight pictures unless all are asked for, and the button between.
struct ScreenshotsPanel {
    std::string count_text = {};
    std::size_t columns = 2;
    std::size_t shown = 0;
    // "Show all {count}" or "Show fewer"; none with eight or fewer.
    std::optional<std::string> all_button = {};
};
ScreenshotsPanel screenshots_panel(std::size_t count, bool show_all, float width);
// A shot as the tabs list it: its file and its name.
using Shot = std::pair<std::string, std::string>;
// What a screenshot cell holds: the picture of that file, drawn through the
// privacy blur while the pictures are hidden.
struct ShotThumbnail {
    std::string path;
    bool operator==(const ShotThumbnail&) const = default;
};
// The thumbnails of the first `n` shots in list order (all when there are
// fewer), room made for them first, so a draw asks for no more than `n`.
std::vector<ShotThumbnail> first_thumbnails(std::span<const Shot> shots, std::size_t n);
// The device pixels the flat grid asks its pictures for: 360 px at the
// window's scale (1 at least), up to the next multiple of 256, at most 16384.
std::uint32_t screenshot_thumb_px(float scale);

// A world row's detail: its mode, its version when known, and when it was
// last played, joined by " · ".
std::string world_detail(std::string_view mode, const std::optional<std::string>& version, time_labels::Moment last_played,
                         time_labels::Moment now, const time_labels::LocalZone& zone = time_labels::system_zone);
// Whole decimal megabytes, rounded: "1 MB" for 999,999 bytes, "0 MB" for 400,000.
std::string world_size_label(std::uint64_t bytes);

}  // namespace home
