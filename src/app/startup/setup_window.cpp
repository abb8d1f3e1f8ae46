/*
 * Serves the setup window, which reaches this code through plain function pointers that
 * fill_setup_backend installs. Short requests go through call, which finds a handler by name in
 * setup_calls and replies at once. Installing or uninstalling goes through start_job, which
 * replies only when it refuses; progress and the outcome are posted as messages from a detached
 * thread. Both paths share one SetupBackend, passed as an untyped pointer, whose gate carries the
 * posts and whose running_jobs counts the jobs in flight.
 */
#include "startup/setup_window.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "install/install.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/process.hpp"
#include "platform/threads.hpp"
#include "settings/settings.hpp"
#include "shell_messages/setup_calls.hpp"
#include "startup/own_call.hpp"
#include "startup/startup.hpp"
#include "startup/window_backend.hpp"
#include "telemetry/telemetry.hpp"
#include "uninstall_aside/uninstall_aside.hpp"

namespace fs = std::filesystem;

namespace startup {
namespace {

// The false result marks the reply as a plain sentence, where answer_with's true marks it as JSON.
// Without a reply function the result alone reaches the window.
bool refuse(window::Reply reply, void* sink, std::string_view sentence) {
    if (reply) reply(sink, sentence.data(), sentence.size());
    return false;
}

bool answer_with(window::Reply reply, void* sink, const json::Value& value) {
    json::Writer w;
    w.value(value);
    if (reply) reply(sink, w.str().data(), w.str().size());
    return true;
}

namespace sm = shell_messages;

base::Result<sm::SetupStateReply> setup_state(SetupBackend& backend, const sm::SetupState&) {
    sm::SetupStateReply state;
    // With no installation found, installed_folder stays unset, and the window has just the
    // default to go by.
    if (const auto installed = install::installed_location(backend.store))
        state.installed_folder = installed->install_dir.string();
    state.default_folder = install::default_install_dir().string();
    return state;
}

// The record only when the file changed since the window's last look, so a
// redraw twice a second reads no more than the file's stamp.
base::Result<sm::SetupSettingsReply> setup_settings(SetupBackend& backend, const sm::SetupSettings& request) {
    const auto root = backend.folders.launcher_home();
    sm::SetupSettingsReply out;
    // Taken before the file is loaded: if settings.json changes in between, the reply pairs newer
    // settings with an older stamp, and the next look loads them again. The other order could hide
    // that change.
    out.stamp = settings_stamp(root);
    if (request.stamp != out.stamp) {
        out.settings = json::to_value(settings::load_settings_from(root));
    }
    return out;
}

base::Result<sm::SetupFolderReply> setup_folder(SetupBackend&, const sm::SetupFolder& request) {
    return sm::SetupFolderReply{install::install_folder_for(fs::path(request.chosen)).string()};
}

base::Result<sm::Done> window_fault(SetupBackend& backend, const sm::WindowFault& request) {
    // A fault reported without a text is still recorded, as an empty string.
    backend.fault = request.error.value_or("");
    return sm::Done{};
}

// "Launch Torvane": the installed launcher as a process of its own, not
// waited for; a failure to start it changes nothing, the window quits anyway.
void launch_installed(const SetupBackend& backend) {
    const auto program = install::installed_program_path(backend.store);
    if (!program) return;
    platform::Command command;
    command.argv = {program->string()};
    // Copied in full because one variable has to be removed from it before the start.
    command.environment = platform::inherited_environment();
    // Else a setup build's variable would open the setup window again.
    command.environment.erase("TORVANE_LAUNCHER_SETUP");
    (void)platform::start_detached(std::move(command));
}

base::Result<sm::Done> setup_launch(SetupBackend& backend, const sm::SetupLaunch&) {
    launch_installed(backend);
    return sm::Done{};
}

template <class Request, auto Handler, bool lenient = false>
constexpr auto setup_call = answered<SetupBackend, Request, Handler, lenient>;

// A new call needs its record, a handler and a row here. Only WindowFault is lenient: JSON that
// doesn't fit its record still gets the fault recorded, but text that isn't JSON is refused in
// call before any row is tried.
constexpr OwnCall<SetupBackend> setup_calls[] = {
    {sm::SetupState::call, setup_call<sm::SetupState, setup_state>},
    {sm::SetupSettings::call, setup_call<sm::SetupSettings, setup_settings>},
    {sm::SetupFolder::call, setup_call<sm::SetupFolder, setup_folder>},
    {sm::WindowFault::call, setup_call<sm::WindowFault, window_fault, true>},
    {sm::SetupLaunch::call, setup_call<sm::SetupLaunch, setup_launch>},
};

bool call(void* program, const char* name, const char* json, std::size_t size, window::Reply reply, void* sink) {
    auto& backend = *static_cast<SetupBackend*>(program);
    const std::string_view called(name ? name : "");
    // The size counts only when there is a pointer to go with it.
    const std::string_view text(json ? json : "", json ? size : 0);
    // Every call's request is JSON, even one whose record has no fields.
    if (auto request = json::parse(text); !request)
        return refuse(reply, sink, "the window sent a request that is not JSON: " + request.error().text());
    for (const auto& own : setup_calls) {
        if (own.name != called) continue;
        auto answer = own.run(backend, text);
        if (!answer) return refuse(reply, sink, answer.error().message());
        return answer_with(reply, sink, *answer);
    }
    return refuse(reply, sink, fmt::format("the setup window has no call named {}", called));
}

void post_message(window_jobs::PostGate& gate, const sm::SetupJobMessage& message) {
    (void)gate.post("setup", json::to_string(message));
}

// The job's body: progress as it comes, then one final message.
void run_setup_job(const SetupBackend& backend, const sm::SetupJob& request, window_jobs::PostGate& gate) {
    // Its sentences in the language the window shows now (it follows settings.json).
    use_settings_language(backend.folders);
    // The step travels as its enum's number, so the window and install::SetupStep must agree on
    // the values.
    const install::ProgressSink progress = [&gate](install::SetupStep step, float fraction) {
        post_message(gate, {.progress = sm::SetupProgress{static_cast<unsigned>(step), fraction}});
    };
    // Exactly one of done and failed is set below, and the window tells the outcome by which one
    // it is.
    sm::SetupJobMessage end;
    if (request.uninstall) {
        // The context's lock_data callback gives up this process's shared data lock before trying
        // for the exclusive one; otherwise the removal would wait on its own process.
        auto done = uninstall_aside::uninstall_launcher(uninstall_context(backend.store, backend.folders),
                                                        request.remove_data, progress);
        if (done) end.done = std::move(done->items);
        else end.failed = done.error().message();
    } else {
        auto installed = install::install_launcher(backend.store, fs::path(request.folder), request.desktop_shortcut,
                                                   progress);
        // An install has no items to report, so an empty list stands for success.
        if (installed) end.done = std::vector<std::string>{};
        else end.failed = installed.error().message();
    }
    post_message(gate, end);
}

// True means only that the job was started. Name and request are checked first, so a refused job
// touches neither the gate nor the count.
bool start_job(void* program, const char* name, const char* json, std::size_t size, window::Post post, void* inbox,
               window::Reply reply, void* sink) {
    auto& backend = *static_cast<SetupBackend*>(program);
    const std::string_view called(name ? name : "");
    if (called != sm::SetupJob::job)
        return refuse(reply, sink, fmt::format("the setup window has no job named {}", called));
    auto value = json::parse(std::string_view(json ? json : "", json ? size : 0));
    if (!value) return refuse(reply, sink, "the window sent a job request that is not JSON: " + value.error().text());
    auto request = json::from_value<sm::SetupJob>(std::move(*value));
    if (!request) return refuse(reply, sink, "the window's request does not read: " + request.error().text());
    // Attached before the thread exists, so that the job's first progress message already has its
    // inbox.
    backend.gate->attach(post, inbox);
    // Counted here and not in the thread, so there is no moment when a started job is missing from
    // the count.
    backend.running_jobs->enter();
    try {
        // The thread is detached and keeps a reference to backend, which must therefore outlive
        // the job; gate and running are captured as copies of the backend's pointers.
        platform::start_thread("setup-job", [&backend, request = std::move(*request), gate = backend.gate,
                                             running = backend.running_jobs] {
            struct CountOut {
                RunningJobs& running;
                // Runs as the thread's body ends, by whatever way, and after the fault message
                // below is posted, so the count drops only once the job has nothing more to send.
                ~CountOut() { running.leave(); }
            } count_out{*running};
            // A fault ends in the crash report; the window hears why it stopped.
            if (!platform::run_guarded("setup-job", [&] { run_setup_job(backend, request, *gate); })) {
                const std::string why(i18n::translate("The setup stopped on a fault; the crash report says why."));
                post_message(*gate, {.failed = why});
            }
        }).detach();
    } catch (...) {
        // No thread started, so no CountOut will take back the enter above.
        backend.running_jobs->leave();
        throw;
    }
    return true;
}

void end_posts(void* program) { static_cast<SetupBackend*>(program)->gate->close(); }

}  // namespace

// Size and modification time joined, so 512 bytes at tick 1700 gives "512:1700"; an edit within
// the same tick still shows if it changes the length. No stamp results when either can't be read,
// as with a missing file.
std::optional<std::string> settings_stamp(const fs::path& launcher_root) {
    std::error_code ec;
    const auto file = launcher_root / "settings.json";
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return fmt::format("{}:{}", size, time.time_since_epoch().count());
}

void fill_setup_backend(window::Start& start, SetupBackend& backend) {
    // Only the address is kept, so backend must live as long as the window can call back.
    start.program = &backend;
    start.call = call;
    start.start_job = start_job;
    start.end_posts = end_posts;
    start.shutdown = [](void* program) {
        auto& setup = *static_cast<SetupBackend*>(program);
        // Shutdown may be called more than once; the first call sets the flag, and later ones
        // return without sending the outbox again.
        if (std::exchange(setup.finished, true)) return;
        telemetry::send_outbox_at_exit(
            telemetry::process_context(setup.folders.game_home(), setup.folders.launcher_home()));
    };
}

}  // namespace startup
