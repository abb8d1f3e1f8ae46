// How content fits the game, judged from what its source lists, without a
// download: the verdict the mod pages show and the version to install.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/sources.hpp"

namespace content {

struct FitVerdict {
    enum class Level { Works, Note, No };
    // One sentence of the text: its source text, whose "{version}" is `version`.
    struct Part {
        std::string_view sentence;
        std::string version;
    };
    Level level = Level::Works;
    std::string text;  // empty for works
    // The text's sentences, which it joins with a space: the window looks
    // each one up before it fills in the version.
    std::vector<Part> parts;
    // The parts are the text's own sentences: a verdict is its level and text.
    bool operator==(const FitVerdict& other) const { return level == other.level && text == other.text; }
};

FitVerdict fit_verdict(installed::Kind kind, std::span<const std::string> game_versions,
                       std::span<const std::string> loaders);
// A project as a source lists it: its versions and categories (which hold the loader names).
FitVerdict version_fit_verdict(const ModrinthHit& hit);

// The version to install, from the source's list (newest first); `fallback`
// allows versions made for older game versions.
const ModrinthVersion* pick_project_version(installed::Kind kind, std::span<const ModrinthVersion> versions,
                                            bool fallback);

// The newest plain release ("1.21.4", "26.3") of the list; snapshots and
// pre-releases are passed over.
std::optional<std::string> newest_release_version(std::span<const std::string> game_versions);
// Whether Java Edition content made for the version can be ported (1.21 or later).
bool is_portable_game_version(std::string_view version);
// The name when it can be placed as a file as it is: 1 to 200 bytes, no
// leading ".", no trailing blank or ".", no control or reserved character.
std::optional<std::string> plain_file_name(std::string_view name);

}  // namespace content
