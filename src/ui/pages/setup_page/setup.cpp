/*
 * Holds the setup window's state machine and the job that runs beside it. A "go" click yields
 * StartJob, start() opens a channel and enters Working, and run_setup_job sends its messages there
 * from the job's thread. The window calls drain() to turn those messages into phases until a final
 * one ends the job. The channel's queue is what the two threads share, and its mutex guards it;
 * Setup itself has no lock and belongs to the window's thread.
 */
#include "setup_page/setup_page.hpp"

namespace fs = std::filesystem;

namespace setup_page {
namespace {

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// picks the one for the message's type.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

std::string_view step_label(SetupStep step) {
    switch (step) {
    case SetupStep::Stopping: return "Stopping";
    case SetupStep::CopyingFiles: return "Copying files";
    case SetupStep::MakingShortcuts: return "Making shortcuts";
    case SetupStep::RegisteringWithWindows: return "Registering with Windows";
    case SetupStep::RemovingFiles: return "Removing files";
    case SetupStep::RemovingData: return "Removing the launcher's data";
    }
    // Reached only for a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new step lacks a label.
    return "";
}

void Channel::send(SetupMessage message) {
    std::lock_guard guard(lock_);
    queue_.push_back(std::move(message));
}

// Returns at once with nullopt when nothing waits. The lock is held just for the move out of the
// queue, so the window can't be held up by a long job step.
std::optional<SetupMessage> Channel::try_take() {
    std::lock_guard guard(lock_);
    if (queue_.empty()) return std::nullopt;
    SetupMessage front = std::move(queue_.front());
    queue_.pop_front();
    return front;
}

void run_setup_job(Channel& channel, const SetupOptions& options, bool uninstall, const SetupOperations& operations) {
    // The sink refers to the channel without owning it, so the channel must outlive the operation
    // that reports through it.
    ProgressSink sink = [&channel](SetupStep step, float fraction) {
        channel.send(message::Progress{step, fraction});
    };
    if (uninstall) {
        // The uninstallation runs to its end before its result is sent, so the final message
        // queues behind the progress it reported.
        channel.send(operations.uninstall(options.remove_data, sink));
        return;
    }
    auto installed = operations.install(options.install_folder, options.desktop_shortcut, sink);
    if (installed) channel.send(message::Done{});
    else channel.send(message::Failed{installed.error().message()});
}

Setup::Setup(bool uninstall, std::optional<fs::path> installed_folder, fs::path default_install_dir)
    : uninstall_(uninstall), existing_install_(installed_folder.has_value()) {
    // An existing installation's folder takes precedence over the default, so an update goes where
    // the program already is.
    options_.install_folder = installed_folder ? std::move(*installed_folder) : std::move(default_install_dir);
}

// Flips options but never the phase: StartJob leaves it to the caller to call start(). While the
// job works no id matches, so the options can't change under it.
Effect Setup::click(std::string_view id) {
    const bool ready = std::holds_alternative<phase::Ready>(phase_);
    if (ready && !uninstall_) {
        if (id == "desktop") return options_.desktop_shortcut = !options_.desktop_shortcut, Effect::Redraw;
        if (id == "change") return Effect::ChooseFolder;
        if (id == "go") return Effect::StartJob;
    }
    if (ready && uninstall_) {
        if (id == "data") return options_.remove_data = !options_.remove_data, Effect::Redraw;
        if (id == "cancel") return Effect::Quit;
        if (id == "go") return Effect::StartJob;
    }
    if (std::holds_alternative<phase::Done>(phase_) && !uninstall_ && id == "launch") return Effect::LaunchAndQuit;
    if (std::holds_alternative<phase::Failed>(phase_) && id == "close") return Effect::Quit;
    return Effect::None;
}

std::shared_ptr<Channel> Setup::start() {
    channel_ = std::make_shared<Channel>();
    // Shows a bar at 2 % at once, before the job's first progress message arrives.
    phase_ = phase::Working{uninstall_ ? SetupStep::MakingShortcuts : SetupStep::CopyingFiles, 0.02f};
    return channel_;
}

// If Progress 0.3, Progress 0.6 and Done are waiting, one call ends in the Done phase, so the
// earlier steps are never drawn. Without a running job it reports finished and takes nothing.
bool Setup::drain(bool& finished) {
    finished = false;
    if (!channel_) {
        finished = true;
        return false;
    }
    bool taken = false;
    while (auto next = channel_->try_take()) {
        taken = true;
        std::visit(Overload{
                       [&](message::Progress& p) { phase_ = phase::Working{p.step, p.fraction}; },
                       [&](message::Done& d) {
                           phase_ = phase::Done{std::move(d.not_removed)};
                           finished = true;
                       },
                       [&](message::Failed& f) {
                           phase_ = phase::Failed{std::move(f.message)};
                           finished = true;
                       },
                   },
                   *next);
        // The first final message ends the job. Anything queued after it is dropped with the
        // channel, so it can't overwrite the Done or Failed phase.
        if (finished) break;
    }
    // Letting go of the channel makes job_running() false. A job thread that holds its own shared
    // pointer can still return from send().
    if (finished) channel_.reset();
    return taken;
}

void Setup::folder_chosen(fs::path folder) {
    // A folder picked after the job has started is ignored, so the options keep naming the folder
    // the job was given.
    if (std::holds_alternative<phase::Ready>(phase_)) options_.install_folder = std::move(folder);
}

// With a redraw due in 100 ms, a request for 150 ms returns false and one for 50 ms replaces it.
// An overdue deadline also blocks later requests, so fired() must be called when the timer goes
// off.
bool RedrawSchedule::schedule(Clock::time_point now, Clock::duration after) {
    const auto deadline = now + after;
    if (pending_ && *pending_ <= deadline) return false;
    pending_ = deadline;
    return true;
}

}  // namespace setup_page
