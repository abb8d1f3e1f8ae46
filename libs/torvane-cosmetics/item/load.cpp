// The item check: an item file's bytes become a checked `Item`, the rules
// applied in a fixed order so a file that breaks several always gets the same
// error.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "torvane-cosmetics/item.hpp"
#include "torvane-cosmetics/item/texture.hpp"

namespace torvane_cosmetics {
namespace {

// Nested parts count too; the root and bone groups made by `load_item` don't.
constexpr std::size_t most_parts = 16;
// At 24 vertices a cube, 21 cubes (504) fit and 22 (528) don't.
constexpr std::uint32_t most_vertices = 512;
// In pixels from the bone's pivot. Companions have their own, smaller limit in `check_companion`.
constexpr float furthest_reach = 24;
constexpr std::uint32_t largest_mark = 16;

// In these slots neither the item nor a part may name a bone; all parts then go under the root,
// and the item's `top` is 0.
bool rides_no_bone(Slot slot) { return slot == Slot::Companion || slot == Slot::Trail || slot == Slot::Aura; }

bool valid_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// File angles are in degrees, transforms in radians. Serves parts and the attachment alike; the
// scale is left as `Transform` sets it.
Transform rest_of(const Triple& pivot, const Triple& rotation) {
    Transform t;
    for (std::size_t k = 0; k < 3; ++k) {
        t.pivot[k] = pivot[k];
        t.rotation[k] = rotation[k] * degrees;
    }
    return t;
}

Vec3 vec(const Triple& t) { return {t[0], t[1], t[2]}; }

// Checks and builds one part and, through recursion, its children. `names` is shared by the whole
// item, so a name can't come back even under another parent, and afterwards it lists the parts
// that animations, emotes and companions may refer to.
Checked<Part> build_part(const PartFile& file, std::uint32_t width, std::uint32_t height,
                         std::vector<std::string>& names, bool top_level) {
    // The root is named "cosmetic" and the groups "cosmetic_{bone}", and parts are looked up by
    // name in the same trees. Any name starting that way is refused, "cosmetics_hat" too.
    const bool reserved = file.name.size() >= 8 && file.name.compare(0, 8, "cosmetic") == 0;
    if (file.name.empty() || reserved || std::find(names.begin(), names.end(), file.name) != names.end())
        return base::unexpected(message_error(fmt::format("part names are unique: {}", file.name)));
    if (!top_level && file.bone)
        return base::unexpected(message_error(fmt::format("only a top-level part rides its own bone: {}", file.name)));
    // Added before the children are built, so a child can't take its parent's name.
    names.push_back(file.name);
    if (auto e = check_finite(vec(file.pivot), "a pivot")) return base::unexpected(*e);
    if (auto e = check_finite(vec(file.rotation), "a rotation")) return base::unexpected(*e);
    Part part;
    part.name = file.name;
    part.faces.reserve(file.cubes.size() * 6);
    for (const auto& cube : file.cubes) {
        if (auto e = check_finite(vec(cube.origin), "a cube")) return base::unexpected(*e);
        if (auto e = check_finite(vec(cube.size), "a cube")) return base::unexpected(*e);
        if (auto e = check_finite(cube.uv[0], cube.uv[1], 0, "a cube")) return base::unexpected(*e);
        const float sx = cube.size[0], sy = cube.size[1], sz = cube.size[2];
        const float inflate = cube.inflate;
        // Zero is a valid size and gives a flat cube. The negated range also refuses an `inflate`
        // that is not a number, which no check above covers.
        if (sx < 0 || sy < 0 || sz < 0 || !(inflate >= 0 && inflate <= 4))
            return base::unexpected(message_error("a cube's size is negative"));
        const float u = cube.uv[0], v = cube.uv[1];
        // The same box as in `cube_faces`: an 8x8x8 cube at uv 0, 0 needs a texture of at least
        // 32x16. `inflate` doesn't count, as it takes no more texels.
        if (u < 0 || v < 0 || u + 2 * (sx + sz) > static_cast<float>(width) ||
            v + sz + sy > static_cast<float>(height))
            return base::unexpected(message_error("a cube's UV leaves the texture"));
        for (const auto& face : cube_faces(cube, width, height)) part.faces.push_back(face);
    }
    part.children.reserve(file.children.size());
    for (const auto& child : file.children) {
        auto built = build_part(child, width, height, names, false);
        if (!built) return base::unexpected(std::move(built.error()));
        part.children.push_back(std::move(*built));
    }
    part.rest = rest_of(file.pivot, file.rotation);
    return part;
}

Checked<ItemTexture> texture_of(const ItemFile& file) {
    if (!file.texture) {
        // An emote that only moves the player has nothing to draw, so it gets a single transparent
        // pixel. With parts it needs a texture like the other slots.
        if (file.slot == Slot::Emote && file.parts.empty()) return ItemTexture{1, 1, {0, 0, 0, 0}};
        return base::unexpected(texture_error("no texture"));
    }
    return decode_texture(file.texture->png);
}

// The slot's records: which it needs and which it may not carry.
std::optional<ItemError> check_slot(const ItemFile& file, const ItemTexture& texture, Item& item) {
    if (file.slot == Slot::NameTag) {
        if (!file.tag) return message_error("a name tag needs its tag");
        if (!file.parts.empty() || !file.animations.empty())
            return message_error("a name tag has no parts or animations");
        // Needs the decoded texture, which is why `load_item` decodes it before it checks the
        // slot.
        if (texture.width != texture.height || texture.width > largest_mark)
            return texture_error(
                fmt::format("a name tag's mark is square, at most {}x{}", largest_mark, largest_mark));
        auto line = parse_hex_colour(file.tag->line);
        if (!line) return message_error("tag.line is #rrggbb");
        // `item` is filled in as the checks go. A later failure leaves it half set, which does no
        // harm because the caller then drops it.
        item.name_tag = true;
        item.line = *line;
        if (file.trail) return message_error("only a trail has a trail");
    } else {
        if (file.tag) return message_error("only a name tag has a tag");
        if (rides_no_bone(file.slot) && file.bone) return message_error("a companion, a trail or an aura rides no bone");
        if (file.slot == Slot::Trail) {
            if (!file.trail) return message_error("a trail needs its trail");
            if (!file.parts.empty() || !file.animations.empty())
                return message_error("a trail has no parts or animations");
            auto trail = check_trail(*file.trail, texture.width, texture.height);
            if (!trail) return trail.error();
            item.trail = *trail;
        } else if (file.trail) {
            return message_error("only a trail has a trail");
        }
    }
    // Only the presence of these two records is settled here. Their values depend on the item's
    // bounds, so `load_item` checks them once the geometry is built.
    if (file.slot == Slot::Companion && !file.companion) return message_error("a companion needs its companion");
    if (file.slot == Slot::Aura && !file.aura) return message_error("an aura needs its aura");
    if ((file.companion && file.slot != Slot::Companion) || (file.aura && file.slot != Slot::Aura))
        return message_error("only a companion has a companion, an aura an aura");
    return std::nullopt;
}

// Must pass before any pose is worked out, as `apply_motion` divides by the period.
std::optional<ItemError> check_animations(const ItemFile& file, const std::vector<std::string>& names) {
    for (const auto& a : file.animations) {
        if (auto e = check_finite(a.amplitude, a.period, a.phase, "an animation")) return e;
        if (std::find(names.begin(), names.end(), a.part) == names.end())
            return message_error(fmt::format("an animation moves no part {}", a.part));
        // Degrees for a swing, pixels for a bob. A spin always makes full turns and ignores the
        // amplitude, so only 0 is accepted there.
        const float limit = a.motion == Motion::Swing ? 45.0f : a.motion == Motion::Bob ? 4.0f : 0.0f;
        if (std::fabs(a.amplitude) > limit || a.period < 4 || a.period > 1200)
            return message_error(fmt::format("the animation of {} is out of bounds", a.part));
    }
    return std::nullopt;
}

}  // namespace

// "#ff8000" gives 255, 128, 0; capitals work too. The exact length of 7 is what keeps the indexes
// below inside the text, and short forms such as "#fff" give nothing.
std::optional<std::array<std::uint8_t, 3>> parse_hex_colour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int hi = digit(text[1 + 2 * i]), lo = digit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        rgb[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return rgb;
}

// Each step relies on those before it: the texture's size for the slot and cube checks, the part
// names for the emote and animation checks, and the finished geometry with its motions for the
// bounds. Moving a step can break that, or change which error a file with several faults gets.
Checked<Item> load_item(std::string_view bytes) {
    auto read = parse_item_file(bytes);
    if (!read) return base::unexpected(ItemError{ItemError::Kind::Reading, read.error().text()});
    // A reference, because the emote, animations and companion are moved out of it further down;
    // each is read in full before its move and not after it.
    ItemFile& file = *read;
    // Comes before all other rules, so a file of another format is reported as such, with the
    // number found, and not for some rule of format 1.
    if (file.format != 1) return base::unexpected(ItemError{ItemError::Kind::Format, {}, file.format});
    if (!valid_id(file.id)) return base::unexpected(message_error("the id is 1 to 64 of a-z, 0-9 and _"));

    Item item;
    item.id = file.id;
    item.slot = file.slot;
    auto texture = texture_of(file);
    if (!texture) return base::unexpected(std::move(texture.error()));
    item.texture = std::move(*texture);
    if (auto e = check_slot(file, item.texture, item)) return base::unexpected(std::move(*e));
    item.bone = file.bone.value_or(Bone::Head);
    const bool boneless = rides_no_bone(file.slot);

    if (auto e = check_finite(vec(file.attach.offset), "attach.offset")) return base::unexpected(*e);
    if (auto e = check_finite(vec(file.attach.rotation), "attach.rotation")) return base::unexpected(*e);
    const float scale = file.attach.scale;
    // Written as a negated range so that a scale that is not a number fails as well.
    if (!(scale > 0 && scale <= 2)) return base::unexpected(message_error("attach.scale is above 0 and at most 2"));
    Transform attachment = rest_of(file.attach.offset, file.attach.rotation);
    attachment.scale = {scale, scale, scale};

    // Filled by `build_part` across all top-level parts, nested names included.
    std::vector<std::string> names;
    std::vector<Part> root_children;
    for (const auto& entry : file.parts) {
        auto built = build_part(entry, item.texture.width, item.texture.height, names, true);
        if (!built) return base::unexpected(std::move(built.error()));
        if (boneless && entry.bone)
            return base::unexpected(message_error(fmt::format("{} rides no bone: no part does", entry.name)));
        // Parts on the item's own bone, or with none given, hang under the root. Only a part on a
        // different bone needs a group: on a Head item, a LeftArm part gets one.
        if (boneless || !entry.bone || *entry.bone == item.bone) {
            root_children.push_back(std::move(*built));
            continue;
        }
        auto group = std::find_if(item.groups.begin(), item.groups.end(),
                                  [&](const BoneGroup& g) { return g.bone == *entry.bone; });
        // One group a bone, made when the first part needs it. It carries the same attachment as
        // the root, so offset, rotation and scale apply on each bone. The iterator is taken anew
        // because `push_back` may move the groups.
        if (group == item.groups.end()) {
            BoneGroup made{*entry.bone, {}};
            made.part.name = fmt::format("cosmetic_{}", bone_name(*entry.bone));
            made.part.rest = attachment;
            item.groups.push_back(std::move(made));
            group = item.groups.end() - 1;
        }
        group->part.children.push_back(std::move(*built));
    }
    // Counted once all parts are built, so a broken rule inside a part is reported first.
    if (names.size() > most_parts) return base::unexpected(ItemError{ItemError::Kind::Parts, {}, names.size()});

    if (file.slot == Slot::Emote) {
        if (!file.emote) return base::unexpected(message_error("an emote needs its emote"));
        // Gets the part names, so it has to come after the parts are built.
        auto emote = check_emote(std::move(*file.emote), names);
        if (!emote) return base::unexpected(std::move(emote.error()));
        item.emote = std::make_shared<const Emote>(std::move(*emote));
    } else if (file.emote) {
        return base::unexpected(message_error("only an emote has an emote"));
    }

    // The tree must be complete from here on: counting, grouping and measuring all start at this
    // root.
    item.root.name = "cosmetic";
    item.root.rest = attachment;
    item.root.children = std::move(root_children);

    std::uint32_t vertices = vertex_count(item.root);
    for (const auto& group : item.groups) vertices += vertex_count(group.part);
    if (vertices > most_vertices) return base::unexpected(ItemError{ItemError::Kind::Vertices, {}, vertices});
    item.vertex_count = vertices;

    if (auto e = check_animations(file, names)) return base::unexpected(std::move(*e));
    item.animations = std::move(file.animations);
    // Pointers into `item`, good only while its root and groups stay where they are.
    // `group_animations` copies the rest transforms, so none of them outlives this call.
    std::vector<const Part*> search{&item.root};
    for (const auto& group : item.groups) search.push_back(&group.part);
    item.animation_groups = group_animations(item.animations, search);

    // Needs the emote and the animation groups in place, since both can move parts further out
    // than they are at rest.
    const ItemBounds bounds = item_bounds(item);
    // `check_slot` has made sure that only a companion item has this record. Its reach is held to
    // 8 pixels inside `check_companion`; other items get the general limit of 24.
    if (file.companion) {
        auto companion = check_companion(std::move(*file.companion), names, bounds.reach);
        if (!companion) return base::unexpected(std::move(companion.error()));
        item.companion = std::move(*companion);
    } else if (!(bounds.reach <= furthest_reach)) {
        ItemError e{ItemError::Kind::Reach, {}, 0, 0};
        e.reach = bounds.reach;
        return base::unexpected(std::move(e));
    }
    if (file.aura) {
        auto aura = check_aura(*file.aura, bounds.lower, bounds.upper);
        if (!aura) return base::unexpected(std::move(aura.error()));
        item.aura = *aura;
    }
    // Height over the model's origin. An item that rides no bone has no place on the player to
    // measure from, so it reports 0.
    item.top = boneless ? 0 : bounds.top;
    return item;
}

}  // namespace torvane_cosmetics
