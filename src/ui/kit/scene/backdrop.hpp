// The backdrop scene of one window: it keeps the current bake and decides,
// frame by frame, whether to bake again inside the frame or in the background,
// and when the glass look's still must be rebuilt. Toolkit-free: the window
// hands in the baker, the background runner and the still's refresh.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "scene/scene.hpp"

namespace scene {

struct BakeKey {
    std::uint32_t width = 0, height = 0, scale = 0;
    bool operator==(const BakeKey&) const = default;
};
// Viewport in px rounded half away from zero, scale x 100 in single precision; saturated.
BakeKey bake_key(double width, double height, float scale);

struct BakeArgs {
    double width = 0, height = 0;
    float scale = 1;
    std::optional<std::uint32_t> tint;
    bool coarse = false;
};

class Backdrop : public std::enable_shared_from_this<Backdrop> {
public:
    using Baker = std::function<BakedScene(const BakeArgs&)>;
    // Starts a bake of `args` off the UI thread; its result comes back through
    // `apply_bake` on the UI thread, and only if the scene still lives.
    using Runner = std::function<void(BakeArgs args, std::weak_ptr<Backdrop> scene)>;
    // Builds the glass still from a bake with the tint and blur.
    using StillBuilder = std::function<void(const BakedScene&, std::optional<std::uint32_t> tint, float blur)>;

    static std::shared_ptr<Backdrop> make(Baker baker, Runner runner, StillBuilder still);

    // Each returns whether the scene asks for a redraw.
    bool set_performance(bool on);
    // `retint` is called when the tint changed, so the still takes it at once.
    bool set_tint_and_blur(std::optional<std::uint32_t> tint, float blur,
                           const std::function<void(std::optional<std::uint32_t>)>& retint = {});
    bool point_at(double x, double y, double width, double height, bool reduced_motion, bool tick_scheduled);

    // The frame's first two steps: bake (now or in the background), then the still.
    void prepare_frame(double width, double height, float scale);
    // A background bake's result, on the UI thread.
    void apply_bake(BakedScene baked);

    const std::optional<BakedScene>& baked() const { return baked_; }
    // Bakes replaced since the last call, whose images the window drops from its cache.
    std::vector<BakedScene> take_retired();
    bool bake_in_flight() const { return bake_in_flight_; }
    // Counts replaced bakes, so the window knows when to rebuild its images.
    std::uint64_t generation() const { return generation_; }
    bool performance() const { return performance_; }
    std::uint8_t still_stale() const { return still_stale_; }
    std::array<double, 2> parallax_target() const { return parallax_target_; }
    float blur() const { return blur_; }
    // The tint last given, which the baked pictures may not have caught up with.
    std::optional<std::uint32_t> tint() const { return tint_; }

private:
    Backdrop(Baker baker, Runner runner, StillBuilder still);
    void replace(BakedScene baked);

    Baker baker_;
    Runner runner_;
    StillBuilder still_;
    std::vector<BakedScene> retired_;
    std::optional<BakedScene> baked_;
    std::optional<std::uint32_t> tint_;
    float blur_ = 24.0f;
    bool performance_ = false;
    std::array<double, 2> parallax_target_{};
    std::optional<BakeKey> still_key_;
    std::optional<float> still_blur_;
    std::uint8_t still_stale_ = 2;
    bool bake_in_flight_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace scene
