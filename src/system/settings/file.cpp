#include "settings/settings.hpp"

#include <cstdio>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "backend/backend.hpp"
#include "data_location/data_location.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"

namespace settings {
namespace fs = std::filesystem;
namespace {

std::mutex write_lock;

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

Settings load_settings(const backend::Folders& folders) { return load_settings_from(folders.launcher_home()); }

base::Result<void> save_settings_to(const fs::path& launcher_root, const Settings& settings) {
    std::lock_guard guard(write_lock);
    const auto target = launcher_root / file_name;
    const auto temp = launcher_root / fmt::format("settings.{}.tmp", platform::own_pid());
    auto text = settings.to_pretty_json();
    if (!text) return base::fail(fmt::format("{}: {}", base::display(target), text.error().message()));
    std::error_code ec;
    fs::create_directories(launcher_root, ec);
    if (ec) return base::fail(base::file_error(target, ec.value()));
    TORVANE_TRY(keep_unreadable_aside(target));
    // write_atomically removes its temporary file when it fails.
    if (auto written = platform::write_atomically(target, *text, {.temp = temp, .secret = true}); !written)
        return base::fail(base::file_error(target, written.error().os_code()));
    return {};
}

base::Result<void> save_settings(const backend::Folders& folders, const Settings& settings) {
    // settings.json lies in the launcher root, which a move may be copying now.
    if (folders.location()) TORVANE_TRY(folders.location()->require_lock());
    return save_settings_to(folders.launcher_home(), settings);
}

}  // namespace settings
