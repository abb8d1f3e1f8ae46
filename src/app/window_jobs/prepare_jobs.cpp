// The preparation runs on the job's thread; a watcher beside it sends the
// step and the Mojang download's figures whenever they change, so the page's
// bar and time left follow the download without a line per file.
#include "window_jobs/prepare_jobs.hpp"

#include <atomic>
#include <condition_variable>
#include <thread>

#include "build_service/build_service.hpp"
#include "content/version_labels.hpp"
#include "game_builds/prepared.hpp"
#include "http_agent/http_agent.hpp"
#include "job_progress/job_progress.hpp"
#include "mojang/mojang.hpp"
#include "native_status/native_status.hpp"
#include "platform/threads.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "settings/settings.hpp"
#include "shell_messages/version_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

sm::PrepareStatus status_now() {
    // The preparer's stage numbers are the phase's.
    sm::PrepareStatus status{static_cast<sm::PreparePhase>(game_builds::current_prepare_stage()), 0, 0};
    if (const auto figures = mojang::mojang_download_progress()) std::tie(status.done, status.total) = *figures;
    return status;
}

// Sends the status each time it changes, until the preparation ends.
class StatusWatch {
public:
    explicit StatusWatch(const Post& post) : post_(post) {
        thread_ = platform::start_thread("prepare status", [this] { watch(); });
    }
    StatusWatch(const StatusWatch&) = delete;
    StatusWatch& operator=(const StatusWatch&) = delete;
    // Sends the status at once when it changed, ahead of what follows on this thread.
    void now() {
        std::lock_guard hold(mutex_);
        send_changed();
    }
    ~StatusWatch() {
        {
            std::lock_guard hold(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    // False once the window is gone.
    bool send_changed() {
        const auto now = status_now();
        if (!sent_ || now.phase != sent_->phase || now.done != sent_->done || now.total != sent_->total) {
            if (!post_(now)) return false;
            sent_ = now;
        }
        return true;
    }
    void watch() {
        std::unique_lock hold(mutex_);
        while (!ended_) {
            if (!send_changed()) return;
            changed_.wait_for(hold, std::chrono::milliseconds(250));
        }
    }
    Post post_;
    std::optional<sm::PrepareStatus> sent_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
    std::thread thread_;
};

// The build's own tool run from its slot, its lines relayed, to its end.
base::Result<void> run_tool_streaming(const Context& context, run_context::ChildCommand tool, const Post& post) {
    struct End {
        std::mutex mutex;
        std::condition_variable changed;
        bool finished = false;
        std::optional<std::string> failure;
    };
    auto end = std::make_shared<End>();
    auto sender = [end, post](runtime_slot::ProgramMessage message) {
        if (message.line) (void)post(sm::ConsoleLine{std::move(*message.line), sm::Source::Preparation});
        if (message.finished) {
            std::lock_guard hold(end->mutex);
            end->finished = true;
            end->failure = std::move(message.failure);
            end->changed.notify_all();
        }
    };
    runtime_slot::RunOptions options;
    options.launcher_home = context.folders.launcher_home();
    TORVANE_TRY_ASSIGN(auto running, runtime_slot::run_program_streaming(false, std::move(tool), sender, options));
    std::unique_lock hold(end->mutex);
    while (!end->finished) {
        end->changed.wait_for(hold, std::chrono::milliseconds(200));
        // A window that went leaves no one to show the lines: the tool is ended.
        if (!end->finished && context.window_gone && context.window_gone()) {
            hold.unlock();
            running.process->stop();
            hold.lock();
        }
    }
    if (end->failure) return base::fail(*end->failure);
    return {};
}

void prepare_version(const Context& context, const sm::PrepareVersion& asked, const Post& post) {
    http_agent::Session session([&folders = context.folders] { return settings::load_settings(folders).proxy; });
    const auto output = job_progress::prepare_output_sink([&post](sm::ConsoleLine line) { return post(line); });
    const auto line = [&output](std::string_view text) { output(std::string(text)); };
    std::optional<std::string> failure;
    {
        StatusWatch watch(post);
        const build_service::PrepareSinks sinks{
            .steps = line,
            .lines = line,
            .run_tool = [&](run_context::ChildCommand tool) { return run_tool_streaming(context, std::move(tool), post); },
            .preparing =
                [&watch] {
                    game_builds::set_prepare_stage(3);
                    watch.now();
                }};
        auto prepared = build_service::prepare(context.folders, {asked.version, std::nullopt, asked.download}, session, sinks);
        if (!prepared) failure = prepared.error().message();
    }
    (void)post(sm::ProcessEnded{std::move(failure), sm::Source::Preparation});
}

sm::JobMessage prepare_failed(const json::Value&, std::string sentence) {
    return sm::ProcessEnded{std::move(sentence), sm::Source::Preparation};
}

constexpr Job prepare_job = typed_job<sm::PrepareVersion, prepare_version>(prepare_failed);

}  // namespace

std::span<const Job> prepare_jobs() {
    static const Job table[] = {prepare_job};
    return table;
}

base::Result<sm::VersionReadinessReply> version_readiness(const Context& context, const sm::VersionReadiness& asked) {
    sm::VersionReadinessReply answer;
    answer.prepared = game_builds::version_resources_state(context.folders, asked.version);
    answer.sounds = !answer.prepared || game_builds::game_resources_prepared(context.folders, asked.version);
    answer.pin = game_builds::version_minecraft_pin(context.folders, asked.version);
    // Where the window finds the block and item textures it shows as icons.
    if (answer.prepared) answer.resources = context.folders.prepared_resources(asked.version).string();
    if (auto native = content::native_build_info(context.folders, asked.version))
        answer.native_build = native_status::game_build_label(native->base);
    return answer;
}

}  // namespace window_jobs
