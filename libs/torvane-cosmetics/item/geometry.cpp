// The item model's geometry: a cube's six faces in the box layout of its
// texture, animation groups and poses, and the bounds an item reaches over
// all of its motions.
#include <cmath>
#include <limits>

#include "torvane-cosmetics/item.hpp"

namespace torvane_cosmetics {

// y grows downward, so the legs' 12 is below the arms' 2. `item_bounds` adds this to a vertex's y,
// which is relative to its bone, to get its height in the model.
float bone_height(Bone bone) {
    switch (bone) {
        case Bone::LeftArm:
        case Bone::RightArm: return 2;
        case Bone::LeftLeg:
        case Bone::RightLeg: return 12;
        case Bone::Head:
        case Bone::Body: return 0;
    }
    return 0;
}

// Faces come in the order -y, +y, -x, -z, +x, +z for an unmirrored cube. The texture box is 2 *
// (sx + sz) wide and sz + sy high: an 8x8x8 cube at uv 0, 0 covers 32x16 texels, its -z face at 8
// to 16 both ways. The caller must see that this fits and that neither texture side is zero.
std::array<Face, 6> cube_faces(const CubeFile& cube, std::uint32_t texture_width, std::uint32_t texture_height) {
    const float i = cube.inflate;
    const float ox = cube.origin[0], oy = cube.origin[1], oz = cube.origin[2];
    const float sx = cube.size[0], sy = cube.size[1], sz = cube.size[2];
    const float u = cube.uv[0], v = cube.uv[1];
    // Inflating moves each side outward by `i`, but the texture box below keeps the plain size, so
    // the same texels stretch over a larger cube.
    const float x0 = ox - i, x1 = ox + sx + i;
    const float y0 = oy - i, y1 = oy + sy + i;
    const float z0 = oz - i, z1 = oz + sz + i;
    // Mirroring swaps the two x sides, while each rule keeps its texture rectangle, so the picture
    // flips left to right.
    const float a = cube.mirror ? x0 : x1;
    const float b = cube.mirror ? x1 : x0;
    // Four corners, the texture rectangle from (ua, va) to (ub, vb) in texels, and the normal
    // before mirroring. The +y rule has `va` larger than `vb`, so its picture runs the other way
    // up.
    struct FaceRule {
        Vec3 c[4];
        float ua, va, ub, vb;
        Vec3 normal;
    };
    const FaceRule face_rules[6] = {
        {{{a, y0, z1}, {b, y0, z1}, {b, y0, z0}, {a, y0, z0}}, u + sz, v, u + sz + sx, v + sz, {0, -1, 0}},
        {{{a, y1, z0}, {b, y1, z0}, {b, y1, z1}, {a, y1, z1}}, u + sz + sx, v + sz, u + sz + sx + sx, v, {0, 1, 0}},
        {{{b, y0, z0}, {b, y0, z1}, {b, y1, z1}, {b, y1, z0}}, u, v + sz, u + sz, v + sz + sy, {-1, 0, 0}},
        {{{a, y0, z0}, {b, y0, z0}, {b, y1, z0}, {a, y1, z0}}, u + sz, v + sz, u + sz + sx, v + sz + sy, {0, 0, -1}},
        {{{a, y0, z1}, {a, y0, z0}, {a, y1, z0}, {a, y1, z1}},
         u + sz + sx, v + sz, u + sz + sx + sz, v + sz + sy, {1, 0, 0}},
        {{{b, y0, z1}, {a, y0, z1}, {a, y1, z1}, {b, y1, z1}},
         u + sz + sx + sz, v + sz, u + sz + sx + sz + sx, v + sz + sy, {0, 0, 1}},
    };
    const float w = static_cast<float>(texture_width), h = static_cast<float>(texture_height);
    std::array<Face, 6> faces{};
    for (std::size_t f = 0; f < 6; ++f) {
        const FaceRule& s = face_rules[f];
        const float ua = s.ua / w, va = s.va / h, ub = s.ub / w, vb = s.vb / h;
        // Goes with the corner order of the rules: corner 0 takes (ub, va), corner 2 takes (ua,
        // vb). Reordering one without the other would turn the texture.
        const float uvs[4][2] = {{ub, va}, {ua, va}, {ua, vb}, {ub, vb}};
        Face& face = faces[f];
        for (std::size_t k = 0; k < 4; ++k) {
            // A mirrored cube lists the same corners backwards, so its faces still face outward.
            const std::size_t at = cube.mirror ? 3 - k : k;
            face.vertices[k] = {s.c[at][0], s.c[at][1], s.c[at][2], uvs[at][0], uvs[at][1]};
        }
        face.normal = s.normal;
        // The swapped x sides put the -x rule's face on the +x side and the other way round, so
        // the x of the normal changes sign with them.
        if (cube.mirror) face.normal[0] = -face.normal[0];
    }
    return faces;
}

// Four a quad, children included, so one cube counts 24.
std::uint32_t vertex_count(const Part& part) {
    auto n = static_cast<std::uint32_t>(4 * part.faces.size());
    for (const auto& child : part.children) n += vertex_count(child);
    return n;
}

// Depth first, the part itself before its children, and the first match wins. The pointer leads
// into the given tree and lasts only as long as that tree is neither moved nor changed.
const Part* find_part(const Part& part, std::string_view name) {
    if (part.name == name) return &part;
    for (const auto& child : part.children)
        if (const Part* found = find_part(child, name)) return found;
    return nullptr;
}

// Animations of the same part share one group, in order of first appearance, so their motions add
// up on a single transform. The roots are searched in the order given, and an animation whose part
// is in none of them gets no group.
std::vector<AnimationGroup> group_animations(const std::vector<Animation>& animations,
                                             const std::vector<const Part*>& search) {
    std::vector<AnimationGroup> groups;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations[i].part;
        bool joined = false;
        for (auto& group : groups)
            if (animations[group.first].part == name) {
                group.indices.push_back(i);
                joined = true;
                break;
            }
        if (joined) continue;
        for (const Part* root : search)
            if (const Part* found = find_part(*root, name)) {
                groups.push_back({{i}, i, found->rest});
                break;
            }
    }
    return groups;
}

