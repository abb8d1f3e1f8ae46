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
    bool zip64_offset = false;  // the directory's offset reads "see ZIP64" and its zip64 extra field holds it
    std::optional<std::string> deflated_body = {};     // deflate bytes written as they are (`data` is ignored)
};

// `zip64_end` ends the archive with the ZIP64 end records (the classic one's
// counts and offsets then read "see ZIP64"), as big archives do.
// A raw deflate stream and a CRC-32, for an entry repeated many times
// (`deflated_body` with `claimed_size` and `claimed_crc`) without deflating it again.
std::string deflate_raw(const std::string& data);
std::uint32_t crc32_of(const std::string& data);
// `size` zero bytes, deflated and their CRC-32, made piece by piece: a bomb's
// entry without the memory it inflates to.
std::string deflate_zeros(std::uint64_t size);
std::uint32_t crc32_of_zeros(std::uint64_t size);

std::string write_zip(const std::vector<ZipEntry>& entries, bool zip64_end = false);

}  // namespace support
