#include <algorithm>
#include <cmath>
#include <limits>

#include "glass_shot_blur/glass_shot_blur.hpp"

namespace glass_shot_blur {
namespace {

// Beyond this the kernel would be wider than any grid a viewport makes.
constexpr double max_reach = 1 << 20;

}  // namespace

std::vector<double> gaussian_weights(double sigma) {
    const double reach = std::min(std::ceil(3 * sigma), max_reach);
    const auto r = static_cast<long>(reach);
    std::vector<double> weights;
    weights.reserve(static_cast<std::size_t>(2 * r + 1));
    for (long i = -r; i <= r; ++i) weights.push_back(std::exp(-static_cast<double>(i * i) / (2 * sigma * sigma)));
    return weights;
}

std::vector<CellF> cells_to_f32(const std::vector<Cell>& cells) {
    std::vector<CellF> out(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (int ch = 0; ch < 3; ++ch) out[i][ch] = static_cast<float>(cells[i][ch]);
    return out;
}

std::vector<CellF> blur_cells(const std::vector<Cell>& cells, std::size_t cols, std::size_t rows, double radius,
                              double cell_px) {
    const double sigma = radius / cell_px;
    if (!(sigma > 0) || cols == 0 || rows == 0 || cells.size() < cols * rows) return cells_to_f32(cells);
    const auto weights = gaussian_weights(sigma);
    double sum = 0;
    for (double w : weights) sum += w;
    const auto reach = static_cast<std::ptrdiff_t>(weights.size() / 2);
    auto clamp_index = [](std::ptrdiff_t i, std::size_t n) {
        return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1));
    };

    // Each pass adds the taps in kernel order to whole rows at a time, so the
    // inner loops run over contiguous values; every cell still sums its taps
    // in the same order, so the result is the same to the last bit.
    const std::size_t width = cols * 3, taps = weights.size();
    const auto r_reach = static_cast<std::size_t>(reach);
    std::vector<double> padded((cols + 2 * r_reach) * 3), first(width * rows), acc(width);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < cols + 2 * r_reach; ++i) {
            const auto& in = cells[r * cols + clamp_index(static_cast<std::ptrdiff_t>(i) - reach, cols)];
            for (int ch = 0; ch < 3; ++ch) padded[i * 3 + static_cast<std::size_t>(ch)] = in[ch];
        }
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::size_t k = 0; k < taps; ++k) {
            const double w = weights[k];
            const double* in = padded.data() + k * 3;
            for (std::size_t i = 0; i < width; ++i) acc[i] += w * in[i];
        }
        double* out = first.data() + r * width;
        for (std::size_t i = 0; i < width; ++i) out[i] = acc[i] / sum;
    }
    std::vector<CellF> second(cols * rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::size_t k = 0; k < taps; ++k) {
            const double w = weights[k];
            const double* in =
                first.data() + clamp_index(static_cast<std::ptrdiff_t>(r) - reach + static_cast<std::ptrdiff_t>(k), rows) * width;
            for (std::size_t i = 0; i < width; ++i) acc[i] += w * in[i];
        }
        for (std::size_t c = 0; c < cols; ++c)
            for (int ch = 0; ch < 3; ++ch)
                second[r * cols + c][ch] = static_cast<float>(acc[c * 3 + static_cast<std::size_t>(ch)] / sum);
    }
    return second;
}

}  // namespace glass_shot_blur
