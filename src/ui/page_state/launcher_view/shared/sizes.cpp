/*
 * Formats a byte count as a short decimal size label.
 */
#include "launcher_view/shared/sizes.hpp"

#include <fmt/format.h>

namespace launcher_view {

std::string size_label(std::uint64_t bytes) {
    // The remainder test rounds up, so 1 byte shows as "1 kB" and 1001 as "2 kB".
    if (bytes < 1'000'000) return fmt::format("{} kB", bytes / 1000 + (bytes % 1000 ? 1 : 0));
    if (bytes < 1'000'000'000) return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1e6);
    return fmt::format("{:.2f} GB", static_cast<double>(bytes) / 1e9);
}

}  // namespace launcher_view
