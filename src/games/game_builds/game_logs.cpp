/*
 * Finds and reads the game's own text output: crash reports under a game folder and the end of its
 * log. Both report lookups go through one sorted listing, so "last" means last by name and not by
 * write time. For the log, only the tail is fetched from disk, then decoded, split and cut to the
 * wanted number of lines. Nothing is kept between calls.
 */
#include "game_builds/game_logs.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using run_context::Folders;

std::vector<fs::path> sorted_folder_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // The error code is tested before each step, so a missing or unreadable folder ends the loop
    // instead of throwing a filesystem error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());  // component by component, bytes in order
    return entries;
}

std::optional<fs::path> newest_crash_report(const Folders& folders) {
    auto entries = sorted_folder_entries(folders.game_home() / "crash-reports");
    if (entries.empty()) return std::nullopt;
    return entries.back();
}

std::optional<fs::path> crash_report_since(const fs::path& game_folder, std::int64_t since) {
    const auto entries = sorted_folder_entries(game_folder / "crash-reports");
    // The walk goes from the greatest name down and stops at the first recent entry: if a and b
    // were both modified after `since`, b is returned even when a was written later.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto info = platform::entry_info(*it);
        if (info && info->kind != platform::EntryKind::Missing && info->modified_ns >= since) return *it;
    }
    return std::nullopt;
}

std::string last_lines_text(std::string_view bytes, std::uint64_t lines) {
    const std::string text = base::lossy_text(bytes);
    std::vector<std::string_view> all;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A carriage return goes only where a line feed followed it: "a\r\nb\r" gives "a" and
        // "b\r".
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        all.push_back(line);
        // A final line feed leaves nothing to read, so "a\nb\n" is two lines and not three.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // Capped at the lines present, so the start index below can't wrap under zero. Empty input
    // keeps 0 lines and returns a lone line feed.
    const std::size_t keep = std::min<std::size_t>(all.size(), std::max<std::uint64_t>(lines, 1));
    std::string out;
    for (std::size_t i = all.size() - keep; i < all.size(); ++i) {
        if (i > all.size() - keep) out += '\n';
        out += all[i];
    }
    out += '\n';
    return out;
}

base::Result<LogTail> read_game_log_tail(const Folders& folders, std::uint64_t lines, bool crash) {
    if (crash) {
        auto report = newest_crash_report(folders);
        if (!report)
            return base::fail(
                fmt::format("No crash report in {}.", (folders.game_home() / "crash-reports").string()));
        TORVANE_TRY_ASSIGN(auto text, platform::read_text(*report, UINT64_MAX));
        return LogTail{*report, std::move(text)};
    }
    const auto path = folders.game_home() / "logs" / "latest.log";
    const std::uint64_t count = std::max<std::uint64_t>(lines, 1);
    // Only the end is read: what comes before the last lines can't change them.
    auto bytes = platform::read_last_lines(path, count);
    TORVANE_TRY(bytes);
    return LogTail{path, last_lines_text(*bytes, count)};
}

}  // namespace game_builds
