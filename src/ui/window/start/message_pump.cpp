#include "window/start/message_pump.hpp"

#include <algorithm>

namespace window {

MessagePump::MessagePump(std::shared_ptr<Bell> bell, std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent)
    : QObject(parent), bell_(std::move(bell)), launcher_(std::move(launcher)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MessagePump::run);
    bell_->attach(this, [this] { answered(); });
    // The first run one period in, as every run after it; it takes what the start's jobs answered meanwhile.
    timer_.start(period);
}

MessagePump::~MessagePump() {
    bell_->detach();
}

void MessagePump::wake() {
    using namespace std::chrono;
    // A benchmark run's script steps on the pump's rounds, so a wake adds none there.
    const auto live = launcher_.lock();
    const auto wait = duration_cast<milliseconds>(clock_.wake_wait(steady_clock::now(), live && live->bench_script));
    if (timer_.isActive() && milliseconds(timer_.remainingTime()) <= wait) return;
    timer_.start(wait);
}

void MessagePump::answered() {
    using namespace std::chrono;
    const auto live = launcher_.lock();
    // Applied at once when the clock allows: the frame the window asked for
    // meanwhile renders on this thread as its timer fires, and the answer, if
    // left to the pump's timer, would wait behind it.
    if (!running_ && clock_.wake_wait(steady_clock::now(), live && live->bench_script) == nanoseconds::zero()) {
        run();
        return;
    }
    wake();
}

void MessagePump::run() {
    using namespace std::chrono;
    auto live = launcher_.lock();
    if (!live) return;
    const auto started = steady_clock::now();
    running_ = true;
    const bool applied = live->pump();
    running_ = false;
    // What a round applied is drawn by the next frame, whose time it is part of.
    if (live->perf_session && (applied || live->bench_script))
        live->perf_session->add_frame_work(steady_clock::now() - started);
    // Every round of a benchmark's script is one of its steps.
    clock_.ran(started, steady_clock::now(), applied || live->bench_script);
    // A wake during the run (its own redraw) is answered by this choice.
    // A benchmark run's script steps on the pump's clock: it never rests then.
    const auto rest = live->bench_script ? std::optional(nanoseconds::zero())
                                         : launcher_view::pump_rest(live->shell, live->shell_hooks);
    if (!rest) {
        timer_.stop();
        return;
    }
    const auto wait = std::max<nanoseconds>(*rest, period);
    // A QTimer's interval is an int of milliseconds.
    timer_.start(duration_cast<milliseconds>(std::min<nanoseconds>(wait, hours(24 * 20))));
}

}  // namespace window
