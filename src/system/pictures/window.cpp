/*
 * Turns a picture file into BGRA pixels for the window, either fitted to a requested size or as a
 * small blurred backdrop. Both ways decode first, give none if that fails, and end in `to_window`,
 * which reuses the pixel buffer.
 */
#include <algorithm>

#include "pictures/pictures.hpp"

namespace pictures {
namespace {

constexpr std::uint32_t largest_side = 16'384;
constexpr std::uint32_t blurred_source_side = 384;
constexpr Size blurred_small{96, 54};
constexpr Size blurred_shown{288, 162};
constexpr double blurred_sigma = 15;

WindowPicture to_window(Picture picture, bool premultiply) {
    WindowPicture out{picture.width, picture.height, std::move(picture.rgba)};
    for (std::size_t i = 0; i + 3 < out.bgra.size(); i += 4) {
        std::uint8_t* p = &out.bgra[i];
        if (premultiply)
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] / 255);
        std::swap(p[0], p[2]);
    }
    return out;
}

}  // namespace

std::optional<WindowPicture> load_window_picture(const std::filesystem::path& path, std::uint32_t mode,
                                                 std::uint32_t size) {
    if (mode == blurred_mode) {
        auto picture = decode_picture_fitted(path, blurred_source_side);
        if (!picture) return std::nullopt;
        // Blurring at 96 x 54 keeps the wide kernel cheap; the result is then enlarged threefold.
        Picture small = resize_triangle(*picture, blurred_small);
        return to_window(resize_triangle(gaussian_blur(small, blurred_sigma), blurred_shown), true);
    }
    auto picture = decode_picture_fitted(path, std::min(size, largest_side));
    if (!picture) return std::nullopt;
    return to_window(std::move(*picture), false);
}

}  // namespace pictures
