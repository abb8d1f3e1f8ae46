// The window's animations: each id (a name and a number) maps to the instant
// its animation was first asked for; the value is eased from there. A changed
// id starts a fresh animation, an unchanged one holds its end state.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "launcher_view/shared/motion.hpp"

namespace launcher_view {

using Instant = std::chrono::steady_clock::time_point;
using Clock = std::function<Instant()>;
// The steady clock, for the window; tests pass their own.
Clock steady_clock();

struct AnimationId {
    std::string name;
    std::uint64_t number = 0;
    auto operator<=>(const AnimationId&) const = default;
};

class AnimationStore {
public:
    explicit AnimationStore(Clock clock);

    // The eased value of the animation `id` now; its first read starts it.
    float value(const AnimationId& id, const MotionAnimation& animation);
    // The plain 0..1 progress of `id` over `duration`, for animations with their
    // own easing that no motion setting shortens; its first read starts it.
    float progress(const AnimationId& id, std::chrono::nanoseconds duration);
    // Drops `id`, so its next read starts it afresh (a state shown again after
    // a change slides again).
    void forget(const AnimationId& id) { starts_.erase(id); }
    // True when some animation read since the last frame began was still moving:
    // the window asks for another frame.
    bool wants_frame() const { return moving_; }
    // Called as a frame begins: animations not read during the last frame are
    // forgotten, so the store holds only what is on screen.
    void begin_frame();
    std::size_t size() const { return starts_.size(); }
    Instant now() const { return clock_(); }

private:
    struct Entry {
        Instant start;
        bool read = false;
    };
    Clock clock_;
    std::map<AnimationId, Entry> starts_;
    bool moving_ = false;
};

}  // namespace launcher_view
