// Game-build archives made by a test: tar.gz with every kind of entry,
// hostile names included, so the unpacker's refusals can be shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct ArchiveEntry {
    enum class Kind { File, Folder, Symlink, Hardlink, Fifo };
    std::string name;
    Kind kind = Kind::File;
    std::string data = {};  // a file's bytes, or a link's target
    unsigned mode = 0644;
    // Zero bytes after `data`, written a piece at a time, so a test can serve
    // a file far larger than it wants to hold.
    std::uint64_t zeros = 0;
};

// A gzip-compressed POSIX tar of the entries, in order, names as given.
std::string make_tar_gz(const std::vector<ArchiveEntry>& entries);

}  // namespace support
