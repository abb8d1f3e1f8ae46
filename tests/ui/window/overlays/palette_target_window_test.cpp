// The command palette's mod search and the checks of the Mods page's target,
// in the real window against a stand-in Modrinth: the palette asks for every
// query of two characters or more, and each query takes the target instance
// through the Mods page's own step, so an installed Modrinth mod's update is
// asked for once while the target stays: by the Mods page, and not again for
// any of the queries typed over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

TEST(PaletteTargetWindow, ThreeQueriesForOneTargetCheckItsUpdatesOnce) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    fs::create_directories(home / "game" / "mods");
    rf::write_file(home / "index.json", rf::index_text(rf::index({})));
    // A Modrinth mod in the game home, the target while there is no instance.
    std::ofstream(home / "game" / "mods" / "ra.jar") << "jar";
    std::ofstream(home / "game" / "mod-browser.json")
        << R"({"entries": [{"source": "modrinth", "project": "ra", "slug": "ra", "title": "Ra", "kind": "mod",
              "version": "v1", "number": "1.0", "file": "mods/ra.jar", "checksum": "00", "page": ""}]})";
    const fs::path asked = home / "update-asked";
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits": [], "offset": 0, "limit": 20, "total_hits": 0})"});
    // The update check looks the installed project up, then asks for its
    // versions; the installed rows' icons ask for the projects too.
    modrinth.route("GET", "/v2/projects",
                   support::Reply{.body = R"([{"id": "ra", "slug": "ra", "title": "Ra", "project_type": "mod"}])"});
    modrinth.route("GET", "/v2/project/ra/version", [&](const support::LoggedRequest&) {
        std::ofstream(asked.string() + ".part").close();
        fs::rename(asked.string() + ".part", asked);
        return support::Reply{.body = "[]"};
    });
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}});
    // The palette is the glass look's.
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher" / "settings.json") << settings;
        fs::remove(asked);
        modrinth.clear_log();
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        // The Mods page's own check comes first, and is awaited; a second
        // one would have the same time to come.
        const auto facts = window_test::GrabFacts{window_test::headless_window(
            env, home / "grab",
            fmt::format("wait-for mods-search; wait-file {}; key Ctrl+K; wait-for palette; type ab; wait 300; type c; "
                        "wait 300; type d; wait 1500",
                        asked.string()),
            {{"TORVANE_LAUNCHER_PAGE", "mods"}})};
        EXPECT_TRUE(facts.shown("palette"));
        EXPECT_EQ(modrinth.count("/v2/project/ra/version"), 1u) << "one check for the one target, not one a query";
    }
}

}  // namespace
