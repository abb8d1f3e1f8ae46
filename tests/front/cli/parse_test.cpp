// What a parse yields: the values each command line reads, by argument id.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "cli/cli.hpp"
#include "cli/read.hpp"
#include "platform/threads.hpp"

namespace {

struct Line {
    cli::ParseResult result;
    const cli::Matches& top() const { return *result.parsed.root.subcommand(); }
    const cli::Matches& sub() const { return *top().subcommand(); }
};

// Parses against one of two trees, each built on first use and kept static, so that the
// definitions outlive every Line returned. A failed parse is recorded with EXPECT, because gtest's
// ASSERT macros cannot be used in a function that returns a value. The Line therefore comes back
// even after a failure, and a caller that goes on to top() or sub() has to look at the outcome
// first.
Line parse(std::vector<std::string_view> args, bool no_ai = false) {
    static const cli::Command tree = cli::build_tree(false);
    static const cli::Command hidden = cli::build_tree(true);
    Line line{cli::parse(no_ai ? hidden : tree, args)};
    EXPECT_EQ(line.result.outcome, cli::Outcome::Parsed) << line.result.text;
    return line;
}

using Strings = std::vector<std::string>;

// One command line and the check of what it yields. The check receives the whole Line, so it can
// look at the global switch as well as at the command's own values.
struct Case {
    std::vector<std::string_view> args;
    std::function<void(const Line&)> check;
};

TEST(Parse, ValuesReachTheRecordAsTyped) {
    // The ids asked for below are those of the definitions, which are not always the switch as
    // typed: --mod is read as mod_id, --as as new_name, --for as target and --player as players.
    const std::vector<Case> cases = {
        {{"play"},
         [](const Line& l) {
             // An argument left out and without a default reads as no value, which differs from an
             // empty one: further down, game-args with "" yields "" and game-args alone yields
             // nullopt.
             EXPECT_FALSE(l.top().text("version") || l.top().text("instance") || l.top().text("world"));
             EXPECT_FALSE(l.top().flag("creative"));
             EXPECT_EQ(l.top().list("arg"), Strings{});
         }},
        {{"play", "--arg", "--server-thread", "--arg", "x"},
         [](const Line& l) { EXPECT_EQ(l.top().list("arg"), (Strings{"--server-thread", "x"})); }},
        {{"play", "--arg", "--json"},
         [](const Line& l) {
             // --arg takes the next word as its value even if that word is itself a known switch,
             // so --json lands in the list and the global flag stays off.
             EXPECT_EQ(l.top().list("arg"), Strings{"--json"});
             EXPECT_FALSE(l.result.parsed.json);
         }},
        {{"play", "--world=-x", "--join", "CODE", "--creative", "--account", "Alex"},
         [](const Line& l) {
             // The value after = is kept whole, leading dash included.
             EXPECT_EQ(l.top().text("world"), "-x");
             EXPECT_EQ(l.top().text("join"), "CODE");
             EXPECT_EQ(l.top().text("account"), "Alex");
             EXPECT_TRUE(l.top().flag("creative"));
         }},
        {{"logs"},
         [](const Line& l) {
             // Nothing was typed for lines, so 100 is the default from the definition.
             EXPECT_EQ(l.top().number("lines"), 100u);
             EXPECT_FALSE(l.top().flag("crash"));
         }},
        {{"logs", "--lines", "+20"}, [](const Line& l) { EXPECT_EQ(l.top().number("lines"), 20u); }},
        {{"logs", "--crash", "--lines", "0"},
         [](const Line& l) {
             // A typed zero is a value of its own and does not fall back to the default of 100.
             EXPECT_EQ(l.top().number("lines"), 0u);
             EXPECT_TRUE(l.top().flag("crash"));
         }},
        {{"logs", "--lines", "18446744073709551615"},
         [](const Line& l) { EXPECT_EQ(l.top().number("lines"), std::numeric_limits<std::uint64_t>::max()); }},
        {{"benchmark"}, [](const Line& l) { EXPECT_EQ(l.top().number("repeats"), 5u); }},
        {{"benchmark", "--repeats", "+3"}, [](const Line& l) { EXPECT_EQ(l.top().number("repeats"), 3u); }},
        {{"settings"}, [](const Line& l) { EXPECT_FALSE(l.top().text("key") || l.top().text("value")); }},
        {{"settings", "accent", "--", "-30"}, [](const Line& l) { EXPECT_EQ(l.top().text("value"), "-30"); }},
        {{"settings", "keep-versions", "default"},
         [](const Line& l) {
             // The word "default" gets no special meaning in the parse; it arrives as ordinary
             // text.
             EXPECT_EQ(l.top().text("key"), "keep-versions");
             EXPECT_EQ(l.top().text("value"), "default");
         }},
        {{"game-args", "--server-thread"}, [](const Line& l) { EXPECT_EQ(l.top().text("args"), "--server-thread"); }},
        {{"game-args", "--server-thread --nogui"},
         [](const Line& l) { EXPECT_EQ(l.top().text("args"), "--server-thread --nogui"); }},
        {{"game-args", ""}, [](const Line& l) { EXPECT_EQ(l.top().text("args"), ""); }},
        {{"game-args"}, [](const Line& l) { EXPECT_EQ(l.top().text("args"), std::nullopt); }},
        {{"servers", "run", "lobby", "--", "backups", "--json"},
         [](const Line& l) {
             // The word before -- fills server and those after it fill args in order. The --
             // itself is in neither.
             EXPECT_EQ(l.sub().text("server"), "lobby");
             EXPECT_EQ(l.sub().list("args"), (Strings{"backups", "--json"}));
             EXPECT_FALSE(l.result.parsed.json) << "after -- the switch is an ordinary word";
         }},
        {{"servers", "run", "My server", "--", "status"},
         [](const Line& l) { EXPECT_EQ(l.sub().list("args"), Strings{"status"}); }},
        {{"servers", "create"},
         [](const Line& l) {
             const auto& c = l.sub();
             // These four come from defaults in the definitions. The texts checked last have none
             // and stay absent, so a reader can tell "not chosen" from a chosen value.
             EXPECT_EQ(c.text("name"), "My server");
             EXPECT_EQ(c.text("mode"), "survival");
             EXPECT_EQ(c.text("difficulty"), "normal");
             EXPECT_EQ(c.number("max_players"), 10u);
             EXPECT_FALSE(c.flag("open") || c.flag("offline") || c.flag("check_accounts") || c.flag("accept_eula"));
             EXPECT_EQ(c.list("players"), Strings{});
             EXPECT_FALSE(c.text("seed") || c.text("copy_world") || c.text("version"));
         }},
        {{"servers", "create", "--player", "Alex", "--player", "Sam", "--check-accounts", "--max-players", "0"},
         [](const Line& l) {
             // A repeated option adds to its list in the order typed instead of replacing the
             // earlier value.
             EXPECT_EQ(l.sub().list("players"), (Strings{"Alex", "Sam"}));
             EXPECT_TRUE(l.sub().flag("check_accounts"));
             EXPECT_EQ(l.sub().number("max_players"), 0u);
         }},
        {{"import-build", "--trust-unsigned", "./torvane-client", "--version", "v2026.10.13"},
         [](const Line& l) {
             // trust_unsigned is a flag and takes no value, so the word right after it is still
             // free to become the path.
             EXPECT_EQ(l.top().text("path"), "./torvane-client");
             EXPECT_EQ(l.top().text("version"), "v2026.10.13");
             EXPECT_TRUE(l.top().flag("trust_unsigned"));
         }},
        {{"install", "--", "-v1"}, [](const Line& l) { EXPECT_EQ(l.top().text("tag"), "-v1"); }},
        {{"notes"}, [](const Line& l) { EXPECT_EQ(l.top().text("tag"), std::nullopt); }},
        {{"native-build", "./mods/fancy", "--server-output", "./engine", "--profile", "release"},
         [](const Line& l) {
             EXPECT_EQ(l.top().text("folder"), "./mods/fancy");
             EXPECT_EQ(l.top().text("server_output"), "./engine");
             EXPECT_EQ(l.top().text("profile"), "release");
         }},
        {{"packs", "on", "p"}, [](const Line& l) { EXPECT_EQ(l.sub().text("kind"), "resource"); }},
        {{"packs", "off", "p", "--kind", "shader"}, [](const Line& l) { EXPECT_EQ(l.sub().text("kind"), "shader"); }},
        {{"packs", "list"}, [](const Line& l) { EXPECT_EQ(l.sub().text("kind"), std::nullopt); }},
        {{"mods", "search"},
         [](const Line& l) {
             // The free words may be left out altogether, which gives an empty list, while kind
             // and source still have their defaults.
             EXPECT_EQ(l.sub().list("text"), Strings{});
             EXPECT_EQ(l.sub().text("kind"), "resource");
             EXPECT_EQ(l.sub().text("source"), "modrinth");
         }},
        {{"mods", "search", "fast", "leaves", "--kind", "mod"},
         [](const Line& l) {
             // Bare words gather into one list until an option begins: "fast" and "leaves" stay
             // two entries and are not joined.
             EXPECT_EQ(l.sub().list("text"), (Strings{"fast", "leaves"}));
             EXPECT_EQ(l.sub().text("kind"), "mod");
         }},
        {{"mods", "add-github", "U", "--mod", "M", "--all"},
         [](const Line& l) {
             EXPECT_EQ(l.sub().text("mod_id"), "M");
             EXPECT_TRUE(l.sub().flag("all"));
         }},
        {{"mods", "list", "--instance", ""}, [](const Line& l) { EXPECT_EQ(l.sub().text("instance"), ""); }},
        {{"instance", "export"},
         [](const Line& l) {
             EXPECT_EQ(l.sub().text("format"), "mrpack");
             EXPECT_EQ(l.sub().list("world"), Strings{});
             EXPECT_FALSE(l.sub().text("instance") || l.sub().text("out"));
         }},
        {{"instance", "export", "--world", "A", "--world", "B", "--format", "zip"},
         [](const Line& l) {
             EXPECT_EQ(l.sub().list("world"), (Strings{"A", "B"}));
             EXPECT_EQ(l.sub().text("format"), "zip");
         }},
        {{"instance", "java", "I", "--memory", "4096", "--args", ""},
         [](const Line& l) {
             // memory is read with optional_number, where lines and repeats, which have defaults,
             // are read with number.
             EXPECT_EQ(l.sub().optional_number("memory"), 4096u);
             // An empty word given to --args counts as given: the result is "" and not an absent
             // value.
             EXPECT_EQ(l.sub().text("args"), "");
         }},
        {{"instance", "copy-from", "N", "--as", "New"}, [](const Line& l) { EXPECT_EQ(l.sub().text("new_name"), "New"); }},
        {{"instance", "create", "X", "--minecraft", "1.21.4", "--loader", "fabric", "--loader-version", "0.16.0"},
         [](const Line& l) { EXPECT_EQ(l.sub().text("loader_version"), "0.16.0"); }},
        {{"account", "sign-in", "--for", ""}, [](const Line& l) { EXPECT_EQ(l.sub().text("target"), ""); }},
        {{"account", "skin", "X", "a.png", "--model", "slim", "--cape", "c.png", "--no-cape"},
         [](const Line& l) {
             EXPECT_EQ(l.sub().text("file"), "a.png");
             // --cape and --no-cape are accepted together by the parse, and both reach the record.
             EXPECT_EQ(l.sub().text("cape"), "c.png");
             EXPECT_TRUE(l.sub().flag("no_cape"));
             EXPECT_FALSE(l.sub().flag("no_skin"));
         }},
        {{"data", "allow", "performance", "crashes"},
         [](const Line& l) { EXPECT_EQ(l.sub().list("kinds"), (Strings{"performance", "crashes"})); }},
        {{"data", "bug", "It broke", "--log", "--yes"},
         [](const Line& l) {
             EXPECT_EQ(l.sub().text("text"), "It broke");
             EXPECT_TRUE(l.sub().flag("log") && l.sub().flag("yes"));
         }},
        {{"worlds", "delete", "--instance", "Survival", "Old"},
         [](const Line& l) {
             // --instance takes exactly one word, so "Old" after it is still read as the world
             // although the option stands in front of it.
             EXPECT_EQ(l.sub().text("world"), "Old");
             EXPECT_EQ(l.sub().text("instance"), "Survival");
         }},
        {{"worlds", "datapack-remove", "W", "extra.zip"}, [](const Line& l) { EXPECT_EQ(l.sub().text("pack"), "extra.zip"); }},
        {{"java", "install", "java-runtime-delta"}, [](const Line& l) { EXPECT_EQ(l.sub().text("java"), "java-runtime-delta"); }},
        {{"agent-config", "--client", "codex", "--test"},
         [](const Line& l) {
             EXPECT_EQ(l.top().text("client"), "codex");
             EXPECT_TRUE(l.top().flag("test"));
         }},
        {{"completions", "powershell"}, [](const Line& l) { EXPECT_EQ(l.top().text("shell"), "powershell"); }},
    };
    // Each case runs to its end even if an earlier one failed, so one run reports every broken
    // line.
    for (const auto& c : cases) {
        std::string trace;
        for (auto a : c.args) trace += std::string(a) + " ";
        // Attaches the typed words to any failure in the rest of this round, including the one
        // parse() may record, which otherwise would not say which case it came from.
        SCOPED_TRACE(trace);
        Line line = parse(c.args);
        // After a failed parse there may be no subcommand to dereference, so the check is skipped.
        // The failure is already recorded by parse().
        if (line.result.outcome == cli::Outcome::Parsed) c.check(line);
    }
}

TEST(Parse, JsonIsGlobalInAnyPosition) {
    // The switch is tried before the command, after it, after an option's value, between a group
    // and its subcommand, and just before --. Behind -- it would be an ordinary word, as the
    // servers run case above shows.
    for (auto args : std::vector<std::vector<std::string_view>>{{"--json", "play"},
                                                                {"play", "--json"},
                                                                {"play", "--version", "v", "--json"},
                                                                {"account", "--json", "list"},
                                                                {"account", "list", "--json"},
                                                                {"servers", "run", "x", "--json", "--", "status"}}) {
        EXPECT_TRUE(parse(args).result.parsed.json);
    }
    // The counterpart: without the switch the flag is off, so the loop above cannot pass on a
    // value that is true regardless.
    EXPECT_FALSE(parse({"play"}).result.parsed.json);
}

// A group alone is a good parse with a null subcommand. Whether that is acceptable is decided
// later, when the record is read: record({"java"}) gives a record with an empty command, while
// JavaCommand::from_parsed on the same matches fails.
TEST(Parse, GroupsParseWithoutASubcommand) {
    for (std::string_view g : {"account", "data", "instance", "worlds", "packs", "java", "screenshots", "multiplayer",
                               "modpack", "mods", "rust", "servers"}) {
        Line line = parse({g});
        EXPECT_EQ(line.top().name(), g);
        EXPECT_EQ(line.top().subcommand(), nullptr);
    }
}

// The second argument selects the tree built with build_tree(true). Both commands must be accepted
// there as well, including their own switches.
TEST(Parse, HiddenCommandsStillParse) {
    EXPECT_EQ(parse({"mcp"}, true).top().name(), "mcp");
    EXPECT_EQ(parse({"agent-config", "--test"}, true).top().name(), "agent-config");
}

// A line that names no command is parsed against the top level alone: it must
// answer exactly as the whole tree does, help and mistakes included.
TEST(Parse, TheTopLevelAloneAnswersALineThatNamesNoCommand) {
    // Version, help, misspelt names, bad switches, the global switch alone and an empty line. In
    // {"--", "play"} the word after -- is not taken as a command, so that line belongs here too.
    const std::vector<std::vector<std::string_view>> lines = {
        {"--version"}, {"-V"},       {"--help"},    {"-h"},  {"--json", "--help"}, {"--json", "-V"},
        {"instanse"},  {"--verzion"}, {"--json=1"},  {"-x"},  {"--", "play"},       {"--json"},
        {},
    };
    for (const bool no_ai : {false, true}) {
        const cli::Command whole = cli::build_tree(no_ai);
        // With false as second argument the tree keeps each command's name, about text, hidden
        // mark and group but has no arguments or subcommands beneath them.
        const cli::Command top = cli::build_tree(no_ai, false);
        // This has to stop the test, since the loop below indexes both lists with the same i and a
        // shorter one would be read past its end.
        ASSERT_EQ(top.subcommands.size(), whole.subcommands.size());
        for (std::size_t i = 0; i < whole.subcommands.size(); ++i) {
            // Commands are compared by position, so a difference in order fails as well as a
            // difference in content.
            const auto &a = whole.subcommands[i], &b = top.subcommands[i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.about, a.about);
            EXPECT_EQ(b.hidden, a.hidden);
            EXPECT_EQ(b.group, a.group);
            EXPECT_TRUE(b.args.empty() && b.subcommands.empty()) << b.name;
        }
        for (const auto& line : lines) {
            // Both trees get the same words, and outcome, text and the json switch must agree.
            // Text covers the help and error messages, so a top level that lists or suggests
            // something else shows up here.
            const auto expected = cli::parse(whole, line), got = cli::parse(top, line);
            // front() on an empty vector is undefined, so the empty line gets a label of its own.
            const std::string shown = line.empty() ? std::string("(nothing)") : std::string(line.front());
            EXPECT_EQ(got.outcome, expected.outcome) << shown;
            EXPECT_EQ(got.text, expected.text) << shown;
            EXPECT_EQ(got.parsed.json, expected.parsed.json) << shown;
            // Confirms that the line really names no command. If it named one, the cut-down tree
            // would lack that command's arguments and the comparison would prove nothing.
            EXPECT_EQ(got.parsed.root.subcommand(), nullptr) << shown;
        }
    }
}

// Asking for a wrong id is a mistake in the program and not in what the player typed, so it throws
// instead of looking like an absent value.
TEST(Parse, ReadingAnIdTheTreeDoesNotDefineIsAFault) {
    Line line = parse({"play"});
    EXPECT_THROW(line.top().flag("nope"), platform::FaultError);
    // The id exists here but is of another kind: world holds a text and creative is a flag, and
    // neither may be read as the other.
    EXPECT_THROW(line.top().flag("world"), platform::FaultError);
    EXPECT_THROW(line.top().text("creative"), platform::FaultError);
}

TEST(Parse, EveryDefinitionFollowsTheNamingRules) {
    cli::Command root = cli::build_tree(false);
    // A std::function, because the lambda has to call itself for the subcommands and an auto
    // variable cannot be used in its own initializer.
    std::function<void(const cli::Command&)> visit = [&](const cli::Command& c) {
        for (const auto& a : c.args) {
            // Ids use a to z and underscore only, so --max-players has the id max_players. A
            // digit, capital or dash fails.
            for (char ch : a.id) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == '_') << a.id;
            // A positional argument has no switch to type, so only the others need a long name, of
            // at least two characters.
            if (!a.positional()) {
                EXPECT_GT(a.long_name.size(), 1u) << a.id;
            }
            // index_of gives a negative number for an id it does not find. Conflicts and needs
            // must therefore name arguments of this same command, and a renamed id left behind in
            // another argument's list is caught here.
            for (const auto& other : a.conflicts) EXPECT_GE(c.index_of(other), 0) << c.name << " " << other;
            for (const auto& other : a.needs) EXPECT_GE(c.index_of(other), 0) << c.name << " " << other;
        }
        for (const auto& s : c.subcommands) {
            // Only subcommands are checked for an about text; the root passes through visit()
            // without that check.
            EXPECT_FALSE(s.about.empty()) << s.name;
            visit(s);
        }
    };
    visit(root);
}

}  // namespace

