// The end of the native build's log for its log page: the whole text, its line count and the
// last 2000 lines. Blocking; the page's background task calls it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace native_mods {

inline constexpr std::size_t LOG_TAIL_LINES = 2000;
// A runaway build can write a huge log; past this the page shows the read failure.
inline constexpr std::uint64_t LOG_READ_LIMIT = 64ull * 1024 * 1024;

struct LogMissing {};
struct LogFailed {
    std::string message;
};
struct LogLoaded {
    std::string text;
    std::vector<std::shared_ptr<const std::string>> lines;
    std::size_t total_lines = 0;
};
using LogTail = std::variant<LogMissing, LogFailed, LogLoaded>;

LogTail read_log_tail(const std::filesystem::path& path);

}  // namespace native_mods
