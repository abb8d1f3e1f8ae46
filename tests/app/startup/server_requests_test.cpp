// The background jobs' requests of the servers page, the sharing panel, the
// GitHub install and the home page's lists: each record writes the very
// object its job has always been sent (the tests and the scripted program
// that start these jobs by name keep working), the job reads that object
// back whole, and a field of the wrong type is refused (the job then fails
// with its failure message) rather than read as empty.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "instances/manage.hpp"
#include "shell_messages/home_requests.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/server_requests.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;

// The request as the window writes it, and as the job reads it back.
template <class R>
void writes(const R& request, std::string_view expected) {
    // The texts are compared character for character, so the order of the keys counts, and so does
    // whether an unset field is left out.
    EXPECT_EQ(json::to_string(request), expected) << R::job;
    const auto sent = json::parse(expected);
    ASSERT_TRUE(sent) << R::job;
    // The reading starts from the expected text, not from what the writer just produced, so a
    // mistake made the same way in writer and reader still shows against the literal.
    const auto read = json::from_value<R>(json::Value(*sent));
    ASSERT_TRUE(read) << R::job << ": " << read.error().text();
    // Writing the read request out again compares every written field without needing an equality
    // operator on each request type. A field the reader dropped would come back as its default or
    // go missing from the text.
    EXPECT_EQ(json::to_string(*read), expected) << R::job << " reads back";
}

// R stands in no parameter, so it can't be deduced and the caller has to name it, as in
// refuses<sm::ServerStart>(...).
template <class R>
void refuses(std::string_view request) {
    const auto sent = json::parse(request);
    // A typing slip in the test's own JSON must stop here: text that doesn't parse would otherwise
    // pass for a refused request.
    ASSERT_TRUE(sent) << request;
    EXPECT_FALSE(json::from_value<R>(json::Value(*sent))) << R::job << " read " << request;
}

