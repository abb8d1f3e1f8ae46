// The checks of trails, auras and companions, and the trail's particle strip.
// Nothing is clamped or repaired: a value outside its range fails.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "torvane-cosmetics/effects.hpp"

namespace torvane_cosmetics {
namespace {

// Lets each check below end in a plain return, whatever type its `Checked` holds; texture faults
// go through `texture_error` instead.
auto fail(std::string text) { return base::unexpected(message_error(std::move(text))); }

}  // namespace

// Ranges are tested only after the values are known to be finite. `trail_particles` relies on the
// result: it takes an index modulo `sprites` and divides by `lifetime`, so neither may be zero.
Checked<Trail> check_trail(const TrailFile& file, std::uint32_t width, std::uint32_t height) {
    const float smallest = file.size[0], largest = file.size[1];
    const float rate = file.rate, gravity = file.gravity, drift = file.drift, spin = file.spin;
    if (check_finite(smallest, largest, rate, "") || check_finite(gravity, drift, spin, ""))
        return fail("the trail is not a number");
    // The width must be exactly sprites times height: 4 sprites of 16 texels need 64x16, and 65x16
    // fails. The product is taken in 64 bits, so it can't wrap.
    if (file.sprites < 1 || file.sprites > 8 || height > 16 || std::uint64_t{width} != std::uint64_t{height} * file.sprites)
        return base::unexpected(
            texture_error("a trail's texture is a row of 1 to 8 square sprites of at most 16 texels"));
    if (!(rate > 0 && rate <= 4)) return fail("trail.rate is above 0 and at most 4 per block");
    if (file.lifetime < 1 || file.lifetime > 40) return fail("trail.lifetime is 1 to 40 ticks");
    if (!(smallest > 0 && smallest <= largest && largest <= 4))
        return fail("trail.size is [smallest, largest], above 0 and at most 4 pixels");
    if (!(std::fabs(gravity) <= 0.04f && drift >= 0 && drift <= 4 && spin >= 0 && spin <= 20))
        return fail("trail.gravity is within 0.04, drift 0 to 4 pixels, spin 0 to 20 degrees a tick");
    return Trail{smallest, largest, file.sprites, rate, file.lifetime, gravity, drift, spin,
                 file.from, file.fade, file.glow};
}

// `lower` and `upper` are the pixel bounds from `item_bounds`, so the item's motions are already
// in them. An aura at the body may reach higher than one elsewhere but must be fainter.
Checked<Aura> check_aura(const AuraFile& file, const Vec3& lower, const Vec3& upper) {
    const float alpha = file.alpha;
    if (!std::isfinite(alpha)) return fail("aura.alpha is not a number");
    const bool body = file.at == Place::Body;
    if (!(alpha > 0 && alpha <= (body ? 0.35f : 0.6f)))
        return fail(fmt::format("aura.alpha is above 0 and at most {}", body ? "0.35" : "0.6"));
    // y grows downward, so the highest point is `-lower[1]`: a lower y of -28 is 28 pixels up,
    // which passes at the body (30) and fails elsewhere (6).
    const float up = body ? 30 : 6;
    float w = 0;
    for (float v : {lower[0], upper[0], lower[2], upper[2]})
        if (std::fabs(v) > w) w = std::fabs(v);
    if (w > 14 || -lower[1] > up || upper[1] > 1)
        return fail(fmt::format("an aura stays within 14 pixels of the feet's middle, {} above them and 1 below", up));
    return Aura{alpha, file.at, file.glow};
}

// Taken by value so that the `look` name can be moved into the result. `reach` is the furthest
// vertex over the item's sampled motions, and is held to 8 before the anchor's clearance is worked
// out from it.
Checked<Companion> check_companion(CompanionFile file, const std::vector<std::string>& part_names, float reach) {
    const float x = file.anchor[0], y = file.anchor[1], z = file.anchor[2];
    const float lag = file.lag;
    if (check_finite(x, y, z, "")) return fail("companion.anchor is not a number");
    if (!std::isfinite(lag)) return fail("companion.lag is not a number");
    if (reach > 8) return fail(fmt::format("a companion reaches {:.1f} pixels from its origin, at most 8", reach));
    if (std::sqrt(x * x + y * y + z * z) > 28) return fail("companion.anchor is at most 28 pixels from the neck");
    // The head's centre is 4 pixels above the neck, hence `y + 4`. With a reach of 5 the anchor
    // must be 16 pixels away: {16, -4, 0} just passes, {12, -4, 0} fails.
    const float r = 11 + reach;
    if (std::sqrt(x * x + (y + 4) * (y + 4) + z * z) < r)
        return fail(fmt::format("companion.anchor is {:.1f} pixels or more from the head's centre", r));
    if (!(lag >= 1 && lag <= 40)) return fail("companion.lag is 1 to 40 ticks");
    if (file.look && std::find(part_names.begin(), part_names.end(), *file.look) == part_names.end())
        return fail(fmt::format("companion.look names no part {}", *file.look));
    return Companion{std::move(file.look), {x, y, z}, lag, reach, file.glow};
}

// Makes the quads `first` up to but not including `last` of a strip of `count`. Each depends only
// on its index and the arguments, so the same call gives the same strip. `count` must be above
// zero, as ages are divided by it; an empty range gives no faces.
std::vector<Face> trail_particles(const Trail& trail, std::uint32_t first, std::uint32_t last, std::uint32_t count,
                                  float start_height, float spacing) {
    std::vector<Face> faces;
    for (std::uint32_t i = first; i < last; ++i) {
        // Unsigned arithmetic wraps, so any index is fine here. `r1` and `r2` are bits 8 to 23 of
        // the two sums, scattered but repeatable values from 0 to 65535.
        const std::uint32_t s = i * 3635633u;
        const std::uint32_t r1 = ((s + 8672215u) >> 8) % 65536u;
        const std::uint32_t r2 = (s >> 8) % 65536u;
        const float lifetime = static_cast<float>(trail.lifetime);
        // Ages sit at the middle of equal steps: 14 particles over 28 ticks are 1, 3, up to 27
        // ticks old.
        const float age = ((static_cast<float>(i) + 0.5f) / static_cast<float>(count)) * lifetime;
        float size = trail.smallest + (static_cast<float>(r1) / 65535) * (trail.largest - trail.smallest);
        // Full size until two thirds of the lifetime, then shrinking: 0.3 of it at nine tenths,
        // and never under 0.2.
        if (trail.fade) size *= std::clamp(3 * (1 - age / lifetime), 0.2f, 1.0f);
        const float h = size * 0.5f;
        // The fall is in blocks, times 16 for pixels: gravity 0.01 at age 10 adds 8. Positive
        // gravity moves down, and 24 is the lowest it gets; negative gravity rises without a limit
        // here.
        const float y = std::min(start_height + trail.gravity * 0.5f * age * age * 16, 24.0f);
        const float z = spacing * static_cast<float>(i) + 3;
        // 2 to 5 pixels off the middle line, odd particles on the other side from even ones; the
        // drift sways around that.
        float w = 2 + 3 * (static_cast<float>(r2) / 65535);
        if (i % 2 == 1) w = -w;
        const float x = std::sin(age * 0.2f + static_cast<float>(i)) * trail.drift + w;
        // Particles take the sprites in turn. With 4 sprites, index 5 uses sprite 1, u from 0.25
        // to 0.5.
        const std::uint32_t k = i % trail.sprites;
        const float u0 = static_cast<float>(k) / static_cast<float>(trail.sprites);
        const float u1 = static_cast<float>(k + 1) / static_cast<float>(trail.sprites);
        Face face;
        face.vertices = {Vertex{x + h, y - h, z, u1, 0}, Vertex{x - h, y - h, z, u0, 0}, Vertex{x - h, y + h, z, u0, 1},
                         Vertex{x + h, y + h, z, u1, 1}};
        face.normal = {0, 0, -1};
        faces.push_back(face);
    }
    return faces;
}

// A whole strip of 14 particles, starting higher up for a trail from the body, since a smaller y
// is higher.
std::vector<Face> trail_strip(const Trail& trail) {
    const float spacing = 16 / trail.rate < 2.2f ? 16 / trail.rate : 2.2f;
    return trail_particles(trail, 0, 14, 14, trail.from == Place::Body ? 9.6f : 22.4f, spacing);
}

}  // namespace torvane_cosmetics
