// The hosted servers' jobs through the start record, with the scripted
// stand-in as the server program and a fake web panel: each answers on the
// servers channel, and a server the window started is stopped as it ends.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"
#include "servers/hosting.hpp"
#include "shell_messages/server_message.hpp"
#include "startup/window_backend.hpp"
#include "support/fake_http.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "window_jobs/server_jobs.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;
namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

using startup_test::Inbox;

// The servers channel's messages among the posts, in order.
std::vector<sm::ServerMsg> server_messages(const std::vector<Inbox::Posted>& posts) {
    std::vector<sm::ServerMsg> messages;
    for (const auto& post : posts)
        if (auto message = sm::decode_servers(post.json)) messages.push_back(std::move(*message));
    return messages;
}

// Data roots, a server folder and the stand-in that answers for the server program.
struct Hosting {
    support::TempDir home;
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    support::Scripted program{home / "script"};
    support::ScopedEnv env{{"SCRIPTED_PROGRAM", program.variable()}};
    fs::path folder = home / "servers" / "valley";
    startup::WindowBackend backend{folders};
    window::Start start;

    Hosting() {
        fs::create_directories(folder);
        fs::create_directories(home / "launcher");
        program.answer(R"({"*": {"stdout": "", "exit": 0}})");
        startup::fill_window_backend(start, backend);
    }
    void install_program() const {
        program.install_as(servers::server_runtime_dir(home / "launcher") / "current" / platform::server_program);
    }
    // The panel file a running server leaves in its folder.
    void panel_at(const support::FakeHttp& panel) const {
        auto address = panel.url("");
        address = address.substr(address.find("//") + 2);
        if (address.ends_with('/')) address.pop_back();
        fs::create_directories(folder / ".torvane");
        write(folder / ".torvane" / "api.json",
                            fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address));
    }
    template <class Last>
    std::vector<sm::ServerMsg> run(const char* job, const std::string& request) {
        Inbox inbox{"servers"};
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, job, request.data(), request.size(), Inbox::post, &inbox, keep, &reply))
            << reply;
        const auto in = inbox.wait(20s, [](const std::vector<Inbox::Posted>& posts) {
            const auto messages = server_messages(posts);
            return !messages.empty() && std::holds_alternative<Last>(messages.back());
        });
        EXPECT_TRUE(in.met) << job;
        return server_messages(in.posts);
    }
    std::string folder_request() const { return fmt::format(R"({{"folder": "{}"}})", folder.string()); }
};

TEST(ServerJobs, AConsoleCommandNeedsTheServersPanel) {
    Hosting h;
    h.install_program();
    const auto request = fmt::format(R"({{"folder": "{}", "command": "list"}})", h.folder.string());
    auto sent = h.run<sm::ServerMsg::CommandOutput>("server-command", request);
    EXPECT_EQ(std::get<sm::ServerMsg::CommandOutput>(sent.back()).error, "The server isn't running.");
    EXPECT_TRUE(h.program.calls().empty());

    support::FakeHttp panel;
    panel.route("POST", "/api/v1/command", support::Reply{.body = R"({"output": ["There are 0 of 10 players online"]})"});
    h.panel_at(panel);
    sent = h.run<sm::ServerMsg::CommandOutput>("server-command", request);
    const auto& said = std::get<sm::ServerMsg::CommandOutput>(sent.back());
    EXPECT_EQ(said.error, std::nullopt);
    EXPECT_EQ(said.lines, std::vector<std::string>{"There are 0 of 10 players online"});
}

// The Players tab's facts come from a listed server's own files only; a
// folder the list does not hold is refused without being read.
TEST(ServerJobs, ServerFactsReadOnlyAListedServersPlayerFiles) {
    Hosting h;
    write(h.folder / "ops.json", R"([{"name": "Alex", "uuid": "x"}])");
    write(h.folder / "whitelist.json", R"([{"name": "Bo", "uuid": "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f"}, {"name": "Cy"}])");
    write(h.folder / "banned-players.json", "not json");
    const auto request = fmt::format(R"({{"folder": "{}", "uuids": ["abc"]}})", h.folder.string());
    std::string reply;
    EXPECT_FALSE(h.start.call(h.start.program, "server-facts", request.data(), request.size(), keep, &reply));
    EXPECT_NE(reply.find("is not a server this launcher lists"), std::string::npos) << reply;

    write(h.home / "launcher" / "servers.json", fmt::format(R"([{{"name": "Valley", "dir": "{}"}}])", h.folder.string()));
    ASSERT_TRUE(h.start.call(h.start.program, "server-facts", request.data(), request.size(), keep, &reply)) << reply;
    const auto answer = json::parse(reply);
    ASSERT_TRUE(answer) << reply;
    EXPECT_EQ(answer->find("ops")->as_array()->size(), 1u);
    EXPECT_EQ((*answer->find("ops")->as_array())[0].as_string()->str(), "Alex");
    const auto& allowed = *answer->find("allowed")->as_array();
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed[1].find("uuid")->as_string()->str(), "");
    EXPECT_TRUE(answer->find("banned")->as_array()->empty()) << "an unreadable file reads as empty";
    // No game files here: each uuid asked for, and the list's, is answered without a face.
    const auto& faces = *answer->find("faces")->as_object();
    EXPECT_EQ(faces.size(), 2u);
}

