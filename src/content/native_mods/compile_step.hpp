// The game's compile as a build step: cargo's output goes into build.log,
// its JSON messages through the compiler message reader, and its status
// lines and progress bar become "Compiling" steps on the build's sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/span_trace.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/process.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

// Crates compiled so far, the one being compiled and, once cargo's bar has
// shown it, how many there are.
struct CompileProgress {
    std::uint64_t done = 0;
    std::string name;
    std::optional<std::uint64_t> total;

    // Reads one standard-error line of cargo's and, after each of its events,
    // sends a `Compiling` step once a crate has been named.
    void take(std::string_view line, shared_enums::Profile profile, const ProgressSink& sink);
};

struct CompileStep {
    std::filesystem::path workspace;  // the patched workspace cargo builds
    std::filesystem::path unpatched;  // the game's source as downloaded
    std::vector<ModLabel> mods;       // the build's native mods, for the errors' culprits
    shared_enums::Profile profile = shared_enums::Profile::Performance;
    int log_fd = -1;  // build.log, open for appending
    std::filesystem::path log_path;
};

// Runs `command` (the cargo build command) as the "Compiling the game" step.
base::expected<void, StepFailure> compile_game_step(platform::Command command, const CompileStep& step,
                                                    const ProgressSink& sink);

}  // namespace native_mods