// Adds to the transform rather than setting it, so several motions can build on one rest pose. `a`
// counts cycles, and so does the phase: a swing of 30 with period 20 and phase 0 is at a quarter
// cycle at time 5, turned by the full 30 degrees. The period must not be zero.
void apply_motion(const Animation& animation, float time, Transform& transform) {
    const float a = time / animation.period + animation.phase;
    const auto axis = static_cast<std::size_t>(animation.axis);
    switch (animation.motion) {
        case Motion::Swing: transform.rotation[axis] += std::sin(a * two_pi) * animation.amplitude * degrees; break;
        case Motion::Bob: transform.pivot[axis] += std::sin(a * two_pi) * animation.amplitude; break;
        case Motion::Spin: {
            // `fmod` keeps the sign, so -0.25 of a turn is brought up to 0.75.
            float f = std::fmod(a, 1.0f);
            if (f < 0) f += 1;
            transform.rotation[axis] += f * two_pi;
            break;
        }
    }
}

// Each group starts again from its rest transform, so poses depend on `time` alone and nothing
// builds up between calls. Parts without an animation get no entry.
std::vector<PoseEntry> pose_at(const Item& item, float time) {
    std::vector<PoseEntry> poses;
    poses.reserve(item.animation_groups.size());
    for (const auto& group : item.animation_groups) {
        Transform t = group.rest;
        for (std::size_t index : group.indices) apply_motion(item.animations[index], time, t);
        poses.push_back({item.animations[group.first].part, t});
    }
    return poses;
}

// The transform at rest, not the pose at some time. The root's tree is searched before the bone
// groups.
std::optional<Transform> part_transform(const Item& item, std::string_view name) {
    if (const Part* p = find_part(item.root, name)) return p->rest;
    for (const auto& group : item.groups)
        if (const Part* p = find_part(group.part, name)) return p->rest;
    return std::nullopt;
}

std::vector<Vertex> transform_vertices(std::span<const Vertex> vertices, const Mat4& matrix) {
    std::vector<Vertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) {
        const Vec3 q = apply(matrix, v.x / 16, v.y / 16, v.z / 16);
        out.push_back({q[0], q[1], q[2], v.u, v.v});
    }
    return out;
}

namespace {

// Starting value for the bounds, further out than any finite coordinate.
constexpr float huge = std::numeric_limits<float>::max();

// Gathers the bounds over many samples: `table` holds the pose of one sample, while `bounds` only
// ever widens. The names are views into the item, which must outlive this.
struct Measure {
    // Part name to its transform at the current sample; emptied and reused.
    std::vector<std::pair<std::string_view, Transform>> table;
    // Lower starts above upper, so the first vertex sets both; if they are still crossed at the
    // end, no vertex was seen.
    ItemBounds bounds{0, 0, {huge, huge, huge}, {-huge, -huge, -huge}};

