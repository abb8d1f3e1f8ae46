// An unbounded channel between threads: senders never block, and the
// receiver learns both of each item and of the moment the last sender went,
// so a loop over it ends exactly when the work feeding it has ended with no
// item lost. Sending after the receiver went drops the item.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace torvane_prepare {

template <class T>
class Channel {
    struct State {
        std::mutex lock;
        std::condition_variable ready;
        std::deque<T> items;
        std::size_t senders = 0;
        bool receiver = true;
    };

public:
    class Sender {
    public:
        Sender(const Sender& other) : state_(other.state_) { join(); }
        Sender& operator=(const Sender& other) {
            if (this != &other) {
                leave();
                state_ = other.state_;
                join();
            }
            return *this;
        }
        Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
        Sender& operator=(Sender&& other) noexcept {
            if (this != &other) {
                leave();
                state_ = std::move(other.state_);
            }
            return *this;
        }
        ~Sender() { leave(); }

        // False when the receiver is gone (the item is dropped).
        bool send(T item) const {
            if (!state_) return false;
            {
                std::lock_guard guard(state_->lock);
                if (!state_->receiver) return false;
                state_->items.push_back(std::move(item));
            }
            state_->ready.notify_one();
            return true;
        }

    private:
        friend class Channel;
        explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) { join(); }
        void join() {
            if (!state_) return;
            std::lock_guard guard(state_->lock);
            ++state_->senders;
        }
        void leave() {
            if (!state_) return;
            {
                std::lock_guard guard(state_->lock);
                --state_->senders;
            }
            state_->ready.notify_all();
            state_.reset();
        }
        std::shared_ptr<State> state_;
    };

    class Receiver {
    public:
        Receiver(Receiver&&) noexcept = default;
        Receiver& operator=(Receiver&& other) noexcept {
            if (this != &other) {
                leave();
                state_ = std::move(other.state_);
            }
            return *this;
        }
        ~Receiver() { leave(); }

        // The next item; none once every sender is gone and nothing is left.
        std::optional<T> receive() {
            std::unique_lock guard(state_->lock);
            state_->ready.wait(guard, [&] { return !state_->items.empty() || state_->senders == 0; });
            return take();
        }

        enum class Timed { Item, TimedOut, Closed };
        // The next item within `limit`.
        Timed receive_for(std::chrono::milliseconds limit, T& item) {
            std::unique_lock guard(state_->lock);
            if (!state_->ready.wait_for(guard, limit, [&] { return !state_->items.empty() || state_->senders == 0; }))
                return Timed::TimedOut;
            auto taken = take();
            if (!taken) return Timed::Closed;
            item = std::move(*taken);
            return Timed::Item;
        }

    private:
        friend class Channel;
        explicit Receiver(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::optional<T> take() {
            if (state_->items.empty()) return std::nullopt;
            T item = std::move(state_->items.front());
            state_->items.pop_front();
            return item;
        }
        void leave() {
            if (!state_) return;
            std::lock_guard guard(state_->lock);
            state_->receiver = false;
            state_->items.clear();
        }
        std::shared_ptr<State> state_;
    };

    // A new channel: one sender (copy it for more) and its receiver.
    static std::pair<Sender, Receiver> make() {
        auto state = std::make_shared<State>();
        return {Sender(state), Receiver(state)};
    }
};

}  // namespace torvane_prepare
