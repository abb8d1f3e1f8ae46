// A pack's zip archive opened for reading: entry names as written (UTF-8,
// else code page 437) and every read capped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

typedef struct zip zip_t;

namespace platform::zip {
struct Api;
}

namespace packs {

class PackArchive {
public:
    // A regular file (a link in the last component refused, a FIFO never
    // waited on); a file that is no zip gives the archive reader's text.
    static base::Result<PackArchive> open(const std::filesystem::path& path);
    PackArchive(PackArchive&& other) noexcept;
    PackArchive& operator=(PackArchive&&) = delete;
    PackArchive(const PackArchive&) = delete;
    ~PackArchive();

    std::uint64_t count() const;
    base::Result<std::string> name(std::uint64_t index) const;
    // The entry named exactly so, or none.
    std::optional<std::uint64_t> find(std::string_view name) const;
    // At most `limit` bytes of the entry's content.
    base::Result<std::string> read(std::uint64_t index, std::uint64_t limit) const;

private:
    PackArchive(const platform::zip::Api* api, zip_t* zip) : api_(api), zip_(zip) {}
    const platform::zip::Api* api_ = nullptr;
    zip_t* zip_ = nullptr;
};

}  // namespace packs