// The open server's polls read each player's face from the game files once
// in the run: a face found is kept after the files go, and one not found
// stays absent after they come.
TEST(ServerJobs, StatusPollsReadEachFaceOnceARun) {
    Hosting h;
    write(h.home / "launcher" / "servers.json", fmt::format(R"([{{"name": "Valley", "dir": "{}"}}])", h.folder.string()));
    const std::string early = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f", late = "853c80ef-3c37-49fd-aa49-938b674adae6";
    const auto allow = [&](const std::vector<std::string>& uuids) {
        std::string list;
        for (std::size_t i = 0; i < uuids.size(); ++i)
            list += fmt::format(R"({}{{"name": "P{}", "uuid": "{}"}})", i ? ", " : "", i, uuids[i]);
        write(h.folder / "whitelist.json", "[" + list + "]");
    };
    // The faces of one poll by uuid: 512 hexadecimal digits, or empty.
    const auto poll = [&] {
        const auto sent = h.run<sm::ServerMsg::Status>(
            "server-status", fmt::format(R"({{"id": "valley", "folder": "{}", "since": 0}})", h.folder.string()));
        std::map<std::string, std::string> faces;
        const auto& facts = std::get<sm::ServerMsg::Status>(sent.back()).facts;
        if (facts && facts->find("faces"))
            for (const auto& [uuid, hex] : *facts->find("faces")->as_object()) faces[std::string(uuid.view())] = hex.as_string()->str();
        return faces;
    };
    allow({early});
    EXPECT_EQ(poll()[early], "") << "no game files yet";

    const auto skins = servers::game_files_dir(servers::server_runtime_dir(h.home / "launcher"), "26.3") /
                       "assets/minecraft/textures/entity/player";
    for (const char* kind : {"slim", "wide"})
        for (const char* name : {"alex", "ari", "efe", "kai", "makena", "noor", "steve", "sunny", "zuri"}) {
            fs::create_directories(skins / kind);
            write(skins / kind / (std::string(name) + ".png"), support::png_bytes(64, 64));
        }
    allow({early, late});
    auto faces = poll();
    ASSERT_TRUE(faces.contains(early));
    EXPECT_EQ(faces[early], "") << "a face not found stays absent for the run";
    EXPECT_EQ(faces[late].size(), 512u);

    fs::remove_all(skins);
    faces = poll();
    EXPECT_EQ(faces[late].size(), 512u) << "a face found is drawn from memory";
    EXPECT_EQ(poll()[late], faces[late]);
}

TEST(ServerJobs, AddingAFolderInitialisesOnlyAFolderWithoutItsServerFile) {
    Hosting h;
    const auto request = fmt::format(R"({{"name": "Valley", "folder": "{}"}})", h.folder.string());
    // No server programs, and no build named to take them from.
    auto sent = h.run<sm::ServerMsg::ServerReady>("server-add", request);
    EXPECT_EQ(std::get<sm::ServerMsg::ServerReady>(sent.back()).error, "Install a Torvane version first.");

    h.install_program();
    write(h.folder / "server.toml", "name = \"Valley\"\n");
    sent = h.run<sm::ServerMsg::ServerReady>("server-add", request);
    EXPECT_EQ(std::get<sm::ServerMsg::ServerReady>(sent.back()).error, std::nullopt);
    EXPECT_EQ(std::get<sm::ServerMsg::ServerReady>(sent.back()).name, "Valley");
    EXPECT_TRUE(h.program.calls().empty());  // no init
    const auto listed = servers::load_servers(h.home / "launcher");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Valley");

    fs::remove(h.folder / "server.toml");
    sent = h.run<sm::ServerMsg::ServerReady>("server-add", fmt::format(R"({{"name": "Other", "folder": "{}"}})",
                                                              (h.home / "servers" / "other").string()));
    const auto args = h.program.args();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(args[0].end() - 2, args[0].end()), (std::vector<std::string>{"init", "--yes"}));

    // An init the server program refuses: its sentence with the fix it offers, and nothing listed.
    const auto listed_before = servers::load_servers(h.home / "launcher").size();
    h.program.answer(R"({"init": {"stderr": "error: no prepared game files in the runtime\n", "exit": 1}})");
    sent = h.run<sm::ServerMsg::ServerReady>("server-add", fmt::format(R"({{"name": "Third", "folder": "{}"}})",
                                                              (h.home / "servers" / "third").string()));
    const auto& refused = std::get<sm::ServerMsg::ServerReady>(sent.back());
    EXPECT_EQ(refused.error,
              "The server needs the game files from your own Minecraft. Prepare them: it takes a few minutes, once.");
    EXPECT_EQ(refused.problem, std::optional(sm::ServerProblem::GameFilesMissing));
    EXPECT_EQ(servers::load_servers(h.home / "launcher").size(), listed_before);
}

