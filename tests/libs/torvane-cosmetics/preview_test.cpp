// The renderer's bytes, scenes of items on the posed player, the cameras and
// the frame clock.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace torvane_cosmetics;
using std::chrono::milliseconds;

// A skin whose every texel tells where it is: red = column × 4, green = row × 4, opaque.
std::vector<std::uint8_t> coordinate_skin() {
    std::vector<std::uint8_t> skin(64 * 64 * 4);
    for (std::size_t y = 0; y < 64; ++y)
        for (std::size_t x = 0; x < 64; ++x) {
            auto* p = &skin[(y * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 4), p[2] = 200, p[3] = 255;
        }
    return skin;
}

// One model pixel to one picture pixel, the neck at (8, 8), no rotation.
Mat4 front_camera() { return translation(8, 8, 0) * uniform_scale(16); }

const std::uint8_t* at(const PreviewImage& image, std::uint32_t x, std::uint32_t y) {
    return &image.pixels[(std::size_t{y} * image.width + x) * 4];
}

ScenePiece piece(const Part& part, const std::vector<std::uint8_t>& pixels, std::uint32_t size = 64) {
    ScenePiece p;
    p.part = &part;
    p.texture = {size, size, pixels};
    return p;
}

TEST(Render, TheHeadFromTheFrontShowsItsFaceAtThreeQuartersLight) {
    auto skin = coordinate_skin();
    // Hide the hat so the head shows: overlay texels clear.
    for (std::size_t y = 0; y < 16; ++y)
        for (std::size_t x = 32; x < 64; ++x) skin[(y * 64 + x) * 4 + 3] = 0;
    const Part model = player_model(false);
    const ScenePiece body[] = {piece(model, skin)};
    const auto image = render_scene(body, 16, 16, front_camera());
    for (std::uint32_t j = 0; j < 8; ++j)
        for (std::uint32_t i = 0; i < 8; ++i) {
            const auto* p = at(image, 4 + i, j);
            // Texel (8 + i, 8 + j) times 0.75.
            EXPECT_EQ(p[0], std::lround((8 + i) * 4 * 0.75f)) << i << "," << j;
            EXPECT_EQ(p[1], std::lround((8 + j) * 4 * 0.75f));
            EXPECT_EQ(p[2], 150);
            EXPECT_EQ(p[3], 255);
        }
    EXPECT_EQ(at(image, 3, 3)[3], 0);

    // With the hat's texels shown, the hat covers the face, a half pixel nearer.
    const auto full = coordinate_skin();
    const ScenePiece hatted[] = {piece(model, full)};
    const auto with_hat = render_scene(hatted, 16, 16, front_camera());
    EXPECT_EQ(at(with_hat, 4, 0)[0], std::lround(40 * 4 * 0.75f));
}

TEST(Render, AlphaTestDepthOrderAndSeeThroughPieces) {
    // One face, 2 × 2 pixels, texture of one texel.
    Part square;
    square.name = "s";
    CubeFile c;
    c.size = {2, 2, 0};
    const auto faces = cube_faces(c, 1, 1);
    square.faces = {faces[3]};  // facing -z, toward the camera
    auto texel = [](std::uint8_t r, std::uint8_t a) { return std::vector<std::uint8_t>{r, 100, 40, a}; };
    const Mat4 cam = uniform_scale(16);
    const auto t127 = texel(200, 127), t128 = texel(200, 128), other = texel(10, 255);
    {
        const ScenePiece pieces[] = {piece(square, t127, 1)};
        EXPECT_EQ(at(render_scene(pieces, 2, 2, cam), 0, 0)[3], 0);
    }
    {
        const ScenePiece pieces[] = {piece(square, t128, 1)};
        const auto image = render_scene(pieces, 2, 2, cam);
        const auto* p = at(image, 1, 1);
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{150, 75, 30, 255}));
    }
    {
        // Equal depths: the first drawn stays.
        const ScenePiece pieces[] = {piece(square, t128, 1), piece(square, other, 1)};
        EXPECT_EQ(at(render_scene(pieces, 2, 2, cam), 0, 0)[0], 150);
    }
    {
        // See-through over nothing: its own colour at alpha round(255 × 0.5); drawn after opaque ones.
        ScenePiece glass = piece(square, other, 1);
        glass.opacity = 0.5f;
        const ScenePiece pieces[] = {glass};
        const auto image = render_scene(pieces, 2, 2, cam);
        const auto* p = at(image, 0, 0);
        EXPECT_EQ(p[0], std::lround(10 * 0.75f));
        EXPECT_EQ(p[3], 128);
        const ScenePiece over[] = {glass, piece(square, t128, 1)};
        EXPECT_EQ(at(render_scene(over, 2, 2, cam), 0, 0)[3], 255);
        // Turned away from the viewer, a see-through face is skipped; an opaque one drawn.
        Part back = square;
        back.faces = {faces[5]};
        ScenePiece away = piece(back, other, 1);
        const ScenePiece opaque_away[] = {away};
        EXPECT_EQ(at(render_scene(opaque_away, 2, 2, cam), 0, 0)[3], 255);
        away.opacity = 0.5f;
        const ScenePiece glass_away[] = {away};
        EXPECT_EQ(at(render_scene(glass_away, 2, 2, cam), 0, 0)[3], 0);
    }
    EXPECT_TRUE(render_scene({}, 0, 5, cam).pixels.empty());
}

