/*
 * Drives a benchmark start as a small state machine and writes its result as JSON. Each step
 * checks the time passed, moves the phase on and returns what the window does next. Frame times
 * come from the session, whose list only grows, so remembered indexes can mark the scrolling part.
 * Script and session need clocks that agree, since their instants are subtracted.
 */
#include "perf/script.hpp"

#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"

namespace perf {
namespace {

// Cut to whole seconds: 3.9 s counts as 3 and is under 4, 4.0 s is not.
bool under(std::chrono::steady_clock::duration span, std::chrono::seconds whole) {
    return std::chrono::duration_cast<std::chrono::seconds>(span) < whole;
}

}  // namespace

BenchScript::BenchScript(std::filesystem::path path, Clocks clocks, Readings readings)
    : path_(std::move(path)), clocks_(std::move(clocks)), readings_(std::move(readings)) {}

BenchAction BenchScript::step(const PerfSession& session) {
    using Code = BenchAction::Code;
    if (!session.first_frame()) return {};
    const auto now = clocks_.now();
    if (!started_) started_ = now;
    if (under(now - *started_, std::chrono::seconds(4))) return {Code::NextPage, ++switches_};
    const auto n = session.frame_ms().size();
    if (phase_ == BenchPhase::Pages) {
        scroll_start_ = now;
        scroll_from_ = n;
        phase_ = BenchPhase::Scrolling;
        return {Code::ScrollPage, 0};
    }
    if (phase_ == BenchPhase::Scrolling) {
        if (under(now - scroll_start_, std::chrono::seconds(3))) return {};
        phase_ = BenchPhase::Idle;
        // No return here: the same step goes on to take the first CPU reading, so the idle time
        // begins as scrolling ends.
        scroll_to_ = n;
    }
    if (!cpu_start_) {
        cpu_start_ = now;
        cpu_start_seconds_ = (readings_.cpu_seconds ? readings_.cpu_seconds() : std::nullopt).value_or(0);
        return {};
    }
    if (under(now - *cpu_start_, std::chrono::seconds(3))) return {};
    // Written whole: the benchmark command reads either nothing or all of it.
    (void)platform::write_atomically(path_, measurement(session, now));
    return {Code::Finish, 0};
}

std::string BenchScript::measurement(const PerfSession& session, Instant now) const {
    const auto& frames = session.frame_ms();
    const auto cpu = readings_.cpu_seconds ? readings_.cpu_seconds() : std::nullopt;
    // At least 3, because step waits that long, so the division below is never by zero. 0.06 CPU
    // seconds over 3 s give 2 percent.
    const double idle_seconds = milliseconds(now - *cpu_start_) / 1000;
    const auto rss = readings_.rss_bytes ? readings_.rss_bytes() : std::nullopt;
    const auto since_first = std::chrono::duration_cast<std::chrono::nanoseconds>(now - *session.first_frame());
    // The session knows the first frame only as an instant of now(), so its age is taken off the
    // wall time: 1000000 ms less 10200 ms gives 989800.
    const double first_frame_ms = std::max(0.0, epoch_milliseconds(clocks_.wall()) - milliseconds(since_first));

    json::Writer w;
    w.begin_object();
    w.key("first_frame_epoch_ms");
    w.f64(first_frame_ms);
    w.key("ui_ms");
    w.begin_array();
    // All frames go in here, those of the scrolling part too.
    for (const float f : frames) w.f64(static_cast<double>(f));
    w.end_array();
    w.key("scroll_ms");
    w.begin_array();
    for (auto i = scroll_from_; i < scroll_to_ && i < frames.size(); ++i) w.f64(static_cast<double>(frames[i]));
    w.end_array();
    w.key("rss_mb");
    if (rss)
        w.f64(static_cast<double>(*rss) / 1048576);
    else
        w.null();
    w.key("cpu_idle_pct");
    if (cpu)
        w.f64((*cpu - cpu_start_seconds_) * 100 / idle_seconds);
    else
        w.null();
    w.end_object();
    return w.take();
}

}  // namespace perf
