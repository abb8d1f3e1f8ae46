// MD5 of a short text, computed here so identifiers need no digest library.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace torvane_protocol {

using Md5Digest = std::array<std::uint8_t, 16>;

// The digest of RFC 1321.
Md5Digest md5(std::string_view bytes);

}  // namespace torvane_protocol
