// Apart from the thumbnails, so the window links the enlargement without the
// picture decoders.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "art/art.hpp"

namespace art {

std::uint64_t next_image_id() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

std::uint32_t output_side(std::uint32_t side, float factor, float window_scale) {
    const double scaled = std::round(static_cast<double>(side) * factor * window_scale);
    if (!(scaled >= 1.0)) return 1;  // negative, zero and NaN
    return scaled >= largest_side ? largest_side : static_cast<std::uint32_t>(scaled);
}

}  // namespace

RenderImage upscale_pixel_art(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                              float factor, float window_scale) {
    RenderImage image;
    image.id = next_image_id();
    image.width = output_side(width, factor, window_scale);
    image.height = output_side(height, factor, window_scale);
    image.bgra.assign(std::size_t{image.width} * image.height * 4, 0);
    if (width == 0 || height == 0) return image;
    // Each source pixel is premultiplied once per source row, each output row
    // is gathered through a column table, and a row repeating the one above
    // (most of them, at whole-number factors) is copied.
    std::vector<std::uint32_t> columns(image.width);
    for (std::uint32_t x = 0; x < image.width; ++x)
        columns[x] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{width} * x / image.width, width - 1));
    std::vector<std::uint8_t> source(std::size_t{width} * 4);
    const std::size_t row_bytes = std::size_t{image.width} * 4;
    std::uint64_t previous = UINT64_MAX;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint64_t sy = std::min<std::uint64_t>(std::uint64_t{height} * y / image.height, height - 1);
        std::uint8_t* out = &image.bgra[std::size_t{y} * row_bytes];
        if (sy == previous) {
            std::memcpy(out, out - row_bytes, row_bytes);
            continue;
        }
        previous = sy;
        for (std::uint32_t sx = 0; sx < width; ++sx) {
            const std::size_t from = (sy * width + sx) * 4;
            std::uint8_t* p = &source[std::size_t{sx} * 4];
            if (from + 4 > rgba.size()) {
                std::memset(p, 0, 4);
                continue;
            }
            premultiply_pixel(&rgba[from], p);
        }
        for (std::uint32_t x = 0; x < image.width; ++x) std::memcpy(out + std::size_t{x} * 4, &source[std::size_t{columns[x]} * 4], 4);
    }
    return image;
}

}  // namespace art