namespace {

// Takes a command line through both stages, the parse and the reading into a typed record. If the
// reading fails, the failure is recorded and a Links record is returned, so callers always get a
// record but may get one of another kind. The parse result ends with this function, so what is
// returned has to hold its own values.
cli::CliCommand record(std::vector<std::string_view> args) {
    Line line = parse(args);
    auto r = cli::read_cli_command(line.result.parsed.root);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message());
    return r ? std::move(*r) : cli::CliCommand{cli::CliCommand::Links{}};
}

// Looks at the record as one variant alternative. The reference points into the argument, so with
// a temporary from record() it is good only until the end of that statement; callers compare a
// field at once or copy .command into a variable.
template <class T>
const T& as(const cli::CliCommand& c) {
    // Returned when the record holds another alternative, so the test goes on with default values
    // instead of dereferencing a null pointer. This requires T to be default-constructible.
    static const T none{};
    auto* v = std::get_if<T>(&c.value);
    EXPECT_NE(v, nullptr) << "variant " << c.value.index();
    return v ? *v : none;
}

TEST(Record, TopLevelVariantsCarryTypedValues) {
    using C = cli::CliCommand;
    // index() is the alternative's place in the variant, so this and the numbers below change if
    // an alternative is added or moved ahead of the one tested.
    EXPECT_EQ(record({"completions", "powershell"}).value.index(), 0u);
    // The typed word has become an enum value by now; the parse tests above still see it as text.
    EXPECT_EQ(as<C::Completions>(record({"completions", "powershell"})).shell, cli::Shell::Powershell);
    EXPECT_EQ(as<C::Play>(record({"play", "--arg", "a", "--arg", "b"})).arg, (Strings{"a", "b"}));
    EXPECT_EQ(as<C::Logs>(record({"logs"})).lines, 100u);
    EXPECT_EQ(as<C::Benchmark>(record({"benchmark"})).repeats, 5u);
    EXPECT_EQ(as<C::ImportBuild>(record({"import-build", "./c"})).path, std::filesystem::path("./c"));
    EXPECT_EQ(record({"benchmark"}).value.index(), 34u);
    for (auto g : {"account", "data", "instance", "worlds", "packs", "screenshots", "multiplayer", "modpack", "mods"})
        EXPECT_GT(record({g}).value.index(), 11u) << g;
    // A group without a subcommand still gives a record, with its command left empty.
    EXPECT_FALSE(as<C::Java>(record({"java"})).command);
    EXPECT_FALSE(as<C::Servers>(record({"servers"})).command);
}

