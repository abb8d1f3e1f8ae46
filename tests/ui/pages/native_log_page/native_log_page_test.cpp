// The build log view's rules: the last 2000 lines shown with a note only
// beyond them, and which buttons a log's state leaves clickable.
#include <gtest/gtest.h>

#include <string>

#include "native_log_page/native_log_page.hpp"

namespace {

namespace nl = native_log_page;

std::string lines(std::size_t count, std::string_view end = "\n") {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += "line " + std::to_string(i) + std::string(end);
    return text;
}

TEST(NativeLogPage, TheLastLinesAreShownAndTheWholeTextKept) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t total;
        std::vector<std::string> first_and_last;  // of the shown lines
    };
    // A final line break ends the last line and does not open another. "a\n\nb\n" therefore counts
    // 3: a, the empty one and b.
    const Case cases[] = {
        {"empty", "", 0, {}},
        {"no final line break", "a\nb", 2, {"a", "b"}},
        {"CR LF ends", "a\r\nb\r\n", 2, {"a", "b"}},
        {"an empty line in the middle counts", "a\n\nb\n", 3, {"a", "b"}},
        {"2001 lines keep the last 2000", lines(2001), 2001, {"line 2", "line 2001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = nl::parse_build_log(c.text);
        // The text is kept byte for byte, CR LF included, while the shown lines below have lost
        // their line ends.
        EXPECT_EQ(parsed.text, c.text);
        EXPECT_EQ(parsed.total_lines, c.total);
        // The total counts the cut lines too: 2001 in total, 2000 shown.
        EXPECT_EQ(parsed.shown.size(), std::min<std::size_t>(c.total, 2000));
        // front() and back() on an empty vector are undefined, so the case without lines stops
        // here.
        if (c.first_and_last.empty()) continue;
        EXPECT_EQ(parsed.shown.front(), c.first_and_last[0]);
        EXPECT_EQ(parsed.shown.back(), c.first_and_last[1]);
    }
}

TEST(NativeLogPage, TheNoteOnlyBeyondTwoThousandLines) {
    nl::LogState state;
    state.phase = nl::LogState::Phase::Loaded;
    // The two sides of the limit: 2000 lines still fit and give no note, one more line brings it.
    state.log = nl::parse_build_log(lines(2000));
    EXPECT_FALSE(nl::log_view(state, false).note);
    state.log = nl::parse_build_log(lines(2001));
    EXPECT_EQ(nl::log_view(state, false).note,
              "Only the last 2000 lines are shown. Copy or open the full log for all details.");
}

TEST(NativeLogPage, WhichButtonsEachStateLeavesClickable) {
    using Phase = nl::LogState::Phase;
    // copy, file and reveal are the expected clickable flags; a null body stands for a view
    // without body text.
    struct Case {
        const char* name;
        Phase phase;
        bool folder_error;
        bool copy, file, reveal;
        const char* body;
    };
    // A folder error turns off the two buttons that need the folder but not Copy: the loaded row
    // with the error still has copy true. Copy follows the phase alone, true just for Loaded.
    const Case cases[] = {
        {"loading: the file may be there", Phase::Loading, false, false, true, true, "Loading build log…"},
        {"loaded", Phase::Loaded, false, true, true, true, nullptr},
        {"no log file", Phase::Missing, false, false, false, false, "No native build log is available yet."},
        {"unreadable", Phase::Failed, false, false, true, true, "Could not read the build log: Permission denied"},
        {"folder error whatever the log", Phase::Loaded, true, true, false, false, nullptr},
        {"folder error while loading", Phase::Loading, true, false, false, false, "Loading build log…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nl::LogState state;
        state.phase = c.phase;
        // The error is set in every case, so the rows also show that it reaches the body in the
        // Failed phase and in no other.
        state.error = "Permission denied";
        const auto view = nl::log_view(state, c.folder_error);
        // Fatal, because the lines below index four buttons.
        ASSERT_EQ(view.buttons.size(), 4u);
        EXPECT_EQ(view.buttons[0], (nl::LogButton{"native-log-copy", "Copy log", c.copy}));
        EXPECT_EQ(view.buttons[1], (nl::LogButton{"native-log-file", "Open full log", c.file}));
        EXPECT_EQ(view.buttons[2], (nl::LogButton{"native-log-reveal", "Show in folder", c.reveal}));
        EXPECT_EQ(view.buttons[3], (nl::LogButton{"native-log-refresh", "Refresh", true}));
        EXPECT_EQ(view.body_text ? *view.body_text : std::string(), c.body ? c.body : "");
        EXPECT_EQ(view.body_problem, c.phase == Phase::Failed);
    }
}

}  // namespace