TEST(ServerRequests, EachRequestWritesTheObjectItsJobReads) {
    writes(sm::ServerStart{"/s"}, R"({"folder":"/s"})");
    // The arguments go as a list even when there is just one; the refusal test below sends the
    // bare string "stop" in its place.
    writes(sm::ServerAction{"/s", {"stop"}}, R"({"folder":"/s","args":["stop"]})");
    writes(sm::ServerCommand{"/s", "list"}, R"({"folder":"/s","command":"list"})");
    // An unset version leaves its key out altogether, rather than writing null or an empty string;
    // the next line is the same request with the key present.
    writes(sm::ServerAdd{"/s", "Valley", std::nullopt}, R"({"folder":"/s","name":"Valley"})");
    writes(sm::ServerAdd{"/s", "Valley", "v1"}, R"({"folder":"/s","name":"Valley","version":"v1"})");
    writes(sm::ServerDelete{"/s"}, R"({"folder":"/s"})");
    writes(sm::ServerPanel{"/s"}, R"({"folder":"/s"})");
    writes(sm::ServerPvp{"/s"}, R"({"folder":"/s"})");
    writes(sm::ServerUpdateCheck{"/s"}, R"({"folder":"/s"})");
    // Only the name and the players are given here, so the rest of the text pins the defaults:
    // survival, normal, 10 players, whitelist and online mode on, and the EULA not accepted.
    writes(sm::ServerCreate{.name = "Valley", .players = {"Alex"}},
           R"({"name":"Valley","seed":"","players":["Alex"],"game_mode":"survival","difficulty":"normal",)"
           R"("max_players":10,"whitelist":true,"online_mode":true,"accept_eula":false})");
    // An empty player list is still written, as [], while world and version appear only when set,
    // and then after accept_eula.
    writes(sm::ServerCreate{.name = "V", .max_players = 2, .world = "/w", .version = "v1"},
           R"({"name":"V","seed":"","players":[],"game_mode":"survival","difficulty":"normal","max_players":2,)"
           R"("whitelist":true,"online_mode":true,"accept_eula":false,"world":"/w","version":"v1"})");
    writes(sm::ServerGameFiles{"v1"}, R"({"version":"v1"})");
    writes(sm::ServerDetailsAsk{"/s", "Valley"}, R"({"folder":"/s","id":"Valley"})");
    // Each setting is an object with a key and a value, so a name with a dot such as server.port
    // travels as plain text, and the port 25570 is a string here, not a number.
    writes(sm::ServerSaveSettings{"/s", {{"server.port", "25570"}}},
           R"({"folder":"/s","settings":[{"key":"server.port","value":"25570"}]})");
    writes(sm::ServerStatus{"Valley", "/s", 1200}, R"({"id":"Valley","folder":"/s","since":1200})");
    writes(sm::ServerStatuses{{{"a", "/a"}, {"b", "/b"}}},
           R"({"servers":[{"id":"a","folder":"/a"},{"id":"b","folder":"/b"}]})");

    writes(sm::TailscaleCheck{true}, R"({"read_token":true})");
    writes(sm::TailscaleRefresh{"d1", std::nullopt, std::nullopt}, R"({"device":"d1"})");
    writes(sm::TailscaleRefresh{"d1", "100.64.0.1", 25565}, R"({"device":"d1","address":"100.64.0.1","port":25565})");
    // An empty email isn't an unset one: it is written as "", where the unset address and port of
    // the refresh above have no key at all.
    writes(sm::TailscaleInvite{"d1", ""}, R"({"device":"d1","email":""})");
    writes(sm::TailscaleWithdraw{"i1"}, R"({"invite":"i1"})");
    writes(sm::TailscaleAccessChange{"100.64.0.1", 25565, false}, R"({"address":"100.64.0.1","port":25565,"limit":false})");
    // The policy is a parsed JSON value and is nested as an object, not as quoted text. The etag's
    // quotes belong to its value, so they must come through escaped and be read back.
    writes(sm::TailscaleAccessChange{"100.64.0.1", 25565, true, *json::parse(R"({"acls":[]})"), "\"e1\""},
           R"({"address":"100.64.0.1","port":25565,"limit":true,"policy":{"acls":[]},"etag":"\"e1\""})");
    writes(sm::TailscaleTokenSave{"tskey-api-x"}, R"({"token":"tskey-api-x"})");
    // A request without fields is still an object, so the job has something to parse.
    writes(sm::TailscaleTokenForget{}, "{}");

    writes(sm::GithubAsk{"owner/repo", std::nullopt, std::nullopt}, R"({"text":"owner/repo"})");
    writes(sm::GithubAsk{"", "ore", "s"}, R"({"text":"","mod_id":"ore","instance":"s"})");
    const sm::GithubRepo repo{"o", "r", "c", std::nullopt, std::nullopt, std::nullopt, "o/r @ c", "https://t"};
    // The repository's own text is taken from its writer, so the two install lines below pin how
    // it is nested and that it reads back, not the spelling of its keys.
    const std::string repo_json = json::to_string(repo);
    // The all flag is written only when true: the next line passes false and expects no key,
    // unlike limit above, which is written either way.
    writes(sm::GithubInstall{repo, "s", std::nullopt, true}, R"({"repo":)" + repo_json + R"(,"instance":"s","all":true})");
    writes(sm::GithubInstall{repo, std::nullopt, "ore", false}, R"({"repo":)" + repo_json + R"(,"mod_id":"ore"})");

    writes(sm::ServerPing{"play.example:25565"}, R"({"address":"play.example:25565"})");
    writes(sm::ShareLog{std::nullopt, "/g"}, R"({"folder":"/g"})");
    // The C++ string holds a real line break; inside the raw literal the same two characters are
    // JSON's escape for it.
    writes(sm::ShareLog{"line\n", "/g"}, R"({"text":"line\n","folder":"/g"})");
    writes(sm::UnshareLog{"abc", "t0"}, R"({"id":"abc","token":"t0"})");
    writes(sm::SwitchContent{"s", "ore"}, R"({"instance":"s","project":"ore"})");
    writes(sm::ReadInstanceMods{"s", 3}, R"({"instance":"s","generation":3})");
    writes(sm::WorldAction{"s", "New World", 2}, R"({"instance":"s","world":"New World","action":2})");
}

