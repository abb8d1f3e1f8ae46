// A project icon the picture cache holds from eight days ago, in the real
// window against a stand-in Modrinth and its image host: the old picture
// shows at once, and once its fresh download is written over it every badge
// that shows it (the row's and the detail pane's in the glass look, the row's
// and then the project page's in the flat one) shows the fresh picture; an
// installed mod's icon, on the Mods page's installed section and on Home's
// Mods tab, likewise.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t blue = 0x0000FFFFu, green = 0x00FF00FFu;

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-{}.png", name)).string();
}

// What a grab shows at the middle of an element: "blue", "green" or its colour.
std::string seen(const window_test::GrabFacts& facts, std::string_view id) {
    const auto* e = facts.element(id);
    const auto* c = e ? e->find("colour") : nullptr;
    if (!c || !c->as_string()) return fmt::format("no {}", id);
    const auto rgb = std::stoul(std::string(c->as_string()->view()).substr(1), nullptr, 16);
    const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff), b = static_cast<int>(rgb & 0xff);
    if (b > 200 && r < 60 && g < 60) return "blue";
    if (g > 200 && r < 60 && b < 60) return "green";
    return std::string(c->as_string()->view());
}

// The facts a "grab-facts" step wrote into `folder`.
window_test::GrabFacts facts_in(const fs::path& folder) {
    auto facts = json::parse(support::read_file(folder / "window.json"));
    return {facts ? std::move(*facts) : json::Value(json::Object{{"elements", json::Array{}}})};
}

// The picture at `file` is the fresh one (green in its middle).
bool holds_green(const fs::path& file) {
    const auto picture = pictures::decode_picture_fitted(file, 8192);
    if (!picture || picture->width == 0) return false;
    const auto c = window_test::colour_at(*picture, picture->width / 2, picture->height / 2);
    return c[1] > 200 && c[0] < 60 && c[2] < 60;
}

