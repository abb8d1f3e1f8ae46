/*
 * Turns a port folder into what is needed to play it: a home folder, launch arguments and
 * messages. pack_play_folder chooses between two routes: an installed modpack is handed to the
 * caller's callback, while a ported pack gets its resource packs staged, its options seeded and a
 * --dev-mod pair for each accepted mod. apply_pack_to_command runs this for a platform::Command,
 * and home_pack_on gives it a flag telling whether the callback has already dealt with the
 * command.
 */
#include <algorithm>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "installed/packs.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "ports/folders.hpp"
#include "torvane-port-pack/carried.hpp"

namespace ports {
namespace {

namespace fs = std::filesystem;

bool is_kind(const fs::path& path, platform::EntryKind kind) {
    auto info = platform::entry_info(path);
    return info && info->kind == kind;
}

}  // namespace

// Looks one level down: mods/x counts when mods/x/carry/torvane-mod.toml is a file. A missing or
// unreadable folder gives an empty list, and an error midway ends the walk with what was found so
// far.
std::vector<fs::path> port_carry_folders(const fs::path& mods_folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(mods_folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        fs::path carry = it->path() / "carry";
        // A torvane-mod.toml that is a folder is no manifest.
        if (is_kind(carry / "torvane-mod.toml", platform::EntryKind::File)) out.push_back(carry);
    }
    return out;
}

// Directory iteration has no promised order, so the sort gives load_carried_mods the same sequence
// for the same folders.
std::vector<fs::path> carried_mod_dirs(const fs::path& port_folder) {
    auto out = port_carry_folders(port_folder / "mods");
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> staged_resource_packs(const fs::path& port_folder) {
    return torvane_port_pack::list_resource_packs(port_folder);
}

// A failure here is printed and does not stop play. The report is written only after staging
// succeeds, so a failed staging leaves the previous profile-resourcepacks.json in place.
void install_port_resource_packs(const fs::path& port_folder) {
    auto report = torvane_port_pack::stage_folder_resource_packs(port_folder, port_home_dir(port_folder));
    base::Result<void> saved =
        report ? write_json_pretty(port_folder / "profile-resourcepacks.json", *report) : base::fail(report.error());
    if (!saved)
        std::fputs(fmt::format("resource packs not installed: {}\n", saved.error().message()).c_str(), stderr);
}

base::Result<PlayFolder> pack_play_folder(const fs::path& port_folder, const fs::path& game_home,
                                          const torvane_port_pack::ManifestCheck& check, const HomePack& home_pack) {
    if (installed::read_installed_pack(port_folder)) {
        if (!home_pack)
            return base::fail(fmt::format("{} is an installed modpack: it is played through the content sources",
                                              base::display(port_folder)));
        TORVANE_TRY_ASSIGN(auto home, home_pack(port_folder));
        return PlayFolder{std::move(home), {}, {}};
    }
    auto carried = torvane_port_pack::load_carried_mods(carried_mod_dirs(port_folder), check);
    const auto& mods = carried.accepted;
    // Either kind is enough: a pack with only resource packs plays without a --dev-mod argument.
    if (mods.empty() && staged_resource_packs(port_folder).empty())
        return base::fail("No content mods or resource packs are available: port the pack first.");
    install_port_resource_packs(port_folder);
    PlayFolder play{port_home_dir(port_folder), {}, std::move(carried.messages)};
    std::error_code ec;
    fs::create_directories(play.home, ec);
    if (ec) return base::fail(base::file_error(play.home, ec.value()));
    // symlink_status does not follow links, so even a dangling options.txt link counts as present
    // and is kept. The copy happens only while the port has no options of its own, and play goes
    // on if it fails.
    if (!fs::exists(fs::symlink_status(play.home / "options.txt")) &&
        is_kind(game_home / "options.txt", platform::EntryKind::File))
        if (auto text = platform::read_bytes(game_home / "options.txt"))
            (void)platform::write_atomically(play.home / "options.txt", *text);
    for (const auto& mod : mods) {
        play.arguments.push_back("--dev-mod");
        play.arguments.push_back(mod.string());
    }
    return play;
}

void apply_play_folder(platform::Command& command, const PlayFolder& folder) {
    command.folder = folder.home;
    command.environment["TORVANE_HOME"] = folder.home.string();
    command.argv.insert(command.argv.end(), folder.arguments.begin(), folder.arguments.end());
}

base::Result<void> apply_pack_to_command(platform::Command& command, const fs::path& port_folder,
                                             const fs::path& game_home, const torvane_port_pack::ManifestCheck& check,
                                             const HomePackCommand& home_pack) {
    bool by_home_pack = false;
    TORVANE_TRY_ASSIGN(auto play,
                       pack_play_folder(port_folder, game_home, check, home_pack_on(command, home_pack, by_home_pack)));
    if (!by_home_pack) apply_play_folder(command, play);
    return {};
}

// The returned callback refers to `command` and `used`, so it must not outlive them. An empty
// home_pack stays empty, which makes pack_play_folder refuse installed packs.
HomePack home_pack_on(platform::Command& command, const HomePackCommand& home_pack, bool& used) {
    if (!home_pack) return {};
    return [&command, home_pack, &used](const fs::path& pack) -> base::Result<fs::path> {
        used = true;
        TORVANE_TRY(home_pack(command, pack));
        return command.folder;
    };
}

}  // namespace ports
