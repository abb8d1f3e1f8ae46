// The small routines every telemetry file shares: random names, the whole-file
// replace and the day number that stamps items and keys the daily limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace telemetry {

// `count` bytes of the system's cryptographic random source as lower-case hex.
base::Result<std::string> random_hex(std::size_t count);

// Replaces the file whole through "{stem}.tmp-{8 hex}" beside it, creating
// missing folders, so readers (and the outbox listing, which only takes
// ".json") never meet a half-written file under its final name.
base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes);

// Whole UTC days since 1970 at `now_secs` (seconds since 1970).
constexpr std::uint32_t telemetry_day(std::uint64_t now_secs) {
    return static_cast<std::uint32_t>(now_secs / 86'400);
}
// The system clock in whole seconds since 1970; 0 before it.
std::uint64_t now_seconds();

}  // namespace telemetry
