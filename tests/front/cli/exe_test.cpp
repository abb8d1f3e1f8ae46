// The built launcher, run as a whole process: exit codes, standard output
// and standard error of command lines that the tree accepts or refuses.

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "build_info/build_info.hpp"
#include "cli/tree.hpp"
#include "process.hpp"

namespace {

using cli_test::Ran;
using cli_test::run_launcher;

// One command line with its expected result. `code` also selects the extra rules that check()
// applies to exit codes 1 and 2.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string out_has;  // a piece standard output must hold
    std::string err_has;  // a piece standard error must hold
};

// Quotes each argument so that empty ones and those with spaces stay readable in failure messages:
// {"play", "--world"} becomes 'play' '--world'. It plays no part in how the launcher is run.
std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + ("'" + a + "'");
    return s;
}

// Runs each case as its own process with the same extra variables. Besides the expected pieces it
// enforces the shape of errors, so a case with code 1 or 2 checks more than its row shows.
void check(const std::vector<Case>& cases, const std::map<std::string, std::string>& env = {}) {
    for (const auto& c : cases) {
        // Names the command line in each failure of this round, since the expectations below are
        // shared by the whole table.
        SCOPED_TRACE(joined(c.args));
        Ran r = run_launcher(c.args, env);
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        // An empty piece is found at position 0, so leaving one empty means that the stream isn't
        // checked, not that it must be silent.
        EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
        // A usage error prints nothing to standard output, and its message has three parts: the
        // error, a usage line after a blank line, and the pointer to --help.
        if (c.code == 2) {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
            EXPECT_NE(r.err.find("\n\nUsage: torvane-launcher"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("For more information, try '--help'."), std::string::npos) << r.err;
        }
        // A command that parsed but failed must report it in exactly one line, so a back end that
        // adds a second line or a hint of its own breaks these cases.
        if (c.code == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
        }
    }
}

// The names of a help listing's "Commands:" section, in order.
std::vector<std::string> listed_commands(const std::string& help) {
    // Returns an empty list if the help has no "Commands:" line, so comparing with a full list
    // also catches a missing section.
    std::vector<std::string> names;
    std::istringstream in(help);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Commands:") {
            inside = true;
            continue;
        }
        if (!inside) continue;
        // This comes after the `inside` test, so blank lines ahead of the section are passed over
        // and the first one within it ends the listing, before the options are reached.
        if (line.empty()) break;
        // A command line is indented by exactly two spaces, so a third space marks wrapped text
        // and is skipped. In "  links          Show" the next space is at index 7, so five
        // characters from index 2 give "links". A name with no space after it is taken to the end
        // of the line.
        if (line.starts_with("  ") && line[2] != ' ') names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

// Exit code 1, not 2, shows that the command line was accepted and that the run got as far as
// needing a display. `--json` on its own changes nothing about that.
TEST(Entry, WithoutACommandTheWindowWouldOpen) {
    check({
        {{}, 1, "", "error: no display to open the window on"},
        {{"--json"}, 1, "", "error: no display to open the window on"},
    });
}

TEST(Entry, HelpAndVersionGoToStandardOutputWithExitZero) {
    const auto version_line = fmt::format("torvane-launcher {}\n", build_info::version);
    // Help is reached in several ways that must agree: `help play`, `play --help` and, within a
    // group, `account help skin`. `links --json --help` shows that help wins over an option given
    // before it.
    check({
        {{"--help"}, 0, "Usage: torvane-launcher [OPTIONS] [COMMAND]", ""},
        {{"-h"}, 0, "Installs, prepares and starts Torvane. Without a subcommand, opens the window.", ""},
        {{"help"}, 0, "  help           Print this message or the help of the given subcommand(s)", ""},
        {{"--version"}, 0, version_line, ""},
        {{"-V"}, 0, version_line, ""},
        {{"help", "play"}, 0, "Usage: torvane-launcher play [OPTIONS]", ""},
        {{"play", "--help"}, 0, "      --account <WHO>", ""},
        {{"account", "help", "skin"}, 0, "Usage: torvane-launcher account skin [OPTIONS] <NAME> [FILE]", ""},
        {{"servers", "run", "-h"}, 0, "Usage: torvane-launcher servers run [OPTIONS] <SERVER> -- <ARGS>...", ""},
        {{"instance", "export", "--help"}, 0, "[default: mrpack]", ""},
        {{"logs", "--help"}, 0, "How many lines of latest.log [default: 100]", ""},
        {{"benchmark", "--help"}, 0, "How many times to start it [default: 5]", ""},
        {{"completions", "--help"}, 0, "[possible values: bash, elvish, fish, powershell, zsh]", ""},
        {{"mods", "search", "--help"}, 0, "- shader: Torvane's own shader packs (Torvane's registry only)", ""},
        {{"share-log", "--help"}, 0, "latest.log to mclo.gs (a paste service", ""},
        {{"settings", "--help"}, 0, "system|en|fr|ru|de|zh|es|uk|pl (the window's language; system follows the computer's)", ""},
        {{"links", "--json", "--help"}, 0, "      --json", ""},
    });
    // check() only looks for pieces in standard error, so that stream being empty needs these runs
    // of its own.
    for (auto args : {std::vector<std::string>{"--help"}, {"--version"}, {"help", "servers"}}) {
        Ran r = run_launcher(args);
        EXPECT_EQ(r.err, "") << joined(args);
    }
}

TEST(Entry, RootHelpListsTheCommandsInOrder) {
    // The expected names come from the command tree itself, so a new top-level command needs no
    // edit here. `help` isn't part of that list and is put last, where the help prints it.
    std::vector<std::string> expected(cli::top_level_names().begin(), cli::top_level_names().end());
    expected.push_back("help");
    Ran r = run_launcher({"--help"});
    EXPECT_EQ(listed_commands(r.out), expected);
    EXPECT_NE(r.out.find("  links          Show the Discord, sponsor and website links\n"), std::string::npos);
    EXPECT_NE(r.out.find("  install        Download and install a release (a tag such as v2026.10.13, or \"latest\")\n"),
              std::string::npos);
}

TEST(Entry, GroupHelpListsItsSubcommands) {
    Ran r = run_launcher({"mods", "--help"});
    // This list is written out by hand, unlike the root one, so a subcommand added to `mods` or
    // moved within it must be changed here as well.
    EXPECT_EQ(listed_commands(r.out),
              (std::vector<std::string>{"list", "search", "check", "install", "update", "add-github",
                                        "update-github", "remove", "enable", "disable", "help"}));
    r = run_launcher({"servers", "create", "--help"});
    // Hidden does not mean refused: the usage error cases below pass `--check-accounts` and get a
    // conflict with `--offline`, not an unknown argument.
    EXPECT_EQ(r.out.find("--check-accounts"), std::string::npos) << "a hidden switch stays out of help";
    EXPECT_NE(r.out.find("--player <PLAYERS>"), std::string::npos);
}

TEST(Entry, NoAiHidesTheAgentCommandsButTheyStillParse) {
    cli_test::TempDir home;
    std::filesystem::create_directories(home.path().string() + "/game");
    // The setting is found after an unrelated line and with spaces around both the key and the
    // value, so the reader has to skip other keys and trim. The stream is a temporary that closes
    // at the end of this statement, so the file is complete before the launcher reads it.
    std::ofstream(home / "game/torvane-extras.txt") << "other: x\n noAi : true \n";
    std::map<std::string, std::string> env = {{"TORVANE_HOME", home.path().string() + "/game"}};

    Ran r = run_launcher({"--help"}, env);
    auto names = listed_commands(r.out);
    // Counts the visible names, `help` included, with the two agent commands left out. A new
    // visible top-level command raises it by one.
    EXPECT_EQ(names.size(), 34u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "mcp"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "agent-config"), 0);
    // `no-ai` stays listed while the setting is on, so the way to turn it off again can still be
    // found.
    EXPECT_EQ(std::count(names.begin(), names.end(), "no-ai"), 1);

    const std::string refusal = "error: AI features are off: turn off No AI in the launcher's settings\n";
    // These three are well formed, so they get past parsing and are refused with exit code 1,
    // wherever `--json` stands.
    for (auto args : {std::vector<std::string>{"mcp"}, {"agent-config", "--test"}, {"--json", "mcp"}}) {
        r = run_launcher(args, env);
        EXPECT_EQ(r.exit_code, 1) << joined(args);
        EXPECT_EQ(r.err, refusal);
    }
    // Badly formed lines still get the usage error with exit code 2, which shows that parsing
    // comes before the No AI refusal.
    check({{{"mcp", "serve"}, 2, "", "unexpected argument 'serve'"},
           {{"agent-config", "--client", "claude"}, 2, "", "[possible values: claude-code, codex, cursor, generic]"}},
          env);
    // Completion still covers the whole tree.
    r = run_launcher({"completions", "bash"}, env);
    EXPECT_NE(r.out.find("agent-config"), std::string::npos);
    // The script is the same with and without the setting, so one generated earlier stays right
    // when the setting changes.
    EXPECT_EQ(r.out, run_launcher({"completions", "bash"}).out);
}

