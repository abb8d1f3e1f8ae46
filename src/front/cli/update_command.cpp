// `update`: the game release is installed before the launcher is looked at,
// so a failed game install leaves the launcher as it was; each step is its
// service's.
#include "cli/update_command.hpp"

#include <memory>

#include <fmt/format.h>

#include "build_service/build_service.hpp"
#include "cli/output.hpp"
#include "cli/versions_command.hpp"

namespace cli {
namespace {

void out(std::string_view line) { print_line(line, stdout); }

base::Progress percent_reporter(std::string label) {
    auto percent = std::make_shared<PercentProgress>(new_percent_progress(std::move(label)));
    return [percent](const base::ProgressReport& report) {
        if (!report.fraction) return;
        (*percent)(*report.fraction);
        if (*report.fraction >= 1.0F) percent->finish();
    };
}

}  // namespace

base::Result<void> run_update(const CliCommand::Update& command, const Invocation& call) {
    Releases releases(call);
    TORVANE_TRY_ASSIGN(auto offers, build_service::update_offers(call.folders, releases));
    const std::string& current = offers.current;
    const auto& launcher_version = offers.launcher_version;
    if (command.check && call.json) {
        print_json(json::Object{
            {"torvane", offers.game ? json::Value(offers.game->tag) : json::Value(nullptr)},
            {"launcher", launcher_version ? json::Value(*launcher_version) : json::Value(nullptr)},
            {"launcher_current", json::Value(current)}});
        return {};
    }

    // Without --check the game release goes in first, then the launcher.
    std::optional<std::string> installed;
    if (offers.game && !command.check)
        TORVANE_TRY_ASSIGN(installed, build_service::install_game_update(
                                          call.folders, releases, *offers.game,
                                          [](std::string_view line) { progress_to_stderr(line); },
                                          percent_reporter(fmt::format("Installing {}", offers.game->tag))));
    // Said before the launcher's step, which may still fail. The JSON document
    // waits for both steps: a failure leaves standard output empty.
    if (!call.json) {
        if (!offers.game) out("Torvane: up to date.");
        else if (command.check) out(fmt::format("Torvane: {} is available.", offers.game->tag));
        else out(fmt::format("Torvane: installed {}.", *installed));
    }
    const std::string version = launcher_version.value_or("");
    bool updated = false;
    if (offers.launcher && !command.check)
        TORVANE_TRY_ASSIGN(updated,
                           build_service::update_launcher(call.folders, releases, offers,
                                                          percent_reporter(fmt::format("Updating the launcher to {}", version))));
    if (call.json) {
        print_json(json::Object{
            {"installed", installed ? json::Value(*installed) : json::Value(nullptr)},
            {"launcher", launcher_version ? json::Value(*launcher_version) : json::Value(nullptr)},
            {"launcher_current", json::Value(current)},
            {"launcher_updated", json::Value(updated)}});
        return {};
    }
    if (!offers.launcher) out(fmt::format("Launcher: {} is up to date.", current));
    else if (command.check) out(fmt::format("Launcher: {} is available (this is {}).", version, current));
    else if (updated) out(fmt::format("Launcher: updated to {}. Restart the launcher to use it.", version));
    else out(fmt::format("Launcher: {} is available; this build does not replace itself.", version));
    return {};
}

}  // namespace cli
