// Scrubbing a log before it is shared, the part that is uploaded, the names
// collected, and the log view's search.
#include <gtest/gtest.h>

#include <regex>

#include "game_log/game_log.hpp"

namespace {

using namespace game_log;

TEST(Scrub, NamesAreMaskedAsWholeWordsWhateverTheirCase) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::string scrubbed;
    };
    const Case cases[] = {
        {"Alexander met alex_b and ALEX.", {"Alex", "Alexander"}, "<player> met alex_b and <player>."},
        {"alex1 1alex alex", {"Alex"}, "alex1 1alex <player>"},
        {"Ålex, åLEX! éalex", {"ålex"}, "<player>, <player>! éalex"},  // a letter of two bytes touches it
        {"Alex\u00b2 x", {"Alex"}, "Alex\u00b2 x"},                     // No (superscript two) is a number
        {"Alex\u3000Alex", {"alex"}, "<player>\u3000<player>"},
        {"[alex]", {"ALEX"}, "[<player>]"},
        // Lowering changes a byte length (U+023A grows): exact, case-sensitive replacement only.
        {"\u023a Alex alex", {"Alex"}, "\u023a <player> alex"},
        {"", {"Alex"}, ""},
        // Masking the first name turns the capital sigma final: the second name sees the text lowered afresh.
        {"ΑΣ'alex", {"alex", "ας"}, "<player>'<player>"},
    };
    for (const auto& c : cases) EXPECT_EQ(scrub_game_log(c.text, std::nullopt, c.names), c.scrubbed) << c.text;
}

TEST(Scrub, TheHomeFolderInBothSlashStyles) {
    const std::string log = "at /home/alex/x and \\home\\alex\\y and /home/alexander";
    EXPECT_EQ(scrub_game_log(log, std::filesystem::path("/home/alex"), {}), "at ~/x and ~\\y and ~ander");
    EXPECT_EQ(scrub_game_log("a/b", std::filesystem::path("/"), {}), "a/b");  // one byte replaces nothing
}

TEST(Scrub, TheUploadKeepsTheLast25000LinesAndAtMost10MiB) {
    auto lines = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 1; i <= n; ++i) text += std::to_string(i) + "\n";
        return text;
    };
    const auto whole = lines(25'000);
    EXPECT_EQ(log_tail_for_upload(whole), whole);
    const auto more = lines(25'001);
    EXPECT_EQ(log_tail_for_upload(more), more.substr(2));
    EXPECT_EQ(log_tail_for_upload(more + "tail"), more.substr(2) + "tail");  // the unfinished line belongs too
    const std::string big(10 * 1024 * 1024 + 1, 'x');
    EXPECT_EQ(log_tail_for_upload("first\n" + big), "");
    EXPECT_EQ(log_tail_for_upload(big + "\nend"), "end");
}

TEST(Scrub, PrivateNamesAndThePlayerFile) {
    EXPECT_EQ(private_names_from({"zed", "Al", "Åsa", "zed", "Bob", "日本"}),
              (std::vector<std::string>{"Bob", "zed", "Åsa"}));
    struct Case {
        std::string text;
        std::optional<std::string> name;
    };
    const Case cases[] = {{"name:Steve\n", "Steve"},
                          {"  other\r\n \tname:  Alex \r\nname:Second\n", "Alex"},
                          {"name:\nname:Later", std::nullopt},
                          {"nick:x", std::nullopt},
                          {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(player_name_in(c.text), c.name) << c.text;
}

TEST(Scrub, TheLogViewsSearch) {
    struct Case {
        std::string line, query;
        bool matches;
    };
    const Case cases[] = {{"Render thread crashed", "crash render", true},
                          {"Render thread stopped", "crash render", false},
                          {"anything", "  \u3000 ", true},
                          {"ÄRGER", "ärg", true}};
    for (const auto& c : cases) EXPECT_EQ(log_line_matches(c.line, c.query), c.matches) << c.line;
}

}  // namespace
