// level.dat as the game stores it: one gzip member around the NBT bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "torvane-world/nbt.hpp"

namespace world {

inline constexpr std::uint64_t level_dat_cap = 67'108'864;

// The first gzip member inflated, at most `cap` bytes of it (the rest is not
// read and is no error); none when the bytes are not gzip or the stream is damaged.
std::optional<std::string> gzip_inflate(std::string_view bytes, std::uint64_t cap = level_dat_cap);
// One gzip member at deflate level 6.
std::string gzip_deflate(std::string_view bytes, int level = 6);

// The NBT bytes of a level.dat file's contents: inflated, or the bytes
// themselves when they are not gzip (the game also reads plain NBT).
std::string level_dat_nbt(std::string_view file_bytes);
// The root value of a level.dat (its name dropped); none when the file cannot
// be read or holds no NBT within the default limits.
std::optional<nbt::Tag> read_level_dat(const std::filesystem::path& path);

}  // namespace world
