// A launcher home ready to play: a prepared build whose client is the
// benchmarks' stand-in, and an offline player, as the window's play tests
// make it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "support/launcher_home.hpp"
#include "support/prepared_build.hpp"

namespace bench_support {

inline void make_playable(const LauncherHome& home) {
    namespace fs = std::filesystem;
    const fs::path build = home.root / "launcher/versions/v2026.1.1";
    fs::create_directories(build / ".local/torvane-client/26.3");
    fs::copy_file(own_folder() / "home_play_stand_in", build / "torvane-client");
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed");
    fs::create_directories(home.root / "game");
    if (run_program({launcher_program().string(), "account", "offline", "Bob"}, home.environment()) != 0) {
        std::fprintf(stderr, "could not add the offline player\n");
        std::exit(1);
    }
}

// The window asks Modrinth for the icons of mods installed from it: a home
// holding such mods points Modrinth at a closed port (the further overrides
// of its `LauncherHome`).
inline constexpr std::string_view modrinth_closed =
    R"("https://api.modrinth.com/": "http://127.0.0.1:9/", "https://cdn.modrinth.com/": "http://127.0.0.1:9/")";

// `count` mods in the game's torvane-mods folder, each switched on and listed
// as installed from Modrinth, as the Mods tab reads them.
inline void add_browser_mods(const std::filesystem::path& root, int count) {
    std::filesystem::create_directories(root / "game/torvane-mods");
    std::ofstream enabled(root / "game/torvane-mods.txt");
    std::string entries;
    for (int i = 0; i < count; ++i) {
        std::ofstream(root / fmt::format("game/torvane-mods/mod{}.tvmod", i)) << "mod";
        enabled << fmt::format("mod.mod{}:true\n", i);
        entries += fmt::format(R"({}{{"source": "modrinth", "project": "p{}", "slug": "p{}", "title": "Mod {}", "kind": "mod",
                "version": "v1", "number": "1.0", "file": "torvane-mods/mod{}.tvmod", "checksum": "00", "page": ""}})",
                               i ? ", " : "", i, i, i, i);
    }
    std::ofstream(root / "game/mod-browser.json") << "{\"entries\": [" << entries << "]}";
}

}  // namespace bench_support
