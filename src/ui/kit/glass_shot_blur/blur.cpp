#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "glass_shot_blur/glass_shot_blur.hpp"
#include "list_steps/list_steps.hpp"

namespace glass_shot_blur {
namespace {

// Beyond this the kernel would be wider than any grid a viewport makes.
constexpr double max_reach = 1 << 20;

// Two, four or eight doubles, and as many floats. The rows hold them at any
// offset, so they are loaded and stored by copies, which compile to unaligned
// moves (a template argument would lose an alignment attribute).
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes8 __attribute__((vector_size(64)));
typedef float Floats2 __attribute__((vector_size(8)));
typedef float Floats4 __attribute__((vector_size(16)));
typedef float Floats8 __attribute__((vector_size(32)));

// Vectors pass by reference: by value, their ABI would differ between the
// instruction sets.
template <class V>
[[gnu::always_inline]] inline void load(V& v, const double* at) {
    __builtin_memcpy(&v, at, sizeof v);
}

// A block's outputs, as doubles or narrowed to floats (the same rounding as a
// cast of each).
template <class V>
[[gnu::always_inline]] inline void put(double* at, const V& v) {
    __builtin_memcpy(at, &v, sizeof v);
}
[[gnu::always_inline]] inline void put(float* at, const Lanes2& v) {
    const Floats2 f = __builtin_convertvector(v, Floats2);
    __builtin_memcpy(at, &f, sizeof f);
}
[[gnu::always_inline]] inline void put(float* at, const Lanes4& v) {
    const Floats4 f = __builtin_convertvector(v, Floats4);
    __builtin_memcpy(at, &f, sizeof f);
}
[[gnu::always_inline]] inline void put(float* at, const Lanes8& v) {
    const Floats8 f = __builtin_convertvector(v, Floats8);
    __builtin_memcpy(at, &f, sizeof f);
}

// out[i] = (sum over k in order of weights[k] * taps[k][i]) / sum for the
// A vectors of outputs from i: they stay in A registers over all taps instead
// of going through memory for each tap. Every output still adds its taps in
// kernel order and starts from zero, so any width gives the same bits as one
// output at a time. A fused multiply-add would round differently, so the
// callers are built without contraction.
template <class V, std::size_t A, class Out>
[[gnu::always_inline]] inline void lane_block(const double* weights, const double* const* taps, std::size_t count,
                                              std::size_t i, double sum, Out* out) {
    constexpr std::size_t lanes = sizeof(V) / sizeof(double);
    V a[A] = {};
    for (std::size_t k = 0; k < count; ++k) {
        const V w = V{} + weights[k];
        const double* in = taps[k] + i;
#pragma GCC unroll 16
        for (std::size_t j = 0; j < A; ++j) {
            V x;
            load(x, in + lanes * j);
            a[j] += w * x;
        }
    }
#pragma GCC unroll 16
    for (std::size_t j = 0; j < A; ++j) put(out + i + lanes * j, V(a[j] / sum));
}

template <class Out>
[[gnu::always_inline]] inline void one_sum(const double* weights, const double* const* taps, std::size_t count,
                                           std::size_t i, double sum, Out* out) {
    double a = 0;
    for (std::size_t k = 0; k < count; ++k) a += weights[k] * taps[k][i];
    out[i] = static_cast<Out>(a / sum);
}

// The outputs from `i` to `width` of one row: vectors of V, then of four and
// two, then one at a time, whose sums wait on every add before them.
template <class V, class Out>
[[gnu::always_inline]] inline void row_tail(const double* weights, const double* const* taps, std::size_t count,
                                            std::size_t i, std::size_t width, double sum, Out* out) {
    for (; i + sizeof(V) / sizeof(double) <= width; i += sizeof(V) / sizeof(double))
        lane_block<V, 1>(weights, taps, count, i, sum, out);
    if constexpr (sizeof(V) > sizeof(Lanes4))
        for (; i + 4 <= width; i += 4) lane_block<Lanes4, 1>(weights, taps, count, i, sum, out);
    if constexpr (sizeof(V) > sizeof(Lanes2))
        for (; i + 2 <= width; i += 2) lane_block<Lanes2, 1>(weights, taps, count, i, sum, out);
    for (; i < width; ++i) one_sum(weights, taps, count, i, sum, out);
}

// Along a row of cells: tap k of output i is padded[i + 3k], so tap k of the
// output one cell (three values) on is tap k + 1 of this one. M blocks of G
// vectors, each block `shift` cells after the one before, read their taps
// from the same loads: block m's tap k is the load j = k + m * shift. A row
// pass is thus not held up by loads (which, three values apart, mostly
// straddle two cache lines), as its sums would be if every block loaded its
// own taps. Each output still adds its own taps in kernel order.
template <class V, std::size_t G, std::size_t M>
[[gnu::always_inline]] inline void shared_block(const double* weights, const double* padded, std::size_t count,
                                                std::size_t i, double sum, double* out) {
    constexpr std::size_t lanes = sizeof(V) / sizeof(double);
    static_assert(G * lanes % 3 == 0, "a block must hold whole cells");
    constexpr std::size_t shift = G * lanes / 3;
    V a[M][G] = {};
    const std::size_t loads = count + shift * (M - 1);
    for (std::size_t j = 0; j < loads; ++j) {
        const double* in = padded + i + 3 * j;
        V x[G];
#pragma GCC unroll 16
        for (std::size_t g = 0; g < G; ++g) load(x[g], in + lanes * g);
#pragma GCC unroll 16
        for (std::size_t m = 0; m < M; ++m) {
            // k = j - m * shift, when it is one of the taps.
            if (j < m * shift || j - m * shift >= count) continue;
            const V w = V{} + weights[j - m * shift];
#pragma GCC unroll 16
            for (std::size_t g = 0; g < G; ++g) a[m][g] += w * x[g];
        }
    }
#pragma GCC unroll 16
    for (std::size_t m = 0; m < M; ++m)
#pragma GCC unroll 16
        for (std::size_t g = 0; g < G; ++g) put(out + i + (m * G + g) * lanes, V(a[m][g] / sum));
}

// One row's `width` outputs: shared blocks, then the tail. An add waits for
// the one before it in its chain, so a block must hold more chains than the
// adds in flight at once for the adders to stay busy.
template <class V, std::size_t G, std::size_t M>
[[gnu::always_inline]] inline void row_sum(const double* weights, const double* padded, const double* const* taps,
                                           std::size_t count, std::size_t width, double sum, double* out) {
    constexpr std::size_t block = M * G * sizeof(V) / sizeof(double);
    std::size_t i = 0;
    for (; i + block <= width; i += block) shared_block<V, G, M>(weights, padded, count, i, sum, out);
    row_tail<V>(weights, taps, count, i, width, sum, out);
}

// Outputs of P rows at once down the columns: row r's tap s is row r + p's
// tap s - p (all the row clamp(r - R + s)), so each tap row loaded serves
// them all, and the loads, which would wait on the cache, shrink P times.
// `taps` holds each row's `count` tap rows, row after row. Each output still
// adds its own taps in kernel order.
template <class V, std::size_t A, std::size_t P>
[[gnu::always_inline]] inline void rows_block(const double* weights, const double* const* taps, std::size_t count,
                                              std::size_t i, double sum, float* out, std::size_t width) {
    constexpr std::size_t lanes = sizeof(V) / sizeof(double);
    V a[P][A] = {};
    const std::size_t steps = count + P - 1;
    for (std::size_t s = 0; s < steps; ++s) {
        // The first of the rows that has step s among its taps names the tap row.
        const std::size_t first = s < count ? 0 : s - (count - 1);
        const double* in = taps[first * count + s - first] + i;
        V x[A];
#pragma GCC unroll 16
        for (std::size_t j = 0; j < A; ++j) load(x[j], in + lanes * j);
#pragma GCC unroll 16
        for (std::size_t p = 0; p < P; ++p) {
            // k = s - p, when it is one of the taps.
            if (s < p || s - p >= count) continue;
            const V w = V{} + weights[s - p];
#pragma GCC unroll 16
            for (std::size_t j = 0; j < A; ++j) a[p][j] += w * x[j];
        }
    }
#pragma GCC unroll 16
    for (std::size_t p = 0; p < P; ++p)
#pragma GCC unroll 16
        for (std::size_t j = 0; j < A; ++j) put(out + p * width + i + lanes * j, V(a[p][j] / sum));
}

// Along the columns: `row_taps` holds `count` tap rows for each of `rows`
// outputs. One strip of columns is taken down every row before the next, so
// the tap rows' part of the strip stays in cache instead of every row
// reading its taps' whole width again.
template <class V, std::size_t A, std::size_t P>
[[gnu::always_inline]] inline void column_sum(const double* weights, const double* const* row_taps, std::size_t count,
                                              std::size_t width, std::size_t rows, double sum, float* out) {
    constexpr std::size_t block = A * sizeof(V) / sizeof(double);
    std::size_t i = 0;
    for (; i + block <= width; i += block) {
        std::size_t r = 0;
        for (; r + P <= rows; r += P)
            rows_block<V, A, P>(weights, row_taps + r * count, count, i, sum, out + r * width, width);
        for (; r < rows; ++r) lane_block<V, A>(weights, row_taps + r * count, count, i, sum, out + r * width);
    }
    for (std::size_t r = 0; r < rows; ++r) row_tail<V>(weights, row_taps + r * count, count, i, width, sum, out + r * width);
}

#define BLUR_PASSES(suffix, target_attr, V, blocks, column_vectors, column_rows)                                                     \
    target_attr void row_sum_##suffix(const double* weights, const double* padded, const double* const* taps,         \
                                      std::size_t count, std::size_t width, double sum, double* out) {               \
        row_sum<V, 3, blocks>(weights, padded, taps, count, width, sum, out);                                        \
    }                                                                                                                \
    target_attr void column_sum_##suffix(const double* weights, const double* const* row_taps, std::size_t count,    \
                                         std::size_t width, std::size_t rows, double sum, float* out) {              \
        column_sum<V, column_vectors, column_rows>(weights, row_taps, count, width, rows, sum, out);                  \
    }
