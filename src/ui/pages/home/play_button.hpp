// The home page's Play button as plain data: what the launcher is busy with,
// Stop while a game runs, Update when a newer build waits, else Play; and
// the instance's launch command the play menu copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace home {

struct PlayFacts {
    bool java = false;
    // The build the selected instance plays; empty for Java Edition or none.
    std::string version;
    // The build the instance pins; none: it follows updates.
    std::optional<std::string> pinned;
    // The build's game data is prepared (always for Java Edition).
    bool ready = true;
    // The Minecraft version the build is made from.
    std::string pin;
    bool starting = false;
    bool running = false;
    bool preparing = false;
    std::optional<std::string> installing_tag;
    float install_progress = 0;
    std::optional<std::string> queued_install;
    std::optional<std::string> available_update;
    // The Mojang download of a running preparation: files done and in all.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> mojang_files;
    // The selected instance has a desktop shortcut.
    bool has_shortcut = false;
    // The window's content width; not a number counts as narrow.
    double viewport_width = 0;
};

enum class PlayState : std::uint8_t { Updating, Installing, Preparing, Starting, Stop, Update, Play };
enum class PlayClick : std::uint8_t { None, Play, PrepareThenPlay, Update, Stop };

struct PlayButton {
    PlayState state = PlayState::Play;
    std::string label;
    // The busy looks' fill, 0 to 1; the label keeps the unclamped per cent.
    float fill = 0;
    // The busy looks (states Updating to Starting); Stop is not one of them.
    bool busy = false;
    std::string icon;  // empty for the busy looks
    PlayClick click = PlayClick::None;
    int width = 160;
};

PlayButton play_button(const PlayFacts& facts);

// The play menu's entries that apply, in order.
enum class PlayMenuAction : std::uint8_t { Prepare, PlayWithoutUpdating, Shortcut, CopyCommand };
struct PlayMenuEntry {
    std::string id;
    std::string title;
    std::string description;
    bool disabled = false;
    PlayMenuAction action = PlayMenuAction::CopyCommand;
};
// `instance`: the selected instance's name, none without one.
std::vector<PlayMenuEntry> play_menu(const PlayFacts& facts, const std::optional<std::string>& instance);

// The page of a game instance with no build to play: the heading's texts, and
// the line under it: the install under way with its per cent, else none yet.
struct NoVersionPage {
    std::string title;
    std::string subtitle;
    std::string line;
    std::string button;  // "go-versions"
};
// None when the instance has a build or is a Java Edition one.
std::optional<NoVersionPage> no_version_page(const PlayFacts& facts);

// "torvane-launcher play --instance NAME", the name quoted for a shell
// whenever it needs it, so a pasted command starts that very instance.
std::string launch_command(std::string_view instance);

}  // namespace home
