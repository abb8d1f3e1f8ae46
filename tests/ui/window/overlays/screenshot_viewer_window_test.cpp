// The screenshot viewer in the real window, headless: opened on a picture of
// the selected instance, it moves through the list, copies a picture in the
// form its content has, and moves one to the trash with the list read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "picture_files.hpp"
#include "platform/digest.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

// Newest first: c.jpg (a WebP inside), b.jpg, then A.PNG, a second apart.
void make_pictures(const support::TempDir& home) {
    const fs::path shots = home / "game" / "screenshots";
    fs::create_directories(shots);
    const std::vector<std::uint8_t> rgb(8 * 6 * 3, 0x80);
    pictures_test::write_png(shots / "A.PNG", 8, 6, 3, rgb);
    pictures_test::write_jpeg(shots / "b.jpg", 8, 6, rgb);
    pictures_test::write_webp(shots / "c.jpg", 8, 6, rgb);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(shots / "A.PNG", now - std::chrono::seconds(30));
    fs::last_write_time(shots / "b.jpg", now - std::chrono::seconds(20));
    fs::last_write_time(shots / "c.jpg", now - std::chrono::seconds(10));
}

std::map<std::string, std::string> environment(const support::TempDir& home) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_LAUNCHER_TRASH", root + "/trash"},
                {"TORVANE_LAUNCHER_CLIPBOARD", root + "/clipboard"},
                {"TORVANE_TEST_WINDOW_GRAB", root + "/grab"},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

// `file_manager`: the program runs on a private session bus with the stand-in
// file manager, which writes the items it is asked to show to that file.
Facts run(const support::TempDir& home, int open, const std::string& steps,
          std::map<std::string, std::string> extra = {}, const std::optional<fs::path>& file_manager = std::nullopt) {
    auto env = environment(home);
    env["TORVANE_TEST_WINDOW_SCREENSHOT"] = std::to_string(open);
    // The viewer shows once its job has listed the pictures.
    window_test::make_headless(env, home / "grab", open >= 0 ? "wait-for screenshot-place; " + steps : steps);
    for (auto& [name, value] : extra) env[name] = value;
    fs::remove_all(home / "grab");
    auto ran = file_manager ? window_test::run_program("/usr/bin/dbus-run-session",
                                                       window_test::with_file_manager(FAKE_FILE_MANAGER,
                                                                                      support::launcher_path(), *file_manager),
                                                       env)
                            : window_test::run_program(support::launcher_path(), {}, env);
    return {window_test::checked_facts(ran, home / "grab", window_test::missing_items_only())};
}

}  // namespace

