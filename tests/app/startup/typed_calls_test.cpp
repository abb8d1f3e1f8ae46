// The window's typed calls: each request record writes the very object the
// program has always read (so the tests, the scripted program and the MCP
// server that speak the calls by name keep working), and the replies read
// back by member through the start record as the window makes them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "instances/file.hpp"
#include "instances/manage.hpp"
#include "json/writer.hpp"
#include "shell_messages/account_calls.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/modpack_calls.hpp"
#include "shell_messages/mod_calls.hpp"
#include "shell_messages/server_calls.hpp"
#include "shell_messages/settings_calls.hpp"
#include "window_side.hpp"

namespace {

namespace sm = shell_messages;

class WindowCallsTyped : public startup_test::CallsFixture {
protected:
    template <class Request>
    base::Result<typename Request::Reply> typed(const Request& request) {
        return sm::call(through, request);
    }
};

// Each request as the window sends it: the keys, their order and the fields
// left out are those the handlers and the tests that drive them by name read.
TEST_F(WindowCallsTyped, EachRequestWritesTheObjectItsCallReads) {
    // The call's name and the object its record writes.
    const auto wire = [](const auto& request) {
        return std::pair{std::string(std::decay_t<decltype(request)>::call), json::to_string(request)};
    };
    const auto cases = {
        std::pair{wire(sm::SwitchNativeMod{"/h", "x", true, false}),
                  R"({"folder":"/h","id":"x","enabled":true,"from_github":false})"},
        std::pair{wire(sm::RemoveNativeMod{"/h", "x", "torvane-native-mods/x.tvnmod", false}),
                  R"({"folder":"/h","id":"x","file":"torvane-native-mods/x.tvnmod"})"},
        std::pair{wire(sm::RemoveNativeMod{"/h", "x", "", true}), R"({"folder":"/h","id":"x","file":"","from_github":true})"},
        std::pair{wire(sm::NativePanel{"torvane", std::nullopt, std::nullopt}), R"({"instance":"torvane"})"},
        std::pair{wire(sm::NativePanel{"torvane", "native-x", "s|"}), R"({"instance":"torvane","tag":"native-x","stamp":"s|"})"},
        std::pair{wire(sm::RemoveServer{"/g", 1, "Two", "two.example"}),
                  R"({"folder":"/g","index":1,"name":"Two","address":"two.example"})"},
        std::pair{wire(sm::ServerFacts{"/s", {"abc"}}), R"({"folder":"/s","uuids":["abc"]})"},
        std::pair{wire(sm::TailscaleApp{}), "{}"},
        std::pair{wire(sm::NewOfflineName{}), "{}"},
        std::pair{wire(sm::ForgetOfflineName{"Steve"}), R"({"name":"Steve"})"},
        std::pair{wire(sm::CancelSignIn{3}), R"({"generation":3})"},
        std::pair{wire(sm::OpenSignInLink{"https://example.org", true}), R"({"link":"https://example.org","private":true})"},
        std::pair{wire(sm::OpenWebLink{"https://example.org"}), R"({"link":"https://example.org"})"},
        std::pair{wire(sm::PrivateBrowser{}), "{}"},
        std::pair{wire(sm::ImportBackground{"/p/mine.png"}), R"({"path":"/p/mine.png"})"},
        std::pair{wire(sm::SetNoAi{true}), R"({"on":true})"},
        std::pair{wire(sm::Agents{}), "{}"},
        std::pair{wire(sm::StopGame{"x"}), R"({"instance":"x"})"},
        std::pair{wire(sm::InstanceShortcut{"x", false}), R"({"instance":"x"})"},
        std::pair{wire(sm::InstanceShortcut{"x", true}), R"({"instance":"x","toggle":true})"},
        std::pair{wire(sm::BuildLog{}), "{}"},
        std::pair{wire(sm::CrashReport{"/g/crash-reports/a.txt"}), R"({"path":"/g/crash-reports/a.txt"})"},
        std::pair{wire(sm::LaunchHooks{.instance = "s"}), R"({"instance":"s"})"},
        std::pair{wire(sm::LaunchHooks{.pre_launch = "a", .wrapper = "b", .env = "c", .post_exit = "d", .instance = "s"}),
                  R"({"pre_launch":"a","wrapper":"b","env":"c","post_exit":"d","instance":"s"})"},
        std::pair{wire(sm::LaunchHooks{.tool = 1, .instance = "s"}), R"({"tool":1,"instance":"s"})"},
        std::pair{wire(sm::CancelDownload{}), "{}"},
        std::pair{wire(sm::InstalledProjects{"s"}), R"({"instance":"s"})"},
        std::pair{wire(sm::RemoveContent{"s", "ore"}), R"({"instance":"s","project":"ore"})"},
        std::pair{wire(sm::VersionReadiness{"v1"}), R"({"version":"v1"})"},
        std::pair{wire(sm::SetInstanceVersion{"s", std::nullopt}), R"({"instance":"s"})"},
        std::pair{wire(sm::SetInstanceVersion{"s", "v1"}), R"({"instance":"s","version":"v1"})"},
        std::pair{wire(sm::SetInstanceMemory{"s", 8192}), R"({"instance":"s","mb":8192})"},
        std::pair{wire(sm::DataFolder{}), "{}"},
        std::pair{wire(sm::DataFolderListing{"/d"}), R"({"folder":"/d"})"},
        std::pair{wire(sm::StartDataMove{"/d"}), R"({"folder":"/d"})"},
    };
    for (const auto& [made, expected] : cases) EXPECT_EQ(made.second, expected) << made.first;
}

// The replies leave out what the handlers never wrote, as the window's
// readers and the tests that read them by name expect.
TEST_F(WindowCallsTyped, EachReplyLeavesOutWhatItDoesNotHold) {
    const std::pair<std::string, const char*> cases[] = {
        {json::to_string(sm::Done{}), "{}"},
        {json::to_string(sm::NativePanelReply{.stamp = "s", .same = true}), R"({"stamp":"s","same":true})"},
        {json::to_string(sm::TailscaleAppReply{}), "{}"},
        {json::to_string(sm::PrivateBrowserReply{.known = true, .in_private = true}), R"({"known":true,"private":true})"},
        {json::to_string(sm::AgentsReply{true, {{.id = "a", .name = "A", .file = "f", .config = "c"},
                                               {"b", "B", "f", "c", "b", std::vector<std::string>{"add"}}}}),
         R"({"noAi":true,"clients":[{"id":"a","name":"A","file":"f","config":"c"},)"
         R"({"id":"b","name":"B","file":"f","config":"c","program":"b","args":["add"]}]})"},
        {json::to_string(sm::BuildLogReply{.path = "p", .missing = true}), R"({"path":"p","missing":true})"},
        {json::to_string(sm::InstanceShortcutReply{}), R"({"has":false})"},
        {json::to_string(sm::InstanceShortcutReply{"made", false, true}), R"({"notice":"made","failed":false,"has":true})"},
        {json::to_string(sm::InstalledProjectsReply{{{installed::Kind::Mod, "ore"}}}), R"({"projects":[{"kind":2,"id":"ore"}]})"},
        {json::to_string(sm::VersionReadinessReply{}), R"({"prepared":false,"sounds":false,"pin":""})"},
        {json::to_string(sm::DataFolderReply{"/l", "/g/logs", true}), R"({"folder":"/l","logs":"/g/logs","fixed":true})"},
        {json::to_string(sm::ServerFactsReply{.ops = {"Alex"}, .allowed = {{"Bo", ""}}, .banned = {}, .faces = {{"u", ""}}}),
         R"({"ops":["Alex"],"allowed":[{"name":"Bo","uuid":""}],"banned":[],"faces":{"u":""}})"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

// The native panel answers its facts, then only "same" while its stamp holds.
TEST_F(WindowCallsTyped, TheNativePanelAnswersItsFactsOnceAStamp) {
    const auto first = typed(sm::NativePanel{"torvane", std::nullopt, std::nullopt});
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_FALSE(first->stamp.empty());
    EXPECT_FALSE(first->same);
    EXPECT_EQ(first->state, 0u) << "no native mod is on";
    EXPECT_EQ(first->bundles, 0u);
    EXPECT_TRUE(first->mods && first->mods->empty());
    EXPECT_FALSE(first->build);
    const auto again = typed(sm::NativePanel{"torvane", std::nullopt, first->stamp});
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(again->same, true);
    EXPECT_FALSE(again->state);
    EXPECT_FALSE(again->mods);

    const auto unlisted = typed(sm::NativePanel{"nowhere", std::nullopt, std::nullopt});
    ASSERT_FALSE(unlisted);
    EXPECT_EQ(unlisted.error().message(), "nowhere is not an instance this launcher lists");
    EXPECT_TRUE(typed(sm::SwitchNativeMod{(home / "elsewhere").string(), "a", true, false})
                    .error()
                    .message()
                    .ends_with("is not a folder this launcher lists"));
    const auto wrong = through("native-panel", json::Value(json::Object{{"instance", std::uint64_t{5}}}));
    ASSERT_FALSE(wrong);
    EXPECT_TRUE(wrong.error().message().starts_with("the window's request does not read: ")) << wrong.error().message();
}

// While the stamp holds no build record is read: a record rewritten to the
// same size and time stays unread. A record that changes, or a version
// installed beside it, is read again and moves the offer.
TEST_F(WindowCallsTyped, TheNativePanelReadsTheBuildRecordOnlyOnceItsStampChanges) {
    const auto versions = folders.versions();
    for (const char* tag : {"native-x", "v1.2.0", "v1.3.0"}) {
        std::filesystem::create_directories(versions / tag);
        std::ofstream(versions / tag / ".installed") << "";
    }
    const auto record = versions / "native-x" / "native-mods.json";
    const auto write_record = [&](std::string_view base) {
        std::ofstream(record) << R"({"base": ")" << base << R"(", "torvane": ")" << std::string(40, 'b')
                              << R"(", "mods": []})";
    };
    write_record("v1.2.0");
    const auto first = typed(sm::NativePanel{"torvane", "native-x", std::nullopt});
    ASSERT_TRUE(first) << first.error().message();
    ASSERT_TRUE(first->build);
    EXPECT_EQ(first->offer, "v1.3.0");

    const auto time = std::filesystem::last_write_time(record);
    write_record("v1.3.0");
    std::filesystem::last_write_time(record, time);
    const auto unread = typed(sm::NativePanel{"torvane", "native-x", first->stamp});
    ASSERT_TRUE(unread) << unread.error().message();
    EXPECT_EQ(unread->same, true) << "the record was read though its size and time held";

    std::filesystem::last_write_time(record, time + std::chrono::seconds(5));
    const auto reread = typed(sm::NativePanel{"torvane", "native-x", first->stamp});
    ASSERT_TRUE(reread) << reread.error().message();
    EXPECT_FALSE(reread->same);
    EXPECT_FALSE(reread->offer) << "built on the newest installed version";

    std::filesystem::create_directories(versions / "v1.4.0");
    std::ofstream(versions / "v1.4.0" / ".installed") << "";
    const auto installed = typed(sm::NativePanel{"torvane", "native-x", reread->stamp});
    ASSERT_TRUE(installed) << installed.error().message();
    EXPECT_FALSE(installed->same);
    EXPECT_EQ(installed->offer, "v1.4.0");
}

// An offline name made up comes back by member; a Forget or a Cancel that
// names nothing says so, and only a web link is opened.
TEST_F(WindowCallsTyped, TheAccountCallsAnswerAsTheirRecords) {
    const auto made = typed(sm::NewOfflineName{});
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_TRUE(made->name.starts_with("Player")) << made->name;
    EXPECT_EQ(typed(sm::ForgetOfflineName{""}).error().message(), "the window named no offline name to forget");
    EXPECT_EQ(typed(sm::CancelSignIn{}).error().message(), "the window named no sign-in to cancel");
    EXPECT_EQ(typed(sm::OpenWebLink{"file:///etc/passwd"}).error().message(), "file:///etc/passwd is not a web link");
}

// The No AI switch lands and the agents' facts read it back; a switch that
// names no state is refused.
TEST_F(WindowCallsTyped, TheNoAiSwitchIsReadBackByTheAgentsFacts) {
    ASSERT_TRUE(typed(sm::SetNoAi{true}));
    const auto on = typed(sm::Agents{});
    ASSERT_TRUE(on) << on.error().message();
    EXPECT_TRUE(on->no_ai);
    EXPECT_FALSE(on->clients.empty());
    ASSERT_TRUE(typed(sm::SetNoAi{false}));
    EXPECT_FALSE(typed(sm::Agents{})->no_ai);
    EXPECT_EQ(typed(sm::SetNoAi{}).error().message(), "the window named no state for No AI");
}

// The launch panel's three requests on one instance: a Save lands and is
// read back with its sentence, a switch flips, and nothing runs to stop.
TEST_F(WindowCallsTyped, TheLaunchHooksSaveReadAndSwitchAsTheirRecords) {
    ASSERT_TRUE(instances::create_instance({game, folders.launcher_home()}, "Survival", std::nullopt));
    const auto saved = typed(sm::LaunchHooks{.pre_launch = "sync.sh", .wrapper = "", .env = "A=1", .post_exit = "",
                                             .instance = "survival"});
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_EQ(saved->pre_launch, "sync.sh");
    EXPECT_EQ(saved->env, "A=1");
    EXPECT_EQ(saved->saved, "Saved: the next Play runs sync.sh first, with 1 variable.");
    const auto read = typed(sm::LaunchHooks{.instance = "survival"});
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->pre_launch, "sync.sh");
    EXPECT_FALSE(read->gamemode);
    const auto flipped = typed(sm::LaunchHooks{.tool = 0, .instance = "survival"});
    ASSERT_TRUE(flipped) << flipped.error().message();
    EXPECT_TRUE(flipped->gamemode);
    EXPECT_EQ(flipped->pre_launch, "sync.sh") << "a switch keeps the hooks";
    EXPECT_EQ(flipped->saved, "Saved: the next Play runs sync.sh first, with GameMode, with 1 variable.");
    EXPECT_EQ(typed(sm::LaunchHooks{.instance = "nowhere"}).error().message(),
              "nowhere is not an instance this launcher lists");
    const auto stopped = typed(sm::StopGame{"survival"});
    ASSERT_TRUE(stopped) << stopped.error().message();
    EXPECT_FALSE(stopped->stopped);
}

// The version calls refuse what the program does not list, the memory call
// a limit that is no whole number of MB; the data folder and a picked
// folder's listing answer by member.
TEST_F(WindowCallsTyped, TheVersionMemoryAndDataCallsAnswerAsTheirRecords) {
    ASSERT_TRUE(instances::create_instance({game, folders.launcher_home()}, "Survival", std::nullopt));
    EXPECT_EQ(typed(sm::SetInstanceVersion{"survival", "../elsewhere"}).error().message(),
              "../elsewhere is not an installed version");
    EXPECT_TRUE(typed(sm::SetInstanceVersion{"survival", std::nullopt}));
    const auto readiness = typed(sm::VersionReadiness{"v0.1.0"});
    ASSERT_TRUE(readiness) << readiness.error().message();
    EXPECT_FALSE(readiness->prepared);
    EXPECT_FALSE(readiness->resources);
    const auto unnamed = through("version-readiness", json::Value(json::Object{}));
    ASSERT_FALSE(unnamed);
    EXPECT_TRUE(unnamed.error().message().starts_with("the window's request does not read: ")) << unnamed.error().message();
    for (const auto mb : {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0),
                          std::optional<std::uint64_t>(std::uint64_t{1} << 32)})
        EXPECT_EQ(typed(sm::SetInstanceMemory{"survival", mb}).error().message(), "the memory limit is a whole number of MB");

    const auto data = typed(sm::DataFolder{});
    ASSERT_TRUE(data) << data.error().message();
    EXPECT_EQ(data->folder, folders.launcher_home().string());
    EXPECT_EQ(data->logs, (game / "logs").string());
    std::filesystem::create_directories(home / "empty");
    EXPECT_TRUE(typed(sm::DataFolderListing{(home / "empty").string()})->empty);
    EXPECT_FALSE(typed(sm::DataFolderListing{home.path().string()})->empty);
    EXPECT_FALSE(typed(sm::DataFolderListing{(home / "missing").string()}));
    EXPECT_EQ(typed(sm::StartDataMove{""}).error().message(), "No folder was chosen.");
}

// The launch panel's switch flips the stored record inside its edit, and a
// name no instance has gets the instance list's own answer; its Save keeps
// the switches. The memory field saves for a Java Edition instance, and for
// a Torvane one finds it and keeps no memory in its record.
TEST_F(WindowCallsTyped, TheLaunchAndMemoryCallsAreTheInstanceEdits) {
    const instances::Roots roots{game, folders.launcher_home()};
    ASSERT_TRUE(instances::create_instance(roots, "Survival", std::nullopt));
    ASSERT_TRUE(instances::create_instance(roots, "Modded", std::string("1.21.4")));

    EXPECT_EQ(typed(sm::LaunchHooks{.tool = 1, .instance = "gone"}).error().message(),
              "No instance gone: torvane-launcher instance list shows them");
    EXPECT_FALSE(instances::read_instances_file(folders.launcher_home()).contains("gone"));
    const auto on = typed(sm::LaunchHooks{.tool = 1, .instance = "torvane"});
    ASSERT_TRUE(on) << on.error().message();
    EXPECT_TRUE(on->mangohud);
    const auto hooks = typed(sm::LaunchHooks{.pre_launch = " sync.sh ", .wrapper = "", .env = "A=1",
                                             .post_exit = "", .instance = "torvane"});
    ASSERT_TRUE(hooks) << hooks.error().message();
    EXPECT_EQ(hooks->pre_launch, "sync.sh");
    EXPECT_TRUE(hooks->mangohud);
    const auto off = typed(sm::LaunchHooks{.tool = 1, .instance = "torvane"});
    ASSERT_TRUE(off) << off.error().message();
    EXPECT_FALSE(off->mangohud);
    EXPECT_EQ(off->pre_launch, "sync.sh");
    EXPECT_EQ(off->env, "A=1");

    ASSERT_TRUE(typed(sm::SetInstanceMemory{"survival", 3000})) << "a Torvane instance is still edited";
    ASSERT_TRUE(typed(sm::SetInstanceMemory{"modded", 2048}));
    auto records = instances::read_instances_file(folders.launcher_home());
    ASSERT_TRUE(records.contains("survival"));
    EXPECT_FALSE(records["survival"].java);
    EXPECT_FALSE(records["survival"].java_kept);
    ASSERT_TRUE(records["modded"].java);
    EXPECT_EQ(records["modded"].java->memory_mb, 2048u);
}

// The modpacks page counts a port's carried mod only when its manifest passes
// the check the game's load makes; the one that fails is said among the
// port's notes.
TEST_F(WindowCallsTyped, AModpackCountsOnlyTheCarriedModsThatLoad) {
    const auto port = game / "ports" / "hill";
    std::filesystem::create_directories(port / "mods/good/carry");
    std::filesystem::create_directories(port / "mods/bad/carry");
    std::ofstream(port / "pack.json") << R"({"name":"Hillside","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
                                         R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})";
    const std::string manifest = "name = \"M\"\nversion = \"1\"\napi = \"0.2\"\n";
    std::ofstream(port / "mods/good/carry/torvane-mod.toml") << "id = \"good\"\n" + manifest;
    std::ofstream(port / "mods/bad/carry/torvane-mod.toml") << "id = \"bad\"\nside = \"nowhere\"\n" + manifest;
    const auto packs = typed(sm::Modpacks{});
    ASSERT_TRUE(packs) << packs.error().message();
    ASSERT_EQ(packs->ports.size(), 1u);
    EXPECT_EQ(packs->ports[0].carried, 1u);
    ASSERT_EQ(packs->ports[0].left_off.size(), 1u);
    EXPECT_TRUE(packs->ports[0].left_off[0].starts_with((port / "mods/bad/carry").string() + ": "))
        << packs->ports[0].left_off[0];
}

}  // namespace
