// The start record's own entries and the setup window's job as records: each
// writes the very object its reader has always taken, and what the program
// answers reads into its record and writes back the same text.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "instances/manage.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "shell_messages/setup_calls.hpp"
#include "shell_messages/start_entries.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

namespace sm = shell_messages;

// A record read from `text` and written back, or the reading's error.
template <class R>
std::string again(std::string_view text) {
    auto read = json::decode_text<R>(text);
    return read ? json::to_string(*read) : "does not read: " + read.error().text();
}

TEST(StartEntries, EachRecordWritesTheObjectItsReaderTakes) {
    struct Case {
        std::string written;
        std::string wire;
        std::string (*read_back)(std::string_view);
    };
    const Case cases[] = {
        {json::to_string(sm::PackRemoval{sm::ListedPackKind::Port, "/g/ports/hill"}),
         R"({"kind":"port","folder":"/g/ports/hill"})", again<sm::PackRemoval>},
        {json::to_string(sm::PackRemoval{sm::ListedPackKind::Home, "/g/torvane-packs/cove"}),
         R"({"kind":"home","folder":"/g/torvane-packs/cove"})", again<sm::PackRemoval>},
        // Only what the page set is sent, an empty text too.
        {json::to_string(sm::PlayCall{.instance = "torvane", .world = "Hill", .account = ""}),
         R"({"instance":"torvane","world":"Hill","account":""})", again<sm::PlayCall>},
        {json::to_string(sm::PlayCall{}), "{}", again<sm::PlayCall>},
        {json::to_string(sm::SetupJob{false, "/opt/torvane", true, false}),
         R"({"uninstall":false,"folder":"/opt/torvane","desktop_shortcut":true,"remove_data":false})",
         again<sm::SetupJob>},
        // A step's fraction keeps the digits of the float it was.
        {json::to_string(sm::SetupJobMessage{.progress = sm::SetupProgress{2, 0.1f}}),
         R"({"progress":{"step":2,"fraction":0.10000000149011612}})", again<sm::SetupJobMessage>},
        {json::to_string(sm::SetupJobMessage{.done = std::vector<std::string>{}}), R"({"done":[]})",
         again<sm::SetupJobMessage>},
        {json::to_string(sm::SetupJobMessage{.done = std::vector<std::string>{"/home/a/.torvane"}}),
         R"({"done":["/home/a/.torvane"]})", again<sm::SetupJobMessage>},
        {json::to_string(sm::SetupJobMessage{.failed = "no room"}), R"({"failed":"no room"})",
         again<sm::SetupJobMessage>},
    };
    for (const auto& [written, wire, read_back] : cases) {
        EXPECT_EQ(written, wire);
        EXPECT_EQ(read_back(wire), wire);
    }
    // A removal of another kind, or without its folder, is no removal.
    EXPECT_TRUE(again<sm::PackRemoval>(R"({"kind":"world","folder":"/g"})").starts_with("does not read"));
    EXPECT_TRUE(again<sm::PackRemoval>(R"({"kind":"port"})").starts_with("does not read"));
}

// The lists as the program answers them, every instance's field among them
// (nulls, the Java Edition part and the icon), read into their record whole.
TEST(StartEntries, TheListsReadIntoTheirRecordWhole) {
    support::TempDir home;
    const auto game = home / "game";
    const run_context::Folders folders(nullptr, {home / "launcher", game});
    std::filesystem::create_directories(game / "ports" / "hill");
    std::ofstream(game / "ports" / "hill" / "pack.json")
        << R"({"name":"Hillside","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
           R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})";
    std::filesystem::create_directories(game / "torvane-packs" / "cove");
    std::ofstream(game / "torvane-packs" / "cove" / "pack.json")
        << R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})";
    instances::Roots roots;
    roots.game_home = game;
    roots.launcher_home = folders.launcher_home();
    ASSERT_TRUE(instances::create_instance(roots, "Modded", std::string("1.21.1")));
    startup_test::WindowSide window{folders};

    std::string raw;
    ASSERT_TRUE(window.start.read_lists(window.start.program, startup_test::keep, &raw));
    const auto lists = json::decode_text<sm::WindowLists>(raw);
    ASSERT_TRUE(lists) << raw;
    EXPECT_EQ(json::to_string(*lists), raw);
    ASSERT_EQ(lists->ports.size(), 1u);
    EXPECT_EQ(lists->ports[0].title, "Hillside");
    ASSERT_EQ(lists->home_packs.size(), 1u);
    EXPECT_EQ(lists->home_packs[0].id, "cove");
    EXPECT_EQ(lists->instances.size(), 4u) << raw;
    EXPECT_TRUE(raw.find(R"("java":{)") != std::string::npos) << raw;
    EXPECT_TRUE(raw.find(R"("last_played":null)") != std::string::npos) << raw;
}

// The play request reads as its record: a field of the wrong type is refused
// rather than taken as left out.
TEST(StartEntries, APlayRequestThatDoesNotReadIsRefused) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "game");
    startup_test::WindowSide window{folders};
    struct Refused {
        const char* request;
        const char* reply_start;
    };
    for (const auto& [request, reply_start] :
         {Refused{"[", "the window sent a play request that is not JSON: "},
          Refused{R"({"instance": 5})", "the window sent a play request that does not read: "},
          Refused{"[]", "the window sent a play request that does not read: "}}) {
        std::string reply;
        EXPECT_FALSE(window.start.play(window.start.program, request, std::strlen(request), startup_test::keep, &reply));
        EXPECT_TRUE(reply.starts_with(reply_start)) << request << " -> " << reply;
    }
}

}  // namespace