TEST(Render, SlimArmsAndPosesByName) {
    const Part wide = player_model(false), slim = player_model(true);
    const Part* right = find_part(slim, "right_arm");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->rest.pivot, (Vec3{-5, 2.5f, 0}));
    EXPECT_EQ(right->faces[3].vertices[0].x - right->faces[3].vertices[1].x, 3);
    EXPECT_EQ(find_part(wide, "right_arm")->faces[3].vertices[0].x - find_part(wide, "right_arm")->faces[3].vertices[1].x, 4);

    const auto skin = coordinate_skin();
    ScenePiece body = piece(wide, skin);
    Transform lifted;
    lifted.pivot = {0, -4, 0};
    body.poses = {{"hat", lifted}};
    const ScenePiece pieces[] = {body};
    const auto image = render_scene(pieces, 16, 24, translation(8, 12, 0) * uniform_scale(16));
    // The hat rose 4 pixels; the head under it stayed, so the face shows below the hat.
    EXPECT_EQ(at(image, 5, 0)[1], std::lround((8 + 0) * 4 * 0.75f));      // hat's top row above the head
    EXPECT_EQ(at(image, 5, 11)[1], std::lround((8 + 7) * 4 * 0.75f));     // head's bottom row, no hat over it
}

// The rasteriser written out plainly, one pixel at a time over each box, to
// check that however the renderer shares out or trims the work, every byte
// comes out the same.
struct Reference {
    std::uint32_t width, height;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0);
    std::vector<float> depth = std::vector<float>(std::size_t{width} * height, INFINITY);

    static std::uint8_t channel(float v) {
        const float r = std::round(v);
        return !(r > 0) ? 0 : r > 255 ? 255 : static_cast<std::uint8_t>(r);
    }
    static long whole(float v) { return !(v > 0) ? 0 : v >= 1e9f ? 1000000000L : static_cast<long>(v); }

    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const std::vector<std::uint8_t>& tex,
                  long tw, long th, float s, float o) {
        const float area = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 0.000001f) return;
        const long x0 = std::max(0L, whole(std::floor(std::min({a.x, b.x, c.x}))));
        const long x1 = std::min(long(width), whole(std::ceil(std::max({a.x, b.x, c.x}))));
        const long y0 = std::max(0L, whole(std::floor(std::min({a.y, b.y, c.y}))));
        const long y1 = std::min(long(height), whole(std::ceil(std::max({a.y, b.y, c.y}))));
        for (long j = y0; j < y1; ++j)
            for (long i = x0; i < x1; ++i) {
                const float px = float(i) + 0.5f, py = float(j) + 0.5f;
                const float wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = a.z * wa + b.z * wb + c.z * wc;
                float& held = depth[std::size_t(j * width + i)];
                if (z >= held) continue;
                const long tx = std::min(tw - 1, whole((a.u * wa + b.u * wb + c.u * wc) * float(tw)));
                const long ty = std::min(th - 1, whole((a.v * wa + b.v * wb + c.v * wc) * float(th)));
                const std::uint8_t* t = &tex[std::size_t(ty * tw + tx) * 4];
                if (t[3] < 128) continue;
                std::uint8_t* p = &pixels[std::size_t(j * width + i) * 4];
                if (o >= 1) {
                    held = z;
                    for (int k = 0; k < 3; ++k) p[k] = channel(float(t[k]) * s);
                    p[3] = 255;
                    continue;
                }
                const float as = (float(t[3]) * o) / 255, ad = float(p[3]) / 255;
                const float out = as + ad * (1 - as), m = std::max(out, 0.000001f);
                for (int k = 0; k < 3; ++k) p[k] = channel((float(t[k]) * s * as + float(p[k]) * ad * (1 - as)) / m);
                p[3] = channel(255 * out);
            }
    }
};

