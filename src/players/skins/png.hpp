// PNG pictures read into 8-bit RGBA through libpng's simplified API, with the
// size taken from the header first so a huge picture is refused unread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace skins {

inline constexpr std::string_view not_png_text = "That isn't a PNG picture.";
// No skin, cape or head comes near this; bigger pictures are refused before decoding.
inline constexpr std::uint32_t max_side = 4096;

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes per pixel
    // The pixel at (x, y), (0, 0) being the top-left one.
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return &rgba[(std::size_t{y} * width + x) * 4]; }
};

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The header's size; none when the bytes do not start a PNG picture.
std::optional<PictureSize> png_size(std::string_view bytes);
// The whole picture, or `not_png_text` for anything that is not a PNG
// picture of at most `max_side` by `max_side` pixels.
base::Result<Picture> read_png_rgba(std::string_view bytes);

}  // namespace skins
