// The first start in the real window, headless: the splash, then the
// data-collection question, whose answer lands in the consent record that the
// `data` command and the uploads read; an answered record asks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using Facts = window_test::GrabFacts;

std::map<std::string, std::string> environment(const support::TempDir& home, const char* first_start) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_TEST_FIRST_START", first_start},
                {"TORVANE_TELEMETRY_URL", "off"},
                {"TORVANE_TEST_WINDOW_GRAB", root + "/grab"},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

Facts run(const support::TempDir& home, const std::string& steps, const char* first_start = "ask") {
    fs::remove_all(home / "grab");
    return {window_test::headless_window(environment(home, first_start), home / "grab", steps, {},
                                         {.pointer = false, .binding_loops = false,
                                          .absent = {"no item for step", "waited in vain"}})};
}

// The stored choices as `data --json` reads them back, in kind order.
std::vector<bool> stored_choices(const support::TempDir& home) {
    const auto ran = window_test::run_program(support::launcher_path(), {"--json", "data"}, environment(home, "ask"));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    auto status = json::parse(ran.out);
    if (!status) return {};
    const auto* asked = status->find("asked");
    if (!asked || !asked->as_bool() || !*asked->as_bool()) return {};
    const auto* choices = status->find("choices");
    std::vector<bool> out;
    for (const char* kind : {"performance", "crashes", "bugs", "benchmarks"}) {
        const auto* on = choices ? choices->find(kind) : nullptr;
        out.push_back(on && on->as_bool() && *on->as_bool());
    }
    return out;
}

}  // namespace

TEST(ConsentWindow, TheAnswerStoresExactlyTheChosenKinds) {
    struct Case {
        const char* steps;
        std::vector<bool> stored;  // empty: not answered
    };
    const Case cases[] = {
        {"click ask-crash; click ask-bug; click ask-save", {false, true, true, false}},
        // "Send nothing" stores nothing on, whatever the switches show.
        {"click ask-perf; click ask-crash; click ask-none", {false, false, false, false}},
        // A switch flipped twice is off again; only a button answers.
        {"click ask-benchmark; click ask-benchmark; click ask-save", {false, false, false, false}},
        {"click ask-perf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        support::TempDir home;
        const auto facts = run(home, c.steps);
        EXPECT_EQ(facts.shown("consent"), c.stored.empty());
        EXPECT_EQ(stored_choices(home), c.stored);
    }
}

// The preview link dims to 0.8 under the pointer, in the glass and flat looks.
TEST(ConsentWindow, ThePreviewLinkDimsUnderThePointer) {
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        EXPECT_DOUBLE_EQ(run(home, "reveal ask-view; wait 200").opacity("ask-view"), 1);
        EXPECT_NEAR(run(home, "reveal ask-view; hover ask-view; wait 200").opacity("ask-view"), 0.8, 1e-6);
    }
}

TEST(ConsentWindow, ThePreviewOpensClosesAndGoesWithTheAnswer) {
    support::TempDir home;
    const auto open = run(home, "reveal ask-view; click ask-view; wait-for data-json");
    EXPECT_TRUE(open.shown("ask-preview"));
    EXPECT_EQ(open.text("ask-view"), "Hide what would be sent");
    const auto shut = run(home, "reveal ask-view; click ask-view; wait-for data-json; click ask-view");
    EXPECT_FALSE(shut.shown("ask-preview"));
    EXPECT_EQ(shut.text("ask-view"), "View what would be sent");
    const auto saved = run(home, "reveal ask-view; click ask-view; wait-for data-json; click ask-save");
    EXPECT_FALSE(saved.shown("consent"));
    EXPECT_FALSE(saved.shown("ask-preview"));
    EXPECT_EQ(stored_choices(home), (std::vector<bool>{false, false, false, false}));
    // The first answer marks the ping notice seen.
    const auto settings = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(settings);
    const auto* seen = settings->find("ping_notice_seen");
    EXPECT_TRUE(seen && seen->as_bool() && *seen->as_bool());
    // Answered, the next start asks nothing.
    EXPECT_FALSE(run(home, "wait 100").shown("consent"));
}

// A first start shows the splash; the question comes once it is gone.
TEST(ConsentWindow, TheFirstStartAsksAfterTheSplash) {
    support::TempDir home;
    const auto facts = run(home, "wait-gone opening; wait-for consent", "show");
    EXPECT_FALSE(facts.shown("opening"));
    EXPECT_TRUE(facts.shown("consent"));
    EXPECT_EQ(facts.text("ask-none-label"), "Send nothing");
    // Below the title bar, which still moves and closes the window meanwhile.
    EXPECT_EQ(facts.number("consent", "y"), 32);
    EXPECT_TRUE(facts.shown("window-close"));
    // A key on the waiting splash starts the intro at once, so the question
    // is up well before the splash's longest wait would end.
    const auto keyed = run(home, "key Space; wait 1000", "show");
    EXPECT_FALSE(keyed.shown("opening"));
    EXPECT_TRUE(keyed.shown("consent"));
}

// Two windows answering in turn leave one valid record with the later answer.
TEST(ConsentWindow, TwoWindowsLeaveTheLaterAnswer) {
    support::TempDir home;
    auto env = environment(home, "ask");
    auto first = env, second = env;
    // The second answers once the first has, both windows open meanwhile.
    const std::string answered = (home / "first-answered").string();
    first["TORVANE_TEST_POINTER"] = "click ask-bug; click ask-save; touch " + answered;
    second["TORVANE_TEST_POINTER"] = "wait-file " + answered + "; click ask-perf; click ask-save";
    first.erase("TORVANE_TEST_WINDOW_GRAB");
    second.erase("TORVANE_TEST_WINDOW_GRAB");
    std::vector<support::Ran> ran(2);
    std::thread one([&] { ran[0] = window_test::run_program(support::launcher_path(), {}, first); });
    std::thread two([&] { ran[1] = window_test::run_program(support::launcher_path(), {}, second); });
    one.join();
    two.join();
    EXPECT_EQ(ran[0].exit_code, 0) << ran[0].err;
    EXPECT_EQ(ran[1].exit_code, 0) << ran[1].err;
    EXPECT_EQ(stored_choices(home), (std::vector<bool>{true, false, false, false}));
}

// The question in the dark and light glass looks, kept as consent-<look>-glass.png under test-shots.
TEST(ConsentWindow, GrabsInBothGlassLooks) {
    const fs::path shots = TEST_SHOTS_DIR;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << look << R"("})";
        const fs::path shot = shots / (std::string("consent-") + look + "-glass.png");
        fs::remove(shot);
        const auto facts = run(home, "click ask-crash; grab " + shot.string());
        EXPECT_TRUE(facts.shown("consent"));
        EXPECT_TRUE(fs::is_regular_file(shot));
    }
}