// AVX-512 has 32 registers of eight doubles, AVX2 16 of four: along the rows
// blocks of three vectors (four or three blocks, three loads); down the
// columns strips of four vectors for four or two rows at once, whose tap rows
// fit the first-level cache.
BLUR_PASSES(avx512, __attribute__((target("avx512f,avx512vl"), optimize("fp-contract=off"))), Lanes8, 4, 4, 4)
BLUR_PASSES(avx2, __attribute__((target("avx2"), optimize("fp-contract=off"))), Lanes4, 3, 4, 2)
// Without AVX a vector holds two doubles, in 16 registers.
BLUR_PASSES(plain, __attribute__((optimize("fp-contract=off"))), Lanes2, 2, 2, 4)
#undef BLUR_PASSES

struct Passes {
    void (*rows)(const double*, const double*, const double* const*, std::size_t, std::size_t, double, double*);
    void (*columns)(const double*, const double* const*, std::size_t, std::size_t, std::size_t, double, float*);
};

const Passes& passes() {
    static const Passes chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"))
            return Passes{row_sum_avx512, column_sum_avx512};
        if (__builtin_cpu_supports("avx2")) return Passes{row_sum_avx2, column_sum_avx2};
        return Passes{row_sum_plain, column_sum_plain};
    }();
    return chosen;
}

}  // namespace

