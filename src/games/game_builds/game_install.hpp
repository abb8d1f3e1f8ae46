// Installing a release build of the game into versions/<tag>: the archive is
// checked against its signed digest while it downloads, unpacked in a staging
// folder, and swapped in so that the previous build of the tag stays whole
// until the new one is complete.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/pruning.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/releases.hpp"
#include "shared_enums/shared_enums.hpp"

namespace game_builds {

// What follows an install needs of the preparation, which builds on this
// module: each front end fills it; an empty one is skipped.
struct InstallSeams {
    // Gives versions/<tag> the client resources of an equal installed build.
    std::function<void(const std::filesystem::path& versions, std::string_view tag)> stage_client_resources;
    // Fills the optional resource parts the build lacks (warnings only).
    std::function<void(std::string_view tag)> add_missing_resource_parts;
};

// What an install needs of the rest of the launcher.
struct InstallContext {
    BuildUpkeep upkeep;
    const ReleaseSource& source;
    ReleaseTrust trust;
    GamePlatform platform;
    InstallSeams installed = {};
};

// The command line's install: `requested` is a tag or "latest"; `update`
// marks an updated Nightly and lets the selection follow only where the
// player follows the newest build. Returns the installed tag.
base::Result<std::string> install_game_release(const InstallContext& context, std::string_view requested,
                                                   bool update, const base::Progress& progress);
// The install sequence for a release the caller already holds (the window's job).
base::Result<void> install_release_build(const InstallContext& context, const Release& release,
                                             const base::Progress& progress);

std::optional<std::string> rollback_notice(const Release& release, const std::vector<std::string>& installed);
bool selection_follows_update(const std::optional<std::string>& selected, const std::vector<std::string>& installed);
// What follows every finished install, also an imported build's: resources
// staged from an equal build, its missing parts filled, the prepared state
// worked out afresh.
void after_version_installed(const run_context::Folders& folders, std::string_view tag, const InstallSeams& seams);

// The archive name the release's download points at: the fallback, else the primary.
std::optional<std::string> release_asset_name(const Release& release, std::string_view primary,
                                              const std::optional<std::string>& fallback);
// x64 or arm64 for the two Windows archives; none for any other.
std::optional<shared_enums::GameArchitecture> asset_architecture(std::string_view url);
shared_enums::GameArchitecture requested_game_architecture(std::optional<std::string_view> native,
                                                           shared_enums::GameArchitecture setting);

// A tag that can name a folder of its own: one plain path step.
bool is_plain_tag(std::string_view tag);
std::string not_a_release_text(std::string_view tag);

}  // namespace game_builds
