// The setup build's window and the uninstaller's, as a player uses them under
// a real X server: the click does what the quiet form does, file for file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/fake_http.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

using Facts = window_test::GrabFacts;

class InstallerWindow : public testing::Test {
protected:
    InstallerWindow() { fs::create_directories(base / "tmp"); }

    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(base.string());
        // Under the name the uninstallation knows as the launcher's own data folder.
        env["TORVANE_LAUNCHER_HOME"] = launcher.string();
        env.insert({{"TMPDIR", (base / "tmp").string()},
                    {"TORVANE_LAUNCHER_SETUP_DIR", (base / "apps").string()},
                    {"TORVANE_LAUNCHER_DESKTOP", (base / "Desktop").string()},
                    {"TORVANE_LAUNCHER_TRASH", (base / "trash").string()},
                    // The other launchers of this user are other tests' and stay running.
                    {"TORVANE_TEST_KEEP_LAUNCHERS", "1"},
                    {"TORVANE_LAUNCHER_SETUP", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_TELEMETRY_URL", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    // Mesa's driver leaves stacks no suppression can name (see the first window's test).
                    {"ASAN_OPTIONS", "detect_leaks=0"}});
        return env;
    }

    // The window of `args` under Xvfb, its pointer steps played, then its facts.
    Facts window(const std::vector<std::string>& args, const std::string& steps,
                 const std::map<std::string, std::string>& extra = {}) {
        auto env = environment();
        for (const auto& [name, value] : extra) env[name] = value;
        env["TORVANE_TEST_WINDOW_GRAB"] = (base / "grab").string();
        if (!steps.empty()) env["TORVANE_TEST_POINTER"] = steps;
        fs::remove_all(base / "grab");
        std::vector<std::string> run = {"-s", "-screen 0 1280x800x24", support::launcher_path()};
        run.insert(run.end(), args.begin(), args.end());
        const auto ran = window_test::run_program(support::xvfb_run_path(), run, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
        auto grab = json::parse(support::read_file(base / "grab" / "window.json"));
        return Facts{grab ? std::move(*grab) : json::Value(json::Object{{"elements", json::Array{}}})};
    }

    // The last window's grab kept as setup-{name}.png under test-shots.
    void keep(const std::string& name) const {
        fs::create_directories(TEST_SHOTS_DIR);
        std::error_code ignored;
        fs::copy_file(base / "grab" / "window.png", fs::path(TEST_SHOTS_DIR) / ("setup-" + name + ".png"),
                      fs::copy_options::overwrite_existing, ignored);
    }

    std::string text_colour(const Facts& facts, std::string_view id) const {
        const auto* e = facts.element(id);
        const auto* colour = e ? e->find("textColour") : nullptr;
        return colour && colour->as_string() ? std::string(colour->as_string()->view()) : std::string();
    }

    void quiet(const std::vector<std::string>& args) {
        const auto ran = window_test::run_program(support::launcher_path(), args, environment());
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
    }
    void settings_file(std::string_view text) const {
        fs::create_directories(launcher);
        std::ofstream(launcher / "settings.json") << text;
    }

    // Everything an installation leaves: the program's folder, the menu
    // entry, the desktop shortcut, the registry and the launcher's data, each
    // file by its size, and by its bytes when small.
    std::map<std::string, std::string> installed_files() const {
        std::map<std::string, std::string> files;
        for (const char* place : {"apps", "data/applications", "Desktop", "config/torvane-launcher/registry",
                                  "torvane-launcher"}) {
            if (!fs::exists(base / place)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(base / place)) {
                const auto name = fs::relative(entry.path(), base).string();
                if (!entry.is_regular_file()) {
                    files[name] = "folder";
                    continue;
                }
                const auto size = entry.file_size();
                files[name] = size < 65536 ? support::read_file(entry.path()) : std::to_string(size) + " bytes";
            }
        }
        return files;
    }

    support::LauncherCopySlot slot;
    support::TempDir dir;
    fs::path base = fs::canonical(dir.path());
    fs::path folder = base / "apps" / "Lumeric Launcher";
    fs::path launcher = base / "torvane-launcher";
};

TEST_F(InstallerWindow, InstallsThroughItsButtonAsTheQuietSetupDoes) {
    const auto offered = window({}, "");
    keep("install-dark");
    EXPECT_EQ(offered.text("setup-title"), "Torvane");
    EXPECT_EQ(offered.text("go-label"), "Install");
    EXPECT_EQ(offered.text("install-folder"), folder.string());
    EXPECT_TRUE(offered.shown("desktop"));
    EXPECT_FALSE(fs::exists(folder));

    const auto done = window({}, "click go; wait-for setup-heading");
    keep("installed-dark");
    EXPECT_EQ(done.text("setup-heading"), "Lumeric Launcher is installed.");
    EXPECT_TRUE(done.shown("launch"));
    EXPECT_FALSE(done.shown("not-removed"));
    EXPECT_TRUE(fs::is_regular_file(folder / "torvane-launcher"));
    EXPECT_TRUE(fs::is_regular_file(base / "Desktop" / "Lumeric Launcher.desktop"));
    const auto by_window = installed_files();

    // The same installation made quietly leaves the same files.
    quiet({"uninstall", "--quiet"});
    EXPECT_FALSE(fs::exists(folder / "torvane-launcher"));
    quiet({"setup", "--quiet", "--desktop-shortcut"});
    EXPECT_EQ(installed_files(), by_window);

    // Found installed, the window offers to update it in its folder.
    const auto again = window({}, "");
    EXPECT_EQ(again.text("go-label"), "Update");
    EXPECT_EQ(again.text("install-folder"), folder.string());
}

TEST_F(InstallerWindow, TheSwitchAsClickedIsWhatTheInstallationGets) {
    // Headless, where leaks are checked (Mesa's are not in this run).
    const auto done = window({}, "click desktop; click go; wait-for setup-heading",
                             {{"QT_QPA_PLATFORM", "offscreen"},
                              {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"},
                              {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    EXPECT_EQ(done.text("setup-heading"), "Lumeric Launcher is installed.");
    EXPECT_TRUE(fs::is_regular_file(folder / "torvane-launcher"));
    EXPECT_TRUE(fs::is_regular_file(base / "data" / "applications" / "Lumeric Launcher.desktop"));
    EXPECT_FALSE(fs::exists(base / "Desktop" / "Lumeric Launcher.desktop"));
}

// The picked folder through the installation's rule: a folder of the
// product's name (any letter case) is taken as it is, any other gets one.
TEST_F(InstallerWindow, ChangeTakesThePickedFolderThroughTheInstallationsRule) {
    struct Case {
        std::optional<fs::path> picked;  // none: the picker is closed
        fs::path shown;
    };
    const Case cases[] = {
        {base / "LUMERIC LAUNCHER", base / "LUMERIC LAUNCHER"},
        {std::nullopt, folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked.value_or("cancel"));
        const auto answer = c.picked ? window_test::file_dialog_picks({*c.picked}) : window_test::file_dialog_cancel();
        const auto facts = window({}, "click change", {answer});
        EXPECT_EQ(facts.text("install-folder"), c.shown.string());
    }
    const auto done = window({}, "click change; click go; wait-for setup-heading",
                             {window_test::file_dialog_picks({base / "games"})});
    EXPECT_EQ(done.text("setup-heading"), "Lumeric Launcher is installed.");
    EXPECT_TRUE(fs::is_regular_file(base / "games" / "Lumeric Launcher" / "torvane-launcher"));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(InstallerWindow, TheUninstallerRemovesThroughItsButtonAsTheQuietFormDoes) {
    struct Case {
        const char* steps;
        std::vector<std::string> quiet;
    };
    const Case cases[] = {
        {"click go; wait-for setup-heading", {"uninstall", "--quiet"}},
        {"click data; click go; wait-for setup-heading", {"uninstall", "--quiet", "--remove-data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        settings_file("{}");
        quiet({"setup", "--quiet", "--desktop-shortcut"});
        const auto offered = window({"uninstall"}, "");
        keep("uninstall-dark");
        EXPECT_EQ(offered.text("go-label"), "Uninstall");
        EXPECT_TRUE(offered.shown("cancel"));

        const auto done = window({"uninstall"}, c.steps);
        EXPECT_EQ(done.text("setup-heading"), "Lumeric Launcher was removed.");
        EXPECT_FALSE(done.shown("launch"));
        EXPECT_FALSE(fs::exists(folder / "torvane-launcher"));
        const auto by_window = installed_files();

        settings_file("{}");
        quiet({"setup", "--quiet", "--desktop-shortcut"});
        quiet(c.quiet);
        EXPECT_EQ(installed_files(), by_window);
    }
}

// Another launcher changing the look while the window is open: the window
// follows the settings file within its half-second look.
TEST_F(InstallerWindow, FollowsTheSettingsFileWhileOpen) {
    const auto dark = window({}, "");
    const auto opened = base / "opened";
    const auto changed = base / "changed";
    std::optional<Facts> light;
    std::thread run([&] {
        light = window({}, "touch " + opened.string() + "; wait-file " + changed.string() + "; wait 1200");
    });
    for (int i = 0; i < 1200 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    settings_file(R"({"appearance": "light"})");
    std::ofstream{changed};
    run.join();
    ASSERT_TRUE(light);
    EXPECT_NE(text_colour(dark, "setup-title"), "");
    EXPECT_NE(text_colour(*light, "setup-title"), text_colour(dark, "setup-title"));
    // The light look's ink, as a window opened light shows it.
    EXPECT_EQ(text_colour(*light, "setup-title"), text_colour(window({}, ""), "setup-title"));
    keep("install-light");
}

// What could not be removed is listed under the removed heading, item by item.
// The application's Quit from the installer's window runs the launcher's
// shutdown steps, so the bug report waiting in the outbox leaves before the
// window ends; Close Window closes the window without them.
TEST_F(InstallerWindow, QuitRunsTheShutdownStepsAndCloseWindowClosesIt) {
    const auto telemetry = base / "game" / "telemetry";
    fs::create_directories(telemetry / "outbox");
    std::ofstream(telemetry / "consent.json")
        << R"({"version": 2, "answered": 1767000000, "install_id": "0123456789abcdef0123456789abcdef",)"
        << R"( "choices": {"performance": false, "crashes": false, "bugs": true, "benchmarks": false}})";
    const auto today = std::chrono::duration_cast<std::chrono::days>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream(telemetry / "outbox" / ("0" + std::to_string(today) + "-bug-00000000000a.json"))
        << R"({"day":)" << today << R"(,"source":"launcher","version":"1.2.0","kind":"bug","data":{"text":"x"}})";
    support::FakeHttp server;
    server.route("POST", "/v1/batch", support::Reply{.status = 200});
    const fs::path still_open = base / "still-open";
    for (const char* action : {"torvane_launcher::CloseWindow", "torvane_launcher::Quit"}) {
        SCOPED_TRACE(action);
        (void)window({}, std::string("wait-for go; action ") + action + "; wait 500; touch " + still_open.string(),
                     {{"TORVANE_TELEMETRY_URL", server.url()}});
        EXPECT_FALSE(fs::exists(still_open)) << "the window ended at the action";
        EXPECT_EQ(server.count("/v1/batch"), action == std::string_view("torvane_launcher::Quit") ? 1u : 0u);
    }
}

TEST_F(InstallerWindow, TheUninstallerListsWhatStayed) {
    quiet({"setup", "--quiet"});
    std::ofstream(folder / "notes.txt") << "mine";
    const auto done = window({"uninstall"}, "click go; wait-for setup-heading");
    keep("removed-dark");
    EXPECT_EQ(done.text("setup-heading"), "Lumeric Launcher was removed.");
    EXPECT_EQ(done.text("not-removed"), "These could not be removed:");
    EXPECT_EQ(done.text("not-removed-0"), folder.string() + ": Directory not empty (os error 39)");
    EXPECT_FALSE(done.shown("not-removed-1"));
    EXPECT_FALSE(done.shown("launch"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(InstallerWindow, TheUninstallerWithNothingInstalledSaysWhyAndOffersClose) {
    const auto failed = window({"uninstall"}, "click go; wait-for setup-heading");
    keep("failed-dark");
    EXPECT_EQ(failed.text("setup-heading"), "Something went wrong.");
    EXPECT_EQ(failed.text("setup-message"), "Torvane Launcher is not installed for this account.");
    EXPECT_TRUE(failed.shown("close"));
}

// Without a display the window modes say so in one line; the quiet forms still work.
TEST_F(InstallerWindow, WithoutADisplayOneErrorLine) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"uninstall"}}) {
        const auto ran = window_test::run_program(support::launcher_path(), args, environment());
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_TRUE(ran.err.starts_with("error: no display to open the window on")) << ran.err;
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
    }
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace

// The setup and uninstaller windows draw every text in the bundled faces,
// never in the system's fallback font.
TEST_F(InstallerWindow, SetupAndUninstallerDrawInTheBundledFaces) {
    settings_file("{}");
    for (const bool uninstall : {false, true}) {
        SCOPED_TRACE(uninstall ? "uninstall" : "setup");
        if (uninstall) quiet({"setup", "--quiet"});
        const auto facts = window(uninstall ? std::vector<std::string>{"uninstall"} : std::vector<std::string>{}, "");
        std::size_t texts = 0;
        for (const auto& t : *facts.grab.find("texts")->as_array()) {
            ++texts;
            const auto family = t.find("family")->as_string()->view();
            EXPECT_TRUE(family == "Geist" || family == "Geist Mono" || family == "Bricolage Grotesque")
                << t.find("text")->as_string()->view() << ": " << family;
        }
        EXPECT_GT(texts, 3u);
    }
}
