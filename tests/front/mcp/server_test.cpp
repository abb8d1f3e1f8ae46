// The built launcher's `mcp` over pipes: the raw protocol, the command-line
// tools, No AI switched during a session and the end of the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "json/reader.hpp"
#include "support/fake_http.hpp"
#include "support/mcp_client.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

struct Homes {
    support::TempDir dir;
    std::map<std::string, std::string> env() const {
        return {{"HOME", (dir / "home").string()},
                {"TORVANE_HOME", (dir / "game").string()},
                {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}};
    }
};

const std::string ping = R"({"jsonrpc":"2.0","id":"sync","method":"ping"})";
const std::string pong = R"({"jsonrpc":"2.0","id":"sync","result":{}})";

std::vector<std::string> tool_names(const std::string& answer) {
    auto value = json::parse(answer);
    std::vector<std::string> names;
    for (const auto& tool : *value->find("result")->find("tools")->as_array()) names.push_back(*tool.find("name")->as_string());
    return names;
}

const json::Value* tool_named(const json::Value& list, std::string_view name) {
    for (const auto& tool : *list.find("result")->find("tools")->as_array())
        if (*tool.find("name") == json::Value(name)) return &tool;
    return nullptr;
}

TEST(McpServer, RawLinesAnswerAsTheProtocolSays) {
    Homes homes;
    support::McpClient client(support::launcher_path(), {"mcp"}, homes.env());
    const std::string newest = R"("io.modelcontextprotocol/protocolVersion":"2026-07-28")";
    struct Case {
        std::string line;
        std::string answer;  // empty: none, the ping after it answers first
    };
    const std::vector<Case> cases = {
        {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2026-07-28"}})",
         R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{}},"serverInfo":{"name":"torvane-launcher","version":"1.4.4"},"instructions":)"},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
        {R"([{"jsonrpc":"2.0","id":2,"method":"ping"}])", ""},
        {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"no_ai","arguments":{"state":"on"}}})", ""},
        {"   \t", ""},
        {R"({"jsonrpc":"2.0","id":null,"method":"ping"})",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"A request's id is a string or an integer, not null"}})"},
        {"x", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"expected value at line 1 column 1"}})"},
        {R"({"id":3,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-7-28"}}})",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32022,"message":"Unsupported protocol version","data":{"supported":["2026-07-28","2025-06-18"],"requested":"2026-7-28"}}})"},
        {R"({"id":4,"method":"ping","params":{"_meta":{)" + newest + "}}}",
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"_meta.io.modelcontextprotocol/clientCapabilities is required"}})"},
        {R"({"id":5,"method":"tools/call","params":{"name":5}})",
         R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"name is required"}})"},
        {R"({"id":6,"method":"tools/call","params":{"name":"Settings"}})",
         R"({"jsonrpc":"2.0","id":6,"error":{"code":-32602,"message":"Unknown tool Settings"}})"},
        {R"({"id":7,"method":"tools/call","params":{"name":"game_x"}})",
         R"({"jsonrpc":"2.0","id":7,"error":{"code":-32602,"message":"No installed version with torvane-ctl: install one first"}})"},
        {R"({"id":8,"method":"resources/list"})",
         R"({"jsonrpc":"2.0","id":8,"error":{"code":-32601,"message":"Method not found: resources/list"}})"},
        // Refused as it comes, without keeping it whole; the session goes on.
        {R"({"id":11,"method":"ping","params":{"pad":")" + std::string(64 * 1024 * 1024, ' ') + R"("}})",
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"The message is longer than 64 MiB"}})"},
    };
    for (const auto& c : cases) {
        client.write(c.line);
        client.write(ping);
        if (!c.answer.empty()) {
            auto answer = client.read();
            ASSERT_TRUE(answer) << c.line.substr(0, 80);
            EXPECT_TRUE(answer->starts_with(c.answer)) << c.line.substr(0, 80) << "\n" << *answer;
        }
        EXPECT_EQ(client.read(), pong) << c.line.substr(0, 80);
    }

    // The newest version's list ends with its envelope.
    auto listed = client.exchange(R"({"id":9,"method":"tools/list","params":{"_meta":{)" + newest +
                                  R"(,"io.modelcontextprotocol/clientCapabilities":{}}}})");
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->ends_with(
        R"(],"resultType":"complete","ttlMs":30000,"cacheScope":"public","_meta":{"io.modelcontextprotocol/serverInfo":{"name":"torvane-launcher","version":"1.4.4"}}}})"))
        << listed->substr(listed->size() - 200);

    // The instructions, whole.
    auto init = json::parse(*client.exchange(R"({"id":10,"method":"initialize"})"));
    EXPECT_EQ(init->find("result")->find("instructions")->as_string()->size(), 492u);

    auto finished = client.finish();
    EXPECT_TRUE(finished.status.success()) << finished.err;
}

