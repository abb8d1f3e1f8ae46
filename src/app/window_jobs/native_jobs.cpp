/*
 * Decides whether a native build may start and runs one, as two separate jobs that keep no state
 * between them here. The first asks for a decision and posts it in a single message: the refusal,
 * the log error, the instance, the base and the profile as a plain number. The second turns its
 * request into a build ask, posts each progress step as text, and ends with one NativeDone holding
 * either the built tag or the error's text.
 */
#include "window_jobs/native_jobs.hpp"

#include "i18n/i18n.hpp"
#include "native_build/instance_build.hpp"
#include "settings/settings.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// Short: decides whether a build starts, before the window shows one.
void native_start_job(const Context& context, const sm::NativeBuildStart& ask, const Post& post) {
    auto start = native_build::start_window_build(context.folders, ask.base,
                                                  std::string(i18n::translate("Install Torvane first.")));
    (void)post(sm::NativeStartDecided{std::move(start.refusal), std::move(start.log_error), std::move(start.instance),
                                      std::move(start.base), static_cast<std::uint8_t>(start.profile)});
}

void native_build_job(const Context& context, const sm::NativeBuild& ask, const Post& post) {
    // The profile arrives as an optional number and is cast only when it is no higher than
    // Release; a missing or higher number takes the profile from the settings instead. This relies
    // on Release being the highest enumerator: one added after it would be treated as unknown here
    // until the bound moves.
    const auto profile = ask.profile && *ask.profile <= static_cast<std::uint8_t>(shared_enums::Profile::Release)
                             ? static_cast<shared_enums::Profile>(*ask.profile)
                             : settings::load_settings(context.folders).effective_native_profile();
    native_build::NativeBuildAsk build{.folder = std::nullopt,
                                       .server_output = std::nullopt,
                                       .instance = ask.instance,
                                       .version = ask.base,
                                       .update = false,
                                       .allow_version_mismatch = ask.allow_version_mismatch,
                                       .ignore_pins = ask.ignore_pins,
                                       .profile = profile};
    // A step the window is gone for is dropped; the build goes on to its end.
    const native_build::NativeBuildServices services{
        context.folders, nullptr,
        [&post](const native_mods::BuildProgress& step) { (void)post(sm::NativeProgress{step.text()}); }};
    auto built = native_build::build_natively(build, services);
    if (built) {
        (void)post(sm::NativeDone{std::move(built->tag), std::nullopt, std::move(built->instance)});
        return;
    }
    (void)post(sm::NativeDone{std::nullopt, built.error().message(), ask.instance.value_or("")});
}

// The request is not read again, so this end names no instance, unlike a build error reported by
// the job itself, which repeats the one asked for.
sm::JobMessage native_failed(const json::Value&, std::string sentence) {
    return sm::NativeDone{std::nullopt, std::move(sentence), {}};
}

sm::JobMessage native_start_failed(const json::Value&, std::string sentence) {
    return sm::NativeStartDecided{std::move(sentence), std::nullopt, {}, {}, 0};
}

const Job table[] = {typed_job<sm::NativeBuildStart, native_start_job>(native_start_failed),
                     typed_job<sm::NativeBuild, native_build_job>(native_failed)};

}  // namespace

std::span<const Job> native_jobs() { return table; }

}  // namespace window_jobs
