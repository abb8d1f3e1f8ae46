// Emote checks and playback, and the checks of trails, auras and companions.
#include <cmath>

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace torvane_cosmetics;

// Writes small item files as JSON text, hands them to load_item and compares the refusal with the
// expected text; a few texts sit exactly on a limit and must load. Playback skips the loader:
// emotes, tracks and a trail are built as structs and go straight to sample_track, emote_weight,
// pose_body and trail_strip. Expected numbers are in the model's units: pixels with y growing
// downward from the neck, ticks for time, and radians for the rotations in structs.
std::string emote_item(std::string_view emote, std::string_view parts = "[]") {
    // Parts need a texture; an emote of the body alone needs none.
    const std::string tex = parts == "[]" ? "" : fixtures::texture(4, 4) + ", ";
    // The texture member brings its own trailing comma, so when it is left out the slot runs
    // straight on into parts and the JSON stays valid.
    return R"({"format": 1, "id": "e", "slot": "emote", )" + tex + R"("parts": )" + std::string(parts) +
           R"(, "emote": )" + std::string(emote) + "}";
}

// Success becomes a text of its own, so one table can hold refused and passing rows and compare
// both with a single EXPECT_EQ.
std::string message_of(const std::string& text) {
    auto loaded = load_item(text);
    if (loaded) return "(loaded)";
    return loaded.error().text;
}

// Gives n keys one tick apart, without the enclosing brackets: keys(3) has t 0, 1 and 2, keys(2,
// 5) has t 5 and 6. The last time is from + n - 1, which must stay within the emote's length
// unless the time rule is what a row tests.
std::string keys(int n, int from = 0) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string("{\"t\": ") + std::to_string(from + i) + "}";
    return out;
}

TEST(Emotes, ChecksRefuseWithTheirTexts) {
    // 16 tracks of 12 keys, one more key on the last, whose part does not exist:
    // the count is refused before any track is looked at.
    std::string many_tracks;
    std::string prop_parts;
    const char* bodies[] = {"root", "head", "body", "left_arm", "right_arm", "left_leg", "right_leg"};
    // Tracks 0 to 6 take the seven body targets, 7 to 14 the props prop7 to prop14, and 15 the
    // unknown name. That makes 15 × 12 + 13 = 193 keys, while 16 tracks and 13 keys in one track
    // are still within their own limits.
    for (int i = 0; i < 16; ++i) {
        const std::string name = i == 15 ? "nothing" : i < 7 ? bodies[i] : "prop" + std::to_string(i);
        // The eight props are declared as parts, which leaves the last track's name as the one
        // that cannot be found.
        if (i >= 7 && i < 15) prop_parts += std::string(prop_parts.empty() ? "" : ",") + "{\"name\": \"" + name + "\"}";
        many_tracks += (i ? "," : "") + std::string("{\"part\": \"") + name + "\", \"keys\": [" + keys(i == 15 ? 13 : 12) + "]}";
    }
    struct Case {
        std::string text;
        std::string message;
    };
    // The first row gives no blend, so it relies on a default above 3.5 ticks, half of length 7.
    // The 33 keys end at t 32, inside the 40 ticks, so their count alone is wrong. Two keys at the
    // same t are refused, so times must strictly rise, and a body part may not give a scale even
    // when it is 1.
    const Case cases[] = {
        {emote_item(R"({"length": 7, "tracks": [{"part": "head", "keys": [{"t": 0}]}]})"),
         "an emote's blend is at most half its length"},
        {emote_item(R"({"length": 10, "blend": 1e39, "tracks": []})"), ""},  // unreadable, not a check
        {emote_item(R"({"length": 201, "tracks": [{"part": "head", "keys": [{"t": 0}]}]})"), "an emote lasts 4 to 200 ticks"},
        {emote_item(R"({"length": 10, "tracks": []})"), "an emote has 1 to 16 tracks"},
        {emote_item("{\"length\": 40, \"tracks\": [" + many_tracks + "]}",
                    "[" + prop_parts + "]"),
         "193 keys, at most 192"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "tail", "keys": [{"t": 0}]}]})"), "an emote moves no part tail"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "head", "keys": [{"t": 0}]}, {"part": "head", "keys": [{"t": 0}]}]})"),
         "two tracks move head"},
        {emote_item(R"({"length": 40, "tracks": [{"part": "head", "keys": [)" + keys(33) + "]}]}"), "a track has 1 to 32 keys"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "head", "keys": [{"t": 0}, {"t": 0}]}]})"),
         "keys go forward in time within the emote"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "head", "keys": [{"t": 11}]}]})"),
         "keys go forward in time within the emote"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "head", "keys": [{"t": 0, "rotation": [361, 0, 0]}]}]})"),
         "a key of head turns or moves too far"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "root", "keys": [{"t": 0, "offset": [0, 16.5, 0]}]}]})"),
         "a key of root turns or moves too far"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "body", "keys": [{"t": 0, "scale": 1}]}]})"),
         "only a prop's key scales, from 0 to 2"},
        {emote_item(R"({"length": 10, "tracks": [{"part": "cane", "keys": [{"t": 0, "scale": 2.5}]}]})", R"([{"name": "cane"}])"),
         "only a prop's key scales, from 0 to 2"},
    };
    for (const auto& c : cases) {
        auto loaded = load_item(c.text);
        // ASSERT leaves the test here, so error() is not asked of an item that loaded.
        ASSERT_FALSE(loaded) << c.message;
        // An empty message marks the row with 1e39, which is above the largest float, about
        // 3.4e38. Its error is compared by kind and not by wording.
        if (c.message.empty()) {
            EXPECT_EQ(loaded.error().kind, ItemError::Kind::Reading);
            continue;
        }
        EXPECT_EQ(loaded.error().text, c.message) << loaded.error().describe();
    }
}

