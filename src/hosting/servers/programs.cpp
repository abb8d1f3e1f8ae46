// The server runtime: the launcher's own copy of a game build's server
// programs, `current` leading to the one servers use, and the prepared game
// files beside it.
#include <chrono>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "game_builds/game_commands.hpp"
#include "game_builds/prepared.hpp"
#include "platform/constants.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

// replace_extension swaps whatever follows the last dot: `current` becomes current.switching, but
// 1.21.4 becomes 1.21.copying, the same name 1.21.5 gets. Setups therefore rely on setup_lock to
// keep off each other's folders.
fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    fs::path changed = path;
    return changed.replace_extension(std::string(suffix));
}

base::Error fs_error(const fs::path& path, const std::error_code& ec) {
    return base::file_error(path, ec.value());
}

// Best effort: a failure is dropped and a missing path is fine. remove_all deletes a link itself
// and not what it leads to, so removing a release leaves the shared game files alone.
void remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool is_real_folder(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.symlink_status(ec).type() == fs::file_type::directory;
}

base::Result<void> copy_replacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return base::fail(fs_error(from, ec));
    return {};
}

base::Result<void> copy_release(const fs::path& build, const fs::path& target) {
    remove_tree(target);
    TORVANE_TRY(platform::create_folders(target));
    std::error_code ec;
    fs::directory_iterator it(build, ec);
    if (ec) return base::fail(fs_error(build, ec));
    // A failed increment makes `it` the end iterator, so the loop just stops; the check of `ec`
    // after it tells a broken listing from a finished one.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The build's .local stays out: install_server_programs makes one for the release, with a
        // link to the shared game files.
        if (name == ".local" || name == ".installed" || name == "Torvane.app") continue;
        if (is_real_folder(*it)) TORVANE_TRY(copy_folder_tree(it->path(), target / name));
        else TORVANE_TRY(copy_replacing(it->path(), target / name));
    }
    if (ec) return base::fail(fs_error(build, ec));
    return {};
}

