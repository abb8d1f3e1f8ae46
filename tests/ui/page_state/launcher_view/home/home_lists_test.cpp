#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.hpp"
#include "launcher_view/home/home_lists.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

// The jobs asked for, by name and request; `refuse` makes each start fail.
struct Starts {
    std::vector<std::string> asked;
    bool refuse = false;
    StartJob start() {
        return [this](std::string_view name, const json::Value& request) -> base::Result<void> {
            json::Writer w;
            w.value(request);
            asked.push_back(std::string(name) + " " + w.str());
            if (refuse) return base::fail("no jobs here");
            return {};
        };
    }
};

// The Worlds tab's jobs run on the worlds page's state: one at a time, a
// start that fails or an answer ends it with its notice, and the next draw
// lists the worlds again.
TEST(HomeLists, AWorldJobRunsOnTheWorldsPagesState) {
    Starts starts;
    HomeLists lists;
    worlds::WorldRow alpha;
    alpha.folder = "Alpha";
    run_world_action(lists, starts.start(), "one", alpha, worlds_page::WorldAction::Copy);
    EXPECT_TRUE(starts.asked.empty()) << "no instance listed yet";
    ASSERT_TRUE(lists.worlds.load_worlds_async("/game/one"));
    lists.worlds.apply_worlds_list("/game/one", {alpha});
    run_world_action(lists, starts.start(), "one", alpha, worlds_page::WorldAction::BackUp);
    run_world_action(lists, starts.start(), "one", alpha, worlds_page::WorldAction::Copy);
    EXPECT_EQ(starts.asked, (std::vector<std::string>{R"(world-action {"instance":"one","world":"Alpha","action":0})"}));
    EXPECT_EQ(lists.worlds.busy(), "Alpha");
    world_action_done(lists, sm::WorldActionDone{"Alpha", false, "Alpha backed up.", "/game/one/backups/Alpha.zip"});
    EXPECT_EQ(lists.worlds.busy(), std::nullopt);
    EXPECT_EQ(lists.worlds.notice(),
              (worlds_page::WorldNotice{false, "Alpha backed up.", std::filesystem::path("/game/one/backups/Alpha.zip")}));
    EXPECT_TRUE(lists.worlds.load_worlds_async("/game/one"));
    lists.worlds.apply_worlds_list("/game/one", {alpha});

    starts.refuse = true;
    run_world_action(lists, starts.start(), "one", alpha, worlds_page::WorldAction::Trash);
    EXPECT_EQ(lists.worlds.busy(), std::nullopt);
    EXPECT_EQ(lists.worlds.notice(), (worlds_page::WorldNotice{true, "no jobs here", std::nullopt}));
}

// The rows that want their project's icon go to one job, each project once
// while the window lives; rows with a picture, or of no project, ask nothing.
TEST(HomeLists, TheModsTabAsksForEachProjectsIconOnce) {
    const auto row = [](std::string project, bool wanted) {
        return sm::ModRow{.project = std::move(project), .title = {}, .icon_wanted = wanted};
    };
    HomeLists lists;
    Starts starts;
    std::vector<sm::ModRow> rows{row("a", true), row("b", true), row("a", true), row("c", false), sm::ModRow{}};
    ask_mod_icons(lists, starts.start(), rows);
    ask_mod_icons(lists, starts.start(), rows);
    EXPECT_EQ(starts.asked, (std::vector<std::string>{R"(content-project-icons {"projects":["a","b"]})"}));
    rows.push_back(row("d", true));
    starts.refuse = true;
    ask_mod_icons(lists, starts.start(), rows);
    ask_mod_icons(lists, starts.start(), rows);
    EXPECT_EQ(starts.asked.size(), 2u) << "a job that could not start is not tried again";
}

