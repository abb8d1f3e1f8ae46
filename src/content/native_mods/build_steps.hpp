// The steps of a native build run that start a program or decide between
// builds: the mods' sources copied in, the plan against the last build, the
// game's crates fetched and resolved, the mixins tool built once per
// revision and run, and a failed compile turned into its result.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "native_mods/attempts.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/builds.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/step_runner.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"

namespace native_mods {

// A copy of the mod's folder at `destination` without its crate's cargo
// output; a link anywhere fails.
base::Result<void> copy_mod_sources(const NativeModInput& mod, const std::filesystem::path& destination);

// Installed: up to date; no record: a first build; else what changed.
BuildPlan plan_build(bool installed, const std::optional<Record>& previous, const Record& next);
// The mods of `next` that `previous` lacks or holds otherwise, in id order,
// then those only `previous` has; views into the records' keys.
std::vector<std::string_view> changed_mod_ids(const Record& previous, const Record& next);

// Runs a cargo command as the named step: its command line and standard
// output into the log, its standard error through the logged runner.
base::Result<void> run_cargo_step(platform::Command command, const std::filesystem::path& build_root, int log_fd,
                                  std::string_view step);
// cargo fetch --locked in the game's source, before a mod's crate is added.
base::Result<void> download_game_crates(platform::Command command, const std::filesystem::path& build_root, int log_fd);
// cargo metadata --offline over the staged source with the mods' crates.
base::Result<void> resolve_trait_mod_crates(platform::Command command, const std::filesystem::path& build_root,
                                            int log_fd);

// <native>/tools/<12 of the revision>, and its program.
std::filesystem::path mixins_tool_root(const std::filesystem::path& build_root, std::string_view revision);
std::filesystem::path mixins_tool_program(const std::filesystem::path& build_root, std::string_view revision);
// The tool built by cargo from its repository at `revision`, once per root:
// a root that holds the program is used as it is (revisions that share
// twelve characters share it); any other root is emptied and built again.
base::Result<std::filesystem::path> install_mixins_tool(const std::filesystem::path& build_root,
                                                        const InstalledToolchain& toolchain, std::string_view revision,
                                                        std::string_view clone_url, int log_fd,
                                                        const ProgressSink& sink);
// Runs the mixins tool's apply command as a logged step.
base::expected<void, StepFailure> apply_mixins_step(platform::Command command, const std::filesystem::path& build_root,
                                                    int log_fd);

// "{text}\n\nSome mods were made for other Torvane versions ({note}{pinned}), which may be why. ..."
std::string with_version_note(std::string_view text, const std::optional<std::string>& note,
                              std::span<const std::string> pinned_by);
// A failed compile: its text (cargo's lock refusal explained, the version
// note after it) and, when mods may be left out, the mods its errors were
// traced to. No mod blamed: `left_out` is empty.
Retry compile_failure_result(const StepFailure& failure, const std::optional<std::string>& note, std::span<const std::string> pinned_by,
                             std::span<const NativeModInput> mods, bool isolate);

}  // namespace native_mods