bool entry_exists(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

bool is_file(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// The version comes from the build's research-lock.json and names a folder
// that is removed and renamed: it must stay one name inside game-files.
bool one_folder_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The new files are gathered in `fresh` and swapped in by two renames, so a copy that fails
// halfway leaves the present target untouched.
base::Result<void> refresh_game_files(const fs::path& runtime, const fs::path& build, const std::string& minecraft) {
    if (!one_folder_name(minecraft))
        return base::fail(fmt::format("copying the game files: the Minecraft version {} is no folder name", minecraft));
    const fs::path source = build / ".local" / "torvane-client" / minecraft;
    const fs::path target = game_files_dir(runtime, minecraft);
    const fs::path fresh = with_suffix(target, "copying");
    const fs::path old = with_suffix(target, "old");
    remove_tree(fresh);
    // Copied whole every time: a file rewritten with its old size and time
    // would pass any comparison, and a linked file changes with the build's.
    if (auto copied = copy_folder_tree(source, fresh); !copied)
        return base::fail(fmt::format("copying the game files: {}", copied.error().message()));
    // An `old` left by an interrupted run would stand in the way of the rename.
    remove_tree(old);
    if (entry_exists(target)) TORVANE_TRY(platform::rename_entry(target, old));
    TORVANE_TRY(platform::rename_entry(fresh, target));
    remove_tree(old);
    return {};
}

// Two setups at once would remove and rename the same temporary folders.
base::Result<platform::LockFile> setup_lock(const fs::path& runtime) {
    TORVANE_TRY(platform::create_folders(runtime));
    while (true) {
        auto lock = platform::open_locked(runtime / ".setup.lock", platform::LockMode::Exclusive);
        // Only a lock held by someone else is waited for, without a time limit; any other error
        // goes back at once.
        if (lock || !platform::lock_would_block(lock.error())) return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

// A release reaches this folder's parent through its .local/torvane-client link, so refreshed
// files show up there without touching the release.
fs::path game_files_dir(const fs::path& runtime, std::string_view name) {
    return runtime / "game-files" / "torvane-client" / std::string(name);
}

// canonical follows `current` to its release folder, whose name is the tag: a link to releases/v2
// gives "v2". A missing or dangling link gives nullopt.
std::optional<std::string> installed_server_runtime(const fs::path& launcher_home) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(server_runtime_dir(launcher_home) / "current", ec);
    if (ec || resolved.filename().empty()) return std::nullopt;
    return base::lossy_text(resolved.filename().native());
}

// Merges into what `destination` already holds: files of the same name are replaced, others stay.
// A caller who wants an exact copy removes it first.
base::Result<void> copy_folder_tree(const fs::path& source, const fs::path& destination) {
    TORVANE_TRY(platform::create_folders(destination));
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return base::fail(fs_error(source, ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const auto type = it->symlink_status(ec).type();
        if (ec) return base::fail(fs_error(it->path(), ec));
        // Links are left out, so nothing they lead to is copied and a link back to a parent can't
        // cause endless recursion.
        if (type == fs::file_type::symlink) continue;
        const fs::path to = destination / it->path().filename();
        if (type == fs::file_type::directory) TORVANE_TRY(copy_folder_tree(it->path(), to));
        else TORVANE_TRY(copy_replacing(it->path(), to));
    }
    if (ec) return base::fail(fs_error(source, ec));
    return {};
}

base::Result<void> point_junction(const fs::path& link, const fs::path& target) {
    // Made beside the link and renamed over it, so `current` never goes missing.
    const fs::path switching = with_suffix(link, "switching");
    (void)platform::remove_file(switching);
    // fs::remove deletes a folder only when it is empty, so one with contents is not lost here.
    if (auto info = platform::entry_info(link); info && info->kind == platform::EntryKind::Folder) {
        std::error_code ec;
        fs::remove(link, ec);
    }
    TORVANE_TRY(platform::make_symlink(target.string(), switching));
    return platform::rename_entry(switching, link);
}

base::Result<void> check_version_server_program(const run_context::Folders& folders, std::string_view tag) {
    const fs::path build = folders.version(tag);
    if (!is_file(build / platform::server_program))
        return base::fail(
            fmt::format("Torvane {} has no server program. Install a newer version on the Versions page.", tag));
    if (!game_builds::version_is_prepared(folders, tag))
        return base::fail(fmt::format(
            "Torvane {} isn't prepared yet: press Prepare on the Play page (it uses your own Minecraft {})", tag,
            run_context::read_minecraft_pin(build)));
    return {};
}

// Must run under setup_lock. A `current` that already leads somewhere is kept, whatever the tag:
// with `current` on v1, a call for v2 copies no programs and only refreshes the game files from
// v2's build.
base::Result<void> install_server_programs(const fs::path& runtime, const fs::path& build, std::string_view tag,
                                               const std::string& minecraft) {
    const fs::path releases = runtime / "releases";
    if (auto made = platform::create_folders(releases); !made) return made;
    const fs::path current = runtime / "current";
    std::error_code ec;
    // exists follows the link, so a dangling `current` counts as missing and is set up again.
    if (!fs::exists(current, ec)) {
        const fs::path release = releases / std::string(tag);
        // A release that has its server program is reused. Otherwise the copy is made under a
        // dotted name and renamed when whole, so the program in a release folder means a finished
        // copy.
        if (!is_file(release / platform::server_program)) {
            const fs::path copying = releases / fmt::format(".{}.copying", tag);
            if (auto copied = copy_release(build, copying); !copied)
                return base::fail(fmt::format("copying {}: {}", tag, copied.error().message()));
            remove_tree(release);
            TORVANE_TRY(platform::rename_entry(copying, release));
        }
        TORVANE_TRY(platform::create_folders(release / ".local"));
        if (!entry_exists(release / ".local" / "torvane-client")) {
            TORVANE_TRY(platform::create_folders(runtime / "game-files" / "torvane-client"));
            TORVANE_TRY(point_junction(release / ".local" / "torvane-client", runtime / "game-files" / "torvane-client"));
        }
        // Comes last: servers use `current`, so it may lead to the release only once the programs
        // and the game files link are in place.
        TORVANE_TRY(point_junction(current, release));
    }
    return refresh_game_files(runtime, build, minecraft);
}

// Both checks come before the lock, so a version they refuse gets no runtime folder made for it.
// `lock` is kept in a local so that it outlasts the install.
base::Result<void> ensure_server_programs(const run_context::Folders& folders, std::string_view tag) {
    TORVANE_TRY(check_version_server_program(folders, tag));
    TORVANE_TRY(game_builds::require_prepared_version(folders, tag));
    const fs::path runtime = server_runtime_dir(folders.launcher_home());
    TORVANE_TRY_ASSIGN(auto lock, setup_lock(runtime));
    const fs::path build = folders.version(tag);
    return install_server_programs(runtime, build, tag, run_context::read_minecraft_pin(build));
}

}  // namespace servers
