// The Versions page as a player meets it: the real program's window against
// a stand-in GitHub with signed releases, driven by pointer steps, its effects
// read back through the command line and the versions folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using support::ArchiveEntry;

constexpr const char* asset = "torvane-linux-x86_64.tar.gz";

// A 64-bit x86-64 ELF header and the mod API level mark: a client program
// for this computer, as the build checks find one.
std::string client_program() {
    std::string bytes("\x7f" "ELF\x02\x01\x01", 7);
    bytes.resize(18, '\0');
    bytes += std::string("\x3e\x00", 2);
    bytes.resize(64, '\0');
    return bytes + "torvane-mod-api-level:0007;";
}

std::string game_tar() {
    return support::make_tar_gz({{"torvane/", ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", ArchiveEntry::Kind::File, client_program(), 0755}});
}

struct VersionsPage : ::testing::Test {
    support::TempDir home;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    std::string archive = game_tar();

    void SetUp() override {
        github.publish_signed({.tag = "v1.4.4",
                               .name = "Torvane 1.4.4: Lanterns",
                               .body = "## Fixes\n- x",
                               .published_at = "2026-03-01T14:03:00Z",
                               .files = {{asset, archive}}},
                              signer);
        github.publish_signed({.tag = "v1.4.3",
                               .name = "Torvane 1.4.3",
                               .published_at = "2026-02-01T09:00:00Z",
                               .files = {{asset, archive}}},
                              signer);
        // v1.4.3 installed and selected, 512,300,000 bytes on disk (a sparse file).
        const fs::path build = home / "launcher/versions/v1.4.3";
        fs::create_directories(build);
        std::ofstream(build / ".installed");
        std::ofstream(build / "torvane-client") << client_program();
        std::ofstream(build / "data.pak");
        fs::resize_file(build / "data.pak", 512'300'000 - client_program().size());
        fs::create_directories(home / "game");
        std::ofstream(home / "launcher/settings.json") << R"({"selected": "v1.4.3", "install_new_versions": false})";
    }
    std::map<std::string, std::string> environment() const {
        const std::string root = home.path().string();
        auto env = window_test::data_roots(root);
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                    {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                    {"PATH", "/usr/bin:/bin"}});
        return env;
    }
    // One headless window on the Versions page playing `steps`; the facts of its last frame.
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["TORVANE_LAUNCHER_PAGE"] = "versions";
        return {window_test::headless_window(std::move(env), home / "grab", steps, extra, {.binding_loops = false})};
    }
    std::string installed() const {
        auto ran = window_test::run_program(support::launcher_path(), {"--json", "versions", "--installed"}, environment());
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        return ran.out;
    }
    std::string settings_file() const { return support::read_file(home / "launcher/settings.json"); }
    // A kept grab of one of the page's states, in the default dark glass or the look named.
    static std::string shot(const char* state, std::string_view look = "dark-glass") {
        const fs::path shots = TEST_SHOTS_DIR;
        fs::create_directories(shots);
        return (shots / (std::string("versions-") + state + "-" + std::string(look) + ".png")).string();
    }
};

// The releases newest first: the latest with its title and date, the kept
// build in use with who plays it and its size, the page's disk line, and the
// patch notes of each release opened from its row.
TEST_F(VersionsPage, ReleasesShowTheirTitlesUseSizesAndNotes) {
    auto facts = window("wait-for versions-disk MB; click notes-v1.4.4; reveal notes-v1.4.3; click notes-v1.4.3; "
                        "wait-for notes-empty-v1.4.3; reveal notes-body-v1.4.4; wait-for notes-body-v1.4.4; grab " +
                        shot("notes"));
    EXPECT_EQ(facts.text("title-v1.4.4"), "Lanterns");
    EXPECT_TRUE(facts.shown("badge-latest-v1.4.4"));
    EXPECT_EQ(facts.text("detail-v1.4.4"), "Mar 1, 14:03 UTC");
    EXPECT_TRUE(facts.shown("older-versions-label"));
    EXPECT_EQ(facts.text("older-versions-label"), "Older versions kept");
    EXPECT_TRUE(facts.shown("badge-in-use-v1.4.3"));
    EXPECT_FALSE(facts.shown("badge-in-use-v1.4.4"));
    const auto kept = facts.text("detail-v1.4.3");
    EXPECT_NE(kept.find("played by "), std::string::npos) << kept;
    EXPECT_NE(kept.find("512 MB on disk"), std::string::npos) << kept;
    EXPECT_EQ(facts.text("versions-disk"), "Installed versions use 512 MB.");
    EXPECT_TRUE(facts.shown("install-v1.4.4"));
    EXPECT_FALSE(facts.shown("use-v1.4.3")) << "the build in use offers no Use";
    EXPECT_TRUE(facts.shown("notes-body-v1.4.4"));
    EXPECT_EQ(facts.text("notes-empty-v1.4.3"), "No notes for this release.");
}

// Scrolled to its end, the page keeps 48 px below its last row, in both looks.
TEST_F(VersionsPage, ThePageEndsFortyEightPixelsBelowItsLastRow) {
    for (const char* settings : {R"({"selected": "v1.4.3", "install_new_versions": false})",
                                 R"({"selected": "v1.4.3", "install_new_versions": false, "appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        const auto facts = window("resize 1180 420; wait-for versions-disk MB; wheel versions-list -3000; wait 300");
        const double page_end = facts.number("versions-page", "y") + facts.number("versions-page", "height");
        const double row_end = facts.number("release-v1.4.3", "y") + facts.number("release-v1.4.3", "height");
        EXPECT_NEAR(page_end - row_end, 48, 1);
        // With no release to list (none kept from the run before), the state's box is the last row.
        fs::remove_all(home / "launcher/cache");
        fs::create_directories(home / "offline");
        const auto overrides = support::write_endpoint_overrides(
            home / "offline", {{"https://api.github.com/", "http://127.0.0.1:9/"},
                          {"https://github.com/", "http://127.0.0.1:9/"},
                          {"https://launcher.torvane.net/", "http://127.0.0.1:9/"}});
        const auto offline = window("resize 1180 420; wait-for retry; wheel versions-list -3000; wait 300",
                                    {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_EQ(offline.number("versions-page", "y") + offline.number("versions-page", "height") -
                      (offline.number("releases-state-box", "y") + offline.number("releases-state-box", "height")),
                  48);
    }
}

// The same rows in every look under the same ids, the flat cards with their
// tag headings, badges and date-first facts; each look's grab is kept.
TEST_F(VersionsPage, EveryLookDrawsTheSameRows) {
    const fs::path shots = TEST_SHOTS_DIR;
    fs::create_directories(shots);
    struct Look {
        const char* name;
        const char* settings;
        bool flat;
    };
    const Look looks[] = {{"dark-glass", R"("appearance": "dark")", false},
                          {"light-glass", R"("appearance": "light")", false},
                          {"nord-light", R"("appearance": "light", "theme": "nord")", true}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json")
            << R"({"selected": "v1.4.3", "install_new_versions": false, )" << look.settings << "}";
        const auto shot = shots / (std::string("versions-") + look.name + ".png");
        // The disk line can come before the rows: wait for them all.
        const std::string rows = look.flat ? "wait-for remove-v1.4.3; " : "wait-for bin-v1.4.3; ";
        auto facts = window("wait-for install-v1.4.4; " + rows + "wait-for versions-disk MB; grab " + shot.string());
        EXPECT_TRUE(fs::exists(shot));
        EXPECT_TRUE(facts.shown("install-v1.4.4"));
        EXPECT_EQ(facts.shown("versions-auto-install"), !look.flat) << "the flat page has no switch";
        // The sponsor card's button: the glass button with the GitHub mark, or
        // the flat secondary one. (The side list's link row is also "sponsor";
        // the card's parts lie right of the side list.)
        const auto num = [](const json::Value& e, std::string_view field) {
            const auto* v = e.find(field);
            if (const auto* f = v->as_f64()) return *f;
            if (const auto* u = v->as_u64()) return static_cast<double>(*u);
            return static_cast<double>(*v->as_i64());
        };
        const auto on_page = [&](std::string_view id) {
            std::vector<const json::Value*> out;
            for (const auto& e : *facts.grab.find("elements")->as_array()) {
                if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool() && num(e, "x") > 280) out.push_back(&e);
            }
            return out;
        };
        const auto labels = on_page("sponsor-label");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->find("text")->as_string()->view(), "Sponsor on GitHub");
        EXPECT_EQ(on_page("sponsor-icon").size(), look.flat ? 0u : 1u);
        const auto buttons = on_page("sponsor");
        ASSERT_EQ(buttons.size(), 1u);
        if (!look.flat) {
            EXPECT_EQ(num(*buttons[0], "height"), 36);
        }
        if (look.flat) {
            EXPECT_EQ(facts.text("heading-v1.4.4"), "1.4.4");
            EXPECT_EQ(facts.text("badge-v1.4.3"), "In use");
            EXPECT_EQ(facts.text("detail-v1.4.4").rfind("2026-03-01  ·  ", 0), 0U) << facts.text("detail-v1.4.4");
            EXPECT_EQ(facts.text("detail-v1.4.3"), "2026-02-01  ·  0 MB  ·  512 MB on disk");
            EXPECT_TRUE(facts.shown("remove-v1.4.3"));
        } else {
            EXPECT_TRUE(facts.shown("bin-v1.4.3"));
        }
    }
}

// The heading and the switch share a row from a 1200 px wide window on,
// though the side list leaves the page less; below that they stack, and the
// header keeps 28 px below the switch.
TEST_F(VersionsPage, TheSwitchJoinsTheHeadingsRowFromA1200PxWindow) {
    std::ofstream(home / "launcher/settings.json") << R"({"selected": "v1.4.3", "install_new_versions": false})";
    for (const int width : {1199, 1200, 1500}) {
        SCOPED_TRACE(width);
        const std::string name = "header-" + std::to_string(width);
        auto facts = window("resize " + std::to_string(width) + " 800; wait-for install-v1.4.4; wait 300; grab " +
                            shot(name.c_str()));
        const auto top = [&](std::string_view id) { return facts.number(id, "y"); };
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        const auto middle = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height") / 2; };
        ASSERT_TRUE(facts.shown("versions-auto-install"));
        if (width >= 1200) {
            EXPECT_NEAR(middle("versions-auto-install"), middle("versions-heading"), 1) << "one row, centred";
            EXPECT_NEAR(bottom("versions-header"), bottom("versions-heading"), 1);
        } else {
            EXPECT_NEAR(top("versions-auto-install"), bottom("versions-heading") + 16, 4) << "a column 16 px apart";
            EXPECT_NEAR(bottom("versions-header"), bottom("versions-auto-install") + 28, 4);
        }
    }
}

// The releases arrive after the page's first frame and the header grows with
// them (the import row, the kept builds' label): a page the player has not
// scrolled still opens at its top, the heading in view, in both looks.
TEST_F(VersionsPage, ThePageOpensAtItsTopOnceTheReleasesArrive) {
    for (const char* settings : {R"({"selected": "v1.4.3", "install_new_versions": false})",
                                 R"({"selected": "v1.4.3", "install_new_versions": false, "appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        fs::remove_all(home / "launcher/cache");
        const auto facts = window("wait-for install-v1.4.4; wait-for versions-disk MB; wait 300");
        const double padding = std::string_view(settings).find("nord") != std::string_view::npos ? 28 : 0;
        EXPECT_NEAR(facts.number("versions-header", "y"), facts.number("versions-list", "y") + padding, 0.5);
    }
}

// In either glass look a kept build's bin is the kit's icon button: 36 px,
// bare at rest with a dimmer icon; under the pointer an 8% ink layer and the
// icon at full ink.
TEST_F(VersionsPage, TheGlassBinIsTheKitsIconButton) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher/settings.json")
            << R"({"selected": "v1.4.3", "install_new_versions": false, "appearance": ")" << appearance << R"("})";
        struct Seen {
            int inside = 0, beside = 0;
            double ink = 0;  // how far the icon's box departs from the fill, summed
        };
        const auto seen = [&](const window_test::GrabFacts& facts) {
            Seen out;
            const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
            EXPECT_TRUE(shot && facts.element("bin-v1.4.3"));
            if (!shot || !facts.element("bin-v1.4.3")) return out;
            const double x = facts.number("bin-v1.4.3", "x"), y = facts.number("bin-v1.4.3", "y");
            const auto green = [&](double px, double py) {
                return static_cast<int>(shot->rgba[(static_cast<std::size_t>(py) * shot->width + static_cast<std::size_t>(px)) * 4 + 1]);
            };
            out.inside = green(x + 3, y + 18);
            out.beside = green(x - 3, y + 18);
            for (int dy = 9; dy < 27; ++dy)
                for (int dx = 9; dx < 27; ++dx) out.ink += std::abs(green(x + dx, y + dy) - out.inside);
            return out;
        };
        const auto rest_facts = window("wait-for bin-v1.4.3; hover versions-disk; wait 200; grab " +
                                       shot("bin", std::string(appearance) + "-glass"));
        EXPECT_EQ(rest_facts.number("bin-v1.4.3", "width"), 36);
        EXPECT_EQ(rest_facts.number("bin-v1.4.3", "height"), 36);
        const Seen rest = seen(rest_facts);
        EXPECT_NEAR(rest.inside, rest.beside, 2) << "no fill at rest";
        const auto hovered_facts = window("wait-for bin-v1.4.3; hover bin-v1.4.3; wait 200");
        EXPECT_TRUE(hovered_facts.shown("bin-v1.4.3-fade"));
        EXPECT_EQ(hovered_facts.grab.find("cursor")->as_string()->view(), "pointing-hand");
        const Seen hovered = seen(hovered_facts);
        const double ink = appearance == std::string_view("dark") ? 255 : 0x0a;
        EXPECT_NEAR(hovered.inside, std::lround(hovered.beside + (ink - hovered.beside) * 0.08), 2) << "8% ink";
        EXPECT_LT(rest.ink, 0.8 * hovered.ink) << "the icon at 65% ink at rest";
    }
}

struct LightLook {
    const char* name;
    const char* settings;
    const char* bin;
};
const LightLook light_looks[] = {{"light-glass", R"("appearance": "light")", "bin-v1.4.3"},
                                 {"nord-light", R"("appearance": "light", "theme": "nord")", "remove-v1.4.3"}};

// The light looks keep grabs of the page's states too: patch notes open and
// an armed removal, under the ids dark glass uses.
TEST_F(VersionsPage, TheLightLooksShowNotesAndAnArmedRemoval) {
    for (const auto& look : light_looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json")
            << R"({"selected": "v1.4.3", "install_new_versions": false, )" << look.settings << "}";
        auto facts = window(std::string("wait-for ") + look.bin + "; click notes-v1.4.4; wait-for notes-body-v1.4.4; grab " +
                            shot("notes", look.name) + "; reveal " + look.bin + "; click " + look.bin +
                            "; wait-for remove-v1.4.3-label Remove for good; grab " + shot("armed", look.name));
        EXPECT_TRUE(facts.shown("notes-body-v1.4.4"));
        EXPECT_EQ(facts.text("remove-v1.4.3-label"), "Remove for good");
        EXPECT_TRUE(fs::exists(shot("armed", look.name)));
    }
}

// An install's percentage and an imported build in the light looks; each
// look starts from the one kept build.
TEST_F(VersionsPage, TheLightLooksShowAnInstallAndAnImportedBuild) {
    github.http().route("GET", github.file_path("v1.4.4", asset), [this](const support::LoggedRequest&) {
        return support::Reply{.body = archive, .chunk = 64, .delay = 20ms};
    });
    const auto picked = home / "client.tar.gz";
    std::ofstream(picked, std::ios::binary) << archive;
    for (const auto& look : light_looks) {
        SCOPED_TRACE(look.name);
        for (const auto& entry : fs::directory_iterator(home / "launcher/versions"))
            if (entry.path().filename() != "v1.4.3") fs::remove_all(entry.path());
        std::ofstream(home / "launcher/settings.json")
            << R"({"selected": "v1.4.3", "install_new_versions": false, )" << look.settings << "}";
        // The install ends (the installed build is taken into use, so the
        // kept one's row offers Use) before the import starts.
        auto facts = window("wait-for install-v1.4.4; click install-v1.4.4; wait-for progress-v1.4.4 %; grab " +
                                shot("installing", look.name) + "; wait-for use-v1.4.3" +
                                "; click import-build; wait-for section-imported Imported; grab " + shot("imported", look.name),
                            {window_test::file_dialog_picks({picked})});
        EXPECT_TRUE(fs::exists(shot("installing", look.name)));
        EXPECT_TRUE(facts.shown("section-imported"));
        // A flat card is headed by its tag alone; the glass row by its title.
        const bool flat = std::string_view(look.name) == "nord-light";
        for (const auto& entry : fs::directory_iterator(home / "launcher/versions")) {
            const std::string tag = entry.path().filename().string();
            if (!tag.starts_with("imported-")) continue;
            EXPECT_EQ(facts.text("heading-" + tag), "Imported \u00b7 " + tag.substr(9, 10)) << tag;
            EXPECT_EQ(facts.shown("heading-" + tag), flat) << tag;
            EXPECT_EQ(facts.shown("title-" + tag), !flat) << tag;
        }
    }
}

// A list that never loads says why in the light looks too (a list read once
// would be kept and shown instead, so no read here succeeds).
TEST_F(VersionsPage, TheLightLooksShowAFailedList) {
    github.http().route("GET", github.list_path(), support::Reply{.status = 500, .body = "failing"});
    for (const auto& look : light_looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json")
            << R"({"selected": "v1.4.3", "install_new_versions": false, )" << look.settings << "}";
        auto facts = window("wait-for retry; grab " + shot("failed", look.name));
        EXPECT_EQ(facts.text("releases-state").rfind("Couldn't load releases.", 0), 0u) << facts.text("releases-state");
    }
}

// Install downloads the release in chunks with its percentage shown, and
// the installed build becomes the one in use; the bin arms one build only,
// and the second click removes the old build, whose row offers Install again.
TEST_F(VersionsPage, InstallThenRemoveInTwoClicks) {
    github.http().route("GET", github.file_path("v1.4.4", asset), [this](const support::LoggedRequest&) {
        return support::Reply{.body = archive, .chunk = 64, .delay = 20ms};
    });
    auto facts = window("wait-for install-v1.4.4; click install-v1.4.4; wait-for progress-v1.4.4 %; grab " +
                        shot("installing") + "; wait-for badge-in-use-v1.4.4; wait 200");
    EXPECT_TRUE(facts.shown("use-v1.4.3")) << "the build installed from the list is the one in use";
    EXPECT_NE(settings_file().find(R"("selected": "v1.4.4")"), std::string::npos) << settings_file();
    facts = window("wait-for use-v1.4.3; click use-v1.4.3; wait-for badge-in-use-v1.4.3; click use-v1.4.4; "
                   "wait-for badge-in-use-v1.4.4; click bin-v1.4.3; click bin-v1.4.4; wait-for remove-v1.4.4; grab " +
                   shot("armed"));
    EXPECT_TRUE(facts.shown("remove-cancel-v1.4.4"));
    EXPECT_FALSE(facts.shown("remove-v1.4.3")) << "one armed key for the window";
    EXPECT_NE(installed().find("v1.4.4"), std::string::npos);
    EXPECT_NE(settings_file().find(R"("selected": "v1.4.4")"), std::string::npos) << settings_file();

    facts = window("wait-for bin-v1.4.3; click bin-v1.4.3; click remove-v1.4.3; wait-for install-v1.4.3");
    EXPECT_FALSE(fs::exists(home / "launcher/versions/v1.4.3"));
    EXPECT_TRUE(fs::exists(home / "launcher/versions/v1.4.4/.installed"));
    EXPECT_EQ(facts.text("versions-disk").find("Installed versions use"), 0U);
}

// While one release installs, every other release's Install is faded and a
// click on it asks for nothing, then or after the install.
TEST_F(VersionsPage, NoOtherReleaseInstallsDuringAnInstall) {
    github.publish_signed({.tag = "v1.4.2",
                           .name = "Torvane 1.4.2",
                           .published_at = "2026-01-01T09:00:00Z",
                           .files = {{asset, archive}}},
                          signer);
    std::ofstream(home / "launcher/settings.json")
        << R"({"selected": "v1.4.3", "install_new_versions": false, "prune_old_versions": false})";
    github.http().route("GET", github.file_path("v1.4.4", asset), [this](const support::LoggedRequest&) {
        return support::Reply{.body = archive, .chunk = 128, .delay = 50ms};
    });
    const fs::path during_grab = home / "grab-during";
    const auto facts = window("wait-for install-v1.4.2; click install-v1.4.4; wait-for progress-v1.4.4 %; "
                              "reveal install-v1.4.2; click install-v1.4.2; grab-facts " + during_grab.string() +
                              "; wait-for badge-in-use-v1.4.4; wait 500");
    const auto read = json::parse(support::read_file(during_grab / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts during{*read};
    EXPECT_TRUE(during.shown("progress-v1.4.4")) << "read while the install ran";
    EXPECT_EQ(during.opacity("install-v1.4.2"), 0.4);
    EXPECT_EQ(facts.opacity("install-v1.4.2"), 1) << "live again once the install ended";
    EXPECT_EQ(github.http().count(github.file_path("v1.4.2", asset)), 0U) << "the faded Install asked for nothing";
    EXPECT_NE(settings_file().find(R"("selected": "v1.4.4")"), std::string::npos) << settings_file();
}

// Home's Update installs the waiting release only when no install runs: one
// pressed while another release installs asks for nothing, then or after.
TEST_F(VersionsPage, HomesUpdateDuringAnotherInstallAsksForNothing) {
    github.publish_signed({.tag = "v1.4.2",
                           .name = "Torvane 1.4.2",
                           .published_at = "2026-01-01T09:00:00Z",
                           .files = {{asset, archive}}},
                          signer);
    std::ofstream(home / "launcher/settings.json")
        << R"({"selected": "v1.4.3", "install_new_versions": false, "prune_old_versions": false})";
    // The older release's download holds until Update has been pressed.
    const fs::path pressed = home / "pressed";
    github.http().route("GET", github.file_path("v1.4.2", asset), [this, pressed](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(pressed); ++i) std::this_thread::sleep_for(50ms);
        return support::Reply{.body = archive};
    });
    const auto facts = window("wait-for install-v1.4.2; reveal install-v1.4.2; click install-v1.4.2; click nav-Home; "
                              "wait-for play-label Update; click play; touch " + pressed.string() + "; wait-file " +
                              (home / "launcher/versions/v1.4.2/.installed").string() + "; wait 1500");
    EXPECT_EQ(facts.text("play-label"), "Update");
    EXPECT_EQ(github.http().count(github.file_path("v1.4.4", asset)), 0U);
    EXPECT_FALSE(fs::exists(home / "launcher/versions/v1.4.4"));
}

// A window closed while an install downloads leaves no half build among the
// versions and settings.json as it was; the next window offers the install again.
TEST_F(VersionsPage, ClosingDuringAnInstallLeavesTheBuildsAndSettingsWhole) {
    github.http().route("GET", github.file_path("v1.4.4", asset), [this](const support::LoggedRequest&) {
        return support::Reply{.body = archive, .chunk = 16, .delay = 2s};
    });
    const auto before = settings_file();
    window("wait-for install-v1.4.4; click install-v1.4.4; wait-for progress-v1.4.4 %");
    EXPECT_EQ(settings_file(), before);
    for (const auto& entry : fs::directory_iterator(home / "launcher/versions")) {
        const auto name = entry.path().filename().string();
        if (name.starts_with(".")) continue;
        EXPECT_TRUE(fs::exists(entry.path() / ".installed")) << name << " is a half build among the versions";
    }
    EXPECT_EQ(installed().find("v1.4.4"), std::string::npos) << installed();
    const auto again = window("wait-for install-v1.4.4");
    EXPECT_TRUE(again.shown("install-v1.4.4"));
    EXPECT_TRUE(again.shown("bin-v1.4.3"));
}

// A list that fails says why, and Try again asks again, loading meanwhile.
TEST_F(VersionsPage, AFailedListOffersTryAgain) {
    int asked = 0;
    github.http().route("GET", github.list_path(), [&asked](const support::LoggedRequest&) {
        return ++asked == 1 ? support::Reply{.status = 500, .body = "failing"}
                            : support::Reply{.body = "[]", .chunk = 1, .delay = 5s};
    });
    auto facts = window("wait-for retry; grab " + shot("failed") + "; click retry; wait-for releases-state Loading; grab " +
                        shot("loading"));
    EXPECT_EQ(facts.text("releases-state"), "Loading releases…");
    EXPECT_TRUE(fs::exists(shot("failed")));
    // The glass look reads the sentence on a panel, never on the bright sky.
    asked = 0;
    facts = window("wait-for retry");
    ASSERT_TRUE(facts.shown("releases-state-panel"));
    const auto ends = [&](std::string_view id, const char* start, const char* size) {
        return std::pair{facts.number(id, start), facts.number(id, start) + facts.number(id, size)};
    };
    for (const auto& [start, size] : {std::pair{"x", "width"}, std::pair{"y", "height"}}) {
        const auto [panel_from, panel_to] = ends("releases-state-panel", start, size);
        const auto [text_from, text_to] = ends("releases-state", start, size);
        EXPECT_LT(panel_from, text_from) << start;
        EXPECT_GT(panel_to, text_to) << start;
    }
}

// An archive the picker gives is imported and selected, under its own section.
TEST_F(VersionsPage, AnImportedBuildHasItsSection) {
    const auto picked = home / "client.tar.gz";
    std::ofstream(picked, std::ios::binary) << archive;
    auto facts = window("click import-build; wait-for section-imported Imported; grab " + shot("imported"),
                        {window_test::file_dialog_picks({picked})});
    bool found = false;
    for (const auto& entry : fs::directory_iterator(home / "launcher/versions"))
        if (entry.path().filename().string().starts_with("imported-")) {
            found = true;
            EXPECT_TRUE(fs::exists(entry.path() / "imported.json"));
            // Its card spans the page as the releases' rows do.
            const std::string card = "release-" + entry.path().filename().string();
            EXPECT_TRUE(facts.shown(card)) << card;
            EXPECT_NEAR(facts.number(card, "width"), facts.number("release-v1.4.3", "width"), 1) << card;
        }
    EXPECT_TRUE(found);
    EXPECT_NE(settings_file().find(R"("selected": "imported-)"), std::string::npos) << settings_file();
}

}  // namespace
