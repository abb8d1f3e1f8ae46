// The instance dialog as a player meets it: the real program opened on its
// home page, the dialog opened from the command palette, and what it made
// read back through the command line and the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "support/fake_http.hpp"
#include "support/fake_maven.hpp"
#include "support/overrides.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Drives the launcher as a child process in a throwaway home and judges it by what it leaves: the
// facts of its last frame, the command line's JSON and the files on disk. Window runs and commands
// share one environment, so each sees what the other stored, and state carries over between the
// runs of one test. The list tests add local servers for Mojang and Fabric; Mojang's answer is
// held back until a file named go exists in the home, which a step or the test itself creates.
class InstanceDialog : public ::testing::Test {
protected:
    // This is the folder that TORVANE_HOME names in data_roots.
    void SetUp() override { fs::create_directories(home / "game"); }

    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        // insert keeps a key that is already present; none of these three is among the data roots,
        // so all of them take effect.
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
        return env;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
        env["TORVANE_TEST_POINTER"] = steps;
        env["LSAN_OPTIONS"] = std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS;
        // Applied last, so a test's own values win over the ones set above.
        for (const auto& [name, value] : extra) env[name] = value;
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        // These are EXPECT and not ASSERT because a failed ASSERT returns without a value, which
        // does not compile in a function that returns one.
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        // The error output is searched as well, so a run that reports a bad step fails even when
        // it exits with 0.
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        return facts ? std::move(*facts) : json::Value(json::Object{});
    }
    // The result points into facts, so it is valid until that value is reassigned by the next
    // window run or goes out of scope.
    static const json::Value* element(const json::Value& facts, std::string_view id) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id) return &e;
        return nullptr;
    }
    // A missing element and an element without text both give "(none)", which makes a failed
    // comparison readable.
    static std::string text_of(const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* text = e ? e->find("text") : nullptr;
        return text && text->as_string() ? std::string(*text->as_string()) : "(none)";
    }
    static double number(const json::Value& facts, std::string_view id, std::string_view field) {
        const auto* e = element(facts, id);
        const auto* value = e ? e->find(field) : nullptr;
        // A whole number may be stored as an unsigned integer instead of a double, so both are
        // tried; -1 stands for no element, no field or another kind of value.
        return value && value->as_f64() ? *value->as_f64() : value && value->as_u64() ? double(*value->as_u64()) : -1;
    }
    // The listed instance of that name as shown, or null.
    json::Value listed(std::string_view name) const {
        auto ran = command({"--json", "instance", "list"});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        auto all = json::parse(ran.out);
        if (all)
            for (const auto& entry : *all->as_array())
                if (entry.find("name")->as_string()->view() == name) return entry;
        // Finding nothing is not a failure here, so a test that needs the entry has to assert
        // as_object() itself. The name must match exactly, case included.
        return json::Value();
    }
    // The setting holds the id of the chosen instance, not its name, so compare it with the id
    // from listed().
    std::string selected_setting() const {
        auto settings = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* chosen = settings ? settings->find("instance") : nullptr;
        return chosen && chosen->as_string() ? std::string(*chosen->as_string()) : "(none)";
    }

    // The closing "; " lets further steps be appended directly, and the wait keeps them from
    // running before the card is there. A string_view cannot be joined with + to a string, hence
    // the std::string around it at each use.
    static constexpr std::string_view open_dialog = "key Ctrl+K; type new inst; key Return; wait-for instance-card; ";
    support::TempDir home;
};

