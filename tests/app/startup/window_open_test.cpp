/*
 * Plays the window's part against the program: a test builds folders in a temporary directory,
 * fills a start record over them through `WindowSide`, and makes calls with JSON given as pointer
 * and size, the answer or refusal landing in a `std::string` through `keep`. What a call did is
 * then checked on disk or through the program's own loaders, not just by its return value. The
 * later tests need no start record: one feeds `display_problem` made-up environments, the other
 * ends a run with a job still counted and again once it has left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "crash_report/crash_report.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/proxy_slot.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "json/writer.hpp"
#include "settings/settings.hpp"
#include "startup/startup.hpp"
#include "startup/window_backend.hpp"
#include "startup/window_open.hpp"
#include "window_side.hpp"
#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"

namespace {

using startup_test::keep;

// The records the window hands over are written by the program's own writers,
// and a refusal comes back as the sentence the window shows.
TEST(WindowBackend, TheWindowsRecordsAreWrittenByTheProgram) {
    // Locals go in reverse order, so the window's back end is destroyed before the folders it was
    // built over, and those before the temporary directory. Keep this order of declaration in the
    // tests below.
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    std::string reply;
    // `with` is generic so that one helper serves hooks of the same shape. The reply is cleared
    // first, so a sentence from an earlier refusal can't satisfy a later check.
    const auto call = [&](auto with, std::string_view json) {
        reply.clear();
        return with(window.start.program, json.data(), json.size(), keep, &reply);
    };

    settings::Settings record;
    record.while_playing = shared_enums::WhilePlaying::Minimize;
    EXPECT_TRUE(call(window.start.save_settings, *record.to_pretty_json())) << reply;
    EXPECT_EQ(settings::load_settings(folders), record);
    EXPECT_TRUE(call(window.start.save_consent, R"({"performance":false,"crashes":true,"bugs":false,"benchmarks":false})"));
    EXPECT_TRUE(telemetry::load_telemetry_consent(home / "game").choices.crashes);

    // The text is valid JSON but a number can't be an appearance, so this reaches the reading of
    // the record rather than the JSON parser. The file must still equal `record` afterwards: a
    // refused save changes nothing.
    EXPECT_FALSE(call(window.start.save_settings, "{\"appearance\": 7}"));
    EXPECT_TRUE(reply.starts_with("the window sent settings that do not read: ")) << reply;
    EXPECT_EQ(settings::load_settings(folders), record);
    // A directory in the file's place makes the write fail although the JSON is good. The file
    // saved above has to be removed first, since `create_directories` can't make a directory where
    // a regular file stands.
    std::filesystem::remove(telemetry::consent_path(home / "game"));
    std::filesystem::create_directories(telemetry::consent_path(home / "game"));
    EXPECT_FALSE(call(window.start.save_consent, R"({"performance":true,"crashes":false,"bugs":false,"benchmarks":false})"));
    EXPECT_TRUE(reply.starts_with(telemetry::consent_path(home / "game").string() + ": ")) << reply;
}

// The window read the settings at its start; a choice it changes later goes
// onto the file as another run left it meanwhile, never the window's stale copy.
TEST(WindowBackend, TheWindowsSaveKeepsChoicesOthersSavedMeanwhile) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};

    const settings::Settings shown = settings::load_settings(folders);  // the window's copy
    // Plays the other run: it changes the file after `shown` was read, so `shown` still has the
    // old `selected` and `game_args`.
    ASSERT_TRUE(settings::change_settings(folders, [](settings::Settings& s) -> base::Result<void> {
        s.selected = "v2";
        s.game_args = "--demo";
        return {};
    }));
    // Starting from the stale copy, only `appearance` differs, and `changed_members` turns that
    // difference into the JSON to send. Sending the whole of `changed` would carry the old
    // `selected` along, and "v2" would be at risk.
    settings::Settings changed = shown;
    changed.appearance = shared_enums::Appearance::Light;
    json::Writer w;
    w.value(settings::changed_members(shown, changed).value());
    std::string reply;
    ASSERT_TRUE(window.start.save_settings(window.start.program, w.str().data(), w.str().size(), keep, &reply)) << reply;
    const auto saved = settings::load_settings(folders);
    EXPECT_EQ(saved.appearance, shared_enums::Appearance::Light);
    EXPECT_EQ(saved.selected, "v2");
    EXPECT_EQ(saved.game_args, "--demo");
}

// The settings page saves the proxy field at every key: the run's requests,
// a window job's session too, move to a proxy once it reads as one and keep
// to the last one while the next is half typed.
TEST(WindowBackend, ASavedProxyCarriesTheRunsSessionsOnceItReadsAsOne) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    auto env = support::no_proxy_environment();
    // The proxy setting belongs to the process, not to a window or session, so it is forgotten
    // here and again at the end to keep tests from seeing each other's proxy.
    http_agent::forget_proxy_setting();
    std::string reply;
    const auto save = [&](std::string_view json) {
        return window.start.save_settings(window.start.program, json.data(), json.size(), keep, &reply);
    };
    // Made before the first save and never told of a proxy, so the lookups below show that a saved
    // setting reaches sessions that already exist.
    http_agent::Session job;
    ASSERT_TRUE(save(R"({"proxy":"http://10.0.0.9:7890"})")) << reply;
    EXPECT_EQ(http_agent::proxy_for_url(job, "https://example.com/"), "http://10.0.0.9:7890");
    // The first text has a user and password but no host, the second only a scheme. Both are saved
    // without refusal, yet requests keep to the earlier proxy.
    for (const char* half : {R"({"proxy":"http://u:pw@"})", R"({"proxy":"socks5://"})"}) {
        ASSERT_TRUE(save(half)) << reply;
        EXPECT_EQ(http_agent::proxy_for_url(job, "https://example.com/"), "http://10.0.0.9:7890") << half;
    }
    // Null is a choice, not a half-typed text: it drops the kept proxy, and the lookup then finds
    // none.
    ASSERT_TRUE(save(R"({"proxy":null})")) << reply;
    EXPECT_EQ(http_agent::proxy_for_url(job, "https://example.com/"), std::nullopt);
    http_agent::forget_proxy_setting();
}

// An `ofstream` doesn't create missing folders, so the parents come first. The stream is a
// temporary, closed at the end of its statement, so the file is complete when the function
// returns.
void write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Collects the string `field` of the rows in `list`, in their order. A missing list, a list that
// isn't an array, or a row without that string adds nothing, so a wrong reply shows up as a
// differing vector instead of a null dereference.
std::vector<std::string> texts(const json::Value& lists, std::string_view list, std::string_view field) {
    std::vector<std::string> out;
    if (const auto* rows = lists.find(list); rows && rows->as_array())
        for (const auto& row : *rows->as_array())
            if (const auto* v = row.find(field); v && v->as_string()) out.push_back(*v->as_string());
    return out;
}

// The window reloads its lists from the program's own reads, and a removal
// acts only on a folder the program lists: a port goes to the trash, a home
// pack is deleted, anything else is refused and left.
TEST(WindowBackend, TheListsAreReadAndOnlyAListedPackIsRemoved) {
    support::TempDir home;
    // Points the trash into the test's own directory before anything is removed, so that the
    // port's removal can be seen there.
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}};
    const auto game = home / "game";
    const run_context::Folders folders(nullptr, {home / "launcher", game});
    write(game / "ports" / "hill" / "pack.json",
          R"({"name":"Hillside","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
          R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})");
    write(game / "torvane-packs" / "cove" / "pack.json",
          R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})");
    // A folder beside the real port but without a `pack.json`: it exists, yet isn't listed, which
    // the first refusal below relies on.
    write(game / "ports" / "loose" / "notes.txt", "not a port");
    std::filesystem::create_directories(home / "trash");
    startup_test::WindowSide window{folders};
    std::string reply;

    ASSERT_TRUE(window.start.read_lists(window.start.program, keep, &reply));
    auto lists = json::parse(reply);
    ASSERT_TRUE(lists) << reply;
    EXPECT_EQ(texts(*lists, "ports", "name"), std::vector<std::string>{"hill"});
    EXPECT_EQ(texts(*lists, "ports", "title"), std::vector<std::string>{"Hillside"});
    EXPECT_EQ(texts(*lists, "home_packs", "folder"), std::vector<std::string>{(game / "torvane-packs" / "cove").string()});
    // "torvane" is there without any pack; the other ids are the pack's id or the port's folder
    // name behind a prefix for its kind.
    EXPECT_EQ(texts(*lists, "instances", "id"), (std::vector<std::string>{"torvane", "pack:cove", "port:hill"}));

    const auto remove = [&](std::string_view json) {
        reply.clear();
        return window.start.remove_pack(window.start.program, json.data(), json.size(), keep, &reply);
    };
    const auto removal = [](std::string_view kind, const std::filesystem::path& folder) {
        return R"({"kind":")" + std::string(kind) + R"(","folder":")" + folder.string() + R"("})";
    };
    struct Refused {
        std::string json;
        std::string reply_start;
    };
    // The first three requests read well and name folders that exist, but not as listed packs of
    // the kind given: a stray folder, a home pack called a port, and a port called a home pack.
    // The fourth has an unknown kind and the last isn't JSON, so each of those is refused with its
    // own sentence.
    const Refused refused[] = {
        {removal("port", game / "ports" / "loose"), (game / "ports" / "loose").string() + " is not a listed modpack"},
        {removal("port", game / "torvane-packs" / "cove"), (game / "torvane-packs" / "cove").string() + " is not a listed"},
        {removal("home", game / "ports" / "hill"), (game / "ports" / "hill").string() + " is not a listed"},
        {removal("world", game / "ports" / "hill"), "the window sent a removal that does not read"},
        {"{", "the window sent a removal that is not JSON: "},
    };
    for (const auto& [json, start_of_reply] : refused) {
        EXPECT_FALSE(remove(json)) << json;
        EXPECT_TRUE(reply.starts_with(start_of_reply)) << json << " -> " << reply;
    }
    // Checked before the removals that succeed, because the next step takes `hill` away for good
    // reason.
    EXPECT_TRUE(std::filesystem::exists(game / "ports" / "loose" / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(game / "ports" / "hill" / "pack.json"));

    // The trash was created empty, so anything in it now came from this removal.
    EXPECT_TRUE(remove(removal("port", game / "ports" / "hill"))) << reply;
    EXPECT_FALSE(std::filesystem::exists(game / "ports" / "hill"));
    EXPECT_FALSE(std::filesystem::is_empty(home / "trash"));
    EXPECT_TRUE(remove(removal("home", game / "torvane-packs" / "cove"))) << reply;
    EXPECT_FALSE(std::filesystem::exists(game / "torvane-packs" / "cove"));
    // A second read through the same window has to show the folders as they are now, with just the
    // instance that needs no pack left.
    ASSERT_TRUE(window.start.read_lists(window.start.program, keep, &reply));
    lists = json::parse(reply);
    ASSERT_TRUE(lists) << reply;
    EXPECT_EQ(texts(*lists, "instances", "id"), std::vector<std::string>{"torvane"});
}

using startup::DisplayEnvironment;
using startup::display_problem;

TEST(WindowOpen, WhetherADisplayIsThere) {
    support::TempDir sockets;
    // Stands in for the socket of X display 3. An ordinary file is enough for ":3" to pass, and no
    // `X4` exists, so ":4" is reported as not running.
    std::ofstream(sockets / "X3").put('\n');
    struct Case {
        std::optional<std::string> platform, display, wayland;
        const char* problem;  // start of the reason, or null when the window may open
    };
    // An empty variable counts like an unset one. ":3.1" names a screen of display 3, so it is
    // still `X3` that is looked up. A chosen platform narrows what counts: "xcb" is refused with
    // only a Wayland display set, and "wayland" with only an X one. In "xcb;offscreen" the first
    // name decides, so display :4 is a problem although "offscreen" alone needs no display.
    const Case cases[] = {
        {{}, {}, {}, "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY"},
        {{}, "", "", "no display to open the window on"},
        {{}, ":3", {}, nullptr},
        {{}, ":3.1", {}, nullptr},
        {{}, ":4", {}, "no X server is running on display :4"},
        {{}, "remote:0", {}, nullptr},  // only Qt can tell
        {{}, {}, "wayland-0", nullptr},
        {"offscreen", {}, {}, nullptr},
        {"xcb", {}, "wayland-0", "no X display to open the window on: DISPLAY is not set"},
        {"xcb;offscreen", ":4", {}, "no X server is running on display :4"},
        {"wayland", ":3", {}, "no Wayland display to open the window on"},
    };
    for (const auto& c : cases) {
        // The socket folder is passed in with the variables, so the result doesn't depend on the
        // displays of the machine running the test.
        DisplayEnvironment environment{c.platform, c.display, c.wayland, sockets.path()};
        auto problem = display_problem(environment);
        SCOPED_TRACE(c.platform.value_or("-") + " " + c.display.value_or("-") + " " + c.wayland.value_or("-"));
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->starts_with(c.problem)) << *problem;
        }
    }
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// The program's end after a window whose jobs may still run: a job outliving
// the wait ends the process where it stands (with the window's failure
// reported first), so the exit never frees what that job reads.
TEST(WindowEndDeathTest, AJobStillRunningEndsTheProcessWithoutUnwinding) {
    support::TempDir temp;
    const auto root = temp.path();
    startup::RunningJobs running;
    running.enter();  // a job that does not end
    // The statement runs in a child process, so the crash report set up there doesn't touch this
    // one, and a return or throw instead of an exit would fail the check. The exit code passed is
    // 0, but a window failure turns it into `fault_exit_code`.
    EXPECT_EXIT(
        {
            crash_report::install({[root] { return root; }, {}, {}});
            startup::end_window_run(0, std::string("no OpenGL context"), running, 10ms);
        },
        testing::ExitedWithCode(startup::fault_exit_code), "");
    // The report is a file, so it outlives the child and can be read here.
    auto report = platform::read_text(root / "launcher-crash.txt");
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("\nwindow: no OpenGL context\n"), std::string::npos) << *report;
    // Without a failure the run's own code, 3, is kept even though the job is still counted.
    EXPECT_EXIT(startup::end_window_run(3, std::nullopt, running, 10ms), testing::ExitedWithCode(3), "");

    // Every job ended: the failure is the run's fault, raised to the caller.
    running.leave();
    // With no job left the call comes back to this process: a failure is thrown, and without one
    // the code passed in is returned.
    EXPECT_THROW(startup::end_window_run(0, std::string("no OpenGL context"), running, 10ms), platform::FaultError);
    EXPECT_EQ(startup::end_window_run(4, std::nullopt, running, 10ms), 4);
}

}  // namespace