// The Mods tab's re-read runs one job at a time; only the answer of the
// last read started is kept (a read made since, or a later job, drops it),
// and a job that could not start leaves no read running.
TEST(HomeLists, TheModsTabsRereadKeepsOnlyTheLastReadsAnswer) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(reread_mods(lists, starts.start(), "a"));
    EXPECT_FALSE(reread_mods(lists, starts.start(), "a")) << "one runs";
    EXPECT_EQ(starts.asked, (std::vector<std::string>{R"(instance-mods {"instance":"a","generation":1})"}));
    mods_listed(lists, sm::ModsListed{.instance = "a", .generation = 1, .rows = std::vector<sm::ModRow>{}});
    ASSERT_TRUE(lists.mods_listed);
    EXPECT_EQ(lists.mods_listed->generation, 1u);
    lists.mods_listed.reset();

    ASSERT_TRUE(reread_mods(lists, starts.start(), "a"));
    ++lists.mods_generation;  // the tab read the rows itself meanwhile
    mods_listed(lists, sm::ModsListed{.instance = "a", .generation = 2, .rows = std::vector<sm::ModRow>{}});
    EXPECT_FALSE(lists.mods_listed) << "an answer older than the rows shown is dropped";
    EXPECT_FALSE(lists.mods_reading);

    starts.refuse = true;
    EXPECT_FALSE(reread_mods(lists, starts.start(), "a"));
    EXPECT_FALSE(lists.mods_reading);
    EXPECT_EQ(lists.mods_generation, 3u);
}

// Another instance's first rows are read at once, also while a read of the
// last one runs: that older answer is dropped, the new one kept.
TEST(HomeLists, AnotherInstancesFirstRowsAreReadWhileAnOlderReadRuns) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(reread_mods(lists, starts.start(), "a"));
    ASSERT_TRUE(read_mods_anew(lists, starts.start(), "b"));
    EXPECT_EQ(starts.asked.back(), R"(instance-mods {"instance":"b","generation":2})");
    mods_listed(lists, sm::ModsListed{.instance = "a", .generation = 1, .rows = std::vector<sm::ModRow>{}});
    EXPECT_FALSE(lists.mods_listed) << "the rows of the instance left";
    mods_listed(lists, sm::ModsListed{.instance = "b", .generation = 2, .rows = std::vector<sm::ModRow>{}});
    ASSERT_TRUE(lists.mods_listed);
    EXPECT_EQ(lists.mods_listed->instance, "b");
    starts.refuse = true;
    EXPECT_FALSE(read_mods_anew(lists, starts.start(), "c")) << "the tab then reads the rows itself";
}

// The Worlds tab's listings: each starts at once with its number; only the
// last one's answer is kept, and one that could not start lists nothing.
TEST(HomeLists, OnlyTheLastWorldListingsAnswerIsKept) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(list_worlds(lists, starts.start(), "a"));
    ASSERT_TRUE(list_worlds(lists, starts.start(), "b"));
    EXPECT_EQ(starts.asked.back(), R"(home-worlds {"instance":"b","generation":2})");
    worlds_listed(lists, sm::WorldsListed{.instance = "a", .generation = 1});
    EXPECT_FALSE(lists.worlds_listed) << "the listing of the instance left";
    EXPECT_TRUE(lists.worlds_listing);
    sm::WorldsListed answer{.instance = "b", .generation = 2};
    answer.worlds.emplace_back().folder = "w";
    worlds_listed(lists, std::move(answer));
    ASSERT_TRUE(lists.worlds_listed);
    EXPECT_EQ(lists.worlds_listed->worlds.size(), 1u);
    EXPECT_FALSE(lists.worlds_listing);
    starts.refuse = true;
    EXPECT_FALSE(list_worlds(lists, starts.start(), "c"));
}

// The tabs' counts: each count starts at once with its number, and only the
// last one's answer is kept, so a count of the instance left is dropped.
TEST(HomeLists, OnlyTheLastTabCountsAnswerIsKept) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(count_home_tabs(lists, starts.start(), "a", true));
    ASSERT_TRUE(count_home_tabs(lists, starts.start(), "b", false));
    EXPECT_EQ(starts.asked.back(), R"(home-tab-counts {"instance":"b","mods":false,"generation":2})");
    home_tabs_counted(lists, sm::HomeTabsCounted{.instance = "a", .generation = 1});
    EXPECT_FALSE(lists.tabs_counted) << "the count of the instance left";
    sm::HomeTabsCounted answer{.instance = "b", .generation = 2};
    answer.counts.worlds = 3;
    home_tabs_counted(lists, std::move(answer));
    ASSERT_TRUE(lists.tabs_counted);
    EXPECT_EQ(lists.tabs_counted->counts.worlds, 3u);
    starts.refuse = true;
    EXPECT_FALSE(count_home_tabs(lists, starts.start(), "c", true)) << "the window then counts them itself";
}