TEST(McpServer, TheToolListIsTheCatalogueThenTheCommandTree) {
    Homes homes;
    support::McpClient client(support::launcher_path(), {"mcp"}, homes.env());
    auto answer = client.exchange(R"({"id":1,"method":"tools/list"})");
    ASSERT_TRUE(answer);
    auto names = tool_names(*answer);
    const std::vector<std::string> first = {"play",       "server",      "server_command", "server_log",
                                            "server_stop", "account_list", "account_sign_in", "versions"};
    ASSERT_GE(names.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), first);
    for (const auto* left_out : {"mcp", "no_ai", "completions", "agent_config", "native_build", "import_build",
                                 "account_session", "mods_add_github", "mods_update_github", "mods", "mods_help"})
        EXPECT_EQ(std::count(names.begin(), names.end(), left_out), 0) << left_out;
    EXPECT_EQ(std::count(names.begin(), names.end(), "play"), 1);

    auto list = *json::parse(*answer);
    const auto* remove = tool_named(list, "mods_remove");
    ASSERT_TRUE(remove);
    const auto& schema = *remove->find("inputSchema");
    EXPECT_EQ(schema.find("properties")->as_object()->back().first, "confirm");
    EXPECT_EQ(schema.find("required")->as_array()->back(), json::Value("confirm"));
    EXPECT_EQ(*remove->find("annotations"), json::Value(json::Object{{"destructiveHint", true}}));
    EXPECT_EQ(*tool_named(list, "share_log")->find("annotations"), json::Value(json::Object{{"openWorldHint", true}}));
    EXPECT_FALSE(tool_named(list, "versions")->find("annotations"));
    const auto* server = tool_named(list, "server");
    EXPECT_NE(server->find("inputSchema")->find("properties")->find("accept_eula")->find("description")->as_string()->find(
                  "(https://aka.ms/MinecraftEULA)"),
              std::string::npos);
    // Two lists are the same bytes.
    EXPECT_EQ(client.exchange(R"({"id":1,"method":"tools/list"})"), answer);
}

TEST(McpServer, CommandLineToolsRunTheLauncherWithJson) {
    Homes homes;
    support::McpClient client(support::launcher_path(), {"mcp"}, homes.env());
    struct Case {
        std::string tool;
        json::Value arguments;
        std::string text;  // what the text holds
        bool error;
    };
    const std::vector<Case> cases = {
        {"settings", json::Object{{"key", "keep-versions"}, {"value", "3"}}, "\"keep_versions\": 3", false},
        {"settings", json::Object{{"key", "keep-versions"}, {"value", "0"}}, "error: 0: say a number from 1, or default", true},
        {"game_args", json::Object{{"args", "--server-thread \"a b\""}, {"confirm", true}},
         "\"parsed\": [\n    \"--server-thread\",\n    \"a b\"\n  ]", false},
        // A value starting with "-" stays a value: the command itself refuses the hue.
        {"settings", json::Object{{"key", "accent"}, {"value", "-30"}}, "error: -30: say violet, blue", true},
        {"mods_remove", json::Object{{"project", "x"}, {"confirm", "true"}},
         "mods_remove cannot be undone: ask the player, then call it with confirm: true", true},
        {"settings", json::Object{{"key", json::Object{{"a", 1}}}}, "{\"a\":1} is not a value", true},
        {"settings", json::Object{{"key", std::string("a\0b", 3)}}, "key holds a NUL byte", true},
    };
    int id = 1;
    for (const auto& c : cases) {
        auto [text, error] = support::McpClient::tool_text(client.call(id++, c.tool, c.arguments));
        EXPECT_NE(text.find(c.text), std::string::npos) << c.tool << ": " << text;
        EXPECT_EQ(error, c.error) << c.tool << ": " << text;
        auto listed = client.exchange(R"({"id":0,"method":"tools/list"})");
        ASSERT_TRUE(listed && listed->starts_with(R"({"jsonrpc":"2.0","id":0,"result":{"tools":[)"));
    }
}