TEST(PictureRefreshWindow, AStaleCachedIconShowsAtOnceAndItsFreshDownloadReplacesItEverywhere) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    const std::string icon = "https://cdn.modrinth.com/data/glow/icon.png";
    const fs::path cached = home / "launcher" / "mod-browser" / "images" /
                            fmt::format("{}-128.png", platform::digest::hex_of(platform::digest::Algorithm::sha1, icon));
    const fs::path go = home / "go", fresh = home / "fresh";
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search",
                   support::Reply{.body = fmt::format(R"({{"hits": [{{"project_id": "glow", "slug": "glow", "title": "Glow",
                       "description": "A soft glow.", "author": "Ann", "downloads": 1200, "project_type": "resourcepack",
                       "icon_url": "{}", "categories": [], "versions": ["26.3"]}}],
                       "offset": 0, "limit": 20, "total_hits": 1}})", icon)});
    modrinth.route("GET", "/v2/project/glow",
                   support::Reply{.body = fmt::format(R"({{"id": "glow", "slug": "glow", "title": "Glow", "project_type":
                       "resourcepack", "icon_url": "{}", "body": "Bright.", "gallery": [], "categories": [],
                       "updated": "2026-11-02T10:00:00Z", "followers": 4}})", icon)});
    modrinth.route("GET", "/v2/project/glow/members", support::Reply{.body = "[]"});
    modrinth.route("GET", "/v2/project/glow/version", support::Reply{.body = "[]"});
    // The fresh picture is held back until the window has shown the old one.
    modrinth.route("GET", "/cdn/data/glow/icon.png", [&](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(go); ++i) std::this_thread::sleep_for(100ms);
        return support::Reply{.body = support::png_bytes(64, 64, [](std::uint32_t, std::uint32_t) { return green; })};
    });
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}, {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}});
    const struct {
        const char* settings;
        const char* name;
        bool glass;
    } looks[] = {{R"({"appearance": "dark"})", "dark-glass", true},
                 {R"({"appearance": "light"})", "light-glass", true},
                 {R"({"appearance": "dark", "theme": "nord"})", "nord-dark", false},
                 {R"({"appearance": "light", "theme": "nord"})", "nord-light", false}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        std::ofstream(home / "launcher" / "settings.json") << l.settings;
        fs::remove(go);
        fs::remove(fresh);
        fs::create_directories(cached.parent_path());
        std::ofstream(cached, std::ios::binary)
            << support::png_bytes(64, 64, [](std::uint32_t, std::uint32_t) { return blue; });
        fs::last_write_time(cached, fs::file_time_type::clock::now() - 24h * 8);
        fs::remove(fs::path(cached).replace_extension("tag"));
        modrinth.clear_log();
        // Tells the window once the fresh picture is on disk.
        std::atomic<bool> stop = false;
        std::thread watcher([&] {
            while (!stop && !holds_green(cached)) std::this_thread::sleep_for(20ms);
            if (!stop) std::ofstream(fresh).close();
        });
        const std::string detail = l.glass ? "mods-detail-icon" : "mods-project-badge";
        // The detail pane stands beside the rows in the glass look; the flat
        // look's project page stands in their place, so it opens last.
        const std::string stale_at = (home / "stale").string(), rows_at = (home / "rows").string();
        std::string steps = fmt::format("resize 1280 900; wait-for mods-badge-glow-picture; {}grab-facts {}; touch {}; "
                                        "wait-file {}; wait 1000; grab-facts {}; ",
                                        l.glass ? "wait-for mods-detail-icon-picture; " : "", stale_at, go.string(),
                                        fresh.string(), rows_at);
        steps += l.glass ? "wait 100" : "click mods-open-glow; wait-for mods-project-badge-picture; wait 500";
        steps += "; grab " + shot(fmt::format("icon-refreshed-{}", l.name));
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_LAUNCHER_PAGE", "resourcepacks"},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        const window_test::GrabFacts last{window_test::headless_window(env, home / "grab", steps)};
        stop = true;
        watcher.join();
        const auto stale = facts_in(stale_at), rows = facts_in(rows_at);
        EXPECT_EQ(modrinth.count("/cdn/data/glow/icon.png"), 1u) << "the stale picture is fetched again, once";
        EXPECT_TRUE(holds_green(cached));
        EXPECT_EQ(seen(stale, "mods-badge-glow-picture"), "blue") << "the old picture shows at once";
        EXPECT_EQ(seen(rows, "mods-badge-glow-picture"), "green");
        // The kit's initial badge in every look: the picture inside its 2 px outline.
        EXPECT_EQ(rows.number("mods-badge-glow-picture", "width"), rows.number("mods-badge-glow", "width") - 4);
        if (!l.glass) {
            EXPECT_GT(rows.number("mods-badge-glow", "borderAlpha"), 0) << "its outline";
        }
        if (l.glass) {
            EXPECT_EQ(seen(stale, detail + "-picture"), "blue");
            EXPECT_EQ(seen(rows, detail + "-picture"), "green");
        }
        EXPECT_EQ(seen(last, detail + "-picture"), "green");
    }
}