// The Home grid's and the viewer's pictures are listed by jobs, each listing
// with its number: only the last one's answer is kept. The viewer's move to
// the trash runs one at a time and its answer always waits for the viewer.
TEST(HomeLists, ScreenshotListingsAndTheTrashRunInJobs) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(list_home_screenshots(lists, starts.start(), "a"));
    ASSERT_TRUE(list_home_screenshots(lists, starts.start(), "b"));
    EXPECT_EQ(starts.asked.back(), R"(home-screenshot-list {"instance":"b","generation":2})");
    home_screenshots_listed(lists, sm::HomeScreenshotsListed{.instance = "a", .generation = 1});
    EXPECT_FALSE(lists.grid_listed) << "the listing of the instance left";
    home_screenshots_listed(lists, sm::HomeScreenshotsListed{.instance = "b", .generation = 2, .screenshots = {{"/s/x.png", "x.png"}}});
    ASSERT_TRUE(lists.grid_listed);
    EXPECT_EQ(lists.grid_listed->screenshots.at(0).name, "x.png");

    ASSERT_TRUE(list_viewer_screenshots(lists, starts.start(), std::nullopt));
    EXPECT_EQ(starts.asked.back(), R"(viewer-screenshot-list {"generation":1})");
    ASSERT_TRUE(list_viewer_screenshots(lists, starts.start(), "b"));
    viewer_screenshots_listed(lists, sm::ViewerScreenshotsListed{.generation = 1});
    EXPECT_FALSE(lists.viewer_listed);
    EXPECT_TRUE(lists.viewer_listing);
    viewer_screenshots_listed(lists, sm::ViewerScreenshotsListed{.instance = "b", .generation = 2});
    EXPECT_TRUE(lists.viewer_listed);
    EXPECT_FALSE(lists.viewer_listing);

    ASSERT_TRUE(trash_viewer_screenshot(lists, starts.start(), "b", "/s/x.png"));
    EXPECT_EQ(starts.asked.back(), R"(viewer-screenshot-trash {"instance":"b","path":"/s/x.png"})");
    EXPECT_FALSE(trash_viewer_screenshot(lists, starts.start(), "b", "/s/y.png")) << "one at a time";
    viewer_screenshot_trashed(lists, sm::ViewerScreenshotTrashed{.name = "x.png"});
    EXPECT_FALSE(lists.viewer_trashing);
    ASSERT_TRUE(lists.viewer_trashed);
    EXPECT_EQ(lists.viewer_trashed->name, "x.png");
    starts.refuse = true;
    EXPECT_FALSE(list_home_screenshots(lists, starts.start(), "c"));
    EXPECT_FALSE(trash_viewer_screenshot(lists, starts.start(), "b", "/s/y.png"));
    EXPECT_FALSE(lists.viewer_trashing) << "a move that could not start is not under way";
}

// The Multiplayer tab's saved servers are read by a job, each reading with
// its number: only the last one's answer is kept.
TEST(HomeLists, OnlyTheLastSavedServersReadingIsKept) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(read_saved_servers(lists, starts.start(), "a"));
    ASSERT_TRUE(read_saved_servers(lists, starts.start(), "a"));
    EXPECT_EQ(starts.asked.back(), R"(home-servers {"instance":"a","generation":2})");
    saved_servers_read(lists, sm::SavedServersRead{.instance = "a", .generation = 1, .servers = {{"Old", "old"}}});
    EXPECT_FALSE(lists.servers_read) << "read before the list changed again";
    saved_servers_read(lists, sm::SavedServersRead{.instance = "a", .generation = 2, .servers = {{"New", "new"}}});
    ASSERT_TRUE(lists.servers_read);
    EXPECT_EQ(lists.servers_read->servers.at(0).name, "New");
    starts.refuse = true;
    EXPECT_FALSE(read_saved_servers(lists, starts.start(), "a"));
}

