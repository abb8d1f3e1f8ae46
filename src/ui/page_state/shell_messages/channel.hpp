// An unbounded queue of many senders and one receiver. The receiver going
// closes it, so a job that outlives the window finds its sends refused and
// ends quietly instead of filling a queue nobody reads.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace shell_messages {

template <class T>
class Channel {
public:
    // False once the receiving side has closed; the value is then dropped.
    bool send(T value) {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        items_.push_back(std::move(value));
        return true;
    }
    std::optional<T> try_receive() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }
    // Everything queued now, in sending order, taken under one lock.
    std::deque<T> take_all() {
        std::deque<T> taken;
        std::lock_guard lock(mutex_);
        taken.swap(items_);
        return taken;
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        items_.clear();
    }
    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
    bool closed_ = false;
};

// A sending half: copied into every job that answers on the channel.
template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<Channel<T>> channel) : channel_(std::move(channel)) {}
    bool send(T value) const { return channel_ && channel_->send(std::move(value)); }

private:
    std::shared_ptr<Channel<T>> channel_;
};

// The one receiving half; dropping it closes the channel.
template <class T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<Channel<T>> channel) : channel_(std::move(channel)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            close();
            channel_ = std::move(other.channel_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

    std::optional<T> try_receive() { return channel_ ? channel_->try_receive() : std::nullopt; }
    std::deque<T> take_all() { return channel_ ? channel_->take_all() : std::deque<T>{}; }
    Sender<T> sender() const { return Sender<T>(channel_); }

private:
    void close() {
        if (channel_) channel_->close();
    }
    std::shared_ptr<Channel<T>> channel_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto channel = std::make_shared<Channel<T>>();
    return {Sender<T>(channel), Receiver<T>(channel)};
}

}  // namespace shell_messages
