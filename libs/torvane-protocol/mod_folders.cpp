/*
 * Lists the direct sub-folders a mod search may enter, by one non-recursive pass and a name
 * filter. `find_native_mod_folders` goes deeper by calling it again for each folder and sorts the
 * result, because directory order is unspecified.
 */
#include "torvane-protocol/mod_folders.hpp"

#include <system_error>

#include "base/text.hpp"
#include "platform/entries.hpp"

namespace torvane_protocol {
namespace fs = std::filesystem;

bool searchable_folder_name(const fs::path& name) {
    const std::string text = base::lossy_text(name.native());
    return !text.starts_with('.') && text != "node_modules" && text != "target";
}

base::Result<std::vector<fs::path>> mod_search_subfolders(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    std::vector<fs::path> out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code status_ec;
        // symlink_status: a link to a folder is not a folder here.
        const auto status = it->symlink_status(status_ec);
        if (status_ec || !fs::is_directory(status)) continue;
        // Only the last path component is judged: `.cache/a` passes as `a`.
        if (searchable_folder_name(it->path().filename())) out.push_back(it->path());
    }
    return out;
}

}  // namespace torvane_protocol