// Limits are inclusive: a key may sit at t 10 of a 10 tick emote, and a head may turn 360 and move
// 8. The root gets twice that, 720 and 16. A null scale on a body part passes, unlike a number.
TEST(Emotes, LimitsThatPass) {
    const std::string cases[] = {
        emote_item(R"({"length": 10, "tracks": [{"part": "head", "keys": [{"t": 0, "scale": null}, {"t": 10, "rotation": [360, 0, 0], "offset": [8, 0, 0]}]}]})"),
        emote_item(R"({"length": 10, "tracks": [{"part": "root", "keys": [{"t": 0, "rotation": [720, 0, 0], "offset": [16, 0, 0]}]}]})"),
    };
    for (const auto& text : cases) EXPECT_EQ(message_of(text), "(loaded)") << text;
}

// Each pair is a time and an x offset on the head; rotation stays 0 and scale 1, so a sample can
// be judged by offset[0] alone.
EmoteTrack track_of(std::vector<std::pair<float, float>> keys, Ease ease = Ease::Linear) {
    EmoteTrack track{{TrackTarget::Kind::Body, Bone::Head, {}}, {}};
    for (auto [t, x] : keys) track.keys.push_back({t, {x, 0, 0}, {0, 0, 0}, 1, ease});
    return track;
}

TEST(Emotes, TracksSampleAcrossTheLoopAndHoldOutsideTheKeys) {
    const EmoteTrack loop = track_of({{0, 0}, {10, 8}});
    // Time 15: from the key at 10 towards the key at 0, counted as 20.
    EXPECT_FLOAT_EQ(sample_track(loop, 15, 20, true).offset[0], 4);
    EXPECT_FLOAT_EQ(sample_track(loop, 25, 20, true).offset[0], 4);  // local time 5
    EXPECT_FLOAT_EQ(sample_track(loop, 5, 20, false).offset[0], 4);
    // Without the loop, time 15 lies past the last key and keeps its 8 instead of heading back to
    // 0.
    EXPECT_FLOAT_EQ(sample_track(loop, 15, 20, false).offset[0], 8);
    // Time 1 comes before the first key at 5, so that key's 3 holds from the start.
    const EmoteTrack late = track_of({{5, 3}, {10, 8}});
    EXPECT_FLOAT_EQ(sample_track(late, 1, 20, false).offset[0], 3);
    // In a loop a lone key is both the one before and the one after, so time 17 lies between 6 and
    // 6.
    EXPECT_FLOAT_EQ(sample_track(track_of({{4, 6}}), 17, 20, true).offset[0], 6);
    // Step holds; smooth passes through its keys.
    EXPECT_FLOAT_EQ(sample_track(track_of({{0, 0}, {10, 8}}, Ease::Step), 9, 20, false).offset[0], 0);
    // The neighbours at 0 must not pull the middle key below its 8.
    EXPECT_FLOAT_EQ(sample_track(track_of({{0, 0}, {10, 8}, {20, 0}}, Ease::Smooth), 10, 20, false).offset[0], 8);
}

