// Command-line commands as tools, on a small tree of their own: which leaves
// become tools, their schemas, and the words a call becomes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>
#include <string>
#include <vector>

#include "cli_tools/cli_tools.hpp"
#include "json/writer.hpp"

namespace {

using cli::Arg;

// Turns a value into JSON text with no added spaces, so one string comparison covers names, values
// and the order of keys.
std::string compact(const json::Value& value) {
    json::Writer writer;
    writer.value(value);
    return writer.take();
}

// Declared at namespace scope, so the array outlives every command tree that is given it as
// choices.
constexpr std::array<cli::PossibleValue, 2> modes{{{"fast", ""}, {"slow", ""}}};

// A tree with one nested group, one leaf with many kinds of argument and one plain leaf. Tests
// that need exact schemas or words use it, so they do not change when the launcher's real commands
// do.
cli::Command sample_tree() {
    cli::Command root = cli::command("torvane-launcher", "");
    root.subcommands.push_back(cli::group(
        "mods", "Mods",
        {cli::command("remove", "Remove a mod", {cli::pos("project", "The mod").req()}),
         cli::command("add-github", "Add from GitHub", {cli::pos("link")})}));
    // The defaults are picked to try how a type is derived from text, from "10" to a lone "-". The
    // three positionals cover one value, many values, and values allowed only after "--"; their
    // order here is the order in which they appear in the finished words.
    root.subcommands.push_back(cli::command(
        "tune", "Tune it",
        {cli::opt("count").def("10"), cli::opt("plus", "Plus").def("+5"), cli::opt("ratio").def("1.5"),
         cli::opt("dash").def("-"), cli::opt("empty").def(""), cli::opt("mode", "Mode").choices(modes).def("fast"),
         cli::opt("tag").many(), cli::flag("loud", "Loud"), cli::opt("secret").hide(), cli::pos("first"),
         cli::pos("rest").many(), cli::pos("after").many().only_after_separator()}));
    root.subcommands.push_back(cli::command("mcp", "Serve"));
    return root;
}

// Returns a reference into the caller's vector, so that vector must be a named variable that lives
// as long as the tool is used. An unknown name throws, which fails the test with that name in the
// message.
const cli_tools::CliTool& tool(const std::vector<cli_tools::CliTool>& tools, std::string_view name) {
    for (const auto& t : tools)
        if (t.name == name) return t;
    throw std::runtime_error("no tool " + std::string(name));
}

TEST(CliTools, LeavesBecomeToolsWithSchemasFromTheirArguments) {
    const auto tools = cli_tools::collect_cli_tools(sample_tree());
    std::vector<std::string> names;
    for (const auto& t : tools) names.push_back(t.name);
    // A tool's name is the path of words joined by underscores, without the root. The group "mods"
    // is not a tool itself, and the leaves add-github and mcp are left out, so being a leaf is not
    // enough.
    EXPECT_EQ(names, (std::vector<std::string>{"mods_remove", "tune"}));

    // Removal cannot be undone, so a confirm property that the command never declared is added
    // after its own and made required, and the destructive hint is set. The description also
    // spells out the command line the tool stands for.
    EXPECT_EQ(compact(cli_tools::cli_tool_definition(tool(tools, "mods_remove"))),
              R"({"name":"mods_remove","description":"Remove a mod. CLI: torvane-launcher mods remove","inputSchema":{"type":"object","properties":{"project":{"type":"string","description":"The mod"},"confirm":{"type":"boolean","description":"true once the player agreed: it cannot be undone"}},"required":["project","confirm"]},"annotations":{"destructiveHint":true}})");

    const auto tune = cli_tools::cli_tool_definition(tool(tools, "tune"));
    // A tool that needs no caution has no annotations key at all, not an empty object.
    EXPECT_FALSE(tune.find("annotations"));
    const auto& properties = *tune.find("inputSchema")->find("properties");
    struct Case {
        const char* id;
        const char* schema;
    };
    // An option is an integer when its default reads as a whole number, with a sign allowed: "10"
    // and "+5" are, while "1.5", "-" and the empty text stay strings. A repeatable argument
    // becomes an array of strings. The default is added to the description, and with neither help
    // nor default there is no description.
    const Case cases[] = {
        {"count", R"j({"type":"integer","description":"(default 10)"})j"},
        {"plus", R"j({"type":"integer","description":"Plus (default +5)"})j"},
        {"ratio", R"j({"type":"string","description":"(default 1.5)"})j"},
        {"dash", R"j({"type":"string","description":"(default -)"})j"},
        {"empty", R"j({"type":"string","description":"(default )"})j"},
        {"mode", R"j({"type":"string","enum":["fast","slow"],"description":"Mode (default fast)"})j"},
        {"tag", R"j({"type":"array","items":{"type":"string"}})j"},
        {"loud", R"j({"type":"boolean","description":"Loud"})j"},
        {"first", R"j({"type":"string"})j"},
        {"rest", R"j({"type":"array","items":{"type":"string"}})j"},
    };
    for (const auto& c : cases) {
        // An ASSERT, because the next line dereferences what find returns.
        ASSERT_TRUE(properties.find(c.id)) << c.id;
        EXPECT_EQ(compact(*properties.find(c.id)), c.schema) << c.id;
    }
    // A hidden option is missing from the schema, so a caller is never told about it.
    EXPECT_FALSE(properties.find("secret"));
}

// A deletion that goes to the Trash can be undone: its confirmation says where it goes.
TEST(CliTools, TrashedDeletionsConfirmationsNameTheTrash) {
    // From here on, tests that call list_cli_tools check the launcher's real commands, so renaming
    // a command or rewording its warning has to be matched here.
    const auto tools = cli_tools::list_cli_tools();
    // The same consequence in two forms: `agreed` completes the description of confirm, and
    // `refusal` follows the tool's name in the failure.
    struct Case {
        std::string tool, agreed, refusal;
    } cases[] = {
        {"instance_delete", "the instance's folder goes to the Trash", "moves the instance's folder to the Trash"},
        {"packs_remove", "the pack goes to the Trash", "moves the pack to the Trash"},
        {"worlds_delete", "the world's folder goes to the Trash", "moves the world's folder to the Trash"},
        {"screenshots_delete", "the screenshot goes to the Trash", "moves the screenshot to the Trash"},
        {"modpack_remove", "the pack's folder goes to the Trash", "moves the pack's folder to the Trash"},
        {"worlds_datapack_remove", "the data pack goes to the Trash", "moves the data pack to the Trash"},
    };
    for (const auto& c : cases) {
        const auto definition = cli_tools::cli_tool_definition(tool(tools, c.tool));
        EXPECT_EQ(compact(*definition.find("inputSchema")->find("properties")->find("confirm")),
                  R"({"type":"boolean","description":"true once the player agreed: )" + c.agreed + "\"}")
            << c.tool;
        EXPECT_EQ(compact(*definition.find("annotations")), R"({"destructiveHint":true})") << c.tool;
        // The call has no arguments, so a missing confirm counts as not agreed. The failure tells
        // the agent what would happen and how to go on.
        EXPECT_EQ(cli_tools::call_words(tool(tools, c.tool), json::Object{}).failure,
                  c.tool + " " + c.refusal + ": ask the player, then call it with confirm: true")
            << c.tool;
    }
}

