// One folder's entries picked by simple rules, and the parts of an archive
// entry's name. An entry that cannot be read is passed over; nothing here
// walks further than the folder it is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The paths of the entries the listing delivers, in listing order.
std::vector<std::filesystem::path> list_dir_entries(std::filesystem::directory_iterator listing);
// The paths of the entries that are folders, links to folders included.
std::vector<std::filesystem::path> subfolder_paths(std::filesystem::directory_iterator listing);
// The folders (links to folders included) whose names do not begin with ".".
// A caller that removes what it gets removes a link as a link, never what it
// points at, and does not walk into it.
std::vector<std::filesystem::directory_entry> visible_subfolders(std::filesystem::directory_iterator listing);

// The parts of a relative name, "/" and "\" both separating, repeated
// separators and "." inside counting for nothing; none when a part is not a
// plain name: a drive or share prefix ("C:", "\\server"), a root, a leading
// "." or any "..". Drive prefixes count on every system: the names come from
// archives made anywhere.
std::optional<std::vector<std::string_view>> path_normal_components(std::string_view name);

}  // namespace platform
