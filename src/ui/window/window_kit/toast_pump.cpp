#include "window_kit/toast_pump.hpp"

namespace window_kit {

ToastPump::ToastPump(glass_toast::ToastSlot& slot, QObject* parent) : QObject(parent), slot_(&slot) {
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, &ToastPump::tick);
    timer_.start();
}

void ToastPump::tick() {
    const auto now = slot_->current();
    if (!watch_.changed(now)) return;
    message_ = now ? QString::fromStdString(now->message) : QString();
    generation_ = now ? now->generation : 0;
    emit toastChanged();
}

}  // namespace window_kit

namespace window_kit {

void ToastPump::set_slot(glass_toast::ToastSlot& slot) {
    slot_ = &slot;
    watch_ = {};
    tick();
}

}  // namespace window_kit
