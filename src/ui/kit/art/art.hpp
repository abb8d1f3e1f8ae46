// Pictures the launcher prepares itself for the window: pixel art enlarged
// without smoothing, thumbnails of picture files, and which painted images
// the window's store lets go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace art {

// One frame the window paints: blue, green, red, alpha, premultiplied where
// said, with a process-wide id that rises by one per image.
struct RenderImage {
    std::uint64_t id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
};

// A fresh id from the process-wide image counter.
std::uint64_t next_image_id();

// The largest side an enlargement is made at; more would ask gigabytes for a
// picture no window shows.
inline constexpr std::uint32_t largest_side = 16384;

// One RGBA pixel as the window's premultiplied blue, green, red, alpha.
inline void premultiply_pixel(const std::uint8_t* rgba, std::uint8_t* bgra) {
    const unsigned a = rgba[3];
    bgra[0] = static_cast<std::uint8_t>(rgba[2] * a / 255);
    bgra[1] = static_cast<std::uint8_t>(rgba[1] * a / 255);
    bgra[2] = static_cast<std::uint8_t>(rgba[0] * a / 255);
    bgra[3] = static_cast<std::uint8_t>(a);
}

// `rgba` (width × height pixels, row by row) enlarged by factor × window scale
// with the nearest source pixel, premultiplied. Each side is at least 1 and at
// most `largest_side`; pixels outside `rgba` read as transparent.
RenderImage upscale_pixel_art(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                              float factor, float window_scale);

// A picture file as the window shows it: sharp within min(size, 16384) px, or
// the blurred 288 × 162 form. None when it can't be read or decoded.
std::optional<RenderImage> thumbnail_image(const std::filesystem::path& path, bool blurred, std::uint32_t size);

// An image the window keeps for painting: its key, the cache mark it was made
// under and the frame it was last drawn in.
struct ImageUse {
    std::uint64_t key = 0;
    std::uint32_t mark = 0;
    std::uint64_t last_frame = 0;
};
// At the start of frame `frame` (already counted): the keys of the images
// made under another mark, or drawn neither in this frame nor the one before,
// in the order given. The caller removes them once the walk is done.
std::vector<std::uint64_t> stale_image_keys(std::span<const ImageUse> images, std::uint32_t mark, std::uint64_t frame);

}  // namespace art