TEST(Entry, ParsedCommandsWithoutABackEndFailWithOneErrorLine) {
    // These lines parse and then fail on something the fresh folders lack: a log, a server, a
    // version. In the second case `backups --json` follows "--", so it is passed on to the server
    // command and is not read as the launcher's own option.
    check({
        {{"logs", "--lines", "+20"}, 1, "", "latest.log: No such file or directory (os error 2)"},  // "+20" parses
        {{"servers", "run", "lobby", "--", "backups", "--json"}, 1, "",
         "error: No server called lobby: `torvane-launcher servers` lists them\n"},
        {{"prepare", "--json"}, 1, "", "error: No version is installed yet, "},
    });
    // A value after "--" that looks like an option reaches the command.
    check({{{"remove", "--", "-v1"}, 1, "", "error: -v1 is not installed.\n"}});
    // `rust` alone is `rust status` (of the same launcher folder, which the status may name).
    cli_test::TempDir home;
    const std::map<std::string, std::string> same = {{"TORVANE_LAUNCHER_HOME", (home / "launcher").string()}};
    // Both runs get the same launcher folder, because the comparison would fail on a path that
    // differs between them.
    EXPECT_EQ(run_launcher({"rust"}, same).out, run_launcher({"rust", "status"}, same).out);
    // `modpack` alone lists, as `modpack list` does.
    EXPECT_EQ(run_launcher({"modpack"}).out, "No modpack imported yet: torvane-launcher modpack import <pack>\n");
}

