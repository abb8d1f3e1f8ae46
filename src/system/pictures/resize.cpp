// Resizing through stb_image_resize's triangle filter, and our own Gaussian.
#include <algorithm>
#include <cmath>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

#include "pictures/pictures.hpp"

namespace pictures {

// Stretches to exactly `size` without keeping the proportions. If any side is zero, the result is
// a picture of that size filled with zero bytes.
Picture resize_triangle(const Picture& picture, Size size) {
    Picture out{size.width, size.height, std::vector<std::uint8_t>(std::size_t{size.width} * size.height * 4)};
    if (picture.width == 0 || picture.height == 0 || size.width == 0 || size.height == 0) return out;
    // Strides of 0 mean tightly packed rows. There are four channels with alpha at index 3, and
    // with no flags set stb weights colours by alpha, so transparent pixels do not bleed into the
    // edges. The linear colour space makes it filter the bytes as stored.
    stbir_resize_uint8_generic(picture.rgba.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
                               0, out.rgba.data(), static_cast<int>(size.width), static_cast<int>(size.height), 0, 4,
                               3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

namespace {

// Gives 2 * radius + 1 weights, not normalised; `blur_pass` divides by their sum. For sigma 15 and
// radius 45 that is 91 weights: 1 in the middle and exp(-225 / 450), about 0.61, at distance 15.
std::vector<double> gaussian_weights(double sigma, int radius) {
    std::vector<double> weights;
    for (std::int64_t i = -radius; i <= radius; ++i)
        weights.push_back(std::exp(-static_cast<double>(i * i) / ((sigma * 2) * sigma)));
    return weights;
}

// One pass along rows (step 4, count = width) or columns; rounded half up per pass.
void blur_pass(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::uint32_t lines,
               std::uint32_t length, std::size_t along, std::size_t across, const std::vector<double>& weights) {
    const int radius = static_cast<int>(weights.size() / 2);
    double total = 0;
    for (double w : weights) total += w;
    for (std::uint32_t line = 0; line < lines; ++line) {
        for (std::uint32_t at = 0; at < length; ++at) {
            double sums[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                // Positions outside the line repeat its edge pixel: at = 2 with k = -5 gives -3,
                // hence 0. `length` must not be 0, or `length - 1` wraps.
                const auto from = static_cast<std::size_t>(std::clamp<std::int64_t>(std::int64_t{at} + k, 0, length - 1));
                const std::uint8_t* p = &in[line * across + from * along];
                const double w = weights[static_cast<std::size_t>(k + radius)];
                for (int c = 0; c < 4; ++c) sums[c] += w * p[c];
            }
            std::uint8_t* q = &out[line * across + std::size_t{at} * along];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(std::clamp(std::floor(sums[c] / total + 0.5), 0.0, 255.0));
        }
    }
}

}  // namespace

// Blurs rows, then columns, which equals a two-dimensional Gaussian apart from rounding but costs
// far less. Alpha is blurred like a colour and does not weight the others.
Picture gaussian_blur(const Picture& picture, double sigma) {
    if (sigma <= 0 || picture.width == 0 || picture.height == 0) return picture;
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    const auto weights = gaussian_weights(sigma, radius);
    // Copied for its size only, as the pass overwrites each pixel. Input and output must be
    // separate buffers, or later sums would read pixels already blurred.
    Picture rows = picture;
    blur_pass(picture.rgba, rows.rgba, picture.height, picture.width, 4, std::size_t{picture.width} * 4, weights);
    Picture out = rows;
    // The same pass with the two steps swapped, so that it walks down the columns.
    blur_pass(rows.rgba, out.rgba, picture.width, picture.height, std::size_t{picture.width} * 4, 4, weights);
    return out;
}

}  // namespace pictures
