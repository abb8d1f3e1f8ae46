#include "platform/folder_lists.hpp"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Calls `each` with every entry the listing delivers; a failure in the middle ends it.
template <class F>
void for_each_entry(fs::directory_iterator listing, F&& each) {
    std::error_code error;
    for (fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) return;
        each(*listing);
    }
}

bool is_folder(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_directory(error) && !error;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::vector<fs::path> list_dir_entries(fs::directory_iterator listing) {
    std::vector<fs::path> paths;
    for_each_entry(std::move(listing), [&](const fs::directory_entry& entry) { paths.push_back(entry.path()); });
    return paths;
}

std::vector<fs::path> subfolder_paths(fs::directory_iterator listing) {
    std::vector<fs::path> paths;
    for_each_entry(std::move(listing), [&](const fs::directory_entry& entry) {
        if (is_folder(entry)) paths.push_back(entry.path());
    });
    return paths;
}

std::vector<fs::directory_entry> visible_subfolders(fs::directory_iterator listing) {
    std::vector<fs::directory_entry> folders;
    for_each_entry(std::move(listing), [&](const fs::directory_entry& entry) {
        if (!is_folder(entry)) return;
        // Only the leading byte is looked at, so invalid text needs no replacing.
        if (entry.path().filename().native().starts_with('.')) return;
        folders.push_back(entry);
    });
    return folders;
}

std::optional<std::vector<std::string_view>> path_normal_components(std::string_view name) {
    std::vector<std::string_view> parts;
    if (name.empty()) return parts;
    // A root, or a share's "\\server" (any leading separator).
    if (is_separator(name.front())) return std::nullopt;
    // A drive prefix: a letter and a colon ("C:evil" as well as "C:\evil").
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return std::nullopt;
    bool first = true;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = at;
        while (end < name.size() && !is_separator(name[end])) ++end;
        const auto part = name.substr(at, end - at);
        if (part == "..") return std::nullopt;
        if (part == ".") {
            if (first) return std::nullopt;
        } else if (!part.empty()) {
            parts.push_back(part);
        }
        first = false;
        at = end + 1;
    }
    return parts;
}

}  // namespace platform
