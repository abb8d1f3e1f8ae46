#include "window_kit/toast_pump.hpp"

#include <utility>

namespace window_kit {

void ToastPump::Bell::ring() {
    std::lock_guard lock(mutex);
    // Queued under the lock, so the pump cannot go meanwhile; a queued call dies with it.
    if (!pump || std::exchange(rung, true)) return;
    QMetaObject::invokeMethod(
        pump,
        [target = pump] {
            {
                std::lock_guard held(target->bell_->mutex);
                target->bell_->rung = false;
            }
            if (!target->timer_.isActive()) target->timer_.start();
        },
        Qt::QueuedConnection);
}

ToastPump::ToastPump(glass_toast::ToastSlot& slot, QObject* parent) : QObject(parent), slot_(&slot) {
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, &ToastPump::tick);
    bell_->pump = this;
    listen(slot);
    timer_.start();
}

ToastPump::~ToastPump() {
    std::lock_guard lock(bell_->mutex);
    bell_->pump = nullptr;
}

void ToastPump::listen(glass_toast::ToastSlot& slot) {
    slot.add_wake([bell = bell_] { bell->ring(); });
}

void ToastPump::tick() {
    const auto now = slot_->current();
    // Only a toast on show can change by itself (it ends); a new one wakes the pump.
    if (!now) timer_.stop();
    else if (!timer_.isActive()) timer_.start();
    if (!watch_.changed(now)) return;
    message_ = now ? QString::fromStdString(now->message) : QString();
    generation_ = now ? now->generation : 0;
    emit toastChanged();
}

}  // namespace window_kit

namespace window_kit {

void ToastPump::set_slot(glass_toast::ToastSlot& slot) {
    slot_ = &slot;
    listen(slot);
    watch_ = {};
    tick();
}

}  // namespace window_kit
