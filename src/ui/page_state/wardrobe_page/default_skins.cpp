// The built-in skins painted in code: the mannequin by regions, the character
// face by face from rows of palette letters.
#include "wardrobe_page/default_skins.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace wardrobe_page {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Both corners are inclusive and must lie within 0 to 63, since nothing is clamped here. A pixel
// takes four bytes in rows of 64, so (40, 16) begins at byte (16 * 64 + 40) * 4 = 4256.
void fill(SkinPicture& skin, int x0, int y0, int x1, int y1, Rgba colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) std::copy(colour.begin(), colour.end(), &skin[(y * 64 + x) * 4]);
}

// Case matters: T and t, like P and p, are separate shades. A letter without a colour gives
// nullopt, which paint takes as leaving the pixel as it was.
std::optional<Rgba> palette(char letter) {
    switch (letter) {
        case 'H': return Rgba{0x3a, 0x2a, 0x4f, 255};
        case 'S': return Rgba{0xe0, 0xa9, 0x8a, 255};
        case 'W': return Rgba{0xff, 0xff, 0xff, 255};
        case 'E': return Rgba{0x4b, 0x3b, 0xb8, 255};
        case 'N': return Rgba{0xc9, 0x8f, 0x72, 255};
        case 'M': return Rgba{0x9a, 0x5a, 0x4a, 255};
        case 'T': return Rgba{0x5b, 0x3f, 0xd6, 255};
        case 't': return Rgba{0x4a, 0x32, 0xb8, 255};
        case 'L': return Rgba{0xa0, 0x8c, 0xff, 255};
        case 'P': return Rgba{0x23, 0x30, 0x5a, 255};
        case 'p': return Rgba{0x1c, 0x26, 0x48, 255};
        case 'B': return Rgba{0x1a, 0x1a, 0x22, 255};
        default: return std::nullopt;
    }
}

using Rows = std::vector<std::string>;

// The last row repeats downward and the first row's last letter rightward; a
// shorter later row paints nothing past its end.
void paint(SkinPicture& skin, int x, int y, int width, int height, const Rows& rows) {
    // Needs at least one row, and a first row that isn't empty: the width of the pattern comes
    // from it, and letters - 1 below would wrap around at zero.
    const std::size_t letters = rows.front().size();
    for (int i = 0; i < height; ++i) {
        // Clamping the index lets a short pattern cover a tall face: with the single row "H" and a
        // height of 8, i from 0 to 7 reads row 0 every time.
        const std::string& row = rows[std::min<std::size_t>(static_cast<std::size_t>(i), rows.size() - 1)];
        for (int j = 0; j < width; ++j) {
            const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(j), letters - 1);
            if (at >= row.size()) continue;
            if (auto colour = palette(row[at]))
                std::copy(colour->begin(), colour->end(), &skin[((y + i) * 64 + (x + j)) * 4]);
        }
    }
}

// A mask row widened: each letter of the profile becomes its own row of
// `width` copies of it.
Rows widen_mask_row(std::string_view profile, int width) {
    Rows rows;
    for (char c : profile) rows.emplace_back(static_cast<std::size_t>(width), c);
    return rows;
}

// The faces are filled in by position in the brace lists below, so this order must match the one
// those lists are written in.
struct Faces {
    Rows top, bottom, side_a, front, side_b, back;
};

// The standard unwrap of a box at (u, v), w × h × d: top, bottom, side A, front, side B, back.
void paint_box(SkinPicture& skin, int u, int v, int w, int h, int d, const Faces& f) {
    // For the head at (0, 0) with 8 × 8 × 8, the top lands at (8, 0), the bottom at (16, 0), side
    // A at (0, 8), the front at (8, 8), side B at (16, 8) and the back at (24, 8). Top and bottom
    // are d rows high, the other faces h.
    paint(skin, u + d, v, w, d, f.top);
    paint(skin, u + d + w, v, w, d, f.bottom);
    paint(skin, u, v + d, d, h, f.side_a);
    paint(skin, u + d, v + d, w, h, f.front);
    paint(skin, u + d + w, v + d, d, h, f.side_b);
    paint(skin, u + 2 * d + w, v + d, w, h, f.back);
}

