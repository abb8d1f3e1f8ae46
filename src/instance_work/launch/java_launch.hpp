// The Minecraft: Java Edition command of an instance: the version and its
// loader installed once into the launcher's Minecraft folder, a Java chosen
// or downloaded, and the command line built from the merged version file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "instances/store.hpp"
#include "mojang/mojang.hpp"
#include "run_context/child_command.hpp"

namespace launch {

// A URL's whole body through the shared HTTP agent; callable from several threads.
mojang::Fetch download_to_memory(http_agent::Session& session);
// Mojang's own files (Minecraft's version file, client, libraries, assets, and
// the Java runtime): one plain GET each, its connections kept for the next file and a refusal in
// the HTTP client's words; callable from several threads.
mojang::Fetch download_minecraft_files(http_agent::Session& session);

// The version Mojang pins, downloaded whole into `minecraft`; a failure
// reads "\n  • Could not download {version} from Mojang: {error}".
base::Result<void> download_pinned_minecraft(const mojang::MinecraftPins& pins,
                                                 const std::filesystem::path& minecraft, const mojang::Fetch& fetch,
                                                 const base::Progress& progress);

// Fabric and Quilt from their profiles, Forge and NeoForge through their installer.
base::Result<std::string> install_loader(const instances::Loader& loader, std::string_view minecraft,
                                             const std::filesystem::path& folder, const std::filesystem::path& java,
                                             const mojang::Fetch& fetch, const base::Progress& progress);

struct JavaLaunch {
    std::string name;  // the instance's, for messages
    std::optional<instances::JavaGame> java;
    std::filesystem::path folder;         // the instance folder, the game directory
    std::filesystem::path launcher_home;  // holds minecraft/
    std::optional<std::string> server;    // joined at start
    // The player's session; asked before anything is downloaded.
    std::function<base::Result<mojang::Player>()> session;
    mojang::Fetch fetch;            // the version manifest and the loaders
    mojang::Fetch mojang_files;     // Minecraft's own files and Mojang's Java runtime
    mojang::JavaSearch search = mojang::JavaSearch::from_environment();
    base::Progress progress;
};

base::Result<mojang::GameCommand> java_launch_command(const JavaLaunch& launch);

// The game command as the start of the game takes it.
run_context::ChildCommand child_command(const mojang::GameCommand& command);

}  // namespace launch
