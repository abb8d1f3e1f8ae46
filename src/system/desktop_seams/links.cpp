/*
 * Hands web links and folders to the desktop by starting xdg-open detached, so an error covers
 * only a failed start, not what the opener does later. The https and made-folder variants add
 * their own check or step, then pass on to the general function.
 */
#include <fmt/format.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/process.hpp"

namespace desktop_seams {

base::Result<void> open_link(std::string_view link) {
    if (!link.starts_with("https://") && !link.starts_with("http://"))
        return base::fail(fmt::format("{} is not a web link", link));
    platform::Command command;
    command.argv = {"xdg-open", std::string(link)};
    command.environment = platform::inherited_environment();
    if (auto started = platform::start_detached(std::move(command)); !started)
        return base::fail(fmt::format("Could not open {}: {}", link, started.error().message()));
    return {};
}

base::Result<void> open_https_link(std::string_view link) {
    // Needed although open_link() checks too, because that check lets http through.
    if (!link.starts_with("https://")) return base::fail(fmt::format("{} is not an https link", link));
    return open_link(link);
}

base::Result<void> open_folder(const std::filesystem::path& folder) {
    if (!folder.is_absolute()) return base::fail(fmt::format("{} is not an absolute path", folder.string()));
    platform::Command command;
    command.argv = {"xdg-open", folder.string()};
    command.environment = platform::inherited_environment();
    if (auto started = platform::start_detached(std::move(command)); !started)
        return base::fail(fmt::format("Could not open {}: {}", folder.string(), started.error().message()));
    return {};
}

base::Result<void> open_made_folder(const std::filesystem::path& folder) {
    // open_folder() repeats this check, but only after the folder is made; without it here a
    // relative path would create folders under the working directory.
    if (!folder.is_absolute()) return base::fail(fmt::format("{} is not an absolute path", folder.string()));
    // A folder that cannot be made (a read-only disk) is still asked for: the file manager says what it finds.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return open_folder(folder);
}

}  // namespace desktop_seams
