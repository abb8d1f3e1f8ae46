// The generated table behind `is_unprintable`, private to the module.
#pragma once

#include <cstddef>

namespace base::detail {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Sorted and apart from one another.
extern const CodeRange unprintable_ranges[];
extern const std::size_t unprintable_range_count;

}  // namespace base::detail
