// What the Mods page shows once the checks of its target instance answer, in
// the glass and the flat look: a registry mod taken down is turned off and
// told, its row reading "Off"; an installed item the registry no longer lists
// leaves the update of the other in "Update all", whichever comes first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
namespace rf = registry_fixture;

namespace {

std::string shot(std::string_view name) {
    fs::create_directories(TEST_SHOTS_DIR);
    return (fs::path(TEST_SHOTS_DIR) / fmt::format("mods-{}.png", name)).string();
}

constexpr const char* looks[] = {R"({"appearance": "dark"})", R"({"appearance": "light"})",
                                 R"({"appearance": "dark", "theme": "nord"})",
                                 R"({"appearance": "light", "theme": "nord"})"};

struct TargetChecks : ::testing::Test {
    support::TempDir home;
    torvane_mods::Index index = rf::index({});

    void SetUp() override {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game" / "torvane-mods");
    }
    void save() const { rf::write_file(home / "index.json", rf::index_text(index)); }
    // Registry mods in the game home, the target when there is no instance, in this order.
    void installed(const std::vector<std::pair<std::string, std::string>>& mods) const {
        std::string entries;
        for (const auto& [id, version] : mods) {
            std::ofstream(home / "game" / "torvane-mods" / (id + ".tvmod")) << "mod";
            entries += fmt::format(R"({}{{"source": "torvane", "project": "{}", "slug": "{}", "title": "T{}", "kind": "mod",
                "version": "{}", "number": "{}", "file": "torvane-mods/{}.tvmod", "checksum": "00", "page": ""}})",
                                   entries.empty() ? "" : ", ", id, id, id, version, version, id);
        }
        std::ofstream(home / "game" / "mod-browser.json") << R"({"entries": [)" << entries << "]}";
    }
    window_test::GrabFacts window(const std::string& settings, const std::string& steps) const {
        std::ofstream(home / "launcher" / "settings.json") << settings;
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                    {"PATH", "/usr/bin:/bin"},
                    {"LIBGL_ALWAYS_SOFTWARE", "1"},
                    {"TORVANE_MOD_INDEX", (home / "index.json").string()},
                    {"TORVANE_LAUNCHER_PAGE", "mods"}});
        window_test::make_headless(env, home / "grab", steps);
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        return {window_test::checked_facts(
            ran, home / "grab",
            {.absent = {"Unable to assign", "ReferenceError", "TypeError", "will not function"}})};
    }
};

// The search, the update check and the revocation check all open the folder
// as the page opens; the notice comes every time, and the row reads "Off".
TEST_F(TargetChecks, ATakenDownModIsToldAndShownOff) {
    index.projects.push_back(rf::project("tools", "mod"));
    index.revoked = {{"tools", std::nullopt, "it mined bitcoin", ""}};
    save();
    const char* names[] = {"dark-glass", "light-glass", "nord-dark", "nord-light"};
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        const char* settings = looks[i];
        SCOPED_TRACE(settings);
        installed({{"tools", "1.0"}});
        std::ofstream(home / "game" / "torvane-mods.txt") << "mod.tools:true\n";
        const auto facts = window(settings, "resize 1280 900; wait-for mods-notice-text taken down; "
                                            "reveal mods-switch-tools; wait-for mods-switch-tools-label Off; grab " +
                                                shot(fmt::format("revoked-{}", names[i])));
        EXPECT_EQ(facts.text("mods-notice-text"), "Ttools was taken down and is off: it mined bitcoin");
        EXPECT_EQ(facts.text("mods-switch-tools-label"), "Off");
        EXPECT_EQ(rf::read_file(home / "game" / "torvane-mods.txt"), "");
    }
}

TEST_F(TargetChecks, AnItemTheRegistryNoLongerListsLeavesTheOthersUpdate) {
    index.projects.push_back(rf::project("ore", "mod"));  // at 1.0
    save();
    for (const bool gone_first : {true, false}) {
        for (const char* settings : {looks[0], looks[3]}) {
            SCOPED_TRACE(fmt::format("{} {}", gone_first ? "gone first" : "gone last", settings));
            if (gone_first) installed({{"gone1", "1.0"}, {"ore", "0.9"}});
            else installed({{"ore", "0.9"}, {"gone1", "1.0"}});
            const auto facts = window(settings, "resize 1280 900; wait-for mods-update-all-label Update all (1)");
            EXPECT_EQ(facts.text("mods-update-all-label"), "Update all (1)");
        }
    }
}

}  // namespace