std::vector<double> gaussian_weights(double sigma) {
    const auto r = static_cast<std::int64_t>(std::min(std::ceil(3 * sigma), max_reach));
    return list_steps::gaussian_weights(sigma, -r, r);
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
    std::vector<double> padded((cols + 2 * r_reach) * 3), first(width * rows);
    std::vector<const double*> sources(taps);
    // Along the rows: tap k of a row is its edge-padded copy shifted by k cells.
    for (std::size_t k = 0; k < taps; ++k) sources[k] = padded.data() + k * 3;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < cols + 2 * r_reach; ++i) {
            const auto& in = cells[r * cols + clamp_index(static_cast<std::ptrdiff_t>(i) - reach, cols)];
            for (int ch = 0; ch < 3; ++ch) padded[i * 3 + static_cast<std::size_t>(ch)] = in[ch];
        }
        passes().rows(weights.data(), padded.data(), sources.data(), taps, width, sum, first.data() + r * width);
    }
    // Along the columns: tap k of a row is the row k - R away, the edge rows repeated.
    std::vector<const double*> row_taps(rows * taps);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < taps; ++k)
            row_taps[r * taps + k] =
                first.data() + clamp_index(static_cast<std::ptrdiff_t>(r) - reach + static_cast<std::ptrdiff_t>(k), rows) * width;
    std::vector<CellF> second(cols * rows);
    static_assert(sizeof(CellF) == 3 * sizeof(float));
    passes().columns(weights.data(), row_taps.data(), taps, width, rows, sum, second.front().data());
    return second;
}

}  // namespace glass_shot_blur
