/*
 * Works through the installed builds in two stages. The first goes oldest first, staging client
 * resources and then repairing the datagen reports. The second lists the builds afresh and adds
 * missing resource parts to each, with at most one Minecraft download on the way. The resources
 * state is forgotten between the two, and the AssetRepair flag carries the limit on downloads from
 * one call to the next.
 */
#include "preparation/startup_check.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_builds/installed_builds.hpp"
#include "platform/path_steps.hpp"
#include "preparation/client_staging.hpp"
#include "torvane-prepare/resource_groups.hpp"

namespace preparation {
namespace fs = std::filesystem;
namespace {

bool is_folder(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::Folder;
}

// Other missing groups don't count here: only these two are a reason to download.
bool lacks_sounds_or_languages(const fs::path& resources) {
    for (const auto& group : torvane_prepare::missing_resource_groups(resources))
        if (group.name == "sounds" || group.name == "languages") return true;
    return false;
}

}  // namespace

AssetRepair& process_asset_repair() {
    static AssetRepair repair;
    return repair;
}

std::vector<std::pair<std::string, std::string>> check_installed_versions(const run_context::Folders& folders,
                                                                          const MinecraftDownload& download,
                                                                          const Lines& lines, AssetRepair& repair) {
    const fs::path versions = folders.versions();
    auto oldest_first = game_builds::list_installed_builds(versions);
    std::ranges::reverse(oldest_first);
    std::vector<std::pair<std::string, std::string>> staged;
    for (const auto& tag : oldest_first)
        if (auto source = stage_client_resources(versions, tag)) staged.emplace_back(tag, *source);
    for (const auto& tag : oldest_first) game_builds::repair_datagen_reports(versions, tag);
    game_builds::forget_resources_state();

    const fs::path minecraft = folders.launcher_home() / "minecraft";
    for (const auto& tag : game_builds::list_installed_builds(versions)) {
        const fs::path build = versions / tag;
        // The exchange stands last, so a pass in which no build lacks the groups leaves the one
        // try unused. With three such builds, the first sets the flag and the other two go
        // straight to the parts below.
        if (is_folder(minecraft / "assets/indexes") && lacks_sounds_or_languages(run_context::client_resources_dir(build)) &&
            !repair.tried.exchange(true)) {
            if (auto lock = game_builds::read_research_lock(build); lock && download) {
                if (auto done = download(*lock, minecraft, lines); !done)
                    lines(fmt::format("{}: the missing assets were not downloaded: {}", tag, done.error().message()));
            }
        }
        // Runs after a failed download too, which costs no more than its progress line.
        add_missing_resource_parts(folders, tag, lines);
    }
    return staged;
}

}  // namespace preparation
