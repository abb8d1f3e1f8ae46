// A launcher home ready to play: a prepared build whose client is the
// benchmarks' stand-in, and an offline player, as the window's play tests
// make it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace bench_support
