// The code points a quoted value shows as \u{hex}: the generated table behind
// string_literal, private to the module.
#pragma once

#include <cstddef>

namespace torvane_mods::detail {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Sorted and apart from one another.
extern const CodeRange unprintable_ranges[];
extern const std::size_t unprintable_range_count;

bool is_unprintable(char32_t c);

}  // namespace torvane_mods::detail
