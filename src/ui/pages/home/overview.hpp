// The Overview tab's panels as plain data: the patch log of the release the
// instance plays (or the launcher's own), and whether the game log shows the
// selected instance's lines, with the last of them.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace home {

struct PatchSection {
    std::string title;
    std::vector<std::string> lines;
    bool operator==(const PatchSection&) const = default;
};

// A release's notes as players read them: "### " headings and their "- "
// bullets, up to a "---" rule or the self-update footer; the Contributors
// section, empty sections and bullets before any heading dropped, and a
// bullet's trailing pull-request references ("(#12)") cut.
std::vector<PatchSection> parse_patch_notes(std::string_view notes);

struct NotesRelease {
    std::string tag;
    std::string title;
    std::string notes;
    std::string date;  // YYYY-MM-DD
    bool nightly = false;
    bool prerelease = false;
};

struct PatchNotes {
    std::string heading;
    std::vector<PatchSection> sections;
    bool operator==(const PatchNotes&) const = default;
};

// The notes of the release tagged `tag` when they hold a section, else the
// first Nightly's that do; without a tag, or when neither has any, the newest
// plain release headed "Launcher {version} · Jan 5". None for an empty list.
std::optional<PatchNotes> patch_notes(std::span<const NotesRelease> releases, const std::optional<std::string>& tag);

// Whose lines the game log holds now, for the Overview's log panel.
struct LogFacts {
    bool instance = false;
    bool lines = false;
    bool preparing = false;
    bool running = false;
    // The folder of the instance the running game was started for.
    std::optional<std::filesystem::path> running_folder = {};
    // What the game start under way was started for (an instance name or a build tag).
    std::optional<std::string> starting_for = {};
    std::filesystem::path folder = {};
    std::string name = {};
    std::optional<std::string> tag = {};
};
// Shown for a preparation alone, a start of this instance (or its build), or
// this instance's running game; never another instance's game.
bool game_log_shown(const LogFacts& facts);
// The last eight lines, oldest first.
std::vector<std::string> last_log_lines(const std::deque<std::string>& lines);
// "1 line", "12 lines".
std::string line_count_text(std::size_t count);

}  // namespace home
