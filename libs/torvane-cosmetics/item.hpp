// A checked cosmetic item: its parts as textured quads grouped under the bones
// they ride, its animations, emote and effects; and `load_item`, the one gate
// from an item file's bytes to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-cosmetics/effects.hpp"
#include "torvane-cosmetics/emote.hpp"
#include "torvane-cosmetics/model.hpp"
#include "torvane-cosmetics/records.hpp"

namespace torvane_cosmetics {

// RGBA, rows from the top; 1 to 64 a side.
struct ItemTexture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

struct Part {
    std::string name;
    std::vector<Face> faces;  // six a cube, cubes in file order
    std::vector<Part> children;
    Transform rest;
};

struct BoneGroup {
    Bone bone = Bone::Head;
    Part part;  // "cosmetic_{bone}", carrying the attachment
};

struct AnimationGroup {
    std::vector<std::size_t> indices;  // into the item's animations
    std::size_t first = 0;
    Transform rest;
};

struct ItemBounds {
    float reach = 0;
    float top = 0;
    Vec3 lower{0, 0, 0};
    Vec3 upper{0, 0, 0};
};

struct Item {
    std::string id;
    Slot slot = Slot::Head;
    Bone bone = Bone::Head;
    ItemTexture texture;
    Part root;  // "cosmetic"
    std::vector<BoneGroup> groups;
    std::vector<Animation> animations;
    std::vector<AnimationGroup> animation_groups;
    std::shared_ptr<const Emote> emote;  // shared with the players of it
    bool name_tag = false;
    std::array<std::uint8_t, 3> line{0, 0, 0};
    std::optional<Trail> trail;
    std::optional<Companion> companion;
    std::optional<Aura> aura;
    std::uint32_t vertex_count = 0;
    float top = 0;
};

// The bytes of one item file, read and checked; the first broken rule otherwise.
Checked<Item> load_item(std::string_view bytes);
// A PNG's pixels as RGBA, 1 to 64 a side: the size is checked from the header
// before any row is decoded. Also what reads a player's skin.
Checked<ItemTexture> decode_png_picture(std::string_view bytes);

// The y of each bone's pivot in the player model.
float bone_height(Bone bone);

std::array<Face, 6> cube_faces(const CubeFile& cube, std::uint32_t texture_width, std::uint32_t texture_height);
std::uint32_t vertex_count(const Part& part);
std::vector<AnimationGroup> group_animations(const std::vector<Animation>& animations,
                                             const std::vector<const Part*>& search);
// One motion at time t applied to `t`.
void apply_motion(const Animation& animation, float time, Transform& transform);
std::vector<PoseEntry> pose_at(const Item& item, float time);
ItemBounds item_bounds(const Item& item);
const Part* find_part(const Part& part, std::string_view name);
std::optional<Transform> part_transform(const Item& item, std::string_view name);
// Each position / 16 through the matrix (blocks); u and v kept.
std::vector<Vertex> transform_vertices(std::span<const Vertex> vertices, const Mat4& matrix);
std::optional<std::array<std::uint8_t, 3>> parse_hex_colour(std::string_view text);

}  // namespace torvane_cosmetics
