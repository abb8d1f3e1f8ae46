/*
 * Opens a zip through a regular-file check and gives its entries on as readers that fill a
 * caller's buffer piece by piece.
 */
#include "torvane-port-pack/archive.hpp"

#include <cstring>

#include <fmt/format.h>

#include "platform/regular_file.hpp"

namespace torvane_port_pack {

base::Result<platform::zip::Archive> open_archive(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto file, platform::open_regular(path));
    auto archive = platform::zip::Archive::adopt(std::move(file));
    if (!archive) return base::fail(fmt::format("{}: {}", base::display(path), archive.error().message()));
    return archive;
}

EntryReader entry_reader(platform::zip::Archive::Entry& entry) {
    // The lambda holds a reference, so the entry must outlive the reader.
    return [&entry](char* buffer, std::size_t size) { return entry.read_some(buffer, size); };
}

}  // namespace torvane_port_pack