    // A later transform for the same name replaces the earlier one, so the order of calls decides
    // which pose counts.
    void put(std::string_view name, const Transform& t) {
        for (auto& [n, held] : table)
            if (n == name) {
                held = t;
                return;
            }
        table.emplace_back(name, t);
    }
    const Transform& transform_of(const Part& part) const {
        for (const auto& [n, held] : table)
            if (n == part.name) return held;
        return part.rest;
    }
    // Measures the part's vertices, then its children's under the combined matrix. Reach, lower
    // and upper are in pixels from the bone's pivot; only `top` takes the bone's height `h` into
    // account.
    void walk(const Part& part, const Mat4& parent, float h) {
        const Mat4 m = parent * local_matrix(transform_of(part));
        for (const auto& face : part.faces)
            for (const auto& v : face.vertices) {
                const Vec3 q = apply(m, v.x / 16, v.y / 16, v.z / 16);
                const float d = 16 * std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
                if (d > bounds.reach) bounds.reach = d;
                // Height above the model's origin, with y pointing down: a vertex at y -10 on an
                // arm (h 2) is 8 up.
                const float up = -(16 * q[1] + h);
                if (up > bounds.top) bounds.top = up;
                for (std::size_t k = 0; k < 3; ++k) {
                    const float p = 16 * q[k];
                    if (p < bounds.lower[k]) bounds.lower[k] = p;
                    if (p > bounds.upper[k]) bounds.upper[k] = p;
                }
            }
        for (const auto& child : part.children) walk(child, m, h);
    }
};

// Same search order as `part_transform`, but gives the part itself, as its name is needed too.
const Part* find_anywhere(const Item& item, std::string_view name) {
    if (const Part* p = find_part(item.root, name)) return p;
    for (const auto& group : item.groups)
        if (const Part* p = find_part(group.part, name)) return p;
    return nullptr;
}

}  // namespace

// Finds the bounds by posing the whole item at a list of times and measuring each vertex, so they
// hold for those samples and not for the moments between them.
ItemBounds item_bounds(const Item& item) {
    // Time 0 is there even for an item that has no motion, so its shape is measured at least once.
    std::vector<float> times{0};
    // 32 even steps over one period: a period of 64 is sampled at 0, 2, up to 62.
    for (const auto& animation : item.animations)
        for (int k = 0; k < 32; ++k) times.push_back(animation.period * static_cast<float>(k) * (1.0f / 32));
    if (item.emote) {
        // An emote's keys may fall between the even steps, so their own times are sampled as well.
        for (const auto& track : item.emote->tracks)
            for (const auto& key : track.keys) times.push_back(key.t);
        for (int k = 0; k < 32; ++k) times.push_back(item.emote->length * static_cast<float>(k) * (1.0f / 32));
    }
    Measure measure;
    for (float t : times) {
        measure.table.clear();
        for (const auto& group : item.animation_groups) {
            Transform pose = group.rest;
            for (std::size_t index : group.indices) apply_motion(item.animations[index], t, pose);
            measure.put(item.animations[group.first].part, pose);
        }
        if (item.emote)
            for (const auto& track : item.emote->tracks) {
                // Only prop tracks move parts of the item; the others can't change its bounds.
                if (track.target.kind != TrackTarget::Kind::Prop) continue;
                const Part* prop = find_anywhere(item, track.target.prop);
                if (!prop) continue;
                const Sample s = sample_track(track, t, item.emote->length, item.emote->loop);
                // Starts from the prop's rest, not from its animated pose, and is put after the
                // animations, so for a part that has both the emote's transform is the one
                // measured. Offset and rotation add to the rest; scale multiplies it.
                Transform moved = prop->rest;
                for (std::size_t k = 0; k < 3; ++k) {
                    moved.pivot[k] = prop->rest.pivot[k] + s.offset[k];
                    moved.rotation[k] = prop->rest.rotation[k] + s.rotation[k];
                    moved.scale[k] = prop->rest.scale[k] * s.scale;
                }
                measure.put(prop->name, moved);
            }
        measure.walk(item.root, Mat4{}, bone_height(item.bone));
        for (const auto& group : item.groups) measure.walk(group.part, Mat4{}, bone_height(group.bone));
    }
    ItemBounds b = measure.bounds;
    // The three axes are set together by each vertex, so x alone tells whether there was one. An
    // item without vertices gets zero bounds instead of the crossed starting values.
    if (b.lower[0] > b.upper[0]) b.lower = b.upper = {0, 0, 0};
    return b;
}

}  // namespace torvane_cosmetics
