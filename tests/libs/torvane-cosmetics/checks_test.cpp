// The item check's rules with their exact texts, in the order that decides
// the error of a file breaking several.
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using fixtures::cube;
using fixtures::item;
using fixtures::texture;
using torvane_cosmetics::ItemError;
using torvane_cosmetics::load_item;
using Kind = ItemError::Kind;

// rest is spliced in as raw JSON members after a comma; when it is empty the comma goes too, as a
// trailing one would break the JSON. Nothing is escaped, so names must hold no quotes.
std::string part(std::string_view name, std::string_view rest = "") {
    return "{\"name\": \"" + std::string(name) + "\"" + (rest.empty() ? "" : ", " + std::string(rest)) + "}";
}

// The id is fixed and tex is a complete texture member, so a case can vary the size or break the
// encoding. Empty members leave out their comma, as in part.
std::string with_texture(std::string_view slot, std::string_view tex, std::string_view members) {
    return "{\"format\": 1, \"id\": \"thing\", \"slot\": \"" + std::string(slot) + "\", " + std::string(tex) +
           (members.empty() ? "" : ", " + std::string(members)) + "}";
}

// The names p0, p1 and so on are all different, so a long list fails on its count and not on the
// rule for unique names.
std::string parts_of(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + part("p" + std::to_string(i));
    return "\"parts\": [" + list + "]";
}

// A cube has 6 faces of 4 vertices, 24 in all: 21 cubes make 504, which passes, and 22 make the
// 528 that the refusal reports. All cubes share one part, so the limit on parts stays out of play.
std::string cubes_of(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + cube(0, 0, 0, 1, 1, 1);
    return "\"parts\": [" + part("p", "\"cubes\": [" + list + "]") + "]";
}

// A complete tag for the cases where something else is wrong. Hex digits of either case are
// accepted.
const std::string tag = R"("tag": {"line": "#A0b1C2"})";
const std::string trail = R"("trail": {"rate": 1, "lifetime": 10, "size": [1, 2]})";

