// Preparing an installed game build: everything before the preparation runs
// (the pinned Minecraft found or downloaded, a Java found or Mojang's
// downloaded, the pinned server jar fetched and checked, and the choice
// between the built-in preparer and the build's own tool), the sounds copied
// first, and the built-in preparer run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "base/error.hpp"
#include "mojang/mojang.hpp"
#include "preparation/resource_parts.hpp"

namespace preparation {

// The digest of the preparer sources this launcher's built-in preparer
// reproduces; a build whose own sources have it is prepared in-process.
// Computed when the launcher is built, from the sources it carries.
std::string pinned_preparer_digest();

// What the built-in preparer is asked to do.
struct PrepareRequest {
    std::filesystem::path root;
    std::optional<std::filesystem::path> minecraft_dir;
    std::optional<std::filesystem::path> server_jar;  // none once the jars are imported
    std::filesystem::path java_home;
    bool prepare_jars = false;
    bool operator==(const PrepareRequest&) const = default;
};

// The build's own tool as a child program, or the built-in preparer.
using PreparePlan = std::variant<run_context::ChildCommand, PrepareRequest>;

struct Preparation {
    PreparePlan plan;
    std::filesystem::path minecraft;  // the folder the sounds and the plan read
};

// The executables a build may bring.
inline constexpr std::string_view build_preparer = "torvane-prepare";
// Tried in this order; the first that starts is used.
inline constexpr std::string_view python_programs[] = {"python3", "py", "python"};

// JAVA_HOME set to the home and its bin folder put first on PATH (PATH is left
// as inherited when that folder cannot be one entry of it).
void use_java_home(run_context::ChildCommand& command, const std::filesystem::path& java_home);

// Runs on the caller's thread; `progress` gets one line per step. Minecraft's
// files and a Java runtime downloaded from Mojang come through `fetch`.
base::Result<Preparation> prepare_game_version(const run_context::Folders& folders, std::string_view tag,
                                                   const std::filesystem::path& minecraft, bool own_download,
                                                   const mojang::Fetch& fetch,
                                                   const Lines& progress);

// Copies the sounds with the built-in preparer, or with the build's own tool
// when it is another preparer that knows how; every trouble is a line
// "No sound (the game will be silent): {error}", never a failure.
void prepare_version_sounds(const run_context::Folders& folders, std::string_view tag,
                            const std::filesystem::path& minecraft, const Lines& progress);

// The built-in preparer; its log lines reach `progress`.
base::Result<void> run_prepare_resources(const PrepareRequest& request, const Lines& progress);

}  // namespace preparation
