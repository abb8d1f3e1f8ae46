/*
 * Computes the texts, counts, sizes and buttons of the home page's tabs from plain facts, without
 * keeping state. The tab entries come first: the shown tab is picked from them, and the pill
 * counts and flat labels are made from single entries. Button and row ids stay fixed while their
 * labels are translated, so an id can stay the same when its label changes with the state.
 */
#include "home/tabs.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "launcher_view/shared/widths.hpp"
#include "preparation/resource_parts.hpp"

namespace home {

namespace {

struct TabLook {
    std::string_view name;
    std::optional<std::string_view> icon;
};
// Indexed by the numeric value of HomeTab, so the rows must stay in the enum's order. The names
// serve both as id parts and as translation keys, so they stay in English here.
constexpr std::array<TabLook, 7> looks = {{{"Overview", "dashboard-square-01"},
                                           {"Mods", "puzzle"},
                                           {"Worlds", "earth"},
                                           {"Multiplayer", "user-multiple-02"},
                                           {"Packs", std::nullopt},
                                           {"Screenshots", std::nullopt},
                                           {"Console", "computer-terminal-01"}}};

// Buttons start enabled; callers switch off the ones that must wait.
RowButton button(std::string id, std::string_view label, std::uint8_t kind) {
    return {std::move(id), std::string(i18n::translate(label)), kind, true};
}

}  // namespace

// A value beyond the table makes at() throw instead of reading past its end.
std::string_view tab_name(HomeTab tab) { return looks.at(static_cast<std::size_t>(tab)).name; }
std::optional<std::string_view> tab_icon(HomeTab tab) { return looks.at(static_cast<std::size_t>(tab)).icon; }

// Overview comes first and is there even without an instance, which gives shown_tab its fallback.
// Worlds, Multiplayer and Packs stay listed when their count is 0 or unread, whereas Screenshots
// needs at least one picture.
std::vector<TabEntry> tab_entries(const TabFacts& f) {
    std::vector<TabEntry> out{{HomeTab::Overview, std::nullopt}};
    if (!f.instance) return out;
    // While the mods are read again the entry still carries the old count, but has_count is false,
    // so pill_count hides it.
    if (f.modded) out.push_back({HomeTab::Mods, f.mods, !f.mods_reading});
    out.push_back({HomeTab::Worlds, f.worlds});
    out.push_back({HomeTab::Multiplayer, f.servers});
    out.push_back({HomeTab::Packs, f.packs});
    if (f.screenshots > 0) out.push_back({HomeTab::Screenshots, f.screenshots});
    if (f.console) out.push_back({HomeTab::Console, std::nullopt});
    return out;
}

HomeTab shown_tab(std::span<const TabEntry> entries, HomeTab chosen) {
    const bool listed = std::ranges::any_of(entries, [&](const TabEntry& e) { return e.tab == chosen; });
    return listed ? chosen : HomeTab::Overview;
}

// The limits belong to the wider band: 750 gets a padding of 6 and 960 a gap of 2 with a padding
// of 8. A width that is not a number fails the three comparisons and gets the full strip with
// icons.
StripSizes strip_sizes(float width) {
    if (width < 750) return {true, 1, 4, false};
    if (width < 960) return {true, 1, 6, false};
    if (width < 1200) return {true, 2, 8, false};
    return {false, 4, std::nullopt, true};
}

// A count not yet read falls through to the last line and comes back as none too.
std::optional<std::uint64_t> pill_count(const TabEntry& entry) {
    if (!entry.has_count || (entry.count && *entry.count == 0)) return std::nullopt;
    return entry.count;
}

std::string flat_tab_label(const TabEntry& entry) {
    std::string label(i18n::translate(tab_name(entry.tab)));
    if (const auto count = pill_count(entry)) label += " " + std::to_string(*count);
    return label;
}

// Java Edition is tested before the flat look, so a Java instance gets the Game row and not the
// three preparation rows. With neither flag set the list is empty.
std::vector<SettingRow> overview_rows(const OverviewFacts& f) {
    std::vector<SettingRow> rows;
    if (f.java) {
        rows.push_back({"game-row", std::string(i18n::translate("Game")),
                        i18n::translate_with("Minecraft {version} (Java Edition). Play downloads it from Mojang for your "
                                             "account the first time, with the Java it needs.",
                                             {{"version", f.java_minecraft}}),
                        false,
                        {}});
    } else if (f.flat) {
        // Mojang's download is offered only after a sign-in in this run, so
        // it never shows for an account the player did not just use.
        const bool choices = !f.prepared && f.signed_in_this_run && !f.preparing;
        // The description and the buttons below both follow the same choices flag, so the text
        // never offers a download that has no button beside it.
        SettingRow resources{"resources-row", std::string(i18n::translate("Resources")), {}, false, {}};
        if (f.preparing)
            resources.description = std::string(i18n::translate("Preparing\u2026"));
        else if (choices && f.minecraft_dir)
            resources.description = i18n::translate_with("Not prepared. Torvane can download Minecraft {version} from "
                                                         "Mojang for your account, or use your own install.",
                                                         {{"version", f.pin}});
        else if (choices)
            resources.description = i18n::translate_with(
                "Not prepared. Play downloads Minecraft {version} from Mojang for your account and prepares it.",
                {{"version", f.pin}});
        else
            resources.description = preparation::prepared_status_text(f.prepared, f.sounds, f.pin);
        // With a Minecraft folder known the player picks between it and the download; without one,
        // just the download is offered.
        if (choices) {
            if (f.minecraft_dir) resources.buttons.push_back(button("prepare-install", "From my install", 2));
            resources.buttons.push_back(button("prepare-download", "Download and prepare", 1));
        } else {
            // The button drops to text only once both the game data and the sounds are there.
            // Prepared without sounds, it reads "Prepare again" but keeps the stronger look.
            auto prepare = button("prepare", f.prepared ? "Prepare again" : "Prepare", f.prepared && f.sounds ? 2 : 1);
            // The button stays in place while a preparation runs, but disabled, so it cannot ask
            // for a second one.
            prepare.enabled = !f.preparing;
            resources.buttons.push_back(std::move(prepare));
        }
        rows.push_back(std::move(resources));

        SettingRow folder{"minecraft-folder-row", std::string(i18n::translate("Minecraft folder")), {}, false, {}};
        if (f.minecraft_dir) {
            folder.description = *f.minecraft_dir;
            folder.mono = true;
        } else {
            folder.description = std::string(i18n::translate(
                f.signed_in_this_run ? "None needed: Torvane downloads Minecraft from Mojang for your account."
                                     : "Not found. Choose the folder where your launcher keeps Minecraft."));
        }
        folder.buttons.push_back(button("choose-mc", "Choose\u2026", 2));
        rows.push_back(std::move(folder));

        SettingRow jar{"minecraft-jar-row", std::string(i18n::translate("Minecraft jar")), {}, false, {}};
        if (f.minecraft_jar) {
            jar.description = *f.minecraft_jar;
            jar.mono = true;
            // Offered just when a jar was chosen by hand, as there is otherwise no choice to undo.
            jar.buttons.push_back(button("auto-jar", "Automatic", 2));
        } else {
            jar.description = i18n::translate_with("Found by itself in your launcher's folder. Or pick the {version}.jar file.",
                                                   {{"version", f.pin}});
        }
        jar.buttons.push_back(button("choose-jar", "Choose jar\u2026", 2));
        rows.push_back(std::move(jar));
    }
    // Stands outside the branches above, so a Java Edition instance in the flat look can get this
    // row as well. It needs sign_in_available, since its button leads to the accounts.
    if (f.flat && !f.microsoft_selected && f.sign_in_available)
        rows.push_back({"offline-row", std::string(i18n::translate("Playing offline")),
                        std::string(i18n::translate("Online servers need a Microsoft account.")),
                        false,
                        {button("accounts", "Accounts\u2026", 2)}});
    return rows;
}

// Export, Launch and Shortcut keep their ids while their labels switch between opening and
// closing, or adding and removing.
InstanceCard instance_card(const InstanceCardFacts& f) {
    InstanceCard card{f.name, f.play_time, f.notice, {}, std::nullopt, {}};
    card.buttons.push_back(button("instance-edit", "Edit\u2026", 2));
    card.buttons.push_back(button("instance-copy", "Copy\u2026", 2));
    card.buttons.push_back(button("instance-export", f.exporting ? "Close export" : "Export\u2026", 2));
    card.buttons.push_back(button("instance-launch", f.launch_open ? "Close launch" : "Launch\u2026", 2));
    card.buttons.push_back(button("instance-shortcut", f.has_shortcut ? "Remove shortcut" : "Shortcut", 2));
    card.buttons.push_back(button("instance-folder", "Open folder", 2));
    // An instance without a folder of its own gets no Delete button at all; a busy one gets it
    // disabled.
    if (f.own_folder) {
        auto remove = button("instance-delete", "Delete\u2026", 2);
        remove.enabled = !f.busy;
        card.buttons.push_back(std::move(remove));
    }
    if (f.confirming) {
        // The error text replaces the question but leaves both answers in place, so the player can
        // try again or back out.
        card.question = f.delete_error.value_or(i18n::translate_with(
            "Move {name} to the Trash, with its worlds and settings? You can get it back from there.", {{"name", f.name}}));
        auto keep = button("instance-keep", "Keep", 2);
        // Keep waits just for a move under way, while the trash button waits for the wider busy
        // flag: with a game running the player can still dismiss the question.
        keep.enabled = !f.trashing;
        card.answers.push_back(std::move(keep));
        auto trash = button("instance-trash", "Move to Trash", 1);
        trash.enabled = !f.busy;
        card.answers.push_back(std::move(trash));
    }
    return card;
}

// Eight pictures show in full with no button; nine show eight and "Show all 9". Once all are shown
// the button stays, as "Show fewer".
ScreenshotsPanel screenshots_panel(std::size_t count, bool show_all, float width) {
    constexpr std::size_t first = 8;
    ScreenshotsPanel panel;
    panel.count_text = count == 1 ? std::string(i18n::translate("1 screenshot"))
                                  : i18n::translate_with("{count} screenshots", {{"count", std::to_string(count)}});
    panel.columns = width >= launcher_view::wide_window_width ? 4 : 2;
    panel.shown = show_all ? count : std::min(count, first);
    if (count > first)
        panel.all_button = show_all ? std::string(i18n::translate("Show fewer"))
                                    : i18n::translate_with("Show all {count}", {{"count", std::to_string(count)}});
    return panel;
}

std::vector<ShotThumbnail> first_thumbnails(std::span<const Shot> shots, std::size_t n) {
    std::vector<ShotThumbnail> thumbnails;
    // Asking a span for more elements than it has is undefined, so n is cut to the list's size
    // first.
    const auto take = std::min(n, shots.size());
    thumbnails.reserve(take);
    for (const auto& shot : shots.first(take)) thumbnails.push_back({shot.first});
    return thumbnails;
}

std::uint32_t screenshot_thumb_px(float scale) {
    // The 1.0 comes first in max on purpose: a scale that is not a number then compares false and
    // counts as 1.
    const double wanted = std::ceil(std::max(1.0, static_cast<double>(scale)) * 360.0);
    const double steps = std::ceil(wanted / 256.0);
    // A scale of 1 wants 360 and gets 512; a scale of 2 wants 720 and gets 768. The upper limit is
    // applied before the cast, so a huge scale cannot overflow the integer.
    return static_cast<std::uint32_t>(std::clamp(steps * 256.0, 256.0, 16384.0));
}

std::string world_detail(std::string_view mode, const std::optional<std::string>& version, time_labels::Moment last_played,
                         time_labels::Moment now, const time_labels::LocalZone& zone) {
    // The mode is a translation key, while the version is appended as it stands; without a version
    // its separator goes too.
    std::string detail(i18n::translate(mode));
    if (version) detail += " \u00b7 " + *version;
    detail += " \u00b7 " + time_labels::format_relative_time(last_played, now, zone);
    return detail;
}

std::string world_size_label(std::uint64_t bytes) {
    // Divides by 1,000,000 and not 1,048,576, so 1,600,000 bytes read "2 MB".
    return fmt::format("{:.0f} MB", static_cast<double>(bytes) / 1'000'000.0);
}

}  // namespace home
