// Preparations run for real: the synthetic install and the parity version
// laid out side by side, a JDK home whose java and javac log each start, and
// the version's exporter bundle compiled once per build tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped.hpp"

namespace support {

// The real JDK 17 of the machine.
const std::filesystem::path& real_jdk();

// A JDK home of links to the real one whose bin/java and bin/javac are
// scripts noting each start (its words) in `calls` before running the real tool.
struct LoggingJdk {
    std::filesystem::path home;
    std::filesystem::path calls;
    // Every start noted so far, "java {words}" or "javac {words}".
    std::vector<std::string> starts() const;
    // The starts that are not -version probes.
    std::vector<std::string> jvms() const;
};
LoggingJdk make_logging_jdk(const std::filesystem::path& home);

// A world to prepare in: `minecraft` laid out as the official launcher's,
// `version` as the parity version, the pinned server jar in `server.jar`.
struct PrepareWorld {
    TempDir dir;
    std::filesystem::path minecraft;
    std::filesystem::path version;
    std::filesystem::path server_jar;
    explicit PrepareWorld(const std::string& tag = "v2026.1.1");
};

// The parity version's exporter bundle, compiled once per build tree (and
// waited for by the tests started with the one compiling it).
const std::filesystem::path& parity_bundle();
// A copy of it as the version's shipped bundle, <version>/exporters.
void ship_bundle(const std::filesystem::path& version);

}  // namespace support
