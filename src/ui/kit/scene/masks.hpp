#pragma once

#include <array>
#include <string_view>

namespace scene {

// Tree shapes, one string per row: '#' a body-coloured cell.
inline constexpr std::array<std::array<std::string_view, 8>, 3> tree_masks = {{
    {"..###..", ".#####.", "#######", "#######", ".#####.", "...#...", "...#..."},
    {"..#..", "..#..", ".###.", "..#..", ".###.", "#####", "..#..", "..#.."},
    {".###.", "#####", "#####", "..#..", "..#.."},
}};
inline constexpr std::array<int, 3> tree_mask_rows = {7, 8, 5};

}  // namespace scene
