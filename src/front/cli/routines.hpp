#pragma once
// Small steps several command handlers share; each gives a value or the one
// sentence the player sees.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/error.hpp"
#include "json/value.hpp"
#include "run_context/folders.hpp"
#include "settings_service/settings_service.hpp"

namespace cli {

using settings_service::parse_on_off;

// The folder of the named instance, else of the selected one (the default
// instance on a fresh installation).
base::Result<std::filesystem::path> instance_folder_for(const run_context::Folders& folders,
                                                            std::optional<std::string_view> name);

// The name while that version's client resources are prepared, else none.
std::optional<std::string> prepared_version_or_none(const run_context::Folders& folders,
                                                    std::optional<std::string_view> name);

// Whether an element is an object whose `name` is a string equal to `name`, byte for byte.
bool has_entry_named(std::span<const json::Value> list, std::string_view name);

// The search for other launchers' instances is the import's; the command
// line only decides where it looks.
template <class Found>
struct LauncherSearch {
    std::function<std::vector<Found>(const std::filesystem::path& folder)> in_folder;
    std::function<std::vector<Found>(const run_context::UserBaseDirs& dirs)> in_default_places;
};

// In the given folder only ("{path} isn't a folder." when it is none), else
// in every known launcher's places under the user's folders ("No home folder.").
template <class Found>
base::Result<std::vector<Found>> scan_other_launchers(const std::optional<std::filesystem::path>& folder,
                                                          const LauncherSearch<Found>& search) {
    if (folder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*folder, ec))
            return base::fail(fmt::format("{} isn't a folder.", base::display(*folder)));
        return search.in_folder(*folder);
    }
    auto dirs = run_context::user_base_dirs();
    if (!dirs) return base::fail("No home folder.");
    return search.in_default_places(*dirs);
}

}  // namespace cli
