#include "settings/settings.hpp"

#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "data_location/data_location.hpp"
#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"

namespace settings {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view lost_settings = "the settings are the defaults until they are set again";
// A file the tolerant reading still takes choices from: only its bad ones are lost.
constexpr std::string_view lost_choices = "the choices in it that can't be read are the defaults until they are set again";

// Text the record reads whole: a value dropped on reading counts as broken,
// since a save would lose it.
bool reads_whole(std::string_view text) {
    auto parsed = json::parse(text);
    return parsed && Settings::from_value(std::move(*parsed)).has_value();
}

// The file as it is now, and whether a save may write over it: a file that
// cannot be read, or does not read whole, is first kept under a name of its
// own. There is no log at this layer, so the line goes to standard error.
struct Current {
    std::optional<std::string> text;
    bool writable = true;
};

Current current(const fs::path& target) {
    auto text = platform::read_text(target);
    if (!text && text.error().not_found()) return {};
    if (text && reads_whole(*text)) return {std::move(*text), true};
    // Nothing there to keep (the root may not be a folder at all), or a
    // folder in its place, no file of the player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(target)) return {};
    std::optional<std::string> bytes;
    if (text) bytes = *text;
    else if (auto raw = platform::read_bytes(target)) bytes = std::move(*raw);
    const bool some_kept = text && Settings::from_json(*text) != Settings{};
    const auto copy = platform::keep_unreadable(
        target, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, some_kept ? lost_choices : lost_settings);
    return {text ? std::optional<std::string>(std::move(*text)) : std::nullopt, copy.has_value()};
}

}  // namespace

Settings load_settings_from(const fs::path& launcher_root) {
    auto now = current(launcher_root / file_name);
    return Settings::from_json(now.text ? std::string_view(*now.text) : std::string_view());
}

Settings load_settings(const run_context::Folders& folders) { return load_settings_from(folders.launcher_home()); }

namespace {

// Writes the record over settings.json; the caller holds the file's change lock.
base::Result<void> write_settings(const fs::path& launcher_root, const Settings& settings) {
    const auto target = launcher_root / file_name;
    const auto temp = launcher_root / fmt::format("settings.{}.tmp", platform::own_pid());
    auto text = settings.to_pretty_json();
    if (!text) return base::fail(fmt::format("{}: {}", base::display(target), text.error().message()));
    if (!current(target).writable)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(target)));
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
