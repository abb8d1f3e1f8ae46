// Removing the per-user installation, and on request the launcher's data.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "install/install.hpp"
#include "platform/locks.hpp"
#include "platform/registry.hpp"

namespace uninstall_aside {

inline constexpr std::string_view not_installed_text = "Torvane Launcher is not installed for this account.";

// What the uninstallation needs of the rest of the launcher; the caller fills
// it from the data roots and the running-process checks.
struct Context {
    platform::registry::Store store;
    std::filesystem::path launcher_root;
    std::filesystem::path build_root;
    std::filesystem::path game_root;
    std::function<std::vector<std::uint32_t>()> running_launchers;
    std::function<void(std::uint32_t pid, bool force)> end_process;
    std::function<void(std::chrono::milliseconds)> wait;
    // The exclusive lock a data move takes, held while the data is removed,
    // so no launcher still uses it and no move copies it meanwhile; none when
    // the data location needs no lock. Unset: no lock is taken.
    std::function<base::Result<std::optional<platform::LockFile>>()> lock_data = {};
};

// Whether a shortcut file names `program`: the UTF-16LE path in a shell link,
// the TryExec line of a desktop entry.
bool shortcut_points_to(const std::filesystem::path& shortcut, const std::filesystem::path& program);
void remove_file_noting(const std::filesystem::path& path, std::vector<std::string>& items);
// Never follows links: a link is removed as a link.
void remove_tree_noting(const std::filesystem::path& path, std::vector<std::string>& items);

struct Uninstalled {
    std::vector<std::string> items;  // what could not be removed, in the order met
    // False when the program, or the data asked for, was not removed: its item says why.
    bool complete = true;
};

// Never stops at a failure; fails only when nothing is registered. Data roots
// are compared by their real places (links followed), and the game's data and
// the home folder are never removed. A data lock that cannot be taken keeps
// the data, its text the item that says why.
base::Result<Uninstalled> uninstall_launcher(const Context& context, bool remove_data,
                                                              const install::ProgressSink& progress = {});

// The launcher and build data roots that exist, each once: what an
// uninstallation without the data removal leaves in place.
std::vector<std::filesystem::path> kept_data_roots(const Context& context);

// The quiet setup and uninstall requests: the exit code, or none when the
// arguments ask for neither. `uninstall_context` is asked only for a quiet
// uninstall; lines go to `out` and `err`.
std::optional<int> run_setup_command(const std::vector<std::string>& args, bool setup_build,
                                     const platform::registry::Store& store,
                                     const std::function<Context()>& uninstall_context, std::string& out,
                                     std::string& err);

}  // namespace uninstall_aside