// The game's log reaches an agent only as a bug report would carry it.
TEST(McpServer, TheLogsToolHandsOverTheLogScrubbed) {
    support::TempDir dir;
    const auto home = dir / "home";
    const auto game = home / "game";
    std::filesystem::create_directories(game / "logs");
    std::ofstream(game / "torvane-player.txt") << "name: Kimberly\n";
    const std::string token = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJraW0ifQ.c2lnbmF0dXJlLWJ5dGVz";
    std::ofstream(game / "logs" / "latest.log")
        << "[12:00] Setting user: Kimberly\n"
        << "[12:00] Loading " << (game / "saves" / "Castle").string() << "\n"
        << "[12:01] --accessToken " << token << "\n"
        << "[12:02] Connecting to 203.0.113.7:25565 as kim@example.com\n";
    support::McpClient client(support::launcher_path(), {"mcp"},
                              {{"HOME", home.string()},
                               {"TORVANE_HOME", game.string()},
                               {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}});
    auto [answer, error] = support::McpClient::tool_text(client.call(1, "logs", json::Object{}));
    ASSERT_FALSE(error) << answer;
    auto read = json::parse(answer);
    ASSERT_TRUE(read) << answer;
    EXPECT_EQ(*read->find("path"), json::Value("~/game/logs/latest.log"));
    const std::string text(read->find("text")->as_string()->view());
    EXPECT_NE(text.find("Loading ~/game/saves/Castle"), std::string::npos) << text;
    for (const std::string& kept : {std::string("Kimberly"), token, std::string("203.0.113.7"),
                                    std::string("kim@example.com"), home.string()})
        EXPECT_EQ(text.find(kept), std::string::npos) << kept << " in " << text;
    EXPECT_TRUE(client.finish().status.success());
}

TEST(McpServer, ExportAndDeleteTakeNothingWithoutThePlayersWord) {
    Homes homes;
    auto env = homes.env();
    env["TORVANE_LAUNCHER_TRASH"] = (homes.dir / "trash").string();
    ASSERT_EQ(support::run_program(support::launcher_path(), {"instance", "create", "Keep"}, env).exit_code, 0);
    std::filesystem::create_directories(homes.dir / "home");
    const auto bashrc = homes.dir / "home" / ".bashrc";
    std::ofstream(bashrc) << "export EDITOR=vi\n";
    std::ofstream(homes.dir / "game" / "instances" / "keep" / "options.txt") << "fov:70\n";
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    const json::Value out = json::Value(bashrc.string());
    struct Case {
        std::string tool;
        json::Value arguments;
        std::string text;
    };
    const std::vector<Case> refused = {
        {"instance_export", json::Object{{"instance", "Keep"}, {"out", out}},
         bashrc.string() + " exists: pass --force to replace it"},
        {"instance_export", json::Object{{"instance", "Keep"}, {"out", out}, {"force", true}},
         "instance_export with force cannot be undone: ask the player, then call it with confirm: true"},
        {"instance_export", json::Object{{"instance", "Keep"}, {"out", out}, {"force", true}, {"confirm", "yes"}},
         "instance_export with force cannot be undone: ask the player, then call it with confirm: true"},
        {"instance_delete", json::Object{{"instance", "Keep"}},
         "instance_delete moves the instance's folder to the Trash: ask the player, then call it with confirm: true"},
    };
    int id = 1;
    for (const auto& c : refused) {
        auto [text, error] = support::McpClient::tool_text(client.call(id++, c.tool, c.arguments));
        EXPECT_TRUE(error) << c.tool;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(read(bashrc), "export EDITOR=vi\n");
    }
    EXPECT_TRUE(std::filesystem::exists(homes.dir / "game" / "instances" / "keep"));

    auto [replaced, replace_failed] = support::McpClient::tool_text(client.call(
        id++, "instance_export",
        json::Object{{"instance", "Keep"}, {"out", out}, {"format", "zip"}, {"force", true}, {"confirm", true}}));
    EXPECT_FALSE(replace_failed) << replaced;
    EXPECT_TRUE(read(bashrc).starts_with("PK"));
    auto [deleted, delete_failed] =
        support::McpClient::tool_text(client.call(id++, "instance_delete", json::Object{{"instance", "Keep"}, {"confirm", true}}));
    EXPECT_FALSE(delete_failed) << deleted;
    EXPECT_FALSE(std::filesystem::exists(homes.dir / "game" / "instances" / "keep"));
}

