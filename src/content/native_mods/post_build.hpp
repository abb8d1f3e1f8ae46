// The mods' post-build programs: listed by the workspace's
// native-post-build.json, built with cargo beside the game, then run against
// the installed version before it is marked installed.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "base/error.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/builds.hpp"
#include "native_mods/toolchain.hpp"
#include "platform/process.hpp"
#include "shared_enums/shared_enums.hpp"

namespace native_mods {

// The list in file order; none without the file. A bad mod id, or a package
// or bin that is no cargo target name (they become paths), rejects the file.
base::Result<std::vector<PostBuild>> read_native_post_build(const std::filesystem::path& workspace);

// The program's command: its args, the version folder to work in, below
// normal priority, the launcher's environment without its secrets and the
// TORVANE_NATIVE_* folders, its data and cache folders created first.
base::Result<platform::Command> native_game_env(const std::filesystem::path& program, const PostBuild& step,
                                                const std::filesystem::path& version,
                                                const std::filesystem::path& cache_root,
                                                const std::filesystem::path& workspace);

struct PostBuildProgram {
    PostBuild step;
    std::filesystem::path program;  // its staged copy
};

struct PostBuildContext {
    std::filesystem::path build_root;
    const InstalledToolchain* toolchain = nullptr;
    std::filesystem::path workspace;
    std::filesystem::path target_dir;
    shared_enums::Profile profile = shared_enums::Profile::Performance;
    int log_fd = -1;  // build.log, open for appending
    ProgressSink sink;
};
// Builds each listed program with cargo in the workspace and stages it as
// <native>/programs/post-build/<i>/<bin>; the staging folder starts empty.
base::Result<std::vector<PostBuildProgram>> build_post_build_programs(const PostBuildContext& context);
// Runs the staged programs in order against the version folder; the first
// that cannot start or fails ends it with the runner's text.
base::Result<void> run_post_build_steps(const PostBuildContext& context, std::span<const PostBuildProgram> programs,
                                        const std::filesystem::path& version);

}  // namespace native_mods
