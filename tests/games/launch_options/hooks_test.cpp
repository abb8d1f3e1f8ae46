/*
 * Checks how a command line is split into words, and which variables a hook receives and in what
 * order.
 */
#include <gtest/gtest.h>

#include "launch_options/launch_options.hpp"

using launch_options::split_command_line;
using Words = std::vector<std::string>;

// Inside double quotes a backslash escapes only a quote or another backslash, so "e\f" keeps it;
// single quotes keep every backslash. Outside quotes it vanishes and the next character is taken
// as is, which turns C:\Games\x into C:Gamesx. An open quote runs to the end, and empty quotes
// still make a word.
TEST(SplitCommandLine, Cases) {
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t\n ", {}},
        {"a   b    c", {"a", "b", "c"}},
        {"''", {""}},
        {"\"\"", {""}},
        {"a '' b", {"a", "", "b"}},
        {"x\"two words\"y", {"xtwo wordsy"}},
        {R"("a\"b" "c\\d" "e\f")", {"a\"b", "c\\d", "e\\f"}},
        {R"('a\"b\\c')", {"a\\\"b\\\\c"}},
        {R"(a\ b C:\Games\x)", {"a b", "C:Gamesx"}},
        {R"('C:\Games\x')", {"C:\\Games\\x"}},
        {"run 'open to the end", {"run", "open to the end"}},
        {"run \"open \\", {"run", "open \\"}},
        {"end\\", {"end"}},
        {"\\", {}},
        {"a\xc2\xa0" "b\xe3\x80\x80" "c\td", {"a", "b", "c", "d"}},
        {"caf\xc3\xa9 \\\xc3\xa9", {"caf\xc3\xa9", "\xc3\xa9"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_command_line(c.text), c.words) << c.text;
}

TEST(HookVariables, TorvaneHasFourAndJavaFiveWithJavaLast) {
    auto torvane = launch_options::hook_env_pairs("My World", "my-world", "/g/instances/my-world", std::nullopt);
    EXPECT_EQ(torvane, (launch_options::HookVariables{{"INST_NAME", "My World"},
                                               {"INST_ID", "my-world"},
                                               {"INST_DIR", "/g/instances/my-world"},
                                               {"INST_MC_DIR", "/g/instances/my-world"}}));
    auto java = launch_options::hook_env_pairs("J", "port:j", "/p/home", std::filesystem::path("/jdk/bin/java"));
    ASSERT_EQ(java.size(), 5u);
    // INST_JAVA appears only when a Java path is passed.
    EXPECT_EQ(java.back(), (std::pair<std::string, std::string>{"INST_JAVA", "/jdk/bin/java"}));
    // INST_DIR and INST_MC_DIR hold the same folder.
    EXPECT_EQ(java[2].second, java[3].second);
}
