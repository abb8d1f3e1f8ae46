#include "window/message_pump.hpp"

#include <algorithm>

namespace window {

MessagePump::MessagePump(std::shared_ptr<Bell> bell, std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent)
    : QObject(parent), bell_(std::move(bell)), launcher_(std::move(launcher)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MessagePump::run);
    bell_->attach(this, [this] { wake(); });
    // The first run one period in, as every run after it; it takes what the start's jobs answered meanwhile.
    timer_.start(period);
}

MessagePump::~MessagePump() {
    bell_->detach();
}

void MessagePump::wake() {
    using namespace std::chrono;
    const auto since = steady_clock::now() - last_run_;
    // A benchmark run's script steps on the pump's rounds, so a wake adds none there.
    const auto live = launcher_.lock();
    const auto gap = last_early_ || (live && live->bench_script) ? period : wake_gap;
    const auto wait = duration_cast<milliseconds>(std::max<steady_clock::duration>(gap - since, nanoseconds::zero()));
    if (timer_.isActive() && milliseconds(timer_.remainingTime()) <= wait) return;
    timer_.start(wait);
}

void MessagePump::run() {
    using namespace std::chrono;
    auto live = launcher_.lock();
    if (!live) return;
    const auto started = steady_clock::now();
    last_early_ = started - last_run_ < period;
    live->pump();
    last_run_ = steady_clock::now();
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
