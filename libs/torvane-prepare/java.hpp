// Finding a Java of the version's pinned major on this computer (never
// downloading one) and running java and javac in one fixed way: the same two
// JVM flags, the user's JVM option variables and the launcher's secrets left
// out of the environment, no input, both output streams into an open log, and
// a time limit after which the child is killed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"
#include "platform/process.hpp"

namespace torvane_prepare::java {

inline constexpr std::array<std::string_view, 2> jvm_flags = {"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC"};
// The JVM writes its own warnings to standard output unless told otherwise (a
// busy machine makes it warn); where that output carries replies they go to
// standard error instead, with the same look.
inline constexpr std::array<std::string_view, 2> quiet_output_flags = {"-Xlog:disable",
                                                                       "-Xlog:all=warning:stderr:uptime,level,tags"};
// Set by the user for their own programs, they would change what the JVM does here.
inline constexpr std::array<std::string_view, 3> option_variables = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS",
                                                                     "JDK_JAVA_OPTIONS"};

// How long a child may run before it is killed.
inline constexpr std::chrono::milliseconds hour_limit = std::chrono::hours(1);
// A `-version` probe that takes longer is given up, so one hung java on the
// PATH cannot hang the search.
inline constexpr std::chrono::milliseconds probe_limit = std::chrono::seconds(60);

// This process's environment without `option_variables` and the secrets.
platform::Environment child_environment();

// "exit code: {n}", or "signal {n} ({NAME})" for a child a signal ended.
std::string status_text(const platform::ExitStatus& status);

// Runs the command with both streams into `log`, stdin from /dev/null, and
// waits, asking every 50 ms. "Cannot start {name}: {error}", "{name} failed
// ({status})", "{name} took over an hour and was stopped" ({name}: the
// program's file name).
base::Result<void> run_logged(platform::Command command, const platform::FileDescriptor& log,
                              std::chrono::milliseconds limit = hour_limit);

struct Jdk {
    std::filesystem::path javac;  // filled in even when the search did not need it
    std::filesystem::path java;

    // The folder two levels above `java`; empty when there is none.
    std::filesystem::path home() const;
    // java with the JVM flags, then `args`; in `folder` when one is given.
    base::Result<void> run_java(const std::vector<std::string>& args, const std::optional<std::filesystem::path>& folder,
                                const platform::FileDescriptor& log,
                                std::chrono::milliseconds limit = hour_limit) const;
    // javac with the JVM flags as -J arguments, "--release" {release},
    // "-proc:none", then `args`.
    base::Result<void> run_javac(std::int64_t release, const std::vector<std::string>& args,
                                 const platform::FileDescriptor& log,
                                 std::chrono::milliseconds limit = hour_limit) const;
};

// Where the search looks besides the caller's extra homes.
struct Places {
    std::optional<std::string> java_home;
    std::optional<std::string> path;
    // Installed-JDK folders, one JDK per entry, in order.
    std::vector<std::filesystem::path> installed_roots;
    std::chrono::milliseconds probe_limit = java::probe_limit;
    // Where the version each java and javac reported is kept with the
    // program's stamp, so that one unchanged since is not started again.
    std::optional<std::filesystem::path> probe_stamps;

    // JAVA_HOME, PATH and `installed_jdk_roots()` of this process.
    static Places from_environment();
};

// The platform's JDK folders, then those under $HOME. TORVANE_JAVA_SEARCH_ROOTS
// (folders between white space) replaces them all, so a test sees only its own.
std::vector<std::filesystem::path> installed_jdk_roots();

// A Java whose java and javac both report `major` or newer: JAVA_HOME, the
// PATH, the extra homes ("Minecraft's Java"), then installed JDKs (those
// naming the major first). The failure names every candidate's trouble.
base::Result<Jdk> find(std::int64_t major, const std::vector<std::filesystem::path>& extra_homes,
                       const Places& places = Places::from_environment());
// The same search where only java must exist and pass.
base::Result<Jdk> find_runtime(std::int64_t major, const std::vector<std::filesystem::path>& extra_homes,
                               const Places& places = Places::from_environment());
// `Places::from_environment` keeping its probes' answers in the version's work folder.
Places places_for_version(const std::filesystem::path& root);

// The major of a `-version` word: "1.8.0_392" gives 8, "21.0.2" 21, "25-ea"
// 25; what cannot be read gives 0.
std::uint32_t read_major(std::string_view word);

// The Java homes of a runtime folder laid out like the official launcher's:
// <component>/<platform>/<component>, or its jre.bundle/Contents/Home, kept
// when bin/java is a file; sorted by path, never failing.
std::vector<std::filesystem::path> runtime_java_homes(const std::filesystem::path& runtime_folder);

}  // namespace torvane_prepare::java
