/*
 * Records where the launcher is installed under two per-user registry keys and reads that record
 * back. The uninstall key gets the values for the system's list of programs. The launcher's own
 * key holds the folder and version that the readers here start from. Reading goes in layers: the
 * raw record, then the record confirmed by a program file on disk, then that program's path. An
 * update rewrites version and size alone, and only for the registered copy.
 */
#include "base/text.hpp"
#include "install/install.hpp"
#include "platform/constants.hpp"
#include "platform/entries.hpp"
#include "platform/registry.hpp"

#include <ctime>

#include <fmt/format.h>

namespace fs = std::filesystem;
using platform::registry::Hive;

namespace install {
namespace {

// The folder and program paths both pass through here before they are stored, so the stored text
// can differ from a path that is not valid text.
std::string registry_text(const fs::path& path) { return base::lossy_text(path.string()); }

// Whole KiB, rounded down: 3000 bytes give 2 and 1023 give 0. A missing program or a folder in its
// place also gives 0, so the file must be in place before it is registered.
std::uint32_t size_kib(const fs::path& program) {
    auto info = platform::entry_info(program);
    if (!info || info->kind != platform::EntryKind::File) return 0;
    return static_cast<std::uint32_t>(info->size / 1024);
}

}  // namespace

// The local calendar day, not UTC, with month and day padded to two digits: 5 March ends in 0305.
std::string install_date() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // Eight digits and the terminating null fit with room to spare.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// The record alone, with no look at the disk. Without InstallDir there is no registration; a
// missing Version still counts and reads as empty text.
std::optional<Registration> read_registration(const platform::registry::Store& store) {
    auto key = store.open_key(Hive::CurrentUser, launcher_key);
    if (!key) return std::nullopt;
    auto dir = key->get_string("InstallDir");
    if (!dir) return std::nullopt;
    return Registration{fs::path(*dir), key->get_string("Version").value_or("")};
}

// A record whose folder was deleted or moved by hand counts as not installed: the launcher program
// must still be a regular file there.
std::optional<Registration> installed_location(const platform::registry::Store& store) {
    auto registration = read_registration(store);
    if (!registration) return std::nullopt;
    auto info = platform::entry_info(registration->install_dir / platform::launcher_program);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    return registration;
}

std::optional<fs::path> installed_program_path(const platform::registry::Store& store) {
    auto location = installed_location(store);
    if (!location) return std::nullopt;
    return location->install_dir / platform::launcher_program;
}

base::Result<void> register_installation(const platform::registry::Store& store, const fs::path& folder,
                                             const fs::path& program, std::string_view version) {
    // Converted once, so the icon and both uninstall commands name the same path. The commands put
    // it in quotes to keep a folder with spaces as one argument.
    const std::string program_text = registry_text(program);
    using platform::registry::NamedValue;
    // Both keys in one hold of the store's lock: setups run at once leave one
    // run's values, never InstallLocation of one and InstallDir of another.
    const std::vector<platform::registry::KeyValues> keys = {
        {Hive::CurrentUser,
         std::string(uninstall_key),
         {
             {"DisplayName", std::string(product_name)},
             {"DisplayVersion", std::string(version)},
             {"Publisher", std::string("Lumeric")},
             {"InstallLocation", registry_text(folder)},
             {"DisplayIcon", fmt::format("{},0", program_text)},
             {"UninstallString", fmt::format("\"{}\" uninstall", program_text)},
             {"QuietUninstallString", fmt::format("\"{}\" uninstall --quiet", program_text)},
             {"URLInfoAbout", std::string(TORVANE_MAKER_URL)},
             {"InstallDate", install_date()},
             {"EstimatedSize", size_kib(program)},
             {"NoModify", std::uint32_t{1}},
             {"NoRepair", std::uint32_t{1}},
         }},
        {Hive::CurrentUser,
         std::string(launcher_key),
         {
             {"InstallDir", registry_text(folder)},
             {"Version", std::string(version)},
         }},
    };
    return store.set_values(keys);
}

// Best effort: nothing is returned and failed writes are dropped. A copy started from another
// folder, such as a download, leaves the installed one's record alone.
void update_registered_version(const platform::registry::Store& store, std::string_view version, const fs::path& running) {
    auto registration = read_registration(store);
    if (!registration || !same_path(running.parent_path(), registration->install_dir)) return;
    // Each key is handled by itself, so one that can't be opened does not keep the other from
    // getting the new version. Folder, commands and install date stay as registered.
    if (auto entry = store.open_key(Hive::CurrentUser, uninstall_key)) {
        (void)entry->set_string("DisplayVersion", version);
        (void)entry->set_number("EstimatedSize", size_kib(running));
    }
    if (auto own = store.open_key(Hive::CurrentUser, launcher_key)) (void)own->set_string("Version", version);
}

}  // namespace install
