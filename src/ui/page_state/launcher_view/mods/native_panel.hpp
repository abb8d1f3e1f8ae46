// The Mods page's panel of the selected instance's native build: where its
// native mods stand against the build it plays, the running build with its
// elapsed time, the last failure, Build, and the two cards that stand before a
// build (the trust card naming the mods, the card of mods made for other
// Torvane versions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/record.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// What the program found of the instance's native mods, for the mods state
// stamp it was read at: the state (0 none turned on, 1 not built, 2 needs a
// rebuild, 3 up to date), the bundles there are, and the mods a build would
// compile (id and version, in listing order).
struct NativeFacts {
    std::string stamp;
    std::uint8_t state = 0;
    std::size_t bundles = 0;
    std::vector<std::pair<std::string, std::string>> mods;
    // The played native build's own record: its base as shown, the first 7
    // characters of the game commit, the mods that pinned that commit, and
    // the sentences of the mods it left out.
    struct Build {
        std::string base;
        std::string commit;
        std::vector<std::string> pinned_by;
        std::vector<std::string> left_out;
    };
    std::optional<Build> build = std::nullopt;
    // The played build's tag, as the panel names it.
    std::optional<std::string> tag = std::nullopt;
    // The version "Rebuild on Torvane {version}" moves the build to, and its label.
    std::optional<std::string> offer = std::nullopt;
    std::string offer_label = {};
};

// "59 s", "1 min 0 s".
std::string elapsed_text(std::uint64_t seconds);

struct NativePanel {
    std::string title;  // "Native build of {instance}"
    // The pill: "Building" (accent), "Not built" / "Needs rebuild" (warning), "Up to date" (success).
    enum class Tone : std::uint8_t { Text, Accent, Warning, Success, Danger, Muted };
    std::optional<std::string> pill;
    Tone pill_tone = Tone::Text;
    std::string message;
    Tone message_tone = Tone::Text;
    std::optional<std::string> last_step;
    // What the played native build plays, and the mods it left out.
    std::optional<std::string> plays;
    std::vector<std::string> left_out;
    // "{instance} is building: one build at a time." while another instance's build runs.
    std::optional<std::string> other_build;
    bool build_button = false;
    // "Rebuild on Torvane {version}", while it may be pressed.
    std::optional<std::string> rebuild_button;
    struct Card {
        std::string title;
        std::vector<std::string> lines;
        std::string go_id;  // "native-trust" or "native-anyway"; empty: only Cancel
        std::string go_label;
        std::string cancel_id;
        std::optional<std::string> warning = std::nullopt;  // after the lines, in the warning colour
    };
    std::optional<Card> mismatch;
    std::optional<Card> trust;
};

// The build profile row: one choice per profile ("native-profile-{label}"),
// the current one selected, and the current one's description.
struct NativeProfiles {
    struct Choice {
        std::string id;
        std::string label;
        std::uint8_t value = 0;
        bool selected = false;
    };
    std::vector<Choice> choices;
    std::string description;
};
NativeProfiles native_profiles(const settings::Settings& settings);
// A profile chosen: stored in the settings (the release switch forgotten) and
// saved; the last build's step text no longer tells of this profile.
void pick_native_profile(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, std::uint8_t value);

// `start_native_build` for the selected instance, whose key is `instance`:
// the build, its failure and its last step are that instance's alone, which
// the other instances' panels tell apart. Nothing while a build runs.
void start_instance_build(Shell& shell, const ShellHooks& hooks, bool allow_version_mismatch, std::string instance);

// The instance a panel is for: its key (the settings' name of it) and its shown name.
struct PanelInstance {
    std::string key;
    std::string name;
};
// The panel of `instance`, from the facts last read. A running build or a
// failure belongs to the instance the build is for; `building_name` is the
// shown name of that instance (empty when none is listed).
NativePanel native_panel(const Shell& shell, const ShellHooks& hooks, const NativeFacts& facts,
                         const PanelInstance& instance, const std::string& building_name);

}  // namespace launcher_view
