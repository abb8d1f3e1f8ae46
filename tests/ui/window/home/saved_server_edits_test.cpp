// Home's add and removal of a saved server as the built program makes them:
// servers.dat is changed in the background, so a list another launcher is
// changing holds neither the window nor the player's click.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "platform/file_change.hpp"
#include "support/fake_status.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

bool appears(const fs::path& file) {
    for (int i = 0; i < 2400 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(file);
}

// servers.dat holds its strings as they are: an address is found by its bytes.
bool lists(const fs::path& game, const std::string& address) {
    return support::read_file(game / "servers.dat").find(address) != std::string::npos;
}

window_test::GrabFacts facts_in(const fs::path& grab) {
    auto facts = json::parse(support::read_file(grab / "window.json"));
    return {facts ? std::move(*facts) : json::Value(json::Object{{"elements", json::Array{}}})};
}

// While another launcher holds servers.dat's change lock, Add and the second
// click of a removal return at once: the window draws its next frames with
// the form or the row as they were and no error, and each change lands once
// the lock is let go, the list read again.
TEST(SavedServerEdits, AListBeingChangedElsewhereHoldsNeitherAddNorRemove) {
    support::TempDir home;
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
    const fs::path game = home / "game";
    fs::create_directories(game);
    // An installed build, so the home page shows its tabs; nothing plays.
    const fs::path build = home / "launcher" / "versions" / "v2026.1.1";
    fs::create_directories(build);
    std::ofstream(build / "torvane-client");
    std::ofstream(build / ".installed");
    // The official server counts as on the list already: the list starts empty.
    std::ofstream(game / "torvane_official_server.txt") << "play.torvane.net";
    // Nobody answers there, and at once: the row reads Offline before it is hovered.
    const auto address = fmt::format("127.0.0.1:{}", support::closed_port());

    const fs::path added = home / "added-grab", removing = home / "removing-grab";
    const fs::path clicked = home / "clicked", released = home / "released", armed = home / "armed",
                   locked = home / "locked", clicked_again = home / "clicked-again", released_again = home / "released-again";
    std::optional<platform::ChangeLock> held{platform::lock_for_change(game / "servers.dat").value()};
    bool file_during_add = true;
    bool listed_during_removal = false;
    std::thread other([&] {
        if (!appears(clicked)) return;
        file_during_add = fs::exists(game / "servers.dat");
        held.reset();
        std::ofstream(released) << "";
        if (!appears(armed)) return;
        held.emplace(platform::lock_for_change(game / "servers.dat").value());
        std::ofstream(locked) << "";
        if (!appears(clicked_again)) return;
        listed_during_removal = lists(game, address);
        held.reset();
        std::ofstream(released_again) << "";
    });
    const auto last = window_test::headless_window(
        env, home / "grab",
        "click home-tab-Multiplayer; wait-for servers-empty; click server-add; wait-for server-address; "
        "click server-name; type Friends; click server-address; type " + address + "; click server-save; grab-facts " +
            added.string() + "; touch " + clicked.string() + "; wait-file " + released.string() +
            "; wait-for server-0-title Friends; wait-for server-0-detail Offline; hover server-0; wait-for server-0-delete; "
            "click server-0-delete; "
            "wait-for server-0-remove; touch " + armed.string() + "; wait-file " + locked.string() +
            "; click server-0-remove; grab-facts " + removing.string() + "; touch " + clicked_again.string() +
            "; wait-file " + released_again.string() + "; wait-for servers-empty");
    other.join();
    held.reset();

    const auto during_add = facts_in(added);
    EXPECT_FALSE(file_during_add) << "nothing written while the lock was held";
    EXPECT_TRUE(during_add.shown("server-address")) << "the form stays until the answer";
    EXPECT_FALSE(during_add.shown("servers-error")) << during_add.text("servers-error");
    const auto during_removal = facts_in(removing);
    EXPECT_TRUE(listed_during_removal) << "nothing written while the lock was held";
    EXPECT_TRUE(during_removal.shown("server-0-title")) << "the row stays until the answer";
    EXPECT_FALSE(during_removal.shown("servers-error")) << during_removal.text("servers-error");
    EXPECT_TRUE(window_test::GrabFacts{last}.shown("servers-empty"));
    EXPECT_FALSE(lists(game, address));
}

}  // namespace
