/*
 * Checks the grid blur in two ways: against a direct two-dimensional Gaussian, within a tolerance,
 * and against a plain two-pass version, exactly. The first shows that the result is the right
 * blur, the second that its sums are added in the expected order. Both compare the same repeatable
 * pattern over grids that include single rows and columns. The last test covers a blur with no
 * effect, a uniform grid and an empty one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "glass_shot_blur/glass_shot_blur.hpp"

namespace {

using glass_shot_blur::blur_cells;
using glass_shot_blur::Cell;

// A direct 2-D Gaussian with the edge cells repeated, summed over the full
// square: the two passes must match it.
double reference(const std::vector<Cell>& cells, long cols, long rows, double sigma, long c, long r, int ch) {
    // The cut-off at three sigma is part of what is compared: with sigma 2 the reach is 6 and 13 ×
    // 13 cells are summed. A different reach would change the weights' total and so every result.
    const long reach = static_cast<long>(std::ceil(3 * sigma));
    double total = 0, weights = 0;
    for (long dy = -reach; dy <= reach; ++dy)
        for (long dx = -reach; dx <= reach; ++dx) {
            const double w = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
            // Clamping both coordinates repeats the nearest edge cell for taps outside the grid,
            // so edge cells are weighted more heavily near a border.
            const long x = std::clamp(c + dx, 0L, cols - 1), y = std::clamp(r + dy, 0L, rows - 1);
            total += w * cells[static_cast<std::size_t>(y * cols + x)][ch];
            weights += w;
        }
    // Dividing by the weights actually used makes up for the cut-off tails, so a uniform grid
    // keeps its value.
    return total / weights;
}

// The three channels follow different rhythms and the third marks the first column, so mixed-up
// channels or a shifted row would show. With more than one column, cell 1 is {0.4, 0.5, 0}, as 37
// % 11 = 4.
std::vector<Cell> pattern(std::size_t cols, std::size_t rows) {
    std::vector<Cell> cells(cols * rows);
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = {static_cast<double>((i * 37) % 11) / 10, static_cast<double>(i % 3) / 2, i % cols == 0 ? 1.0 : 0.0};
    return cells;
}

TEST(BlurCells, MatchesAFullGaussianWithRepeatedEdges) {
    struct Case {
        std::size_t cols, rows;
        double radius, cell_px;
    };
    // Sigma is radius over cell_px: 2, 2, 5 and about 0.83. The third case reaches 15 cells on a
    // row of 5, so many taps fall outside the grid.
    const Case cases[] = {{9, 7, 6, 3}, {1, 12, 8, 4}, {5, 1, 30, 6}, {20, 3, 2.5, 3}};
    for (const auto& c : cases) {
        const auto cells = pattern(c.cols, c.rows);
        const auto blurred = blur_cells(cells, c.cols, c.rows, c.radius, c.cell_px);
        ASSERT_EQ(blurred.size(), cells.size());
        for (std::size_t r = 0; r < c.rows; ++r)
            for (std::size_t x = 0; x < c.cols; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(blurred[r * c.cols + x][ch],
                                reference(cells, static_cast<long>(c.cols), static_cast<long>(c.rows),
                                          c.radius / c.cell_px, static_cast<long>(x), static_cast<long>(r), ch),
                                1e-6)
                        << c.cols << "x" << c.rows << " at " << x << "," << r;
    }
}

// The two passes written out one cell at a time: each sum adds its taps in
// kernel order from zero and is divided by the weights' sum added in order.
std::vector<glass_shot_blur::CellF> in_order(const std::vector<Cell>& cells, long cols, long rows, double sigma) {
    // The weights come from the code under test, so this version checks only how they are applied;
    // the direct Gaussian above checks their shape.
    const auto weights = glass_shot_blur::gaussian_weights(sigma);
    double sum = 0;
    for (double w : weights) sum += w;
    const long reach = static_cast<long>(weights.size() / 2);
    // The horizontal pass stays in double precision and is finished before the vertical pass reads
    // it. Values are rounded to float once, at the very end.
    std::vector<Cell> first(cells.size());
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            for (int ch = 0; ch < 3; ++ch) {
                double total = 0;
                for (long k = 0; k <= 2 * reach; ++k)
                    total += weights[static_cast<std::size_t>(k)] *
                             cells[static_cast<std::size_t>(r * cols + std::clamp(c - reach + k, 0L, cols - 1))][ch];
                first[static_cast<std::size_t>(r * cols + c)][ch] = total / sum;
            }
    std::vector<glass_shot_blur::CellF> out(cells.size());
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            for (int ch = 0; ch < 3; ++ch) {
                double total = 0;
                for (long k = 0; k <= 2 * reach; ++k)
                    total += weights[static_cast<std::size_t>(k)] *
                             first[static_cast<std::size_t>(std::clamp(r - reach + k, 0L, rows - 1) * cols + c)][ch];
                out[static_cast<std::size_t>(r * cols + c)][ch] = static_cast<float>(total / sum);
            }
    return out;
}

TEST(BlurCells, EveryCellIsItsTapsSummedInKernelOrder) {
    // Row widths of 3 x cols values that fill whole blocks of sixteen, leave a
    // remainder, or are shorter than one block.
    struct Case {
        std::size_t cols, rows;
        double radius, cell_px;
    };
    // The rows hold 48, 27, 111, 3 and 390 values: three whole blocks, one block and 11 over, six
    // and 15 over, less than one block, and 24 and 6 over.
    const Case cases[] = {{16, 5, 9, 3}, {9, 7, 6, 3}, {37, 11, 24, 3}, {1, 12, 8, 4}, {130, 4, 48, 3}};
    for (const auto& c : cases) {
        const auto cells = pattern(c.cols, c.rows);
        const auto blurred = blur_cells(cells, c.cols, c.rows, c.radius, c.cell_px);
        const auto expected =
            in_order(cells, static_cast<long>(c.cols), static_cast<long>(c.rows), c.radius / c.cell_px);
        ASSERT_EQ(blurred.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(blurred[i][ch], expected[i][ch]) << c.cols << "x" << c.rows << " at cell " << i;
    }
}

TEST(BlurCells, NoRadiusOnlyConvertsAndUniformStaysUniform) {
    const auto cells = pattern(6, 4);
    // NaN is listed because every ordered comparison with it is false, so a check for radius <= 0
    // alone would let it through.
    for (double radius : {0.0, -3.0, std::nan("")}) {
        const auto same = blur_cells(cells, 6, 4, radius, 3);
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(same[i][ch], static_cast<float>(cells[i][ch]));
    }
    const std::vector<Cell> flat(30, Cell{0.25, 0.5, 0.75});
    // Sigma is 48 / 3 = 16 on a grid of 5 × 6, so most taps land on repeated edge cells, and the
    // flat colour must still come out unchanged.
    for (const auto& cell : blur_cells(flat, 5, 6, 48, 3)) {
        EXPECT_NEAR(cell[0], 0.25, 1e-6);
        EXPECT_NEAR(cell[2], 0.75, 1e-6);
    }
    // An empty grid has no edge cell to repeat, so the result is simply empty.
    EXPECT_TRUE(blur_cells({}, 0, 0, 24, 3).empty());
}

}  // namespace