// One letter per pixel row from the top of the limb down; the first also colours the top face and
// the last the bottom. The four upright faces share the same rows, 4 wide to match the limbs'
// width and depth.
Faces limb(std::string_view profile) {
    const Rows each = widen_mask_row(profile, 4);
    return {{std::string(1, profile.front())}, {std::string(1, profile.back())}, each, each, each, each};
}

}  // namespace

SkinPicture make_mannequin_skin() {
    // Starts as transparent black, so whatever the rectangles below don't reach, such as the hat
    // layer right of column 31, stays see-through.
    SkinPicture skin(64 * 64 * 4, 0);
    const Rgba a{196, 196, 204, 255}, b{128, 132, 148, 255}, c{92, 94, 108, 255};
    fill(skin, 0, 0, 31, 15, a);
    fill(skin, 0, 16, 15, 31, c);
    fill(skin, 16, 16, 39, 31, b);
    fill(skin, 40, 16, 55, 31, a);
    fill(skin, 16, 48, 31, 63, c);
    fill(skin, 32, 48, 47, 63, a);
    return skin;
}

SkinPicture make_default_character_skin() {
    SkinPicture skin(64 * 64 * 4, 0);
    const Rows side = {"HHHHHHHH", "HHHHHHHH", "HHHHHHSS", "HHHHSSSS", "HHHSSSSS", "HHSSSSSS", "HSSSSSSS", "SSSSSSSS"};
    Rows mirrored = side;
    // Side A meets the front at its right edge and side B at its left, so the hairline has to be
    // reversed to run into the face on both sides: "HHHHHHSS" becomes "SSHHHHHH".
    for (auto& row : mirrored) std::reverse(row.begin(), row.end());
    paint_box(skin, 0, 0, 8, 8, 8,
              {{"H"},
               {"S"},
               side,
               {"HHHHHHHH", "HHHHHHHH", "HSSSSSSH", "SSSSSSSS", "SWESSEWS", "SSSNNSSS", "SSMMMMSS", "SSSSSSSS"},
               mirrored,
               {"H"}});
    Rows body_front = {"TTTSSTTT", "TTTTTTTT", "TTLTTTTT", "TTLTTTTT"};
    // Four rows are written out for the collar and the light stripe; the eight from this profile
    // bring the front to the 12 rows the body is high.
    for (auto& row : widen_mask_row("TTTTTtPP", 8)) body_front.push_back(row);
    paint_box(skin, 16, 16, 8, 12, 4,
              {{"T"}, {"P"}, widen_mask_row("TTTTTTTTTtPP", 4), body_front, widen_mask_row("TTTTTTTTTtPP", 4),
               widen_mask_row("TTTTTTTTTtPP", 8)});
    const Faces arm = limb("TTTtSSSSSSSS");
    paint_box(skin, 40, 16, 4, 12, 4, arm);
    paint_box(skin, 32, 48, 4, 12, 4, arm);
    // The leg begins as a plain limb, and then its front alone is replaced with rows that darken
    // the outer pixels of the eighth row.
    Faces leg = limb("PPPPPPPPPPBB");
    leg.front = {"PPPP", "PPPP", "PPPP", "PPPP", "PPPP", "PPPP", "PPPP", "pPPp", "PPPP", "PPPP", "BBBB", "BBBB"};
    paint_box(skin, 0, 16, 4, 12, 4, leg);
    paint_box(skin, 16, 48, 4, 12, 4, leg);
    return skin;
}

std::shared_ptr<const SkinPicture> mannequin_skin() {
    // call_once lets several threads ask at the same time: one paints while the others wait, and
    // later calls return the same pointer, which comparing by identity depends on.
    static std::once_flag once;
    static std::shared_ptr<const SkinPicture> made;
    std::call_once(once, [] { made = std::make_shared<const SkinPicture>(make_mannequin_skin()); });
    return made;
}

std::shared_ptr<const SkinPicture> default_character_skin() {
    static std::once_flag once;
    static std::shared_ptr<const SkinPicture> made;
    std::call_once(once, [] { made = std::make_shared<const SkinPicture>(make_default_character_skin()); });
    return made;
}

}  // namespace wardrobe_page