TEST(Entry, HelpMistypesAndHyphenValuesAsWellMadeToolsHandleThem) {
    // Asking for help on nothing in particular, as in `help --json` or `help -h`, falls back to
    // the root help, so both cases share this text.
    const std::string top_help = "Usage: torvane-launcher [OPTIONS] [COMMAND]";
    // Tips are offered for near misses in commands and in options, also behind `help`. `--lines
    // -5` and `--lines=-5` fail differently: in the first, -5 is taken for an option and the value
    // is missing, while in the second it is the value and is refused as a number.
    check({
        {{"help", "--json"}, 0, top_help, ""},
        {{"help", "-h"}, 0, top_help, ""},
        {{"help", "play", "--json"}, 0, "Usage: torvane-launcher play [OPTIONS]", ""},
        {{"help", "help"}, 0, "Usage: torvane-launcher help [COMMAND]...", ""},
        {{"account", "help", "help"}, 0, "Usage: torvane-launcher account help [COMMAND]...", ""},
        {{"plya"}, 2, "", "error: unrecognized subcommand 'plya'\n\n  tip: a similar subcommand exists: 'play'\n\nUsage:"},
        {{"help", "plya"}, 2, "", "tip: a similar subcommand exists: 'play'"},
        {{"play", "--wrld", "x"}, 2, "", "unexpected argument '--wrld' found\n\n  tip: a similar argument exists: '--world'\n"},
        {{"logs", "--lines", "-5"}, 2, "",
         "a value is required for '--lines <LINES>' but none was supplied\n\n  tip: '-5' looks like an option; to "
         "pass it as the value, use '--lines=-5'\n"},
        {{"logs", "--lines=-5"}, 2, "", "invalid value '-5' for '--lines <LINES>'"},
    });
    // Nothing close: no tip.
    for (const char* word : {"zzzz", "--qqqq"}) {
        // Both words are far from the known names, so a tip here would mean that the similarity
        // limit has become too loose.
        Ran r = run_launcher({word});
        EXPECT_EQ(r.err.find("tip: a similar"), std::string::npos) << r.err;
    }
    // An option given no value before another option keeps the plain message.
    Ran r = run_launcher({"play", "--version", "--json"});
    // `--json` is a real option, so the advice to write `--version=--json` would mislead. The tip
    // is kept for words such as -5 that merely look like options.
    EXPECT_EQ(r.err.find("looks like an option"), std::string::npos) << r.err;
}

