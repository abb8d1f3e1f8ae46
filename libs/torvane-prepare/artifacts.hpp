// The version's own copy of the vanilla files its preparation needs, the
// artifact folder <version>/.local/minecraft/<minecraft version>: the version
// file, the jars, both sides' libraries and the prepared record.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// Receives one log line at a time, on the caller's thread.
using Log = std::function<void(std::string_view)>;

struct Jars {
    std::filesystem::path client;
    std::filesystem::path server;
};

// What the prepared-folder check finds in a sound artifact folder.
struct PreparedFolder {
    std::vector<std::filesystem::path> server_libraries;  // the server's classpath after its jar
    pyjson::Value manifest;                               // the version file, parsed
    Jars jars;
    bool manifest_from_prism = false;  // built from a Prism Launcher or MultiMC instance
    bool server_from_client = false;   // no server jar: the client jar stands in
};

// A passed check of the artifact folder, with the client's libraries.
struct Artifacts : PreparedFolder {
    std::vector<std::filesystem::path> client_libraries;
};

}  // namespace torvane_prepare