TEST(ServerJobs, AServerTheWindowStartedIsStoppedAsItQuits) {
    Hosting h;
    h.install_program();
    support::FakeHttp panel;
    panel.route("POST", "/api/v1/stop", support::Reply{.body = "{}"});
    h.panel_at(panel);
    auto sent = h.run<sm::ServerMsg::ActionDone>("server-start", h.folder_request());
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(std::get<sm::ServerMsg::Output>(sent.front()).line, "A new world takes a minute the first time");
    EXPECT_EQ(std::get<sm::ServerMsg::ActionDone>(sent.back()).error, std::nullopt);
    EXPECT_EQ(h.program.args().back().back(), "start");

    startup::finish_window(h.backend);
    EXPECT_EQ(panel.count("/api/v1/stop"), 1u);
    // Once stopped it is no longer the window's: a second end stops nothing.
    startup::finish_window(h.backend);
    EXPECT_EQ(panel.count("/api/v1/stop"), 1u);
}

// An update hands the launcher over to its new copy: a server the window
// started keeps running through it, while a plain restart (nothing was
// waiting) quits as any quit does and stops it.
TEST(ServerJobs, AServerTheWindowStartedKeepsRunningThroughAnUpdateButNotARestart) {
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "an update waits" : "nothing waits");
        Hosting h;
        h.install_program();
        support::FakeHttp panel;
        panel.route("POST", "/api/v1/stop", support::Reply{.body = "{}"});
        h.panel_at(panel);
        auto sent = h.run<sm::ServerMsg::ActionDone>("server-start", h.folder_request());
        ASSERT_EQ(std::get<sm::ServerMsg::ActionDone>(sent.back()).error, std::nullopt);
        // The apply process and the started-again launcher are a program that ends at once.
        h.backend.place = std::make_shared<self_update::LauncherPlace>(self_update::LauncherPlace{"/bin/true", {}});
        if (waiting) h.backend.pending_update->set({"launcher@9.9.9", h.home / "staged" / "torvane-launcher", "00"});
        std::string reply;
        ASSERT_TRUE(h.start.call(h.start.program, "update-launcher", "{}", 2, keep, &reply)) << reply;
        EXPECT_EQ(reply, R"({"quit":true})");
        startup::finish_window(h.backend);
        EXPECT_EQ(panel.count("/api/v1/stop"), waiting ? 0u : 1u);
    }
}

// A panel that holds every stop it is sent until the test lets go.
struct HeldStops {
    std::mutex mutex;
    std::condition_variable changed;
    bool let_go = false;
    std::vector<std::string> tokens;

    void hold(support::FakeHttp& panel) {
        panel.route("POST", "/api/v1/stop", [this](const support::LoggedRequest& request) {
            std::unique_lock lock(mutex);
            tokens.push_back(request.header("Authorization").value_or(""));
            changed.wait_for(lock, 30s, [this] { return let_go; });
            return support::Reply{.body = "{}"};
        });
    }
    void release() {
        std::lock_guard lock(mutex);
        let_go = true;
        changed.notify_all();
    }
};

