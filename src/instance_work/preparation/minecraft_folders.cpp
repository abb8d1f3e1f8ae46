/*
 * Finds where Minecraft's files can be taken from, either as one answer or as a list to choose
 * from. The single answer follows a fixed priority from an explicit path through the settings and
 * other launchers to the standard folder. The list gathers similar places and keeps the existing
 * folders without repeats.
 */
#include "preparation/minecraft_folders.hpp"

#include "import/others.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "settings/settings.hpp"
#include "sources/sources.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace preparation {
namespace fs = std::filesystem;
namespace {

bool is_folder(const fs::path& path) {
    // Links are followed, so a link that leads to a folder counts as one.
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::Folder;
}

// Other launchers' game folders; none when the user's folders are unknown.
std::vector<fs::path> launcher_game_folders() {
    std::vector<fs::path> out;
    auto user = imports::user_folders();
    if (!user) return out;
    for (const auto& launcher : imports::find_launcher_folders(*user)) out.push_back(launcher.path);
    return out;
}

}  // namespace

// The result may be a jar and not a folder, because a jar set in the settings comes before the
// folder set there. Only the detected folder is known to exist; the others are returned unchecked,
// so the caller has to handle a path that is gone.
fs::path choose_minecraft_source(const run_context::Folders& folders, const std::optional<fs::path>& given) {
    if (given) return *given;
    const auto settings = settings::load_settings(folders);
    if (settings.minecraft_jar) return *settings.minecraft_jar;
    if (settings.minecraft_dir) return *settings.minecraft_dir;
    if (auto detected = detect_minecraft_folder()) return *detected;
    return torvane_prepare::resolve_minecraft_dir(std::nullopt);
}

std::optional<fs::path> detect_minecraft_folder() {
    for (const auto& folder : launcher_game_folders())
        if (is_folder(folder)) return folder;
    return std::nullopt;
}

std::vector<fs::path> minecraft_candidate_folders(const run_context::Folders& folders) {
    std::vector<fs::path> listed;
    // The order of these additions is the order shown, and it also decides which of two equal
    // paths stays: a launcher folder equal to the standard one is dropped, as it comes later.
    if (auto chosen = settings::load_settings(folders).minecraft_dir) listed.push_back(*chosen);
    listed.push_back(torvane_prepare::resolve_minecraft_dir(std::nullopt));
    const fs::path home = folders.launcher_home();
    listed.push_back(home / "linked-minecraft");
    listed.push_back(home / "minecraft");
    for (auto& folder : launcher_game_folders()) listed.push_back(std::move(folder));

    std::vector<fs::path> kept;
    for (auto& folder : listed) {
        if (!is_folder(folder)) continue;
        bool seen = false;
        // Compared with the kept folders only, so a path that is not a folder cannot hide a later
        // one.
        for (const auto& earlier : kept) seen = seen || sources::same_path(earlier, folder);
        if (!seen) kept.push_back(std::move(folder));
    }
    return kept;
}

}  // namespace preparation
