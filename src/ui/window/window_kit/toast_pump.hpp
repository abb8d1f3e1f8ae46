// The toast's message pump: every 80 ms it asks the slot whether the toast
// changed (a new one, or the old one expired) and tells QML.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "glass_toast/glass_toast.hpp"

namespace window_kit {

class ToastPump : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(quint64 generation READ generation NOTIFY toastChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY toastChanged)

public:
    static constexpr int interval_ms = 80;
    explicit ToastPump(glass_toast::ToastSlot& slot, QObject* parent = nullptr);

    QString message() const { return message_; }
    quint64 generation() const { return generation_; }
    bool shown() const { return generation_ != 0; }
    // One tick of the pump (the timer calls it; tests too).
    void tick();
    // Reads another slot from the next tick on; it must outlive the pump.
    void set_slot(glass_toast::ToastSlot& slot);

signals:
    void toastChanged();

private:
    glass_toast::ToastSlot* slot_;
    glass_toast::ToastWatch watch_;
    QTimer timer_;
    QString message_;
    quint64 generation_ = 0;
};

}  // namespace window_kit