// The quit's stops: the servers' panels never answer, yet the stops, sent
// together, hold the quit about one stop's limit instead of one each; a server
// whose systemd user unit is enabled keeps running, and one without its panel
// file is skipped.
TEST(ServerJobs, TheQuitsStopsGoOutTogetherAndSkipBackgroundServers) {
    support::TempDir home;
    fs::create_directories(home / "bin");
    write(home / "bin" / "systemctl",
          "#!/bin/sh\nfor word in \"$@\"; do [ \"$word\" = torvane-server-background.service ] && exit 0; done\nexit 1\n");
    fs::permissions(home / "bin" / "systemctl", fs::perms::owner_all);
    support::ScopedEnv path{{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}};
    HeldStops held;
    std::vector<std::unique_ptr<support::FakeHttp>> panels;
    window_jobs::StartedServers started;
    for (const char* name : {"one", "two", "three", "background", "no-panel"}) {
        const auto folder = home / name;
        fs::create_directories(folder / ".torvane");
        started.add(folder);
        if (std::string_view(name) == "no-panel") continue;
        auto& panel = *panels.emplace_back(std::make_unique<support::FakeHttp>());
        held.hold(panel);
        auto address = panel.url("");
        address = address.substr(address.find("//") + 2);
        if (address.ends_with('/')) address.pop_back();
        write(folder / ".torvane" / "api.json", fmt::format(R"({{"address": "{}", "token": "{}"}})", address, name));
    }

    // A longer limit than the quit's own, so a machine busy with other work
    // still tells one limit from the three that stops one after another take.
    constexpr std::chrono::milliseconds limit{4000};
    const auto began = std::chrono::steady_clock::now();
    window_jobs::send_server_stops(started, limit).join();
    const auto took = std::chrono::steady_clock::now() - began;
    held.release();

    EXPECT_LT(took, 2 * limit);
    std::vector<std::string> tokens = held.tokens;
    std::ranges::sort(tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"Bearer one", "Bearer three", "Bearer two"}));
    EXPECT_EQ(panels[3]->count("/api/v1/stop"), 0u);
    EXPECT_TRUE(started.take().empty());
}

// The window may close while its server is still starting: that server is
// asked to stop as well, and a start that then fails leaves no stop behind.
TEST(ServerJobs, AServerStillStartingWhenTheWindowClosesIsAskedToStop) {
    Hosting h;
    h.install_program();
    h.program.answer(R"({"start": {"stdout": "", "exit": 0, "sleep_ms": 2000}})");
    support::FakeHttp panel;
    panel.route("POST", "/api/v1/stop", support::Reply{.body = "{}"});
    h.panel_at(panel);
    Inbox inbox{"servers"};
    std::string reply;
    const auto request = h.folder_request();
    ASSERT_TRUE(h.start.start_job(h.start.program, "server-start", request.data(), request.size(), Inbox::post,
                                  &inbox, keep, &reply))
        << reply;
    for (int i = 0; i < 200 && h.program.calls().empty(); ++i) std::this_thread::sleep_for(25ms);
    ASSERT_FALSE(h.program.calls().empty()) << "the server program never started";

    startup::finish_window(h.backend);
    EXPECT_EQ(panel.count("/api/v1/stop"), 1u);
    // The start ends before the backend it reports to goes.
    const auto ended = inbox.wait(20s, [](const std::vector<Inbox::Posted>& posts) {
        const auto messages = server_messages(posts);
        return !messages.empty() && std::holds_alternative<sm::ServerMsg::ActionDone>(messages.back());
    });
    EXPECT_TRUE(ended.met);
}

TEST(ServerJobs, AFailedStartSaysWhatWentWrongAndIsNotKept) {
    Hosting h;
    h.install_program();
    h.program.answer(R"({"start": {"stderr": "the world would not load\n", "exit": 1}})");
    support::FakeHttp panel;
    h.panel_at(panel);
    auto sent = h.run<sm::ServerMsg::ActionDone>("server-start", h.folder_request());
    EXPECT_TRUE(std::get<sm::ServerMsg::ActionDone>(sent.back()).error.has_value());
    startup::finish_window(h.backend);
    EXPECT_EQ(panel.count("/api/v1/stop"), 0u);
}

