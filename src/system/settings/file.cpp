#include "settings/settings.hpp"

#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "data_location/data_location.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"

namespace settings {
namespace fs = std::filesystem;
namespace {

// A settings.json that cannot be read, or is not text, loaded as the defaults;
// the player's file is kept aside before a save replaces it. There is no log
// at this layer, so the line goes to standard error.
base::Result<void> keep_unreadable_aside(const fs::path& target) {
    auto text = platform::read_text(target);
    if (text || text.error().not_found()) return {};
    // A folder in its place is no file of the player's: the save fails on it.
    if (auto info = platform::entry_info(target); info && info->kind == platform::EntryKind::Folder) return {};
    const auto aside = target.parent_path() / unreadable_name;
    std::error_code ec;
    fs::rename(target, aside, ec);
    if (ec) return base::fail(base::file_error(target, ec.value()));
    std::fprintf(stderr, "%s; kept as %s, and the settings start again from the defaults\n",
                 text.error().message().c_str(), base::display(aside).c_str());
    return {};
}

}  // namespace

Settings load_settings_from(const fs::path& launcher_root) {
    auto text = platform::read_text(launcher_root / file_name);
    return Settings::from_json(text ? std::string_view(*text) : std::string_view());
}

Settings load_settings(const run_context::Folders& folders) { return load_settings_from(folders.launcher_home()); }

namespace {

// Writes the record over settings.json; the caller holds the file's change lock.
base::Result<void> write_settings(const fs::path& launcher_root, const Settings& settings) {
    const auto target = launcher_root / file_name;
    const auto temp = launcher_root / fmt::format("settings.{}.tmp", platform::own_pid());
    auto text = settings.to_pretty_json();
    if (!text) return base::fail(fmt::format("{}: {}", base::display(target), text.error().message()));
    TORVANE_TRY(keep_unreadable_aside(target));
    // write_atomically removes its temporary file when it fails. The flushed
    // temporary and the rename keep the file old or new, whole, through a
    // crash; the folder's flush would only keep the new one sooner.
    if (auto written = platform::write_atomically(target, *text, {.temp = temp, .secret = true, .flush_folder = false});
        !written)
        return base::fail(base::file_error(target, written.error().os_code()));
    return {};
}

// The root made and the file's change lock held, or the failure as a save reports it.
base::Result<platform::ChangeLock> lock_settings(const fs::path& launcher_root) {
    const auto target = launcher_root / file_name;
    std::error_code ec;
    fs::create_directories(launcher_root, ec);
    if (ec) return base::fail(base::file_error(target, ec.value()));
    return platform::lock_for_change(target);
}

}  // namespace

base::Result<void> save_settings_to(const fs::path& launcher_root, const Settings& settings) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_settings(launcher_root));
    return write_settings(launcher_root, settings);
}

base::Result<void> change_settings_in(const fs::path& launcher_root, const SettingsChange& change) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_settings(launcher_root));
    auto record = load_settings_from(launcher_root);
    TORVANE_TRY(change(record));
    return write_settings(launcher_root, record);
}

base::Result<void> save_settings(const run_context::Folders& folders, const Settings& settings) {
    // settings.json lies in the launcher root, which a move may be copying now.
    if (folders.location()) TORVANE_TRY(folders.location()->require_lock());
    return save_settings_to(folders.launcher_home(), settings);
}

base::Result<void> change_settings(const run_context::Folders& folders, const SettingsChange& change) {
    if (folders.location()) TORVANE_TRY(folders.location()->require_lock());
    return change_settings_in(folders.launcher_home(), change);
}

}  // namespace settings
