// Zip archives written byte by byte, so a test can make the ones no zip
// tool would: raw names that are not UTF-8, "../" and absolute names,
// entries whose recorded size or CRC-32 lies, offsets past the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct ZipEntry {
    std::string name;                           // raw bytes, written as they are
    std::string data = {};
    bool deflate = true;
    bool utf8_flag = true;                      // general-purpose bit 11
    std::optional<std::uint64_t> claimed_size = {};  // the uncompressed size recorded instead of the real one
    std::optional<std::uint32_t> claimed_crc = {};
    std::optional<std::uint32_t> claimed_offset = {};  // where the directory says the local header is
};

std::string write_zip(const std::vector<ZipEntry>& entries);

}  // namespace support