TEST(ServerJobs, TheOpenServersStatusAndConsoleComeFromItsPanel) {
    Hosting h;
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": ["a", "b"], "next": 12})"});
    const auto request = fmt::format(R"({{"id": "v", "folder": "{}", "since": 10}})", h.folder.string());
    // No panel: stopped, no lines, the position kept.
    auto sent = h.run<sm::ServerMsg::Status>("server-status", request);
    auto status = std::get<sm::ServerMsg::Status>(sent.back());
    EXPECT_EQ(status.status.phase, "stopped");
    EXPECT_TRUE(status.lines.empty());
    EXPECT_EQ(status.next, 10u);
    EXPECT_FALSE(status.facts) << "a folder the list does not hold is not read";

    write(h.folder / "ops.json", R"([{"name": "Alex", "uuid": "x"}])");
    write(h.home / "launcher" / "servers.json", fmt::format(R"([{{"name": "Valley", "dir": "{}"}}])", h.folder.string()));
    h.panel_at(panel);
    sent = h.run<sm::ServerMsg::Status>("server-status", request);
    status = std::get<sm::ServerMsg::Status>(sent.back());
    EXPECT_EQ(status.id, "v");
    EXPECT_EQ(status.status.phase, "running");
    EXPECT_EQ(status.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(status.next, 12u);
    // The player files come along, read in the job rather than by the page.
    ASSERT_TRUE(status.facts);
    EXPECT_EQ((*status.facts->find("ops")->as_array())[0].as_string()->str(), "Alex");
    // The status and the lines are asked for together, so in either order.
    const auto asked = panel.requests();
    const auto logs = std::ranges::find(asked, std::string("/api/v1/logs"), &support::LoggedRequest::path);
    ASSERT_NE(logs, asked.end());
    EXPECT_EQ(logs->query, "since=10");
}

// A server made from the create dialog: its steps, then its entry; the most
// players kept within what the dialog allows; no EULA, nothing made.
TEST(ServerJobs, ACreatedServerReportsItsStepsAndIsListed) {
    Hosting h;
    h.install_program();
    const auto resources = servers::game_files_dir(servers::server_runtime_dir(h.home / "launcher"), "26.3");
    fs::create_directories(resources);
    write(resources / "torvane-resources.json", "{}");
    auto sent = h.run<sm::ServerMsg::ServerReady>("server-create", R"({"name": "Valley", "players": ["Steve"], "max_players": 500})");
    EXPECT_TRUE(std::get<sm::ServerMsg::ServerReady>(sent.back()).error);  // the EULA was not accepted
    EXPECT_TRUE(h.program.calls().empty());

    sent = h.run<sm::ServerMsg::ServerReady>(
        "server-create", R"({"name": "Valley", "players": ["Steve"], "max_players": 500, "accept_eula": true})");
    const auto& made = std::get<sm::ServerMsg::ServerReady>(sent.back());
    ASSERT_EQ(made.error, std::nullopt) << *made.error;
    EXPECT_EQ(made.name, "Valley");
    ASSERT_GE(sent.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<sm::ServerMsg::Output>(sent[sent.size() - 2]));
    const auto listed = servers::load_servers(h.home / "launcher");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].dir.string(), made.folder);
    bool capped = false;
    for (const auto& args : h.program.args())
        capped = capped || std::ranges::find(args, "server.max_players=100") != args.end();
    EXPECT_TRUE(capped);
}

// A create that lacks the build's prepared game files says which problem it
// is; their copy for the servers fails the same way until the build is
// prepared, then sets the server programs up from it.
TEST(ServerJobs, ACreateWithoutPreparedGameFilesSaysSoAndTheirCopyMendsIt) {
    Hosting h;
    for (const bool prepared : {false, true}) {
        support::BuildLayout layout;
        layout.prepared = prepared;
        const auto tag = prepared ? "v1.5" : "v1.4";
        h.program.install_as(support::lay_out_build(h.folders.versions(), tag, layout) / platform::server_program);
    }
    auto sent = h.run<sm::ServerMsg::ServerReady>("server-create", R"({"name": "Valley", "accept_eula": true, "version": "v1.4"})");
    const auto& failed = std::get<sm::ServerMsg::ServerReady>(sent.back());
    ASSERT_TRUE(failed.error);
    EXPECT_NE(failed.error->find("isn't prepared yet"), std::string::npos) << *failed.error;
    EXPECT_EQ(failed.problem, sm::ServerProblem::GameFilesMissing);
    EXPECT_TRUE(servers::load_servers(h.home / "launcher").empty());

    sent = h.run<sm::ServerMsg::ActionDone>("server-game-files", R"({"version": "v1.4"})");
    EXPECT_EQ(std::get<sm::ServerMsg::Output>(sent.front()).line, "Copying the game files prepared for Torvane v1.4");
    EXPECT_TRUE(std::get<sm::ServerMsg::ActionDone>(sent.back()).error);
    EXPECT_FALSE(servers::installed_server_program(h.home / "launcher"));

    sent = h.run<sm::ServerMsg::ActionDone>("server-game-files", R"({"version": "v1.5"})");
    const auto& copied = std::get<sm::ServerMsg::ActionDone>(sent.back());
    ASSERT_EQ(copied.error, std::nullopt) << *copied.error;
    EXPECT_EQ(copied.notice, "The game files are ready. Press Start again.");
    EXPECT_EQ(servers::installed_server_runtime(h.home / "launcher"), "v1.5");
    EXPECT_TRUE(fs::is_regular_file(
        servers::game_files_dir(servers::server_runtime_dir(h.home / "launcher"), "1.21.4") / "torvane-resources.json"));
}

