// `logs`, `share-log` and `unshare-log` through the built launcher; the paste
// service is a fake on 127.0.0.1 named by TORVANE_LAUNCHER_PASTE_URL.
#include <gtest/gtest.h>

#include <filesystem>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "platform/files.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

struct GameLogFixture : ::testing::Test {
    cli_test::TempDir dir;
    support::FakeHttp paste;
    fs::path game = dir / "game";
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"USER", "tester"},
                                           {"TORVANE_HOME", game.string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_PASTE_URL", paste.url("/1")}};

    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
    void write(const fs::path& path, std::string_view text) const {
        fs::create_directories(path.parent_path());
        platform::write_atomically(path, text).value();
    }
};

TEST_F(GameLogFixture, LogsReadsTheEndOfTheLogOrTheNewestCrashReport) {
    Ran before = run({"logs"});
    EXPECT_EQ(before.exit_code, 1);
    // Which log it reads is said, since an instance of its own writes another.
    const std::string which =
        "the game folder's log; an instance of its own writes logs/latest.log in its folder";
    EXPECT_EQ(before.err, "error: " + (game / "logs" / "latest.log").string() +
                              ": No such file or directory (os error 2). logs reads " + which + ".\n");

    std::string log;
    for (int i = 1; i <= 150; ++i) log += "line " + std::to_string(i) + "\r\n";
    log += "bad \xff byte";  // no final line feed
    write(game / "logs" / "latest.log", log);
    Ran hundred = run({"logs"});
    ASSERT_EQ(hundred.exit_code, 0) << hundred.err;
    EXPECT_EQ(hundred.err, (game / "logs" / "latest.log").string() + ": " + which + "\n");
    EXPECT_TRUE(hundred.out.starts_with("line 52\nline 53\n")) << hundred.out.substr(0, 40);
    EXPECT_TRUE(hundred.out.ends_with("line 150\nbad \xef\xbf\xbd byte\n"));
    EXPECT_EQ(std::count(hundred.out.begin(), hundred.out.end(), '\n'), 100);
    EXPECT_EQ(run({"logs", "--lines", "0"}).out, "bad \xef\xbf\xbd byte\n");
    EXPECT_EQ(run({"logs", "--lines", "2"}).out, "line 150\nbad \xef\xbf\xbd byte\n");

    const auto reports = game / "crash-reports";
    Ran none = run({"logs", "--crash"});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.err, "error: No crash report in " + reports.string() + ".\n");
    write(reports / "crash-2026-01-01_10.00.00-client.txt", "old crash");
    write(reports / "crash-2026-02-01_10.00.00-client.txt", "new crash\r\nwhole");
    EXPECT_EQ(run({"logs", "--crash", "--lines", "1"}).out, "new crash\r\nwhole");  // whole, as written
    Ran json = run({"--json", "logs", "--crash"});
    EXPECT_EQ(json.out, "{\n  \"path\": \"" + (reports / "crash-2026-02-01_10.00.00-client.txt").string() +
                            "\",\n  \"text\": \"new crash\\r\\nwhole\"\n}\n");
    fs::create_directories(reports / "zz-folder");  // sorts last: taken as the newest
    Ran folder = run({"logs", "--crash"});
    EXPECT_EQ(folder.exit_code, 1);
    EXPECT_TRUE(folder.err.starts_with("error: " + (reports / "zz-folder").string() + ": ")) << folder.err;
}

TEST_F(GameLogFixture, ShareLogUploadsTheScrubbedLogAndUnshareLogDeletesIt) {
    write(dir / "launcher" / "accounts.json", R"({"accounts": [], "selected": null, "offline": ["Alexander"]})");
    write(game / "torvane-player.txt", "other: x\r\n  name: Alex  \r\n");
    write(game / "logs" / "latest.log", "Alexander met alex_b and ALEX.\nSaved to " + (dir / "game").string() +
                                            "\ntester left; testers stay\n");
    paste.route("POST", "/1/log",
                support::Reply{.body = R"({"success": true, "id": "abc", "url": "https://paste.example/abc",
                                            "token": "t:o:k"})"});
    Ran shared = run({"share-log"});
    ASSERT_EQ(shared.exit_code, 0) << shared.err;
    EXPECT_EQ(shared.out, "https://paste.example/abc\nDelete it: torvane-launcher unshare-log abc:t:o:k\n");
    ASSERT_EQ(paste.requests().size(), 1u);
    const auto upload = paste.requests()[0];
    EXPECT_EQ(upload.header("Content-Type"), "application/json");
    auto body = json::parse(upload.body).value();
    EXPECT_EQ(*body.find("source")->as_string(), "Torvane launcher");
    EXPECT_EQ(*body.find("content")->as_string(), "<private> met alex_b and <private>.\nSaved to ~/game\n<user> left; testers stay\n");
    EXPECT_EQ(upload.header("User-Agent").value_or(""), "");  // a plain client, not the launcher's agent

    Ran json = run({"--json", "share-log", "--instance", "torvane"});
    EXPECT_EQ(json.out, "{\n  \"url\": \"https://paste.example/abc\",\n  \"delete\": \"abc:t:o:k\"\n}\n") << json.err;

    paste.route("DELETE", "/1/log/abc", support::Reply{.body = "ignored"});
    Ran deleted = run({"--json", "unshare-log", "abc:t:o:k"});
    ASSERT_EQ(deleted.exit_code, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "{\n  \"deleted\": \"abc\"\n}\n");
    EXPECT_EQ(paste.requests().back().header("Authorization"), "Bearer t:o:k");
}

