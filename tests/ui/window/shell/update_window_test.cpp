// The launcher's own update as the window offers it, from a copy of the built
// program (the update replaces it) against a fake GitHub whose launcher
// release holds a stand-in: the download's per cent, the offer, the restart
// into it; no download when self-update is off; an earlier failure's card.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <random>
#include <thread>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "local_github.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using support::ArchiveEntry;

constexpr const char* launcher_asset = "torvane-launcher-linux-x86_64.tar.gz";

// Answers --version with 9.9.9; started otherwise, it records its arguments.
// Beside it lie 8 KiB that do not compress, so the trickled download lasts
// seconds and the per-cent card cannot come and go between two looks.
std::string launcher_tar() {
    std::mt19937 bits(7);
    std::string filler(8 * 1024, '\0');
    for (auto& c : filler) c = static_cast<char>(bits() & 0xff);
    const std::string stand_in =
        "#!/bin/sh\n"
        "if [ \"$1\" = --version ]; then echo 'torvane-launcher 9.9.9'; exit 0; fi\n"
        "printf '%s\\n' \"$@\" > \"$0.args.tmp\"\n"
        "mv \"$0.args.tmp\" \"$0.args\"\n";
    return support::make_tar_gz({{"torvane-launcher/", ArchiveEntry::Kind::Folder},
                                 {"torvane-launcher/torvane-launcher", ArchiveEntry::Kind::File, stand_in, 0755},
                                 {"torvane-launcher/filler.bin", ArchiveEntry::Kind::File, filler, 0644}});
}

const json::Value* element(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id) return &e;
    return nullptr;
}

bool shown(const json::Value& facts, std::string_view id) {
    const auto* e = element(facts, id);
    const auto* visible = e ? e->find("visible") : nullptr;
    return visible && visible->as_bool() && *visible->as_bool();
}

struct UpdateWindow : ::testing::Test {
    support::LauncherCopySlot slot;
    support::TempDir home;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    fs::path program = home / "bin" / "torvane-launcher";
    std::string archive = launcher_tar();
    std::map<std::string, std::string> env;
    fs::path download_go = home / "download-go";

