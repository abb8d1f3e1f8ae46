// Readings of a process and of the machine for the benchmarks, from /proc
// (its place passed in, so tests read fixture trees). Each gives nothing when
// its file cannot be read or does not have the expected shape.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bench {

// User plus system time, in seconds.
std::optional<double> process_cpu_seconds(std::uint32_t pid, const std::filesystem::path& proc = "/proc");
std::optional<std::uint64_t> process_rss_bytes(std::uint32_t pid, const std::filesystem::path& proc = "/proc");
std::optional<double> load_average_1m(const std::filesystem::path& proc = "/proc");

}  // namespace bench
