/*
 * Keeps the current bake and still in step with the window. The setters record tint, blur and
 * look; `prepare_frame` compares them with what the bake was made from and bakes in the frame or
 * through the runner, whose result returns by `apply_bake`. Both ways end in `replace`, which
 * retires the old bake and raises the generation. A background result is taken as it comes, and
 * the next `prepare_frame` starts another if it is already out of date.
 */
#include "scene/backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/conversions.hpp"

namespace scene {
namespace {

std::optional<std::uint32_t> tint_of(const BakedScene& baked) {
    return baked.tint_present ? std::optional(baked.tint) : std::nullopt;
}

BakeKey key_of(const BakedScene& baked) { return {baked.baked_width, baked.baked_height, baked.baked_scale}; }

}  // namespace

// Scale is kept in hundredths, so 1.25 and 1.251 share the key 125 and cause no new bake.
BakeKey bake_key(double width, double height, float scale) {
    return {to_u32_rounded(width), to_u32_rounded(height), to_u32_rounded(std::round(scale * 100.0f))};
}

// The private constructor leaves this as the way in, because `weak_from_this` needs a shared
// owner.
std::shared_ptr<Backdrop> Backdrop::make(Baker baker, Runner runner, StillBuilder still) {
    return std::shared_ptr<Backdrop>(new Backdrop(std::move(baker), std::move(runner), std::move(still)));
}

Backdrop::Backdrop(Baker baker, Runner runner, StillBuilder still)
    : baker_(std::move(baker)), runner_(std::move(runner)), still_(std::move(still)) {}

bool Backdrop::set_performance(bool on) {
    if (on == performance_) return false;
    performance_ = on;
    // Nonzero forces a still rebuild, which waits for a frame outside performance mode.
    still_stale_ = 2;
    return true;
}

bool Backdrop::set_tint_and_blur(std::optional<std::uint32_t> tint, float blur,
                                 const std::function<void(std::optional<std::uint32_t>)>& retint) {
    const bool tint_changed = tint != tint_;
    // Compared as floats: NaN is never equal, so it always counts as a change.
    const bool blur_changed = !(blur == blur_);
    if (!tint_changed && !blur_changed) return false;
    if (tint_changed && retint) retint(tint);
    tint_ = tint;
    blur_ = blur;
    return true;
}

bool Backdrop::point_at(double x, double y, double width, double height, bool reduced_motion, bool tick_scheduled) {
    if (reduced_motion) return false;
    // Maps the pointer to -1 to 1 across the window, 300 of 400 px giving 0.5; the floor of 1
    // avoids dividing by zero.
    parallax_target_ = {x / std::max(width, 1.0) * 2 - 1, y / std::max(height, 1.0) * 2 - 1};
    return !(performance_ && tick_scheduled);
}

void Backdrop::replace(BakedScene baked) {
    if (baked_) retired_.push_back(std::move(*baked_));
    baked_ = std::move(baked);
    ++generation_;
}

void Backdrop::prepare_frame(double width, double height, float scale) {
    const BakeKey key = bake_key(width, height, scale);
    const BakeArgs args{width, height, scale, tint_, performance_};
    // Outside performance mode a new size bakes in the frame and a new tint alone goes to the
    // background; performance mode does the reverse, and also bakes at once when the current bake
    // is not coarse.
    const bool bake_now = !baked_ || (!performance_ && key_of(*baked_) != key) ||
                          (performance_ && (tint_of(*baked_) != tint_ || !baked_->coarse));
    if (bake_now) replace(baker_(args));
    if (!bake_in_flight_ &&
        (key_of(*baked_) != key || tint_of(*baked_) != tint_ || baked_->coarse != performance_)) {
        // Set before the runner starts, since a runner finishing at once clears it in
        // `apply_bake`.
        bake_in_flight_ = true;
        runner_(args, weak_from_this());
    }
    if (performance_) return;
    const BakeKey baked_key = key_of(*baked_);
    const bool rebuild = still_stale_ != 0 || still_key_ != baked_key || !(still_blur_ && *still_blur_ == blur_);
    if (!rebuild) return;
    if (still_) still_(*baked_, tint_, blur_);
    still_key_ = baked_key;
    still_blur_ = blur_;
    still_stale_ = 0;
}

void Backdrop::apply_bake(BakedScene baked) {
    bake_in_flight_ = false;
    replace(std::move(baked));
}

std::vector<BakedScene> Backdrop::take_retired() { return std::exchange(retired_, {}); }

}  // namespace scene