// A group's record nests: the outer variant holds the group, the group holds an optional command,
// and that command holds a variant of its own. Each block below copies the optional out first,
// since the record it came from is gone after the statement.
TEST(Record, GroupsReadTheirSubcommands) {
    using C = cli::CliCommand;
    auto java = as<C::Java>(record({"java", "install", "21"})).command;
    // Dereferencing an empty optional is undefined, so the test stops here if no subcommand was
    // read.
    ASSERT_TRUE(java);
    // std::get throws if the variant holds another alternative, which gtest reports as a failure
    // of this test.
    EXPECT_EQ(std::get<cli::JavaCommand::Install>(java->value).java, "21");

    auto servers = as<C::Servers>(record({"servers", "create"})).command;
    ASSERT_TRUE(servers);
    // A reference into the local servers, so it stays valid for the checks that follow.
    const auto& create = std::get<cli::ServersCommand::Create>(servers->value);
    EXPECT_EQ(create.name, "My server");
    EXPECT_EQ(create.mode, "survival");
    EXPECT_EQ(create.difficulty, "normal");
    EXPECT_EQ(create.max_players, 10u);

    auto run = as<C::Servers>(record({"servers", "run", "My server", "--", "status"})).command;
    EXPECT_EQ(std::get<cli::ServersCommand::Run>(run->value).args, Strings{"status"});

    auto packs = as<C::Packs>(record({"packs", "on", "p"})).command;
    // No --kind was typed, so the default "resource" went through the same conversion to an enum
    // as a typed word.
    EXPECT_EQ(std::get<cli::PacksCommand::On>(packs->value).kind, cli::PackKindArg::Resource);
    auto list = as<C::Packs>(record({"packs", "list", "--kind", "shader"})).command;
    EXPECT_EQ(std::get<cli::PacksCommand::List>(list->value).kind, cli::PackKindArg::Shader);

    auto exported = as<C::Instance>(record({"instance", "export"})).command;
    EXPECT_EQ(std::get<cli::InstanceCommand::Export>(exported->value).format, cli::ExportFormatArg::Mrpack);
    auto java_opts = as<C::Instance>(record({"instance", "java", "I", "--memory", "4096", "--auto"})).command;
    const auto& j = std::get<cli::InstanceCommand::Java>(java_opts->value);
    EXPECT_EQ(j.memory, 4096u);
    // The field filled by --auto is named automatic, since auto is a C++ keyword.
    EXPECT_TRUE(j.automatic);

    auto search = as<C::Mods>(record({"mods", "search", "--kind", "datapack", "--source", "torvane"})).command;
    const auto& s = std::get<cli::ModsCommand::Search>(search->value);
    EXPECT_EQ(s.kind, cli::ContentKindArg::Datapack);
    EXPECT_EQ(s.source, cli::SourceArg::Torvane);

    auto skin = as<C::Account>(record({"account", "skin", "X", "a.png", "--no-skin"})).command;
    const auto& k = std::get<cli::AccountCommand::Skin>(skin->value);
    EXPECT_EQ(k.file, std::filesystem::path("a.png"));
    EXPECT_TRUE(k.no_skin);
    // Only what was typed is set: --no-skin is on and the cape, which was left out, stays empty.
    EXPECT_FALSE(k.cape);

    auto bug = as<C::Data>(record({"data", "bug", "text", "--yes"})).command;
    EXPECT_TRUE(std::get<cli::DataCommand::Bug>(bug->value).yes);
}

