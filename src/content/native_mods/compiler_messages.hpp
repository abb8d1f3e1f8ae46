// Cargo's JSON messages while the game compiles: a readable copy in the
// build log, the first errors for the failure report, and the mods whose
// patched-in code the errors lie in.
#pragma once

#include <filesystem>
#include <span>

#include "native_mods/span_trace.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/descriptor.hpp"

namespace native_mods {

// Reads `out` (cargo's standard output) to its end. The stage file
// <workspace>/.torvane-mixins-stage.json is used only with schema 6.
CompilerReport read_compiler_messages(const std::filesystem::path& workspace, const std::filesystem::path& unpatched,
                                      std::span<const ModLabel> mods, platform::FileDescriptor out, int log_fd);
// The reader for the logged runner, over the same inputs.
MessageReader compiler_message_reader(std::filesystem::path workspace, std::filesystem::path unpatched,
                                      std::vector<ModLabel> mods, int log_fd);

}  // namespace native_mods
