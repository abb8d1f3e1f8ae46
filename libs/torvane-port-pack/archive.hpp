// Archives from outside opened for porting: only a regular file (a FIFO in
// its place never blocks), every failure naming the file.
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/pack_tree.hpp"

namespace torvane_port_pack {

// "{path}: {error}" for the file or for it as a zip.
base::Result<platform::zip::Archive> open_archive(const std::filesystem::path& path);
// The entry's bytes in pieces, for the capped readers.
EntryReader entry_reader(platform::zip::Archive::Entry& entry);

}  // namespace torvane_port_pack