// Home's add and removal of a saved server are jobs, one at a time: another
// asked while one runs starts nothing, and its answer waits for the tab.
TEST(HomeLists, SavedServerEditsRunOneAtATime) {
    HomeLists lists;
    Starts starts;
    ASSERT_TRUE(add_saved_server(lists, starts.start(), "a", "Friends", "friends.example"));
    EXPECT_FALSE(add_saved_server(lists, starts.start(), "a", "Friends", "friends.example"));
    EXPECT_FALSE(remove_saved_server(lists, starts.start(), "/game/a", 0, "One", "one.example"));
    EXPECT_EQ(starts.asked, (std::vector<std::string>{
                                R"(home-server-add {"instance":"a","name":"Friends","address":"friends.example"})"}));
    saved_server_added(lists, sm::SavedServerAdded{"a", "A server needs an address."});
    ASSERT_TRUE(lists.server_added);
    EXPECT_EQ(lists.server_added->error, "A server needs an address.");

    ASSERT_TRUE(remove_saved_server(lists, starts.start(), "/game/a", 1, "Two", "two.example"));
    EXPECT_EQ(starts.asked.back(),
              R"(home-server-remove {"folder":"/game/a","index":1,"name":"Two","address":"two.example"})");
    saved_server_removed(lists, sm::SavedServerRemoved{.folder = "/game/a", .index = 1, .removed = true});
    ASSERT_TRUE(lists.server_removed);
    EXPECT_TRUE(lists.server_removed->removed);
    starts.refuse = true;
    EXPECT_FALSE(add_saved_server(lists, starts.start(), "a", "", "x.example"));
    EXPECT_FALSE(lists.server_edit_running) << "a start that failed runs nothing";
}

// Each address is asked once; its answer lands under its address even after
// the list that asked it was left, and a ping that could not start reads as
// no answer.
TEST(HomeLists, ServerPingsAreAskedOnceAndAnsweredForTheirList) {
    HomeLists lists;
    Starts starts;
    ping_servers(lists, starts.start(), {"a:1", "b:2"});
    ping_servers(lists, starts.start(), {"a:1"});
    EXPECT_EQ(starts.asked, (std::vector<std::string>{R"(server-ping {"address":"a:1"})", R"(server-ping {"address":"b:2"})"}));
    EXPECT_EQ(lists.pings.at("a:1"), ServerPing{});

    server_pinged(lists, {"a:1", true, 3, 20});
    server_pinged(lists, {"b:2", false});
    server_pinged(lists, {"gone:3", true, 1, 1});
    EXPECT_EQ(lists.pings.at("a:1"), (ServerPing{true, true, 3, 20}));
    EXPECT_EQ(lists.pings.at("b:2"), (ServerPing{true, false}));
    EXPECT_EQ(lists.pings.at("gone:3"), (ServerPing{true, true, 1, 1})) << "an answer for a list since reset is kept";
    ping_servers(lists, starts.start(), {"gone:3"});
    EXPECT_EQ(starts.asked.size(), 2u) << "an address with an outcome is not asked again";

    starts.refuse = true;
    ping_servers(lists, starts.start(), {"c:3"});
    EXPECT_EQ(lists.pings.at("c:3"), (ServerPing{true, false}));
}

// A long list pings eight addresses at a time: each answer, even one for a
// list since left, lets the next call start one more; a ping that could not
// start holds no place.
TEST(HomeLists, AtMostEightPingsRunAtOnce) {
    std::vector<std::string> addresses;
    for (int i = 0; i < 20; ++i) addresses.push_back("s" + std::to_string(i) + ":25565");
    HomeLists lists;
    Starts starts;
    ping_servers(lists, starts.start(), addresses);
    ASSERT_EQ(starts.asked.size(), 8u);
    EXPECT_EQ(starts.asked.back(), R"(server-ping {"address":"s7:25565"})");
    EXPECT_FALSE(lists.pings.contains("s8:25565")) << "an address not asked yet shows as still pinging";
    ping_servers(lists, starts.start(), addresses);
    EXPECT_EQ(starts.asked.size(), 8u);

    server_pinged(lists, {"s0:25565", true, 1, 2});
    server_pinged(lists, {"gone:1", false});
    ping_servers(lists, starts.start(), addresses);
    ASSERT_EQ(starts.asked.size(), 10u);
    EXPECT_EQ(starts.asked[9], R"(server-ping {"address":"s9:25565"})");

    starts.refuse = true;
    server_pinged(lists, {"s1:25565", false});
    ping_servers(lists, starts.start(), addresses);
    EXPECT_EQ(lists.pings_running, 7u);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(lists.pings.at("s" + std::to_string(i) + ":25565"), (ServerPing{true, false}));
}

