#include "qt_kit/toast_pump.hpp"

#include <utility>

namespace qt_kit {

ToastPump::ToastPump(glass_toast::ToastSlot& slot, QObject* parent) : QObject(parent), slot_(&slot) {
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, &ToastPump::tick);
    // A new toast shows at the wake itself, not a period later; the timer then watches it end.
    bell_->attach(this, [this] { tick(); });
    listen(slot);
    timer_.start();
}

ToastPump::~ToastPump() {
    bell_->detach();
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

}  // namespace qt_kit

namespace qt_kit {

void ToastPump::set_slot(glass_toast::ToastSlot& slot) {
    slot_ = &slot;
    listen(slot);
    watch_ = {};
    tick();
}

}  // namespace qt_kit
