#include <vector>

#include "game_builds/installed_builds.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "window_jobs/release_jobs.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {
namespace {

std::string tag_of(const json::Value& request) {
    const auto* tag = request.find("tag");
    return tag && tag->as_string() ? std::string(tag->as_string()->view()) : std::string();
}

// A build removed as `versions remove` removes it: refused while it runs.
void remove_version(const Context& context, const json::Value& request, const Post& post) {
    const auto tag = tag_of(request);
    auto removed = game_builds::remove_game_version(context.folders, tag,
                                                runtime_slot::build_removal(context.folders.launcher_home()));
    post(shell_messages::VersionRemoved{tag, removed ? std::nullopt : std::optional(removed.error().message())});
}

shell_messages::JobMessage remove_version_failed(const json::Value& request, std::string sentence) {
    return shell_messages::VersionRemoved{tag_of(request), std::move(sentence)};
}

constexpr Job remove = {"remove-version", remove_version, remove_version_failed};

}  // namespace

std::span<const Job> jobs() {
    static const auto table = [] {
        std::vector<Job> all{remove};
        for (const auto& job : release_jobs()) all.push_back(job);
        return all;
    }();
    return table;
}

}  // namespace window_jobs
