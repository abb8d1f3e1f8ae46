// The window's Play: the play service settles who plays, the build and the
// instance and starts the game from its slot; the job then relays the game's
// lines as they come and waits for its end, which adds the play time and
// runs the post-exit command. A window that goes first leaves the game
// running with the time so far recorded.
#include "window_jobs/play_jobs.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "account/file.hpp"
#include "account/players.hpp"
#include "game_builds/game_logs.hpp"
#include "game_builds/game_run_checks.hpp"
#include "game_builds/game_settings.hpp"
#include "i18n/i18n.hpp"
#include "instances/list.hpp"
#include "job_progress/job_progress.hpp"
#include "json/codec.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "play/play.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "shell_messages/instance_requests.hpp"
#include "window_jobs/browser_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// What the game's threads hand the job: its lines as they come, then its end.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    std::optional<std::string> failure;
    // The renderer's start lines decide the Vulkan fallback; the last ones suffice.
    std::deque<std::string> lines;
};
constexpr std::size_t kept_lines = 2000;

runtime_slot::ProgramSender relay(const std::shared_ptr<Watch>& watch, const Post& post) {
    return [watch, post](runtime_slot::ProgramMessage message) {
        if (message.line) {
            {
                std::lock_guard hold(watch->mutex);
                watch->lines.push_back(*message.line);
                if (watch->lines.size() > kept_lines) watch->lines.pop_front();
            }
            (void)post(sm::ConsoleLine{std::move(*message.line), sm::Source::Game});
        }
        if (message.finished) {
            std::lock_guard hold(watch->mutex);
            watch->finished = true;
            watch->failure = std::move(message.failure);
            watch->changed.notify_all();
        }
    };
}

// The game data folder and every instance's folder switch from an automatic
// choice to the fallback; one chosen by the player stays.
void fall_back_from_vulkan(const run_context::Folders& folders) {
    std::vector<std::filesystem::path> targets{folders.game_home()};
    const instances::Roots roots{folders.game_home(), folders.launcher_home()};
    for (const auto& listed : instances::reported(instances::list_instances(roots)))
        targets.push_back(listed.folder);
    game_builds::switch_graphics_api(targets, platform::graphics_fallback_api, platform::graphics_fallback_name,
                                     [](std::string_view line) {
                                         std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
                                     });
}

std::string vulkan_sentence() {
    return i18n::translate_with("Torvane's Vulkan renderer crashed while starting on this graphics card, so the game "
                                "now uses {api}. Press Play to start it again. Video Settings > Graphics API "
                                "switches back.",
                                {{"api", std::string(platform::graphics_fallback_name)}});
}

std::vector<std::string> environment_of(const play::Prepared& prepared) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : prepared.hooks) pairs.push_back(name + "=" + value);
    return pairs;
}

