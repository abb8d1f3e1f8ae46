// Trails, auras and companions: their checks and the trail's particle strip.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "torvane-cosmetics/model.hpp"
#include "torvane-cosmetics/records.hpp"

namespace torvane_cosmetics {

struct Trail {
    float smallest = 0, largest = 0;  // pixels
    std::uint32_t sprites = 1;
    float rate = 0;  // particles a block
    std::uint32_t lifetime = 0;
    float gravity = 0, drift = 0, spin = 0;
    Place from = Place::Feet;
    bool fade = false, glow = false;
};

struct Aura {
    float alpha = 0;
    Place at = Place::Feet;
    bool glow = false;
};

struct Companion {
    std::optional<std::string> look;
    Vec3 anchor{0, 0, 0};  // pixels from the neck
    float lag = 6;
    float reach = 0;  // the item's own reach
    bool glow = false;
};

Checked<Trail> check_trail(const TrailFile& trail, std::uint32_t texture_width, std::uint32_t texture_height);
Checked<Aura> check_aura(const AuraFile& aura, const Vec3& lower, const Vec3& upper);
Checked<Companion> check_companion(CompanionFile companion, const std::vector<std::string>& part_names, float reach);

// One quad per index from `first` to `last` (excluded), facing -z.
std::vector<Face> trail_particles(const Trail& trail, std::uint32_t first, std::uint32_t last, std::uint32_t count,
                                  float start_height, float spacing);
// The preview's strip: 14 particles from the trail's place.
std::vector<Face> trail_strip(const Trail& trail);

}  // namespace torvane_cosmetics
