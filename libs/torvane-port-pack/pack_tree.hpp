// Resource packs come from archives and folders the player does not control:
// these checks keep every path a plain file name below the pack folder (also
// on a case-insensitive or Windows file system), bound what is read into
// memory, and prove that the folders staging makes stay inside their base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace torvane_port_pack {

// Relative path ("/" between components) to the file's bytes, in byte order.
using PackTree = std::map<std::string, std::string>;

inline constexpr std::uint64_t pack_budget = 536870912;  // 512 MiB for one collection
inline constexpr std::size_t max_pack_files = 65536;

// Short, with plain components that no file system reads as a device, a
// parent or another name.
base::Result<void> check_resource_pack_path(std::string_view rel);

enum class PlainKind { File, Folder, Other };
struct PlainMetadata {
    PlainKind kind = PlainKind::Other;
    std::uint64_t size = 0;
};
// The path's own metadata; a link is refused.
base::Result<PlainMetadata> plain_metadata(const std::filesystem::path& path);

// The whole file, or "resource packs exceed 512 MiB" past `limit` bytes.
base::Result<std::string> read_file_capped(platform::FileDescriptor file, std::uint64_t limit);

// Adds the file at root/rel, or every file below that folder, to `tree`;
// `used` is the byte budget shared by the whole collection. What was added
// before an error stays.
base::Result<void> collect_pack_tree(const std::filesystem::path& root, std::string_view rel, PackTree& tree,
                                         std::uint64_t& used);

// Reads the next bytes of an archive entry into the buffer; 0 at its end.
using EntryReader = std::function<base::Result<std::size_t>(char* buffer, std::size_t size)>;
base::Result<void> add_archive_entry(PackTree& tree, std::string_view rel, const EntryReader& read,
                                         std::uint64_t& used);

// The archive reader reports one entry per distinct name; a central
// directory with more headers than `entries` holds a repeated name.
base::Result<void> refuse_duplicate_zip_entries(const std::filesystem::path& zip, std::uint64_t entries,
                                                    std::uint64_t central_directory_offset);

// Paths that would land on one file or folder where letter case is ignored.
base::Result<void> check_case_conflicts(const PackTree& tree);

// Creates the folders from `base` down to `target`, none of them a link, and
// proves the result is still below `base`.
base::Result<void> ensure_dir_within(const std::filesystem::path& base, const std::filesystem::path& target);

}  // namespace torvane_port_pack
