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

    std::vector<Cell> first(cols * rows);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            Cell acc{};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const auto& in = cells[r * cols + clamp_index(static_cast<std::ptrdiff_t>(c) - reach +
                                                                  static_cast<std::ptrdiff_t>(k), cols)];
                for (int ch = 0; ch < 3; ++ch) acc[ch] += weights[k] * in[ch];
            }
            for (int ch = 0; ch < 3; ++ch) first[r * cols + c][ch] = acc[ch] / sum;
        }
    std::vector<Cell> second(cols * rows);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            Cell acc{};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const auto& in = first[clamp_index(static_cast<std::ptrdiff_t>(r) - reach +
                                                       static_cast<std::ptrdiff_t>(k), rows) * cols + c];
                for (int ch = 0; ch < 3; ++ch) acc[ch] += weights[k] * in[ch];
            }
            for (int ch = 0; ch < 3; ++ch) second[r * cols + c][ch] = acc[ch] / sum;
        }
    return cells_to_f32(second);
}

}  // namespace glass_shot_blur