// Every secret a game or launcher prints, planted in the log, and looked for
// in the bytes that reached the paste service.
TEST_F(GameLogFixture, ShareLogSendsNoSignInSecretAndNoAccountName) {
    const std::string uuid = "0f3c5e2a-9b8d-4c71-a6e5-3d2b1f0e9c8a", bare_uuid = "0f3c5e2a9b8d4c71a6e53d2b1f0e9c8a";
    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJ4dWlkIjoiMjUzNTQifQ.Q2hlY2tzdW0tc2lnbmVkLWJ5LXhib3g";
    const std::string xuid = "2535405290123456", listed_token = "opaqueAccessToken_7f3e";
    const std::string bearer = "mF_9.B5f-4.1JqM-wQx7/Zz+pl==", github = "ghp_R4nd0mGitHubToken";
    env["TORVANE_GITHUB_TOKEN"] = github;
    write(dir / "launcher" / "accounts.json",
          R"({"accounts": [{"uuid": ")" + uuid + R"(", "name": "Ingrid_MS"}], "selected": null, "offline": []})");
    const std::string log = "[main/INFO]: Setting user: Ingrid_MS\n"
                            "[main/INFO]: (Session ID is token:" + jwt + ":" + bare_uuid + ")\n"
                            "Command: java -cp x --username Ingrid_MS --uuid " + bare_uuid + " --accessToken " + jwt +
                            " --xuid " + xuid + " --userType msa\n"
                            "Launching with arguments [--uuid, " + uuid + ", --accessToken, " + listed_token +
                            ", --xuid=" + xuid + "]\n"
                            "Authorization: Bearer " + bearer + "\n"
                            "Saved " + jwt + " in a header\n"
                            "[mods] fetching https://api.github.com/x?access=" + github + "&page=2\n"
                            "the bearer of news keeps --uuids and a token: kept\n";
    write(game / "logs" / "latest.log", log);
    paste.route("POST", "/1/log", support::Reply{.body = R"({"success": true, "id": "a", "url": "u", "token": "t"})"});
    Ran shared = run({"share-log"});
    ASSERT_EQ(shared.exit_code, 0) << shared.err;
    ASSERT_EQ(paste.requests().size(), 1u);
    const std::string sent = paste.requests()[0].body;
    for (const std::string& secret : {uuid, bare_uuid, jwt, std::string("eyJhbGciOiJIUzI1NiJ9"),
                                      std::string("Q2hlY2tzdW0tc2lnbmVkLWJ5LXhib3g"), xuid, listed_token, bearer,
                                      std::string("mF_9.B5f"), std::string("Ingrid_MS"), github})
        EXPECT_EQ(sent.find(secret), std::string::npos) << secret << "\n" << sent;
    const auto content = *json::parse(sent).value().find("content")->as_string();
    EXPECT_NE(content.find("(Session ID is token:<token>)"), std::string::npos) << content;
    EXPECT_NE(content.find("--uuid <uuid> --accessToken <token> --xuid <xuid> --userType msa"), std::string::npos);
    EXPECT_NE(content.find("[--uuid, <uuid>, --accessToken, <token>, --xuid=<xuid>]"), std::string::npos);
    EXPECT_NE(content.find("Authorization: Bearer <token>\nSaved <token> in a header\n"), std::string::npos);
    EXPECT_NE(content.find("?access=<token>&page=2\n"), std::string::npos);
    EXPECT_NE(content.find("the bearer of news keeps --uuids and a token: kept\n"), std::string::npos);  // prose stays
}

TEST_F(GameLogFixture, RefusalsOfThePasteServiceAndOfTheCode) {
    struct Case {
        std::vector<std::string> args;
        support::Reply reply;
        std::string err;
        std::size_t requests;
    };
    write(game / "logs" / "latest.log", "a log\n");
    const Case cases[] = {
        {{"unshare-log", "nocolon"}, {}, "error: Give the \"<id>:<token>\" share-log printed.\n", 0},
        {{"share-log"}, {.body = R"({"success": false})"}, "error: mclo.gs didn't take the log: no reason given\n", 1},
        {{"share-log"}, {.body = R"({"success": false, "error": "too big"})"}, "error: mclo.gs didn't take the log: too big\n", 1},
        {{"share-log"}, {.body = R"({"success": true, "id": "a", "url": "u"})"},
         "error: mclo.gs didn't take the log: no reason given\n", 1},
        {{"share-log"}, {.body = "not json"}, "error: mclo.gs answered something unexpected: ", 1},
        {{"share-log"}, {.status = 503}, "error: mclo.gs didn't take the log: HTTP status 503\n", 1},
        {{"share-log"}, {.generated_size = 2u << 20},
         "error: mclo.gs answered something unexpected: 127.0.0.1 answered with more than 1 MiB\n", 1},
        {{"unshare-log", ":tok"}, {.status = 404}, "error: mclo.gs didn't delete it: HTTP status 404\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        paste.clear_log();
        paste.route("POST", "/1/log", c.reply);
        paste.route("DELETE", "/1/log/", c.reply);
        Ran ran = run(c.args);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_TRUE(ran.err.starts_with(c.err)) << ran.err;
        EXPECT_EQ(paste.requests().size(), c.requests);
    }
    fs::remove(game / "logs" / "latest.log");
    paste.clear_log();
    Ran missing = run({"share-log"});
    EXPECT_EQ(missing.err,
              "error: " + (game / "logs" / "latest.log").string() + ": No such file or directory (os error 2)\n");
    EXPECT_EQ(paste.requests().size(), 0u);
}

}  // namespace
