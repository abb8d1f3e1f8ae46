/*
 * Turns the progress calls of long operations into messages for the window. Install progress is
 * thinned to changes of whole percent through one remembered value, while batch steps, console
 * lines, server output and sign-in steps become one message per call. The result of each send is
 * ignored, so a closed window doesn't stop the job.
 */
#include "job_progress/job_progress.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace job_progress {

namespace sm = shell_messages;

std::int32_t whole_percent(float fraction) {
    const float scaled = fraction * 100.0F;
    if (std::isnan(scaled)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly, unlike the largest 32-bit
    // integer. Converting a value outside the range would be undefined, so both ends are caught
    // first.
    if (scaled >= 2147483648.0F) return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483648.0F) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

namespace {

// The tabs that set a step under another on the command line; the window's
// line shows the step alone.
std::string_view untabbed(std::string_view text) {
    while (text.starts_with('\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

void InstallSinks::told(std::string_view text, float fraction) {
    const auto percent = whole_percent(fraction);
    // Only the percent counts, not the text: 0.421 and 0.429 are both 42, so the second is dropped
    // even for another step.
    const auto old = std::exchange(last_percent_, percent);
    // However often the operation reports, one message per change of whole percent.
    if (percent == old) return;
    (void)send_(sm::InstallProgress{std::string(untabbed(text)), fraction});
}

void InstallSinks::fraction(float fraction) { told(title_, fraction); }

void InstallSinks::step(std::string_view text, float fraction) { told(text, fraction); }

void InstallSinks::text(std::string text) {
    // A finished step counts as 100, so it is silent right after a step told at 1.0, and a later
    // lower percent makes room for it again.
    if (std::exchange(last_percent_, 100) == 100) return;
    (void)send_(sm::InstallProgress{std::move(text), 1.0F});
}

void InstallSinks::operator()(const base::ProgressReport& report) {
    // The missing fraction is tested first, since the two branches below read its value.
    if (!report.fraction) return text(std::string(report.text));
    if (report.text.empty()) return fraction(*report.fraction);
    step(report.text, *report.fraction);
}

// For i = 1, n = 4 and a fraction of 0.5 the text starts "2 of 4: " and the overall fraction is
// 1.5 / 4 = 0.375. The count n must be at least 1.
sm::InstallProgress batch_step(std::uint64_t i, std::uint64_t n, std::string_view text, float fraction) {
    return {fmt::format("{} of {}: {}", i + 1, n, untabbed(text)),
            (static_cast<float>(i) + fraction) / static_cast<float>(n)};
}

namespace {

LineSink console_sink(Send<sm::ConsoleLine> send, sm::Source source) {
    return [send = std::move(send), source](std::string line) { (void)send(sm::ConsoleLine{std::move(line), source}); };
}

}  // namespace

LineSink launch_output_sink(Send<sm::ConsoleLine> send) { return console_sink(std::move(send), sm::Source::Game); }
LineSink prepare_output_sink(Send<sm::ConsoleLine> send) { return console_sink(std::move(send), sm::Source::Preparation); }

LineSink server_progress_sink(Send<sm::ServerMsg::Output> send) {
    return [send = std::move(send)](std::string line) { (void)send(sm::ServerMsg::Output{std::move(line)}); };
}

std::function<void(shared_enums::SignInPhase)> account_step_sink(Send<sm::AccountCheckStep> send, std::string account,
                                                                 std::uint64_t generation) {
    // The account is copied into each message, not moved, because the sink is called once per
    // phase and needs it again.
    return [send = std::move(send), account = std::move(account), generation](shared_enums::SignInPhase step) {
        (void)send(sm::AccountCheckStep{account, generation, step});
    };
}

}  // namespace job_progress
