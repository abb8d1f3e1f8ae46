// The `native-build` command's service: which version a build starts from,
// which mods it builds (a folder, or the instance's bundles switched on),
// and the build itself, into the instance or exported as a server.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
    // What no installed version to start from says (the window's own words).
    std::optional<std::string> no_base;
    // The window's start: a refusal before the build is written to build.log.
    bool log_refusal = false;
    // The instance's pin, else the settings' choice, counts only when installed.
    bool installed_choice_only = false;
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

}  // namespace native_build
