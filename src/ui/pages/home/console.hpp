// The Console tab as plain data: the last run's lines filtered by the search,
// each with its colour, the count, and the text Copy takes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace home {

enum class LineKind : std::uint8_t { Plain, Warning, Error };
// Error for "/ERROR]" or "ERROR:", else Warning for "/WARN]"; letter case counts.
LineKind line_kind(std::string_view line);

struct ConsoleLine {
    std::string text;
    LineKind kind = LineKind::Plain;
    bool operator==(const ConsoleLine&) const = default;
};

struct ConsoleView {
    // "{count} lines from the last run" / "{count} lines, the game is running", all lines counted.
    std::string count_text;
    // The lines holding every word of the query, oldest first, at most the last 2000.
    std::vector<ConsoleLine> lines;
    // The matching lines joined by line feeds, none at the end.
    std::string copy_text;
};
ConsoleView console_view(const std::deque<std::string>& lines, std::string_view query, bool running);

// The question before a log leaves the computer, naming the paste service.
std::string share_question();

}  // namespace home
