#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "home/console.hpp"

namespace home {
namespace {

// The colour follows the game's own tags, letter case counting; the search
// ignores it.
TEST(Console, LinesAreColouredByTheirTags) {
    struct Case {
        const char* line;
        LineKind kind;
    };
    for (const auto& c : std::vector<Case>{
             {"[12:00:01] [Render thread/ERROR]: boom", LineKind::Error},
             {"ERROR: no display", LineKind::Error},
             {"[main/WARN]: slow ERROR: and worse", LineKind::Error},
             {"[main/WARN]: slow", LineKind::Warning},
             {"[main/error]: lower case", LineKind::Plain},
             {"error: lower case", LineKind::Plain},
         })
        EXPECT_EQ(line_kind(c.line), c.kind) << c.line;
}

// Every word of the search in any case and order; the count is of all the
// lines; Copy takes the matching ones without a final line feed.
TEST(Console, TheSearchFiltersWhatShowsAndWhatIsCopied) {
    const std::deque<std::string> lines{"Loading World", "[main/WARN]: world slow", "Saving chunks", "world saved"};
    auto view = console_view(lines, "  WORLD  ", false);
    EXPECT_EQ(view.count_text, "4 lines from the last run");
    EXPECT_EQ(view.copy_text, "Loading World\n[main/WARN]: world slow\nworld saved");
    EXPECT_EQ(view.lines.at(1), (ConsoleLine{"[main/WARN]: world slow", LineKind::Warning}));

    view = console_view(lines, "saved world", true);
    EXPECT_EQ(view.count_text, "4 lines, the game is running");
    EXPECT_EQ(view.copy_text, "world saved");
    EXPECT_EQ(console_view(lines, " ", false).lines.size(), 4u);
    EXPECT_EQ(console_view({}, "", true).count_text, "0 lines, the game is running");
}

}  // namespace
}  // namespace home
