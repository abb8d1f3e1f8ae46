// Equipped items as scene pieces: on the posed bones they ride, beside the
// player (companions), between the feet (auras) or behind (trails).
#include "torvane-cosmetics/preview.hpp"

namespace torvane_cosmetics {

// Searches depth first and multiplies transforms on the way down, so the result carries the pose
// of each part above the named one. A pose replaces the rest transform as a whole, pivot included,
// and the first entry with the part's name wins, as in `piece_transform`, so the bone found here
// is where the renderer draws it.
std::optional<Mat4> part_world_matrix(const Part& part, const Mat4& parent, std::string_view name,
                                      std::span<const PoseEntry> poses) {
    const Transform* t = &part.rest;
    for (const auto& pose : poses)
        if (pose.name == part.name) {
            t = &pose.transform;
            break;
        }
    const Mat4 world = parent * local_matrix(*t);
    if (part.name == name) return world;
    for (const auto& child : part.children)
        if (auto found = part_world_matrix(child, world, name, poses)) return found;
    return std::nullopt;
}

namespace {

// `part` is kept by address, so the item has to outlive the piece.
ScenePiece piece_of(const Item& item, const Mat4& matrix, const Part& part, const std::vector<PoseEntry>& poses) {
    ScenePiece piece;
    piece.matrix = matrix;
    piece.part = &part;
    piece.texture = view_of(item.texture);
    piece.poses = poses;
    return piece;
}

}  // namespace

// The player's poses only place the bone; the item's own poses go with the piece and move the
// item's parts. A bone the model lacks gives no piece rather than an error.
std::vector<ScenePiece> bone_pieces(const Item& item, const Part& model, std::span<const PoseEntry> player_poses,
                                    const std::vector<PoseEntry>& item_poses) {
    std::vector<ScenePiece> pieces;
    if (auto m = part_world_matrix(model, Mat4{}, bone_name(item.bone), player_poses))
        pieces.push_back(piece_of(item, *m, item.root, item_poses));
    for (const auto& group : item.groups)
        if (auto m = part_world_matrix(model, Mat4{}, bone_name(group.bone), player_poses))
            pieces.push_back(piece_of(item, *m, group.part, item_poses));
    return pieces;
}

std::vector<ScenePiece> item_pieces(const Item& item, const Part& model, std::span<const PoseEntry> player_poses,
                                    float time) {
    const std::vector<PoseEntry> poses = pose_at(item, time);
    std::vector<ScenePiece> pieces;
    switch (item.slot) {
        case Slot::Companion: {
            const Vec3 a = item.companion ? item.companion->anchor : Vec3{0, 0, 0};
            // Sixteenths, as with vertices in the renderer: an anchor of 8 shifts by 0.5.
            pieces.push_back(piece_of(item, translation(a[0] / 16, a[1] / 16, a[2] / 16), item.root, poses));
            break;
        }
        case Slot::Trail:
            if (item.trail) {
                // Built for this call, so the piece has to own it; the renderer turns to `owned`
                // only when `part` is null.
                auto strip = std::make_shared<Part>();
                strip->name = "trail";
                strip->faces = trail_strip(*item.trail);
                ScenePiece piece;
                piece.owned = std::move(strip);
                piece.texture = view_of(item.texture);
                pieces.push_back(std::move(piece));
            }
            break;
        case Slot::Aura: {
            // The height of the soles, y growing downwards: a leg's pivot at 12 plus its length of
            // 12 is 24, and 24 / 16 = 1.5.
            ScenePiece piece = piece_of(item, translation(0, 1.5f, 0), item.root, poses);
            // Anything below 1 moves the piece to the see-through pass, after the opaque pieces.
            piece.opacity = item.aura ? item.aura->alpha : 1.0f;
            pieces.push_back(std::move(piece));
            break;
        }
        default: pieces = bone_pieces(item, model, player_poses, poses); break;
    }
    return pieces;
}

}  // namespace torvane_cosmetics
