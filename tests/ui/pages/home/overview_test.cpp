#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "home/overview.hpp"

namespace home {
namespace {

// What players read of a release's notes: headed bullets up to the rule,
// without the Contributors, empty sections or pull-request references.
TEST(PatchNotes, NotesKeepOnlyWhatPlayersRead) {
    const std::string notes =
        "Intro line without a section\r\n"
        "- a bullet before any heading\r\n"
        "### Contributors\r\n"
        "- @someone (#4)\r\n"
        "### Fixes\r\n"
        "- Water renders again (#12) (#13)\r\n"
        "- Menus open (on a click)\r\n"
        "- Fix (#7) in the middle stays\r\n"
        "-\r\n"
        "### Empty\r\n"
        "  ### New  \n"
        "  - Trimmed bullet  \n"
        "---\n"
        "### After the rule\n"
        "- never read\n";
    EXPECT_EQ(parse_patch_notes(notes),
              (std::vector<PatchSection>{
                  {"Fixes", {"Water renders again", "Menus open (on a click)", "Fix (#7) in the middle stays"}},
                  {"New", {"Trimmed bullet"}}}));
    EXPECT_TRUE(parse_patch_notes("---\n### Fixes\n- one\n").empty());
    EXPECT_TRUE(parse_patch_notes("### Fixes\nYour launcher updates itself.\n- one\n").empty());
    // Other Markdown headings and list marks are not the notes' own, and a
    // list without a heading is dropped.
    EXPECT_TRUE(parse_patch_notes("## What's Changed\n* Faster chunks (#31)\n- Sky fix\n").empty());
    EXPECT_TRUE(parse_patch_notes("Small fixes:\n- Boats float\n- Doors close (#3)\n").empty());
    EXPECT_TRUE(parse_patch_notes("Just words.\nNo list.\n").empty());
}

// The release shown: the played tag's with notes, else the first Nightly
// with notes, else the newest plain release headed as the launcher's.
TEST(PatchNotes, TheReleaseFollowsTheTagThenNightlyThenThePlainRelease) {
    const std::vector<NotesRelease> releases{
        {"nightly-2026-01-09", "Nightly Jan 9", "### Contributors\n- @a\n", "2026-01-09", true, false},
        {"v2.0.0-rc1", "RC", "### Fixes\n- rc fix\n", "2026-01-08", false, true},
        {"launcher@vv1.4.0", "Plain", "### Fixes\n- plain fix\n", "2026-01-05", false, false},
        {"v2026.1.1", "Torvane 2026.1.1", "### Fixes\n- tagged fix\n", "2026-01-02", false, false},
        {"nightly-2026-01-01", "Nightly Jan 1", "### New\n- nightly line\n", "2026-01-01", true, false},
    };
    struct Case {
        std::optional<std::string> tag;
        std::string heading;
        std::string first_line;
    };
    for (const auto& c : std::vector<Case>{
             {"v2026.1.1", "Torvane 2026.1.1 \u00b7 Jan 2", "tagged fix"},
             // The Nightly whose notes hold only contributors is passed over.
             {"v9.9.9", "Nightly Jan 1 \u00b7 Jan 1", "nightly line"},
             {"nightly-2026-01-09", "Nightly Jan 1 \u00b7 Jan 1", "nightly line"},
             {std::nullopt, "Launcher 1.4.0 \u00b7 Jan 5", "plain fix"},
         }) {
        const auto notes = patch_notes(releases, c.tag);
        ASSERT_TRUE(notes) << c.tag.value_or("(none)");
        EXPECT_EQ(notes->heading, c.heading);
        ASSERT_FALSE(notes->sections.empty());
        EXPECT_EQ(notes->sections[0].lines.at(0), c.first_line);
    }
    EXPECT_EQ(patch_notes({}, std::string("v1")), std::nullopt);
    const std::vector<NotesRelease> only_nightly{{"n", "N", "", "2026-01-01", true, false}};
    EXPECT_EQ(patch_notes(only_nightly, std::nullopt), std::nullopt);
    // Without a tag, Nightly releases and pre-releases are passed over and the
    // plain release is the launcher's, whatever its title; without notes it
    // still heads the log.
    const std::vector<NotesRelease> plain_third{
        {"nightly-2026-03-01", "Nightly", "### New\n- n\n", "2026-03-01", true, false},
        {"v1.5.0-rc1", "RC", "### New\n- rc\n", "2026-02-20", false, true},
        {"v1.4.0", "Torvane 1.4.0", "### Fixes\n- Boats float\n", "2026-02-03", false, false},
    };
    EXPECT_EQ(patch_notes(plain_third, std::nullopt), (PatchNotes{"Launcher 1.4.0 \u00b7 Feb 3", {{"Fixes", {"Boats float"}}}}));
    const std::vector<NotesRelease> bare{{"v3", "Torvane 3", "", "2026-02-03", false, false}};
    EXPECT_EQ(patch_notes(bare, std::nullopt), (PatchNotes{"Launcher 3 \u00b7 Feb 3", {}}));
}

// The log shows a preparation alone, this instance's start and its running
// game, never another instance's.
TEST(GameLog, ShownOnlyForThisInstance) {
    const LogFacts base{.instance = true, .lines = true, .folder = "/i/a", .name = "A", .tag = "v1"};
    struct Case {
        const char* what;
        LogFacts facts;
        bool shown;
    };
    auto with = [&](auto change) {
        LogFacts f = base;
        change(f);
        return f;
    };
    for (const auto& c : std::vector<Case>{
             {"nothing going on", base, false},
             {"a preparation", with([](LogFacts& f) { f.preparing = true; }), true},
             {"no lines", with([](LogFacts& f) { f.preparing = true; f.lines = false; }), false},
             {"this start", with([](LogFacts& f) { f.starting_for = "A"; }), true},
             {"this build's start", with([](LogFacts& f) { f.starting_for = "v1"; }), true},
             {"another start", with([](LogFacts& f) { f.starting_for = "B"; f.preparing = true; }), false},
             {"this game", with([](LogFacts& f) { f.running = true; f.running_folder = "/i//a/"; }), true},
             {"another game", with([](LogFacts& f) { f.running = true; f.running_folder = "/i/b"; f.preparing = true; }), false},
         })
        EXPECT_EQ(game_log_shown(c.facts), c.shown) << c.what;
}

TEST(GameLog, LastEightLinesAndTheirCount) {
    std::deque<std::string> lines;
    for (int n = 1; n <= 12; ++n) lines.push_back(std::to_string(n));
    EXPECT_EQ(last_log_lines(lines), (std::vector<std::string>{"5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(last_log_lines({"only"}), std::vector<std::string>{"only"});
    EXPECT_EQ(line_count_text(12), "12 lines");
    EXPECT_EQ(line_count_text(1), "1 line");
}

}  // namespace
}  // namespace home
