/*
 * Times animations by id: the first read of an id stores its start, later reads measure from
 * there, and begin_frame drops the ids that the last frame did not read.
 */
#include "launcher_view/shared/animations.hpp"

namespace launcher_view {

Clock steady_clock() {
    return [] { return std::chrono::steady_clock::now(); };
}

AnimationStore::AnimationStore(Clock clock) : clock_(std::move(clock)) {}

float AnimationStore::value(const AnimationId& id, const MotionAnimation& animation) {
    const Instant now = clock_();
    // An id already stored keeps its first start: try_emplace does not overwrite it.
    auto [entry, fresh] = starts_.try_emplace(id, Entry{now});
    entry->second.read = true;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - entry->second.start);
    if (animation.running_at(elapsed)) moving_ = true;
    return animation.value_at(elapsed);
}

float AnimationStore::progress(const AnimationId& id, std::chrono::nanoseconds duration) {
    const Instant now = clock_();
    auto [entry, fresh] = starts_.try_emplace(id, Entry{now});
    entry->second.read = true;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - entry->second.start);
    // A zero or negative duration counts as finished, which also keeps the division below from
    // dividing by zero.
    if (duration.count() <= 0 || elapsed >= duration) return 1.0F;
    moving_ = true;
    return static_cast<float>(static_cast<double>(elapsed.count()) / static_cast<double>(duration.count()));
}

void AnimationStore::begin_frame() {
    // The erase comes before the flags are cleared; the other way round it would drop every entry.
    std::erase_if(starts_, [](const auto& item) { return !item.second.read; });
    for (auto& [id, entry] : starts_) entry.read = false;
    moving_ = false;
}

}  // namespace launcher_view
