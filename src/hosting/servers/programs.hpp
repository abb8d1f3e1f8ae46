// The server runtime's folders and how a game build's server programs and
// prepared game files are set up in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace servers {

// game-files/torvane-client/{name} in the runtime.
std::filesystem::path game_files_dir(const std::filesystem::path& runtime, std::string_view name);
// The tag of the release `current` leads to; none before any setup.
std::optional<std::string> installed_server_runtime(const std::filesystem::path& launcher_home);
// Sets up the build's programs when none are (an existing `current` stays),
// then copies its prepared game files in afresh; one setup at a time.
base::Result<void> ensure_server_programs(const run_context::Folders& folders, std::string_view tag);
base::Result<void> check_version_server_program(const run_context::Folders& folders, std::string_view tag);
base::Result<void> install_server_programs(const std::filesystem::path& runtime, const std::filesystem::path& build,
                                               std::string_view tag, const std::string& minecraft);
// A link at `link` leading to `target`, swapped in whole over what was there.
base::Result<void> point_junction(const std::filesystem::path& link, const std::filesystem::path& target);
// Folders and files; links inside are skipped.
base::Result<void> copy_folder_tree(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace servers
