// The wardrobe's pictures: built-in skins, marks, thumbnails and the viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base64.hpp"
#include "wardrobe_page/wardrobe_page.hpp"

namespace {

using namespace wardrobe_page;
namespace tc = torvane_cosmetics;
using std::chrono::milliseconds;

// The skin is a flat run of RGBA bytes, 64 pixels to a row, so (8, 12) starts at byte (12 × 64 +
// 8) × 4 = 3104. The bytes are widened to int so that a failed comparison prints numbers and not
// characters. Nothing checks the range: x must stay under 64 and y within the picture.
std::array<int, 4> pixel(const SkinPicture& skin, int x, int y) {
    const auto* p = &skin[(y * 64 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(DefaultSkins, PaintedFromTheirLettersWithTheOverlayClear) {
    const auto character = default_character_skin();
    EXPECT_EQ(character, default_character_skin());  // one shared picture
    const std::array<int, 4> S{0xe0, 0xa9, 0x8a, 255}, W{255, 255, 255, 255}, E{0x4b, 0x3b, 0xb8, 255};
    const std::array<std::array<int, 4>, 8> row4{S, W, E, S, S, E, W, S};
    // Columns 8 to 15 of row 12 cross the front of the head, so one row checks the skin, white and
    // eye colours and that the face is not mirrored by a wrong column order.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(*character, 8 + x, 12), row4[static_cast<std::size_t>(x)]) << x;
    EXPECT_EQ(pixel(*character, 24, 15), (std::array<int, 4>{0x3a, 0x2a, 0x4f, 255}));  // the head's back is all hair
    EXPECT_EQ(pixel(*character, 16, 20 + 9), (std::array<int, 4>{0x4a, 0x32, 0xb8, 255}));  // the torso side's hem, tenth row
    EXPECT_EQ(pixel(*character, 4, 20 + 7), (std::array<int, 4>{0x1c, 0x26, 0x48, 255}));   // the leg's crease
    EXPECT_EQ(pixel(*character, 5, 20 + 7), (std::array<int, 4>{0x23, 0x30, 0x5a, 255}));
    EXPECT_EQ(pixel(*character, 4, 20 + 11), (std::array<int, 4>{0x1a, 0x1a, 0x22, 255}));  // a shoe
    const auto mannequin = mannequin_skin();
    EXPECT_EQ(pixel(*mannequin, 20, 20), (std::array<int, 4>{128, 132, 148, 255}));
    EXPECT_EQ(pixel(*mannequin, 20, 50), (std::array<int, 4>{92, 94, 108, 255}));
    // Both built-in skins must leave the overlay transparent, or it would cover the base layer
    // painted beneath it. One pixel is taken from the head's overlay and one from the lower half
    // of the sheet.
    for (const auto* skin : {character.get(), mannequin.get()}) {
        EXPECT_EQ(pixel(*skin, 40, 0)[3], 0);
        EXPECT_EQ(pixel(*skin, 0, 32)[3], 0);
    }
}

// A text that fails to load is reported here without stopping the test, and null comes back, which
// is why the callers assert the result before they use it. The streamed error is evaluated only
// when the expectation fails, so error() is not asked of an item that loaded.
std::shared_ptr<const tc::Item> load(const std::string& text) {
    auto item = tc::load_item(text);
    EXPECT_TRUE(item) << item.error().describe();
    return item ? std::make_shared<const tc::Item>(std::move(*item)) : nullptr;
}

// A texture of one colour, as the item file's Base64 PNG.
std::string base64(std::string_view bytes) { return platform::encode_base64(bytes); }

// A valid one-colour PNG of w × h made by hand: stored (uncompressed) deflate blocks.
std::string flat_png(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba);

// The id goes into the JSON as it stands, without escaping, so it must hold no quotes or
// backslashes. The picture comes from flat_png, which is declared above and defined at the end of
// the file.
std::string nametag(std::string_view id) {
    return R"({"format": 1, "id": ")" + std::string(id) + R"(", "slot": "name_tag", "texture": {"png": ")" +
           base64(flat_png(4, 4, {255, 0, 0, 255})) + R"("}, "parts": [], "tag": {"line": "#ffffff"}})";
}

