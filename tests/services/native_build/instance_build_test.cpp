// An instance's native build refused before anything is locked or logged.
#include <gtest/gtest.h>

#include <filesystem>

#include "instances/edit.hpp"
#include "instances/list.hpp"
#include "native_build/instance_build.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "settings/settings.hpp"
#include "support/prepared_build.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// The refusal needs three things together: ARM64 chosen in the settings, an ARM64 computer and a
// build for the installed game. The test changes one of the last two at a time and expects the
// refusal to go away.
TEST(InstanceNativeBuild, AnArm64GameChosenOnAnArm64ComputerIsRefusedFirst) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir.path(), dir / "game"}};
    support::lay_out_build(folders.versions(), "v1.4.0");
    settings::Settings chosen;
    chosen.game_architecture = shared_enums::GameArchitecture::Arm64;
    settings::save_settings_to(dir.path(), chosen).value();
    fs::create_directories(dir / "mods");

    // Varies just the computer's architecture and the server output; the rest of the request stays
    // the same in all three calls.
    const auto build = [&](std::optional<std::string> host, std::optional<fs::path> server_output = std::nullopt) {
        native_build::NativeBuildAsk ask{.folder = dir / "mods",
                                         .server_output = std::move(server_output),
                                         .instance = std::nullopt,
                                         .version = std::nullopt,
                                         .update = false,
                                         .allow_version_mismatch = false,
                                         .ignore_pins = false,
                                         .profile = shared_enums::Profile::Performance};
        // The architecture is handed in as text, so the outcome does not depend on the computer
        // that runs the test.
        const native_build::NativeBuildServices services{folders, nullptr, {}, {}, std::move(host)};
        return native_build::build_natively(ask, services);
    };
    const auto refused = build("aarch64");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.");
    EXPECT_FALSE(fs::exists(folders.build_root() / "native")) << "no lock taken, no log started";

    // An x64 computer has no ARM64 game to choose, and a standalone server
    // export plays no installed game: both go on to the mods.
    for (const auto& goes_on : {build("x86_64"), build("aarch64", dir / "engine")}) {
        ASSERT_FALSE(goes_on);
        EXPECT_NE(goes_on.error().message(),
                  "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.");
    }
}

// The window's start is decided before any build: build.log begun afresh and
// ending in the refusal's one line; a pin that is no longer installed leaves
// no selected version (the settings' choice does not stand in); a build that
// runs keeps its log; a log that can't be begun still lets the build start.
TEST(WindowNativeBuildStart, DecidedBeforeTheBuildWithItsReasonInTheLog) {
    // A row gives the state before the start and what should come of it. An empty base means that
    // the base is not checked. The refusal "no mod" is only a marker: the real message holds the
    // temp folder's path, so the loop builds it.
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        std::optional<std::string> pin, request;
        bool mod_on = true, lock_held = false, log_blocked = false;
        std::optional<std::string> base, refusal;
    };
    const std::string no_base = "Install Torvane first.";
    // The rows differ from the plain "settings' choice" row mainly by one thing each. A missing
    // pin refuses although v1.0.1 is installed and selected, and the version Rebuild asked for
    // goes before that same pin. The row with another build running also has nothing installed, so
    // it is refused while the log must stay untouched.
    const Case cases[] = {
        {"nothing installed", {}, {}, {}, true, false, false, {}, no_base},
        {"the settings' choice", {"v1.0.1"}, {}, {}, true, false, false, "v1.0.1", {}},
        {"a pin no longer installed", {"v1.0.1"}, "v9.9.9", {}, true, false, false, {}, no_base},
        {"the version Rebuild asked for", {"v1.0.1"}, "v9.9.9", "v1.0.1", true, false, false, "v1.0.1", {}},
        {"no mod turned on", {"v1.0.1"}, {}, {}, false, false, false, {}, "no mod"},
        {"another build runs", {}, {}, {}, true, true, false, {}, no_base},
        {"a log that can't be begun", {"v1.0.1"}, {}, {}, true, false, true, "v1.0.1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir dir;
        const run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
        for (const auto& tag : c.installed) support::lay_out_build(folders.versions(), tag);
        settings::Settings chosen;
        // Selected in every row, even where it is not installed, so the first row shows that a
        // selection without its build is not enough.
        chosen.selected = "v1.0.1";
        // Checked again on the result, to show that the profile comes from the saved settings.
        chosen.native_profile = shared_enums::Profile::Dev;
        settings::save_settings_to(dir / "launcher", chosen).value();
        const auto roots = instances::checked_roots(folders.game_home(), folders.launcher_home());
        if (c.pin) instances::set_instance_version_tag(roots, "torvane", *c.pin).value();
        const auto bundles = dir / "game" / "torvane-native-mods";
        fs::create_directories(bundles);
        // The bundle is there in every row; only its line in torvane-mods.txt turns it on or off,
        // so "no mod" means none turned on rather than none installed.
        registry_fixture::write_native_bundle(bundles / "a.tvnmod", "a", std::string(40, 'a'));
        platform::write_atomically(dir / "game" / "torvane-mods.txt", c.mod_on ? "mod.a: true\n" : "mod.a: false\n").value();
        const auto log = folders.build_root() / "native" / "build.log";
        fs::create_directories(log.parent_path());
        // A folder at the log's own path can't be opened as a file for writing, whatever rights
        // the test runs with.
        if (c.log_blocked) fs::create_directories(log);
        else platform::write_atomically(log, "an earlier build\nBuild completed.\n").value();
        // Declared outside the if so that the lock lasts through the call below and the checks
        // after it, until this row ends.
        std::optional<platform::LockFile> held;
        if (c.lock_held)
            held = platform::open_locked(log.parent_path() / ".build.lock", platform::LockMode::Exclusive).value();

        // Only the decision is asked for here; the checks read the returned start and the log, and
        // no build is run by this test.
        const auto start = native_build::start_window_build(folders, c.request, no_base);
        EXPECT_EQ(start.instance, "torvane");
        if (c.refusal == "no mod") {
            ASSERT_TRUE(start.refusal);
            EXPECT_EQ(*start.refusal, "No native mod is turned on in " + bundles.string() +
                                          ": install one from the Mods page first.");
        } else {
            EXPECT_EQ(start.refusal, c.refusal);
        }
        if (c.base) {
            EXPECT_EQ(start.base, *c.base);
            EXPECT_EQ(start.profile, shared_enums::Profile::Dev);
        }
        // A log that can't be begun is reported separately from a refusal: in that row log_error
        // is set while the refusal stays empty and the base is still given.
        EXPECT_EQ(start.log_error.has_value(), c.log_blocked);
        // The log's path is a folder in this row, so there is no text to read.
        if (c.log_blocked) continue;
        const auto text = platform::read_text(log).value_or("");
        // With the lock held, the earlier text must survive as it was. Otherwise that text is
        // gone, and the log holds the refusal and a newline, or nothing when the build may start.
        if (c.lock_held) EXPECT_EQ(text, "an earlier build\nBuild completed.\n") << "the running build's log";
        else EXPECT_EQ(text, start.refusal ? *start.refusal + "\n" : "") << "begun afresh";
    }
}

}  // namespace