// An agent may not turn on sending the player's data by itself.
TEST(CliTools, AllowingDataCollectionWaitsForThePlayer) {
    const auto tools = cli_tools::list_cli_tools();
    const auto& allow = tool(tools, "data_allow");
    const auto definition = cli_tools::cli_tool_definition(allow);
    EXPECT_EQ(compact(*definition.find("inputSchema")->find("properties")->find("confirm")),
              R"({"type":"boolean","description":"true once the player agreed: sending this data is the player's choice"})");
    // Marked as reaching the outside world but not as destructive: confirmation is also asked for
    // where nothing is deleted.
    EXPECT_EQ(compact(*definition.find("annotations")), R"({"openWorldHint":true})");
    EXPECT_EQ(cli_tools::call_words(allow, json::Object{{"kinds", "bugs"}}).failure,
              "data_allow turns on sending the player's data: ask the player, then call it with confirm: true");
    // The list of kinds becomes plain words after the command. confirm is used up by the check and
    // never reaches the command line.
    const auto agreed = cli_tools::call_words(allow, json::Object{{"confirm", true}, {"kinds", json::Array{json::Value("bugs")}}});
    EXPECT_TRUE(agreed.failure.empty()) << agreed.failure;
    EXPECT_EQ(agreed.words, (std::vector<std::string>{"data", "allow", "bugs"}));
}

// Creating a server is open to an agent; accepting its licence for the player is not.
TEST(CliTools, AcceptingTheServerLicenceWaitsForThePlayer) {
    const auto tools = cli_tools::list_cli_tools();
    const auto& create = tool(tools, "servers_create");
    const auto definition = cli_tools::cli_tool_definition(create);
    EXPECT_EQ(compact(*definition.find("inputSchema")->find("properties")->find("confirm")),
              R"({"type":"boolean","description":"true once the player agreed to the licence accept_eula accepts"})");
    EXPECT_EQ(compact(*definition.find("annotations")), R"({"openWorldHint":true})");
    // The failure names the option that caused it, as the tool needs no confirmation without
    // accept_eula.
    const std::string refusal =
        "servers_create with accept_eula accepts a licence for the player: ask the player, then call it with confirm: true";
    EXPECT_EQ(cli_tools::call_words(create, json::Object{{"accept_eula", true}}).failure, refusal);
    // Text such as "yes" does not count as agreement; only the JSON value true does.
    EXPECT_EQ(cli_tools::call_words(create, json::Object{{"accept_eula", true}, {"confirm", "yes"}}).failure, refusal);
    // accept_eula set to false is treated like leaving it out: no confirmation is asked for and no
    // word is added for it.
    const auto plain = cli_tools::call_words(create, json::Object{{"name", "Valley"}, {"accept_eula", false}});
    EXPECT_EQ(plain.words, (std::vector<std::string>{"servers", "create", "--name=Valley"})) << plain.failure;
    const auto agreed = cli_tools::call_words(create, json::Object{{"accept_eula", true}, {"confirm", true}});
    // The argument's underscore becomes a hyphen in the option, so accept_eula turns into
    // --accept-eula.
    EXPECT_EQ(agreed.words, (std::vector<std::string>{"servers", "create", "--accept-eula"})) << agreed.failure;
}

// What deletes, sends the player's data out or brings in files the caller
// chose waits for the player's word; the same tools without that option
// (showing, adding) need none.
TEST(CliTools, SendingDeletingAndBringingInWaitForThePlayer) {
    const auto tools = cli_tools::list_cli_tools();
    // Builds the expected failure: ask("native_cache with clear", "cannot be undone") gives
    // "native_cache with clear cannot be undone: ask the player, then call it with confirm: true".
    // The first part names the option when the option is what calls for the question.
    const auto ask = [](std::string_view tool, std::string_view does) {
        return fmt::format("{} {}: ask the player, then call it with confirm: true", tool, does);
    };
    struct Case {
        std::string tool;
        json::Value arguments;  // refused as they are
        std::string refusal;
        std::vector<std::string> words;  // with confirm: true
        std::string annotations;
    };
    // Options come before positional words whatever order the arguments were given in: text "x"
    // followed by yes gives data bug --yes x. account_skin has two rows because either of its file
    // arguments alone is enough to need confirmation.
    const Case cases[] = {
        {"share_log", json::Object{}, ask("share_log", "posts the game's log on a public paste service"),
         {"share-log"}, R"({"openWorldHint":true})"},
        {"data_bug", json::Object{{"text", "x"}, {"yes", true}},
         ask("data_bug with yes", "sends the player's data off this computer"), {"data", "bug", "--yes", "x"},
         R"({"openWorldHint":true})"},
        {"data_benchmark", json::Object{{"file", "r.json"}, {"yes", true}},
         ask("data_benchmark with yes", "sends the player's data off this computer"),
         {"data", "benchmark", "--yes", "r.json"}, R"({"openWorldHint":true})"},
        {"native_cache", json::Object{{"clear", true}}, ask("native_cache with clear", "cannot be undone"),
         {"native-cache", "--clear"}, R"({"destructiveHint":true})"},
        {"instance_shortcut", json::Object{{"remove", true}},
         ask("instance_shortcut with remove", "moves the instance's shortcuts to the Trash"),
         {"instance", "shortcut", "--remove"}, R"({"destructiveHint":true})"},
        {"desktop_entry", json::Object{{"remove", true}},
         ask("desktop_entry with remove", "takes Torvane out of the applications menu and stops adding it back"),
         {"desktop-entry", "--remove"}, R"({"destructiveHint":true})"},
        {"instance_copy_from", json::Object{{"name", "Pack"}, {"folder", "/tmp/theirs"}},
         ask("instance_copy_from with folder", "brings in files you chose as the player's own"),
         {"instance", "copy-from", "--folder=/tmp/theirs", "Pack"}, R"({"destructiveHint":true})"},
        {"account_skin", json::Object{{"name", "Kim"}, {"file", "/tmp/s.png"}},
         ask("account_skin with file", "brings in files you chose as the player's own"),
         {"account", "skin", "Kim", "/tmp/s.png"}, R"({"destructiveHint":true})"},
        {"account_skin", json::Object{{"name", "Kim"}, {"cape", "/tmp/c.png"}},
         ask("account_skin with cape", "brings in files you chose as the player's own"),
         {"account", "skin", "--cape=/tmp/c.png", "Kim"}, R"({"destructiveHint":true})"},
        {"modpack_import", json::Object{{"path", "/tmp/p.mrpack"}},
         ask("modpack_import with path", "brings in files you chose as the player's own"),
         {"modpack", "import", "/tmp/p.mrpack"}, R"({"destructiveHint":true})"},
        {"modpack_port", json::Object{{"pack", "p"}, {"from", "/tmp/jars"}},
         ask("modpack_port with from", "brings in files you chose as the player's own"),
         {"modpack", "port", "--from=/tmp/jars", "p"}, R"({"destructiveHint":true})"},
        {"instance_import", json::Object{{"file", "/tmp/i.zip"}},
         ask("instance_import with file", "brings in files you chose as the player's own"),
         {"instance", "import", "/tmp/i.zip"}, R"({"destructiveHint":true})"},
        {"packs_add", json::Object{{"file", "/tmp/sky.tvshader"}},
         ask("packs_add with file", "brings in files you chose as the player's own"),
         {"packs", "add", "/tmp/sky.tvshader"}, R"({"destructiveHint":true})"},
        {"worlds_datapack_add", json::Object{{"world", "W"}, {"file", "/tmp/d.zip"}},
         ask("worlds_datapack_add with file", "brings in files you chose as the player's own"),
         {"worlds", "datapack-add", "W", "/tmp/d.zip"}, R"({"destructiveHint":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const auto& t = tool(tools, c.tool);
        const auto definition = cli_tools::cli_tool_definition(t);
        EXPECT_EQ(compact(*definition.find("annotations")), c.annotations);
        // confirm comes after the command's own arguments, so adding it does not disturb their
        // order in the schema.
        EXPECT_EQ(definition.find("inputSchema")->find("properties")->as_object()->back().first, "confirm");
        EXPECT_EQ(cli_tools::call_words(t, c.arguments).failure, c.refusal);
        json::Value agreed = c.arguments;
        // The text "true" is refused just like a missing confirm. Setting the key again further
        // down replaces this value with the boolean.
        agreed.set("confirm", "true");
        EXPECT_EQ(cli_tools::call_words(t, agreed).failure, c.refusal);
        agreed.set("confirm", true);
        const auto words = cli_tools::call_words(t, agreed);
        // With the boolean in place, the same arguments that were refused go through unchanged.
        EXPECT_EQ(words.failure, "");
        EXPECT_EQ(words.words, c.words);
    }
    // Showing, adding and reading stay open.
    for (const auto& [name, arguments] : std::vector<std::pair<std::string, json::Value>>{
             {"account_skin", json::Object{{"name", "Kim"}}},
             {"instance_copy_from", json::Object{{"name", "Pack"}}},
             {"native_cache", json::Object{}},
             {"instance_shortcut", json::Object{}},
             {"desktop_entry", json::Object{}},
             {"data_bug", json::Object{{"text", "x"}}},
             {"data_send", json::Object{}},
             {"logs", json::Object{}}})
        EXPECT_EQ(cli_tools::call_words(tool(tools, name), arguments).failure, "") << name;
}

TEST(CliTools, ArgumentsBecomeWordsOrTheFirstFailure) {
    const auto tools = cli_tools::collect_cli_tools(sample_tree());
    const auto& tune = tool(tools, "tune");
    const auto& remove = tool(tools, "mods_remove");
    struct Case {
        // Points into `tools`, which is declared first and outlives the table.
        const cli_tools::CliTool* tool;
        json::Value arguments;
        std::vector<std::string> words;
        std::string failure;
    };
    // Positionals follow their declared order, so rest given before first still yields a, b, true.
    // An empty `after` keeps its "--". A first value of "-30" is put behind "--" to stay a value,
    // but is refused when `after` needs that separator for itself. The hidden secret is dropped
    // without a failure, and arguments that are not an object count as none. The string with a NUL
    // is built with its length, since a bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {&tune, json::Object{{"count", 1}, {"first", "y"}}, {"tune", "--count=1", "y"}, ""},
        {&tune, json::Object{{"tag", json::Array{json::Value("a"), json::Value("b")}}, {"loud", false}},
         {"tune", "--tag=a", "--tag=b"}, ""},
        {&tune, json::Object{{"tag", 2.5}, {"loud", true}, {"secret", "s"}}, {"tune", "--tag=2.5", "--loud"}, ""},
        {&tune, json::Object{{"after", json::Array{}}}, {"tune", "--"}, ""},
        {&tune, json::Object{{"rest", json::Array{json::Value("b"), json::Value(true)}}, {"first", "a"}, {"after", "z"}},
         {"tune", "a", "b", "true", "--", "z"}, ""},
        // A value that looks like an option is kept a value.
        {&tune, json::Object{{"first", "-30"}}, {"tune", "--", "-30"}, ""},
        {&tune, json::Object{{"first", "-30"}, {"after", "z"}}, {}, "first cannot start with \"-\""},
        {&tune, json::Object{{"loud", "yes"}}, {}, "loud is true or false"},
        {&tune, json::Object{{"tag", json::Array{json::Value("a"), json::Value()}}}, {}, "null is not a value"},
        {&tune, json::Object{{"first", json::Object{{"a", 1}}}}, {}, "{\"a\":1} is not a value"},
        {&tune, json::Object{{"first", std::string("a\0b", 3)}}, {}, "first holds a NUL byte"},
        {&tune, json::Value("not an object"), {"tune"}, ""},
        {&remove, json::Object{{"project", "x"}, {"confirm", "true"}}, {},
         "mods_remove cannot be undone: ask the player, then call it with confirm: true"},
        {&remove, json::Object{{"project", json::Value()}, {"confirm", true}}, {}, "project is required"},
        {&remove, json::Object{{"project", "x"}, {"confirm", true}}, {"mods", "remove", "x"}, ""},
    };
    for (const auto& c : cases) {
        auto words = cli_tools::call_words(*c.tool, c.arguments);
        EXPECT_EQ(words.failure, c.failure) << compact(c.arguments);
        // Words are compared only where success is expected; the rows with a failure leave their
        // list blank, and that says nothing about what `words` holds.
        if (c.failure.empty()) {
            EXPECT_EQ(words.words, c.words) << compact(c.arguments);
        }
    }
}

TEST(CliTools, TheChildsOutputsMakeTheText) {
    const auto tools = cli_tools::collect_cli_tools(sample_tree());
    const auto& tune = tool(tools, "tune");
    struct Case {
        std::string script;
        cli_tools::Outcome outcome;
    };
    // No output at all gives "Done.", so the text is never blank. Standard output and standard
    // error are trimmed and joined by a newline. A non-zero exit code makes the outcome an error
    // carrying what the program wrote to standard error, and that row also shows that --json goes
    // in front of the tool's words.
    const std::vector<Case> cases = {
        {"exit 0", {false, "Done."}},
        {"echo '{\"a\":1}'; echo ' progress ' >&2", {false, "{\"a\":1}\nprogress"}},
        {"echo \"$@\" >&2; exit 1", {true, "--json tune --count=3"}},
    };
    for (const auto& c : cases) {
        // `sh -c script` sees the launcher's words as its arguments.
        auto program = std::filesystem::temp_directory_path() / ("cli-tool-" + std::to_string(::getpid()));
        {
            // The inner block closes the file before it is run: Linux refuses to execute a file
            // that is still open for writing.
            std::ofstream out(program);
            // The first line makes the system start /bin/sh with this file and the words it was
            // given, which is how "$@" repeats the launcher's arguments.
            out << "#!/bin/sh\n" << c.script << "\n";
        }
        // A newly written file has no execute permission, so without this the start itself would
        // fail and no script would run.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        EXPECT_EQ(cli_tools::run_cli_tool(tune, json::Object{{"count", 3}}, program), c.outcome) << c.script;
        // The name is built from the process id and is the same in every round, so the file is
        // removed before the next script is written.
        std::filesystem::remove(program);
    }
    // A program that cannot be started is reported as an error outcome and not thrown. The message
    // gives the program's file name without its folder.
    auto missing = cli_tools::run_cli_tool(tune, json::Object{}, "/nonexistent/torvane-launcher");
    EXPECT_EQ(missing, (cli_tools::Outcome{true, "Could not run torvane-launcher: No such file or directory (os error 2)"}));
}

}  // namespace