TEST(Render, EveryByteMatchesThePlainRasteriserOnLargeAndSmallPictures) {
    std::mt19937 random(65);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<std::uint8_t> texture(16 * 16 * 4);
    for (auto& byte : texture) byte = static_cast<std::uint8_t>(random() & 0xFF);
    // Quads facing the viewer (shade 0.75), some reaching past the picture, some almost flat.
    Part front, glass;
    front.name = "front", glass.name = "glass";
    for (int n = 0; n < 160; ++n) {
        Face face;
        face.normal = {0, 0, -1};
        for (auto& v : face.vertices) v = {uniform(-60, 380), uniform(-60, 300), uniform(-40, 40), uniform(0, 1), uniform(0, 1)};
        if (n % 9 == 0) face.vertices[2].x = face.vertices[1].x + 0.0001f, face.vertices[2].y = face.vertices[1].y;
        (n % 4 == 0 ? glass : front).faces.push_back(face);
    }
    for (const auto& [w, h] : {std::pair<std::uint32_t, std::uint32_t>{320, 240}, {90, 70}}) {
        Reference reference{w, h};
        for (const auto* part : {&front, &glass})
            for (const auto& f : part->faces) {
                const float o = part == &glass ? 0.6f : 1;
                reference.triangle(f.vertices[0], f.vertices[1], f.vertices[2], texture, 16, 16, 0.75f, o);
                reference.triangle(f.vertices[0], f.vertices[2], f.vertices[3], texture, 16, 16, 0.75f, o);
            }
        ScenePiece opaque = piece(front, texture, 16), see_through = piece(glass, texture, 16);
        see_through.opacity = 0.6f;
        const ScenePiece pieces[] = {see_through, opaque};  // the see-through piece is drawn second all the same
        // Shared out over helpers, and the same large picture on the caller alone.
        for (const std::size_t threads : {std::size_t{8}, std::size_t{1}}) {
            const auto image = render_scene(pieces, w, h, uniform_scale(16), threads);
            EXPECT_TRUE(image.pixels == reference.pixels) << w << " x " << h << " on " << threads;
        }
    }
}

TEST(Render, AKeptCanvasDrawsAgainOnlyWhatMovedToTheSameBytes) {
    // A skin with holes, so overlays and the insides of faces show through.
    std::vector<std::uint8_t> skin = coordinate_skin();
    for (std::size_t i = 0; i < 64 * 64; ++i) skin[i * 4 + 3] = i % 5 == 0 ? 0 : 255;
    const Part body = player_model(false);
    Part glass;
    glass.name = "glass";
    glass.faces = {body.children[1].faces.begin(), body.children[1].faces.end()};
    const Mat4 camera = viewer_camera({30, 10, 1}, 180, 240);
    auto frame = [&](float arm, float glass_x) {
        ScenePiece person = piece(body, skin), shield = piece(glass, skin);
        Transform raised = find_part(body, "right_arm")->rest;
        raised.rotation = {0, 0, arm};
        person.poses = {{"right_arm", raised}};
        shield.matrix = translation(glass_x, 0, -0.4f);
        shield.opacity = 0.5f;
        return std::vector<ScenePiece>{person, shield};
    };
    struct Step {
        float arm, glass_x;
        std::uint32_t width;
        bool whole, drawn;
    };
    const Step steps[] = {
        {0, 0, 180, true, true},      // the first frame
        {0.6f, 0, 180, false, true},  // the arm moves: only around it
        {0.6f, 0, 180, false, false}, // nothing changed: nothing drawn
        {0.6f, 0.1f, 180, false, true},  // the see-through piece moves
        {0.9f, 0.3f, 180, false, true},  // both at once
        {1.2f, 0.1f, 200, true, true},   // a new size: all of it
    };
    SceneCanvas canvas;
    for (const auto& step : steps) {
        const auto pieces = frame(step.arm, step.glass_x);
        const PixelBox box = canvas.draw(pieces, step.width, 240, camera, 1);
        const auto whole = render_scene(pieces, step.width, 240, camera, 1);
        EXPECT_TRUE(canvas.image().pixels == whole.pixels) << step.arm << " " << step.glass_x;
        EXPECT_EQ(box == (PixelBox{0, 0, step.width, 240}), step.whole) << step.arm << " " << step.glass_x;
        EXPECT_EQ(!box.empty(), step.drawn) << step.arm << " " << step.glass_x;
        // Every pixel outside the content box is clear.
        const PixelBox c = canvas.content();
        ASSERT_FALSE(c.empty());
        int outside = 0;
        for (std::uint32_t y = 0; y < 240; ++y)
            for (std::uint32_t x = 0; x < step.width; ++x)
                if (x < c.x0 || x >= c.x1 || y < c.y0 || y >= c.y1) outside += at(whole, x, y)[3] != 0;
        EXPECT_EQ(outside, 0);
    }
    // Forgotten, the next frame is drawn whole even when nothing moved.
    canvas.forget();
    EXPECT_EQ(canvas.draw(frame(1.2f, 0.1f), 200, 240, camera, 8), (PixelBox{0, 0, 200, 240}));
    EXPECT_TRUE(canvas.image().pixels == render_scene(frame(1.2f, 0.1f), 200, 240, camera, 1).pixels);
}