// The EULA is agreed to in a listed server's folder only, in the background.
TEST(ServerJobs, TheEulaIsAgreedToOnlyInAListedServer) {
    Hosting h;
    const auto request = h.folder_request();
    auto sent = h.run<sm::ServerMsg::EulaAgreed>("server-eula", request);
    ASSERT_FALSE(sent.empty());
    const auto& refused = std::get<sm::ServerMsg::EulaAgreed>(sent.back());
    EXPECT_EQ(refused.folder, h.folder.string());
    ASSERT_TRUE(refused.error);
    EXPECT_NE(refused.error->find("is not a server this launcher lists"), std::string::npos) << *refused.error;
    EXPECT_FALSE(fs::exists(h.folder / "eula.txt"));

    write(h.home / "launcher" / "servers.json", fmt::format(R"([{{"name": "Valley", "dir": "{}"}}])", h.folder.string()));
    sent = h.run<sm::ServerMsg::EulaAgreed>("server-eula", request);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(std::get<sm::ServerMsg::EulaAgreed>(sent.back()).error, std::nullopt);
    std::ifstream eula(h.folder / "eula.txt");
    std::string text((std::istreambuf_iterator<char>(eula)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\neula=true\n"), std::string::npos) << text;
}

// The side list's hosted servers come from a job: each listed server whose
// folder is there, in list order, with its game mode when its server.toml names one.
TEST(ServerJobs, TheServerListJobReadsTheListedServersAndTheirGameModes) {
    Hosting h;
    const auto other = h.home / "servers" / "other";
    fs::create_directories(other);
    write(h.folder / "server.toml", "[world]\ngame_mode = \"creative\"\n");
    write(h.home / "launcher" / "servers.json",
          fmt::format(R"([{{"name": "Valley", "dir": "{}"}}, {{"name": "Gone", "dir": "{}"}}, {{"name": "Other", "dir": "{}"}}])",
                      h.folder.string(), (h.home / "gone").string(), other.string()));
    const auto sent = h.run<sm::ServerMsg::ServersListed>("server-list", "{}");
    ASSERT_FALSE(sent.empty());
    const auto& listed = std::get<sm::ServerMsg::ServersListed>(sent.back());
    EXPECT_EQ(listed.error, std::nullopt);
    EXPECT_EQ(listed.servers, (std::vector<sm::ListedServer>{{"Valley", h.folder.string(), "creative"},
                                                             {"Other", other.string(), std::nullopt}}));
}

// The create dialog's worlds are the game folder's saves with a level.dat,
// newest first, each with its icon.png, read by a job (with the glass rows'
// details when asked); a link to a world elsewhere, a copy being staged and a
// folder without a level.dat are left out.
TEST(ServerJobs, TheCreateDialogsWorldsAreReadByAJob) {
    Hosting h;
    const auto saves = h.home / "game" / "saves";
    const auto world = [&](const char* name, int age_hours) {
        fs::create_directories(saves / name);
        write(saves / name / "level.dat", "x");
        fs::last_write_time(saves / name / "level.dat", fs::file_time_type::clock::now() - std::chrono::hours(age_hours));
    };
    world("old", 48);
    world("new", 1);
    world(".torvane-staging-k3", 0);
    fs::create_directories(saves / "empty");
    fs::create_directory_symlink(saves / "old", saves / "linked");
    write(saves / "new" / "icon.png", "p");
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details);
        const auto sent = h.run<sm::ServerMsg::CreateWorldsListed>("server-create-worlds", details ? R"({"details": true})" : "{}");
        ASSERT_FALSE(sent.empty());
        const auto& worlds = std::get<sm::ServerMsg::CreateWorldsListed>(sent.back()).worlds;
        ASSERT_EQ(worlds.size(), 2u);
        EXPECT_EQ(worlds[0].name, "new");
        EXPECT_EQ(worlds[0].icon, (saves / "new" / "icon.png").string());
        EXPECT_EQ(worlds[1].folder, (saves / "old").string());
        EXPECT_EQ(worlds[1].icon, std::nullopt);
        // The details' title is the level's name, else the folder's.
        EXPECT_EQ(worlds[0].title, details ? std::optional<std::string>("new") : std::nullopt);
    }
    fs::remove_all(saves);
    const auto none = h.run<sm::ServerMsg::CreateWorldsListed>("server-create-worlds", "{}");
    ASSERT_FALSE(none.empty());
    EXPECT_TRUE(std::get<sm::ServerMsg::CreateWorldsListed>(none.back()).worlds.empty());
}