// Upload sends every console line with a line feed after each, or asks the
// job to read the folder's latest.log; the answers move the share through
// its states, and nothing starts a second job while one runs.
TEST(HomeLists, SharingMovesThroughItsStates) {
    LogShare share;
    share.asking = true;
    Starts starts;
    share_game_log(share, starts.start(), {"one", "two"}, "/games/a");
    ASSERT_EQ(starts.asked.size(), 1u);
    EXPECT_EQ(starts.asked[0], R"(share-log {"text":"one\ntwo\n","folder":"/games/a"})");
    EXPECT_TRUE(share.busy);
    EXPECT_FALSE(share.asking);
    share_game_log(share, starts.start(), {"one"}, "/games/a");
    unshare_game_log(share, starts.start());
    EXPECT_EQ(starts.asked.size(), 1u) << "one job at a time";

    log_shared(share, {"https://paste.example/x", "x", "secret"});
    EXPECT_FALSE(share.busy);
    ASSERT_TRUE(share.shared);
    EXPECT_EQ(share.shared->token, "secret");

    unshare_game_log(share, starts.start());
    EXPECT_EQ(starts.asked.back(), R"(unshare-log {"id":"x","token":"secret"})");
    log_unshared(share, {std::string("mclo.gs didn't delete it: HTTP status 500")}, starts.start());
    EXPECT_EQ(share.failed, "mclo.gs didn't delete it: HTTP status 500");
    ASSERT_TRUE(share.shared) << "a failed delete keeps the only token that deletes the upload";
    EXPECT_EQ(share.uploads.size(), 1u);

    share_game_log(share, starts.start(), {}, "/games/a");
    EXPECT_EQ(starts.asked.back(), R"(share-log {"folder":"/games/a"})");
    log_shared(share, {.no_log = true});
    EXPECT_TRUE(share.asking) << "the question stays open above the failure";
    EXPECT_EQ(share.failed, "There is no log to share yet.");
}

// Every upload of the run stays deletable: a second upload keeps the first
// one's token, and Delete it deletes both, newest first, one job at a time;
// a delete that fails stops there, keeping the rest for another try.
TEST(HomeLists, DeleteItDeletesEveryUploadOfTheRun) {
    LogShare share;
    Starts starts;
    for (const char* id : {"a", "b", "c"}) {
        share_game_log(share, starts.start(), {"line"}, "/games/a");
        log_shared(share, {std::string("https://paste.example/") + id, id, std::string("t-") + id});
    }
    EXPECT_EQ(share.shared->url, "https://paste.example/c");
    starts.asked.clear();

    unshare_game_log(share, starts.start());
    log_unshared(share, {}, starts.start());
    EXPECT_TRUE(share.busy) << "the next delete starts at once";
    EXPECT_EQ(share.shared->id, "b");
    log_unshared(share, {std::string("mclo.gs didn't delete it: HTTP status 500")}, starts.start());
    EXPECT_EQ(starts.asked, (std::vector<std::string>{R"(unshare-log {"id":"c","token":"t-c"})",
                                                      R"(unshare-log {"id":"b","token":"t-b"})"}));
    EXPECT_FALSE(share.busy);
    EXPECT_EQ(share.uploads.size(), 2u);

    share.failed.reset();
    unshare_game_log(share, starts.start());
    log_unshared(share, {}, starts.start());
    log_unshared(share, {}, starts.start());
    EXPECT_EQ(starts.asked.size(), 4u);
    EXPECT_EQ(starts.asked.back(), R"(unshare-log {"id":"a","token":"t-a"})");
    EXPECT_FALSE(share.shared);
    EXPECT_TRUE(share.uploads.empty());
    EXPECT_FALSE(share.failed);
    EXPECT_FALSE(share.busy);
    unshare_game_log(share, starts.start());
    EXPECT_EQ(starts.asked.size(), 4u) << "nothing left to delete";
}

// Copy puts the link away with what its Delete it would delete; a question
// open stays open.
TEST(HomeLists, CopyForgetsTheLastShare) {
    LogShare share;
    Starts starts;
    share_game_log(share, starts.start(), {"line"}, "/games/a");
    log_shared(share, {"https://paste.example/a", "a", "t-a"});
    share.asking = true;
    forget_log_share(share);
    EXPECT_FALSE(share.shared);
    EXPECT_TRUE(share.asking);
    unshare_game_log(share, starts.start());
    EXPECT_EQ(starts.asked.size(), 1u) << "nothing is offered for deleting";
    share.failed = "mclo.gs didn't take the log";
    forget_log_share(share);
    EXPECT_FALSE(share.failed);
}

}  // namespace
}  // namespace launcher_view
