/*
 * Joins the separate parts for game builds, instances, preparation and imports into the operations
 * a front end asks for: list, install, import, prepare and remove. Release lookups and installs go
 * through one Releases object, which holds the web session, the source and the platform they
 * share. install, place and import_build put a build on the disk and report whether it is already
 * prepared; prepare is the separate step that readies it. Failures come back as results that
 * callers must check.
 */
#include "build_service/build_service.hpp"

#include <algorithm>

#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/tags.hpp"
#include "build_import/build_import.hpp"
#include "instances/edit.hpp"
#include "instances/file.hpp"
#include "instances/list.hpp"
#include "launch/java_launch.hpp"
#include "list_steps/list_steps.hpp"
#include "preparation/preparation.hpp"
#include "preparation/prepare_version.hpp"
#include "preparation/startup_check.hpp"
#include "mojang/mojang.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "settings/settings.hpp"

namespace build_service {

// A null `http` gets a session of its own, whose callback reads the proxy from the settings. That
// callback holds a reference to `folders`, which must live as long as the callback can run.
// `source` is built from `*session` and `web`, so both must be initialised first; the order of
// declaration in the class decides that, not the order written here.
Releases::Releases(const run_context::Folders& folders, std::shared_ptr<http_agent::Session> http)
    : session(http ? std::move(http) : std::make_shared<http_agent::Session>([&folders] {
          return settings::load_settings(folders).proxy;
      })),
      web([&] {
          http_agent::WebSettings settings;
          settings.launcher_home = folders.launcher_home();
          return settings;
      }()),
      source{*session, web, std::string(endpoints::github_web)},
      platform(game_builds::this_game_platform(folders)) {}

// Gathers what installing needs to keep other data in step: build removal, the pinned versions,
// the nightly instance and warnings. The callbacks own copies of the paths they use, so they do
// not depend on this function's locals.
game_builds::BuildUpkeep upkeep(const run_context::Folders& folders, Lines warn) {
    const auto home = folders.launcher_home();
    game_builds::BuildUpkeep upkeep{folders, runtime_slot::build_removal(home), {}, {}, {}};
    // Reads the instances file when called, not when built, so a pin made in between still counts.
    upkeep.pinned_versions = [home] {
        std::vector<instances::Meta> records;
        for (auto& [id, meta] : instances::read_instances_file(home)) records.push_back(std::move(meta));
        return list_steps::pinned_game_versions(std::move(records));
    };
    // The nightly channel's instance is the one whose folder, and so whose id, is "nightly".
    upkeep.follow_nightly = [roots = instances::Roots{folders.game_home(), home}](std::string_view tag) {
        // An instance with no version, or pinned to a tag that nightly_date does not recognise, is
        // left as it is. The search ends at the first instance with the id, whether or not it was
        // changed.
        for (const auto& listed : instances::reported(instances::list_instances(roots))) {
            if (listed.id != "nightly") continue;
            // Best effort: the instance keeps its old pin when the edit fails.
            if (listed.version && game_builds::nightly_date(*listed.version))
                (void)instances::set_instance_version_tag(roots, listed.id, std::string(tag));
            return;
        }
    };
    upkeep.warn = std::move(warn);
    return upkeep;
}

std::vector<std::string> check_installed(const run_context::Folders& folders, http_agent::Session& session) {
    std::vector<std::string> notices;
    // Adapts the launcher's download to the shape the check expects, passing on only the text of
    // each progress report. It borrows `session` and is used only within this call.
    const auto download = [&session](const game_builds::ResearchLock& lock, const std::filesystem::path& minecraft,
                                     const preparation::Lines& progress) {
        return launch::download_pinned_minecraft(lock, minecraft, launch::download_minecraft_files(session),
                                                 [&progress](const base::ProgressReport& r) { progress(r.text); });
    };
    const auto staged = preparation::check_installed_versions(
        folders, download, [&notices](std::string_view line) {
            // Each line is shown at once and also kept, so the caller gets the same notices after
            // the check ends.
            preparation::print_progress_line(line);
            notices.emplace_back(line);
        });
    // These notices follow all the progress lines, one for each version whose resources were
    // copied.
    for (const auto& [tag, source] : staged) notices.push_back(tag + ": resources copied from " + source);
    return notices;
}

Installed installed(const run_context::Folders& folders) {
    Installed listed{game_builds::installed_versions(folders), {}};
    // No version is asked for, so the default choice is resolved. When that fails, `selected`
    // keeps its initial value and the installed versions are still returned.
    if (auto selected = game_builds::resolve_game_version(folders, std::nullopt)) listed.selected = std::move(*selected);
    return listed;
}

// The version is checked first, so NoSounds means a prepared version whose game resources are not,
// and NotPrepared says nothing about the resources.
BuildState build_state(const run_context::Folders& folders, const std::string& tag) {
    if (!game_builds::version_is_prepared(folders, tag)) return BuildState::NotPrepared;
    return game_builds::game_resources_prepared(folders, tag) ? BuildState::Prepared : BuildState::NoSounds;
}

base::Result<std::string> prepare(const run_context::Folders& folders, const PrepareAsk& ask,
                                  http_agent::Session& session, const PrepareSinks& sinks) {
    // The window's and the command line's preparations start here: a Cancel
    // of an earlier one does not end this one, and one of this one ends it
    // whichever of its downloads it falls between.
    mojang::clear_mojang_download_cancel();
    // The tag is settled once, and each later step uses it, so they all work on the same version
    // even when none was asked for.
    TORVANE_TRY_ASSIGN(auto tag, game_builds::resolve_game_version(folders, ask.version));
    const auto source = preparation::choose_minecraft_source(folders, ask.minecraft);
    TORVANE_TRY_ASSIGN(auto prepared, preparation::prepare_game_version(folders, tag, source, ask.download,
                                                                        launch::download_minecraft_files(session), sinks.steps));
    // Needs the Minecraft location found by prepare_game_version, so it cannot run earlier.
    preparation::prepare_version_sounds(folders, tag, prepared.minecraft, sinks.lines);
    if (sinks.preparing) sinks.preparing();
    // The plan is either a command to run as a child process or a request carried out in this one.
    // `run_tool` is called without a check, so the caller must supply it, whereas `preparing` may
    // be empty.
    if (const auto* tool = std::get_if<run_context::ChildCommand>(&prepared.plan)) {
        TORVANE_TRY(sinks.run_tool(*tool));
    } else {
        TORVANE_TRY(preparation::run_prepare_resources(std::get<preparation::PrepareRequest>(prepared.plan), sinks.lines));
    }
    // The pages ask at every frame; this build's answer has just changed.
    game_builds::forget_resources_state();
    return tag;
}

// Marks each release on the web with whether its tag is among the builds on this computer. A
// failed fetch fails the whole call, with no fallback to the local builds.
base::Result<std::vector<ListedRelease>> releases(const run_context::Folders& folders, Releases& web) {
    TORVANE_TRY_ASSIGN(auto list, game_builds::fetch_game_releases(web.source, web.platform));
    const auto here = game_builds::installed_versions(folders);
    std::vector<ListedRelease> listed;
    for (auto& release : list) {
        // Worked out before the push below, which moves `release` and its tag away.
        const bool is_installed = std::ranges::find(here, release.tag) != here.end();
        listed.push_back({std::move(release), is_installed});
    }
    return listed;
}

// Leaves the choice of the release to install_game_release and reports the tag that it returns,
// which is the one to use afterwards.
base::Result<Placed> install(const run_context::Folders& folders, Releases& web, std::string_view tag, Lines warn,
                             const base::Progress& progress) {
    const game_builds::InstallContext context{upkeep(folders, std::move(warn)), web.source,
                                          game_builds::built_in_release_trust(), web.platform,
                                          preparation::install_seams(folders)};
    TORVANE_TRY_ASSIGN(auto installed_tag, game_builds::install_game_release(context, tag, false, progress));
    // Asked before the return, because the braces there move the tag away first.
    const bool prepared = game_builds::version_is_prepared(folders, installed_tag);
    return Placed{std::move(installed_tag), prepared};
}

// Unlike install, picks the release itself and hands that exact choice to install_release_build,
// so a failed pick stops before any installing.
base::Result<Placed> place(const run_context::Folders& folders, Releases& web, std::string_view tag, Lines warn,
                           const base::Progress& progress) {
    const game_builds::InstallContext context{upkeep(folders, std::move(warn)), web.source,
                                          game_builds::built_in_release_trust(), web.platform,
                                          preparation::install_seams(folders)};
    TORVANE_TRY_ASSIGN(auto chosen, game_builds::pick_game_release(web.source, web.platform, tag));
    TORVANE_TRY(game_builds::install_release_build(context, chosen, progress));
    const bool prepared = game_builds::version_is_prepared(folders, chosen.tag);
    return Placed{std::move(chosen.tag), prepared};
}

// Uses the same removal hook as upkeep, so builds removed by hand and by an install are treated
// alike.
base::Result<void> remove(const run_context::Folders& folders, std::string_view tag) {
    return game_builds::remove_game_version(folders, tag, runtime_slot::build_removal(folders.launcher_home()));
}

base::Result<Placed> import_build(const run_context::Folders& folders, const ImportRequest& request) {
    // Comes first, so without consent the build is neither opened nor copied.
    if (!request.trusted)
        return base::fail("An imported build is unsigned: Torvane can't check where it came from. If you trust "
                          "it, pass --trust-unsigned.");
    build_import::Options options;
    options.installed = preparation::install_seams(folders);
    TORVANE_TRY_ASSIGN(auto tag, build_import::import_game_build(folders, request.path, request.version, options));
    const bool prepared = game_builds::version_is_prepared(folders, tag);
    return Placed{std::move(tag), prepared};
}

// Without a tag the choice is left to pick_game_release. `asked` only views the caller's string,
// which outlives the call.
base::Result<game_builds::Release> release(Releases& web, const std::optional<std::string>& tag) {
    std::optional<std::string_view> asked;
    if (tag) asked = *tag;
    return game_builds::pick_game_release(web.source, web.platform, asked);
}

}  // namespace build_service