// Both emotes last 20 ticks with a blend of 4. Fading in gives 2 / 4 = 0.5 at time 2; fading out
// gives (20 - 18) / 4 = 0.5 at time 18.
TEST(Emotes, WeightsFadeInAndOut) {
    Emote once{{}, 20, 4, false};
    Emote looping{{}, 20, 4, true};
    EXPECT_FLOAT_EQ(emote_weight(looping, 2), 0.5f);
    // Past its length a looping emote keeps full weight, as only the one played once fades out.
    EXPECT_FLOAT_EQ(emote_weight(looping, 30), 1);
    EXPECT_FLOAT_EQ(emote_weight(once, 18), 0.5f);
    EXPECT_FLOAT_EQ(emote_weight(once, 20), 0);
    // Before the start the weight is held at 0 and does not go negative.
    EXPECT_FLOAT_EQ(emote_weight(once, -1), 0);
}

// The rest pose has its pivots at the neck, 24 pixels above the feet. Seen from the feet a pivot
// is (0, -24, 0); a quarter turn about x takes it to (0, 0, -24), and adding the feet back gives
// (0, 24, -24).
TEST(Emotes, ARootTrackTurnsTheBodyAboutTheFeet) {
    Emote emote{{}, 20, 0, false};
    EmoteTrack root{{TrackTarget::Kind::Root, Bone::Head, {}}, {{0, {0, 0, 0}, {90 * degrees, 0, 0}, 1, Ease::Linear}}};
    emote.tracks.push_back(root);
    BodyPose rest{};
    BodyPose pose = rest;
    pose_body(emote, 5, 0, rest, pose);
    EXPECT_EQ(pose[0].pivot, (Vec3{0, 0, 0}));  // weight 0: untouched
    pose_body(emote, 5, 1, rest, pose);
    EXPECT_NEAR(pose[0].pivot[0], 0, 1e-5);
    EXPECT_NEAR(pose[0].pivot[1], 24, 1e-5);
    EXPECT_NEAR(pose[0].pivot[2], -24, 1e-5);
    EXPECT_NEAR(pose[0].rotation[0], 1.5707964f, 1e-5);

    // A head track moves the body's head even when a prop has that name.
    emote.tracks = {track_of({{0, 4}})};
    // pose_body changes the pose in place, so it starts again from rest or the root's turn would
    // carry over.
    pose = rest;
    pose_body(emote, 1, 1, rest, pose);
    EXPECT_FLOAT_EQ(pose[body_index(Bone::Head)].pivot[0], 4);
    EXPECT_FLOAT_EQ(pose[body_index(Bone::Body)].pivot[0], 0);
}

