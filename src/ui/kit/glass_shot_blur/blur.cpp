#include <algorithm>
#include <cmath>
#include <limits>

#include "glass_shot_blur/glass_shot_blur.hpp"

namespace glass_shot_blur {
namespace {

// Beyond this the kernel would be wider than any grid a viewport makes.
constexpr double max_reach = 1 << 20;

typedef double Lanes __attribute__((vector_size(32), aligned(8)));

// out[i] = (sum over k in order of weights[k] * taps[k][i]) / sum, for i < n.
// Sixteen outputs at a time stay in registers over all taps instead of going
// through memory for each tap; every output still adds its taps in kernel
// order and starts from zero, so wider lanes give the same bits as one at a
// time (there is no fused multiply-add here: it would round differently).
__attribute__((target_clones("avx2", "default"))) void weighted_sum(const double* weights, const double* const* taps,
                                                                    std::size_t count, std::size_t n, double sum,
                                                                    double* out) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Lanes a0{}, a1{}, a2{}, a3{};
        for (std::size_t k = 0; k < count; ++k) {
            const Lanes w = Lanes{} + weights[k];
            const double* in = taps[k] + i;
            a0 += w * *reinterpret_cast<const Lanes*>(in);
            a1 += w * *reinterpret_cast<const Lanes*>(in + 4);
            a2 += w * *reinterpret_cast<const Lanes*>(in + 8);
            a3 += w * *reinterpret_cast<const Lanes*>(in + 12);
        }
        *reinterpret_cast<Lanes*>(out + i) = a0 / sum;
        *reinterpret_cast<Lanes*>(out + i + 4) = a1 / sum;
        *reinterpret_cast<Lanes*>(out + i + 8) = a2 / sum;
        *reinterpret_cast<Lanes*>(out + i + 12) = a3 / sum;
    }
    for (; i < n; ++i) {
        double a = 0;
        for (std::size_t k = 0; k < count; ++k) a += weights[k] * taps[k][i];
        out[i] = a / sum;
    }
}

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

    const std::size_t width = cols * 3, taps = weights.size();
    const auto r_reach = static_cast<std::size_t>(reach);
    std::vector<double> padded((cols + 2 * r_reach) * 3), first(width * rows), line(width);
    std::vector<const double*> sources(taps);
    // Along the rows: tap k of a row is its edge-padded copy shifted by k cells.
    for (std::size_t k = 0; k < taps; ++k) sources[k] = padded.data() + k * 3;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < cols + 2 * r_reach; ++i) {
            const auto& in = cells[r * cols + clamp_index(static_cast<std::ptrdiff_t>(i) - reach, cols)];
            for (int ch = 0; ch < 3; ++ch) padded[i * 3 + static_cast<std::size_t>(ch)] = in[ch];
        }
        weighted_sum(weights.data(), sources.data(), taps, width, sum, first.data() + r * width);
    }
    // Along the columns: tap k of a row is the row k - R away, the edge rows repeated.
    std::vector<CellF> second(cols * rows);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < taps; ++k)
            sources[k] =
                first.data() + clamp_index(static_cast<std::ptrdiff_t>(r) - reach + static_cast<std::ptrdiff_t>(k), rows) * width;
        weighted_sum(weights.data(), sources.data(), taps, width, sum, line.data());
        for (std::size_t c = 0; c < cols; ++c)
            for (int ch = 0; ch < 3; ++ch)
                second[r * cols + c][ch] = static_cast<float>(line[c * 3 + static_cast<std::size_t>(ch)]);
    }
    return second;
}

}  // namespace glass_shot_blur