// An installed Modrinth mod's icon, cached eight days ago at the installed
// rows' size: the Mods page's installed section and Home's Mods tab show the
// old picture at once, fetch it again, and show the fresh one as it is
// written over the old file.
TEST(PictureRefreshWindow, AStaleInstalledIconShowsAtOnceAndItsFreshDownloadReplacesIt) {
    support::TempDir home;
    // An installed build, so that Home shows its tabs.
    const fs::path build = home / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed");
    fs::create_directories(home / "launcher" / "mod-browser");
    fs::create_directories(home / "game" / "torvane-mods");
    std::ofstream(home / "game" / "torvane-mods" / "sodium.tvmod") << "mod";
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod",
         "version": "v1", "number": "0.6", "file": "torvane-mods/sodium.tvmod", "checksum": "00", "page": ""}]})";
    const std::string icon = "https://cdn.modrinth.com/data/AANobbMI/icon.png";
    std::ofstream(home / "launcher" / "mod-browser" / "project-icons.json") << fmt::format(R"({{"AANobbMI": "{}"}})", icon);
    const fs::path cached = home / "launcher" / "mod-browser" / "images" /
                            fmt::format("{}-80.png", platform::digest::hex_of(platform::digest::Algorithm::sha1, icon));
    const fs::path go = home / "go", fresh = home / "fresh";
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})"});
    // The fresh picture is held back until the window has shown the old one.
    modrinth.route("GET", "/cdn/data/AANobbMI/icon.png", [&](const support::LoggedRequest&) {
        for (int i = 0; i < 600 && !fs::exists(go); ++i) std::this_thread::sleep_for(100ms);
        return support::Reply{.body = support::png_bytes(64, 64, [](std::uint32_t, std::uint32_t) { return green; })};
    });
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}, {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}});
    const struct {
        const char* settings;
        const char* name;
    } looks[] = {{R"({"appearance": "dark"})", "dark-glass"}, {R"({"appearance": "light", "theme": "nord"})", "nord-light"}};
    // Where each list stands: the page it opens on, the steps to its row, and the row's picture.
    const struct {
        const char* name;
        const char* page;
        const char* open;
        const char* picture;
    } places[] = {{"installed", "mods", "reveal mods-installed-AANobbMI; ", "mods-installed-AANobbMI-badge-picture"},
                  {"home-mods", "home", "wait-for home-tab-Mods; click home-tab-Mods; ", "mod-torvane-mods/sodium.tvmod-picture"}};
    for (const auto& l : looks)
        for (const auto& p : places) {
            SCOPED_TRACE(fmt::format("{} {}", l.name, p.name));
            std::ofstream(home / "launcher" / "settings.json") << l.settings;
            fs::remove(go);
            fs::remove(fresh);
            fs::create_directories(cached.parent_path());
            std::ofstream(cached, std::ios::binary)
                << support::png_bytes(64, 64, [](std::uint32_t, std::uint32_t) { return blue; });
            fs::last_write_time(cached, fs::file_time_type::clock::now() - 24h * 8);
            fs::remove(fs::path(cached).replace_extension("tag"));
            modrinth.clear_log();
            std::atomic<bool> stop = false;
            std::thread watcher([&] {
                while (!stop && !holds_green(cached)) std::this_thread::sleep_for(20ms);
                if (!stop) std::ofstream(fresh).close();
            });
            const std::string stale_at = (home / "stale").string();
            const std::string steps =
                fmt::format("resize 1280 900; {}wait-for {}; grab-facts {}; touch {}; wait-file {}; wait 1000; grab {}",
                            p.open, p.picture, stale_at, go.string(), fresh.string(),
                            shot(fmt::format("installed-icon-refreshed-{}-{}", p.name, l.name)));
            auto env = window_test::data_roots(home.path().string());
            env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                        {"TORVANE_LAUNCHER_MOTION", "off"},
                        {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                        {"PATH", "/usr/bin:/bin"},
                        {"LIBGL_ALWAYS_SOFTWARE", "1"},
                        {"TORVANE_LAUNCHER_PAGE", p.page},
                        {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
            const window_test::GrabFacts last{window_test::headless_window(
                env, home / "grab", steps, {},
                {.absent = {"Unable to assign", "ReferenceError", "TypeError", "will not function"}})};
            stop = true;
            watcher.join();
            EXPECT_EQ(modrinth.count("/cdn/data/AANobbMI/icon.png"), 1u) << "the stale picture is fetched again, once";
            EXPECT_TRUE(holds_green(cached));
            EXPECT_EQ(seen(facts_in(stale_at), p.picture), "blue") << "the old picture shows at once";
            EXPECT_EQ(seen(last, p.picture), "green");
        }
}

}  // namespace