// A new dialog proposes the first free "My Torvane" number (the names
// compared without ASCII case), and its Create makes the instance, selects it
// and closes with the toast.
TEST_F(InstanceDialog, CreatesTheProposedInstanceAndSelectsIt) {
    // The second name differs in case on purpose: a comparison that minded case would find number
    // 2 free and propose "My Torvane 2" instead of 3.
    ASSERT_EQ(command({"instance", "create", "My Torvane"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "my torvane 2"}).exit_code, 0);
    auto facts = window(std::string(open_dialog) + "grab " + (home / "open.png").string());
    EXPECT_EQ(text_of(facts, "instance-caption"), "New instance");
    EXPECT_EQ(text_of(facts, "instance-shown-name"), "My Torvane 3");
    EXPECT_EQ(text_of(facts, "instance-title"), "A new Torvane instance");
    EXPECT_EQ(number(facts, "instance-aside", "width"), 340);
    EXPECT_LE(number(facts, "instance-card", "width"), 1180);
    EXPECT_LE(number(facts, "instance-card", "height"), 820);

    // The run before opened the dialog without saving, so number 3 is still free for this one.
    facts = window(std::string(open_dialog) + "click instance-save; wait-for toast-text Created; wait-gone instance-card");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created My Torvane 3");
    EXPECT_EQ(text_of(facts, "shown-page"), "Home");
    const auto made = listed("My Torvane 3");
    ASSERT_TRUE(made.as_object()) << "the instance is listed";
    EXPECT_EQ(selected_setting(), std::string(*made.find("id")->as_string()));
}