std::string arm_item() {
    return fixtures::item("head", R"("parts": [{"name": "band", "bone": "left_arm", "cubes": [)" +
                                      fixtures::cube(0, 0, 0, 1, 1, 1) + "]}]");
}

TEST(Scenes, BonePiecesFollowThePosedBodyAndCompanionsStayPut) {
    auto item = load_item(arm_item());
    ASSERT_TRUE(item) << item.error().describe();
    const Part model = player_model(false);
    Transform raised = find_part(model, "left_arm")->rest;
    raised.rotation = {0, 0, 1.5f};
    const std::vector<PoseEntry> poses{{"left_arm", raised}};
    const auto pieces = item_pieces(*item, model, poses, 0);
    ASSERT_EQ(pieces.size(), 2u);  // the head's root and the arm's group
    EXPECT_EQ(pieces[1].part->name, "cosmetic_left_arm");
    EXPECT_EQ(pieces[1].matrix, local_matrix(raised));
    EXPECT_EQ(pieces[0].matrix, Mat4{});
    EXPECT_EQ(part_world_matrix(model, Mat4{}, "hat", {}), Mat4{});
    EXPECT_FALSE(part_world_matrix(model, Mat4{}, "tail", {}));

    auto pet = load_item(fixtures::item("companion", R"("parts": [], "companion": {"anchor": [16, -8, 0]})"));
    ASSERT_TRUE(pet) << pet.error().describe();
    const auto pet_pieces = item_pieces(*pet, model, poses, 7);
    ASSERT_EQ(pet_pieces.size(), 1u);
    EXPECT_EQ(apply(pet_pieces[0].matrix, 0, 0, 0), (Vec3{1, -0.5f, 0}));

    auto aura = load_item(fixtures::item("aura", R"("parts": [], "aura": {"alpha": 0.25})"));
    ASSERT_TRUE(aura);
    const auto aura_pieces = item_pieces(*aura, model, {}, 0);
    ASSERT_EQ(aura_pieces.size(), 1u);
    EXPECT_EQ(aura_pieces[0].opacity, 0.25f);
    EXPECT_EQ(apply(aura_pieces[0].matrix, 0, 0, 0), (Vec3{0, 1.5f, 0}));
}

TEST(Cameras, OrbitZoomAndTheViewersFraming) {
    EXPECT_FLOAT_EQ(zoom_camera({30, 10, 1}, 5).zoom, 2.0113571f);
    EXPECT_EQ(zoom_camera({30, 10, 1}, -5).zoom, 1);
    EXPECT_EQ(zoom_camera({30, 10, 2.9f}, 5).zoom, 3);
    EXPECT_FLOAT_EQ(orbit_camera({30, 10, 1}, 100, 0).yaw, 330);
    EXPECT_FLOAT_EQ(orbit_camera({30, 10, 1}, 600, 0).yaw, 30);
    EXPECT_EQ(orbit_camera({30, 10, 1}, 0, 200).pitch, 60);
    EXPECT_EQ(orbit_camera({30, 10, 1}, 0, -200).pitch, -30);

    const Mat4 m = viewer_camera({0, 0, 1}, 300, 300);
    const Vec3 centre = apply(m, 0, 0.4f, 0);
    EXPECT_NEAR(centre[0], 150, 1e-3);
    EXPECT_NEAR(centre[1], 150, 1e-3);
    EXPECT_NEAR(apply(m, 1, 0.4f, 0)[0] - centre[0], 100, 1e-3);  // 100 pixels a block
    // From the front the face (-z) is nearer than the back.
    EXPECT_LT(apply(m, 0, 0, -0.25f)[2], apply(m, 0, 0, 0.25f)[2]);

    EXPECT_FALSE(frame_thumbnail({}, 64, 64, 30, 15, 0.1f));
    const Part model = player_model(false);
    const auto skin = coordinate_skin();
    const ScenePiece pieces[] = {piece(model, skin)};
    auto framed = frame_thumbnail(pieces, 100, 100, 0, 0, 0.1f);
    ASSERT_TRUE(framed);
    // The body is 2 blocks tall (with the hat, a little more): it fills 80 of 100 pixels.
    EXPECT_NEAR(apply(*framed, 0, -0.53125f, 0)[1], 10, 1e-3);
    EXPECT_NEAR(apply(*framed, 0, 1.5f, 0)[1], 90, 0.7);
}

