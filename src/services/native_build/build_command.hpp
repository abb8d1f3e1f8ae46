// The native build as the command line and the window start it: the build
// lock held across every attempt, build.log emptied once and closed with the
// result, mods blamed for a failure left out for the next attempt, the
// instance pinned to the new build, old builds pruned and the cache trimmed.
// The server export runs one attempt into a new folder of the player's.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/error.hpp"
#include "game_builds/pruning.hpp"
#include "native_build/build_run.hpp"

namespace native_build {

struct CommandInputs {
    std::string base;
    // Gives the folder of the mods to build; called once the lock is held
    // (an instance's bundles are unpacked below the native folder).
    std::function<base::Result<std::filesystem::path>()> mods_folder;
    bool allow_version_mismatch = false;
    bool ignore_pins = false;
    shared_enums::Profile profile = shared_enums::Profile::Performance;
};

struct CommandServices {
    const run_context::Folders& folders;
    http_agent::Session& session;
    const http_agent::WebSettings& web;
    native_mods::ProgressSink sink;
    // Makes the instance play the new build.
    std::function<base::Result<void>(const std::string& tag)> pin;
    // Old native builds go after a new one; none: nothing is pruned.
    const game_builds::BuildUpkeep* upkeep = nullptr;
    native_mods::Repositories repositories{};
};

base::Result<BuildOutcome> native_build_command(const CommandInputs& inputs, const CommandServices& services);

// The dedicated server built from `mods_folder` and copied whole into
// `output`, a new folder outside the launcher's own; gives the engine's path.
base::Result<std::filesystem::path> export_server_build(const CommandInputs& inputs, const std::filesystem::path& output,
                                                        const CommandServices& services);

}  // namespace native_build
