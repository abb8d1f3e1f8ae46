// Every way a text leaves the machine or reaches an agent, driven through the
// built launcher: a game's crash sent by `data send`, a bug report's log,
// `share-log`, and over `mcp` the game's log, a dedicated server's console
// (its start, a command's answer, its log, its stop) and `servers run`. Each
// carries the same planted secrets, and none of them may come out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/mcp_client.hpp"
#include "support/planted_secrets.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace {
namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// The dedicated server the `server` tool starts: it prints the planted text
// as it starts and again for "leak".
constexpr std::string_view stand_in_server = R"(#!/bin/sh
cat "$0.planted"
while IFS= read -r line; do
  case "$line" in
    stop) echo "Stopping"; exit 0 ;;
    leak) cat "$0.planted" ;;
  esac
done
)";

struct Machine {
    support::TempDir dir;
    // HOME is a link: the game and the tools it runs print the real path.
    fs::path real_home = dir / "vault" / "store";
    fs::path home = dir / "kim-home";
    fs::path game = dir / "game";
    fs::path launcher = dir / "launcher";
    fs::path build = launcher / "versions" / "v1";
    support::FakeHttp telemetry, paste;
    support::Scripted torvane_server{dir / "script"};
    std::vector<support::Planted> planted = support::planted_secrets(home, real_home);
    std::string text = support::planted_text(planted);

    Machine() {
        fs::create_directories(real_home);
        fs::create_directory_symlink(real_home, home);
        telemetry.route("POST", "/v1/batch", support::Reply{.status = 200});
        paste.route("POST", "/1/log", support::Reply{.body = R"({"success": true, "id": "abc", "url": "https://p.example/abc", "token": "t"})"});
        put(game / "logs" / "latest.log", text);
        // One release whose client is the console stand-in and whose server
        // program answers `status` with the planted text.
        torvane_server.install_as(build / "torvane-server");
        put(build / "torvane-client", stand_in_server);
        fs::permissions(build / "torvane-client", fs::perms::owner_all);
        put(build.string() + "/torvane-client.planted", text);
        put(build / "research-lock.json", "{}");
        put(build / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        put(build / ".installed");
        put(build / "lib/engine.so", "E");
        torvane_server.answer(R"({
            "init": {"write": {"server.toml": "[world]\ngame_mode = \"survival\"\n"}},
            "config": {"stdout": "{\"server\": {\"port\": 25565}, \"panel\": {\"bind\": \"127.0.0.1:8130\"}}"},
            "status": {"stdout": )" + json_text(text) + "}}");
    }
    static std::string json_text(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out.push_back('\\');
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out.push_back(c);
        }
        return out + "\"";
    }
    std::map<std::string, std::string> env() const {
        return {{"HOME", home.string()},
                {"USER", "tester"},
                {"TORVANE_HOME", game.string()},
                {"TORVANE_LAUNCHER_HOME", launcher.string()},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_TEST_LOOPBACK", "1"},
                {"TORVANE_TELEMETRY_URL", telemetry.url()},
                {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/1")},
                {"SCRIPTED_PROGRAM", torvane_server.variable()},
                {"TORVANE_TEST_MCP_WAITS", R"({"server_start":300,"server_reply":300,"stop_grace":2000,"poll":20})"},
                {"PATH", "/usr/bin:/bin"}};
    }
    support::Ran run(const std::vector<std::string>& args) const {
        return support::run_program(support::launcher_path(), args, env());
    }
};

TEST(LeavingSecrets, NoWayOutCarriesAPlantedSecret) {
    Machine m;
    std::vector<std::pair<std::string, std::string>> left;  // each way out and what came out of it

    ASSERT_EQ(m.run({"data", "allow", "crashes", "bugs"}).exit_code, 0);
    const auto now = telemetry::now_seconds();
    telemetry::Crash crash;
    crash.error = crash.stack = m.text;
    crash.thread = "Render thread";
    crash.details = {{"Graphics", m.text}};
    ASSERT_TRUE(telemetry::queue_item(m.game, {telemetry::telemetry_day(now), telemetry::Source::Game, "v1", crash}, now).value());
    const auto shown = m.run({"data", "show"});
    left.emplace_back("data show", shown.out);
    ASSERT_EQ(m.run({"data", "send"}).exit_code, 0);
    const auto bug = m.run({"data", "bug", "It broke", "--log", "--yes"});
    ASSERT_EQ(bug.exit_code, 0) << bug.err;
    left.emplace_back("data bug's preview", bug.out);
    const auto shared = m.run({"share-log"});
    ASSERT_EQ(shared.exit_code, 0) << shared.err;
    const auto sent = m.telemetry.requests();
    ASSERT_EQ(sent.size(), 2u);
    left.emplace_back("a game's crash through data send", support::unzstd(sent[0].body));
    left.emplace_back("data bug --log", support::unzstd(sent[1].body));
    ASSERT_EQ(m.paste.requests().size(), 1u);
    left.emplace_back("share-log",
                      std::string(json::parse(m.paste.requests()[0].body).value().find("content")->as_string()->view()));
    const auto made = m.run({"servers", "create", "--accept-eula", "--version", "v1"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    // A pack played through its command tool: the game's console comes back as the tool's answer.
    put(m.game / "torvane-packs" / "evp" / "pack.json", R"({"id": "evp", "name": "Evp", "version": "1", "sha256": "", "mods": []})");
    ASSERT_EQ(m.run({"account", "offline", "Ravel"}).exit_code, 0);

    support::McpClient client(support::launcher_path(), {"mcp"}, m.env());
    int id = 1;
    const auto agent_reads = [&](const std::string& way, const std::string& tool, const json::Value& arguments) {
        auto [text, error] = support::McpClient::tool_text(client.call(id++, tool, arguments));
        EXPECT_FALSE(error) << way << ": " << text;
        left.emplace_back(way, text);
    };
    agent_reads("mcp logs", "logs", json::Object{});
    agent_reads("mcp modpack_play", "modpack_play", json::Object{{"pack", "evp"}});
    agent_reads("mcp server's start", "server",
                json::Object{{"dir", (m.dir / "srv").string()}, {"accept_eula", true}, {"confirm", true}});
    agent_reads("mcp server_command", "server_command", json::Object{{"command", "leak"}});
    agent_reads("mcp server_log", "server_log", json::Object{});
    agent_reads("mcp server_stop", "server_stop", json::Object{});
    agent_reads("mcp servers_run", "servers_run",
                json::Object{{"server", "My server"}, {"args", json::Array{"status"}}, {"confirm", true}});
    EXPECT_TRUE(client.finish().status.success());

    for (const auto& [way, text] : left) {
        SCOPED_TRACE(way);
        // Each way out carried the text at all: the secrets were there to leak.
        EXPECT_NE(text.find("[main/INFO]"), std::string::npos) << text;
        EXPECT_EQ(support::leaked_forms(text, m.planted), std::vector<std::string>{}) << text;
    }
}

}  // namespace