TEST(ScreenshotViewerWindow, MovesThroughTheListAndStopsAtItsEnds) {
    support::TempDir home;
    make_pictures(home);
    struct Case {
        int open;
        const char* steps;
        const char* place;
        bool shown = true;
    };
    const Case cases[] = {
        {0, "wait 50", "c.jpg \u00b7 1 of 3"},
        {0, "key Left", "c.jpg \u00b7 1 of 3"},           // the newest: Left changes nothing
        {2, "key Right", "A.PNG \u00b7 3 of 3"},          // the oldest: Right changes nothing
        {0, "key Right; key Right", "A.PNG \u00b7 3 of 3"},
        {2, "click screenshot-newer", "b.jpg \u00b7 2 of 3"},
        // Delete asks; moving on shows the normal buttons again.
        {0, "click screenshot-delete; key Right", "b.jpg \u00b7 2 of 3"},
        {1, "click screenshot-close", "", false},
        {1, "key Escape", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto facts = run(home, c.open, c.steps);
        EXPECT_EQ(facts.shown("screenshot-viewer"), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(facts.text("screenshot-place"), c.place);
        EXPECT_TRUE(facts.shown("screenshot-delete"));
        EXPECT_FALSE(facts.shown("screenshot-trash"));
    }
    const auto oldest = run(home, 2, "wait 50");
    EXPECT_EQ(oldest.opacity("screenshot-older"), 0.4);
    EXPECT_EQ(oldest.opacity("screenshot-newer"), 1);
    // A step clears the copy's message; a dimmed step changes nothing.
    const auto stepped = run(home, 0, "click screenshot-copy; wait-for screenshot-status Copied; click screenshot-older; "
                                      "wait-gone screenshot-status; click screenshot-newer; click screenshot-newer");
    EXPECT_EQ(stepped.text("screenshot-place"), "c.jpg \u00b7 1 of 3");
    EXPECT_FALSE(stepped.shown("screenshot-status"));
    EXPECT_EQ(stepped.opacity("screenshot-newer"), 0.4);
}

// With the clipboard file set, a picture's copy writes it empty (a picture
// has no text) and leaves the system clipboard alone. Without it the
// clipboard gets a PNG's and a JPEG's own bytes whatever their names say, and
// anything else decoded as PNG data, never as JPEG.
TEST(ScreenshotViewerWindow, ACopyTakesTheFormOfItsContent) {
    support::TempDir home;
    make_pictures(home);
    const fs::path shots = home / "game" / "screenshots";
    const auto board = [](const Facts& facts, const char* format) -> const json::Value* {
        const auto* held = facts.grab.find("clipboard");
        return held ? held->find(format) : nullptr;
    };
    const auto text = [](const json::Value* entry, const char* field) {
        const auto* v = entry ? entry->find(field) : nullptr;
        return v && v->as_string() ? std::string(v->as_string()->view()) : std::string();
    };
    {
        std::ofstream(home / "clipboard") << "before";
        const auto facts = run(home, 1, "click screenshot-copy; wait-for toast-text Copied");
        EXPECT_EQ(facts.text("toast-text"), "Copied the picture");
        EXPECT_EQ(facts.text("screenshot-status"), "Copied to the clipboard.");
        EXPECT_TRUE(fs::is_regular_file(home / "clipboard"));
        EXPECT_EQ(support::read_file(home / "clipboard"), "");
        ASSERT_TRUE(facts.grab.find("clipboard"));
        EXPECT_FALSE(board(facts, "image/png") || board(facts, "image/jpeg")) << "the system clipboard was written";
    }
    struct Case {
        int open;
        const char* format;
        fs::path same_bytes;  // empty: PNG data made from the picture
    };
    const Case cases[] = {{2, "image/png", shots / "A.PNG"}, {1, "image/jpeg", shots / "b.jpg"}, {0, "image/png", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        const auto facts =
            run(home, c.open, "click screenshot-copy; wait-for toast-text Copied", {{"TORVANE_LAUNCHER_CLIPBOARD", ""}});
        EXPECT_EQ(facts.text("screenshot-status"), "Copied to the clipboard.");
        EXPECT_EQ(facts.text("toast-text"), "Copied the picture");
        const auto* copied = board(facts, c.format);
        ASSERT_TRUE(copied) << c.format;
        EXPECT_FALSE(board(facts, std::string_view(c.format) == "image/png" ? "image/jpeg" : "image/png"));
        if (!c.same_bytes.empty())
            EXPECT_EQ(text(copied, "sha256"),
                      platform::digest::hex_of(platform::digest::Algorithm::sha256, support::read_file(c.same_bytes)));
        else
            EXPECT_EQ(text(copied, "head"), "89504e470d0a1a0a");
    }
}

// A clipboard file that cannot be written costs only the copy: the toast and
// the status still say copied, and standard error names the file itself.
TEST(ScreenshotViewerWindow, AClipboardFileThatCannotBeWrittenIsALineOnStandardError) {
    support::TempDir home;
    make_pictures(home);
    const fs::path board = home / "missing" / "clipboard";
    auto env = environment(home);
    env["TORVANE_LAUNCHER_CLIPBOARD"] = board.string();
    env["TORVANE_TEST_WINDOW_SCREENSHOT"] = "0";
    window_test::make_headless(env, home / "grab", "click screenshot-copy; wait-for screenshot-status Copied");
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    const Facts facts{window_test::checked_facts(ran, home / "grab", window_test::missing_items_only())};
    EXPECT_EQ(facts.text("toast-text"), "Copied the picture");
    EXPECT_EQ(facts.text("screenshot-status"), "Copied to the clipboard.");
    EXPECT_NE(ran.err.find(board.string() + ": No such file or directory (os error 2)\n"), std::string::npos) << ran.err;
}

// Show in folder asks the file manager on the session bus to show the picture
// itself; without one the picture's folder goes to xdg-open.
TEST(ScreenshotViewerWindow, ShowInFolderShowsThePictureOrOpensItsFolder) {
    support::TempDir home;
    make_pictures(home);
    const fs::path shots = home / "game" / "screenshots";
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const std::map<std::string, std::string> desktop = {{"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                                                        {"SCRIPTED_PROGRAM", opener.variable()}};
    const fs::path shown = home / "shown.txt";
    const auto asked = run(home, 1, "click screenshot-show; wait 100", desktop, shown);
    EXPECT_EQ(support::read_file(shown), "file://" + (shots / "b.jpg").string() + "\n");
    EXPECT_TRUE(opener.args().empty());
    EXPECT_TRUE(asked.shown("screenshot-viewer")) << "the viewer stays open";

    auto no_bus = desktop;
    no_bus["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (home / "no-bus").string();
    run(home, 0, "click screenshot-show; wait 100", no_bus);
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{shots.string()}}));
}

TEST(ScreenshotViewerWindow, MoveToTrashReadsTheListAgain) {
    support::TempDir home;
    make_pictures(home);
    const fs::path shots = home / "game" / "screenshots";
    // A picture in the middle goes: the viewer shows the one now in its place.
    const auto middle = run(home, 1, "click screenshot-delete; click screenshot-trash; wait-for screenshot-place 2 of 2");
    EXPECT_FALSE(fs::exists(shots / "b.jpg"));
    EXPECT_EQ(middle.text("screenshot-status"), "b.jpg moved to the trash.");
    EXPECT_EQ(middle.text("screenshot-place"), "A.PNG \u00b7 2 of 2");
    // The last picture goes while another remains: the viewer shows the new last one.
    const auto last = run(home, 1, "click screenshot-delete; click screenshot-trash; wait-for screenshot-place 1 of 1");
    EXPECT_FALSE(fs::exists(shots / "A.PNG"));
    EXPECT_TRUE(fs::exists(home / "trash" / "A.PNG") || fs::exists(home / "trash" / "files" / "A.PNG"));
    EXPECT_EQ(last.text("screenshot-status"), "A.PNG moved to the trash.");
    EXPECT_EQ(last.text("screenshot-place"), "c.jpg \u00b7 1 of 1");
    make_pictures(home);
    // Keep takes the question back and changes nothing.
    const auto kept = run(home, 0, "click screenshot-delete; click screenshot-keep");
    EXPECT_TRUE(kept.shown("screenshot-delete"));
    EXPECT_TRUE(fs::exists(shots / "c.jpg"));
    // The only one left goes: the viewer closes.
    fs::remove(shots / "c.jpg");
    fs::remove(shots / "A.PNG");
    const auto gone = run(home, 0, "click screenshot-delete; click screenshot-trash; wait-gone screenshot-viewer");
    EXPECT_FALSE(fs::exists(shots / "b.jpg"));
    EXPECT_FALSE(gone.shown("screenshot-viewer"));
}

// The picture is decoded for the window's larger side (1180 px here: 1280 px
// boxes), and a small one for 360 px (512 px boxes) comes first.
TEST(ScreenshotViewerWindow, ThePictureIsDecodedForTheWindowsLargerSide) {
    support::TempDir home;
    const fs::path shots = home / "game" / "screenshots";
    fs::create_directories(shots);
    pictures_test::write_png(shots / "wide.png", 1920, 1080, 3, std::vector<std::uint8_t>(1920 * 1080 * 3, 0x60));
    const auto facts = run(home, 0, "wait-for screenshot-decoded x; wait-for screenshot-small-decoded x");
    EXPECT_EQ(facts.text("screenshot-decoded"), "1280x720");
    EXPECT_EQ(facts.text("screenshot-small-decoded"), "512x288");
    const auto tall = run(home, 0, "resize 700 1000; wait 100; wait-for screenshot-decoded 1024x");
    EXPECT_EQ(tall.text("screenshot-decoded"), "1024x576");
}

// A picture one window trashed: the other's next move reads the list again
// and stays on a listed picture.
TEST(ScreenshotViewerWindow, AnotherWindowsTrashIsSeenAtTheNextMove) {
    support::TempDir home;
    make_pictures(home);
    const std::string trashed = (home / "trashed").string();
    auto first = environment(home), second = environment(home);
    first["TORVANE_TEST_WINDOW_SCREENSHOT"] = "0";
    second["TORVANE_TEST_WINDOW_SCREENSHOT"] = "1";
    first["TORVANE_TEST_POINTER"] =
        "wait-for screenshot-place; click screenshot-delete; click screenshot-trash; wait-for screenshot-status moved; touch " +
        trashed;
    second["TORVANE_TEST_POINTER"] =
        "wait-for screenshot-place; wait-file " + trashed + "; key Right; key Right; wait-for screenshot-place 2 of 2";
    first.erase("TORVANE_TEST_WINDOW_GRAB");
    second["TORVANE_TEST_WINDOW_GRAB"] = (home / "second").string();
    std::vector<support::Ran> ran(2);
    std::thread one([&] { ran[0] = window_test::run_program(support::launcher_path(), {}, first); });
    std::thread two([&] { ran[1] = window_test::run_program(support::launcher_path(), {}, second); });
    one.join();
    two.join();
    ASSERT_EQ(ran[0].exit_code, 0) << ran[0].err;
    ASSERT_EQ(ran[1].exit_code, 0) << ran[1].err;
    auto grab = json::parse(support::read_file(home / "second" / "window.json"));
    ASSERT_TRUE(grab);
    const Facts facts{std::move(*grab)};
    EXPECT_EQ(facts.text("screenshot-place"), "A.PNG \u00b7 2 of 2");
}

// A list that cannot be read says so in the open viewer's status line, the
// shown list kept; a window whose setting names a gone instance lists the
// instance it shows instead.
TEST(ScreenshotViewerWindow, AListThatCannotBeReadSaysWhy) {
    support::TempDir home;
    auto env = environment(home);
    for (const auto& args : {std::vector<std::string>{"instance", "create", "Survival"},
                                                std::vector<std::string>{"instance", "select", "survival"}}) {
        const auto made = window_test::run_program(support::launcher_path(), args, env);
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    const fs::path folder = home / "game" / "instances" / "survival";
    const std::vector<std::uint8_t> rgb(8 * 6 * 3, 0x80);
    fs::create_directories(folder / "screenshots");
    pictures_test::write_png(folder / "screenshots" / "a.png", 8, 6, 3, rgb);
    pictures_test::write_png(folder / "screenshots" / "b.png", 8, 6, 3, rgb);

    const std::string ready = (home / "ready").string(), go = (home / "go").string();
    env["TORVANE_TEST_WINDOW_SCREENSHOT"] = "0";
    // The list is read again in a job: its failure shows when that job answers.
    env["TORVANE_TEST_POINTER"] =
        "wait-for screenshot-place; touch " + ready + "; wait-file " + go +
        "; key Right; wait-for screenshot-status Could not list the screenshots";
    support::Ran ran;
    std::thread window([&] { ran = window_test::run_program(support::launcher_path(), {}, env); });
    while (!fs::exists(ready) && !fs::exists(home / "grab" / "window.json"))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The instance goes while its pictures are shown: the next read of the list fails.
    fs::remove_all(folder);
    std::ofstream(go) << "";
    window.join();
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    auto grab = json::parse(support::read_file(home / "grab" / "window.json"));
    ASSERT_TRUE(grab);
    const Facts open{std::move(*grab)};
    EXPECT_TRUE(open.shown("screenshot-viewer"));
    EXPECT_EQ(open.text("screenshot-place"), "a.png \u00b7 2 of 2");
    EXPECT_TRUE(open.text("screenshot-status").starts_with("Could not list the screenshots: "))
        << open.text("screenshot-status");

    // The next window shows the first instance, as the setting names one that
    // is gone: the viewer lists that shown instance's pictures, not the gone one's.
    fs::create_directories(home / "game" / "screenshots");
    pictures_test::write_png(home / "game" / "screenshots" / "c.png", 8, 6, 3, rgb);
    const auto shown = run(home, 0, "wait-for screenshot-place c.png");
    EXPECT_TRUE(shown.shown("screenshot-viewer"));
    EXPECT_EQ(shown.text("screenshot-place"), "c.png \u00b7 1 of 1");
    EXPECT_FALSE(shown.text("toast-text").starts_with("Could not list the screenshots: ")) << shown.text("toast-text");
}

// The viewer in the dark and light glass looks, kept as screenshot-viewer-<look>-glass.png under test-shots.
TEST(ScreenshotViewerWindow, GrabsInBothGlassLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        fs::create_directories(home / "game" / "screenshots");
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 255 / 319), std::uint8_t(y * 255 / 179), 160});
        pictures_test::write_png(home / "game" / "screenshots" / "2026-12-28_10.00.00.png", 320, 180, 3, rgb);
        const fs::path shot = shots / (std::string("screenshot-viewer-") + look + "-glass.png");
        fs::remove(shot);
        const auto facts = run(home, 0, "click screenshot-delete; wait 300; grab " + shot.string());
        EXPECT_TRUE(facts.shown("screenshot-viewer"));
        EXPECT_TRUE(fs::is_regular_file(shot));
    }
}

namespace {

// The flat look's viewer steps the same way: the newest dims "← Newer" only.
TEST(ScreenshotViewerWindow, TheFlatLookStepsLikeTheGlassOne) {
    support::TempDir home;
    make_pictures(home);
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const fs::path shot = fs::path(TEST_SHOTS_DIR) / "screenshot-viewer-nord-dark.png";
    fs::create_directories(shot.parent_path());
    const auto newest = run(home, 0, "wait 300; grab " + shot.string());
    EXPECT_EQ(newest.opacity("screenshot-newer"), 0.4);
    EXPECT_EQ(newest.opacity("screenshot-older"), 1);
    const auto stepped = run(home, 0, "click screenshot-older; wait 100");
    EXPECT_EQ(stepped.text("screenshot-place"), "b.jpg \u00b7 2 of 3");
}

}  // namespace