TEST(ItemChecks, EachRuleRefusesWithItsText) {
    // message is compared for the kinds Message and Texture; for Parts and Vertices it is empty
    // and count holds the number found in the file.
    struct Case {
        std::string text;
        Kind kind;
        std::string message;  // texts
        std::uint64_t count = 0;
    };
    const std::string square16 = texture(16, 16);
    // Where a text breaks two rules, the expected error shows which is checked first: a trail that
    // names a bone and lacks its trail member is refused for the bone. The names cosmetic_x and
    // the empty one get the text about uniqueness even with no duplicate, and an inflate of 4.5
    // gets the one about negative size. An amplitude of -45.5 is out of bounds although it is
    // negative, so its magnitude counts.
    const Case cases[] = {
        {item("head", "\"parts\": []", std::string(65, 'a')), Kind::Message, "the id is 1 to 64 of a-z, 0-9 and _"},
        {item("head", "\"parts\": []", "Hat"), Kind::Message, "the id is 1 to 64 of a-z, 0-9 and _"},
        {item("head", "\"parts\": []", ""), Kind::Message, "the id is 1 to 64 of a-z, 0-9 and _"},
        {R"({"format": 1, "id": "e", "slot": "emote", "parts": [{"name": "p"}], "emote": {"length": 10, "tracks": [{"part": "head", "keys": [{"t": 0}]}]}})",
         Kind::Texture, "no texture"},
        {with_texture("head", texture(65, 10), "\"parts\": []"), Kind::Texture, "65x10, at most 64x64"},
        {with_texture("head", "\"texture\": {\"png\": \"e31=\"}", "\"parts\": []"), Kind::Texture,
         "the texture is not canonical Base64"},
        {with_texture("name_tag", texture(16, 8), "\"parts\": [], " + tag), Kind::Texture,
         "a name tag's mark is square, at most 16x16"},
        {with_texture("name_tag", texture(17, 17), "\"parts\": [], " + tag), Kind::Texture,
         "a name tag's mark is square, at most 16x16"},
        {with_texture("name_tag", square16, "\"parts\": []"), Kind::Message, "a name tag needs its tag"},
        {with_texture("name_tag", square16, parts_of(1) + ", " + tag), Kind::Message, "a name tag has no parts or animations"},
        {with_texture("name_tag", square16, R"("parts": [], "tag": {"line": "#12345g"})"), Kind::Message, "tag.line is #rrggbb"},
        {with_texture("name_tag", square16, R"("parts": [], "tag": {"line": "123456"})"), Kind::Message, "tag.line is #rrggbb"},
        {with_texture("name_tag", square16, "\"parts\": [], " + tag + ", " + trail), Kind::Message, "only a trail has a trail"},
        {item("head", "\"parts\": [], " + tag), Kind::Message, "only a name tag has a tag"},
        {with_texture("trail", texture(16, 16), "\"bone\": \"body\", \"parts\": [], " + trail), Kind::Message,
         "a companion, a trail or an aura rides no bone"},
        {with_texture("trail", texture(16, 16), "\"bone\": \"body\", \"parts\": []"), Kind::Message,
         "a companion, a trail or an aura rides no bone"},
        {with_texture("trail", texture(16, 16), "\"parts\": []"), Kind::Message, "a trail needs its trail"},
        {item("head", "\"parts\": [], " + trail), Kind::Message, "only a trail has a trail"},
        {item("head", R"("parts": [], "companion": {"anchor": [0, -20, 0]})"), Kind::Message,
         "only a companion has a companion, an aura an aura"},
        {item("companion", R"("parts": [])"), Kind::Message, "a companion needs its companion"},
        {item("aura", R"("parts": [])"), Kind::Message, "an aura needs its aura"},
        {item("head", R"("attach": {"scale": 2.5}, "parts": [])"), Kind::Message, "attach.scale is above 0 and at most 2"},
        {item("head", R"("attach": {"scale": 0}, "parts": [])"), Kind::Message, "attach.scale is above 0 and at most 2"},
        {item("head", "\"parts\": [" + part("cosmetic_x") + "]"), Kind::Message, "part names are unique: cosmetic_x"},
        {item("head", "\"parts\": [" + part("") + "]"), Kind::Message, "part names are unique: "},
        {item("head", "\"parts\": [" + part("a", "\"children\": [" + part("a") + "]") + "]"), Kind::Message,
         "part names are unique: a"},
        {item("head", "\"parts\": [" + part("a", "\"children\": [" + part("b", "\"bone\": \"body\"") + "]") + "]"),
         Kind::Message, "only a top-level part rides its own bone: b"},
        {item("aura", "\"parts\": [" + part("a", "\"bone\": \"body\"") + R"(], "aura": {"alpha": 0.1})"), Kind::Message,
         "a rides no bone: no part does"},
        {item("head", "\"parts\": [" + part("a", "\"cubes\": [" + cube(0, 0, 0, -1, 1, 1) + "]") + "]"), Kind::Message,
         "a cube's size is negative"},
        {item("head", R"("parts": [{"name": "a", "cubes": [{"origin": [0,0,0], "size": [1,1,1], "uv": [0,0], "inflate": 4.5}]}])"),
         Kind::Message, "a cube's size is negative"},
        {item("head", "\"parts\": [" + part("a", "\"cubes\": [" + cube(0, 0, 0, 2, 2, 2, 57, 0) + "]") + "]"),
         Kind::Message, "a cube's UV leaves the texture"},
        {item("head", parts_of(17)), Kind::Parts, "", 17},
        {item("head", cubes_of(22)), Kind::Vertices, "", 528},
        {item("head", parts_of(1) + R"(, "animations": [{"part": "p0", "motion": "swing", "axis": "x", "period": 1200.5}])"),
         Kind::Message, "the animation of p0 is out of bounds"},
        {item("head", parts_of(1) + R"(, "animations": [{"part": "p0", "motion": "spin", "axis": "x", "amplitude": 0.5, "period": 20}])"),
         Kind::Message, "the animation of p0 is out of bounds"},
        {item("head", parts_of(1) + R"(, "animations": [{"part": "p0", "motion": "swing", "axis": "x", "amplitude": -45.5, "period": 20}])"),
         Kind::Message, "the animation of p0 is out of bounds"},
        {item("head", parts_of(1) + R"(, "animations": [{"part": "cosmetic", "motion": "swing", "axis": "x", "period": 20}])"),
         Kind::Message, "an animation moves no part cosmetic"},
        {item("head", parts_of(1) + R"(, "emote": {"length": 10, "tracks": []})"), Kind::Message, "only an emote has an emote"},
    };
    for (const auto& c : cases) {
        auto loaded = load_item(c.text);
        // The assertion must come before error() is read, which is meant for a refused item. It
        // ends the whole test, so later cases do not run after an unexpected pass.
        ASSERT_FALSE(loaded) << c.message << " / " << c.text.substr(0, 200);
        EXPECT_EQ(loaded.error().kind, c.kind) << c.message << " got " << loaded.error().describe();
        if (c.kind == Kind::Message || c.kind == Kind::Texture) {
            EXPECT_EQ(loaded.error().text, c.message) << c.text.substr(0, 200);
        } else {
            EXPECT_EQ(loaded.error().count, c.count) << c.text.substr(0, 200);
        }
    }
}

TEST(ItemChecks, FilesAtTheLimitsPass) {
    // Counterparts of the refusals above, just inside the limits: an id of 64 characters against
    // 65, 16 parts against 17, 21 cubes against 22, UV column 56 against 57, scale 2 against 2.5,
    // period 1200 against 1200.5. When a limit changes, both tables have to move together.
    const std::string cases[] = {
        item("head", "\"parts\": [" + part("Cosmetic") + "]", std::string(64, 'a')),
        item("head", "\"parts\": [" + part("a", "\"cubes\": [" + cube(0, 0, 0, 2, 2, 2, 56, 0) + "]") + "]"),
        item("head", R"("attach": {"scale": 2}, "parts": [])"),
        item("head", cubes_of(21)),
        item("head", parts_of(16)),
        item("head", parts_of(1) + R"(, "animations": [{"part": "p0", "motion": "swing", "axis": "x", "amplitude": 45, "period": 1200}])"),
        with_texture("name_tag", texture(16, 16), "\"parts\": [], " + tag),
        with_texture("head", texture(64, 64), "\"parts\": []"),
    };
    for (const auto& text : cases) {
        auto loaded = load_item(text);
        EXPECT_TRUE(loaded) << text.substr(0, 200) << " : " << (loaded ? "" : loaded.error().describe());
    }
}

TEST(ItemChecks, AnEmoteWithoutPartsGetsAClearTexel) {
    // No part means nothing to draw, so the missing texture is accepted; an emote with a part but
    // no texture is refused in the table of rules above.
    auto loaded = load_item(
        R"({"format": 1, "id": "wave", "slot": "emote", "parts": [], "emote": {"length": 10, "blend": 2, "tracks": [{"part": "head", "keys": [{"t": 0}]}]}})");
    ASSERT_TRUE(loaded) << loaded.error().describe();
    EXPECT_EQ(loaded->texture.width, 1u);
    // Width 1 and four zero bytes make a single RGBA pixel, fully transparent.
    EXPECT_EQ(loaded->texture.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(loaded->emote);
}

TEST(ItemChecks, ANameTagKeepsItsColourAndAPartOnAnotherBoneFormsAGroup) {
    auto tagged = load_item(with_texture("name_tag", texture(8, 8), "\"parts\": [], " + tag));
    ASSERT_TRUE(tagged) << tagged.error().describe();
    EXPECT_TRUE(tagged->name_tag);
    // Two hex digits give one byte, red first, so `#A0b1C2` becomes A0, B1, C2.
    EXPECT_EQ(tagged->line, (std::array<std::uint8_t, 3>{0xA0, 0xB1, 0xC2}));

    // brim names no bone and crown names head, which is the slot's own, so both hang from the root
    // in file order. glove rides left_arm and is moved to a group for that bone.
    auto hat = load_item(item("head", "\"attach\": {\"offset\": [1, 2, 3]}, \"parts\": [" + part("brim") + "," +
                                          part("glove", "\"bone\": \"left_arm\"") + "," + part("crown", "\"bone\": \"head\"") + "]"));
    ASSERT_TRUE(hat) << hat.error().describe();
    // Asserted, not just expected, because the index below needs two children.
    ASSERT_EQ(hat->root.children.size(), 2u);
    EXPECT_EQ(hat->root.children[1].name, "crown");
    ASSERT_EQ(hat->groups.size(), 1u);
    // The group's name is the bone's behind cosmetic_, and its pivot is the item's attach offset.
    EXPECT_EQ(hat->groups[0].part.name, "cosmetic_left_arm");
    EXPECT_EQ(hat->groups[0].part.rest.pivot, (torvane_cosmetics::Vec3{1, 2, 3}));
    EXPECT_EQ(hat->groups[0].part.children.at(0).name, "glove");
}

TEST(ItemChecks, AnItemReachingTooFarCarriesItsReach) {
    // A vertex 25 pixels straight out from the head's pivot.
    auto far = load_item(item("head", "\"parts\": [" + part("a", "\"cubes\": [" + cube(25, 0, 0, 0, 0, 0) + "]") + "]"));
    // A cube of size 0 puts its vertices on one point, so the reach is exactly its distance of 25.
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().kind, Kind::Reach);
    EXPECT_FLOAT_EQ(far.error().reach, 25);
    // The same cube one pixel nearer passes, so 24 is within the limit and 25 beyond it.
    auto near = load_item(item("head", "\"parts\": [" + part("a", "\"cubes\": [" + cube(24, 0, 0, 0, 0, 0) + "]") + "]"));
    EXPECT_TRUE(near) << near.error().describe();
}

}  // namespace
