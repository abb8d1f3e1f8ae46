// A bounded reader of the one EXIF tag the pictures need, Orientation, and
// the turn or flip it asks for.
#include <cstring>

#include "decoders.hpp"

namespace pictures::detail {
namespace {

// TIFF tag number and field type as stored in a directory entry; type 3 is a 16-bit SHORT.
constexpr std::uint16_t orientation_tag = 0x0112;
constexpr std::uint16_t short_type = 3;

// Integer reads in the block's own byte order. A read that would pass the end returns false and
// leaves `out` as it was.
struct Tiff {
    std::string_view bytes;
    bool little = true;
    bool u16(std::size_t at, std::uint16_t& out) const {
        // `at` is compared first so that the subtraction can't wrap, since offsets come from the
        // file and may lie far past its end.
        if (at > bytes.size() || bytes.size() - at < 2) return false;
        auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
        // The bytes 01 12 read as 0x0112 in big-endian order and 0x1201 in little-endian.
        out = little ? std::uint16_t(b(0) | b(1) << 8) : std::uint16_t(b(0) << 8 | b(1));
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& out) const {
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        // Widened to 32 bits unsigned first; as a signed int, a high byte shifted by 24 would
        // reach the sign bit.
        auto b = [&](std::size_t i) { return std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])}; };
        out = little ? (b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24) : (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
        return true;
    }
};

}  // namespace

int exif_orientation(std::string_view tiff_bytes) {
    Tiff tiff{tiff_bytes};
    if (tiff_bytes.starts_with("II")) tiff.little = true;
    else if (tiff_bytes.starts_with("MM")) tiff.little = false;
    else return 1;
    std::uint16_t magic = 0;
    std::uint32_t first = 0;
    std::uint16_t count = 0;
    // The header is the order mark, 42 at offset 2 and the directory's offset at 4; the directory
    // opens with its entry count.
    if (!tiff.u16(2, magic) || magic != 42 || !tiff.u32(4, first) || !tiff.u16(first, count)) return 1;
    // Only the first directory: Orientation lives there, and no offset is followed twice.
    for (std::uint32_t i = 0; i < count; ++i) {
        // With `first` = 8, entry 0 starts at 10 and entry 1 at 22.
        const std::size_t entry = std::size_t{first} + 2 + std::size_t{i} * 12;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint16_t value = 0;
        // An inflated count ends here, at the first entry past the block.
        if (!tiff.u16(entry, tag) || !tiff.u16(entry + 2, type)) return 1;
        if (tag != orientation_tag) continue;
        // A SHORT sits in the first two bytes of the value field at offset 8, in either byte
        // order.
        if (type != short_type || !tiff.u16(entry + 8, value) || value < 1 || value > 8) return 1;
        return value;
    }
    return 1;
}

Picture apply_orientation(Picture picture, int orientation) {
    if (orientation <= 1 || orientation > 8) return picture;
    const std::uint32_t w = picture.width;
    const std::uint32_t h = picture.height;
    // Values 5 to 8 exchange rows and columns, so the output's sides are swapped.
    const bool swaps = orientation >= 5;
    Picture out;
    out.width = swaps ? h : w;
    out.height = swaps ? w : h;
    out.rgba.resize(picture.rgba.size());
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t nx = x;
            std::uint32_t ny = y;
            // Maps source (x, y) to output (nx, ny). For 6 and a 3 x 2 picture, (0, 0) goes to (1,
            // 0) and (2, 1) to (0, 2): a quarter turn clockwise.
            switch (orientation) {
                case 2: nx = w - 1 - x; break;
                case 3: nx = w - 1 - x; ny = h - 1 - y; break;
                case 4: ny = h - 1 - y; break;
                case 5: nx = y; ny = x; break;
                case 6: nx = h - 1 - y; ny = x; break;
                case 7: nx = h - 1 - y; ny = w - 1 - x; break;
                case 8: nx = y; ny = w - 1 - x; break;
                default: break;
            }
            std::memcpy(&out.rgba[(std::size_t{ny} * out.width + nx) * 4], &picture.rgba[(std::size_t{y} * w + x) * 4], 4);
        }
    }
    return out;
}

}  // namespace pictures::detail