// Every command of the tree, given its required values, reads into its record:
// an argument without its field fails the reading.
TEST(Record, EveryArgumentOfEveryCommandIsRead) {
    static const cli::Command tree = cli::build_tree(false);
    // Builds the shortest line a command accepts: optional arguments are skipped and each required
    // one gets a value its kind can parse. A choice takes its first listed value, a number "1" and
    // everything else "x", so a required number option called n would give "--n 1".
    auto words_for = [](const cli::Command& command) {
        std::vector<std::string> words;
        for (const auto& arg : command.args) {
            if (!arg.required) continue;
            std::string value = arg.kind == cli::Kind::Choice ? std::string(arg.values.front().name)
                                : arg.kind == cli::Kind::U64 || arg.kind == cli::Kind::U32 ? "1"
                                                                                            : "x";
            // A positional argument is only its value, so the switch is written for the others
            // alone.
            if (!arg.positional()) words.push_back("--" + arg.long_name);
            // An argument marked last is read from behind --, so the separator goes in before its
            // value.
            if (arg.last) words.push_back("--");
            words.push_back(std::move(value));
        }
        return words;
    };
    std::size_t read = 0;
    for (const auto& top : tree.subcommands) {
        std::vector<std::pair<std::vector<std::string>, std::string>> lines;
        // A top-level command without subcommands is a line by itself. A group is instead covered
        // through each of its subcommands in the loop that follows.
        if (top.subcommands.empty()) {
            auto words = words_for(top);
            words.insert(words.begin(), top.name);
            lines.emplace_back(std::move(words), top.name);
        }
        for (const auto& sub : top.subcommands) {
            // help is left out of the lines that must read into a record.
            if (sub.name == "help") continue;
            auto words = words_for(sub);
            words.insert(words.begin(), {top.name, sub.name});
            lines.emplace_back(std::move(words), top.name + " " + sub.name);
        }
        for (const auto& [words, name] : lines) {
            // These views point into words, which lives in lines for the whole loop, so they stay
            // valid through the parse and the reading.
            const std::vector<std::string_view> args(words.begin(), words.end());
            auto parsed = cli::parse(tree, args);
            // A line that does not parse ends the test, as there is nothing to read from it. A
            // failed reading below is only recorded, so the remaining commands are still tried.
            ASSERT_EQ(parsed.outcome, cli::Outcome::Parsed) << name << ": " << parsed.text;
            auto record = cli::read_cli_command(parsed.parsed.root);
            EXPECT_TRUE(record) << name << ": " << (record ? "" : record.error().message());
            ++read;
        }
    }
    // Guards against loops that ran over little or nothing and so passed without proof: at least
    // 36 lines must have been tried.
    EXPECT_GT(read, 35u);
}

