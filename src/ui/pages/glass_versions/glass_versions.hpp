// The glass look's version rows as plain data: a release's title and second
// line, a row's detail line, the actions a build's state offers, and the
// percentage label of an install. The flat look's cards use the same actions'
// record with their own choices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glass_versions {

// The byte count in whole megabytes: 512,300,000 bytes give "512 MB".
std::string size_text(std::uint64_t bytes);

// The part of the title after its first ": ", else the whole title; the tag
// stands in for an empty result.
std::string release_title(std::string_view title, std::string_view tag);

// A Nightly's title ("Nightly · Mar 1") and its short commit ("abc1234"),
// empty when the tag carries none; nothing for another tag.
std::optional<std::pair<std::string, std::string>> nightly_release_title(std::string_view tag, std::string_view date);

// The row's second line: the caller's text, then who plays the build (or
// "installed"), then its size on disk, " · " between the parts present.
std::string version_detail(std::string_view detail, const std::vector<std::string>& players, bool installed,
                           std::optional<std::uint64_t> size);

// 0.423 as "42%".
std::string percent_label(float fraction);

// One control of a row's action area.
struct Action {
    enum class Kind : std::uint8_t {
        Button,    // a plain button
        Danger,    // a button whose label is in the danger colour ("Remove for good")
        Text,      // a text-only button
        Bin,       // the square icon button
        Progress,  // the bar and its label; `fraction` < 0: the moving shuttle
        Note,      // a line of text, no button
    };
    Kind kind = Kind::Button;
    std::string id;
    std::string label;
    bool enabled = true;
    float fraction = -1;
    float previous = -1;
    bool operator==(const Action&) const = default;
};

// What a build's state decides for its actions.
struct BuildState {
    std::string tag;
    bool installed = false;
    bool removing = false;
    bool installing = false;
    bool in_use = false;
    bool armed = false;
    bool has_download = true;
    // Installed for another game architecture than the settings select.
    bool needs_selected_architecture = false;
    // Some build installs now, this one or another: no install button acts.
    bool install_running = false;
    float fraction = 0;
    float previous = 0;
};

// The glass actions of an installed build: Cancel and "Remove for good" when
// armed, else "Use" (unless in use) and the bin.
std::vector<Action> installed_build_actions(const BuildState& state);
// A release's glass actions: its install's percentage, "Removing…", the
// installed actions, "No build for this platform" or "Install" (faded and
// inert while any build installs).
std::vector<Action> release_actions(const BuildState& state);
// The flat look's: the install's bar and percentage, "Removing…", "Use" and
// the two-click "Remove" (no Cancel), the note or "Install".
std::vector<Action> flat_release_actions(const BuildState& state);
std::vector<Action> flat_build_card_actions(const BuildState& state);

}  // namespace glass_versions
