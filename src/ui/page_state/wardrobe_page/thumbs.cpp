/*
 * Draws shop thumbnails on the CPU. draw_thumbnail turns a request into scene pieces, through
 * figure when a body is shown, and keeps two lists: what is drawn and what the camera is fitted
 * to. The scene is rendered at double size, reduced by halve and handed to upscale_pixel_art for
 * the window scale. When there is nothing to draw or no camera can be fitted, the picture stays
 * fully clear.
 */
#include "wardrobe_page/thumbs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "list_steps/list_steps.hpp"
#include "list_steps/page_lists.hpp"
#include "torvane-cosmetics/preview.hpp"

namespace wardrobe_page {
namespace tc = torvane_cosmetics;

// `rgba` must hold at least 2w × 2h × 4 bytes; the size is not checked.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out(std::size_t{w} * h * 4, 0);
    const std::size_t wide = std::size_t{w} * 2;
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* block[4] = {&rgba[((2 * y) * wide + 2 * x) * 4], &rgba[((2 * y) * wide + 2 * x + 1) * 4],
                                            &rgba[((2 * y + 1) * wide + 2 * x) * 4],
                                            &rgba[((2 * y + 1) * wide + 2 * x + 1) * 4]};
            unsigned alpha = 0;
            for (const auto* p : block) alpha += p[3];
            // A fully clear block stays zero from the initial fill, and skipping it avoids
            // dividing by zero below.
            if (alpha == 0) continue;
            std::uint8_t* o = &out[(y * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                // One opaque pixel with red 255 among three clear ones gives a sum of 65025,
                // divided by alpha 255 is 255: full red, with an alpha of 255 / 4 = 63.
                for (const auto* p : block) sum += unsigned{p[c]} * p[3];
                o[c] = static_cast<std::uint8_t>(sum / alpha);
            }
            o[3] = static_cast<std::uint8_t>(alpha / 4);
        }
    return out;
}

namespace {

std::uint32_t device_side(float layout, float scale) {
    const float scaled = std::round(layout * scale);
    // Written as a negation so that NaN also ends here and never reaches the integer cast. A side
    // that rounds to 0 becomes 1, so no picture is empty.
    if (!(scaled >= 1)) return 1;
    if (scaled >= static_cast<float>(largest_thumbnail_side)) return largest_thumbnail_side;
    return static_cast<std::uint32_t>(scaled);
}

struct View {
    float yaw, pitch, margin;
};

// A quad's four vertices as the list step reads them: x, y, z, u, v each.
std::array<float, 20> quad_floats(const tc::Face& face) {
    std::array<float, 20> floats{};
    auto at = floats.begin();
    for (const auto& v : face.vertices) at = std::ranges::copy(std::array{v.x, v.y, v.z, v.u, v.v}, at).out;
    return floats;
}
constexpr std::size_t position_coordinates[] = {0, 1, 2};

View view_of(tc::Slot slot) {
    switch (slot) {
        case tc::Slot::Back: return {205, 15, 0.1f};
        case tc::Slot::Shoulder: return {-30, 12, 0.1f};
        case tc::Slot::Aura: return {25, 40, 0.1f};
        case tc::Slot::Torso: return {30, 12, 0.1f};
        case tc::Slot::Emote: return {25, 8, 0.06f};
        case tc::Slot::Trail: return {40, 10, 0.1f};
        default: return {30, 15, 0.1f};
    }
}

// Sums absolute differences of rotation and pivot over all body parts; scale does not count. The
// result only ranks moments of one emote against each other.
float distance(const tc::BodyPose& a, const tc::BodyPose& b) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            sum += std::fabs(a[i].rotation[k] - b[i].rotation[k]) + std::fabs(a[i].pivot[k] - b[i].pivot[k]);
    return sum;
}

// What a figure draws: the body (first piece) and each model's pieces.
struct Figure {
    std::vector<tc::ScenePiece> pieces;
    std::vector<tc::ScenePiece> item_pieces;  // for a fit without the body
};