    void SetUp() override {
        fs::create_directories(home / "tmp");
        const auto built = fs::path(support::launcher_path());
        fs::create_directories(program.parent_path());
        fs::copy_file(built, program);
        fs::copy_file(built.parent_path() / "libtorvane-window.so", program.parent_path() / "libtorvane-window.so");
        const std::string root = home.path().string();
        env = window_test::data_roots(root);
        env.insert({// The copy lies outside the temporary folder, where a launcher may replace itself.
                    {"TMPDIR", root + "/tmp"},
                    {"QT_QPA_PLATFORM", "offscreen"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                    {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                    {"TORVANE_TEST_APPLY_WAIT_MS", "200"},
                    {"TORVANE_TEST_CLOSE_FACTS", root + "/facts.json"},
                    {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
        github.publish_signed({.tag = "launcher@9.9.9", .files = {{launcher_asset, archive}}}, signer);
        // The archive trickles in, so the download's per cent is on the card for a while;
        // it starts once the test's pointer is playing (its go-ahead file), since a slow
        // start of the window could otherwise outlast the whole download.
        github.http().route("GET", github.file_path("launcher@9.9.9", launcher_asset), [this](const support::LoggedRequest&) {
            for (int i = 0; i < 1200 && !fs::exists(download_go); ++i) std::this_thread::sleep_for(50ms);
            return support::Reply{.body = archive, .chunk = 512, .delay = 150ms};
        });
    }
    support::Ran run(const std::string& steps, std::map<std::string, std::string> extra = {}) {
        auto vars = env;
        vars["TORVANE_TEST_POINTER"] = steps;
        for (auto& [k, v] : extra) vars[k] = v;
        return window_test::run_program(program.string(), {}, vars);
    }
    json::Value facts() { return json::parse(support::read_file(home / "facts.json")).value(); }
};

TEST_F(UpdateWindow, TheDownloadShowsItsPerCentThenTheRestartRunsTheUpdate) {
    const fs::path during = home / "during.json";
    auto ran = run("touch " + download_go.string() + ";wait-for update-subtitle %;grab-facts " + during.string() +
                   ";wait-for update-title Launcher 9.9.9;"
                   "wait-for update-title A new version is available;wait-for update-text Launcher 9.9.9;"
                   "click update-launcher;wait 10000");
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    // The line fills in the accent itself, not its lighter text colour.
    const auto seen = json::parse(support::read_file(during / "window.json")).value();
    const auto* line = element(seen, "update-progress");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->find("fill")->as_string()->view(), "#6b4bff");
    const auto failure = home / "launcher" / ".launcher-update-failed";
    EXPECT_FALSE(fs::exists(failure)) << support::read_file(failure);
    // The apply-update process swaps the file once this one ended, then starts it again.
    const auto args = program.string() + ".args";
    for (int i = 0; i < 400 && !fs::exists(args); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(args));
    auto version = window_test::run_program(program.string(), {"--version"});
    EXPECT_EQ(version.out, "torvane-launcher 9.9.9\n");
}

// A flat theme's download is told in its title, "Launcher {version}  {percent}%",
// over the kit's progress bar: 6 px high, the accent filling the track.
TEST_F(UpdateWindow, TheFlatDownloadIsTheKitsProgressBar) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const fs::path during = home / "during";
    auto ran = run("touch " + download_go.string() + ";wait-for update-title %;wait 300;grab-facts " + during.string());
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    const auto read = json::parse(support::read_file(during / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts seen{*read};
    const std::string title = seen.text("update-title");
    EXPECT_TRUE(title.starts_with("Launcher 9.9.9  ") && title.ends_with("%")) << title;
    EXPECT_FALSE(seen.shown("update-subtitle"));
    settings::Settings chosen;
    chosen.appearance = shared_enums::Appearance::Dark;
    chosen.theme = "nord";
    const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
    ASSERT_TRUE(seen.shown("update-bar"));
    EXPECT_EQ(seen.number("update-bar", "height"), 6);
    EXPECT_EQ(seen.number("update-bar", "y"), seen.number("update-title", "y") + seen.number("update-title", "height") + 8);
    EXPECT_TRUE(seen.colour_near("update-bar-fill", "fill", colour::hsla_from_rgb(palette.colours.accent)));
}

// A server started from the window keeps running through the update the
// Settings page applies: the window quits without asking its panel to stop,
// and the new launcher takes the old one's place.
TEST_F(UpdateWindow, AnUpdateFromSettingsLeavesAStartedServerRunning) {
    const fs::path folder = home / "srv" / "alpha";
    fs::create_directories(folder);
    std::ofstream(folder / "server.toml") << "[server]\n";
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "alpha", "dir": ")" << folder.string() << R"("}])";
    // No login unit runs the server in the background: a quit would stop it.
    fs::create_directories(home / "tools");
    std::ofstream(home / "tools" / "systemctl") << "#!/bin/sh\nexit 1\n";
    fs::permissions(home / "tools" / "systemctl", fs::perms::owner_all);
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    panel.route("POST", "/api/v1/stop", support::Reply{.body = "{}"});
    auto address = panel.url("");
    address = address.substr(address.find("//") + 2);
    if (address.ends_with('/')) address.pop_back();
    // The server program's start writes the panel file the window reads.
    support::Scripted server{home / "server-script"};
    server.install_as(home / "launcher" / "server-runtime" / "current" / "torvane-server");
    server.answer(R"({"start": {"write": {".torvane/api.json": "{\"address\": \")" + address +
                  R"(\", \"token\": \"t0ken\"}"}}, "*": {"stdout": ""}})");

