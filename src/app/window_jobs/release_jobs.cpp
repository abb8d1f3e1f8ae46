// The window's release work: the list and the update offers, a game build's
// install, the prune that follows it and the launcher's own download, each
// the service the `versions`, `install` and `update` commands run.
#include <algorithm>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "build_service/build_service.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/pruning.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/tags.hpp"
#include "platform/elf.hpp"
#include "self_update/self_update.hpp"
#include "shell_messages/version_requests.hpp"
#include "window_jobs/release_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

void ignore_line(std::string_view) {}

void print_line(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

// The offers from one read of the list; the list itself goes out first, so
// the versions page fills while the offers are worked out.
self_update::LauncherPlace place_of(const Context& context) {
    return context.place ? *context.place : self_update::LauncherPlace::of_this_process();
}

base::Result<game_builds::UpdateOffers> offers(const Context& context, build_service::Releases& web,
                                               const game_builds::ReleaseListSink& send_list = {}) {
    const auto place = place_of(context);
    return game_builds::find_available_updates(context.folders, web.source, web.platform, place.appimage.has_value(),
                                               send_list);
}

std::optional<std::string> launcher_version(const game_builds::UpdateOffers& found) {
    if (!found.launcher) return std::nullopt;
    return game_builds::launcher_tag_version(found.launcher->tag);
}

void release_overview(const Context& context, const json::Value&, const Post& post) {
    build_service::Releases web(context.folders, nullptr);
    bool listed = true;
    auto found = offers(context, web, [&](const base::Result<std::vector<game_builds::Release>>& list, bool offline) {
        sm::ReleaseList message;
        message.offline = offline;
        if (list) {
            const auto installed = game_builds::installed_versions(context.folders);
            const auto host = platform::host_machine();
            for (const auto& release : *list) {
                message.tags.push_back(release.tag);
                // Only an installed build can be for another architecture than the settings select.
                const bool other_architecture =
                    std::ranges::find(installed, release.tag) != installed.end() &&
                    game_builds::build_needs_architecture_update(context.folders, release.tag, release, host);
                message.releases.push_back({release.tag, release.title, release.notes, release.date, release.time,
                                            release.asset ? std::optional(release.asset->size) : std::nullopt,
                                            release.github_tag.has_value(), release.prerelease, other_architecture});
            }
        } else {
            message.error = list.error().message();
        }
        listed = post(message);
    });
    if (!listed) return;
    if (!found) {
        post(sm::ReleaseOverview{std::nullopt, std::nullopt, found.error().message()});
        return;
    }
    post(sm::ReleaseOverview{found->game ? std::optional(found->game->tag) : std::nullopt, launcher_version(*found),
                             std::nullopt});
}

shell_messages::JobMessage release_overview_failed(const json::Value&, std::string sentence) {
    return sm::ReleaseOverview{std::nullopt, std::nullopt, std::move(sentence)};
}

// Only the last answer of a run counts: the progress of an install that the
// window stopped hearing ends the install too, as nothing is renamed in yet.
void install_version(const Context& context, const sm::InstallVersion& asked, const Post& post) {
    const auto& tag = asked.tag;
    build_service::Releases web(context.folders, nullptr);
    auto placed = build_service::place(context.folders, web, tag, ignore_line, [&](const base::ProgressReport& report) {
        if (report.fraction) post(sm::DownloadProgress{tag, *report.fraction});
    });
    // A Nightly the automatic install placed is marked before the window hears
    // of it, so the prune that follows already counts it among the replaceable.
    if (placed && asked.automatic && game_builds::nightly_date(placed->tag))
        if (auto marked = game_builds::mark_auto_installed(context.folders, placed->tag); !marked)
            std::fprintf(stderr, "%s\n",
                         fmt::format("Could not mark updated Nightly {}: {}", placed->tag, marked.error().message()).c_str());
    post(sm::VersionInstalled{placed ? placed->tag : tag, placed ? std::nullopt : std::optional(placed.error().message())});
}

shell_messages::JobMessage install_version_failed(const json::Value& request, std::string sentence) {
    return sm::VersionInstalled{request_or_empty<sm::InstallVersion>(request).tag, std::move(sentence)};
}

void prune_versions(const Context& context, const json::Value&, const Post& post) {
    post(sm::VersionsPruned{game_builds::prune_installed_versions(build_service::upkeep(context.folders, print_line))});
}

shell_messages::JobMessage prune_versions_failed(const json::Value&, std::string) { return sm::VersionsPruned{}; }

// The launcher's newer release, downloaded, checked and unpacked into its job
// folder; applied when the window quits or the player asks for the restart.
void download_launcher(const Context& context, const json::Value&, const Post& post) {
    build_service::Releases web(context.folders, nullptr);
    auto found = offers(context, web);
    if (!found) {
        post(sm::LauncherUpdateDone{std::nullopt, found.error().message()});
        return;
    }
    const auto version = launcher_version(*found);
    if (!found->launcher || !version) {
        post(sm::LauncherUpdateDone{std::nullopt, std::nullopt});
        return;
    }
    const self_update::SelfUpdateContext update{context.folders, &web.source, game_builds::built_in_release_trust(),
                                                place_of(context), std::string(build_info::version), {}};
    auto staged = self_update::stage_launcher_update(update, *found->launcher, [&](const base::ProgressReport& report) {
        if (report.fraction) post(sm::LauncherUpdateProgress{*report.fraction});
    });
    if (!staged) {
        // Shown again at the next start, until that version runs.
        (void)self_update::write_update_failure(context.folders.launcher_home(), found->launcher->tag,
                                                staged.error().message());
        post(sm::LauncherUpdateDone{std::nullopt, staged.error().message()});
        return;
    }
    if (const auto* ready = std::get_if<self_update::StagedUpdate>(&*staged)) {
        if (context.pending_update) context.pending_update->set(*ready);
        post(sm::LauncherUpdateDone{version, std::nullopt});
    } else {
        post(sm::LauncherUpdateDone{std::nullopt, std::nullopt});
    }
}

shell_messages::JobMessage download_launcher_failed(const json::Value&, std::string sentence) {
    return sm::LauncherUpdateDone{std::nullopt, std::move(sentence)};
}

}  // namespace

const std::array<Job, 4>& release_jobs() {
    static const std::array<Job, 4> table = {
        Job{sm::FetchReleaseOverview::job, release_overview, release_overview_failed},
        typed_job<sm::InstallVersion, install_version>(install_version_failed),
        Job{sm::PruneVersions::job, prune_versions, prune_versions_failed},
        Job{sm::DownloadLauncherUpdate::job, download_launcher, download_launcher_failed},
    };
    return table;
}

}  // namespace window_jobs
