// `update`: the game release is installed before the launcher is looked at,
// so a failed game install leaves the launcher as it was.
#include "cli/update_command.hpp"

#include <memory>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "cli/output.hpp"
#include "cli/versions_command.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/tags.hpp"
#include "install/install.hpp"
#include "platform/registry.hpp"
#include "preparation/preparation.hpp"
#include "self_update/self_update.hpp"

namespace cli {
namespace {

void out(std::string_view line) { print_line(line, stdout); }

game_builds::InstallProgress percent_reporter(std::string label) {
    auto percent = std::make_shared<PercentProgress>(new_percent_progress(std::move(label)));
    return [percent](float fraction) {
        (*percent)(fraction);
        if (fraction >= 1.0F) percent->finish();
    };
}

}  // namespace

base::Result<void> run_update(const CliCommand::Update& command, const Invocation& call) {
    Releases releases(call);
    const auto place = self_update::LauncherPlace::of_this_process();
    TORVANE_TRY_ASSIGN(auto offers, game_builds::find_available_updates(call.folders, releases.source,
                                                                        releases.platform, place.appimage.has_value()));
    const std::string current(build_info::version);
    std::optional<std::string> launcher_version;
    if (offers.launcher) launcher_version = game_builds::launcher_tag_version(offers.launcher->tag);
    if (command.check && call.json) {
        print_json(json::Object{
            {"torvane", offers.game ? json::Value(offers.game->tag) : json::Value(nullptr)},
            {"launcher", launcher_version ? json::Value(*launcher_version) : json::Value(nullptr)},
            {"launcher_current", json::Value(current)}});
        return {};
    }

    if (!offers.game) {
        out("Torvane: up to date.");
    } else if (command.check) {
        out(fmt::format("Torvane: {} is available.", offers.game->tag));
    } else {
        const game_builds::InstallContext context{upkeep_for(call.folders), releases.source,
                                              game_builds::built_in_release_trust(), releases.platform,
                                              preparation::install_seams(call.folders)};
        TORVANE_TRY_ASSIGN(auto tag, game_builds::install_game_release(context, offers.game->tag, true,
                                                                   percent_reporter(fmt::format("Installing {}",
                                                                                                offers.game->tag))));
        out(fmt::format("Torvane: installed {}.", tag));
    }

    const std::string version = launcher_version.value_or("");
    if (!offers.launcher) {
        out(fmt::format("Launcher: {} is up to date.", current));
    } else if (command.check) {
        out(fmt::format("Launcher: {} is available (this is {}).", version, current));
    } else if (self_update::self_update_allowed()) {
        self_update::SelfUpdateContext context{call.folders, &releases.source, game_builds::built_in_release_trust(),
                                               place, current, {}};
        context.record_version = [](std::string_view recorded, const std::filesystem::path& program) {
            if (auto store = platform::registry::Store::user())
                install::update_registered_version(*store, recorded, program);
        };
        TORVANE_TRY(self_update::update_launcher(context, *offers.launcher,
                                             percent_reporter(fmt::format("Updating the launcher to {}", version))));
        out(fmt::format("Launcher: updated to {}. Restart the launcher to use it.", version));
    } else {
        out(fmt::format("Launcher: {} is available; this build does not replace itself.", version));
    }
    return {};
}

}  // namespace cli
