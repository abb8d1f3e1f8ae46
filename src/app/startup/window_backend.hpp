// The back end the window module calls through its start record: each call
// takes a record's JSON text, runs the service the command line runs, and
// hands back the failure's sentence.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <thread>
#include <vector>

#include "content/image_cache.hpp"
#include "content/registry_client.hpp"
#include "json/value.hpp"
#include "native_fit/native_fit.hpp"
#include "run_context/folders.hpp"
#include "self_update/self_update.hpp"
#include "shell_messages/start_entries.hpp"
#include "shell_messages/startup_calls.hpp"
#include "tailscale/tailscale.hpp"
#include "window/window.hpp"
#include "window_jobs/play_jobs.hpp"
#include "window_jobs/wardrobe_jobs.hpp"
#include "window_jobs/window_jobs.hpp"

namespace startup {

// The window jobs still on their threads. The program's exit frees what a
// job reads (the run's folders, OpenSSL), so it waits for them to end first.
class RunningJobs {
public:
    void enter();
    void leave();
    // True once none runs; false if one still does when `bound` has passed.
    bool wait_for_none(std::chrono::milliseconds bound);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
};

// One thread made ahead, waiting for the next window job. Under load a thread
// made as a job starts first runs behind the busy cores' threads, several ms
// later (a new thread is queued after them, a woken one is not), which the
// Play click's game start waited for. A job takes the waiting thread, which
// makes the next one before running it.
class SpareThread {
public:
    // A waiting thread made for `spare`; nothing when threads cannot be made.
    static void make(const std::shared_ptr<SpareThread>& spare);
    // True when the waiting thread took `body`, to run as the thread `name`;
    // false (body kept) when none waits.
    bool hand(const std::string& name, std::function<void()>& body);
    // The waiting thread ends; none is made again.
    void close();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string name_;
    std::function<void()> body_;
    bool waiting_ = false, closed_ = false;
};

// A thread of the window module's own (`Start::start_thread`), counted in
// `running` as a job is: its code is in the module, which the program's end
// unloads, and it reads what the exit frees. Uncounted without `running`.
void start_counted_thread(std::shared_ptr<RunningJobs> running, const char* name, void (*body)(void*),
                          void* context);

// How long the program's end waits for the window's jobs still running.
inline constexpr std::chrono::milliseconds job_end_wait{5000};

// Lives as long as the window runs; `start.program` points at it. The games
// it started are waited for when it goes, so their play time is recorded.
struct WindowBackend {
    explicit WindowBackend(const run_context::Folders& run_folders,
                           std::span<const window_jobs::Job> known_jobs = window_jobs::jobs())
        : folders(run_folders), jobs(known_jobs) {}
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    const run_context::Folders& folders;
    std::vector<std::thread> games;
    // The jobs `start_job` knows; tests hand their own.
    std::span<const window_jobs::Job> jobs;
    // Counted in as each job starts and out as it ends, on its own thread.
    std::shared_ptr<RunningJobs> running_jobs = std::make_shared<RunningJobs>();
    // The thread the next job runs on; ended when the back end goes.
    std::shared_ptr<SpareThread> spare = std::make_shared<SpareThread>();
    // Where the jobs post; closed by `end_posts` and when the back end goes.
    std::shared_ptr<window_jobs::PostGate> gate = std::make_shared<window_jobs::PostGate>();
    // The launcher update the window downloaded: applied when the window
    // ends (`finish_window`), or at once with a restart ("update-launcher").
    // Shared with the jobs, which may still run as the program ends.
    std::shared_ptr<self_update::PendingUpdate> pending_update = std::make_shared<self_update::PendingUpdate>();
    // The running launcher's file, which an update replaces; tests name a stand-in.
    std::shared_ptr<self_update::LauncherPlace> place =
        std::make_shared<self_update::LauncherPlace>(self_update::LauncherPlace::of_this_process());
    // The community links the side list shows and opens; the links job
    // replaces the built-in ones with the published ones.
    std::shared_ptr<window_jobs::LinksSlot> links = std::make_shared<window_jobs::LinksSlot>();
    // Set once the shutdown steps ran: a Quit runs them before the window's
    // end, which then runs none again.
    bool finished = false;
    // The hosted servers the window started, stopped as it ends.
    std::shared_ptr<window_jobs::StartedServers> started_servers = std::make_shared<window_jobs::StartedServers>();
    // The games the window's Play started, which its Stop ends.
    std::shared_ptr<window_jobs::RunningGames> running_games = std::make_shared<window_jobs::RunningGames>();
    // The project pictures the window asked for, shared by the jobs that fetch them.
    std::shared_ptr<window_jobs::PictureRequests> pictures = std::make_shared<window_jobs::PictureRequests>();
    // The sign-ins the window's Cancel stopped, read by the sign-in jobs.
    std::shared_ptr<window_jobs::SignInCancel> sign_ins = std::make_shared<window_jobs::SignInCancel>();
    // The cosmetics service's sessions of this run, which never leave the program.
    std::shared_ptr<window_jobs::WardrobeSessions> wardrobe_sessions = std::make_shared<window_jobs::WardrobeSessions>();
    // The registry's index and ratings of this run, shared by every job of the window.
    std::shared_ptr<content::RegistrySlots> registry = std::make_shared<content::RegistrySlots>();
    // What the native fit lines learnt of the played games, kept for the window's life and shared by its
    // jobs, which may read it at once (each of its caches has its own lock).
    std::shared_ptr<native_fit::Caches> fit_caches = std::make_shared<native_fit::Caches>();
    // The players' faces of this run, read from the game files once each.
    std::shared_ptr<window_jobs::PlayerFaces> faces = std::make_shared<window_jobs::PlayerFaces>();
    // The Modrinth projects' icon addresses, read from their file once for the window's life.
    std::shared_ptr<content::ProjectIcons> project_icons =
        std::make_shared<content::ProjectIcons>(folders.launcher_home());
    // The Tailscale access token of this run, read from the credential store once.
    std::shared_ptr<tailscale::ApiTokenSlot> tailscale_token = std::make_shared<tailscale::ApiTokenSlot>();
    // The settings page asks at every frame how many telemetry items wait; the
    // outbox is listed again only when its folder's change time moved.
    struct OutboxCount {
        std::optional<std::filesystem::file_time_type> stamp;
        std::uint64_t waiting = 0;
    } outbox_count;
    // Why the launcher cannot replace itself ("managed", "location"; empty:
    // it can), found at the window's first read.
    std::optional<std::string> update_block;
    // The graphics start-up's error, when the window could not draw and no
    // child took over: the program ends in the crash report with it.
    std::optional<std::string> window_failure;
    // A part of the window's own that could not start ("window-fault", its
    // typefaces): the crash report's message as it stands, once it returned.
    std::optional<std::string> window_fault;
};

// The window could not start its scene graph: this program starts once more
// with the software renderer (the child is then the launcher), unless that
// renderer was already asked for. True when the child started.
bool relaunch_with_software_renderer(WindowBackend& backend, std::string_view error);

// The program's part of the window's shutdown, as its Quit asks or once its
// event loop ended, whichever comes first: the servers it started stopped,
// the outbox sent within its bound, then the staged launcher update handed to
// the apply-update process, which waits for this process to end (no restart).
void finish_window(WindowBackend& backend);

// What the window reads once as it opens (`call("window-state")`): the
// settings record as settings.json holds it, the installed builds, the data
// notices and whether the wardrobe and shop are offered.
shell_messages::WindowStateReply window_state(const run_context::Folders& folders);

// The lists the window reloads, as `read_lists` replies them: of each record
// the fields the pages show and the removals name.
shell_messages::WindowLists window_lists(const run_context::Folders& folders);

// The window module keeps a language of its own: the program's sentences that
// reach the window (its calls' and jobs') take the same one, the settings'
// resolved language, now and again after each save of the settings.
void use_settings_language(const run_context::Folders& folders);

void fill_window_backend(window::Start& start, WindowBackend& backend);

}  // namespace startup
