// The game's own log and crash reports read back for the player: the end of
// logs/latest.log, and the newest file of crash-reports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace run_context {
class Folders;
}

namespace game_builds {


struct LogTail {
    std::filesystem::path path;
    std::string text;
};

// Every entry, sorted by path; nothing for a folder that cannot be listed.
std::vector<std::filesystem::path> sorted_folder_entries(const std::filesystem::path& folder);
// The last entry of the game home's crash-reports: the game names them by date and time.
std::optional<std::filesystem::path> newest_crash_report(const run_context::Folders& folders);
// The last entry by name of `game_folder`'s crash-reports modified at or
// after `since` (nanoseconds since 1970), whatever its name or kind.
std::optional<std::filesystem::path> crash_report_since(const std::filesystem::path& game_folder, std::int64_t since);

// The last `lines` lines (0 counts as 1) of latest.log, CRLF read as LF and
// invalid UTF-8 replaced; with `crash` the newest crash report whole. A log
// that cannot be read gives "{path}: {error}".
base::Result<LogTail> read_game_log_tail(const run_context::Folders& folders, std::uint64_t lines, bool crash);
// The lines of `bytes` after decoding, each ended by one line feed.
std::string last_lines_text(std::string_view bytes, std::uint64_t lines);

}  // namespace game_builds