// Where the jobs read a field leniently before, a wrong type read as empty or
// off: a switch's project sent as a number named none, an action sent "2" backed up.
TEST(ServerRequests, AFieldOfTheWrongTypeIsRefused) {
    refuses<sm::ServerStart>(R"({"folder":5})");
    refuses<sm::ServerAction>(R"({"folder":"/s","args":"stop"})");
    refuses<sm::ServerCreate>(R"({"name":"V","max_players":"ten"})");
    refuses<sm::ServerSaveSettings>(R"({"folder":"/s","settings":[{"key":"motd","value":1}]})");
    // The type is right here, but a negative since is refused too.
    refuses<sm::ServerStatus>(R"({"id":"a","folder":"/a","since":-1})");
    // 70000 is a number but lies above 65535, the highest port, so it must be refused rather than
    // wrapped to 4464.
    refuses<sm::TailscaleRefresh>(R"({"device":"d1","port":70000})");
    refuses<sm::TailscaleAccessChange>(R"({"address":"a","port":1,"limit":"no"})");
    refuses<sm::GithubInstall>(R"({"repo":"owner/repo"})");
    // A null doesn't count as an empty address.
    refuses<sm::ServerPing>(R"({"address":null})");
    // The text may be left out of this request, but once its key is there a wrong type fails the
    // reading instead of counting as unset.
    refuses<sm::ShareLog>(R"({"text":["a"],"folder":"/g"})");
    refuses<sm::SwitchContent>(R"({"instance":"s","project":5})");
    refuses<sm::ReadInstanceMods>(R"({"instance":"s","generation":"3"})");
    refuses<sm::WorldAction>(R"({"instance":"s","world":"w","action":"2"})");
}

// The job behind a refused request still ends the window's busy state, and
// does nothing: a world action sent as text once backed the world up.
TEST(ServerRequests, ARefusedWorldActionTouchesNoWorld) {
    support::TempDir home;
    // The trash is moved into the temporary folder, so the world trashed at the end never reaches
    // the trash of whoever runs the test.
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}};
    std::filesystem::create_directories(home / "trash");
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    // The game root comes first here, while the folders above take the launcher root first; the
    // world path below relies on the instance landing under the game root.
    ASSERT_TRUE(instances::create_instance({home / "game", home / "launcher"}, "Pack", std::nullopt));
    // The instance created as "Pack" has the folder "pack", which is also what the requests name
    // it by.
    const auto world = home / "game" / "instances" / "pack" / "saves" / "W";
    std::filesystem::create_directories(world);
    // The unnamed stream closes at the end of this statement, so the file is on disk before any
    // job looks at the world.
    std::ofstream(world / "level.dat") << "not nbt";
    startup_test::WindowSide window{folders};

    using startup_test::Inbox;
    Inbox inbox;
    // Runs one request to its end: starts the job by name, waits up to 20 seconds for a post and
    // returns the decoded answer. Starting must succeed even for a request that will be refused,
    // because the refusal arrives as a posted answer with failed set.
    const auto act = [&](std::string_view request) {
        std::string reply;
        EXPECT_TRUE(window.start_job(sm::WorldAction::job, request, Inbox::post, &inbox, reply)) << reply;
        auto in = inbox.wait(20s, [](const std::vector<Inbox::Posted>& posts) { return !posts.empty(); });
        EXPECT_TRUE(in.met);
        // With no post in time a default answer is used, since back() on an empty list is
        // undefined; the failed wait has already been reported.
        const auto answer = in.posts.empty() ? sm::WorldActionDone{}
                                             : std::get<sm::WorldActionDone>(sm::decode(in.posts.back().json).value());
        // Left in place, this answer would satisfy the next call's wait at once and be taken for
        // its reply.
        in.posts.clear();
        return answer;
    };

    EXPECT_TRUE(act(R"({"instance": "pack", "world": "W", "action": "2"})").failed);
    EXPECT_TRUE(std::filesystem::exists(world / "level.dat"));
    EXPECT_FALSE(std::filesystem::exists(home / "game" / "instances" / "pack" / "backups")) << "nothing backed up";

    // The same action sent as a number goes through, which shows that the type of the field alone
    // made the first request fail.
    const auto trashed = act(json::to_string(sm::WorldAction{"pack", "W", 2}));
    EXPECT_FALSE(trashed.failed) << trashed.message;
    EXPECT_FALSE(std::filesystem::exists(world));
}

}  // namespace
