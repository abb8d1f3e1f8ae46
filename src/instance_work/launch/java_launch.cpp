/*
 * Turns an instance's settings into the command line that starts Minecraft: Java Edition,
 * installing what is missing on the way. The order matters: the vanilla version comes first, since
 * its version file says which Java is needed, and Java comes before the loader, whose installer
 * may run on it. Each install is guarded by a lock and finished by a marker file, so a later
 * launch can skip it and an interrupted one is done again. The first failing step ends the
 * preparation with its error.
 */
#include "launch/java_launch.hpp"

#include <thread>

#include <fmt/format.h>

#include "content/utilities.hpp"
#include "content/version_labels.hpp"
#include "instances/checks.hpp"
#include "forge_install/forge_install.hpp"
#include "loaders/loaders.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"

namespace launch {
namespace fs = std::filesystem;
namespace {

// Two launches installing one version would share file names under it: one
// lock on the Minecraft folder while either installs.
base::Result<platform::LockFile> lock_minecraft_folder(const fs::path& minecraft) {
    // The lock file lives in this folder, so the folder has to exist before the lock can be
    // opened.
    std::error_code ec;
    fs::create_directories(minecraft, ec);
    // Tries again every 50 ms for as long as another holder has the lock, with no time limit. Any
    // other error goes back to the caller at once.
    for (;;) {
        auto lock = platform::open_locked(minecraft / ".install.lock", platform::LockMode::Exclusive);
        if (lock || !platform::lock_would_block(lock.error())) return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Installed when its marker and its version file are both there: a marker
// left beside a removed version file no longer blocks a new install.
bool installed(const fs::path& versions, const fs::path& id) {
    return is_file(versions / id / ".downloaded") && is_file(versions / id / (id.string() + ".json"));
}

// Write this last, after every file of the version is in place. An install that stops halfway then
// has no marker, and installed() stays false for it.
base::Result<void> write_marker(const fs::path& folder) {
    return platform::write_atomically(folder / ".downloaded", "");
}

// A loader's version file may build on the vanilla one, so the parent version has to be installed
// before this is called.
base::Result<json::Value> merged_version(const fs::path& minecraft, const fs::path& id) {
    TORVANE_TRY_ASSIGN(auto version, mojang::read_version_json(minecraft / "versions" / id / (id.string() + ".json")));
    return mojang::resolve_inherited_version(version, minecraft);
}

// Removes the list bullet that download_pinned_minecraft puts before its message, for use where
// the message stands alone. Only bullets at the front go; those further in stay.
std::string without_bullets(std::string text) {
    constexpr std::string_view bullet = "\n  \u2022 ";
    while (text.starts_with(bullet)) text.erase(0, bullet.size());
    return text;
}

}  // namespace

mojang::Fetch download_to_memory(http_agent::Session& session) { return mojang::session_fetch(session); }

mojang::Fetch download_minecraft_files(http_agent::Session& session) { return content::fetch_bytes_of(session); }

base::Result<void> download_pinned_minecraft(const mojang::MinecraftPins& pins, const fs::path& minecraft,
                                                 const mojang::Fetch& fetch, const base::Progress& progress) {
    if (progress) progress(fmt::format("Downloading {} from Mojang", pins.version));
    mojang::DownloadInputs inputs;
    inputs.pins = pins;
    inputs.root = minecraft;
    inputs.fetch = fetch;
    inputs.progress = progress;
    if (auto done = mojang::download_minecraft_version(inputs); !done)
        return base::fail(fmt::format("\n  \u2022 Could not download {} from Mojang: {}", pins.version,
                                          done.error().message()));
    return {};
}

// The Java program is used only by the Forge and NeoForge branch; the profile loaders don't take
// it. The .downloaded marker isn't written here but by the caller, after success.
base::Result<std::string> install_loader(const instances::Loader& loader, std::string_view minecraft,
                                             const fs::path& folder, const fs::path& java, const mojang::Fetch& fetch,
                                             const base::Progress& progress) {
    if (loader.kind == shared_enums::LoaderKind::Forge || loader.kind == shared_enums::LoaderKind::Neoforge)
        return forge_install::install_forge(loader.kind, loader.version, minecraft, folder, java, fetch, progress);
    return loaders::install_loader_profile(loader, minecraft, folder, fetch, progress);
}

base::Result<mojang::GameCommand> java_launch_command(const JavaLaunch& launch) {
    if (!launch.java) return base::fail(fmt::format("{} plays Torvane, not Minecraft: Java Edition", launch.name));
    // Its downloads are a run of their own: an earlier preparation's Cancel does not end them.
    mojang::clear_mojang_download_cancel();
    const instances::JavaGame& game = *launch.java;
    TORVANE_TRY_ASSIGN(auto player, launch.session());

    const fs::path minecraft = launch.launcher_home / "minecraft";
    const fs::path versions = minecraft / "versions";
    // The checked id serves as folder name under versions and natives and as the stem of the
    // version's JSON file, so the paths below are built from it and not from the raw setting.
    TORVANE_TRY_ASSIGN(auto id, mojang::checked_version_path(game.minecraft));
    const fs::path natives = minecraft / "natives" / id;

    // Checked once without the lock, so that launching an installed version never waits for
    // somebody else's install.
    if (!installed(versions, id)) {
        TORVANE_TRY_ASSIGN(auto lock, lock_minecraft_folder(minecraft));
        // Checked again under the lock: if two launches start together, the second waits, then
        // finds the version there and downloads nothing. The lock is released at the end of the
        // outer block.
        if (!installed(versions, id)) {
            TORVANE_TRY_ASSIGN(auto manifest, minecraft_versions::fetch_version_manifest(minecraft, launch.fetch));
            TORVANE_TRY_ASSIGN(auto entry, minecraft_versions::resolve_minecraft_version(manifest, game.minecraft));
            const auto& listed = entry.get();
            const auto pins = content::pin_for_manifest_entry(listed.id, listed.sha1);
            if (auto done = download_pinned_minecraft(pins, minecraft, launch.mojang_files, launch.progress); !done)
                return base::fail(without_bullets(done.error().message()));
            TORVANE_TRY(write_marker(versions / id));
        }
    }
    TORVANE_TRY_ASSIGN(auto vanilla, merged_version(minecraft, id));
    const auto requirement = content::java_component(vanilla);

    std::optional<mojang::JavaRuntime> runtime;
    auto from_mojang = mojang::find_installed_java(mojang::java_runtimes_dir(launch.launcher_home));
    // A Java home set for the instance makes searching the computer pointless, so the list stays
    // empty then.
    auto on_computer = game.home ? std::vector<mojang::JavaRuntime>{} : mojang::discover_java_runtimes(launch.search);
    TORVANE_TRY_ASSIGN(runtime, mojang::choose_java(requirement, game.home, from_mojang, on_computer));
    // No runtime and no error means that nothing found fits the requirement, so Mojang's own
    // runtime is downloaded.
    if (!runtime) {
        if (launch.progress) launch.progress(fmt::format("Downloading Java {} from Mojang", requirement.major));
        mojang::JavaDownload download{mojang::java_runtimes_dir(launch.launcher_home), 8, launch.mojang_files,
                                      launch.progress};
        TORVANE_TRY_ASSIGN(runtime, mojang::install_mojang_java(requirement.component, download));
    }
    const fs::path java = runtime->home / mojang::java_program;

    // Without a loader the game starts from the vanilla version; with one, from the loader's own
    // version id, which has its own folder and marker.
    fs::path start = id;
    if (game.loader) {
        TORVANE_TRY_ASSIGN(start, mojang::checked_version_path(
                                      instances::loader_version_id(game.loader->kind, game.loader->version, game.minecraft)));
        if (!installed(versions, start)) {
            // The same check, lock and check again as for vanilla. The first lock is gone by now,
            // so this launch never waits for itself.
            TORVANE_TRY_ASSIGN(auto lock, lock_minecraft_folder(minecraft));
            if (!installed(versions, start)) {
                TORVANE_TRY(install_loader(*game.loader, game.minecraft, minecraft, java, launch.fetch, launch.progress));
                TORVANE_TRY(write_marker(versions / start));
            }
        }
    }
    // Without a loader the version file merged above is used again instead of being read twice.
    TORVANE_TRY_ASSIGN(auto version, start == id ? base::Result<json::Value>(vanilla) : merged_version(minecraft, start));

    mojang::JavaCommandInputs inputs;
    inputs.quick_play_server = launch.server;
    inputs.minecraft = minecraft;
    inputs.game_folder = launch.folder;
    inputs.natives_folder = natives;
    inputs.java = java;
    mojang::append_whitespace_words(inputs.extra_jvm_arguments, game.jvm_args);
    inputs.player = std::move(player);
    // 4096 MB when the instance sets no memory size.
    inputs.memory_mb = game.memory_mb.value_or(4096);
    inputs.resolution = game.window;
    std::error_code ec;
    // An existing folder is no error here. One that can't be made is reported now, with its path,
    // rather than when the game fails to start in it.
    fs::create_directories(launch.folder, ec);
    if (ec) return base::fail(base::file_error(launch.folder, ec.value()));
    return mojang::java_game_command(version, inputs);
}

// Copies the program, arguments and working folder; the environment keeps its default and is
// filled in later by start_game_process.
run_context::ChildCommand child_command(const mojang::GameCommand& command) {
    run_context::ChildCommand out;
    out.program = command.program;
    out.arguments = command.arguments;
    out.folder = command.working_folder;
    return out;
}

}  // namespace launch
