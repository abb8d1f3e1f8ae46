// The glass home lists share one hovered row for the whole window: the pack
// and saved-server rows take theirs from it, as the world rows do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "support/fake_status.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

window_test::GrabFacts facts_in(const fs::path& grab) {
    auto facts = json::parse(support::read_file(grab / "window.json"));
    return {facts ? std::move(*facts) : json::Value(json::Object{{"elements", json::Array{}}})};
}

// Each row names itself "{key}-hovered" while its key is the window's hovered
// row: across the Packs and Multiplayer tabs at most one does, the one under
// the pointer, and the row's remove control follows it.
TEST(HomeRowHover, PackAndSavedServerRowsSetTheWindowsOneHoveredRow) {
    support::TempDir home;
    const fs::path build = home / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed");
    for (const char* name : {"Soft", "Sharp"}) {
        const fs::path pack = home / "game/resourcepacks" / name;
        fs::create_directories(pack);
        std::ofstream(pack / "pack.mcmeta") << R"({"pack":{"pack_format":34,"description":"A pack"}})";
    }
    std::ofstream(home / "game/torvane_official_server.txt") << "play.torvane.net";
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
    const auto address = fmt::format("127.0.0.1:{}", support::closed_port());
    const fs::path soft = home / "soft", sharp = home / "sharp";
    const window_test::GrabFacts server{window_test::headless_window(
        env, home / "grab",
        "click home-tab-Packs; wait-for pack-resource-Soft-title; hover pack-resource-Soft; "
        "wait-for pack-resource-Soft-remove; grab-facts " + soft.string() +
            "; hover pack-resource-Sharp; wait-for pack-resource-Sharp-remove; grab-facts " + sharp.string() +
            "; click home-tab-Multiplayer; wait-for servers-empty; click server-add; wait-for server-address; "
            "click server-name; type Friends; click server-address; type " + address +
            "; click server-save; wait-for server-0-title Friends; hover server-0; wait-for server-0-delete; wait 200")};

    const auto on_soft = facts_in(soft);
    EXPECT_TRUE(on_soft.shown("pack-resource-Soft-hovered"));
    EXPECT_FALSE(on_soft.shown("pack-resource-Sharp-hovered"));
    const auto on_sharp = facts_in(sharp);
    EXPECT_TRUE(on_sharp.shown("pack-resource-Sharp-hovered"));
    EXPECT_FALSE(on_sharp.shown("pack-resource-Soft-hovered")) << "one row of all lists at a time";
    EXPECT_FALSE(on_sharp.shown("pack-resource-Soft-remove"));
    EXPECT_TRUE(server.shown("server-0-hovered"));
}

}  // namespace