// A body in the skin wearing `models`, at its most expressive moment when one carries an emote.
Figure figure(const tc::Part& body, const SkinPicture& skin, const std::vector<Model>& models, const tc::Vec3& offset) {
    const tc::BodyPose rest = tc::body_rest_pose(body);
    tc::BodyPose pose = rest;
    std::vector<tc::PoseEntry> collected;
    const tc::Item* dancer = nullptr;
    // The first model with an emote sets the pose; further emotes are ignored.
    for (const auto& model : models)
        if (model && model->emote) {
            dancer = model.get();
            break;
        }
    if (dancer) {
        const tc::Emote& emote = *dancer->emote;
        // Searches between the blend-in and the blend-out: blend 0.5 and length 3 give 0.5 to 2.5.
        // The max keeps t1 from falling below t0 in a short emote, where all samples then share
        // one time.
        const float t0 = emote.blend, t1 = std::max(emote.blend, emote.length - emote.blend);
        float best = -1, moment = t0;
        for (int m = 0; m < 48; ++m) {
            // Dividing by 47 makes the last of the 48 samples land on t1.
            const float t = t0 + static_cast<float>(m) * (t1 - t0) / 47;
            tc::BodyPose at = rest;
            tc::pose_body(emote, t, tc::emote_weight(emote, t), rest, at);
            const float d = distance(at, rest);
            // Starting from -1 lets the first sample win, and >= gives ties to the later moment.
            if (d >= best) best = d, moment = t, pose = at;
        }
        // Props are sampled at the moment chosen for the body, so both show the same instant of
        // the emote.
        for (const auto& track : emote.tracks) {
            if (track.target.kind != tc::TrackTarget::Kind::Prop) continue;
            auto prop = tc::part_transform(*dancer, track.target.prop);
            if (!prop) continue;
            const tc::Sample s = tc::sample_track(track, moment, emote.length, emote.loop);
            tc::Transform moved = *prop;
            for (std::size_t k = 0; k < 3; ++k) {
                // Offsets and rotations add to the prop's own transform, while one scale factor
                // multiplies all three axes.
                moved.pivot[k] = prop->pivot[k] + s.offset[k];
                moved.rotation[k] = prop->rotation[k] + s.rotation[k];
                moved.scale[k] = prop->scale[k] * s.scale;
            }
            collected.push_back({track.target.prop, moved});
        }
    }
    std::vector<tc::PoseEntry> body_poses;
    for (std::size_t i = 0; i < pose.size(); ++i) body_poses.push_back({std::string(tc::body_part_names[i]), pose[i]});
    const tc::Mat4 move = tc::translation(offset[0], offset[1], offset[2]);
    Figure f;
    tc::ScenePiece person;
    person.matrix = move;
    // A plain pointer: `body` must outlive the Figure and every piece moved out of it.
    person.part = &body;
    person.texture = {skin_side, skin_side, skin};
    person.poses = body_poses;
    f.pieces.push_back(std::move(person));
    for (const auto& model : models) {
        if (!model || model->slot == tc::Slot::NameTag) continue;
        for (auto& piece : tc::item_pieces(*model, body, body_poses, 0)) {
            // Prop poses belong to the emote's own model, hence the pointer comparison; they go
            // ahead of the poses the piece already has.
            if (model.get() == dancer) piece.poses.insert(piece.poses.begin(), collected.begin(), collected.end());
            piece.matrix = move * piece.matrix;
            // Copied here before the move below empties the piece.
            f.item_pieces.push_back(piece);
            f.pieces.push_back(std::move(piece));
        }
    }
    return f;
}

}  // namespace

art::RenderImage draw_thumbnail(const ThumbRequest& request, const SkinPicture& skin, std::uint8_t model_byte,
                                float scale) {
    const std::uint32_t w = device_side(request.width, scale), h = device_side(request.height, scale);
    const tc::Part body = tc::player_model(model_byte != 0);
    std::vector<tc::ScenePiece> drawn, fitted;
    // Kept alive while the pieces point at it.
    const auto mannequin = mannequin_skin();
    View view{25, 8, 0.05f};
    bool nothing = false;
    if (request.kind == 0) {
        const Model model = request.models.empty() ? nullptr : request.models.front();
        if (!model) {
            nothing = true;
        } else {
            view = view_of(model->slot);
            // A torso item is worn by the mannequin, but the camera is fitted to the item's pieces
            // alone, so it fills the tile instead of the whole body.
            if (model->slot == tc::Slot::Torso) {
                Figure f = figure(body, *mannequin, {model}, {0, 0, 0});
                drawn = std::move(f.pieces);
                fitted = std::move(f.item_pieces);
            } else if (model->slot == tc::Slot::Emote) {
                // An emote shows in the body's movement, so the player's skin is worn and the
                // whole figure is fitted.
                drawn = figure(body, skin, {model}, {0, 0, 0}).pieces;
                fitted = drawn;
            } else {
                drawn = tc::item_pieces(*model, body, {}, 0);
                if (model->slot == tc::Slot::Trail) {
                    // Sparks are tiny: each is shown three times its size about its centre.
                    for (auto& piece : drawn) {
                        // Grown on a copy that then replaces the pointer, so the original part
                        // keeps its size for other holders. Each trail piece must own its part, as
                        // the pointer is read unchecked.
                        auto grown = std::make_shared<tc::Part>(*piece.owned);
                        for (auto& face : grown->faces) {
                            const auto c = list_steps::quad_centre(quad_floats(face), position_coordinates, 4);
                            // With a centre at 8, a vertex at 8.5 moves to 8 + 3 × 0.5 = 9.5. The
                            // texture coordinates stay, so the spark's picture grows with it.
                            for (auto& v : face.vertices)
                                v.x = c[0] + 3 * (v.x - c[0]), v.y = c[1] + 3 * (v.y - c[1]), v.z = c[2] + 3 * (v.z - c[2]);
                        }
                        piece.owned = std::move(grown);
                    }
                    nothing = drawn.empty();
                }
                fitted = drawn;
            }
        }
    } else if (request.kind == 1) {
        drawn = figure(body, skin, request.models, {0, 0, 0}).pieces;
        fitted = drawn;
    } else {
        view = {12, 6, 0.04f};
        // Indexed by group below, so it must give at least one place per group.
        const auto places = list_steps::set_thumbnail_places(request.groups.size());
        for (std::size_t i = 0; i < request.groups.size(); ++i)
            for (auto& piece : figure(body, skin, request.groups[i], {places[i].x, places[i].y, places[i].z}).pieces)
                drawn.push_back(std::move(piece));
        fitted = drawn;
    }
    // Sized for the final picture, so the clear result has the same dimensions as a drawn one.
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4, 0);
    if (!nothing) {
        // Thumbnails are drawn many at once, one a worker, so each stays on
        // its own thread: helpers of their own would only fight the others.
        if (auto camera = tc::frame_thumbnail(fitted, 2 * w, 2 * h, view.yaw, view.pitch, view.margin))
            pixels = halve(tc::render_scene(drawn, 2 * w, 2 * h, *camera, 1).pixels, w, h);
    }
    return art::upscale_pixel_art(pixels, w, h, 1 / scale, scale);
}

}  // namespace wardrobe_page
