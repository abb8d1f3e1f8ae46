// Scrubbing a log before it is shared, the part that is uploaded, the names
// collected, and the log view's search.
#include <gtest/gtest.h>

#include <regex>

#include "account/account.hpp"
#include "game_log/game_log.hpp"
#include "run_context/folders.hpp"
#include "support/scoped.hpp"

namespace {

using namespace game_log;

TEST(Scrub, NamesAreMaskedAsWholeWordsWhateverTheirCase) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::string scrubbed;
    };
    const Case cases[] = {
        {"Alexander met alex_b and ALEX.", {"Alex", "Alexander"}, "<private> met alex_b and <private>."},
        {"alex1 1alex alex", {"Alex"}, "alex1 1alex <private>"},
        {"Ålex, åLEX! éalex", {"ålex"}, "<private>, <private>! éalex"},  // a letter of two bytes touches it
        {"Alex\u00b2 x", {"Alex"}, "<private>\u00b2 x"},  // the exact name, wherever it stands
        {"Alex\u3000Alex", {"alex"}, "<private>\u3000<private>"},
        {"[alex]", {"ALEX"}, "[<private>]"},
        // Lowering changes a byte length (U+023A grows): exact, case-sensitive replacement only.
        {"\u023a Alex alex", {"Alex"}, "\u023a <private> alex"},
        {"", {"Alex"}, ""},
        // Masking the first name turns the capital sigma final: the second name sees the text lowered afresh.
        {"ΑΣ'alex", {"alex", "ας"}, "<private>'<private>"},
    };
    for (const auto& c : cases) EXPECT_EQ(scrub_game_log(c.text, std::nullopt, c.names), c.scrubbed) << c.text;
}

TEST(Scrub, TheHomeFolderInBothSlashStyles) {
    const std::string log = "at /home/alex/x and \\home\\alex\\y and /home/alexander";
    EXPECT_EQ(scrub_game_log(log, std::filesystem::path("/home/alex"), {}), "at ~/x and ~\\y and ~ander");
    EXPECT_EQ(scrub_game_log("a/b", std::filesystem::path("/"), {}), "a/b");  // one byte replaces nothing
}

TEST(Scrub, KnownTokensAreMaskedWhereverTheyStandAndBeforeTheNames) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
        std::string scrubbed;
    };
    const Case cases[] = {
        // Inside a URL, glued to other words, twice.
        {"GET /x?t=ghp_Secret123&y ghp_Secret123.", {"ghp_Secret123"}, "GET /x?t=<token>&y <token>."},
        // The longer of two overlapping tokens is masked whole, not left with a tail.
        {"abcdefgh12345678", {"abcdefgh12345678", "abcdefgh"}, "<token>"},
        // A token that holds a player's name leaves no piece of the name behind.
        {"tok=xx_Alex_xx_99", {"xx_Alex_xx_99"}, "tok=<token>"},
        {"nothing here", {"ghp_Secret123"}, "nothing here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrub_game_log(c.text, std::nullopt, {"Alex"}, c.tokens), c.scrubbed) << c.text;
}

TEST(Scrub, TheKnownTokensAreTheAccountsSignInsAndTheGitHubToken) {
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_GITHUB_TOKEN", "ghp_FromTheEnvironment"}};
    const run_context::Folders folders(nullptr, {dir / "launcher", dir / "game"});
    account::Accounts accounts;
    accounts.accounts = {{"0123456789abcdef0123456789abcdef", "Alex", {}, {}},
                         {"fedcba9876543210fedcba9876543210", "Sam", {}, {}}};
    ASSERT_TRUE(account::save_accounts(folders, accounts));
    auto& store = account::secret_store(folders);
    ASSERT_TRUE(store.set(accounts.accounts[0].uuid,
                          account::secrets_to_json({"M.refresh-of-alex", false, "mc-access-of-alex", 0, {}})));
    // A token of a few bytes is no token to look for; a stored entry of no saved account is not read.
    ASSERT_TRUE(store.set(accounts.accounts[1].uuid, account::secrets_to_json({"r", false, "short", 0, {}})));
    ASSERT_TRUE(store.set("someone-else", account::secrets_to_json({"r-of-someone-else", false, "", 0, {}})));
    EXPECT_EQ(log_known_tokens(folders),
              (std::vector<std::string>{"ghp_FromTheEnvironment", "M.refresh-of-alex", "mc-access-of-alex"}));
    env.set("TORVANE_GITHUB_TOKEN", std::nullopt);
    ASSERT_TRUE(store.remove(accounts.accounts[0].uuid));
    EXPECT_TRUE(log_known_tokens(folders).empty());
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
