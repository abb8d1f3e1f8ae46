// The commands of a native build's cargo runs and of the mixins tool, built
// over the toolchain's tool command.
#pragma once

#include <filesystem>
#include <string_view>

#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

// cargo {subcommand} for the workspace: its own .cargo/config.toml given
// with --config when it has one, its injections file in
// TORVANE_MOD_API_INJECTIONS (and never an inherited value) when it has one.
// Cargo runs below normal priority.
platform::Command cargo_with_injections_command(const std::filesystem::path& build_root,
                                                const InstalledToolchain& toolchain,
                                                const std::filesystem::path& workspace, std::string_view subcommand);
// The compile: JSON messages on standard output, the progress bar on
// standard error although it is a pipe.
platform::Command cargo_build_command(const std::filesystem::path& build_root, const InstalledToolchain& toolchain,
                                      const std::filesystem::path& workspace, bool no_default_features,
                                      const std::filesystem::path& target_dir, shared_enums::Profile profile,
                                      std::string_view package);
platform::Command mixins_apply_command(const std::filesystem::path& build_root, const InstalledToolchain& toolchain,
                                       const std::filesystem::path& tool, const std::filesystem::path& workspace,
                                       const std::filesystem::path& mods, const std::filesystem::path& out);

}  // namespace native_mods
