// Moving the three data roots to one new folder: the command-line step, the
// move itself, the rewrite of stored folder paths and the notices of the
// relaunched launcher. Included by relocation.hpp.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "data_location/data_location.hpp"
#include "json/value.hpp"
#include "run_context/folders.hpp"

namespace relocation {

// Where the lines of a copy or a move go (standard error when `lines` is
// empty), and a step run after each file's content is copied and flushed,
// before the digests, so a test can play a concurrent writer.
using LineSink = std::function<void(std::string_view)>;
using AfterCopy = std::function<void(const std::filesystem::path& source, const std::filesystem::path& target)>;
struct Observer {
    LineSink lines;
    AfterCopy after_copy;
    void say(std::string_view line) const;
};

struct MoveOptions {
    // How long the move waits for other launchers to release migration.lock.
    std::chrono::milliseconds lock_wait{10'000};
    std::chrono::milliseconds lock_retry{100};
    // The relaunch after "--restart"; empty: the running program.
    std::filesystem::path relaunch;
    Observer observer;
    // The run's data-root overrides and location.json, as its start read them
    // (the command line's move takes its folders'); none: the environment's
    // as it is when the move starts.
    std::optional<data_location::State::Source> source = std::nullopt;
};

// "--relocate-data DEST [--restart]" as the first arguments: the move's exit
// code; none for any other command line.
// `folders` are the run's data roots, before this process takes its shared lock.
std::optional<int> relocate_data_from_command_line(std::span<const std::string_view> args,
                                                   const run_context::Folders& folders,
                                                   const MoveOptions& options = {});

base::Result<data_location::Roots> move_data_roots(const data_location::Roots& given, const std::filesystem::path& destination,
                                        const MoveOptions& options = {});

// launcher and game under `folder`; the build root beside them, or at the same
// place inside the new launcher root when it lay inside the old one.
data_location::Roots destination_roots(const data_location::Roots& roots, const std::filesystem::path& folder);

struct MovePlan {
    data_location::Roots source;  // validated
    data_location::Roots given;   // as the folder services named them
    data_location::Roots staged;
    data_location::Roots fresh;   // the new roots
    std::filesystem::path staging;
    std::filesystem::path destination;
    std::filesystem::path location;  // location.json as location_file_path gave it
    Observer observer;
};
base::Result<data_location::Roots> run_data_move(const MovePlan& plan);

// settings.json, servers.json and instances.json in the staged launcher root.
base::Result<void> rewrite_moved_paths(const data_location::Roots& staged, const data_location::Roots& given, const data_location::Roots& fresh);
void rewrite_path_value(json::Value& value, const data_location::Roots& given, const data_location::Roots& fresh);

// The variable's value (invalid UTF-8 replaced); none when unset or empty.
std::optional<std::string> environment_text(const char* name);
// The notices the relaunched launcher shows on its Settings page, in the
// interface language; a run without a data location has no problem text.
std::optional<std::string> relocation_notice();
std::optional<std::string> data_problem_notice(const data_location::State* location);

}  // namespace relocation
