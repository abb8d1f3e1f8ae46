// The blur of the glass look's backdrop still: an exact Gaussian over a grid
// of one colour per landscape cell, as two one-dimensional passes (rows, then
// columns) with the edge cells repeated beyond the border.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace glass_shot_blur {

using Cell = std::array<double, 3>;
using CellF = std::array<float, 3>;

// Weights for the offsets -R..R with R = ceil(3 sigma), unnormalised.
std::vector<double> gaussian_weights(double sigma);
std::vector<CellF> cells_to_f32(const std::vector<Cell>& cells);

// `cells` holds cols x rows colours row by row; sigma is radius / cell_px cells.
std::vector<CellF> blur_cells(const std::vector<Cell>& cells, std::size_t cols, std::size_t rows, double radius,
                              double cell_px);

}  // namespace glass_shot_blur