// The open server's settings, backups and update check come from its server
// program; backups that cannot be read are none, settings say why.
TEST(ServerJobs, DetailsAndTheUpdateCheckAreTheServerProgramsAnswers) {
    Hosting h;
    h.install_program();
    h.program.answer(R"({"config": {"stdout": "{\"server\": {\"port\": 25565}}\n"},
                         "backups": {"stdout": "not a list"},
                         "update": {"stdout": "{\"installed\": \"0.4.0\", \"available\": true, \"newest\": \"0.5.0\"}\n"}})");
    const auto request = fmt::format(R"({{"id": "v", "folder": "{}"}})", h.folder.string());
    auto sent = h.run<sm::ServerMsg::Details>("server-details", request);
    auto details = std::get<sm::ServerMsg::Details>(sent.back());
    EXPECT_EQ(details.id, "v");
    EXPECT_EQ(details.settings_error, std::nullopt);
    ASSERT_TRUE(details.settings);
    EXPECT_EQ(*details.settings->find("server")->find("port")->as_u64(), 25565u);
    EXPECT_TRUE(details.backups.empty());

    auto checked = h.run<sm::ServerMsg::UpdateCheck>("server-update-check", h.folder_request());
    const auto& info = std::get<sm::ServerMsg::UpdateCheck>(checked.back());
    EXPECT_EQ(info.error, std::nullopt);
    EXPECT_EQ(info.installed, "0.4.0");
    EXPECT_TRUE(info.available);
    EXPECT_EQ(info.newest, "0.5.0");
    EXPECT_EQ(h.program.args().back().back(), "--json");

    h.program.answer(R"({"config": {"stderr": "error: server.toml is damaged\n", "exit": 1},
                         "backups": {"stdout": "[{\"name\": \"monday\", \"bytes\": 12}]"},
                         "update": {"stdout": "{\"available\": \"maybe\"}"}})");
    sent = h.run<sm::ServerMsg::Details>("server-details", request);
    details = std::get<sm::ServerMsg::Details>(sent.back());
    EXPECT_FALSE(details.settings);
    ASSERT_TRUE(details.settings_error);
    ASSERT_EQ(details.backups.size(), 1u);
    EXPECT_EQ(details.backups[0], (sm::ServerBackup{"monday", 12, std::nullopt}));
    checked = h.run<sm::ServerMsg::UpdateCheck>("server-update-check", h.folder_request());
    EXPECT_TRUE(std::get<sm::ServerMsg::UpdateCheck>(checked.back()).error);
}

// Settings are written as key=value pairs; a name that would read as an
// option or as another pair runs nothing.
TEST(ServerJobs, SettingsAreSavedAsPairsAndAnOddNameRunsNothing) {
    Hosting h;
    h.install_program();
    h.program.answer(R"({"config": {"stdout": "{\"applied\": [\"server.port\", \"motd\"], \"restart\": [\"server.port\"], \"running\": true}"}})");
    const auto save = [&](const std::string& key) {
        return fmt::format(R"({{"folder": "{}", "settings": [{{"key": "{}", "value": "25570"}}, {{"key": "motd", "value": "a b"}}]}})",
                           h.folder.string(), key);
    };
    auto sent = h.run<sm::ServerMsg::SettingsSaved>("server-save-settings", save("server.port"));
    const auto& saved = std::get<sm::ServerMsg::SettingsSaved>(sent.back());
    EXPECT_EQ(saved.error, std::nullopt);
    EXPECT_EQ(saved.restart, std::vector<std::string>{"server.port"});
    EXPECT_TRUE(saved.running);
    const auto args = h.program.args();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(args[0].end() - 5, args[0].end()),
              (std::vector<std::string>{"config", "set", "server.port=25570", "motd=a b", "--json"}));

    for (const char* key : {"--dir", "a=b", ""}) {
        h.program.forget_calls();
        sent = h.run<sm::ServerMsg::SettingsSaved>("server-save-settings", save(key));
        EXPECT_TRUE(std::get<sm::ServerMsg::SettingsSaved>(sent.back()).error) << key;
        EXPECT_TRUE(h.program.calls().empty()) << key;
    }
}

