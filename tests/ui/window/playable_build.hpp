// The build most window tests start from: v2026.1.1 installed and prepared,
// its client the stand-in that plays without a display.
#pragma once

#include <filesystem>
#include <fstream>

#include "support/prepared_build.hpp"

namespace window_test {

inline std::filesystem::path put_playable_build(const std::filesystem::path& home) {
    const auto build = home / "launcher/versions/v2026.1.1";
    std::filesystem::create_directories(build / ".local/torvane-client/26.3");
    std::filesystem::copy_file(STAND_IN_CLIENT, build / "torvane-client");
    std::ofstream(build / "research-lock.json") << "{}";
    std::ofstream(build / ".local/torvane-client/26.3/torvane-resources.json") << "[]";
    support::put_resource_groups(build / ".local/torvane-client/26.3");
    std::ofstream(build / ".installed");
    return build;
}

}  // namespace window_test