TEST(Effects, ChecksRefuseWithTheirTexts) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A trail's row brings its own texture because the strip's shape is under test; fixtures::item
    // would put in a 64 × 64 one.
    auto trail = [](std::string_view tex, std::string_view record) {
        return "{\"format\": 1, \"id\": \"t\", \"slot\": \"trail\", " + std::string(tex) + ", \"parts\": [], \"trail\": " +
               std::string(record) + "}";
    };
    auto aura = [](std::string_view record, std::string_view cubes = "") {
        std::string parts = cubes.empty() ? "[]" : "[{\"name\": \"glow\", \"cubes\": [" + std::string(cubes) + "]}]";
        return fixtures::item("aura", "\"parts\": " + parts + ", \"aura\": " + std::string(record));
    };
    auto companion = [](std::string_view record, std::string_view cubes = "") {
        std::string parts = cubes.empty() ? "[]" : "[{\"name\": \"pet\", \"cubes\": [" + std::string(cubes) + "]}]";
        return fixtures::item("companion", "\"parts\": " + parts + ", \"companion\": " + std::string(record));
    };
    // Three sprites of 16 × 16 texels side by side, which fits only rows that say 3 sprites.
    const std::string strip = fixtures::texture(48, 16);
    const std::string tall = fixtures::cube(-2, -7, -2, 4, 7, 4);  // y from -7 to 0
    // An aura without "at" follows the rules for the feet, so alpha 0.6 passes there but not at
    // the body. The head's centre is (0, -4, 0): anchor (0, 0, 10) is √116, about 10.8, away and
    // refused, while (0, -15, 0) is exactly 11 away and loads. The cube of size 0 is a single
    // point 9.5 from the origin.
    const Case cases[] = {
        {trail(strip, R"({"rate": 1, "lifetime": 10, "size": [1, 2]})"),
         "a trail's texture is a row of 1 to 8 square sprites of at most 16 texels"},
        {trail(fixtures::texture(17, 17), R"({"rate": 1, "lifetime": 10, "size": [1, 2]})"),
         "a trail's texture is a row of 1 to 8 square sprites of at most 16 texels"},
        {trail(strip, R"({"sprites": 0, "rate": 1, "lifetime": 10, "size": [1, 2]})"),
         "a trail's texture is a row of 1 to 8 square sprites of at most 16 texels"},
        {trail(strip, R"({"sprites": 3, "rate": 4.01, "lifetime": 10, "size": [1, 2]})"), "trail.rate is above 0 and at most 4 per block"},
        {trail(strip, R"({"sprites": 3, "rate": 4, "lifetime": 41, "size": [1, 2]})"), "trail.lifetime is 1 to 40 ticks"},
        {trail(strip, R"({"sprites": 3, "rate": 4, "lifetime": 40, "size": [2, 1]})"),
         "trail.size is [smallest, largest], above 0 and at most 4 pixels"},
        {trail(strip, R"({"sprites": 3, "rate": 4, "lifetime": 40, "size": [1, 2], "gravity": 0.05})"),
         "trail.gravity is within 0.04, drift 0 to 4 pixels, spin 0 to 20 degrees a tick"},
        {trail(strip, R"({"sprites": 3, "rate": 4, "lifetime": 40, "size": [1, 2], "gravity": -0.04, "spin": 20})"), "(loaded)"},
        {aura(R"({"at": "body", "alpha": 0.6})"), "aura.alpha is above 0 and at most 0.35"},
        {aura(R"({"alpha": 0.6})"), "(loaded)"},
        {aura(R"({"alpha": 0.3})", tall), "an aura stays within 14 pixels of the feet's middle, 6 above them and 1 below"},
        {aura(R"({"at": "body", "alpha": 0.3})", tall), "(loaded)"},
        {companion(R"({"anchor": [0, 0, 10]})"), "companion.anchor is 11.0 pixels or more from the head's centre"},
        {companion(R"({"anchor": [0, -15, 0]})"), "(loaded)"},
        {companion(R"({"anchor": [0, -29, 0]})"), "companion.anchor is at most 28 pixels from the neck"},
        {companion(R"({"anchor": [0, -20, 0], "lag": 0.5})"), "companion.lag is 1 to 40 ticks"},
        {companion(R"({"anchor": [0, -20, 0], "look": "eye"})"), "companion.look names no part eye"},
        {companion(R"({"anchor": [0, -20, 0]})", fixtures::cube(9.5f, 0, 0, 0, 0, 0)),
         "a companion reaches 9.5 pixels from its origin, at most 8"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text), c.message) << c.text.substr(0, 120);
}

TEST(Effects, TheTrailStripAlternatesSidesAndFallsToTheGround) {
    const Trail trail{1, 1, 2, 1, 20, 0.04f, 0, 0, Place::Feet, false, false};
    const auto faces = trail_strip(trail);
    ASSERT_EQ(faces.size(), 14u);
    // Vertices 0 and 1 are the two ends of one edge, so their mean is the sprite's middle in x.
    auto centre_x = [](const Face& f) { return (f.vertices[0].x + f.vertices[1].x) / 2; };
    EXPECT_FLOAT_EQ(centre_x(faces[0]), 2);  // particle 0: w = +2, no drift
    EXPECT_LT(centre_x(faces[1]), 0);
    for (const auto& f : faces) {
        EXPECT_FLOAT_EQ(f.vertices[0].x - f.vertices[1].x, 1);  // size 1
        // Vertices 0 and 2 are opposite corners, so this is the centre's height; with y growing
        // downward, at most 24 means not below the ground.
        EXPECT_LE((f.vertices[0].y + f.vertices[2].y) / 2, 24);
    }
    // Two sprites share the strip, so the second begins halfway along u.
    EXPECT_FLOAT_EQ(faces[1].vertices[1].u, 0.5f);  // the second sprite
    // The last of the 14 particles lies at 2.2 × 13 + 3 = 31.6 along z.
    EXPECT_FLOAT_EQ(faces[13].vertices[0].z, 2.2f * 13 + 3);
}

}  // namespace
