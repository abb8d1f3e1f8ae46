// The panel's answers read into a status, and its calls against a fake panel.
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.hpp"
#include "servers/panel.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using servers::ServerStatus;

// The text must be valid JSON: value() throws on a failed parse, which fails the test.
ServerStatus status_of(std::string_view json) { return servers::parse_server_status(json::parse(json).value()); }

TEST(PanelStatus, FieldsOfTheWrongTypeCountAsMissing) {
    // An answer that is not an object reads as a stopped server and not as an error.
    EXPECT_EQ(status_of("[1]"), ServerStatus::stopped());
    // A negative count is as unusable as a phase that is a number, so both fields fall back to the
    // stopped values.
    EXPECT_EQ(status_of(R"({"phase": 3, "crashes": -1})"), ServerStatus::stopped());

    // Whole-number fields refuse 20.0 and 20.5, while fractional ones accept 20 and 3. One bad
    // field does not spoil its neighbours.
    auto full = status_of(R"({"phase": "running", "crashes": 2, "engine_uptime_seconds": 20.0,
        "sample": {"rss_bytes": 5, "cpu_percent": 3, "game": {"tps": 20, "mspt": {"average": 1.5},
        "max_players": 20.5, "paused": true, "players": [{"name": "Alex", "uuid": "u", "ping": 12}, 7,
        {"name": "Sam", "ping": -1}]}},
        "update": {"installed": "1", "last": "done"}})");
    EXPECT_EQ(full.phase, "running");
    EXPECT_EQ(full.crashes, 2u);
    EXPECT_FALSE(full.engine_uptime_seconds);
    EXPECT_EQ(full.tps, 20.0);
    EXPECT_EQ(full.mspt, 1.5);
    EXPECT_EQ(full.cpu_percent, 3.0);
    EXPECT_EQ(full.rss_bytes, 5u);
    EXPECT_FALSE(full.max_players);
    EXPECT_TRUE(full.paused);
    // The 7 in the list becomes a blank player instead of being dropped, so the number of players
    // stays right. A ping of -1 is read as none.
    EXPECT_EQ(full.players, (std::vector<servers::PanelPlayer>{{"Alex", "u", 12}, {"", "", std::nullopt},
                                                                {"Sam", "", std::nullopt}}));
    EXPECT_EQ(full.installed, "1");
    // "ok" was not sent, and a last update without it counts as a success.
    EXPECT_EQ(full.last, (std::pair<std::string, bool>{"done", true}));
    // Without "last" there is no result to show, whatever "ok" says.
    EXPECT_FALSE(status_of(R"({"update": {"ok": false}})").last);
    EXPECT_EQ(status_of(R"({"update": {"last": "x", "ok": false}})").last, (std::pair<std::string, bool>{"x", false}));
}

class Panel : public ::testing::Test {
protected:
    // This has to be declared before endpoint, which takes its port.
    support::FakeHttp panel;
    servers::PanelEndpoint endpoint{"127.0.0.1:" + std::to_string(panel.port()), "secret"};
};

TEST_F(Panel, CallsAndTheirFailures) {
    panel.route("GET", "/api/v1/logs", support::Reply{200, {}, R"({"lines": ["a", 1, "b"]})"});
    // The 1 is dropped because it is not text. The answer has no "next", so the position asked
    // for, 7, is kept and the next call can go on from it.
    EXPECT_EQ(servers::read_panel_logs(endpoint, 7), (servers::PanelLogs{{"a", "b"}, 7}));
    EXPECT_EQ(panel.requests().back().query, "since=7");
    EXPECT_EQ(panel.requests().back().header("Authorization"), "Bearer secret");
    EXPECT_FALSE(panel.requests().back().header("User-Agent"));
    panel.route("GET", "/api/v1/logs", support::Reply{200, {}, R"({"next": 9})"});
    // "lines" is required: an answer with just "next" is an error and not an empty log.
    EXPECT_FALSE(servers::read_panel_logs(endpoint, 7));

    panel.route("POST", "/api/v1/command", support::Reply{200, {}, "{}"});
    // An answer without any output is a success with no lines.
    EXPECT_EQ(servers::panel_send_command(endpoint, "gamerule pvp true").value(), std::vector<std::string>{});
    EXPECT_EQ(panel.requests().back().body, R"({"line":"gamerule pvp true"})");
    EXPECT_EQ(panel.requests().back().header("Content-Type"), "application/json");

    struct Case {
        int status;
        std::string body, error;
    };
    // An "error" text is passed on as it is, even when empty; a wrong type or a body that is not
    // JSON gives the fixed words. A 200 is not enough either: the link has to be there and must
    // not be a "javascript:" one.
    const std::vector<Case> cases = {
        {400, R"({"error": "x"})", "x"},
        {400, R"({"error": ""})", ""},
        {400, "no json", "the server refused"},
        {500, R"({"error": 5})", "the server refused"},
        {200, R"x({"url": "javascript:alert(1)"})x", "the panel gave no link"},
        {200, "{}", "the panel gave no link"},
        {200, "", "Failed to read JSON: EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& c : cases) {
        // Setting the route again replaces the last reply, so each case sees its own.
        panel.route("POST", "/api/v1/panel/login", support::Reply{c.status, {}, c.body});
        EXPECT_EQ(servers::panel_login_link(endpoint).error().message(), c.error) << c.body;
    }
    panel.route("POST", "/api/v1/panel/login", support::Reply{200, {}, R"({"url": "http://127.0.0.1/p?k=1"})"});
    EXPECT_EQ(servers::panel_login_link(endpoint).value(), "http://127.0.0.1/p?k=1");

    // The token never leaves this computer.
    const auto before = panel.requests().size();
    const auto port = std::to_string(panel.port());
    // Each address resembles a local one or carries something extra: a user part, a longer host
    // name, a path, a "#", a number above 255 or no port. The host must be local as a whole, not
    // merely begin that way.
    for (const std::string& address : {"example.com:" + port, "127.0.0.1@localhost:" + port, "127.0.0.1.nip.io:" + port,
                                      "127.0.0.1:" + port + "/x", "localhost:" + port + "#", "127.0.0.256:" + port,
                                      "[::1]x:" + port, std::string("127.0.0.1:")})
        EXPECT_FALSE(servers::panel_login_link({address, "secret"})) << address;
    // The count has not moved, so the refusals came before any request was sent.
    EXPECT_EQ(panel.requests().size(), before);
    // The same port and token work with a plain "localhost", so it was the form of the address
    // that was refused above.
    EXPECT_TRUE(servers::panel_login_link({"localhost:" + port, "secret"}));
}

TEST_F(Panel, StatusOfAServerFolder) {
    support::TempDir folder;
    // A folder without api.json has no panel to ask, which is read as stopped.
    EXPECT_EQ(servers::query_server_status(folder.path()), ServerStatus::stopped());
    fs::create_directories(folder / ".torvane");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the status call reads it.
    std::ofstream(folder / ".torvane/api.json") << R"({"address": ")" << endpoint.address << R"(", "token": "secret"})";
    panel.route("GET", "/api/v1/status", support::Reply{200, {}, R"({"phase": "starting"})"});
    EXPECT_EQ(servers::query_server_status(folder.path()).phase, "starting");
    std::ofstream(folder / ".torvane/api.json") << R"({"address": ")" << endpoint.address << R"(", "token": 1})";
    // The fake panel would still answer "starting". The token is a number, so the file is not used
    // and the panel's answer does not count.
    EXPECT_EQ(servers::query_server_status(folder.path()).phase, "stopped");
}

}  // namespace