// The command defines two flags and the record takes one. done() must then fail and name the
// other, which is what makes the test of the whole tree above catch a forgotten field.
TEST(Record, AnArgumentLeftUnreadFailsTheReading) {
    cli::Command made = cli::command("made", "", {cli::flag("first"), cli::flag("second")});
    // Made from the definition alone, with no words parsed. The failure is therefore about what
    // the command defines, not about what somebody typed.
    const cli::Matches matches(made);
    struct Record {
        bool first = false;
    };
    cli::reading::Reader r(matches);
    using V = Record;
    auto read = r.done(V{TORVANE_FIELD(first)});
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(), "the argument second of made is not read into its record");
}

TEST(Record, NameTestsAndReadingFailures) {
    EXPECT_TRUE(cli::AccountCommand::is_subcommand("forget-offline"));
    // Names are compared exactly: "list" is a subcommand of account, "List" is not.
    EXPECT_FALSE(cli::AccountCommand::is_subcommand("List"));
    EXPECT_TRUE(cli::ServersCommand::is_subcommand("set-up"));
    EXPECT_FALSE(cli::RustCommand::is_subcommand("update"));

    // An empty line parses without error; the missing command is noticed only by the reading.
    Line none = parse({});
    auto missing = cli::read_cli_command(none.result.parsed.root);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "a subcommand is required but one was not provided");

    Line group = parse({"java"});
    // Given the matches of java directly, from_parsed insists on a subcommand, while reading the
    // same line as a whole record accepts the lone group.
    auto alone = cli::JavaCommand::from_parsed(group.top());
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.error().message(), "a subcommand is required but one was not provided");
    EXPECT_EQ(missing.error().kind(), base::ErrorKind::MissingSubcommand);
    EXPECT_EQ(alone.error().kind(), base::ErrorKind::MissingSubcommand);

    // A tree whose names the reading does not hold, and a required value the
    // parse did not give: each failure says which of the three it is.
    const cli::Command other =
        cli::group("torvane-launcher", "", {cli::group("java", "", {cli::command("unheard", "")})});
    const std::vector<std::string_view> words{"java", "unheard"};
    const auto unheard = cli::parse(other, words);
    // Must hold before the next step, which dereferences the subcommand. The parse succeeds
    // because it uses the small tree above, where "unheard" is defined; only the reading does not
    // know it.
    ASSERT_EQ(unheard.outcome, cli::Outcome::Parsed) << unheard.text;
    auto unknown = cli::JavaCommand::from_parsed(*unheard.parsed.root.subcommand());
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "the subcommand 'unheard' wasn't recognized");
    EXPECT_EQ(unknown.error().kind(), base::ErrorKind::UnrecognisedSubcommand);

    const cli::Command needs = cli::command("made", "", {cli::pos("name")});
    // Skips the parse, so the required name is absent when the record is read and the reading
    // itself has to report it.
    const cli::Matches bare(needs);
    cli::reading::Reader r(bare);
    struct Named {
        cli::Text name;
    };
    using V = Named;
    auto named = r.done(V{TORVANE_FIELD(name)});
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().message(), "the following required argument was not provided: name");
    EXPECT_EQ(named.error().kind(), base::ErrorKind::MissingArgument);
}

}  // namespace

