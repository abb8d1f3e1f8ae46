/*
 * Takes the mods' post-build programs from a JSON list to finished runs. The list is read and
 * checked in full, then each entry is built by cargo and copied to a staging folder of its own,
 * and those copies are later run against the version folder with an environment made for their
 * mod. Building and running share one step function, which puts the command line and its output in
 * the same log. The first failure ends either stage, so building has to succeed before the caller
 * has programs to run.
 */
#include "native_mods/post_build.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "native_mods/cargo_commands.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"
#include "torvane-mods/index.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// Cargo's target names; anything else could lead a path out of its folder.
bool is_target_name(std::string_view name) {
    // The empty name needs its own test, since all_of is true for an empty range. A dot or a slash
    // is refused, so "../x" fails at its first character.
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// JSON quoting escapes control characters and quotes, so a rejected name stays on one line of the
// message.
std::string json_quoted(std::string_view text) { return json::to_string(std::string(text)); }

// A folder that already exists is no error, so several steps of one mod can ask for the same
// folder.
base::Result<void> make_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(fmt::format("{}: {}", base::display(folder), base::system_text(ec.value())));
    return {};
}

// Both the word after --profile and the folder under the target directory where cargo puts the
// result, so the two uses must agree. Every profile but Release builds as "fast".
std::string_view profile_value(shared_enums::Profile profile) {
    return profile == shared_enums::Profile::Release ? "release" : "fast";
}

// The command line is logged before the start, so it is there even when the program can't be
// started.
base::Result<void> run_step(platform::Command command, const PostBuildContext& context, std::string_view label) {
    (void)platform::write_all(context.log_fd, fmt::format("$ {}\n", quoted_command_line(command.argv)));
    command.out = platform::Stdio::File;
    command.out_file = context.log_fd;
    auto ran = run_logged_process(std::move(command), context.log_fd, label, build_log_path(context.build_root));
    if (ran) return {};
    // Only a program that never started gets the Smart App Control explanation; one that ran and
    // failed keeps the runner's message as it is.
    if (!ran.error().started)
        return base::fail(explain_smart_app_control(fmt::format("Could not start {}: {}", label, ran.error().message)));
    return base::fail(std::move(ran.error().message));
}

}  // namespace

base::Result<std::vector<PostBuild>> read_native_post_build(const fs::path& workspace) {
    const auto path = workspace / "native-post-build.json";
    std::error_code ec;
    // Looks at the entry itself without following a link: a dangling link is not taken for a
    // missing list but goes on to the read, which fails with an error.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return std::vector<PostBuild>{};
    // The platform's message already leads with the path.
    auto text = platform::read_text(path);
    if (!text) return base::unexpected(std::move(text).error());
    auto steps = json::decode_text<std::vector<PostBuild>>(*text);
    if (!steps) return base::unexpected(json::to_error(steps.error(), "{}: {}", base::display(path)));
    // Every entry is checked before any is used, because the ids and names become parts of paths;
    // one bad entry rejects the whole list.
    for (const auto& step : *steps) {
        if (!torvane_mods::is_valid_mod_id(step.mod))
            return base::fail(fmt::format("{}: invalid mod id {}", base::display(path), step.mod));
        if (!is_target_name(step.package))
            return base::fail(fmt::format("{}: invalid package name {}", base::display(path), json_quoted(step.package)));
        if (!is_target_name(step.bin))
            return base::fail(fmt::format("{}: invalid bin name {}", base::display(path), json_quoted(step.bin)));
    }
    return std::move(*steps);
}

