// Small routines over folder trees that several parts of the launcher share.
// None of them follows a link.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace game_builds {

// Copies `source` into `destination` (made with its parents), skipping the
// folder `skip` with everything in it. Files keep their permission bits; a
// link is copied as the file it names (a link to a folder or to nothing fails
// as a file copy). The first failure ends the copy and leaves what was copied
// so far.
base::Result<void> copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& destination,
                                          const std::optional<std::filesystem::path>& skip = std::nullopt);

// Every file and link under `base`/`folder`, as paths relative to `base`
// beginning with `folder`; nothing for a folder that cannot be listed.
std::vector<std::filesystem::path> list_files_recursive(const std::filesystem::path& base,
                                                        const std::filesystem::path& folder);

// The sub-folders of a folder of native source packages, sorted; a link among
// them, or the folder itself being a link or no folder, is refused.
base::Result<std::vector<std::filesystem::path>> list_native_source_dirs(const std::filesystem::path& folder);
std::string undeclared_sibling_message(const std::filesystem::path& path, std::string_view dependency);

}  // namespace game_builds