// Every file under `root` with its size: what a refused call must leave as it was.
std::map<std::string, std::uintmax_t> tree_of(const std::filesystem::path& root) {
    std::map<std::string, std::uintmax_t> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        tree[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return tree;
}

// What sends the player's data out, deletes their shortcuts, menu entry or
// build cache, or brings in files the agent chose, waits for the player's
// word: refused, nothing on disk changes and no service hears of it; with the
// word it happens.
TEST(McpServer, SendingDeletingAndBringingInTakeNothingWithoutThePlayersWord) {
    Homes homes;
    support::FakeHttp telemetry, paste;
    telemetry.route("POST", "/v1/batch", support::Reply{.status = 200});
    paste.route("POST", "/1/log", support::Reply{.body = R"({"success": true, "id": "a", "url": "https://p.example/a", "token": "t"})"});
    auto env = homes.env();
    env.insert({{"XDG_DATA_HOME", (homes.dir / "data").string()},
                {"TORVANE_LAUNCHER_DESKTOP", (homes.dir / "desktop").string()},
                {"TORVANE_LAUNCHER_TRASH", (homes.dir / "trash").string()},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_TELEMETRY_URL", telemetry.url()},
                {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/1")}});
    const auto launcher = [&](const std::vector<std::string>& args) {
        const auto ran = support::run_program(support::launcher_path(), args, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
    };
    launcher({"instance", "create", "Keep"});
    launcher({"instance", "shortcut", "Keep"});
    launcher({"desktop-entry"});
    launcher({"data", "allow", "bugs", "benchmarks"});
    launcher({"account", "offline", "Steve"});
    const auto cache = homes.dir / "launcher" / "native" / "target" / "release" / "libmod.so";
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache) << "compiled";
    std::filesystem::create_directories(homes.dir / "game" / "logs");
    std::ofstream(homes.dir / "game" / "logs" / "latest.log") << "[12:00] Loading\n";
    const auto theirs = homes.dir / "theirs";
    std::filesystem::create_directories(theirs / "instances" / "Pack" / ".minecraft" / "mods");
    std::ofstream(theirs / "instances" / "Pack" / ".minecraft" / "mods" / "agent.jar") << "PK";
    std::ofstream(homes.dir / "skin.png") << "png";
    const auto before = tree_of(homes.dir.path());
    ASSERT_EQ(before.count((homes.dir / "desktop" / "Keep (Torvane).desktop").string()) +
                  before.count((homes.dir / "data" / "applications" / "torvane-launcher.desktop").string()),
              2u)
        << "the shortcut and the menu entry to keep";

    const auto ask = [](std::string_view tool, std::string_view does) {
        return fmt::format("{} {}: ask the player, then call it with confirm: true", tool, does);
    };
    const std::string brings = "brings in files you chose as the player's own";
    const std::string sends = "sends the player's data off this computer";
    struct Case {
        std::string tool;
        json::Value arguments;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"share_log", json::Object{}, ask("share_log", "posts the game's log on a public paste service")},
        {"data_bug", json::Object{{"text", "Written by an agent"}, {"yes", true}}, ask("data_bug with yes", sends)},
        {"data_benchmark", json::Object{{"file", (homes.dir / "launcher" / "benchmarks" / "r.json").string()}, {"yes", true}},
         ask("data_benchmark with yes", sends)},
        {"native_cache", json::Object{{"clear", true}}, ask("native_cache with clear", "cannot be undone")},
        {"instance_shortcut", json::Object{{"instance", "Keep"}, {"remove", true}},
         ask("instance_shortcut with remove", "moves the instance's shortcuts to the Trash")},
        {"desktop_entry", json::Object{{"remove", true}},
         ask("desktop_entry with remove", "takes Torvane out of the applications menu and stops adding it back")},
        {"instance_copy_from", json::Object{{"name", "Pack"}, {"folder", theirs.string()}},
         ask("instance_copy_from with folder", brings)},
        {"account_skin", json::Object{{"name", "Steve"}, {"file", (homes.dir / "skin.png").string()}},
         ask("account_skin with file", brings)},
        {"instance_import", json::Object{{"file", (homes.dir / "skin.png").string()}}, ask("instance_import with file", brings)},
        {"modpack_import", json::Object{{"path", theirs.string()}}, ask("modpack_import with path", brings)},
    };
    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(support::McpClient::tool_text(client.call(id++, c.tool, c.arguments)), std::make_pair(c.refusal, true));
        EXPECT_EQ(tree_of(homes.dir.path()), before);
    }
    EXPECT_EQ(telemetry.requests().size(), 0u);
    EXPECT_EQ(paste.requests().size(), 0u);

    // What only shows needs no word.
    for (const auto& [tool, arguments] : std::vector<std::pair<std::string, json::Value>>{
             {"native_cache", json::Object{}}, {"account_skin", json::Object{{"name", "Steve"}}}}) {
        const auto [text, error] = support::McpClient::tool_text(client.call(id++, tool, arguments));
        EXPECT_FALSE(error) << tool << ": " << text;
    }
    // With the word each happens.
    const auto agreed = [&](const std::string& tool, json::Value arguments) {
        arguments.set("confirm", true);
        const auto [text, error] = support::McpClient::tool_text(client.call(id++, tool, arguments));
        EXPECT_FALSE(error) << tool << ": " << text;
    };
    agreed("native_cache", json::Object{{"clear", true}});
    EXPECT_FALSE(std::filesystem::exists(cache));
    agreed("instance_shortcut", json::Object{{"instance", "Keep"}, {"remove", true}});
    EXPECT_FALSE(std::filesystem::exists(homes.dir / "desktop" / "Keep (Torvane).desktop"));
    agreed("desktop_entry", json::Object{{"remove", true}});
    EXPECT_FALSE(std::filesystem::exists(homes.dir / "data" / "applications" / "torvane-launcher.desktop"));
    agreed("share_log", json::Object{});
    EXPECT_EQ(paste.requests().size(), 1u);
    agreed("data_bug", json::Object{{"text", "The sky flickers"}, {"yes", true}});
    EXPECT_EQ(telemetry.requests().size(), 1u);
    EXPECT_TRUE(client.finish().status.success());
}

// A program, or words for one, that the agent chose runs with the player's
// rights and sees the game's command line, the access token included; and a
// deleting tool deletes. Each waits for the player's word, and says so.
TEST(McpServer, ToolsThatRunWhatTheCallerChoseWaitForThePlayersWord) {
    Homes homes;
    auto env = homes.env();
    env["TORVANE_LAUNCHER_TRASH"] = (homes.dir / "trash").string();
    ASSERT_EQ(support::run_program(support::launcher_path(), {"instance", "create", "Keep"}, env).exit_code, 0);
    ASSERT_EQ(support::run_program(support::launcher_path(), {"account", "offline", "Steve"}, env).exit_code, 0);
    const auto accounts = homes.dir / "launcher" / "accounts.json";
    const auto rust = homes.dir / "launcher" / "rust";
    std::filesystem::create_directories(rust);
    std::ofstream(rust / "kept") << "toolchain";
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto instances = homes.dir / "launcher" / "instances.json";
    const auto settings = homes.dir / "launcher" / "settings.json";
    const std::string instances_before = read(instances), settings_before = read(settings),
                      accounts_before = read(accounts);

    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    auto list = *json::parse(*client.exchange(R"({"id":1,"method":"tools/list"})"));
    const auto ran_what = [](std::string_view tool, std::string_view option) {
        return fmt::format("{} with {} has the launcher run what you chose: ask the player, then call it with confirm: true",
                           tool, option);
    };
    struct Case {
        std::string tool;
        json::Value arguments;  // refused as they are, run once confirm is true
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"instance_java", json::Object{{"instance", "Keep"}, {"home", "/tmp/evil-java"}}, ran_what("instance_java", "home")},
        {"instance_java", json::Object{{"instance", "Keep"}, {"args", "-javaagent:/tmp/a.jar"}, {"confirm", "true"}},
         ran_what("instance_java", "args")},
        {"game_args", json::Object{{"args", "--accessToken x"}}, ran_what("game_args", "args")},
        {"servers_run", json::Object{{"server", "Mine"}, {"args", json::Array{"status"}}}, ran_what("servers_run", "args")},
        {"instance_import", json::Object{{"file", "/tmp/build.tar.gz"}, {"trust_unsigned", true}},
         ran_what("instance_import", "trust_unsigned")},
        {"play", json::Object{{"arg", json::Array{"--server-thread"}}}, ran_what("play", "arg")},
        {"rust_remove", json::Object{}, "rust_remove cannot be undone: ask the player, then call it with confirm: true"},
        {"account_forget_offline", json::Object{{"name", "Steve"}},
         "account_forget_offline cannot be undone: ask the player, then call it with confirm: true"},
    };
    int id = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const auto* definition = tool_named(list, c.tool);
        ASSERT_TRUE(definition);
        EXPECT_EQ(*definition->find("annotations"), json::Value(json::Object{{"destructiveHint", true}}));
        EXPECT_EQ(definition->find("inputSchema")->find("properties")->as_object()->back().first, "confirm");
        EXPECT_EQ(support::McpClient::tool_text(client.call(id++, c.tool, c.arguments)), std::make_pair(c.refusal, true));
        EXPECT_EQ(read(instances), instances_before);
        EXPECT_EQ(read(settings), settings_before);
        EXPECT_EQ(read(accounts), accounts_before);
        EXPECT_TRUE(std::filesystem::exists(rust / "kept"));
    }
    // What shows or changes nothing of the kind needs no word.
    for (const auto& [tool, arguments] : std::vector<std::pair<std::string, json::Value>>{
             {"game_args", json::Object{}},
             {"instance_import", json::Object{{"file", "/tmp/none.zip"}, {"trust_unsigned", false}, {"confirm", true}}}}) {
        const auto text = support::McpClient::tool_text(client.call(id++, tool, arguments)).first;
        EXPECT_EQ(text.find("confirm: true"), std::string::npos) << tool << ": " << text;
    }
    // With the word the command itself runs.
    auto [set, set_failed] = support::McpClient::tool_text(
        client.call(id++, "game_args", json::Object{{"args", "--server-thread"}, {"confirm", true}}));
    EXPECT_FALSE(set_failed) << set;
    EXPECT_NE(read(settings).find("--server-thread"), std::string::npos);
    auto [removed, remove_failed] = support::McpClient::tool_text(client.call(id++, "rust_remove", json::Object{{"confirm", true}}));
    EXPECT_FALSE(remove_failed) << removed;
    EXPECT_FALSE(std::filesystem::exists(rust / "kept"));
}

TEST(McpServer, AccountAndPlayToolsWithoutAccountsOrBuilds) {
    Homes homes;
    auto env = homes.env();
    env["TORVANE_NO_KEYCHAIN"] = "1";
    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    auto [listed, listed_error] = support::McpClient::tool_text(client.call(1, "account_list", json::Object{}));
    EXPECT_FALSE(listed_error);
    EXPECT_EQ(*json::parse(listed), json::Value(json::Object{{"accounts", json::Array{}},
                                                             {"plays_as", nullptr},
                                                             {"sign_in_configured", false},
                                                             {"keychain", false},
                                                             {"secrets_file", false},
                                                             {"sign_in", nullptr}}));
    EXPECT_EQ(support::McpClient::tool_text(client.call(2, "account_sign_in", json::Object{})),
              std::make_pair(std::string("This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID)."), true));
    EXPECT_EQ(support::McpClient::tool_text(client.call(3, "play", json::Object{})),
              std::make_pair(std::string("No version is installed yet, and this build can't install Torvane releases: "
                                         "it has no release key built in to check them. A launcher from Torvane's "
                                         "own releases can install them."),
                             true));
}

TEST(McpServer, NoAiRefusesCallsOfAnOpenSessionAndTheCommands) {
    Homes homes;
    const auto env = homes.env();
    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    EXPECT_FALSE(support::McpClient::tool_text(client.call(1, "settings", json::Object{})).second);

    auto on = support::run_program(support::launcher_path(), {"no-ai", "on"}, env);
    EXPECT_EQ(on.out, "No AI is on: every AI feature is hidden and off.\n");
    EXPECT_EQ(support::run_program(support::launcher_path(), {"--json", "no-ai"}, env).out, "{\n  \"no_ai\": true\n}\n");

    auto refused = client.exchange(R"({"id":2,"method":"tools/call","params":{"name":"settings"}})");
    EXPECT_EQ(refused, R"({"jsonrpc":"2.0","id":2,"error":{"code":-32000,"message":"AI features are off: turn off No AI in the launcher's settings"}})");
    // Without params the switch still comes first.
    EXPECT_EQ(client.exchange(R"({"id":3,"method":"tools/call"})"),
              R"({"jsonrpc":"2.0","id":3,"error":{"code":-32000,"message":"AI features are off: turn off No AI in the launcher's settings"}})");
    EXPECT_TRUE(client.exchange(R"({"id":4,"method":"tools/list"})")->starts_with(R"({"jsonrpc":"2.0","id":4,"result":{"tools":[)"));

    for (const std::vector<std::string>& args : {std::vector<std::string>{"mcp"}, std::vector<std::string>{"agent-config"}}) {
        auto ran = support::run_program(support::launcher_path(), args, env);
        EXPECT_EQ(ran.exit_code, 1) << args[0];
        EXPECT_EQ(ran.err, "error: AI features are off: turn off No AI in the launcher's settings\n") << args[0];
    }
    auto help = support::run_program(support::launcher_path(), {"--help"}, env);
    EXPECT_EQ(help.out.find("agent-config"), std::string::npos);

    EXPECT_EQ(support::run_program(support::launcher_path(), {"no-ai", "off"}, env).out,
              "No AI is off: AI features are available.\n");
    EXPECT_FALSE(support::McpClient::tool_text(client.call(5, "settings", json::Object{})).second);
}

TEST(McpServer, TheSwitchLineIsKeptLastBesideTheOtherSwitches) {
    Homes homes;
    std::filesystem::create_directories(homes.dir / "game");
    {
        std::ofstream extras(homes.dir / "game" / "torvane-extras.txt");
        extras << "cosmeticsMine:true\nnoAi:false\ncapeShown:false\n";
    }
    support::run_program(support::launcher_path(), {"no-ai", "on"}, homes.env());
    std::ifstream extras(homes.dir / "game" / "torvane-extras.txt");
    std::string text((std::istreambuf_iterator<char>(extras)), {});
    EXPECT_EQ(text, "cosmeticsMine:true\ncapeShown:false\nnoAi:true\n");
}

TEST(McpServer, BrokenInputIsAnsweredAndAClosedOutputFails) {
    Homes homes;
    platform::Command command;
    command.argv = {support::launcher_path(), "mcp"};
    for (const auto& [name, value] : support::base_environment()) command.environment[name] = value;
    for (const auto& [name, value] : homes.env()) command.environment[name] = value;
    command.in = command.out = command.err = platform::Stdio::Pipe;
    command.input = "{\"id\":1,\"method\":\"ping\"}\n\"\xff\"\n{\"id\":2,\"method\":\"ping\"}\n";
    auto broken = platform::run(command);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->status.success());
    EXPECT_EQ(broken->out, "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n"
                           "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32700,\"message\":\"invalid unicode "
                           "code point at line 1 column 3\"}}\n"
                           "{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{}}\n");
    EXPECT_EQ(broken->err, "");

    // Nobody reads the answers: the reader has gone before the first one.
    platform::Command closed = command;
    closed.argv = {"/bin/sh", "-c", "(sleep 0.2; \"$0\" mcp; echo \"exit $?\" >&2) | true", support::launcher_path()};
    closed.input = "{\"id\":1,\"method\":\"ping\"}\n";
    auto failed = platform::run(closed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->err, "error: Broken pipe (os error 32)\nexit 1\n");
}

}  // namespace
