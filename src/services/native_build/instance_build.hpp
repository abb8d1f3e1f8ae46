// The `native-build` command's service: which version a build starts from,
// which mods it builds (a folder, or the instance's bundles switched on),
// and the build itself, into the instance or exported as a server.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/revisions.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_build {

struct NativeBuildAsk {
    std::optional<std::filesystem::path> folder;
    std::optional<std::filesystem::path> server_output;
    std::optional<std::string> instance;
    std::optional<std::string> version;
    bool update = false;
    bool allow_version_mismatch = false;
    bool ignore_pins = false;
    shared_enums::Profile profile = shared_enums::Profile::Performance;
};

struct NativeBuildDone {
    std::string tag;                      // the instance's new version
    std::optional<std::filesystem::path> engine;  // the exported server's program
    std::string instance;                         // the name of the instance built for
};

struct NativeBuildServices {
    const run_context::Folders& folders;
    std::shared_ptr<http_agent::Session> session;
    native_mods::ProgressSink sink;
    native_mods::Repositories repositories{};
    // The computer's architecture, which decides whether an ARM64 game may be chosen.
    std::optional<std::string> host = run_context::host_architecture();
};

base::Result<NativeBuildDone> build_natively(const NativeBuildAsk& ask, const NativeBuildServices& services);

// The mods an instance's next build compiles (id and version, in listing
// order), read from its bundles that are switched on without unpacking them,
// or why there are none.
base::Result<std::vector<std::pair<std::string, std::string>>> native_build_plan(
    const std::filesystem::path& instance_folder);

// The window's start of a build, decided before any build runs: build.log
// begun afresh, the selected instance, the base version, the plan and the
// profile; or why no build starts, that reason also build.log's line.
struct WindowBuildStart {
    std::optional<std::string> refusal;
    // Why build.log could not be begun or written; a build still starts.
    std::optional<std::string> log_error;
    std::string instance;  // the selected instance's id
    std::string base;
    shared_enums::Profile profile = shared_enums::Profile::Performance;
};
// `base_request`: the version "Rebuild on" asked for; `no_base`: what a
// start without an installed version to build on says.
WindowBuildStart start_window_build(const run_context::Folders& folders,
                                    const std::optional<std::string>& base_request, const std::string& no_base);

}  // namespace native_build