// A blank name is refused in the dialog's footer with the fields kept; a copy
// of the selected instance takes its worlds and leaves it as it was; Escape
// closes an idle dialog.
TEST_F(InstanceDialog, RefusesABlankNameAndCopiesTheSelectedInstance) {
    ASSERT_EQ(command({"instance", "create", "Skyblock"}).exit_code, 0);
    // The copy below is made from the selected instance, so this selection decides what gets
    // copied.
    ASSERT_EQ(command({"instance", "select", "Skyblock"}).exit_code, 0);
    const auto source = fs::path(std::string(*listed("Skyblock").find("home")->as_string()));
    fs::create_directories(source / "saves/Island");
    std::ofstream(source / "saves/Island/level.dat") << "level";
    std::ofstream(source / "options.txt") << "fov:90\n";

    // Ctrl+A and Backspace clear the proposed name, then two spaces leave it blank but not empty,
    // so a check for an empty string alone would let it through.
    auto facts = window(std::string(open_dialog) +
                        "click field-InstanceName; key Ctrl+A; key Backspace; key Space; key Space; click instance-save; "
                        "wait-for instance-footer-text name");
    EXPECT_EQ(text_of(facts, "instance-footer-text"), "An instance needs a name.");
    EXPECT_TRUE(element(facts, "instance-card")) << "the dialog stays open";

    facts = window(std::string(open_dialog) +
                   "click instance-from-copy; click field-InstanceName; key Ctrl+A; key Backspace; type Skyblock copy; "
                   "click instance-save; wait-for toast-text Created");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created Skyblock copy");
    const auto copy = listed("Skyblock copy");
    ASSERT_TRUE(copy.as_object());
    const fs::path copied(std::string(*copy.find("home")->as_string()));
    EXPECT_EQ(support::read_file(copied / "saves/Island/level.dat"), "level");
    EXPECT_EQ(support::read_file(copied / "options.txt"), "fov:90\n");
    // Reading the source again after the copy tells a real copy from a move.
    EXPECT_EQ(support::read_file(source / "saves/Island/level.dat"), "level") << "the source is unchanged";

    facts = window(std::string(open_dialog) + "key Escape; wait-gone instance-card");
    // The dialog element stays in the facts after closing, so its visible flag is checked rather
    // than its absence.
    const auto* dialog = element(facts, "instance-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(*dialog->find("visible")->as_bool()) << "Escape closed it";
}

// Mojang's manifest of 900 versions, newest first: the latest release, 100
// releases and 100 pre-releases of 1.20, fifteen "yyw14a" snapshots, then
// old betas; each with the url and digest a usable entry has.
std::string big_manifest() {
    std::vector<std::pair<std::string, std::string>> versions{{"1.21.4", "release"}};
    for (int k = 99; k >= 0; --k) versions.emplace_back(fmt::format("1.20.{}", k), "release");
    for (int k = 99; k >= 0; --k) versions.emplace_back(fmt::format("1.20-pre{}", k), "snapshot");
    for (int yy = 24; yy >= 10; --yy) versions.emplace_back(fmt::format("{}w14a", yy), "snapshot");
    // The loop is bounded by the list's size, not by k: 1 + 100 + 100 + 15 = 216 entries come
    // before it, so it adds 684 betas, b1.0 to b1.683.
    for (int k = 0; versions.size() < 900; ++k) versions.emplace_back(fmt::format("b1.{}", k), "old_beta");
    // In the formats below, doubled braces are fmt's escape for a single one. Forty letters have
    // the length of a SHA-1 digest in hex, and the url carries the same digest as the sha1 field.
    std::string entries;
    for (const auto& [id, kind] : versions)
        entries += fmt::format(R"({}{{"id":"{}","type":"{}","url":"https://piston-meta.mojang.com/v1/packages/{}/{}.json",)"
                               R"("sha1":"{}","releaseTime":"2024-12-03T10:12:57+00:00"}})",
                               entries.empty() ? "" : ",", id, kind, std::string(40, 'a'), id, std::string(40, 'a'));
    return fmt::format(R"({{"latest":{{"release":"1.21.4","snapshot":"24w14a"}},"versions":[{}]}})", entries);
}

// Mojang's and Fabric's lists come from fakes on 127.0.0.1: Mojang's answer
// waits until the test lets it go, so the dialog is seen asking.
class InstanceLists : public InstanceDialog {
protected:
    void SetUp() override {
        InstanceDialog::SetUp();
        const fs::path go = home / "go";
        // go and body are captured by value because the handler outlives this function. failing is
        // read through this at each request, so a test can still set it after SetUp.
        mojang.route("GET", "/mc/game/version_manifest_v2.json", [go, body = big_manifest(), this](const support::LoggedRequest&) {
            // Waits at most 600 x 50 ms, about 30 seconds, so a run that never creates go still
            // gets an answer instead of hanging.
            for (int i = 0; i < 600 && !fs::exists(go); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (failing) {
                // Slow enough for the dialog to be seen asking.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                return support::Reply{500, {}, "down"};
            }
            return support::Reply{200, {{"Content-Type", "application/json"}}, body};
        });
        auto prefixes = maven.prefixes();
        // Both prefixes end in a slash, so the rest of the path carries over unchanged and a
        // request for /mc/game/version_manifest_v2.json reaches the route above.
        prefixes.emplace_back("https://piston-meta.mojang.com/", mojang.url("/"));
        // The first entry is newer but not stable, so taking the first would be wrong; 0.16.10
        // against 0.16.9 also catches versions compared as plain text, where 9 sorts above 10.
        maven.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.4",
                    support::fabric_loader_list({{"0.17.0-beta.1", false}, {"0.16.10", true}, {"0.16.9", true}}));
        overrides = support::write_endpoint_overrides(home.path(), prefixes);
    }
    // Tests that load version lists go through this and not window(), which does not pass the
    // overrides on by itself.
    json::Value lists_window(const std::string& steps) const {
        return window(steps, {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    }
    static std::vector<std::string> version_rows(const json::Value& facts) {
        std::vector<std::string> rows;
        for (const auto& e : *facts.find("elements")->as_array()) {
            const std::string id(*e.find("id")->as_string());
            // Rows are named "mc-" plus the version, so "mc-1.20.99" gives "1.20.99". The list's
            // own controls share that prefix and are left out by name; a new control with such an
            // id has to be added here or it counts as a version.
            if (id.starts_with("mc-") && id != "mc-versions" && id != "mc-snapshots" && id != "mc-old" &&
                !id.starts_with("mc-versions-"))
                rows.push_back(id.substr(3));
        }
        return rows;
    }

    support::FakeHttp mojang;
    support::FakeMaven maven;
    fs::path overrides;
    bool failing = false;
};

// Vanilla asks Mojang: while the answer is held the name is empty and the
// summary waits for a version; the answer names the instance after the
// latest release, ticked. The search is trimmed and lower-cased, finds
// snapshots only once they are shown, and lists at most 60 rows.
TEST_F(InstanceLists, MojangsVersionsNameTheInstanceAndFilterBySearch) {
    const std::string go = (home / "go").string();
    // The steps before touch see the dialog with the answer still held. The search is typed with
    // capitals and spaces around it, while the expected message quotes the cleaned "w14a".
    auto facts = lists_window(std::string(open_dialog) +
                              "click new-kind-vanilla; wait-for mc-versions-text Asking Mojang for its versions; "
                              "wait-for instance-shown-name New instance; wait-for instance-summary Vanilla · Minecraft …; "
                              "touch " + go + "; wait-for mc-1.21.4; wait-for instance-shown-name Vanilla 1.21.4; "
                              "click field-InstanceVersion; type  W14A ; "
                              "wait-for mc-versions-text No version matches “w14a”.; click mc-snapshots; wait-for mc-24w14a");
    const auto snapshots = version_rows(facts);
    // One for each year from 24 down to 10; the 1.20 pre-releases are shown too by now but do not
    // match the search.
    EXPECT_EQ(snapshots.size(), 15U);
    for (const auto& id : snapshots) EXPECT_NE(id.find("w14a"), std::string::npos) << id;
    EXPECT_EQ(text_of(facts, "instance-summary"), "Vanilla · Minecraft 1.21.4");

    // A fresh run starts with snapshots hidden, so the 1.20 pre-releases stay out. Waiting for
    // 1.21.4 to go makes sure the filter has been applied before the rows are read.
    facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; touch " + go +
                         "; wait-for mc-1.21.4; click field-InstanceVersion; type 1.20; wait-gone mc-1.21.4");
    const auto releases = version_rows(facts);
    ASSERT_EQ(releases.size(), 60U);
    EXPECT_EQ(releases.front(), "1.20.99") << "in the manifest's order";
    // Sixty rows counted down from 1.20.99 end at 99 - 59 = 40; the other forty matches are cut
    // off.
    EXPECT_EQ(releases.back(), "1.20.40");
}

// Modded: the loader cards take two columns below 1280 px and four from
// 1280; Create with Fabric's list stores its newest stable version.
TEST_F(InstanceLists, ModdedCreatesWithTheNewestStableLoader) {
    const std::string go = (home / "go").string();
    // An equal y means the two cards share a row, which Forge and Fabric do with four columns but
    // not with two.
    auto facts = lists_window(std::string(open_dialog) + "resize 1280 800; click new-kind-modded; touch " + go +
                              "; wait-for loader-note Installs the newest stable Fabric for Minecraft 1.21.4.");
    EXPECT_EQ(number(facts, "loader-forge", "y"), number(facts, "loader-fabric", "y")) << "four columns at 1280";
    // go still exists from the run before, so from here on the list is answered without a touch
    // step. One pixel less checks the other side of the limit.
    facts = lists_window(std::string(open_dialog) + "resize 1279 800; click new-kind-modded; wait-for mc-1.21.4");
    EXPECT_NE(number(facts, "loader-forge", "y"), number(facts, "loader-fabric", "y")) << "two columns at 1279";
    facts = lists_window(std::string(open_dialog) + "click new-kind-modded; wait-for mc-1.21.4; click instance-save; "
                         "wait-for toast-text Created");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created Fabric 1.21.4");
    const auto made = listed("Fabric 1.21.4");
    ASSERT_TRUE(made.as_object());
    const auto* java = made.find("java");
    ASSERT_TRUE(java && java->as_object()) << support::read_file(home / "launcher/instances.json");
    // The file is searched as text for the newest stable version in the list SetUp serves.
    EXPECT_NE(support::read_file(home / "launcher/instances.json").find("0.16.10"), std::string::npos);
}

// A failing Mojang says so in the danger colour; "Try again" asks again.
TEST_F(InstanceLists, AFailedListCanBeAskedAgain) {
    failing = true;
    // With go in place from the start the handler does not hold the request, and the short pause
    // before its error is the whole delay.
    std::ofstream(home / "go");
    auto facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; wait-for mc-versions-retry");
    const auto failure = text_of(facts, "mc-versions-text");
    EXPECT_NE(failure.find("500"), std::string::npos) << failure;
    // A single request shows that the dialog does not retry by itself after a failure.
    EXPECT_EQ(mojang.count("/mc/game/version_manifest_v2.json"), 1U);
    // "Asking" has to be seen before the second wait for 500; otherwise the message of the first
    // failure would already satisfy it.
    facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; wait-for mc-versions-retry; click mc-versions-retry; "
                         "wait-for mc-versions-text Asking; wait-for mc-versions-text 500");
    // The count runs on across both windows: one request from the first, then one on opening and
    // one from the retry in the second.
    EXPECT_EQ(mojang.count("/mc/game/version_manifest_v2.json"), 3U) << "Try again fetched again";
}

}  // namespace