class Counting final : public PoseSource {
public:
    explicit Counting(float length) : length_(length) {}
    float length() const override { return length_; }
    void evaluate(float time, const Sink& sink) const override {
        Transform t;
        t.pivot[0] = time;
        sink("head", t);
    }

private:
    float length_;
};

TEST(FrameClock, FramesComeWhenTheKeyChangesAndNoOftenerThanTheirInterval) {
    const Instant t0{};
    PreviewClock clock;
    auto first = next_frame(clock, t0, 1, true);
    ASSERT_TRUE(first.frame);
    EXPECT_FALSE(first.delay);  // nothing animates
    EXPECT_EQ(first.frame->camera, (OrbitCamera{30, 10, 1}));
    auto same = next_frame(clock, t0 + milliseconds(100), 1, true);
    EXPECT_FALSE(same.frame);
    EXPECT_FALSE(same.delay);
    clock.camera = OrbitCamera{40, 10, 1};
    auto soon = next_frame(clock, t0 + milliseconds(5), 1, true);
    EXPECT_FALSE(soon.frame);
    EXPECT_EQ(soon.delay, milliseconds(11));
    EXPECT_TRUE(next_frame(clock, t0 + milliseconds(20), 1, true).frame);
    EXPECT_TRUE(next_frame(clock, t0 + milliseconds(25), 2, true).delay);  // a new scale waits its turn too
    EXPECT_TRUE(next_frame(clock, t0 + milliseconds(40), 2, true).frame);

    // An emote of 40 ticks started at clock time 10 plays, then ends at the first frame with t >= 50.
    PreviewClock playing;
    playing.items_animate = true;
    next_frame(playing, t0, 1, true);  // starts the clock
    auto emote = std::make_shared<Counting>(40);
    start_emote(playing, emote, t0 + milliseconds(500));  // 10 ticks
    EXPECT_FLOAT_EQ(playing.emote_start, 10);
    auto mid = next_frame(playing, t0 + milliseconds(1500), 1, true);
    ASSERT_TRUE(mid.frame);
    EXPECT_EQ(mid.delay, milliseconds(50));
    ASSERT_EQ(mid.frame->poses.size(), 1u);
    EXPECT_FLOAT_EQ(mid.frame->poses[0].transform.pivot[0], 20);
    EXPECT_TRUE(next_frame(playing, t0 + milliseconds(2450), 1, true).frame->poses.size() == 1);  // t = 49
    EXPECT_TRUE(next_frame(playing, t0 + milliseconds(2500), 1, true).frame->poses.empty());     // t = 50
    EXPECT_FALSE(playing.emote);

    // Animations not allowed: the clock stands still.
    PreviewClock paused;
    start_emote(paused, std::make_shared<Counting>(40), t0);
    auto still = next_frame(paused, t0 + milliseconds(3000), 1, false);
    ASSERT_TRUE(still.frame);
    EXPECT_FLOAT_EQ(still.frame->ticks, 0);
    EXPECT_FLOAT_EQ(still.frame->poses.at(0).transform.pivot[0], 0);
}

TEST(Mark, TheFixedImage) {
    std::array<std::uint8_t, 256> mark{};
    mark_icon(mark);
    EXPECT_EQ(mark[0], 0);
    EXPECT_EQ((std::array<int, 4>{mark[40], mark[41], mark[42], mark[43]}), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{mark[128], mark[129], mark[130], mark[131]}), (std::array<int, 4>{169, 143, 255, 255}));
    EXPECT_EQ(mark[171], 102);
    EXPECT_EQ(mark[7 * 32 + 11], 0);
}

}  // namespace
