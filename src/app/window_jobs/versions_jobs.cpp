#include "window_jobs/versions_jobs.hpp"

#include <algorithm>

#include "build_import/build_import.hpp"
#include "build_service/build_service.hpp"
#include "content/version_labels.hpp"
#include "game_builds/installed_builds.hpp"
#include "platform/entries.hpp"
#include "shell_messages/version_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// The tags asked for, in order; each measured and its records read once per
// change of the installed list, never while the page draws.
void version_sizes(const Context& context, const sm::VersionSizes& request, const Post& post) {
    sm::BuildSizes sizes;
    const auto& tags = request.tags;
    // Only a listed build's own folder: a made-up tag never names a path elsewhere.
    const auto installed = game_builds::installed_versions(context.folders);
    for (const auto& tag : tags) {
        if (std::ranges::find(installed, tag) == installed.end()) continue;
        sm::BuildFacts facts{tag, platform::folder_size(context.folders.version(tag)), {}, {}, {}};
        if (auto native = content::read_native_mods_json(context.folders, tag)) facts.native_base = native->base;
        if (auto imported = build_import::imported_build_info(context.folders, tag)) {
            facts.imported_base = imported->base;
            facts.imported_file = imported->file;
        }
        sizes.builds.push_back(std::move(facts));
    }
    post(sizes);
}

shell_messages::JobMessage version_sizes_failed(const json::Value&, std::string) { return sm::BuildSizes{}; }

// The player chose the archive in the window's own picker, under the page's
// note that nothing signed it: that choice is the trust the command line asks for.
void import_build(const Context& context, const sm::ImportBuild& asked, const Post& post) {
    auto placed = build_service::import_build(context.folders, {.path = asked.path, .trusted = true});
    if (placed)
        post(sm::BuildImported{placed->tag, std::nullopt});
    else
        post(sm::BuildImported{std::nullopt, placed.error().message()});
}

shell_messages::JobMessage import_build_failed(const json::Value&, std::string sentence) {
    return sm::BuildImported{std::nullopt, std::move(sentence)};
}

}  // namespace

const std::array<Job, 2>& versions_jobs() {
    static const std::array<Job, 2> table = {
        typed_job<sm::VersionSizes, version_sizes>(version_sizes_failed),
        typed_job<sm::ImportBuild, import_build>(import_build_failed),
    };
    return table;
}

}  // namespace window_jobs
