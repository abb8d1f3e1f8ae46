// The data roots every window test points into its own temporary home.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace window_test {

inline std::map<std::string, std::string> data_roots(const std::string& root) {
    return {{"HOME", root},
            {"TORVANE_HOME", root + "/game"},
            {"TORVANE_LAUNCHER_HOME", root + "/launcher"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_DATA_HOME", root + "/data"},
            {"XDG_CACHE_HOME", root + "/cache"},
            {"XDG_RUNTIME_DIR", root}};
}

// The arguments of dbus-run-session that start `program` on a private session
// bus once the stand-in file manager (FAKE_FILE_MANAGER) is on it; the file
// manager writes the items it is asked to show to `shown`.
inline std::vector<std::string> with_file_manager(const std::string& file_manager, const std::string& program,
                                                  const std::filesystem::path& shown) {
    auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const auto ready = quoted(shown.string() + ".ready");
    return {"--", "/bin/sh", "-c",
            quoted(file_manager) + " " + quoted(shown.string()) + " " + ready + " >/dev/null 2>&1 & i=0; while [ ! -e " +
                ready + " ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; exec " + quoted(program)};
}

}  // namespace window_test