TEST(ServerJobs, ThePvpRuleIsReadFromTheEndOfTheReply) {
    struct Case {
        std::vector<std::string> lines;
        sm::PvpState answer;
    };
    const Case cases[] = {
        {{"Gamerule pvp is currently set to: false\n"}, sm::PvpState::Off},
        {{"Gamerule pvp is currently set to:", "true"}, sm::PvpState::On},
        {{"xtrue"}, sm::PvpState::On},
        {{""}, sm::PvpState::NotKnown},
        {{}, sm::PvpState::NotKnown},
        {{"tru"}, sm::PvpState::NotKnown},
    };
    for (const auto& c : cases) EXPECT_EQ(window_jobs::pvp_answer(c.lines), c.answer) << ::testing::PrintToString(c.lines);
}

TEST(ServerJobs, TheWebPanelOpensInTheBrowserFromTheProgram) {
    Hosting h;
    h.program.install_as(h.home / "bin" / "xdg-open");
    support::ScopedEnv path{{"PATH", (h.home / "bin").string() + ":/usr/bin:/bin"}};
    const auto opened = [&] {
        for (int i = 0; i < 200; ++i) {
            if (!h.program.args().empty()) return h.program.args();
            std::this_thread::sleep_for(25ms);
        }
        return h.program.args();
    };

    // No panel file: the server isn't running, nothing is asked or opened.
    auto none = h.run<sm::ServerMsg::PanelOpened>("server-panel", h.folder_request());
    EXPECT_EQ(std::get<sm::ServerMsg::PanelOpened>(none.back()).error, std::nullopt);

    support::FakeHttp panel;
    std::string link = "https://panel.example/login?once=s3cret";
    panel.route("POST", "/api/v1/panel/login", [&](const support::LoggedRequest&) {
        return support::Reply{.body = fmt::format(R"({{"url": "{}"}})", link)};
    });
    h.panel_at(panel);
    auto done = h.run<sm::ServerMsg::PanelOpened>("server-panel", h.folder_request());
    EXPECT_EQ(std::get<sm::ServerMsg::PanelOpened>(done.back()).error, std::nullopt);
    EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{{link}}));

    // A link the browser must not be handed is the panel's failure.
    h.program.forget_calls();
    link = "file:///etc/passwd";
    auto refused = h.run<sm::ServerMsg::PanelOpened>("server-panel", h.folder_request());
    EXPECT_EQ(std::get<sm::ServerMsg::PanelOpened>(refused.back()).error, "the panel gave no link");
    EXPECT_TRUE(h.program.args().empty());
}

}  // namespace

// The window's started list compares folders by their parts: a second start
// written another way is kept once, and a deletion given as /srv/a/ removes
// the /srv/a it holds, the others staying in order.
TEST(ServerJobs, TheStartedListComparesFoldersByTheirParts) {
    window_jobs::StartedServers started;
    for (const char* folder : {"/srv/a", "/srv/b", "/srv//a/", "/srv/a/b"}) started.add(folder);
    started.remove("/srv/a/");
    EXPECT_EQ(started.take(), (std::vector<std::filesystem::path>{"/srv/b", "/srv/a/b"}));
}

// The servers channel's message holds its kinds in one order, the pages'
// eleven first; each crosses the channel and is read back as the same kind.
TEST(ServerJobs, TheChannelsMessagesKeepTheirOrderAcrossTheChannel) {
    using M = sm::ServerMsg;
    const std::vector<std::pair<M, std::string_view>> kinds = {
        {M::Status{}, "Status"},           {M::Statuses{}, "Statuses"},
        {M::Output{}, "Output"},           {M::ActionDone{}, "ActionDone"},
        {M::ServerReady{}, "ServerReady"}, {M::Deleted{}, "Deleted"},
        {M::Details{}, "Details"},         {M::SettingsSaved{}, "SettingsSaved"},
        {M::PvpRule{}, "PvpRule"},         {M::UpdateCheck{}, "UpdateCheck"},
        {M::CommandOutput{}, "CommandOutput"}, {M::PanelOpened{}, "PanelOpened"},
        {M::ServersListed{}, "ServersListed"}, {M::EulaAgreed{}, "EulaAgreed"},
        {M::CreateWorldsListed{}, "CreateWorldsListed"},
    };
    ASSERT_EQ(kinds.size(), std::variant_size_v<M::variant>);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto& [message, kind] = kinds[i];
        EXPECT_EQ(message.index(), i) << kind;
        EXPECT_EQ(sm::kind_name(message), kind);
        const auto read = sm::decode_servers(sm::encode(message));
        ASSERT_TRUE(read) << kind << ": " << read.error().message();
        EXPECT_EQ(read->index(), i) << kind;
    }
}