    auto ran = run("touch " + download_go.string() + ";wait-for server-card-name alpha;click server-start;"
                   "wait-for server-restart;click nav-Settings;click settings-nav-1;wait-for update-settings;"
                   "click update-settings;wait 10000",
                   {{"TORVANE_LAUNCHER_PAGE", "servers"},
                    {"PATH", (home / "tools").string() + ":/usr/bin:/bin"},
                    {"SCRIPTED_PROGRAM", server.variable()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
    std::size_t starts = 0;
    for (const auto& args : server.args()) starts += !args.empty() && args.back() == "start";
    EXPECT_EQ(starts, 1u);
    const auto args = program.string() + ".args";
    for (int i = 0; i < 400 && !fs::exists(args); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(args)) << "the updated launcher was started";
    EXPECT_EQ(window_test::run_program(program.string(), {"--version"}).out, "torvane-launcher 9.9.9\n");
    EXPECT_EQ(panel.count("/api/v1/stop"), 0u) << "the update's quit stopped the server";
}

TEST_F(UpdateWindow, WithSelfUpdateOffNoCardAndNoDownload) {
    auto ran = run("wait 1500", {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_FALSE(shown(facts(), "update-title"));
    EXPECT_EQ(github.count(github.file_path("launcher@9.9.9", launcher_asset)), 0u);
}

TEST_F(UpdateWindow, AnEarlierFailureShowsItsCardUntilDismissed) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / ".launcher-update-failed") << "launcher@9.9.8\nthe disk is full\n";
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "opener-bin" / "xdg-open");
    auto ran = run("wait-for update-text the update failed: the disk is full;click download-launcher;"
                   "click dismiss-launcher-update;wait 300",
                   {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", (home / "opener-bin").string() + ":/usr/bin:/bin"},
                    {"SCRIPTED_PROGRAM", opener.variable()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    EXPECT_FALSE(shown(facts(), "update-title"));
    EXPECT_FALSE(fs::exists(home / "launcher" / ".launcher-update-failed"));  // told once
    // "Download again" opens the website's install page; the opener runs on its own.
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(25ms);
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{"https://torvane.net/docs/install"}}));
}

// In the glass look the failure card's "Download again" and "Dismiss" are the
// kit's primary buttons sharing one row: 32 px, 13 px text, full ink with the
// fill's opposite for the label.
TEST_F(UpdateWindow, TheGlassCardsButtonsAreTheKitsPrimaryButtons) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / ".launcher-update-failed") << "launcher@9.9.8\nthe disk is full\n";
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    const fs::path kept = fs::path(TEST_SHOTS_DIR) / "update-card-failed-dark-glass.png";
    fs::create_directories(kept.parent_path());
    auto ran = run("wait-for update-text the update failed: the disk is full;hover update-title;wait 200;grab " + kept.string(),
                   {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}, {"TORVANE_TEST_WINDOW_GRAB", (home / "grab").string()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    const auto read = json::parse(support::read_file(home / "grab" / "window.json"));
    ASSERT_TRUE(read);
    const window_test::GrabFacts facts{*read};
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    for (const std::string id : {"download-launcher", "dismiss-launcher-update"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(facts.number(id, "height"), 32);
        EXPECT_NEAR(facts.number(id, "width"), (facts.number("update-text", "width") - 6) / 2, 1) << "half the card each";
        const auto* label = facts.element(id + "-label");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->find("textColour")->as_string()->view(), "#100a1f");
        // Above the label, which spans most of a half-width button.
        const auto y = static_cast<std::size_t>(facts.number(id, "y") + 4),
                   x = static_cast<std::size_t>(facts.number(id, "x") + facts.number(id, "width") / 2);
        EXPECT_GE(shot->rgba[(y * shot->width + x) * 4 + 1], 250) << "full ink";
    }
}

// A launcher run from the temporary folder (as from where it was unpacked)
// does not replace itself: the card asks the player to move it to the
// downloads folder first, and nothing is downloaded.
TEST_F(UpdateWindow, ALauncherInTheTemporaryFolderAsksToBeMovedFirst) {
    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
    auto ran = run("wait-for update-text Close this launcher;wait 300", {{"TMPDIR", home.path().string()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    const auto shown_facts = facts();
    const auto* text = element(shown_facts, "update-text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("text")->as_string()->view(),
              "Close this launcher, move it to ~/Downloads, and open it there to enable updates.");
    EXPECT_TRUE(shown(shown_facts, "download-launcher"));
    EXPECT_EQ(github.count(github.file_path("launcher@9.9.9", launcher_asset)), 0u);
}

// In a flat theme the Settings page's "Launcher" row of such a launcher offers
// "Download again" as a secondary button: filled, where a text-only one
// would show the row's card.
TEST_F(UpdateWindow, TheFlatSettingsRowOffersDownloadAgainAsASecondaryButton) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"theme": "nord"})";
    const auto grab = home / "grab";
    auto ran = run("wait-for download-settings;reveal launcher-status-row;wait 300",
                   {{"TMPDIR", home.path().string()},
                    {"TORVANE_LAUNCHER_PAGE", "settings"},
                    {"TORVANE_TEST_WINDOW_GRAB", grab.string()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    auto parsed = json::parse(support::read_file(grab / "window.json"));
    ASSERT_TRUE(parsed);
    const window_test::GrabFacts facts{std::move(*parsed)};
    ASSERT_TRUE(facts.shown("download-settings"));
    auto picture = pictures::decode_picture_fitted(grab / "window.png", 4096);
    ASSERT_TRUE(picture) << picture.error().message();
    const auto colour = [&](double x, double y) {
        const auto* p = &picture->rgba[(static_cast<std::size_t>(y) * picture->width + static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const double middle = facts.number("download-settings", "y") + facts.number("download-settings", "height") / 2;
    EXPECT_NE(colour(facts.number("download-settings", "x") + 4, middle),
              colour(facts.number("launcher-status-row-card", "x") + 6, middle));
}

}  // namespace