TEST(Marks, DrawnOncePerKeyVersionAndScaleAndRetiredAFrameLater) {
    Marks marks;
    // A game mark is 16 units a side, so scale 1.5 gives 24 pixels and scale 2, further down,
    // gives 32. The second request is compared by pointer, which shows that the same picture is
    // returned and not an equal one drawn again.
    const auto game = marks.game_mark("torvane", "mark", 1.5f);
    EXPECT_EQ(game->width, 24u);
    EXPECT_EQ(game->height, 24u);
    EXPECT_EQ(marks.game_mark("torvane", "mark", 1.5f), game);
    EXPECT_TRUE(marks.take_retired().empty());

    const auto tag = load(nametag("tag"));
    ASSERT_TRUE(tag);
    // An item mark is 8 units wide: 8 × 1.5 = 12 pixels. The second argument is the version of the
    // item's file.
    const auto first = marks.item_mark("item:tag", "h1", 1.5f, *tag);
    EXPECT_EQ(first->width, 12u);
    // The same key with a new version draws a new picture and retires the old one. Taking the
    // retired list empties it, so a picture is handed out for release once and the next call finds
    // nothing.
    const auto second = marks.item_mark("item:tag", "h2", 1.5f, *tag);
    EXPECT_NE(second, first);
    EXPECT_EQ(marks.item_mark("item:tag", "h2", 1.5f, *tag), second);
    EXPECT_EQ(marks.take_retired(), std::vector<Picture>{first});
    EXPECT_TRUE(marks.take_retired().empty());
    // Another scale retires every picture and redraws each on its first use.
    EXPECT_EQ(marks.game_mark("torvane", "mark", 2)->width, 32u);
    // The two are the game mark and the "h2" item mark, both drawn at 1.5. The "h1" picture was
    // taken before and must not come back.
    EXPECT_EQ(marks.take_retired().size(), 2u);
}

