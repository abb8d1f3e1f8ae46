// Sizes of files and folders as the window's rows show them.
#pragma once

#include <cstdint>
#include <string>

namespace launcher_view {

// Decimal units: whole kB rounded up below a megabyte ("0 kB", "1000 kB"),
// MB with one decimal below a gigabyte, GB with two ("2.50 GB").
std::string size_label(std::uint64_t bytes);

}  // namespace launcher_view