namespace {

TEST(Record, VariantPlacesFollowTheTopLevelOrder) {
    // Commands that cannot be parsed by name alone, with the words they need. A new top-level
    // command with a required argument needs an entry here, or its bare name fails to parse.
    const std::map<std::string_view, std::vector<std::string_view>> needs = {
        {"completions", {"bash"}}, {"install", {"x"}}, {"remove", {"x"}}, {"import-build", {"x"}}, {"unshare-log", {"x"}}};
    auto names = cli::top_level_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string_view> args{names[i]};
        if (auto it = needs.find(names[i]); it != needs.end()) args.insert(args.end(), it->second.begin(), it->second.end());
        // Ties the order of the variant's alternatives to the order of top_level_names(): the name
        // at place i must read into alternative i. Adding a command to one without the same place
        // in the other fails from that point on.
        EXPECT_EQ(record(args).value.index(), i) << names[i];
    }
}

}  // namespace

namespace {

// Collects the documents named in the help of a command and of everything beneath it, depth first.
// A document cited twice is listed twice, which does no harm to the check.
void cited_documents(const cli::Command& command, std::vector<std::string>& found) {
    auto scan = [&found](std::string_view text) {
        // Goes on one character past each hit, so several citations in one text are all found.
        for (auto at = text.find("docs/"); at != std::string_view::npos; at = text.find("docs/", at + 1)) {
            const auto end = text.find(".md", at);
            // The cut runs from "docs/" through ".md". In "see docs/a.md" at is 4 and end is 10,
            // so 10 + 3 - 4 = 9 characters give "docs/a.md". A "docs/" with no ".md" after it is
            // passed over.
            if (end != std::string_view::npos) found.emplace_back(text.substr(at, end + 3 - at));
        }
    };
    scan(command.about);
    for (const auto& arg : command.args) scan(arg.help);
    for (const auto& sub : command.subcommands) cited_documents(sub, found);
}

// The help sends players to these files: each must be there to read.
TEST(Tree, EveryDocumentTheHelpCitesExists) {
    std::vector<std::string> cited;
    cited_documents(cli::build_tree(false), cited);
    // With nothing collected the loop below would check nothing and pass, so an empty list counts
    // as a failure.
    EXPECT_FALSE(cited.empty());
    // The citations are relative, so each is joined to the source root instead of depending on the
    // directory the test runs in. A directory of that name does not count, only a regular file.
    for (const auto& document : cited)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TORVANE_SOURCE_ROOT) / document)) << document;
}

}  // namespace
