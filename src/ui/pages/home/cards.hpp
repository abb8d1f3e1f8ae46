// The flat look's head of the home page as plain data: the edition card (what
// is in play and whether it is ready, the instance, its time, the offered
// update, the ping notice) and the play card (Play, Getting ready, Cancel);
// and the version picker's entries, which both looks show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "home/overview.hpp"
#include "time_labels/time_labels.hpp"

namespace home {

// A build's label: its Nightly label, else its imported label, else the tag
// without its leading "v"s.
std::string build_label(std::string_view tag);

// A Java Edition instance's game: "1.21.4", or "1.21.4 · Fabric 0.16.9".
std::string java_game_label(std::string_view minecraft, std::optional<std::pair<std::uint8_t, std::string>> loader);

struct EditionFacts {
    // The build the instance plays; empty for a Java Edition one or none.
    std::string tag;
    // The Minecraft version in play (the build's pin, or the instance's own).
    std::string minecraft_version;
    bool ready = true;
    // The selected instance's shown name; none without one.
    std::optional<std::string> instance;
    std::uint64_t played_secs = 0;
    std::optional<time_labels::Moment> last_played;
    std::optional<std::uint64_t> players_now;
    std::optional<std::uint64_t> official_players;
    // The stats page the live count opens; none when the web site gives none.
    std::optional<std::string> stats_page;
    // The newer build the update check found, and the install under way.
    std::optional<std::string> update;
    // The update's release title when it is a Nightly's: a Nightly is offered by it.
    std::optional<std::string> update_nightly_title;
    std::optional<std::string> installing_tag;
    float install_progress = 0;
    bool ping_notice_seen = false;
    bool consent_answered = false;
};

struct EditionCard {
    bool ready = true;
    // "Minecraft: Java Edition 26.3 · Torvane 2026.1.1 · Ready"
    std::string status;
    // "· 12,345 playing now", and whether it opens the stats page.
    std::optional<std::string> playing_now;
    bool playing_now_link = false;
    std::optional<std::string> official_players;
    std::string title;
    bool icon = false;
    std::optional<std::string> play_time;
    // "{version} available"; then the install's "42%" and bar, else "Install".
    std::optional<std::string> update_line;
    std::optional<std::string> install_percent;
    bool ping_notice = false;
};
EditionCard edition_card(const EditionFacts& facts, time_labels::Moment now,
                         const time_labels::LocalZone& zone = time_labels::system_zone);

// "{time} in total · last played {when}", or "Not played yet".
std::string play_time_label(std::uint64_t played_secs, const std::optional<time_labels::Moment>& last_played,
                            time_labels::Moment now, const time_labels::LocalZone& zone = time_labels::system_zone);

// The ping notice's title and body.
std::string ping_notice_title();
std::string ping_notice_body();

// The flat play card while a preparation runs: "Getting ready… 34%", with
// Cancel only while a per cent shows (the preview's made-up figures count).
struct GettingReady {
    std::string label;
    bool cancel = false;
};
GettingReady getting_ready(const std::optional<std::pair<std::uint64_t, std::uint64_t>>& mojang_files, bool preview);

// The flat Play button otherwise: "Running" and inert while a game runs or
// starts, or a preparation runs; else Play.
struct FlatPlay {
    std::string label;
    bool enabled = true;
};
FlatPlay flat_play(bool running, bool starting, bool preparing);

// The version picker: the label of the build the instance plays now, else
// "No version"; one entry per installed build, in the launcher's order.
struct PickerEntry {
    std::string id;  // "pick-{tag}"
    std::string tag;
    std::string title;
    // The launcher-wide selection, installed: picking it unpins the instance.
    bool newest = false;
    // The build the instance plays now.
    bool current = false;
};
std::string picker_label(const std::optional<std::string>& playing);
std::vector<PickerEntry> picker_entries(const std::vector<std::string>& installed,
                                        const std::optional<std::string>& selected_setting,
                                        const std::optional<std::string>& playing);
// The pin a pick writes: none for the newest entry (it follows updates).
std::optional<std::string> pin_for(const PickerEntry& entry);

// The join-a-friend field: Join waits for a code that decodes and, for a
// build, for nothing running, starting or preparing and the build prepared.
struct JoinFacts {
    std::string code;
    // The build the instance plays; empty for a Java Edition one or none.
    std::string tag;
    bool running = false;
    bool starting = false;
    bool preparing = false;
    bool prepared = true;
};
bool invite_code_valid(std::string_view code);
bool join_enabled(const JoinFacts& facts);
// The flat side panel's "What's new": the label of the build the instance
// plays and the first telling line of its release's notes, cut to 70
// characters and "…". None for a Nightly (its notes are a build log), a build
// the list does not hold, or notes without such a line.
struct WhatsNew {
    std::string version;
    std::string highlight;
    bool operator==(const WhatsNew&) const = default;
};
std::optional<WhatsNew> whats_new(std::span<const NotesRelease> releases, std::string_view tag);

// The room the Join button takes at the field's right end, from its label's
// characters: at least 84 px.
double join_button_room(std::string_view label);

}  // namespace home
