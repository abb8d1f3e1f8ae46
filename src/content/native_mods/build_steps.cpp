/*
 * Carries out the single steps of a native build. Programs run through the logged runner, with
 * their command line and standard output sent to the same log, and a program that never started is
 * reported differently from one that ran and failed. The plan compares two records to say what
 * changed, without building anything. A failed compile is turned into a text for the player and,
 * if allowed, a list of mods to leave out.
 */
#include "native_mods/build_steps.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "native_mods/crate_download.hpp"
#include "native_mods/isolate.hpp"
#include "native_mods/native_crates.hpp"
#include "native_mods/revisions.hpp"
#include "native_mods/source_listing.hpp"
#include "native_mods/tool_command.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"

namespace native_mods {
namespace fs = std::filesystem;

namespace {


std::string short_revision(std::string_view revision) { return std::string(revision.substr(0, 7)); }

// A program that did not start has a message that does not name the step, so the step is added
// here. The message of one that ran is passed on unchanged.
base::Result<void> fail_step(const StepFailure& failure, std::string_view step) {
    if (!failure.started)
        return base::fail(explain_smart_app_control(fmt::format("Could not start {}: {}", step, failure.message)));
    return base::fail(failure.message);
}

}  // namespace

base::Result<void> copy_mod_sources(const NativeModInput& mod, const fs::path& destination) {
    std::error_code ec;
    const auto root = fs::canonical(mod.folder, ec);
    if (ec) return base::fail(base::file_error(mod.folder, ec.value()));
    // The full list is made before the first copy, so a listing that fails leaves the destination
    // untouched.
    TORVANE_TRY_ASSIGN(auto files, list_source_files(root, mod.crate_dir));
    for (const auto& file : files) {
        const auto to = destination / fs::path(file.rel);
        fs::create_directories(to.parent_path(), ec);
        if (ec) return base::fail(base::file_error(to.parent_path(), ec.value()));
        // Files of the same name are replaced, but others already at the destination stay: it has
        // to start empty to be an exact copy.
        fs::copy_file(file.abs, to, fs::copy_options::overwrite_existing, ec);
        if (ec) return base::fail(base::file_error(file.abs, ec.value()));
    }
    // The loop creates folders only for files, so a mod with no files listed would otherwise have
    // no folder at all.
    fs::create_directories(destination, ec);
    if (ec) return base::fail(base::file_error(destination, ec.value()));
    return {};
}

// Example: with a:1, b:2, c:3 before and a:1, b:5, d:4 now, the result is b, d, c. The views are
// valid only while both records live and their maps keep those keys.
std::vector<std::string_view> changed_mod_ids(const Record& previous, const Record& next) {
    std::vector<std::string_view> ids;
    for (const auto& [id, digest] : next.mods) {
        const auto old = previous.mods.find(id);
        if (old == previous.mods.end() || old->second != digest) ids.push_back(id);
    }
    for (const auto& [id, digest] : previous.mods)
        if (!next.mods.contains(id)) ids.push_back(id);
    return ids;
}

// The order of the tests matters: an installed version needs no build even when its record is
// missing, and without a record there is nothing to compare.
BuildPlan plan_build(bool installed, const std::optional<Record>& previous, const Record& next) {
    if (installed) return {BuildPlan::UpToDate{}};
    if (!previous) return {BuildPlan::FirstBuild{}};
    std::vector<std::string> changes;
    if (previous->torvane != next.torvane)
        changes.push_back(fmt::format("Torvane commit {} to {}", short_revision(previous->torvane),
                                      short_revision(next.torvane)));
    if (previous->mods != next.mods) {
        changes.push_back(fmt::format("mods {}", fmt::join(changed_mod_ids(*previous, next), ", ")));
    }
    if (previous->mixins != next.mixins) changes.emplace_back("torvane-mixins");
    // Nothing compared here differs, yet the version is not installed, so the reason lies in
    // something else. The list is thus never empty, and the plan's text always names a cause.
    if (changes.empty()) changes.emplace_back("the build settings");
    return {BuildPlan::Incremental{std::move(changes)}};
}

// The result of writing the command line is ignored, so a log that cannot take it does not stop
// the step. The command is moved into the runner, which is why it is quoted for the log first.
base::Result<void> run_cargo_step(platform::Command command, const fs::path& build_root, int log_fd,
                                  std::string_view step) {
    (void)platform::write_all(log_fd, fmt::format("$ {}\n", quoted_command_line(command.argv)));
    command.out = platform::Stdio::File;
    command.out_file = log_fd;
    auto ran = run_logged_process(std::move(command), log_fd, step, build_log_path(build_root));
    if (ran) return {};
    return fail_step(ran.error(), step);
}

base::Result<void> download_game_crates(platform::Command command, const fs::path& build_root, int log_fd) {
    return run_cargo_step(std::move(command), build_root, log_fd, "Downloading Torvane's crates");
}

base::Result<void> resolve_trait_mod_crates(platform::Command command, const fs::path& build_root, int log_fd) {
    // Its standard output is the metadata itself: only whether cargo could
    // resolve the crates offline matters.
    return run_cargo_step(std::move(command), build_root, log_fd, "Resolving trait mod crates");
}

fs::path mixins_tool_root(const fs::path& build_root, std::string_view revision) {
    return build_root / "native" / "tools" / std::string(revision.substr(0, 12));
}

fs::path mixins_tool_program(const fs::path& build_root, std::string_view revision) {
    return mixins_tool_root(build_root, revision) / "bin" / fmt::format("torvane-mixins{}", exe_suffix);
}

base::Result<fs::path> install_mixins_tool(const fs::path& build_root, const InstalledToolchain& toolchain,
                                           std::string_view revision, std::string_view clone_url, int log_fd,
                                           const ProgressSink& sink) {
    const auto root = mixins_tool_root(build_root, revision);
    const auto program = mixins_tool_program(build_root, revision);
    // The lookups below use symlink_status, so a link in the program's place does not count as the
    // program. Their error needs no test, because a failed lookup is not a regular file either.
    std::error_code ec;
    // The folder's twelve characters name the tool: a program there is used as it is.
    if (fs::is_regular_file(fs::symlink_status(program, ec))) return program;
    // Sent only when a build is really needed, and an empty sink is allowed.
    if (sink) sink(BuildProgress{BuildProgress::BuildingMixinsTool{}});
    // What an interrupted install left goes, so cargo installs afresh.
    fs::remove_all(root, ec);
    // A root that does not exist is no error for remove_all, so this catches only a leftover that
    // could not be deleted.
    if (ec) return base::fail(base::file_error(root, ec.value()));
    auto command = tool_command(build_root, toolchain, toolchain.cargo_path());
    toolchain_config_args(command, toolchain);
    command.below_normal_priority = true;
    for (std::string_view word : {std::string_view("install"), std::string_view("--locked"), std::string_view("--git"),
                                  clone_url, std::string_view("--rev"), revision, std::string_view("--root")})
        command.argv.emplace_back(word);
    // Cargo puts installed programs in the bin folder under its root, which is where
    // mixins_tool_program looks.
    command.argv.push_back(root.string());
    command.argv.emplace_back("torvane-mixins-cli");
    TORVANE_TRY(run_cargo_step(std::move(command), build_root, log_fd, "Building torvane-mixins"));
    // An install that ends well but leaves no program has built no tool.
    if (!fs::is_regular_file(fs::symlink_status(program, ec)))
        return base::fail(fmt::format("Could not read {}: {}", base::display(program), base::system_text(ENOENT)));
    return program;
}

// Returns the failure itself and not just its text, so the caller can still use its other fields,
// such as the culprits. Only the message of a program that did not start is rewritten.
base::expected<void, StepFailure> apply_mixins_step(platform::Command command, const fs::path& build_root, int log_fd) {
    (void)platform::write_all(log_fd, fmt::format("$ {}\n", quoted_command_line(command.argv)));
    command.out = platform::Stdio::File;
    command.out_file = log_fd;
    auto ran = run_logged_process(std::move(command), log_fd, "torvane-mixins", build_log_path(build_root));
    if (!ran && !ran.error().started)
        ran.error().message =
            explain_smart_app_control(fmt::format("Could not start torvane-mixins: {}", ran.error().message));
    return ran;
}

std::string with_version_note(std::string_view text, const std::optional<std::string>& note,
                              std::span<const std::string> pinned_by) {
    if (!note) return std::string(text);
    // The names go inside the note's own brackets: note "N" pinned by a and b reads "(N (pinned by
    // a, b))". Without names only "(N)" is left.
    const auto pinned = pinned_by.empty() ? std::string() : fmt::format(" (pinned by {})", fmt::join(pinned_by, ", "));
    return fmt::format("{}\n\nSome mods were made for other Torvane versions ({}{}), which may be why. Install versions "
                       "made for the same Nightly.",
                       text, *note, pinned);
}

Retry compile_failure_result(const StepFailure& failure, const std::optional<std::string>& note,
                             std::span<const std::string> pinned_by, std::span<const NativeModInput> mods,
                             bool isolate) {
    Retry result;
    // The hint is worked out from the bare message, and the version note is added after it, so the
    // note's words cannot affect how the failure is explained.
    result.text = with_version_note(locked_failure_hint(failure.message), note, pinned_by);
    result.counts = true;
    // Without `isolate` the culprits are not looked at, and the list stays as a new result has it.
    if (isolate) result.left_out = leave_out_blamed_mods(mods, failure.culprits);
    return result;
}

}  // namespace native_mods
