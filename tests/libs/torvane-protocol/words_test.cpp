/*
 * Pins the exact results of the protocol library's text helpers: a table of link paths for the
 * reference parser, then whole-string and whole-list comparisons, so a change of one space or word
 * fails.
 */
#include <gtest/gtest.h>

#include "torvane-protocol/torvane-protocol.hpp"

using namespace torvane_protocol;

TEST(RefAfterPrefix, UsableReferenceNamesOnly) {
    struct Case {
        const char* text;
        const char* prefix;
        // Empty both when the prefix doesn't match and when what follows it is unusable; the
        // result doesn't tell the two apart.
        std::optional<std::string> ref;
    };
    // The prefix match is case-sensitive, and slashes inside a name are kept: "tree//main" leaves
    // "/main", refused for its leading slash, while "feature/x-1" passes.
    const Case cases[] = {
        {"tree/main", "tree/", "main"},
        {"tree/feature/x-1", "tree/", "feature/x-1"},
        {"tree/", "tree/", std::nullopt},
        {"tree/a..b", "tree/", std::nullopt},
        {"tree//main", "tree/", std::nullopt},
        {"tree/main/", "tree/", std::nullopt},
        {"tree/my branch", "tree/", std::nullopt},
        {"Tree/main", "tree/", std::nullopt},
        {"tree/v1.0", "tree/", "v1.0"},
        {"tree/a@b", "tree/", std::nullopt},
        {"tree/a~1", "tree/", std::nullopt},
        {"tree/x]y{z}", "tree/", "x]y{z}"},
        {"tree/caf\xc3\xa9", "tree/", std::nullopt},
        {"releases/tag/v2", "releases/tag/", "v2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ref_after_prefix(c.text, c.prefix), c.ref) << c.text;
}

TEST(Words, LinkTextAndAgentWords) {
    // Surrounding blanks and the newline are trimmed before the text is quoted.
    EXPECT_EQ(not_a_github_link_text("  gitlab.com/a/b \n"),
              "gitlab.com/a/b is not a GitHub link: use https://github.com/<owner>/<repo>, or .../releases/tag/<tag>, "
              ".../tree/<ref> or .../commit/<sha>.");
    EXPECT_EQ(agent_command_words({}, "/opt/t"), (std::vector<std::string>{"/opt/t", "mcp"}));
    // Words already given stay in front, in order.
    EXPECT_EQ(agent_command_words({"claude", "mcp", "add"}, "/opt/t"),
              (std::vector<std::string>{"claude", "mcp", "add", "/opt/t", "mcp"}));
    EXPECT_EQ(describe_zip_error("/x/a.zip", "invalid Zip archive"), "/x/a.zip: invalid Zip archive");
}
