// The window's start-up release check against a fake GitHub, headless: a newer
// game release installed and selected when the player asked for new versions,
// a quit in the middle of that install, and a service that fails or hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "data_roots.hpp"
#include "local_github.hpp"
#include "json/reader.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using support::ArchiveEntry;

// Runs the real launcher offscreen under a bash script and checks what it leaves on disk. The
// fixture gives it a temporary home, a fake GitHub holding one signed release, and an environment
// that ties the two together. A test first arranges settings, builds or server routes, then calls
// run_until with a shell condition that says when to stop the window. The assertions follow once
// the process has ended, reading the script's output, the versions folder and the selected release
// in settings.json.
constexpr const char* asset = "torvane-linux-x86_64.tar.gz";

std::string game_tar() {
    return support::make_tar_gz({{"torvane/", ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", ArchiveEntry::Kind::File, "client", 0755}});
}

struct ReleaseWindow : ::testing::Test {
    support::TempDir home;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    // Kept as a member because the slow download route serves these same bytes again, so they
    // still match the release that SetUp signed and published.
    std::string archive = game_tar();
    std::map<std::string, std::string> env;

    void SetUp() override {
        const std::string root = home.path().string();
        env = window_test::data_roots(root);
        // insert keeps a key that data_roots has already set, so an entry here cannot override one
        // of those. FACTS and MARK exist for the shell script and its conditions; FACTS names the
        // same file as TORVANE_TEST_CLOSE_FACTS.
        env.insert({{"QT_QPA_PLATFORM", "offscreen"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                    {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                    {"TORVANE_TEST_CLOSE_FACTS", root + "/facts.json"},
                    {"FACTS", root + "/facts.json"},
                    {"MARK", root + "/downloading"},
                    {"LAUNCHER", support::launcher_path()},
                    {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
        // The folder has to exist first, since ofstream creates files but not directories. The
        // temporary stream closes at the end of its statement, so the settings are on disk before
        // a launcher starts.
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"install_new_versions": true})";
        github.publish_signed({.tag = "v2026.2.0", .files = {{asset, archive}}}, signer);
    }
    // Starts the window, waits for `until` (a shell test, 30 s at most), then
    // ends it by SIGTERM and prints its exit code.
    support::Ran run_until(const std::string& until) {
        // `until` is pasted in as shell code, so it must be a complete command and may use the
        // variables in env. The first two loops allow 600 x 0.05 s = 30 s apiece, and the exit
        // after SIGTERM gets 400 x 0.05 s = 20 s before kill -9. A condition that times out prints
        // nothing and the script carries on, so tests must check the effect themselves. They also
        // match "drawn" directly followed by "exit: 0", so a condition must stay silent on stdout.
        const std::string script = R"sh(
"$LAUNCHER" & pid=$!
for i in $(seq 600); do [ -e "$FACTS.ready" ] && break; sleep 0.05; done
[ -e "$FACTS.ready" ] && echo "drawn"
for i in $(seq 600); do )sh" + until + R"sh( && break; sleep 0.05; done
kill -TERM $pid
for i in $(seq 400); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo "exit: still running"; else wait $pid; echo "exit: $?"; fi
)sh";
        return window_test::run_program("/bin/bash", {"-c", script}, env);
    }
    std::string selected() {
        // An unparsable file, an absent field and a value that is not a string all give an empty
        // string, so a caller cannot tell them apart.
        auto record = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* field = record ? record->find("selected") : nullptr;
        return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
    }
};

TEST_F(ReleaseWindow, ANewerReleaseIsInstalledAndSelected) {
    // The grep matches the text literally, including the single space after the colon, and -q
    // keeps its match out of the output.
    auto ran = run_until(R"(grep -q '"selected": "v2026.2.0"' "$HOME/launcher/settings.json")");
    EXPECT_NE(ran.out.find("drawn\nexit: 0\n"), std::string::npos) << ran.out << ran.err;
    EXPECT_TRUE(fs::exists(home / "launcher" / "versions" / "v2026.2.0" / ".installed"));
    EXPECT_EQ(selected(), "v2026.2.0");
}

// "Install" on the Settings page installs the newest release as the automatic
// install does: with an older release chosen over a newer installed one, the
// choice stays where the player put it.
TEST_F(ReleaseWindow, InstallFromSettingsKeepsAnOlderChosenRelease) {
    // A folder with an .installed marker and a dummy client stands in for an installed build.
    // v2026.1.5 is the newer of the two, which makes v2026.1.0 an older choice.
    for (const char* tag : {"v2026.1.5", "v2026.1.0"}) {
        const fs::path build = home / "launcher" / "versions" / tag;
        fs::create_directories(build);
        std::ofstream(build / ".installed");
        std::ofstream(build / "torvane-client") << "client";
    }
    // Replaces the file from SetUp and turns install_new_versions off, so that the click is what
    // brings in v2026.2.0.
    std::ofstream(home / "launcher" / "settings.json") << R"({"selected": "v2026.1.0", "install_new_versions": false})";
    env["TORVANE_LAUNCHER_PAGE"] = "settings";
    // The steps end with grab-facts, whose window.json is what run_until waits for. The window is
    // therefore not told to quit until the status text has reported the install done.
    env["TORVANE_TEST_POINTER"] = "wait-for settings-install; reveal settings-install; click settings-install; "
                                  "wait-for game-status-text Up to date; grab-facts " + (home / "done").string();
    auto ran = run_until(R"([ -e "$HOME/done/window.json" ])");
    EXPECT_NE(ran.out.find("drawn\nexit: 0\n"), std::string::npos) << ran.out << ran.err;
    EXPECT_TRUE(fs::exists(home / "launcher" / "versions" / "v2026.2.0" / ".installed")) << ran.err;
    EXPECT_EQ(selected(), "v2026.1.0");
}

// Home's Update (glass) and Install (flat) install the offered release by the
// same rule as Settings: an older release the player chose stays chosen, and
// a player on the newest installed release moves to the new one.
TEST_F(ReleaseWindow, HomesUpdateKeepsAnOlderChosenReleaseAndMovesTheNewest) {
    struct Case {
        const char* name;
        const char* look;
        const char* chosen;
        const char* click;
        const char* after;
    };
    const Case cases[] = {
        {"glass, older chosen", R"("appearance": "dark")", "v2026.1.0", "wait-for play-label Update; click play",
         "wait-for play-label Play"},
        {"flat, older chosen", R"("theme": "nord", "appearance": "light")", "v2026.1.0",
         "wait-for install-update; click install-update", "wait-gone install-update"},
        {"glass, newest chosen", R"("appearance": "light")", "v2026.1.5", "wait-for play-label Update; click play",
         "wait-for play-label Play"},
        {"flat, newest chosen", R"("theme": "nord", "appearance": "dark")", "v2026.1.5",
         "wait-for install-update; click install-update", "wait-gone install-update"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so leftovers would end the waits early: an installed v2026.2.0
        // satisfies wait-file, an old window.json satisfies run_until, and an old .ready file
        // prints "drawn" for a window that has not drawn.
        fs::remove_all(home / "launcher" / "versions");
        fs::remove_all(home / "done");
        fs::remove(home / "facts.json.ready");
        for (const char* tag : {"v2026.1.5", "v2026.1.0"}) {
            const fs::path build = home / "launcher" / "versions" / tag;
            fs::create_directories(build);
            std::ofstream(build / ".installed");
            std::ofstream(build / "torvane-client") << "client";
        }
        // look is spliced in as bare JSON members, so it needs its own commas between pairs but no
        // braces. The first case ends in "keep_versions": 10, "appearance": "dark"}.
        std::ofstream(home / "launcher" / "settings.json")
            << "{\"selected\": \"" << c.chosen << "\", \"install_new_versions\": false, \"keep_versions\": 10, " << c.look
            << "}";
        env["TORVANE_TEST_POINTER"] = std::string(c.click) + "; wait-file " +
                                      (home / "launcher" / "versions" / "v2026.2.0" / ".installed").string() + "; " +
                                      c.after + "; wait 300; grab-facts " + (home / "done").string();
        auto ran = run_until(R"([ -e "$HOME/done/window.json" ])");
        EXPECT_NE(ran.out.find("drawn\nexit: 0\n"), std::string::npos) << ran.out << ran.err;
        EXPECT_TRUE(fs::exists(home / "launcher" / "versions" / "v2026.2.0" / ".installed")) << ran.err;
        // With v2026.1.0 chosen, the installed v2026.1.5 is newer and the choice stays. With
        // v2026.1.5 chosen, it moves to v2026.2.0. The std::string makes this compare text rather
        // than pointers.
        EXPECT_EQ(selected(), std::string(c.chosen) == "v2026.1.0" ? "v2026.1.0" : "v2026.2.0");
    }
}

TEST_F(ReleaseWindow, AQuitDuringTheInstallLeavesNoHalfInstalledBuild) {
    // The archive trickles in; the window is ended once its download began.
    github.http().route("GET", github.file_path("v2026.2.0", asset), [this](const support::LoggedRequest&) {
        // The marker is written before the reply is returned, so the script sends SIGTERM while
        // the body is still to come.
        std::ofstream(home / "downloading") << "";
        // At 16 bytes per 300 ms, 160 bytes would take about 3 s, against a marker poll of 0.05 s.
        return support::Reply{.body = archive, .chunk = 16, .delay = 300ms};
    });
    auto ran = run_until(R"([ -e "$MARK" ])");
    EXPECT_NE(ran.out.find("drawn\nexit: 0\n"), std::string::npos) << ran.out << ran.err;
    // Stops here if no download began, because the absence checks below would then pass without
    // proving anything.
    ASSERT_TRUE(fs::exists(home / "downloading"));
    EXPECT_FALSE(fs::exists(home / "launcher" / "versions" / "v2026.2.0"));
    // SetUp writes no "selected" field, so an empty result means the interrupted install recorded
    // no choice.
    EXPECT_EQ(selected(), "");
}

TEST_F(ReleaseWindow, AFailingOrHungServiceLeavesTheWindowResponsive) {
    struct Case {
        const char* name;
        support::Reply list;
    };
    // The hung case trickles a two-byte body one byte at a time with 10 s delays, so the list is
    // still incomplete when the window is told to end.
    const Case cases[] = {
        {"500", support::Reply{.status = 500, .body = "failing"}},
        {"hung", support::Reply{.body = "[]", .chunk = 1, .delay = 10s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are signals to the script and must not survive from the previous case. On the
        // first pass they do not exist, which fs::remove accepts without an error.
        fs::remove(home / "facts.json.ready");
        fs::remove(home / "downloading");
        github.http().route("GET", github.list_path(), [this, &c](const support::LoggedRequest&) {
            // Here the marker records that the release list was requested, not that an archive
            // download began.
            std::ofstream(home / "downloading") << "";
            return c.list;
        });
        // Asked, answered or not: the window draws and ends at once when told.
        auto ran = run_until(R"([ -e "$MARK" ])");
        EXPECT_NE(ran.out.find("drawn\nexit: 0\n"), std::string::npos) << ran.out << ran.err;
        EXPECT_TRUE(fs::exists(home / "downloading"));
    }
}

}  // namespace
