// Tags, materials, textures, lights and the effect settings of a pack.
#include <algorithm>

#include <fmt/format.h>

#include "torvane-shader-api/manifest/checking.hpp"
#include "torvane-shader-api/manifest/texts.hpp"

namespace torvane_shader_api::checking {

namespace {

using texts::quote;

std::string color_text(const Color& c) {
    return fmt::format("[{}, {}, {}]", texts::listed(c[0]), texts::listed(c[1]), texts::listed(c[2]));
}

// Both ends are included. NaN fails the comparisons and is refused like any value out of range.
bool channels_in(const Color& c, float max) {
    return std::all_of(c.begin(), c.end(), [&](float v) { return v >= 0 && v <= max; });
}

// True for an empty list as well, so a caller that needs at least one name has to test that
// separately.
bool none_empty(const std::vector<std::string>& names) {
    return std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
}

}  // namespace

// The count is checked before the loop, which bounds the pairwise search for duplicates at 32 × 31
// / 2 = 496 comparisons.
base::Result<void> check_tags(const Raw& raw) {
    if (!raw.tags.empty() && !raw.material) return base::fail("tags are read by the material stage: give it a [material]");
    if (raw.tags.size() > 32) return base::fail(fmt::format("{} tags; a pack may declare 32", raw.tags.size()));
    for (std::size_t i = 0; i < raw.tags.size(); ++i) {
        const SpriteTag& t = raw.tags[i];
        if (!is_wgsl_identifier(t.id)) return base::fail(fmt::format("tag {}: the id must be a WGSL identifier", quote(t.id)));
        // Looking only at earlier tags keeps a tag from matching itself and still finds each pair,
        // at its second member.
        for (std::size_t j = 0; j < i; ++j)
            if (raw.tags[j].id == t.id) return base::fail(fmt::format("tag {} is declared twice", quote(t.id)));
        // "glass*" and "stone" pass, "*_ore_*" with its two stars does not. The list's own
        // emptiness is tested apart because all_of is true for an empty list.
        bool good = !t.sprites.empty() && std::all_of(t.sprites.begin(), t.sprites.end(), [](const std::string& s) {
            return !s.empty() && std::count(s.begin(), s.end(), '*') <= 1;
        });
        if (!good) return base::fail(fmt::format("tag {}: needs sprites, each a name with at most one *", quote(t.id)));
    }
    return {};
}

// Materials have two possible readers, so a pack without [material] may still declare them when
// the shadow lists at least one solid id.
base::Result<void> check_materials(const Raw& raw) {
    bool solid = raw.shadow && !raw.shadow->solid_materials.empty();
    if (!raw.materials.empty() && !raw.material && !solid)
        return base::fail(
            "materials are read by the material stage and shadow.solid_materials: give it a [material] or use them there");
    if (raw.materials.size() > 1024)
        return base::fail(fmt::format("{} materials; a pack may declare 1024", raw.materials.size()));
    for (const auto& m : raw.materials) {
        // Zero is out of range. Ids are not compared with each other, so two entries may share
        // one.
        if (m.id < 1 || m.id > 65535) return base::fail(fmt::format("material id {} is not in 1..=65535", m.id));
        // One of the two lists is enough, but an empty name in either refuses the entry with the
        // same sentence.
        if ((m.sprites.empty() && m.blocks.empty()) || !none_empty(m.sprites) || !none_empty(m.blocks))
            return base::fail(fmt::format("material {}: needs sprites or blocks", m.id));
        for (const auto& b : m.blocks)
            if (has_whitespace(b))
                return base::fail(fmt::format("material {}: the block {} has a space in it", m.id, quote(b)));
    }
    // Runs without any [[materials]] too: none_of is true for an empty list, so each solid id must
    // name a declared material.
    if (raw.shadow)
        for (auto id : raw.shadow->solid_materials)
            if (std::none_of(raw.materials.begin(), raw.materials.end(), [&](const Material& m) { return m.id == id; }))
                return base::fail(fmt::format("shadow.solid_materials: no [[materials]] entry has id {}", id));
    return {};
}

// `out` doubles as the record of ids seen so far; with at most 8 textures a linear search is
// enough.
base::Result<std::vector<Texture>> check_textures(const std::vector<RawTexture>& raw) {
    if (raw.size() > 8) return base::fail(fmt::format("{} [[textures]]; a pack may declare 8", raw.size()));
    std::vector<Texture> out;
    for (const auto& t : raw) {
        bool taken = std::any_of(out.begin(), out.end(), [&](const Texture& o) { return o.id == t.id; });
        if (!is_wgsl_identifier(t.id) || taken)
            return base::fail(fmt::format("texture id {} is not a WGSL identifier, or is declared twice", quote(t.id)));
        // Case counts: "noise.PNG" is refused.
        if (!is_plain_path(t.file) || !t.file.ends_with(".png"))
            return base::fail(fmt::format("{} is not a plain path to a .png file", quote(t.file)));
        // Starts from linear and repeat, which a missing key leaves as they are; only "nearest"
        // and "clamp" change a flag. The values follow the field order of Texture, whose two flags
        // would swap without a compile error.
        Texture texture{t.id, t.file, true, true};
        if (t.filter && *t.filter == "nearest") texture.linear = false;
        else if (t.filter && *t.filter != "linear")
            return base::fail(fmt::format("texture filter {}: linear or nearest", quote(*t.filter)));
        if (t.wrap && *t.wrap == "clamp") texture.repeat = false;
        else if (t.wrap && *t.wrap != "repeat") return base::fail(fmt::format("texture wrap {}: repeat or clamp", quote(*t.wrap)));
        out.push_back(std::move(texture));
    }
    return out;
}

base::Result<void> check_lights(const Raw& raw) {
    if (!raw.lights.empty() && !raw.material) return base::fail("lights are read by the material stage: give it a [material]");
    if (!raw.particle_lights.empty() && !raw.material)
        return base::fail("particle lights are read by the material stage: give it a [material]");
    if (raw.particle_lights.size() > 32)
        return base::fail(fmt::format("{} [[particle_lights]]; a pack may declare 32", raw.particle_lights.size()));
    for (const auto& p : raw.particle_lights) {
        if (p.particles.empty()) return base::fail("a [[particle_lights]] entry needs particles");
        // Particle lights stop at 1 per channel, while block lights below may go up to 4.
        if (!channels_in(p.color, 1))
            return base::fail(fmt::format("particle light color {} is not in 0..=1 per channel", color_text(p.color)));
        // Written as a negated "in range" so that NaN is refused; testing for below or above the
        // limits would let it through. The effect ranges written this way work alike.
        if (!(p.reach >= 0.25f && p.reach <= 16))
            return base::fail(fmt::format("particle light reach {} is not in 0.25..=16", texts::plain(p.reach)));
    }
    if (raw.lights.size() > 256) return base::fail(fmt::format("{} [[lights]]; a pack may declare 256", raw.lights.size()));
    for (const auto& l : raw.lights)
        if (!channels_in(l.color, 4))
            return base::fail(fmt::format("light color {} is not in 0..=4 per channel", color_text(l.color)));
    // A second pass over the lights, so a colour out of range anywhere in the list is told before
    // an entry without blocks.
    for (const auto& l : raw.lights)
        if (l.blocks.empty() || !none_empty(l.blocks)) return base::fail("a [[lights]] entry needs blocks");
    return {};
}

// Expects `out.options` to be filled already, since option references are looked up there; with an
// empty list each of them would be refused. Only the GPU budget and displacement are written to
// `out`; reflection and shadow are just checked here and moved over by the caller. A refusal may
// leave `out` half filled, so it must then be dropped.
base::Result<void> check_effects(const Raw& raw, Manifest& out) {
    const auto& options = out.options;
    if (auto ms = raw.budget.gpu_ms) {
        // Zero is excluded and 16 included: 0 is refused, 16 passes.
        if (!(*ms > 0 && *ms <= 16)) return base::fail(fmt::format("budget.gpu_ms {} is not in (0, 16]", texts::plain(*ms)));
        out.gpu_ms = static_cast<float>(*ms);
    }
    if (raw.reflection) {
        if (!raw.material) return base::fail("[reflection] needs [material]");
        // An option of any kind will do here and for shadow.option, while displacement.option has
        // to be a bool.
        if (raw.reflection->option && !has_option(options, *raw.reflection->option))
            return base::fail(fmt::format("reflection.option: `{}` is no option", *raw.reflection->option));
    }
    if (const auto& s = raw.shadow) {
        // A post pass alone is enough for a shadow, unlike reflection and displacement, which
        // insist on a material stage.
        if (!raw.material && raw.post.empty()) return base::fail("[shadow] needs [material] or [[post]]");
        if (s->resolution < 256 || s->resolution > 8192)
            return base::fail(fmt::format("shadow.resolution {} is not in 256..=8192", s->resolution));
        if (!(s->distance >= 32 && s->distance <= 512))
            return base::fail(fmt::format("shadow.distance {} is not in 32.0..=512.0", texts::plain(s->distance)));
        if (s->option && !has_option(options, *s->option))
            return base::fail(fmt::format("shadow.option: `{}` is no option", *s->option));
        // The query is false both for an unknown id and for an option of the wrong kind or values,
        // so one sentence covers both.
        if (s->resolution_option && !is_resolution_option(options, *s->resolution_option))
            return base::fail(fmt::format("shadow.resolution_option: `{}` is no int or choice of resolutions in 256..=8192",
                                          *s->resolution_option));
        if (s->distance_option && !is_distance_option(options, *s->distance_option))
            return base::fail(fmt::format("shadow.distance_option: `{}` is no int or choice of distances in 32.0..=512.0",
                                          *s->distance_option));
    }
    if (const auto& d = raw.displacement) {
        if (!raw.material) return base::fail("[displacement] needs [material]");
        if (!(d->distance >= 4 && d->distance <= 32))
            return base::fail(fmt::format("displacement.distance {} is not in 4.0..=32.0", texts::plain(d->distance)));
        if (d->cells < 4 || d->cells > 64) return base::fail(fmt::format("displacement.cells {} is not in 4..=64", d->cells));
        if (d->option && !is_bool_option(options, *d->option))
            return base::fail(fmt::format("displacement.option: `{}` is no bool option", *d->option));
        if (d->steps_option && !is_bool_option(options, *d->steps_option))
            return base::fail(fmt::format("displacement.steps_option: `{}` is no bool option", *d->steps_option));
        if (d->cells_option && !is_cell_count_option(options, *d->cells_option))
            return base::fail(
                fmt::format("displacement.cells_option: `{}` is no choice of cell counts in 4..=64", *d->cells_option));
        // Stored only once its rules have passed, with the names copied because `raw` is const.
        // The first three fields share one type, so a changed order would still compile and mix up
        // the options.
        out.displacement = Displacement{d->option, d->steps_option, d->cells_option, d->distance, d->cells};
    }
    return {};
}

}  // namespace torvane_shader_api::checking
