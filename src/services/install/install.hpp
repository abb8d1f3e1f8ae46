// The per-user installation's registration, folders and program copy.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "build_info/build_info.hpp"
#include "platform/constants.hpp"
#include "platform/file_change.hpp"
#include "platform/registry.hpp"

namespace install {

inline constexpr std::string_view product_name = "Lumeric Launcher";
inline constexpr std::string_view launcher_version = build_info::version;
inline constexpr std::string_view uninstall_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TorvaneLauncher";
inline constexpr std::string_view launcher_key = "Software\\Torvane\\Launcher";

// The one-byte progress step of installing and uninstalling.
enum class SetupStep : std::uint8_t {
    Stopping = 0,
    CopyingFiles = 1,
    MakingShortcuts = 2,
    RegisteringWithWindows = 3,
    RemovingFiles = 4,
    RemovingData = 5,
};
using ProgressSink = std::function<void(SetupStep, float)>;

struct Registration {
    std::filesystem::path install_dir;
    std::string version;  // empty when missing or unreadable
    bool operator==(const Registration&) const = default;
};

// `chosen` when its last component is "Lumeric Launcher" (ASCII case ignored),
// else that subfolder of it.
std::filesystem::path install_folder_for(const std::filesystem::path& chosen);
// TORVANE_LAUNCHER_SETUP_DIR (through install_folder_for) when set and not
// empty, else Programs/Lumeric Launcher in the data folder (or the temporary folder).
std::filesystem::path default_install_dir();
// Equal program or folder paths. This system's file names are case-sensitive,
// so letters are compared exactly; trailing separators do not count.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The registry reads and writes go through `store`; callers pass the user's store.
std::optional<Registration> read_registration(const platform::registry::Store& store);
// Kept only while the program file in `install_dir` is a plain file.
std::optional<Registration> installed_location(const platform::registry::Store& store);
std::optional<std::filesystem::path> installed_program_path(const platform::registry::Store& store);
// Both keys, their values in the fixed order; the first failure ends it.
base::Result<void> register_installation(const platform::registry::Store& store, const std::filesystem::path& folder,
                                             const std::filesystem::path& program, std::string_view version);
// After a self-update of the registered program (`running` is the running program's path); errors are ignored.
void update_registered_version(const platform::registry::Store& store, std::string_view version,
                               const std::filesystem::path& running);

// A copy of `source` at `target`, also while `target` is a running program:
// staged beside it, the old file set aside, then renamed into place.
base::Result<void> copy_replacing(const std::filesystem::path& source, const std::filesystem::path& target);
// The same for a folder: copied whole under "{name}.update-{pid}" first, so a
// crash leaves the old folder or the whole new one under its name.
base::Result<void> copy_folder_replacing(const std::filesystem::path& source, const std::filesystem::path& target);

// The launcher's own shortcuts: the menu one in the applications folder and
// the desktop one, of this system's shortcut kind; none without the folder.
std::optional<std::filesystem::path> start_menu_shortcut_path();
std::optional<std::filesystem::path> desktop_shortcut_path();
// A shortcut that starts `program` without arguments, by the file's extension
// (a shell link, or a desktop entry).
base::Result<void> make_launcher_shortcut(const std::filesystem::path& shortcut, const std::filesystem::path& program);

// Removes this user's leftover uninstaller copies from the user's temporary
// folder (never another process's own name, never links); errors are ignored.
void clear_step_aside_copies();

// The files the launcher is made of, side by side in one folder: the program,
// then its window module and its SPIR-V validator.
inline constexpr std::array<std::string_view, 3> program_files = {
    platform::launcher_program, platform::window_module, platform::spirv_validator_module};
// The shader pack check's translator, a folder beside the program, copied
// from the one the running program uses.
inline constexpr std::string_view translator_folder = "wgsl-translator";

// One setup or uninstallation at a time for this user: the copy, the
// shortcuts and the registration of one run go together, so runs at once
// leave the program, the menu entry and both keys of one run. A lock file in
// the store's root ("@setup.lock", a name no key folder takes), waited for as
// long as the other run lasts.
base::Result<platform::ChangeLock> lock_installation(const platform::registry::Store& store);

// Copies the running program and the files beside it that it needs
// (`program_files`; a module missing beside the running program is missing
// beside the copy too) into `folder` (made absolute first; a folder whose path
// is not valid UTF-8 is refused before anything is written), makes its
// shortcuts and registers it in `store`, under `lock_installation`; the
// installed program, or the failed step's sentence.
base::Result<std::filesystem::path> install_launcher(const platform::registry::Store& store,
                                                         const std::filesystem::path& folder, bool desktop_shortcut,
                                                         const ProgressSink& progress = {});

// ---- Run modes ----

enum class SetupMode : std::uint8_t { SetupWindow, UninstallerWindow, QuietSetup, QuietUninstall, Normal };
enum class RunMode : std::uint8_t { SetupWindow, UninstallerWindow, Normal };

// TORVANE_LAUNCHER_SETUP exactly "1", else a program file name (of `program`)
// of at least 22 bytes beginning "torvane-launcher-setup" with ASCII letters lowered.
bool is_setup_build(const std::filesystem::path& program);
// `args` are the arguments after the program name.
SetupMode setup_mode(const std::vector<std::string>& args, bool setup_build);
RunMode run_mode(const std::vector<std::string>& args, bool setup_build);

// The options of the quiet forms, found anywhere after the first argument.
struct QuietOptions {
    std::optional<std::filesystem::path> dir;  // the first --dir with a value
    bool desktop_shortcut = false;
    bool remove_data = false;
};
QuietOptions quiet_options(const std::vector<std::string>& args);

// "%Y%m%d" of today's local date.
std::string install_date();

}  // namespace install
