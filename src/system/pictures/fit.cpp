/*
 * Chooses the reduced size of a picture and shrinks its rows to that size by averaging, holding
 * only one row of sums besides the output. The constructor assigns source columns to output
 * columns, add_row adds pixels to their sums, and flush_row turns the sums into one output row.
 * Source rows of the same output row must come one after another. The caller flushes after the
 * last of them, because take hands over the picture without doing so.
 */
#include <algorithm>
#include <cmath>

#include "pictures/pictures.hpp"

namespace pictures {
namespace {

std::uint32_t rounded_side(double value, std::uint32_t side) {
    double r = std::round(value);  // halves away from zero
    r = std::clamp(r, 0.0, 4294967295.0);
    auto n = static_cast<std::uint32_t>(r);
    return std::clamp<std::uint32_t>(n, 1, side);
}

}  // namespace

Size fit_size(std::uint32_t width, std::uint32_t height, std::uint32_t side) {
    const std::uint32_t s = std::max<std::uint32_t>(side, 1);
    if (s < width || s < height) {
        const double k = static_cast<double>(s) / static_cast<double>(std::max(width, height));
        // 4000 x 1000 into 512 gives k = 0.128 and 512 x 128.
        return {rounded_side(width * k, s), rounded_side(height * k, s)};
    }
    return {std::max<std::uint32_t>(width, 1), std::max<std::uint32_t>(height, 1)};
}

AreaReducer::AreaReducer(std::uint32_t source_width, Size output)
    : column_of_(source_width), weight_(output.width, 0), sums_(std::size_t{output.width} * 4, 0) {
    for (std::uint32_t x = 0; x < source_width; ++x) {
        // Width 5 into 2 maps columns 0-2 to 0 and 3-4 to 1, so the weights are 3 and 2.
        column_of_[x] = static_cast<std::uint32_t>(std::uint64_t{x} * output.width / source_width);
        ++weight_[column_of_[x]];
    }
    out_.width = output.width;
    out_.height = output.height;
    out_.rgba.assign(std::size_t{output.width} * output.height * 4, 0);
}

void AreaReducer::add_row(std::uint32_t row, std::span<const std::uint8_t> rgba) {
    if (row != row_) {
        flush_row();
        row_ = row;
    }
    const std::size_t pixels = std::min<std::size_t>(rgba.size() / 4, column_of_.size());
    for (std::size_t x = 0; x < pixels; ++x) {
        std::uint64_t* sum = &sums_[std::size_t{column_of_[x]} * 4];
        for (int c = 0; c < 4; ++c) sum[c] += rgba[x * 4 + c];
    }
    ++gathered_;
}

void AreaReducer::flush_row() {
    if (row_ < out_.height) {
        std::uint8_t* out = &out_.rgba[std::size_t{row_} * out_.width * 4];
        for (std::size_t c = 0; c < out_.width; ++c) {
            // Rows times columns is the pixel count behind a sum; adding n / 2 rounds, so 5 over 2
            // pixels gives 3.
            std::uint64_t n = gathered_ * weight_[c];
            if (n == 0) n = 1;
            for (int k = 0; k < 4; ++k)
                out[c * 4 + k] = static_cast<std::uint8_t>(std::min<std::uint64_t>((sums_[c * 4 + k] + n / 2) / n, 255));
        }
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    gathered_ = 0;
}

Picture AreaReducer::take() && { return std::move(out_); }

}  // namespace pictures
