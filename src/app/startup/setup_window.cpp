#include "startup/setup_window.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "install/install.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/process.hpp"
#include "platform/threads.hpp"
#include "settings/settings.hpp"
#include "startup/startup.hpp"
#include "startup/window_backend.hpp"
#include "uninstall_aside/uninstall_aside.hpp"

namespace fs = std::filesystem;

namespace startup {
namespace {

bool refuse(window::Reply reply, void* sink, std::string_view sentence) {
    if (reply) reply(sink, sentence.data(), sentence.size());
    return false;
}

bool answer(window::Reply reply, void* sink, const json::Value& value) {
    json::Writer w;
    w.value(value);
    if (reply) reply(sink, w.str().data(), w.str().size());
    return true;
}

bool flag_at(const json::Value& request, std::string_view name) {
    const auto* field = request.find(name);
    return field && field->as_bool() && *field->as_bool();
}

json::Value setup_state(const SetupBackend& backend) {
    json::Object state;
    const auto installed = install::installed_location(backend.store);
    state.emplace_back("installed_folder",
                       installed ? json::Value(installed->install_dir.string()) : json::Value(nullptr));
    state.emplace_back("default_folder", install::default_install_dir().string());
    return json::Value(std::move(state));
}

// The record only when the file changed since the window's last look, so a
// redraw twice a second reads no more than the file's stamp.
json::Value setup_settings(const SetupBackend& backend, const json::Value& request) {
    const auto root = backend.folders.launcher_home();
    const auto stamp = settings_stamp(root);
    const auto* known = request.find("stamp");
    const bool same = known && (known->as_string() ? stamp && known->as_string()->view() == *stamp
                                                   : !stamp && known->is_null());
    json::Object out;
    out.emplace_back("stamp", stamp ? json::Value(*stamp) : json::Value(nullptr));
    if (!same) {
        auto record = json::parse(json::to_string(settings::load_settings_from(root)));
        out.emplace_back("settings", record ? std::move(*record) : json::Value(json::Object{}));
    }
    return json::Value(std::move(out));
}

// "Launch Torvane": the installed launcher as a process of its own, not
// waited for; a failure to start it changes nothing, the window quits anyway.
void launch_installed(const SetupBackend& backend) {
    const auto program = install::installed_program_path(backend.store);
    if (!program) return;
    platform::Command command;
    command.argv = {program->string()};
    command.environment = platform::inherited_environment();
    // Else a setup build's variable would open the setup window again.
    command.environment.erase("TORVANE_LAUNCHER_SETUP");
    (void)platform::start_detached(std::move(command));
}

bool call(void* program, const char* name, const char* json, std::size_t size, window::Reply reply, void* sink) {
    auto& backend = *static_cast<SetupBackend*>(program);
    const std::string_view called(name ? name : "");
    auto request = json::parse(std::string_view(json ? json : "", json ? size : 0));
    if (!request) return refuse(reply, sink, "the window sent a request that is not JSON: " + request.error().text());
    if (called == "setup-state") return answer(reply, sink, setup_state(backend));
    if (called == "setup-settings") return answer(reply, sink, setup_settings(backend, *request));
    if (called == "setup-folder") {
        json::Object out;
        out.emplace_back("folder", install::install_folder_for(fs::path(json::text_at(*request, {"chosen"}).value_or(""))).string());
        return answer(reply, sink, json::Value(std::move(out)));
    }
    if (called == "window-fault") {
        backend.fault = json::text_at(*request, {"error"}).value_or("");
        return answer(reply, sink, json::Value(json::Object{}));
    }
    if (called == "setup-launch") {
        launch_installed(backend);
        return answer(reply, sink, json::Value(json::Object{}));
    }
    return refuse(reply, sink, fmt::format("the setup window has no call named {}", called));
}

void post_message(window_jobs::PostGate& gate, json::Object message) {
    json::Writer w;
    w.value(json::Value(std::move(message)));
    (void)gate.post("setup", w.str());
}

// The job's body: progress as it comes, then one final message, as the
// window's state model reads them ({"progress": {...}}, {"done": [...]}, {"failed": "..."}).
void run_setup_job(const SetupBackend& backend, const json::Value& request, window_jobs::PostGate& gate) {
    // Its sentences in the language the window shows now (it follows settings.json).
    use_settings_language(backend.folders);
    const install::ProgressSink progress = [&gate](install::SetupStep step, float fraction) {
        json::Object report;
        report.emplace_back("step", static_cast<unsigned>(step));
        report.emplace_back("fraction", fraction);
        json::Object message;
        message.emplace_back("progress", json::Value(std::move(report)));
        post_message(gate, std::move(message));
    };
    json::Object end;
    if (flag_at(request, "uninstall")) {
        auto done = uninstall_aside::uninstall_launcher(uninstall_context(backend.store, backend.folders),
                                                        flag_at(request, "remove_data"), progress);
        if (done) {
            json::Array items;
            for (auto& item : done->items) items.push_back(json::Value(std::move(item)));
            end.emplace_back("done", json::Value(std::move(items)));
        } else {
            end.emplace_back("failed", done.error().message());
        }
    } else {
        auto installed = install::install_launcher(backend.store, fs::path(json::text_at(request, {"folder"}).value_or("")),
                                                   flag_at(request, "desktop_shortcut"), progress);
        if (installed) end.emplace_back("done", json::Value(json::Array{}));
        else end.emplace_back("failed", installed.error().message());
    }
    post_message(gate, std::move(end));
}

bool start_job(void* program, const char* name, const char* json, std::size_t size, window::Post post, void* inbox,
               window::Reply reply, void* sink) {
    auto& backend = *static_cast<SetupBackend*>(program);
    const std::string_view called(name ? name : "");
    if (called != "setup-job") return refuse(reply, sink, fmt::format("the setup window has no job named {}", called));
    auto request = json::parse(std::string_view(json ? json : "", json ? size : 0));
    if (!request) return refuse(reply, sink, "the window sent a job request that is not JSON: " + request.error().text());
    backend.gate->attach(post, inbox);
    backend.running_jobs->enter();
    try {
        platform::start_thread("setup-job", [&backend, request = std::move(*request), gate = backend.gate,
                                             running = backend.running_jobs] {
            struct CountOut {
                RunningJobs& running;
                ~CountOut() { running.leave(); }
            } count_out{*running};
            // A fault ends in the crash report; the window hears why it stopped.
            if (!platform::run_guarded("setup-job", [&] { run_setup_job(backend, request, *gate); })) {
                json::Object failed;
                failed.emplace_back("failed",
                                    std::string(i18n::translate("The setup stopped on a fault; the crash report says why.")));
                post_message(*gate, std::move(failed));
            }
        }).detach();
    } catch (...) {
        backend.running_jobs->leave();
        throw;
    }
    return true;
}

void end_posts(void* program) { static_cast<SetupBackend*>(program)->gate->close(); }

}  // namespace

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
    start.program = &backend;
    start.call = call;
    start.start_job = start_job;
    start.end_posts = end_posts;
}

}  // namespace startup
