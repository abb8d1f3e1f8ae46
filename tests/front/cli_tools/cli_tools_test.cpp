// Command-line commands as tools, on a small tree of their own: which leaves
// become tools, their schemas, and the words a call becomes.
#include <gtest/gtest.h>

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

std::string compact(const json::Value& value) {
    json::Writer writer;
    writer.value(value);
    return writer.take();
}

constexpr std::array<cli::PossibleValue, 2> modes{{{"fast", ""}, {"slow", ""}}};

cli::Command sample_tree() {
    cli::Command root = cli::command("torvane-launcher", "");
    root.subcommands.push_back(cli::group(
        "mods", "Mods",
        {cli::command("remove", "Remove a mod", {cli::pos("project", "The mod").req()}),
         cli::command("add-github", "Add from GitHub", {cli::pos("link")})}));
    root.subcommands.push_back(cli::command(
        "tune", "Tune it",
        {cli::opt("count").def("10"), cli::opt("plus", "Plus").def("+5"), cli::opt("ratio").def("1.5"),
         cli::opt("dash").def("-"), cli::opt("empty").def(""), cli::opt("mode", "Mode").choices(modes).def("fast"),
         cli::opt("tag").many(), cli::flag("loud", "Loud"), cli::opt("secret").hide(), cli::pos("first"),
         cli::pos("rest").many(), cli::pos("after").many().only_after_separator()}));
    root.subcommands.push_back(cli::command("mcp", "Serve"));
    return root;
}

const cli_tools::CliTool& tool(const std::vector<cli_tools::CliTool>& tools, std::string_view name) {
    for (const auto& t : tools)
        if (t.name == name) return t;
    throw std::runtime_error("no tool " + std::string(name));
}

TEST(CliTools, LeavesBecomeToolsWithSchemasFromTheirArguments) {
    const auto tools = cli_tools::collect_cli_tools(sample_tree());
    std::vector<std::string> names;
    for (const auto& t : tools) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mods_remove", "tune"}));

    EXPECT_EQ(compact(cli_tools::cli_tool_definition(tool(tools, "mods_remove"))),
              R"({"name":"mods_remove","description":"Remove a mod. CLI: torvane-launcher mods remove","inputSchema":{"type":"object","properties":{"project":{"type":"string","description":"The mod"},"confirm":{"type":"boolean","description":"true once the player agreed: it cannot be undone"}},"required":["project","confirm"]},"annotations":{"destructiveHint":true}})");

    const auto tune = cli_tools::cli_tool_definition(tool(tools, "tune"));
    EXPECT_FALSE(tune.find("annotations"));
    const auto& properties = *tune.find("inputSchema")->find("properties");
    struct Case {
        const char* id;
        const char* schema;
    };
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
        ASSERT_TRUE(properties.find(c.id)) << c.id;
        EXPECT_EQ(compact(*properties.find(c.id)), c.schema) << c.id;
    }
    EXPECT_FALSE(properties.find("secret"));
}

// A deletion that goes to the Trash can be undone: its confirmation says where it goes.
TEST(CliTools, TrashedDeletionsConfirmationsNameTheTrash) {
    const auto tools = cli_tools::list_cli_tools();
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
    EXPECT_EQ(compact(*definition.find("annotations")), R"({"openWorldHint":true})");
    EXPECT_EQ(cli_tools::call_words(allow, json::Object{{"kinds", "bugs"}}).failure,
              "data_allow turns on sending the player's data: ask the player, then call it with confirm: true");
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
    const std::string refusal =
        "servers_create with accept_eula accepts a licence for the player: ask the player, then call it with confirm: true";
    EXPECT_EQ(cli_tools::call_words(create, json::Object{{"accept_eula", true}}).failure, refusal);
    EXPECT_EQ(cli_tools::call_words(create, json::Object{{"accept_eula", true}, {"confirm", "yes"}}).failure, refusal);
    const auto plain = cli_tools::call_words(create, json::Object{{"name", "Valley"}, {"accept_eula", false}});
    EXPECT_EQ(plain.words, (std::vector<std::string>{"servers", "create", "--name=Valley"})) << plain.failure;
    const auto agreed = cli_tools::call_words(create, json::Object{{"accept_eula", true}, {"confirm", true}});
    EXPECT_EQ(agreed.words, (std::vector<std::string>{"servers", "create", "--accept-eula"})) << agreed.failure;
}

TEST(CliTools, ArgumentsBecomeWordsOrTheFirstFailure) {
    const auto tools = cli_tools::collect_cli_tools(sample_tree());
    const auto& tune = tool(tools, "tune");
    const auto& remove = tool(tools, "mods_remove");
    struct Case {
        const cli_tools::CliTool* tool;
        json::Value arguments;
        std::vector<std::string> words;
        std::string failure;
    };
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
    const std::vector<Case> cases = {
        {"exit 0", {false, "Done."}},
        {"echo '{\"a\":1}'; echo ' progress ' >&2", {false, "{\"a\":1}\nprogress"}},
        {"echo \"$@\" >&2; exit 1", {true, "--json tune --count=3"}},
    };
    for (const auto& c : cases) {
        // `sh -c script` sees the launcher's words as its arguments.
        auto program = std::filesystem::temp_directory_path() / ("cli-tool-" + std::to_string(::getpid()));
        {
            std::ofstream out(program);
            out << "#!/bin/sh\n" << c.script << "\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        EXPECT_EQ(cli_tools::run_cli_tool(tune, json::Object{{"count", 3}}, program), c.outcome) << c.script;
        std::filesystem::remove(program);
    }
    auto missing = cli_tools::run_cli_tool(tune, json::Object{}, "/nonexistent/torvane-launcher");
    EXPECT_EQ(missing, (cli_tools::Outcome{true, "Could not run torvane-launcher: No such file or directory (os error 2)"}));
}

}  // namespace
