// A wake any thread can ring for a QObject on the window's thread: the wake
// runs there soon, once for every ring made while one is already on its way.
#pragma once

#include <QObject>
#include <functional>
#include <mutex>

namespace qt_kit {

class WakeBell {
public:
    // On the target's thread: rings from now on run `wake` on `target`. The
    // target must detach before it goes; the bell may outlive it.
    void attach(QObject* target, std::function<void()> wake);
    void detach();
    // Any thread.
    void ring();

private:
    std::mutex mutex_;
    QObject* target_ = nullptr;
    std::function<void()> wake_;
    bool rung_ = false;
};

}  // namespace qt_kit
