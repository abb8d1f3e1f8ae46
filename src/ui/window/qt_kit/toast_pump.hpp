// The toast's message pump: a toast the slot shows reaches QML at once, then
// every 80 ms while it shows the pump asks the slot whether it changed (a new
// one, or the old one expired); with none shown it rests until the slot shows one.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "glass_toast/glass_toast.hpp"
#include "qt_kit/wake_bell.hpp"

namespace qt_kit {

class ToastPump : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(quint64 generation READ generation NOTIFY toastChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY toastChanged)

public:
    static constexpr int interval_ms = 80;
    explicit ToastPump(glass_toast::ToastSlot& slot, QObject* parent = nullptr);
    ~ToastPump() override;

    QString message() const { return message_; }
    quint64 generation() const { return generation_; }
    bool shown() const { return generation_ != 0; }
    // One tick of the pump (the timer calls it; tests too).
    void tick();
    // Reads another slot from the next tick on; it must outlive the pump.
    void set_slot(glass_toast::ToastSlot& slot);
    // No tick is waiting: nothing shows, and only a show wakes it.
    bool resting() const { return !timer_.isActive(); }

signals:
    void toastChanged();

private:
    // The slot's way back: a show on any thread wakes the pump; the slot may outlive it.
    void listen(glass_toast::ToastSlot& slot);

    std::shared_ptr<WakeBell> bell_ = std::make_shared<WakeBell>();
    glass_toast::ToastSlot* slot_;
    glass_toast::ToastWatch watch_;
    QTimer timer_;
    QString message_;
    quint64 generation_ = 0;
};

}  // namespace qt_kit