base::Result<platform::Command> native_game_env(const fs::path& program, const PostBuild& step, const fs::path& version,
                                                const fs::path& cache_root, const fs::path& workspace) {
    // Data lies inside the version folder and belongs to that version, while the cache lies under
    // the caller's cache root.
    const auto data = version / "native-data" / step.mod;
    const auto cache = cache_root / step.mod;
    TORVANE_TRY(make_folder(data));
    TORVANE_TRY(make_folder(cache));
    platform::Command command;
    command.argv = {program.string()};
    command.argv.insert(command.argv.end(), step.args.begin(), step.args.end());
    command.folder = version;
    command.below_normal_priority = true;
    // The launcher's secrets (a GitHub token) never reach a mod's programs.
    command.environment = platform::inherited_environment();
    // Set after the inherited variables, so these values replace any of the same name.
    command.environment["TORVANE_NATIVE_MOD"] = step.mod;
    command.environment["TORVANE_NATIVE_VERSION_DIR"] = version.string();
    command.environment["TORVANE_NATIVE_DATA_DIR"] = data.string();
    command.environment["TORVANE_NATIVE_CACHE_DIR"] = cache.string();
    // The bundle's data stays in the workspace; unlike the two folders above, this one is not
    // created here.
    command.environment["TORVANE_NATIVE_BUNDLE_DATA_DIR"] = (workspace / "native-data" / step.mod).string();
    return command;
}

base::Result<std::vector<PostBuildProgram>> build_post_build_programs(const PostBuildContext& context) {
    TORVANE_TRY_ASSIGN(auto steps, read_native_post_build(context.workspace));
    const auto staging = context.build_root / "native" / "programs" / "post-build";
    std::error_code ignored;
    // An error is ignored here, and the copy below overwrites a program left from an earlier
    // build.
    fs::remove_all(staging, ignored);
    std::vector<PostBuildProgram> programs;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto& step = steps[i];
        if (context.sink) context.sink(BuildProgress{BuildProgress::BuildingPostBuild{step.mod}});
        auto command = cargo_with_injections_command(context.build_root, *context.toolchain, context.workspace, "build");
        // Fixes where cargo writes, which is where the copy step below looks for the program.
        command.environment["CARGO_TARGET_DIR"] = context.target_dir.string();
        for (std::string_view word : {std::string_view("--locked"), std::string_view("--profile"),
                                      profile_value(context.profile), std::string_view("-p"),
                                      std::string_view(step.package), std::string_view("--bin"), std::string_view(step.bin)})
            command.argv.emplace_back(word);
        // Dev still builds the "fast" profile; this override only turns off optimization for the
        // torvane-client package.
        if (context.profile == shared_enums::Profile::Dev) {
            command.argv.emplace_back("--config");
            command.argv.emplace_back("profile.fast.package.torvane-client.opt-level=0");
        }
        const auto label = fmt::format("Building {}'s post-build step", step.mod);
        TORVANE_TRY(run_step(std::move(command), context, label));
        // The index keeps equal names apart: steps 0 and 1 that both build "pack" are staged under
        // 0 and 1. Copying inside the loop matters too, as a later build could replace the program
        // in the shared target folder.
        const auto built = context.target_dir / profile_value(context.profile) / (step.bin + std::string(exe_suffix));
        const auto staged = staging / std::to_string(i) / (step.bin + std::string(exe_suffix));
        TORVANE_TRY(make_folder(staged.parent_path()));
        std::error_code ec;
        fs::copy_file(built, staged, fs::copy_options::overwrite_existing, ec);
        if (ec) return base::fail(fmt::format("{}: {}", base::display(built), base::system_text(ec.value())));
        // The step is moved out last, after the label and both paths have used it.
        programs.push_back({std::move(step), staged});
    }
    return programs;
}

base::Result<void> run_post_build_steps(const PostBuildContext& context, std::span<const PostBuildProgram> programs,
                                        const fs::path& version) {
    // The cache root hangs off the build root and not the version, so a mod finds its cache again
    // when another version is built under the same root.
    const auto cache_root = context.build_root / "native" / "cache";
    for (const auto& program : programs) {
        if (context.sink) context.sink(BuildProgress{BuildProgress::RunningPostBuild{program.step.mod}});
        TORVANE_TRY_ASSIGN(auto command,
                           native_game_env(program.program, program.step, version, cache_root, context.workspace));
        TORVANE_TRY(run_step(std::move(command), context, fmt::format("{}'s post-build step", program.step.mod)));
    }
    return {};
}

}  // namespace native_mods
