#include "qt_kit/wake_bell.hpp"

#include <utility>

namespace qt_kit {

void WakeBell::attach(QObject* target, std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    target_ = target;
    wake_ = std::move(wake);
    rung_ = false;
}

void WakeBell::detach() {
    std::lock_guard lock(mutex_);
    target_ = nullptr;
    wake_ = nullptr;
}

void WakeBell::ring() {
    std::lock_guard lock(mutex_);
    // Queued under the lock, so the target cannot detach and go meanwhile; a
    // queued call dies with its target, and the target holds the bell.
    if (!target_ || std::exchange(rung_, true)) return;
    QMetaObject::invokeMethod(
        target_,
        [this] {
            std::function<void()> wake;
            {
                std::lock_guard held(mutex_);
                rung_ = false;
                wake = wake_;
            }
            if (wake) wake();
        },
        Qt::QueuedConnection);
}

}  // namespace qt_kit
