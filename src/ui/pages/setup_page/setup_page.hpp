// The setup window's state: its phases, the options, the job's messages and
// what the panel shows, as plain data that a window binds to.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "install/install.hpp"

namespace setup_page {

using install::SetupStep;
std::string_view step_label(SetupStep step);

struct SetupOptions {
    std::filesystem::path install_folder;
    bool desktop_shortcut = true;
    bool remove_data = false;
};

namespace phase {
struct Ready {};
struct Working {
    SetupStep step;
    float fraction;
};
struct Done {
    std::vector<std::string> not_removed;
};
struct Failed {
    std::string message;
};
}  // namespace phase
using SetupPhase = std::variant<phase::Ready, phase::Working, phase::Done, phase::Failed>;

namespace message {
struct Done {
    std::vector<std::string> not_removed;
};
struct Failed {
    std::string message;
};
struct Progress {
    SetupStep step;
    float fraction;
};
}  // namespace message
using SetupMessage = std::variant<message::Done, message::Failed, message::Progress>;

// An unbounded channel: the job sends, the window takes without waiting.
class Channel {
public:
    void send(SetupMessage message);
    std::optional<SetupMessage> try_take();

private:
    std::mutex lock_;
    std::deque<SetupMessage> queue_;
};
using install::ProgressSink;

// The operations the job runs; the installation and uninstallation supply them.
struct SetupOperations {
    // The installed program, or the failure's sentence.
    std::function<base::Result<std::filesystem::path>(const std::filesystem::path& folder, bool desktop_shortcut,
                                                          const ProgressSink&)>
        install;
    // The final message (Done with what stayed, or Failed).
    std::function<SetupMessage(bool remove_data, const ProgressSink&)> uninstall;
};
// The job's body on its own thread: progress and one final message to `channel`.
void run_setup_job(Channel& channel, const SetupOptions& options, bool uninstall, const SetupOperations& operations);

// ---- What the panel shows ----

enum class Style : std::uint8_t { NightDisplay, NightTitle, NightUi, NightCaption, Micro };
enum class Colour : std::uint8_t { Text, Secondary, Faint, Warning, Danger };
enum class ElementKind : std::uint8_t { Text, Button, AccentButton, Switch, Progress };

struct Element {
    ElementKind kind = ElementKind::Text;
    std::string id;      // element id of buttons and switches
    std::string text;    // source text, translated by the window (paths and messages are not)
    std::string detail;  // a switch row's detail
    Style style = Style::NightUi;
    Colour colour = Colour::Text;
    bool on = false;        // a switch's state
    float fraction = 0;     // a progress bar's
    bool translate = true;  // false for paths, messages and not-removed items
    bool operator==(const Element&) const = default;
};

struct PanelView {
    std::string title;  // "Torvane"
    std::vector<Element> content;
};

// What a click asks of the window after the state has changed.
enum class Effect : std::uint8_t { None, Redraw, StartJob, ChooseFolder, Quit, LaunchAndQuit };

// The window's state record without the window.
class Setup {
public:
    // `installed_folder`: the registered installation's folder when its program is present.
    Setup(bool uninstall, std::optional<std::filesystem::path> installed_folder,
          std::filesystem::path default_install_dir);

    bool uninstall() const { return uninstall_; }
    bool existing_install() const { return existing_install_; }
    const SetupOptions& options() const { return options_; }
    const SetupPhase& phase() const { return phase_; }
    bool job_running() const { return channel_ != nullptr; }

    // Clicking an element by id: switches flip their option; buttons give their effect.
    Effect click(std::string_view id);
    // The "go" button's work: a new channel, the first Working phase, and the
    // channel for the job (which the caller hands to a new thread with a copy of the options).
    std::shared_ptr<Channel> start();
    // Takes every waiting message in order. Returns whether anything was taken
    // (a redraw is due); `finished` tells the loop to stop.
    bool drain(bool& finished);
    // The installation folder the installation's folder rule made of the
    // player's pick; the options change only before the job starts.
    void folder_chosen(std::filesystem::path folder);

    PanelView view() const;

private:
    bool uninstall_;
    bool existing_install_;
    SetupOptions options_;
    SetupPhase phase_ = phase::Ready{};
    std::shared_ptr<Channel> channel_;
};

// The earliest redraw already asked for: a later request is dropped, an
// earlier one replaces it.
class RedrawSchedule {
public:
    using Clock = std::chrono::steady_clock;
    // Whether a new timer must start (replacing the pending one).
    bool schedule(Clock::time_point now, Clock::duration after);
    // The timer fired: the pending redraw is done.
    void fired() { pending_.reset(); }
    std::optional<Clock::time_point> pending() const { return pending_; }

private:
    std::optional<Clock::time_point> pending_;
};

}  // namespace setup_page
