#include "window_jobs/native_jobs.hpp"

#include <variant>

#include "i18n/i18n.hpp"
#include "native_build/instance_build.hpp"
#include "settings/settings.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

void native_build_job(const Context& context, const json::Value& request, const Post& post) {
    const auto ask = request_of<sm::NativeBuild>(request);
    native_build::NativeBuildAsk build{.folder = std::nullopt,
                                       .server_output = std::nullopt,
                                       .instance = ask.instance,
                                       .version = ask.base,
                                       .update = false,
                                       .allow_version_mismatch = ask.allow_version_mismatch,
                                       .ignore_pins = ask.ignore_pins,
                                       .profile = settings::load_settings(context.folders).effective_native_profile(),
                                       .no_base = std::string(i18n::translate("Install Torvane first.")),
                                       .log_refusal = true,
                                       .installed_choice_only = true};
    // A step the window is gone for is dropped; the build goes on to its end.
    bool left_out = false;
    const native_build::NativeBuildServices services{
        context.folders, nullptr, [&post, &left_out](const native_mods::BuildProgress& step) {
            left_out = left_out || std::holds_alternative<native_mods::LeftOut>(step.value);
            (void)post(sm::NativeProgress{step.text()});
        }};
    auto built = native_build::build_natively(build, services);
    if (built) {
        (void)post(sm::NativeDone{std::move(built->tag), std::nullopt, std::move(built->instance)});
        return;
    }
    // A refusal for the mods' game versions opens the window's "build anyway"
    // dialog; after mods were left out it reads as any other failure.
    const bool mismatch = built.error().kind() == base::ErrorKind::VersionMismatch && !left_out;
    (void)post(sm::NativeDone{std::nullopt, built.error().message(), ask.instance.value_or(""), mismatch});
}

sm::JobMessage native_failed(const json::Value&, std::string sentence) {
    return sm::NativeDone{std::nullopt, std::move(sentence), {}};
}

const Job table[] = {{"native-build", native_build_job, native_failed}};

}  // namespace

std::span<const Job> native_jobs() { return table; }

}  // namespace window_jobs
