// The runner's output rules across every command that does its work, run as
// the built program with nothing reachable but a fake Modrinth: with --json
// standard output holds one pretty JSON value and a line feed (`mods check`
// one compact line, `completions` its script); a failure is one
// "error:" line on standard error, exit 1, and nothing on standard output.

#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;
using cli_test::Ran;

namespace {

enum class Shows { PrettyJson, CompactJson, Text, Fails };

struct Case {
    std::vector<std::string> args;
    Shows shows;
    std::string text;  // Text: how standard output starts; Fails: the message, empty when it names a network fault
};

class RunnerOutput : public ::testing::Test {
protected:
    cli_test::TempDir dir;
    fs::path base = fs::canonical(dir.path());
    // One Java mod, "glass", whose jar the program checks.
    support::FakeHttp modrinth;
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"XDG_DATA_HOME", (base / "data").string()},
        {"XDG_CONFIG_HOME", (base / "config").string()},
        {"TORVANE_HOME", (base / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (base / "launcher").string()},
        {"TORVANE_NO_KEYCHAIN", "1"},
        // Every other web service answers from a closed port: nothing leaves the machine.
        {"TORVANE_ENDPOINT_OVERRIDES", support::write_endpoint_overrides(base, {{"https://api.modrinth.com/", modrinth.url("/")},
                                                                                {"https://cdn.modrinth.com/", modrinth.url("/cdn/")},
                                                                                {"https://", "http://127.0.0.1:1/"},
                                                                                {"http://", "http://127.0.0.1:1/"}})
                                           .string()},
        {"TORVANE_MOD_INDEX", (base / "index.json").string()},
    };

    void SetUp() override {
        std::ofstream(base / "index.json") << R"({"schema": 1, "projects": [], "revoked": []})";
        // A hosted server to forget, a resource pack and a Java modpack to import.
        fs::create_directories(base / "launcher/servers/den");
        std::ofstream(base / "launcher/servers.json")
            << R"([{"name": "Den", "dir": ")" << (base / "launcher/servers/den").string() << R"("}])";
        std::ofstream(base / "Stone.zip", std::ios::binary)
            << support::write_zip({{"pack.mcmeta", R"({"pack": {"pack_format": 34, "description": "Stone"}})"}});
        std::ofstream(base / "Fab.mrpack", std::ios::binary) << support::write_zip(
            {{"modrinth.index.json", R"({"dependencies": {"minecraft": "1.20.1", "fabric-loader": "0.15.7"}})"}});
        // A jar the program's own check reads.
        const std::string jar = support::write_zip({{"fabric.mod.json", R"({"id": "glass", "version": "1.4.2"})"},
                                                    {"assets/glass/models/item/glass.json", R"({"parent": "item/generated"})"}});
        modrinth.route("GET", "/v2/project/glass",
                       support::Reply{.body = R"({"id": "glass", "slug": "glass", "title": "Glass", "project_type": "mod",
                                                  "game_versions": ["1.21.1"], "loaders": ["fabric"]})"});
        modrinth.route("GET", "/v2/project/glass/version",
                       support::Reply{.body = fmt::format(
                                          R"([{{"id": "g1", "version_number": "1.4.2", "date_published": "2026-01-01T00:00:00Z",
                                                "game_versions": ["1.21.1"], "loaders": ["fabric"], "dependencies": [],
                                                "files": [{{"url": "https://cdn.modrinth.com/data/glass.jar",
                                                            "filename": "glass.jar", "primary": true, "size": {},
                                                            "hashes": {{"sha512": "{}"}}}}]}}])",
                                          jar.size(), platform::digest::hex_of(platform::digest::Algorithm::sha512, jar))});
        modrinth.route("GET", "/cdn/data/glass.jar", support::Reply{.body = jar});
    }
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
        {{"--json", "data"}, Shows::PrettyJson, {}},
        {{"--json", "mods", "check", "glass", "--everything"}, Shows::CompactJson, {}},
        // The script is the result.
        {{"--json", "completions", "zsh"}, Shows::Text, "#compdef torvane-launcher\n"},
        {{"--json", "desktop-entry"}, Shows::PrettyJson, {}},
        {{"--json", "servers", "forget", "Den"}, Shows::PrettyJson, {}},
        {{"--json", "servers", "list"}, Shows::Text, "[]\n"},  // Den is forgotten
        {{"--json", "settings", "keep-versions", "0"}, Shows::Fails, "0: say a number from 1, or default"},
        {{"settings", "language"}, Shows::Fails, "settings KEY VALUE: the value is missing"},
        {{"--json", "instance", "rename", "Nope", "Other"}, Shows::Fails,
         "No instance Nope: torvane-launcher instance list shows them"},
        {{"--json", "remove", "1.21.4"}, Shows::Fails, "1.21.4 is not installed."},
        {{"--json", "play"}, Shows::Fails,
         "No version is installed yet, and this build can't install Torvane releases: it has no release key built "
         "in to check them. A launcher from Torvane's own releases can install them."},
        {{"--json", "import-build", "x"}, Shows::Fails,
         "An imported build is unsigned: Torvane can't check where it came from. If you trust it, pass "
         "--trust-unsigned."},
        {{"--json", "servers", "forget", "x"}, Shows::Fails, "No server called x: `torvane-launcher servers` lists them"},
        {{"--json", "versions"}, Shows::Fails, {}},
        {{"--json", "install", "1.21.4"}, Shows::Fails, {}},
        {{"--json", "notes"}, Shows::Fails, {}},
        {{"--json", "mods", "search", "stone"}, Shows::Fails, {}},
        {{"--json", "mods", "check", "sodium"}, Shows::Fails, {}},  // Modrinth has no such project
        {{"--json", "logs"}, Shows::Fails, {}},  // no latest.log
        {{"update"}, Shows::Fails, {}},          // no GitHub
        {{"--json", "modpack", "port", "x"}, Shows::Fails, "x is not an imported pack"},
        // With nothing imported the JSON listing is an empty array.
        {{"--json", "modpack", "list"}, Shows::PrettyJson, {}},
        {{"--json", "instance", "import", (base / "Stone.zip").string()}, Shows::PrettyJson, {}},
        {{"--json", "instance", "import", (base / "Fab.mrpack").string()}, Shows::PrettyJson, {}},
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
            case Shows::CompactJson: {
                EXPECT_EQ(ran.exit_code, 0) << ran.err;
                // One line: the value, then its line feed.
                ASSERT_EQ(ran.out.find('\n'), ran.out.size() - 1) << ran.out;
                auto value = json::parse(ran.out);
                ASSERT_TRUE(value && value->is_object()) << ran.out;
                EXPECT_EQ(value->as_object()->back().first, "label") << ran.out;
                EXPECT_EQ(*value->find("version")->as_string(), "1.4.2") << ran.out;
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