TEST(Thumbnails, HalvingWeighsColoursByAlpha) {
    // The block is a 2 × 2 RGBA picture with one opaque red pixel and three clear ones; the size
    // passed is that of the result. Alpha is the plain mean cut down, 255 / 4 = 63, but red stays
    // 255 because the clear pixels have no weight. An unweighted mean would give red 63 and a dark
    // fringe round every shape.
    const std::vector<std::uint8_t> block{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(halve(block, 1, 1), (std::vector<std::uint8_t>{255, 0, 0, 63}));
    // With no alpha at all the weights add up to zero, so this case must give clear black and not
    // divide by that sum.
    EXPECT_EQ(halve(std::vector<std::uint8_t>(16, 0), 1, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// Builds an item with one part, "p", over a 64 × 32 texture of a single colour, so any face shows
// that colour whatever its texture coordinates. The text in more lands after the parts array and
// inside the outer object, so it must begin with a comma; the animated items name part "p" there.
std::string slab(std::string_view slot, std::string_view id, std::array<std::uint8_t, 4> colour, std::string_view cube,
                 std::string_view more = "") {
    return R"({"format": 1, "id": ")" + std::string(id) + R"(", "slot": ")" + std::string(slot) +
           R"(", "texture": {"png": ")" + base64(flat_png(64, 32, colour)) + R"("}, "parts": [{"name": "p", "cubes": [)" +
           std::string(cube) + "]}]" + std::string(more) + "}";
}

// Counts the fully opaque pixels of a hue however strongly they are shaded. Ratios are compared by
// cross products, which avoids dividing by zero: for (200, 30, 30) a half-lit (100, 15, 15) gives
// 100 × 30 − 15 × 200 = 0. The slack of 765 absorbs rounding of the channels. Black would match
// any hue, as its products are all zero, so the sum must be above zero. The image stores blue
// first.
int count_near(const art::RenderImage& image, int r, int g, int b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
        if (image.bgra[i + 3] != 255) continue;
        const int pr = image.bgra[i + 2], pg = image.bgra[i + 1], pb = image.bgra[i];
        // The same hue at any of the shades: channels in the same ratio.
        if (std::abs(pr * g - pg * r) <= 255 * 3 && std::abs(pr * b - pb * r) <= 255 * 3 && std::abs(pg * b - pb * g) <= 255 * 3 &&
            pr + pg + pb > 0)
            ++n;
    }
    return n;
}

TEST(Thumbnails, ACapeAloneAndAShirtOnTheGreyMannequin) {
    const auto cape = load(slab("back", "cape", {200, 30, 30, 255},
                                R"({"origin": [-5, 0, 2], "size": [10, 16, 1], "uv": [0, 0]})"));
    const auto shirt = load(slab("torso", "shirt", {30, 30, 200, 255},
                                 R"({"origin": [-4, 0, -2], "size": [8, 12, 4], "uv": [0, 0], "inflate": 0.5})"));
    ASSERT_TRUE(cape && shirt);
    const auto skin = default_character_skin();
    // The request holds the kind, the models, the groups, the key, the stamp and the size in
    // units. Kind 0 is a single item. The last argument is the device scale, so the same 40 × 40
    // request gives 40 pixels here and 80 for the shirt at scale 2.
    const auto cape_picture = draw_thumbnail({0, {cape}, {}, "cape@40x40", "s", 40, 40}, *skin, 0, 1);
    EXPECT_EQ(cape_picture.width, 40u);
    EXPECT_GT(count_near(cape_picture, 200, 30, 30), 200);
    const auto shirt_picture = draw_thumbnail({0, {shirt}, {}, "shirt@40x40", "s", 40, 40}, *skin, 0, 2);
    EXPECT_EQ(shirt_picture.width, 80u);
    EXPECT_GT(count_near(shirt_picture, 30, 30, 200), 200);
    EXPECT_GT(count_near(shirt_picture, 196, 196, 204), 20);  // the mannequin's light grey arms and head
    // The character's skin is passed to the call, yet none of its shirt colour may appear: a
    // single shirt is shown on the mannequin, so the player's own clothes don't mix with the
    // offer.
    EXPECT_EQ(count_near(shirt_picture, 0x5b, 0x3f, 0xd6), 0);  // not the character's shirt
    // Too small for a pixel still gives one; nothing to draw gives a clear picture.
    const auto tiny = draw_thumbnail({0, {cape}, {}, "cape@1x1", "s", 0.2f, 0.2f}, *skin, 0, 1);
    EXPECT_EQ(tiny.width, 1u);
    const auto none = draw_thumbnail({0, {}, {}, "x@8x8", "s", 8, 8}, *skin, 0, 1);
    EXPECT_EQ(none.bgra, std::vector<std::uint8_t>(8 * 8 * 4, 0));
}

// The runs of columns holding a pixel of the hue.
int column_runs(const art::RenderImage& image, int r, int g, int b) {
    int runs = 0;
    bool inside = false;
    for (std::uint32_t x = 0; x < image.width; ++x) {
        bool any = false;
        for (std::uint32_t y = 0; y < image.height && !any; ++y) {
            // Each pixel is copied into a 1 × 1 image so that count_near decides the match here
            // too, with the same tolerance and the same demand for full alpha. The loop leaves a
            // column at its first match.
            art::RenderImage one{0, 1, 1, {}};
            one.bgra.assign(image.bgra.begin() + (y * image.width + x) * 4, image.bgra.begin() + (y * image.width + x) * 4 + 4);
            any = count_near(one, r, g, b) > 0;
        }
        if (any && !inside) ++runs;
        inside = any;
    }
    return runs;
}

TEST(Thumbnails, ASetIsOneDressedFigureAndGroupsStandSideBySide) {
    const auto hat = load(slab("head", "hat", {30, 200, 30, 255}, R"({"origin": [-4, -12, -4], "size": [8, 4, 8], "uv": [0, 0]})"));
    const auto shirt = load(slab("torso", "shirt", {30, 30, 200, 255},
                                 R"({"origin": [-4, 0, -2], "size": [8, 12, 4], "uv": [0, 0], "inflate": 0.5})"));
    ASSERT_TRUE(hat && shirt);
    const auto skin = default_character_skin();
    // Kind 1 puts both models on one figure, so the hat's green forms a single run of columns.
    // Kind 2, below, takes its models from the groups and draws a figure for each, so three groups
    // with the same hat must leave three separate runs.
    const auto set = draw_thumbnail({1, {hat, shirt}, {}, "set@60x60", "s", 60, 60}, *skin, 0, 1);
    EXPECT_GT(count_near(set, 30, 200, 30), 30);
    EXPECT_GT(count_near(set, 30, 30, 200), 100);
    EXPECT_EQ(column_runs(set, 30, 200, 30), 1);

    const auto three = draw_thumbnail({2, {}, {{hat}, {hat}, {hat}}, "set@150x60", "s", 150, 60}, *skin, 0, 1);
    EXPECT_EQ(column_runs(three, 30, 200, 30), 3);
}

TEST(Thumbnails, SidesAreRoundedAndKeptWithinOneAnd4096DevicePixels) {
    const auto cape = load(slab("back", "cape", {200, 30, 30, 255},
                                R"({"origin": [-5, 0, 2], "size": [10, 16, 1], "uv": [0, 0]})"));
    ASSERT_TRUE(cape);
    const auto skin = default_character_skin();
    struct Case {
        float width, height, scale;
        std::uint32_t w, h;
    };
    const Case cases[] = {
        {2.5f, 1, 1, 3, 1},                          // halves away from zero
        {1e30f, 0.2f, 1, 4096, 1},                   // a huge side is clamped before anything is drawn
        {std::numeric_limits<float>::infinity(), 1, 2, 4096, 2},
        {std::nanf(""), 3, 1, 1, 3},
        {-5, 3, 1, 1, 3},
    };
    for (const auto& c : cases) {
        // The key is the same for each case, so the picture's size can come only from the width,
        // height and scale. With scale 2 a height of 1 gives 2 pixels, while an infinite width
        // stops at 4096. NaN and negative sides become 1, so a picture is never without pixels.
        const auto picture = draw_thumbnail({0, {cape}, {}, "cape@x", "s", c.width, c.height}, *skin, 0, c.scale);
        EXPECT_EQ(picture.width, c.w) << c.width << " x " << c.height;
        EXPECT_EQ(picture.height, c.h) << c.width << " x " << c.height;
    }
}

// The skin is the one shared default picture, so two outfits built from the same models hold the
// same pointers. The viewer test relies on this when it hands the same outfit over twice and
// expects no change.
Outfit outfit_of(std::vector<Model> items) { return {std::move(items), default_character_skin(), 0}; }

// The frame's pixels outside its content box that are not clear; -1 for an empty box.
int drawn_outside_content(const Viewer& viewer) {
    const auto& frame = *viewer.frame();
    const auto box = viewer.frame_content();
    if (box.empty() || box.x1 > frame.width || box.y1 > frame.height) return -1;
    int drawn = 0;
    for (std::uint32_t y = 0; y < frame.height; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x)
            if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1)
                drawn += frame.bgra[(std::size_t{y} * frame.width + x) * 4 + 3] != 0;
    return drawn;
}

TEST(Viewer, InputTurnsAndZoomsAndFramesAreDrawnOnlyWhenDue) {
    const tc::Instant t0{};
    Viewer viewer(60, 80);
    EXPECT_FALSE(viewer.draw(t0, 1, true).new_frame);  // no outfit yet
    EXPECT_TRUE(viewer.set_outfit(outfit_of({}), true));
    EXPECT_FALSE(viewer.set_outfit(outfit_of({}), true));  // the same outfit handed again
    EXPECT_TRUE(viewer.draw(t0 + milliseconds(20), 1, true).new_frame);
    EXPECT_EQ(viewer.frame()->width, 60u);
    EXPECT_FALSE(viewer.draw(t0 + milliseconds(60), 1, true).new_frame);  // a still outfit draws once
    EXPECT_FALSE(viewer.reset_view());                                    // untouched

    // With no button pressed, a move only stores the position and reports no change. After the
    // press at (0, 0) the drag is measured from there, so the earlier position must not add to it.
    EXPECT_FALSE(viewer.move(100, 0));  // a move records the pointer first
    viewer.press(0, 0);
    EXPECT_TRUE(viewer.move(100, 0));
    // The yaw starts at 30, the value reset_view restores at the end of the test, and is compared
    // with a float tolerance. The pitch is clamped, so it lands on 60 exactly and a further
    // downward drag reports no change.
    EXPECT_FLOAT_EQ(viewer.view().yaw, 330);
    EXPECT_TRUE(viewer.move(100, 1000));
    EXPECT_EQ(viewer.view().pitch, 60);
    EXPECT_FALSE(viewer.move(100, 1100));  // already at the limit
    viewer.release();
    EXPECT_FALSE(viewer.tracking());
    // Keeps the pointer so that the retired list can be compared with it after the next draw
    // replaces the frame.
    const auto first = viewer.frame();
    // A frame is due again because the drag changed the view, although the outfit is the same.
    EXPECT_TRUE(viewer.draw(t0 + milliseconds(100), 2, true).new_frame);
    EXPECT_EQ(viewer.frame()->width, 60u);  // at a whole scale the window enlarges it
    EXPECT_EQ(drawn_outside_content(viewer), 0);
    EXPECT_EQ(viewer.take_retired(), std::vector<Picture>{first});
    EXPECT_TRUE(viewer.draw(t0 + milliseconds(150), 1.5, true).new_frame);
    // The frame is 60 × 1.5 = 90 pixels wide here, while at scale 2 it stayed at 60. The change of
    // scale alone makes this frame due.
    EXPECT_EQ(viewer.frame()->width, 90u);  // between whole scales, at the device size
    EXPECT_EQ(drawn_outside_content(viewer), 0);

    // More steps than the range needs, so that the zoom is certain to be held at its limit of 3.
    // The result of wheel tells the caller whether the step was used.
    for (int i = 0; i < 20; ++i) viewer.wheel(1);
    EXPECT_EQ(viewer.view().zoom, 3);
    EXPECT_FALSE(viewer.wheel(1));  // at the limit the page scrolls instead
    EXPECT_TRUE(viewer.reset_view());
    EXPECT_EQ(viewer.view(), (tc::OrbitCamera{30, 10, 1}));
}

TEST(Viewer, AnAnimatedOutfitAsksAgainEveryFiftyMillisecondsUnlessMotionIsOff) {
    const auto spinner = load(slab("head", "spinner", {10, 200, 10, 255},
                                   R"({"origin": [-1, -12, -1], "size": [2, 2, 2], "uv": [0, 0]})",
                                   R"(, "animations": [{"part": "p", "motion": "spin", "axis": "y", "period": 40}])"));
    ASSERT_TRUE(spinner);
    const tc::Instant t0{};
    Viewer viewer(30, 40);
    viewer.set_outfit(outfit_of({spinner}), true);
    auto drawn = viewer.draw(t0, 1, true);
    EXPECT_TRUE(drawn.new_frame);
    // The delay tells the window when to ask again. Asking at 30 ms is too early and draws
    // nothing, while 50 ms is exactly due, so the bound is inclusive.
    EXPECT_EQ(drawn.delay, milliseconds(50));
    EXPECT_FALSE(viewer.draw(t0 + milliseconds(30), 1, true).new_frame);
    EXPECT_TRUE(viewer.draw(t0 + milliseconds(50), 1, true).new_frame);
    // An inactive window without "always": the time stands still, nothing more to draw.
    EXPECT_TRUE(viewer.draw(t0 + milliseconds(120), 1, false).new_frame);
    // The draw at 120 ms was the first in the inactive state and still gave a frame. From then on
    // the animation time is held, so even 280 ms later the picture would be the same and none is
    // made.
    EXPECT_FALSE(viewer.draw(t0 + milliseconds(400), 1, false).new_frame);

    Viewer still(30, 40);
    still.set_outfit(outfit_of({spinner}), false);  // motion off
    // The same spinning item gives no delay once motion is off, so an idle window is not woken for
    // it.
    EXPECT_FALSE(still.draw(t0, 1, true).delay);
}

TEST(Viewer, AFrameKeptFromTheLastHasTheBytesOfOneMadeWhole) {
    const auto spinner = load(slab("head", "spinner", {10, 200, 10, 255},
                                   R"({"origin": [-3, -14, -3], "size": [6, 4, 6], "uv": [0, 0]})",
                                   R"(, "animations": [{"part": "p", "motion": "spin", "axis": "y", "period": 40}])"));
    ASSERT_TRUE(spinner);
    const tc::Instant t0{};
    Viewer kept(40, 60), whole(40, 60);
    kept.set_outfit(outfit_of({spinner}), true);
    whole.set_outfit(outfit_of({spinner}), true);
    // At scale 2 each frame is made from the one before it; the other viewer's
    // last frame is made whole, its size differing from the frame before.
    ASSERT_TRUE(kept.draw(t0, 2, true).new_frame);
    ASSERT_TRUE(kept.draw(t0 + milliseconds(50), 2, true).new_frame);
    // Holds the middle frame so that its bytes and id can still be compared after the third draw.
    const auto between = kept.frame();
    ASSERT_TRUE(kept.draw(t0 + milliseconds(100), 2, true).new_frame);
    // At scale 1.5 this frame is 60 × 90 pixels, while at scale 2 it is 40 × 60. The sizes differ,
    // so the next frame cannot be built from this one. Both viewers then show the same moment, 100
    // ms, and their bytes must agree.
    ASSERT_TRUE(whole.draw(t0, 1.5, true).new_frame);
    ASSERT_TRUE(whole.draw(t0 + milliseconds(100), 2, true).new_frame);
    // Guards the comparison below: if the spin had changed no pixel, equal bytes would prove
    // nothing about updating a frame from an earlier one.
    EXPECT_NE(between->bgra, kept.frame()->bgra);  // the spin moved between the two
    EXPECT_EQ(kept.frame()->bgra, whole.frame()->bgra);
    EXPECT_NE(kept.frame()->id, between->id);

    // Once the window lets go of the frames it replaced, each frame is made in
    // the one two before it, through what the last frame changed: a part
    // bobbing fast leaves pixels that only that change covers.
    const auto bobber = load(slab("head", "bobber", {200, 200, 10, 255},
                                  R"({"origin": [-3, -14, -3], "size": [6, 4, 6], "uv": [0, 0]})",
                                  R"(, "animations": [{"part": "p", "motion": "bob", "axis": "y", "amplitude": 4, "period": 8}])"));
    ASSERT_TRUE(bobber);
    Viewer reused(40, 60), made(40, 60);
    reused.set_outfit(outfit_of({bobber}), true);
    made.set_outfit(outfit_of({bobber}), true);
    // An address kept for comparison only and never followed, as the frame it came from may be
    // released or overwritten by then.
    const art::RenderImage* older = nullptr;
    for (int n = 0; n < 8; ++n) {
        // The returned list is dropped at once, which releases the replaced frames as the window
        // would. A reference kept here would stop a frame from being used again.
        reused.take_retired();
        made.take_retired();
        const art::RenderImage* last = reused.frame().get();
        const auto at = t0 + milliseconds(50 * n);
        ASSERT_TRUE(reused.draw(at, 2, true).new_frame);
        // The first two rounds have no frame two before them. At n = 2 the new frame must lie at
        // the address of frame 0, which became older at the end of round 1.
        if (n >= 2) {
            EXPECT_EQ(reused.frame().get(), older) << n;
        }
        older = last;
        // The other viewer makes each frame at scale 2 whole, after one at 1.5.
        ASSERT_TRUE(made.draw(at, n % 2 ? 1.5f : 2.0f, true).new_frame);
        // On odd rounds the other viewer draws at 1.5, so its frame has another size and only the
        // even rounds can be compared byte for byte.
        if (n % 2 == 0) {
            EXPECT_EQ(reused.frame()->bgra, made.frame()->bgra) << n;
        }
    }
}

TEST(Viewer, FrameTilesCoverEveryDrawnPixelOnceAndOpaqueOnesHoldOnlyFullAlpha) {
    art::RenderImage picture{1, 24, 10, std::vector<std::uint8_t>(24 * 10 * 4, 0)};
    auto set_alpha = [&](std::uint32_t x, std::uint32_t y, std::uint8_t a) { picture.bgra[(y * 24 + x) * 4 + 3] = a; };
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) set_alpha(x, y, 255);
    set_alpha(3, 9, 128);
    set_alpha(20, 9, 255);  // alone in its tile: the tile blends
    using Boxes = std::vector<tc::PixelBox>;
    struct Case {
        tc::PixelBox content;
        Boxes opaque, blended;
    };
    // In the first case the two opaque tiles of the top row are joined into one box, 16 wide. The
    // clear tiles, such as the one from x 16 to 24 at the top, are left out. The bottom row is
    // only 2 high because tiles are cut at the content's edge. In the second case the tile from 11
    // to 19 is opaque only up to column 15, so it blends.
    const Case cases[] = {
        {{0, 0, 24, 10}, {{0, 0, 16, 8}}, {{0, 8, 8, 10}, {16, 8, 24, 10}}},
        // Tiles start at the content's corner; a tile half opaque blends.
        {{3, 0, 24, 10}, {{3, 0, 11, 8}}, {{11, 0, 19, 8}, {3, 8, 11, 10}, {19, 8, 24, 10}}},
        {{0, 0, 0, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto tiles = frame_tiles(picture, c.content, 8);
        EXPECT_EQ(tiles.opaque, c.opaque) << c.content.x0;
        EXPECT_EQ(tiles.blended, c.blended) << c.content.x0;
    }

    // A dressed figure: each drawn pixel in exactly one box, opaque boxes at full alpha.
    const auto hat = load(slab("head", "hat", {30, 200, 30, 255}, R"({"origin": [-4, -12, -4], "size": [8, 4, 8], "uv": [0, 0]})"));
    Viewer viewer(60, 90);
    viewer.set_outfit(outfit_of({hat}), true);
    ASSERT_TRUE(viewer.draw(tc::Instant{}, 1, true).new_frame);
    const auto& frame = *viewer.frame();
    // Counts how many boxes hold each pixel, over both lists together, so an overlap between an
    // opaque and a blended box is found too.
    std::vector<int> covered(std::size_t{frame.width} * frame.height, 0);
    for (const auto* boxes : {&viewer.frame_cover().opaque, &viewer.frame_cover().blended})
        for (const auto& box : *boxes)
            for (std::uint32_t y = box.y0; y < box.y1; ++y)
                for (std::uint32_t x = box.x0; x < box.x1; ++x) {
                    ++covered[std::size_t{y} * frame.width + x];
                    if (boxes == &viewer.frame_cover().opaque) {
                        EXPECT_EQ(frame.bgra[(std::size_t{y} * frame.width + x) * 4 + 3], 255) << x << ", " << y;
                    }
                }
    int drawn = 0;
    for (std::size_t i = 0; i < covered.size(); ++i) {
        // This holds for clear pixels as well: no two boxes may overlap, or a half-clear pixel
        // would be blended twice. Clear pixels may lie inside a box or outside all of them, so the
        // exact count is asked only of the drawn ones.
        EXPECT_LE(covered[i], 1);
        if (frame.bgra[i * 4 + 3] == 0) continue;
        ++drawn;
        EXPECT_EQ(covered[i], 1) << i;
    }
    // Without a drawn pixel the loop above would pass while checking nothing.
    EXPECT_GT(drawn, 0);
    EXPECT_FALSE(viewer.frame_cover().opaque.empty());
}

// ---- a PNG without a compressor: stored deflate blocks and the two checksums.

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG integers and the closing zlib checksum go highest byte first: 24 becomes 00 00 00 18.
void be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, but the checksum covers the type and the data, so the two are
// joined before crc32 runs. An empty chunk such as IEND still has its length of 0 and a checksum.
void chunk(std::string& out, std::string_view type, const std::string& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    out += body;
    be32(out, crc32(body));
}

// Each row is a filter byte of 0, meaning unfiltered, followed by its RGBA pixels. A 4 × 4 picture
// therefore has 4 × (1 + 16) = 68 raw bytes, which are wrapped as a zlib stream and then as the
// three chunks that a PNG needs.
std::string flat_png(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    std::string raw;
    for (std::uint32_t y = 0; y < h; ++y) {
        raw += '\0';
        for (std::uint32_t x = 0; x < w; ++x) raw.append(reinterpret_cast<const char*>(rgba.data()), 4);
    }
    std::string z = "\x78\x01";
    // A stored block's length has 16 bits, so longer data is cut into blocks of at most 65535
    // bytes. Each starts with a byte that is 1 on the last block, then the length, low byte first,
    // and its complement: 68 gives 44 00 BB FF.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF), z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF), z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
    }
    // Adler-32 of the raw bytes, not of the blocks around them. Reducing at each step keeps both
    // sums far from overflow, and b goes in the upper half.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    be32(z, (b << 16) | a);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, w), be32(ihdr, h);
    // The length 5 is given because the text holds zero bytes; without it the string would end
    // after the second byte. The values are 8 bits a channel, colour type 6 for RGBA, and the
    // standard compression, filter and no interlacing.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

}  // namespace