// The refusals the command tree must make before a back end runs. check() adds the full shape of a
// usage error to each row, so the rows need only the piece that tells one refusal from another.
TEST(Entry, UsageErrorsExitTwo) {
    // Several rows probe limits. 18446744073709551616 is 2^64, one above the largest unsigned
    // 64-bit value, and 4294967296 is 2^32, one above the largest 32-bit one, so both must fail as
    // too large and not wrap to 0. Some conflicting pairs appear in both orders, because the
    // refusal must not depend on which option comes first. Names and listed values are
    // case-sensitive, so `Play` and `Bash` are refused, and a switch takes no value, so
    // `--creative=yes` is an error.
    check({
        {{"frobnicate"}, 2, "", "error: unrecognized subcommand 'frobnicate'"},
        {{"--json", "Play"}, 2, "", "unrecognized subcommand 'Play'"},
        {{"help", "nope"}, 2, "", "unrecognized subcommand 'nope'"},
        {{"play", "-i", "Main"}, 2, "", "unexpected argument '-i' found"},
        {{"play", "-a", "x"}, 2, "", "unexpected argument '-a' found"},
        {{"play", "--version"}, 2, "", "a value is required for '--version <VERSION>' but none was supplied"},
        {{"links", "--version"}, 2, "", "unexpected argument '--version' found"},
        {{"versions", "install", "v2026.10.13"}, 2, "", "unexpected argument 'install' found"},
        {{"versions", "--installed=yes"}, 2, "", "unexpected value 'yes' for '--installed' found"},
        {{"links", "x"}, 2, "", "Usage: torvane-launcher links [OPTIONS]"},
        {{"links", "--all"}, 2, "", "unexpected argument '--all' found"},
        {{"install"}, 2, "", "the following required arguments were not provided:\n  <TAG>"},
        {{"install", "-v1"}, 2, "", "tip: to pass '-v1' as a value, use '-- -v1'"},
        {{"import-build", "a", "b"}, 2, "", "unexpected argument 'b' found"},
        {{"benchmark", "--repeats", "18446744073709551616"}, 2, "",
         "invalid value '18446744073709551616' for '--repeats <REPEATS>': number too large to fit in target type"},
        {{"benchmark", "--repeats", "-1"}, 2, "", "a value is required for '--repeats <REPEATS>'"},
        {{"benchmark", "--repeats", "2.5"}, 2, "", "invalid digit found in string"},
        {{"benchmark", "--repeats", ""}, 2, "", "cannot parse integer from empty string"},
        {{"benchmark", "--repeats", "3", "--repeats", "4"}, 2, "",
         "the argument '--repeats <REPEATS>' cannot be used multiple times"},
        {{"completions", "Bash"}, 2, "",
         "invalid value 'Bash' for '<SHELL>'\n  [possible values: bash, elvish, fish, powershell, zsh]"},
        {{"completions"}, 2, "", "<SHELL>"},
        {{"completions", "cmd"}, 2, "", "invalid value 'cmd'"},
        {{"servers", "run", "lobby", "status"}, 2, "", "unexpected argument 'status' found"},
        {{"servers", "run", "lobby"}, 2, "", "<ARGS>..."},
        {{"play", "--server", "2", "--world", "Main"}, 2, "", "cannot be used with"},
        {{"play", "--world", "Main", "--server", "2"}, 2, "", "cannot be used with"},
        {{"play", "--join", "CODE", "--server", "2"}, 2, "", "cannot be used with"},
        {{"play", "--world", "-x"}, 2, "", "a value is required for '--world <WORLD>'"},
        {{"play", "--creative=yes"}, 2, "", "unexpected value 'yes'"},
        {{"prepare", "--download", "--minecraft", "./client.jar"}, 2, "", "cannot be used with"},
        {{"prepare", "--minecraft", "./client.jar", "--download"}, 2, "", "cannot be used with"},
        {{"native-build", "--server-output", "./engine"}, 2, "", "not provided:\n  <FOLDER>"},
        {{"native-build", "./m", "--server-output", "./e", "--instance", "Main"}, 2, "", "cannot be used with"},
        {{"native-build", "--instance", "Main", "./m", "--server-output", "./e"}, 2, "", "cannot be used with"},
        {{"native-build", "--update", "--version", "v2026.10.13"}, 2, "", "cannot be used with"},
        {{"native-build", "--profile", "Release"}, 2, "", "[possible values: performance, dev, release]"},
        {{"native-build", "--profile", "fast"}, 2, "", "invalid value 'fast' for '--profile <PROFILE>'"},
        {{"native-build", "--profile", " dev"}, 2, "", "[possible values: performance, dev, release]"},
        {{"native-build", "--profile"}, 2, "", "a value is required for '--profile <PROFILE>'"},
        {{"settings", "Language", "fr"}, 2, "", "invalid value 'Language' for '<KEY>'"},
        {{"settings", "lang", "fr"}, 2, "", "invalid value 'lang'"},
        {{"settings", "accent", "-30"}, 2, "", "unexpected argument '-30' found"},
        {{"settings", "language", "fr", "x"}, 2, "", "unexpected argument 'x' found"},
        {{"game-args", "--a", "--b"}, 2, "", "unexpected argument '--b' found"},
        {{"game-args", "a", "b"}, 2, "", "unexpected argument 'b' found"},
        {{"logs", "--lines", "-5"}, 2, "", "a value is required for '--lines <LINES>'"},
        {{"logs", "--lines", "1e3"}, 2, "", "invalid digit found in string"},
        {{"logs", "--lines="}, 2, "", "cannot parse integer from empty string"},
        {{"logs", "--lines", "18446744073709551616"}, 2, "", "number too large"},
        {{"unshare-log"}, 2, "", "<SHARED>"},
        {{"desktop-entry", "remove"}, 2, "", "unexpected argument 'remove' found"},
        {{"update", "--check=yes"}, 2, "", "unexpected value"},
        {{"data", "allow"}, 2, "", "<KINDS>..."},
        {{"data", "bug", "two", "words"}, 2, "", "unexpected argument 'words' found"},
        {{"data", "benchmark"}, 2, "", "<FILE>"},
        {{"data", "status", "x"}, 2, "", "unexpected argument 'x' found"},
        {{"data", "frob"}, 2, "", "unrecognized subcommand 'frob'"},
        {{"worlds", "copy"}, 2, "", "<WORLD>"},
        {{"worlds", "datapack-add", "W"}, 2, "", "<FILE>"},
        {{"worlds", "list", "x"}, 2, "", "unexpected argument 'x' found"},
        {{"packs", "list", "--kind", "Shader"}, 2, "", "[possible values: resource, shader]"},
        {{"packs", "on", "p", "--kind", "shader", "--kind", "shader"}, 2, "", "cannot be used multiple times"},
        {{"packs", "add", "f.zip", "--kind", "shader"}, 2, "", "unexpected argument '--kind' found"},
        {{"packs", "remove", "-p"}, 2, "", "unexpected argument '-p' found"},
        {{"multiplayer", "add"}, 2, "", "<ADDRESS>"},
        {{"multiplayer", "remove"}, 2, "", "<SERVER>"},
        {{"java", "list", "--instance", "x"}, 2, "", "unexpected argument '--instance' found"},
        {{"java", "install"}, 2, "", "<JAVA>"},
        {{"screenshots", "delete"}, 2, "", "<SCREENSHOT>"},
        {{"rust", "install", "--force"}, 2, "", "unexpected argument '--force' found"},
        {{"rust", "update"}, 2, "", "unrecognized subcommand 'update'"},
        {{"servers", "create", "--seed", "42", "--copy-world", "./w"}, 2, "", "cannot be used with"},
        {{"servers", "create", "--offline", "--check-accounts"}, 2, "", "cannot be used with"},
        {{"servers", "create", "--mode", "Creative"}, 2, "", "[possible values: survival, creative, adventure, spectator]"},
        {{"servers", "create", "--max-players", "4294967296"}, 2, "", "number too large"},
        {{"servers", "create", "--max-players", "ten"}, 2, "", "invalid digit"},
        {{"servers", "forget"}, 2, "", "<SERVER>"},
        {{"no-ai", "ON"}, 2, "", "[possible values: on, off]"},
        {{"no-ai", "true"}, 2, "", "invalid value 'true'"},
        {{"no-ai", "on", "off"}, 2, "", "unexpected argument 'off' found"},
        {{"agent-config", "--client", "claude"}, 2, "", "invalid value 'claude'"},
        {{"mcp", "serve"}, 2, "", "unexpected argument 'serve' found"},
        {{"account", "List"}, 2, "", "unrecognized subcommand 'List'"},
        {{"account", "select", "A", "B"}, 2, "", "unexpected argument 'B' found"},
        {{"account", "sign-in", "--for"}, 2, "", "a value is required for '--for <TARGET>'"},
        {{"account", "skin", "--model", "slim"}, 2, "", "<NAME>"},
        {{"account", "refresh"}, 2, "", "<WHO>"},
        {{"instance", "create"}, 2, "", "<NAME>"},
        {{"instance", "create", "X", "--loader", "fabric"}, 2, "", "not provided:\n  --minecraft <MINECRAFT>"},
        {{"instance", "create", "X", "--minecraft", "1.21.4", "--loader-version", "1"}, 2, "", "--loader <LOADER>"},
        {{"instance", "create", "X", "--copy", "Y", "--minecraft", "1.21.4"}, 2, "", "cannot be used with"},
        {{"instance", "loader", "I", "fabric", "--list", "--version", "1"}, 2, "", "cannot be used with"},
        {{"instance", "loader", "I"}, 2, "", "<LOADER>"},
        {{"instance", "java", "I", "--home", "J", "--auto"}, 2, "", "cannot be used with"},
        {{"instance", "java", "I", "--memory", "4G"}, 2, "", "invalid digit"},
        {{"instance", "java", "I", "--memory", "4294967296"}, 2, "", "number too large"},
        {{"instance", "export", "--format", "ZIP"}, 2, "", "[possible values: mrpack, zip]"},
        {{"mods", "search", "--kind", "MOD"}, 2, "", "[possible values: mod, resource, modpack, shader, datapack]"},
        {{"mods", "install", "p", "--source", "Modrinth"}, 2, "", "[possible values: modrinth, curseforge, torvane]"},
        {{"mods", "add-github", "U", "--mod-id", "M"}, 2, "", "unexpected argument '--mod-id' found"},
        {{"mods", "add-github"}, 2, "", "<URL>"},
        {{"mods", "check"}, 2, "", "<PROJECT>"},
        {{"modpack", "play", "p", "--from", "x"}, 2, "", "unexpected argument '--from' found"},
        {{"modpack", "port", "--from", "x"}, 2, "", "<PACK>"},
        {{"modpack", "import"}, 2, "", "<PATH>"},
        {{"--json", "--json", "links"}, 2, "", "cannot be used multiple times"},
    });
}

// The byte E9 on its own is not valid UTF-8, though it is allowed in a Linux file name.
TEST(Entry, TextValuesMustBeUnicodeWhilePathsPassAsGiven) {
    // A world name is text, so the bad byte is a usage error with exit code 2. A path is handed on
    // byte for byte, so that run parses and fails with 1 only because there is no such file. The
    // escape must stay last in its literal, or hexadecimal digits after it would be read as part
    // of it.
    check({
        {{"play", "--world", "caf\xe9"}, 2, "", "invalid UTF-8 was detected in one or more arguments"},
        {{"import-build", "./caf\xe9", "--trust-unsigned"}, 1, "", "No such file or directory"},
    });
}

}  // namespace
