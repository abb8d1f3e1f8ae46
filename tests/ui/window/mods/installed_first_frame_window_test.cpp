// The Mods page's installed rows sit in the page list's header, which a
// ListView places above its content's 0. Four registry and Modrinth mods in
// a Torvane instance once made the flat page's first frame never come: the
// rows were planned as if scrolled the header's height on, so they all fell
// out of view as one spacer, the header shrank, the first came back, the
// header grew, and so on inside one layout pass while the memory grew
// without end. The run is capped, so a return of that fails here instead of
// taking the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct InstalledFirstFrame : ::testing::Test {
    support::TempDir home;

    // A native bundle with a part that did not port, a registry mod, a
    // registry entry whose file names no mod id, and a Modrinth mod needed
    // by another pack, as the browser records them.
    void SetUp() override {
        const fs::path game = home / "game";
        fs::create_directories(game / "torvane-native-mods");
        fs::create_directories(game / "torvane-mods");
        std::ofstream(game / "torvane-native-mods/ore.tvnmod") << "x";
        std::ofstream(game / "torvane-mods/gem.tvmod") << "x";
        std::ofstream(game / "torvane-mods.txt") << "mod.gem:true\nmod.ore:true\n";
        std::ofstream(game / "mod-browser.json") << R"({"entries": [
            {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "v1",
             "number": "1.0", "file": "torvane-native-mods/ore.tvnmod", "checksum": "SHA-256:00", "page": "",
             "skipped": ["a recipe"]},
            {"source": "torvane", "project": "gem", "slug": "gem", "title": "Gem", "kind": "mod", "version": "v1",
             "number": "1.0", "file": "torvane-mods/gem.tvmod", "checksum": "SHA-256:00", "page": ""},
            {"source": "torvane", "project": "nomod", "slug": "nomod", "title": "No Id", "kind": "mod", "version": "v1",
             "number": "1.0", "file": "torvane-mods/sub/x.tvmod", "checksum": "SHA-256:00", "page": ""},
            {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod",
             "version": "v1", "number": "1.0", "file": "torvane-mods/sodium.tvmod", "checksum": "SHA-256:00",
             "page": "", "dependency": true}]})";
    }
    window_test::GrabFacts window(std::string_view look, const std::string& steps = "wait 300") const {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << look;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"TORVANE_TEST_FIRST_START", "skip"},
                    {"TORVANE_LAUNCHER_PAGE", "mods"}});
        // A runaway ends at 3 GB rather than when the machine runs out.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "hard_rss_limit_mb=3000";
        return {window_test::headless_window(env, home / "grab", steps)};
    }
};

// Both looks: the first frame comes, with every row built at the page's top.
TEST_F(InstalledFirstFrame, FourModsAtTheTopOfThePageAreBuiltInTheFirstFrame) {
    for (const char* look : {R"({"appearance": "dark", "theme": "nord"})", R"({"appearance": "dark"})"}) {
        SCOPED_TRACE(look);
        const auto facts = window(look);
        for (const char* row : {"mods-installed-ore", "mods-installed-gem", "mods-installed-nomod",
                                "mods-installed-AANobbMI"})
            EXPECT_TRUE(facts.shown(row)) << row;
        EXPECT_EQ(facts.text("mods-installed-ore-title"), "Ore");
    }
}

}  // namespace

namespace {

// Forty installed mods make the glass section many windows tall: its frost
// is painted only over the band of it in view and a little beyond, at the
// page's top and scrolled into the list, so no paint is the section's size.
TEST_F(InstalledFirstFrame, ALongSectionsFrostCoversWhatIsInViewAndLittleMore) {
    std::string entries;
    for (int i = 0; i < 40; ++i) {
        const std::string id = "m" + std::to_string(i);
        std::ofstream(home / "game" / "torvane-mods" / (id + ".tvmod")) << "x";
        entries += std::string(i ? ", " : "") + R"({"source": "modrinth", "project": ")" + id + R"(", "slug": ")" + id +
                   R"(", "title": "Mod )" + std::to_string(i) + R"(", "kind": "mod", "version": "v1", "number": "1.0", )" +
                   R"("file": "torvane-mods/)" + id + R"(.tvmod", "checksum": "SHA-256:00", "page": ""})";
    }
    std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [)" << entries << "]}";
    for (const char* steps : {"wait-for mods-installed-m0; wait 300", "wait-for mods-installed-m0; wheel mods-results -1800"}) {
        SCOPED_TRACE(steps);
        const auto facts = window(R"({"appearance": "dark"})", steps);
        const auto top = [&](std::string_view id) { return facts.number(id, "y"); };
        const auto bottom = [&](std::string_view id) { return facts.number(id, "y") + facts.number(id, "height"); };
        ASSERT_GT(facts.number("mods-installed", "height"), 3 * facts.number("mods-results", "height"));
        const double seen_top = std::max(top("mods-results"), top("mods-installed"));
        const double seen_bottom = std::min(bottom("mods-results"), bottom("mods-installed"));
        EXPECT_LE(top("mods-installed-glass-layer"), seen_top);
        EXPECT_GE(bottom("mods-installed-glass-layer"), seen_bottom);
        EXPECT_LE(facts.number("mods-installed-glass-layer", "height"), seen_bottom - seen_top + 2 * (256 + 64));
    }
}

}  // namespace
