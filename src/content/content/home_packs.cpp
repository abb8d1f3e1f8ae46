/*
 * Finds, removes and starts modpacks that each live in a folder of their own below the game home.
 * A folder counts as a pack when its record can be read, and both removal and play refuse one
 * where it can't. Starting goes through `home_pack_command`, which has `play_home_pack` ready the
 * pack's home and then points the process at it. Removal holds the content locks of the pack and
 * its home while the folder moves to the trash.
 */
#include "content/home_packs.hpp"

#include <system_error>

#include <fmt/format.h>

#include "content/folder_lock.hpp"
#include "platform/entries.hpp"
#include "platform/trash.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

base::Error not_a_pack(const fs::path& folder) {
    return base::Error(fmt::format("{} is not an installed modpack.", base::display(folder)));
}

}  // namespace

fs::path home_packs_dir(const fs::path& game_home) { return game_home / "torvane-packs"; }

fs::path pack_home_dir(const fs::path& pack_folder) { return pack_folder / "home"; }

std::optional<installed::InstalledPack> read_home_pack(const fs::path& pack_folder) {
    auto record = installed::read_installed_pack(pack_folder);
    if (!record) return std::nullopt;
    return installed::InstalledPack{pack_folder, std::move(*record)};
}

bool is_home_pack(const fs::path& pack_folder) { return read_home_pack(pack_folder).has_value(); }

std::vector<installed::InstalledPack> list_home_packs(const fs::path& game_home) {
    return installed::list_installed_packs(game_home);
}

// The parent is compared as path text: "<game home>/torvane-packs/x" passes, but with a trailing
// slash its parent is ".../torvane-packs/x" and it is refused.
base::Result<void> remove_home_pack(const fs::path& game_home, const fs::path& pack_folder) {
    if (pack_folder.parent_path() != home_packs_dir(game_home) || !is_home_pack(pack_folder))
        return base::fail(not_a_pack(pack_folder));
    // Held as an install or update of the pack and content changes in its
    // home hold them, so the folder never goes while one of them writes in it.
    const auto pack = FolderLock::acquire(pack_folder);
    std::optional<FolderLock> home;
    // A pack that was never played may have no home yet; then the pack's own lock is the one held.
    if (fs::is_directory(pack_home_dir(pack_folder))) home = FolderLock::acquire(pack_home_dir(pack_folder));
    // Looked at again because another removal may have taken the pack while this one waited for
    // the locks.
    if (!is_home_pack(pack_folder)) return base::fail(not_a_pack(pack_folder));
    // To the trash rather than deleted: its home holds the player's worlds.
    if (auto moved = platform::move_to_trash(pack_folder); !moved)
        return base::fail(fmt::format("{}: {}", base::display(pack_folder), moved.error().message()));
    return {};
}

base::Result<fs::path> play_home_pack(const fs::path& game_home, const fs::path& pack_folder,
                                      const std::function<void(const fs::path&)>& turn_off_revoked) {
    if (!is_home_pack(pack_folder)) return base::fail(not_a_pack(pack_folder));
    const auto home = pack_home_dir(pack_folder);
    std::error_code ec;
    fs::create_directories(home, ec);
    if (ec) return base::fail(base::file_error(home, ec.value()));
    // Copied just when the home has no options.txt, so settings changed inside the pack survive
    // later starts. A failed copy doesn't stop the start: `ec` isn't read after it.
    auto own = platform::entry_info(home / "options.txt");
    auto players = platform::entry_info(game_home / "options.txt");
    if (own && own->kind == platform::EntryKind::Missing && players && players->kind == platform::EntryKind::File)
        fs::copy_file(game_home / "options.txt", home / "options.txt", ec);
    // Runs once the home exists and before its path is returned, so the sweep is over before the
    // game starts.
    if (turn_off_revoked) turn_off_revoked(home);
    return home;
}

base::Result<void> home_pack_command(const fs::path& game_home, platform::Command& command,
                                         const fs::path& pack_folder,
                                         const std::function<void(const fs::path&)>& turn_off_revoked) {
    // A failure returns here, with `command` still unchanged.
    TORVANE_TRY_ASSIGN(auto home, play_home_pack(game_home, pack_folder, turn_off_revoked));
    command.folder = home;
    command.environment["TORVANE_HOME"] = home.string();
    return {};
}

}  // namespace content