void play_game(const Context& context, const sm::PlayGame& asked, const Post& post) {
    play::Request wanted;
    wanted.instance = asked.instance;
    wanted.world = asked.world;
    wanted.server = asked.server;
    wanted.join = asked.join;
    wanted.version = asked.version;
    // Notices before the start (a revoked pack's, a Java download's) reach the console.
    const auto output = job_progress::launch_output_sink([&post](sm::ConsoleLine line) { return post(line); });
    // Who plays offline, or else the keychain's notice, is the line under
    // Play, not one of the game's.
    std::optional<std::string> offline, keychain;
    const play::Context play_context{.folders = context.folders,
                                     .note = [&output](std::string_view line) { output(std::string(line)); },
                                     .playing_offline =
                                         [&offline](std::string_view name) {
                                             offline = i18n::translate_with("Playing offline: {name}",
                                                                            {{"name", std::string(name)}});
                                         },
                                     .keychain_notice =
                                         [&keychain](std::string_view notice) { keychain = std::string(notice); },
                                     .progress = [&output](const base::ProgressReport& report) {
                                         output(std::string(report.text));
                                     },
                                     .registry = context.registry};
    // The instance's registry content is brought up to date first, as the
    // window does when it opens (nothing while the setting is off).
    if (asked.instance) auto_update(context, sm::ContentAutoUpdate{asked.instance}, post);
    auto prepared = play::prepare(play_context, wanted);
    if (!prepared) {
        // Told by who may play, never by the failure's words.
        const bool nobody = std::holds_alternative<account::Nobody>(
            account::active_player(account::load_accounts(context.folders)));
        (void)post(sm::GameStarted{asked.instance.value_or(""), "",
                                   nobody ? account::no_player_hint() : prepared.error().message(), nobody, {}});
        return;
    }
    auto watch = std::make_shared<Watch>();
    const auto started = std::chrono::steady_clock::now();
    // Crash reports written from two seconds before the start are this run's.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           (std::chrono::system_clock::now() - std::chrono::seconds(2)).time_since_epoch())
                           .count();
    auto running = play::start_streaming(play_context, *prepared, relay(watch, post));
    if (!running) {
        (void)post(sm::GameStarted{prepared->instance.id, prepared->instance.name, running.error().message(), false,
                                   {}});
        // The post-exit command still runs, as the command line's start does.
        play::record_end(play_context, *prepared, started);
        return;
    }
    if (context.games) context.games->add(prepared->instance.id, running->process);
    (void)post(sm::GameStarted{prepared->instance.id, prepared->instance.name, std::nullopt, false,
                               environment_of(*prepared), offline ? std::move(offline) : std::move(keychain)});

    std::unique_lock hold(watch->mutex);
    while (!watch->finished) {
        watch->changed.wait_for(hold, std::chrono::milliseconds(200));
        if (!watch->finished && context.window_gone && context.window_gone()) {
            hold.unlock();
            if (context.games) context.games->remove(running->process);
            // The game goes on without the launcher: its time so far is kept.
            play::record_end(play_context, *prepared, started, false);
            return;
        }
    }
    auto failure = watch->failure;
    const bool vulkan_lines =
        failure && !prepared->tag.empty() && game_builds::vulkan_crashed_before_first_frame(watch->lines);
    hold.unlock();
    // A crash report the game wrote in this run says what failed, whatever
    // the renderer's lines: only without one is a Vulkan start failure told.
    const auto report = failure ? game_builds::crash_report_since(prepared->instance.folder, since) : std::nullopt;
    // A game ended by the player's Stop did not crash, whatever its renderer said before.
    const bool stopped = context.games && context.games->asked_to_stop(running->process);
    const bool vulkan = vulkan_lines && !report && !stopped;
    if (context.games) context.games->remove(running->process);
    play::record_end(play_context, *prepared, started);
    sm::ProcessEnded ended{.error = std::nullopt, .source = sm::Source::Game};
    if (vulkan) {
        fall_back_from_vulkan(context.folders);
        failure = vulkan_sentence();
    } else if (failure && !stopped) {
        ended.crashed = true;
        ended.crash_summary = *failure;
        if (report) {
            ended.crash_report = report->string();
            if (const auto text = platform::read_text(*report))
                if (auto cause = game_builds::crash_report_cause(*text)) ended.crash_summary = std::move(*cause);
        }
    }
    ended.error = std::move(failure);
    (void)post(std::move(ended));
}

sm::JobMessage play_failed(const json::Value&, std::string sentence) {
    return sm::GameStarted{"", "", std::move(sentence), false, {}};
}

constexpr Job play_job = typed_job<sm::PlayGame, play_game>(play_failed);

}  // namespace

void RunningGames::add(std::string instance, std::shared_ptr<runtime_slot::SharedProcess> process) {
    std::lock_guard hold(mutex_);
    games_.emplace_back(std::move(instance), std::move(process));
}

void RunningGames::remove(const std::shared_ptr<runtime_slot::SharedProcess>& process) {
    std::lock_guard hold(mutex_);
    std::erase_if(games_, [&](const auto& game) { return game.second == process; });
    std::erase(stopping_, process);
}

bool RunningGames::asked_to_stop(const std::shared_ptr<runtime_slot::SharedProcess>& process) {
    std::lock_guard hold(mutex_);
    return std::ranges::find(stopping_, process) != stopping_.end();
}

bool RunningGames::stop(std::string_view instance, std::chrono::milliseconds grace) {
    std::vector<std::shared_ptr<runtime_slot::SharedProcess>> stopped;
    {
        std::lock_guard hold(mutex_);
        for (const auto& [id, process] : games_)
            if (instance.empty() || id == instance) stopped.push_back(process);
        stopping_.insert(stopping_.end(), stopped.begin(), stopped.end());
    }
    for (const auto& process : stopped) {
        process->ask_to_end();
        // A game that has not ended in time is killed (a reaped one is left
        // alone); its end still reaches the play job.
        platform::start_thread("game stop", [process, grace] {
            std::this_thread::sleep_for(grace);
            process->stop();
        }).detach();
    }
    return !stopped.empty();
}

std::span<const Job> play_jobs() {
    static const Job table[] = {play_job};
    return table;
}

base::Result<sm::GameStopped> stop_game(const Context& context, const sm::StopGame& request) {
    return sm::GameStopped{context.games && context.games->stop(request.instance)};
}

}  // namespace window_jobs
