// Pictures the launcher prepares itself for the window: pixel art enlarged
// without smoothing, and thumbnails of picture files.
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

// `rgba` (width × height pixels, row by row) enlarged by factor × window scale
// with the nearest source pixel, premultiplied. Each side is at least 1 and at
// most `largest_side`; pixels outside `rgba` read as transparent.
RenderImage upscale_pixel_art(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                              float factor, float window_scale);

// A picture file as the window shows it: sharp within min(size, 16384) px, or
// the blurred 288 × 162 form. None when it can't be read or decoded.
std::optional<RenderImage> thumbnail_image(const std::filesystem::path& path, bool blurred, std::uint32_t size);

}  // namespace art
