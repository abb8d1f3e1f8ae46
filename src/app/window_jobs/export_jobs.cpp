// An instance exported from the window's export panel, off the window's
// thread: a modpack's Modrinth look-ups and the archive take their time.
#include <string>
#include <vector>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/list.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/export_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// The panel's opening, read on its own: a request that does not read still
// answers the panel that waits on it.
std::uint64_t opening_of(const json::Value& request) {
    const auto* value = request.find("opening");
    return value && value->as_u64() ? *value->as_u64() : 0;
}

// The listed instance with the worlds named, written into the launcher's
// exports folder under a free name, as `instance export --world` writes it.
void export_instance(const Context& context, const sm::ExportInstance& job, const Post& post) {
    sm::InstanceExported answer{job.opening};
    const auto fail = [&](std::string sentence) {
        answer.text = std::move(sentence);
        answer.failed = true;
        post(answer);
    };
    const auto& id = job.instance;
    const instances::Roots roots{context.folders.game_home(), context.folders.launcher_home()};
    const instances::ListedInstance* instance = nullptr;
    const auto listed = instances::reported(instances::list_instances(roots));
    for (const auto& entry : listed)
        if (!id.empty() && entry.id == id) instance = &entry;
    if (!instance) return fail(id + " is not an instance this launcher lists");
    const auto format = job.format == "zip" ? exports::Format::Zip : exports::Format::Mrpack;
    const auto folder = context.folders.launcher_home() / "exports";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return fail(base::lossy_text(base::path_error_text(folder, made.value())));
    instance_service::Instances service(context.folders);
    auto exported = service.export_instance({.instance = instance->id,
                                             .worlds = job.worlds,
                                             .format = format,
                                             .out = exports::export_file_path(folder, instance->name, format)});
    if (!exported) return fail(exported.error().message());
    const auto& summary = exported->summary;
    const auto linked = summary.linked > 0
                            ? i18n::translate_with(", {count} listed by their Modrinth download",
                                                   {{"count", std::to_string(summary.linked)}})
                            : std::string();
    answer.text = i18n::translate_with("Exported {file}: {count} files{linked}.",
                                       {{"file", base::lossy_text(summary.path.filename().string())},
                                        {"count", std::to_string(summary.copied)},
                                        {"linked", linked}});
    answer.path = summary.path.string();
    post(answer);
}

sm::JobMessage export_failed(const json::Value& request, std::string sentence) {
    return sm::InstanceExported{opening_of(request), std::move(sentence), std::nullopt, true};
}

}  // namespace

const Job& export_instance_job() {
    static constexpr Job job = typed_job<sm::ExportInstance, export_instance>(export_failed);
    return job;
}

}  // namespace window_jobs
