// The data roots every window test points into its own temporary home.
#pragma once

#include <map>
#include <string>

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

}  // namespace window_test
