// One native build run: the mods of a folder staged and checked, the game
// and mixins revisions chosen, and, unless that exact build is installed,
// the game's source fetched, patched, compiled with the pinned toolchain and
// installed as a new version. A failure that can be pinned on mods names
// them, so the caller can try again without them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "http_agent/http_agent.hpp"
#include "native_mods/attempts.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/left_out.hpp"
#include "native_mods/revisions.hpp"
#include "run_context/folders.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_build {

struct BuildRequest {
    std::string base;  // the installed version the build starts from
    std::filesystem::path mods_folder;
    bool allow_version_mismatch = false;
    bool on_base = false;  // build on the base's game revision whatever the mods pin
    shared_enums::Profile profile = shared_enums::Profile::Performance;
    bool server = false;
    bool isolate = true;  // a failure blamed on mods is a retry without them
    std::vector<native_mods::LeftOut> left_out;
};

struct BuildOutcome {
    std::string tag;
    std::vector<native_mods::LeftOut> left_out;
    native_mods::BuildPlan plan;
    std::uint64_t seconds = 0;
    shared_enums::Profile profile = shared_enums::Profile::Performance;
    std::filesystem::path folder;  // the installed build
};

struct BuildContext {
    const run_context::Folders& folders;
    http_agent::Session& session;
    const http_agent::WebSettings& web;
    native_mods::Repositories repositories{};
    native_mods::ProgressSink sink;
};

using RunResult = native_mods::RunResult<BuildOutcome>;

// The caller holds the native build lock and has emptied build.log.
RunResult run_native_build(const BuildRequest& request, const BuildContext& context);

}  // namespace native_build
