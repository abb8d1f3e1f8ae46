// The window's message pump: each run drains the jobs' channels and runs the
// clocked duties (launcher_view::pump). While a duty runs on the clock it runs
// every 80 ms; otherwise it rests until a job answers, a toast shows or the
// window changes, so an idle window does not wake to find nothing. When a wake
// is answered is the pump clock's rule (launcher_view::PumpClock).
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "launcher_view/shell/launcher.hpp"
#include "launcher_view/shell/pump_clock.hpp"
#include "qt_kit/wake_bell.hpp"

namespace window {

class MessagePump : public QObject {
    Q_OBJECT
public:
    static constexpr auto period = launcher_view::PumpClock::period;

    // The waking end is made before the pump, so the jobs started first can hold it.
    using Bell = qt_kit::WakeBell;

    MessagePump(std::shared_ptr<Bell> bell, std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent);
    ~MessagePump() override;

    // On the window's thread: a run soon.
    void wake();

private:
    // A job answered, or a toast showed (the bell).
    void answered();
    void run();

    std::shared_ptr<Bell> bell_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    QTimer timer_;
    launcher_view::PumpClock clock_;
    bool running_ = false;
};

}  // namespace window
