// The runner's output rules across every command that does its work, run as
// the built program with nothing reachable: with --json standard output holds
// one pretty JSON value and a line feed (or the text of a command without a
// JSON form); a failure is one "error:" line on standard error, exit 1, and
// nothing on standard output.

#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "process.hpp"
#include "support/overrides.hpp"

namespace fs = std::filesystem;
using cli_test::Ran;

namespace {

enum class Shows { PrettyJson, Text, Fails };

struct Case {
    std::vector<std::string> args;
    Shows shows;
    std::string text;  // Text: how standard output starts; Fails: the message, empty when it names a network fault
};

class RunnerOutput : public ::testing::Test {
protected:
    cli_test::TempDir dir;
    fs::path base = fs::canonical(dir.path());
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", (base / "data").string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"TORVANE_HOME", (base / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (base / "launcher").string()},
        {"TORVANE_NO_KEYCHAIN", "1"},
        // Every web service answers from a closed port: nothing leaves the machine.
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(base, {{"https://", "http://127.0.0.1:1/"}, {"http://", "http://127.0.0.1:1/"}})
             .string()},
    };
};

TEST_F(RunnerOutput, EveryCommandKeepsTheOutputRules) {
    const Case cases[] = {
        {{"--json", "settings"}, Shows::PrettyJson, {}},
        {{"--json", "settings", "keep-versions", "4"}, Shows::PrettyJson, {}},
        {{"--json", "game-args"}, Shows::PrettyJson, {}},
        {{"--json", "game-args", "-x"}, Shows::PrettyJson, {}},
        {{"--json", "links"}, Shows::PrettyJson, {}},  // the built-in links with the service down
        {{"--json", "instance", "list"}, Shows::PrettyJson, {}},
        {{"--json", "account"}, Shows::PrettyJson, {}},
        {{"--json", "versions", "--installed"}, Shows::PrettyJson, {}},
        {{"--json", "worlds"}, Shows::PrettyJson, {}},
        {{"--json", "packs"}, Shows::PrettyJson, {}},
        {{"--json", "screenshots"}, Shows::PrettyJson, {}},
        {{"--json", "mods", "list"}, Shows::PrettyJson, {}},
        {{"--json", "java"}, Shows::PrettyJson, {}},
        {{"--json", "servers"}, Shows::PrettyJson, {}},
        // Commands without a JSON form print their text all the same.
        {{"--json", "completions", "zsh"}, Shows::Text, "#compdef torvane-launcher\n"},
        {{"--json", "desktop-entry"}, Shows::Text, "Torvane is in the applications menu.\n"},
        {{"--json", "servers", "list"}, Shows::Text, "[]\n"},
        {{"--json", "settings", "keep-versions", "0"}, Shows::Fails, "0: say a number from 1, or default"},
        {{"settings", "language"}, Shows::Fails, "settings KEY VALUE: the value is missing"},
        {{"--json", "instance", "rename", "Nope", "Other"}, Shows::Fails,
         "No instance Nope: torvane-launcher instance list shows them"},
        {{"--json", "remove", "1.21.4"}, Shows::Fails, "1.21.4 is not installed."},
        {{"--json", "play"}, Shows::Fails,
         "No version is installed yet. Run `torvane-launcher install latest` to get one."},
        {{"--json", "import-build", "x"}, Shows::Fails,
         "An imported build is unsigned: Torvane can't check where it came from. If you trust it, pass "
         "--trust-unsigned."},
        {{"--json", "servers", "forget", "x"}, Shows::Fails, "No server called x: `torvane-launcher servers` lists them"},
        {{"--json", "versions"}, Shows::Fails, {}},
        {{"--json", "install", "1.21.4"}, Shows::Fails, {}},
        {{"--json", "notes"}, Shows::Fails, {}},
        {{"--json", "mods", "search", "stone"}, Shows::Fails, {}},
        {{"--json", "mods", "check", "sodium"}, Shows::Fails, {}},
        {{"--json", "logs"}, Shows::Fails, {}},  // no latest.log
        {{"update"}, Shows::Fails, {}},          // no GitHub
        // Parsed commands without a back end.
        {{"--json", "data"}, Shows::Fails, "`data` is not available in this build yet"},
        {{"--json", "modpack", "list"}, Shows::Fails, "`modpack` is not available in this build yet"},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& w : c.args) what += " " + w;
        SCOPED_TRACE(what);
        Ran ran = cli_test::run_program(cli_test::launcher_path(), c.args, env);
        switch (c.shows) {
            case Shows::PrettyJson: {
                EXPECT_EQ(ran.exit_code, 0) << ran.err;
                EXPECT_EQ(ran.err, "");
                ASSERT_TRUE(ran.out.ends_with("\n"));
                EXPECT_FALSE(ran.out.ends_with("\n\n"));
                // The strict reader takes the whole text: one value, nothing after it.
                auto value = json::parse(ran.out);
                ASSERT_TRUE(value) << ran.out;
                const bool empty = (value->is_object() && value->as_object()->empty()) ||
                                   (value->is_array() && value->as_array()->empty());
                // The pretty form opens a container's members on lines of their own.
                if (!empty && (value->is_object() || value->is_array())) {
                    EXPECT_EQ(ran.out.substr(1, 3), "\n  ");
                }
                break;
            }
            case Shows::Text:
                EXPECT_EQ(ran.exit_code, 0) << ran.err;
                EXPECT_TRUE(ran.out.starts_with(c.text)) << ran.out.substr(0, 80);
                break;
            case Shows::Fails:
                EXPECT_EQ(ran.exit_code, 1);
                EXPECT_EQ(ran.out, "");
                ASSERT_TRUE(ran.err.starts_with("error: ")) << ran.err;
                EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
                if (!c.text.empty()) {
                    EXPECT_EQ(ran.err, "error: " + c.text + "\n");
                }
                break;
        }
    }
}

}  // namespace
