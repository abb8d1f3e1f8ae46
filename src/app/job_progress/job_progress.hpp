// The progress sinks a window job hands to a long back-end operation. Each
// call turns into at most one message for the window; a send that fails
// because the window is gone is dropped, and the job goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/progress.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/server_message.hpp"

namespace job_progress {

// Delivers one message; false once the window's end of the channel is gone.
template <class M>
using Send = std::function<bool(M)>;

// 100 x fraction in single precision, truncated toward zero; NaN is 0 and
// the ends of the 32-bit range saturate.
std::int32_t whole_percent(float fraction);

// The three install sinks of one job. They share the last whole percent
// told, so switching between them inside the job never repeats a percent.
class InstallSinks {
public:
    InstallSinks(Send<shell_messages::InstallProgress> send, std::string title)
        : send_(std::move(send)), title_(std::move(title)) {}

    // A fraction of the item fixed at the start (its title).
    void fraction(float fraction);
    // A step's text and its fraction.
    void step(std::string_view text, float fraction);
    // A step that is done: told once, at 1.0.
    void text(std::string text);
    // A report of the back end: a step, the title's fraction when it has no
    // text, or a finished step when it has no fraction.
    void operator()(const base::ProgressReport& report);

private:
    void told(std::string_view text, float fraction);

    Send<shell_messages::InstallProgress> send_;
    std::string title_;
    std::int32_t last_percent_ = -1;
};

// "{i + 1} of {n}: {text}" at (i + fraction) / n; every call is told.
shell_messages::InstallProgress batch_step(std::uint64_t i, std::uint64_t n, std::string_view text, float fraction);

using LineSink = std::function<void(std::string line)>;
// A game start's output lines (source 1) and a preparation's (source 0).
LineSink launch_output_sink(Send<shell_messages::ConsoleLine> send);
LineSink prepare_output_sink(Send<shell_messages::ConsoleLine> send);
LineSink server_progress_sink(Send<shell_messages::ServerMsg::Output> send);

// The stage an account's sign-in work is at, for that account's job.
std::function<void(shared_enums::SignInPhase step)> account_step_sink(Send<shell_messages::AccountCheckStep> send,
                                                         std::string account, std::uint64_t generation);

}  // namespace job_progress
