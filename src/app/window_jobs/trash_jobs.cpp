// The confirmed delete of an instance, off the window's thread: the trash may
// be on another disk, where moving an instance copies every world first.
#include <string>

#include <fmt/format.h>

#include "instances/list.hpp"
#include "instances/manage.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/trash_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// The folder to the trash and the record gone, as `instance delete` does;
// only a listed id names an instance, and the game's own folder is refused
// by the delete itself.
void trash_instance(const Context& context, sm::TrashInstance job, const Post& post) {
    const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
    sm::InstanceTrashed answer{std::move(job.instance), std::move(job.name)};
    bool listed = false;
    for (const auto& instance : instances::reported(instances::list_instances(roots)))
        if (!answer.instance.empty() && instance.id == answer.instance) listed = true;
    if (!listed) {
        answer.error = fmt::format("{} is not an instance this launcher lists", answer.instance);
    } else if (auto deleted = instances::delete_instance(roots, answer.instance); !deleted) {
        answer.error = deleted.error().message();
    } else {
        answer.name = deleted->instance.name;
        answer.settings_error = deleted->settings_error;
    }
    post(answer);
}

sm::JobMessage trash_instance_failed(const json::Value& request, std::string sentence) {
    auto job = json::from_value<sm::TrashInstance>(json::Value(request)).value_or(sm::TrashInstance{});
    return sm::InstanceTrashed{std::move(job.instance), std::move(job.name), std::move(sentence)};
}

}  // namespace

const Job& trash_instance_job() {
    static constexpr Job job = typed_job<sm::TrashInstance, trash_instance>(trash_instance_failed);
    return job;
}

}  // namespace window_jobs
