/*
 * Checks how a build log is read into one of three outcomes: loaded, missing or failed. A loaded
 * log keeps its whole text and a count of all its lines, while the line list holds at most the
 * last 2000. Each test writes real files into a temporary folder and reads them back.
 */
#include "native_mods/log_tail.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/scoped.hpp"

namespace native_mods {
namespace {

// Lines count from 1, so the number in a line is also its place in the log.
std::string numbered_lines(std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(LogTail, KeepsTheLastLinesAndCountsThemAll) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t total;
        std::size_t kept;
        std::string first, last;
    };
    const std::vector<Case> cases = {
        {"exactly the limit", numbered_lines(2000), 2000, 2000, "line 1", "line 2000"},
        {"one over drops the first", numbered_lines(2001), 2001, 2000, "line 2", "line 2001"},
        {"a last line without line feed counts", "a\nb", 2, 2, "a", "b"},
        {"a trailing line feed adds no line", "a\n", 1, 1, "a", "a"},
        {"CR LF loses both", "a\r\nb\r\n", 2, 2, "a", "b"},
        {"a lone CR stays", "a\rb", 1, 1, "a\rb", "a\rb"},
    };
    support::TempDir dir;
    for (const auto& c : cases) {
        const auto path = dir.path() / "build.log";
        // Binary mode keeps CR and LF as written, and opening the file again replaces the previous
        // case's bytes.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto tail = read_log_tail(path);
        const auto* loaded = std::get_if<LogLoaded>(&tail);
        ASSERT_NE(loaded, nullptr) << c.what;
        // The text is never cut, even when lines were dropped from the list.
        EXPECT_EQ(loaded->text, c.bytes) << c.what;
        EXPECT_EQ(loaded->total_lines, c.total) << c.what;
        ASSERT_EQ(loaded->lines.size(), c.kept) << c.what;
        EXPECT_EQ(*loaded->lines.front(), c.first) << c.what;
        EXPECT_EQ(*loaded->lines.back(), c.last) << c.what;
    }

    const auto path = dir.path() / "empty.log";
    std::ofstream(path, std::ios::binary) << "";
    // An empty file is a loaded log with no lines, not a missing one.
    const auto empty = std::get<LogLoaded>(read_log_tail(path));
    EXPECT_EQ(empty.total_lines, 0u);
    EXPECT_TRUE(empty.lines.empty());
}

TEST(LogTail, MissingAndFailedReads) {
    support::TempDir dir;
    EXPECT_TRUE(std::holds_alternative<LogMissing>(read_log_tail(dir.path() / "build.log")));

    const auto bad = dir.path() / "bad.log";
    // The bytes ff and fe cannot occur in UTF-8, and one bad line fails the whole read.
    std::ofstream(bad, std::ios::binary) << "ok\n\xff\xfe\n";
    const auto tail = read_log_tail(bad);
    ASSERT_TRUE(std::holds_alternative<LogFailed>(tail));
    EXPECT_EQ(std::get<LogFailed>(tail).message, bad.string() + ": stream did not contain valid UTF-8");

    // A folder in the file's place is a read failure, not a missing log.
    EXPECT_TRUE(std::holds_alternative<LogFailed>(read_log_tail(dir.path())));
}

}  // namespace
}  // namespace native_mods
